/*
 * Helpers for window tests: a screen capture that does nothing while its environment variable is
 * unset or empty, and the message texts taken from a script's recorded calls.
 */
#include "ApoioRecebimento.h"

#include <QPixmap>
#include <QWidget>

namespace apoio {

void capturar(QWidget &janela, const QString &nome)
{
    if (const QString pasta = qEnvironmentVariable("CORVANTEL_CAPTURA_DIR"); !pasta.isEmpty())
        janela.grab().save(pasta + QLatin1Char('/') + nome);
}

QStringList mensagensPedidas(const RoteiroModal<int(QString, QString, QString, TipoMensagem, BotaoPadrao)> &roteiro)
{
    QStringList l;
    for (const auto &c : roteiro.chamadas())
        l << std::get<0>(c);
    return l;
}

} // namespace apoio
