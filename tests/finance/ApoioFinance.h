#pragma once

#include "platform/relatorio/Exportacao.h"
#include "shell/untRotinas.h"
#include "shell/untSeams.h"

#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QWidget>

namespace apoio {

using Mensagens = RoteiroModal<int(QString, QString, QString, TipoMensagem, BotaoPadrao)>;

inline QString linha1(const Mensagens &m, size_t i) { return std::get<0>(m.chamadas().at(i)); }
inline QString linha2(const Mensagens &m, size_t i) { return std::get<1>(m.chamadas().at(i)); }
inline QString ultima(const Mensagens &m) { return std::get<0>(m.ultima()); }

// A picture of the window in CORVANTEL_CAPTURA_DIR, when that is set.
inline void capturar(QWidget &janela, const char *nome)
{
    if (const QString pasta = qEnvironmentVariable("CORVANTEL_CAPTURA_DIR"); !pasta.isEmpty())
        janela.grab().save(pasta + u'/' + QLatin1String(nome) + QStringLiteral(".png"));
}

// The report as PDF in CORVANTEL_CAPTURA_DIR, when that is set.
inline void capturar(const rel::Documento &documento, const char *nome)
{
    if (const QString pasta = qEnvironmentVariable("CORVANTEL_CAPTURA_DIR"); !pasta.isEmpty())
        rel::exportar(documento, rel::FormatoExportacao::Pdf, pasta + u'/' + QLatin1String(nome) + QStringLiteral(".pdf"));
}

// Types as the user would, so the window sees the change.
inline void digitar(QLineEdit *campo, const QString &texto)
{
    campo->selectAll();
    QTest::keyClick(campo, Qt::Key_Delete);
    campo->home(false);
    QTest::keyClicks(campo, texto);
}

} // namespace apoio
