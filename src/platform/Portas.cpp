/*
 * Resolves port names to device paths and writes a job to the result. dispositivo normalises the
 * name with chave, looks first in the overrides set by definir and then in the fixed table, and
 * otherwise uses the text as a path. Both maps last as long as the process, so an override holds
 * for every later caller.
 */
#include "platform/Portas.h"

#include <QFile>
#include <QHash>

namespace Portas {

namespace {

QHash<QString, QString> &tabela()
{
    static QHash<QString, QString> t = [] {
        QHash<QString, QString> p;
        for (int i = 1; i <= 4; ++i) {
            p.insert(QStringLiteral("LPT%1").arg(i), QStringLiteral("/dev/lp%1").arg(i - 1));
            p.insert(QStringLiteral("COM%1").arg(i), QStringLiteral("/dev/ttyS%1").arg(i - 1));
        }
        p.insert(QStringLiteral("USB"), QStringLiteral("/dev/usb/lp0"));
        p.insert(QStringLiteral("PRN"), QStringLiteral("/dev/lp0"));
        return p;
    }();
    return t;
}

QHash<QString, QString> &redefinidas()
{
    static QHash<QString, QString> r;
    return r;
}

// Overrides are stored and looked up through this, so " lpt1: " and "LPT1" share one entry.
QString chave(const QString &porta)
{
    QString k = porta.trimmed().toUpper();
    if (k.endsWith(u':'))
        k.chop(1);
    return k;
}

} // namespace

// Looks at the table alone: a name known only through definir is redirected by dispositivo but is
// not a port here.
bool ehPorta(const QString &porta) { return tabela().contains(chave(porta)); }

QString dispositivo(const QString &porta)
{
    const QString k = chave(porta);
    if (auto it = redefinidas().find(k); it != redefinidas().end())
        return *it;
    if (auto it = tabela().find(k); it != tabela().end())
        return *it;
    return porta.trimmed();
}

void definir(const QString &porta, const QString &caminho)
{
    if (caminho.isEmpty())
        redefinidas().remove(chave(porta));
    else
        redefinidas().insert(chave(porta), caminho);
}

std::optional<QString> enviar(const QString &portaOuArquivo, const QByteArray &dados)
{
    const QString caminho = dispositivo(portaOuArquivo);
    if (caminho.isEmpty())
        return QStringLiteral("A porta da impressora não foi informada.");
    QFile f(caminho);
    // A device is opened for writing as it is; a file is written anew.
    const QIODevice::OpenMode modo = caminho.startsWith(QLatin1String("/dev/"))
                                         ? QIODevice::WriteOnly | QIODevice::Unbuffered
                                         : QIODevice::WriteOnly | QIODevice::Truncate;
    if (!f.open(modo))
        return QStringLiteral("Não foi possível abrir a impressora em %1 (%2): %3")
            .arg(portaOuArquivo, caminho, f.errorString());
    // The flush makes a buffered file report a write error, such as a full disk, while it can
    // still be returned.
    if (f.write(dados) != dados.size() || !f.flush())
        return QStringLiteral("Não foi possível enviar o texto para %1: %2").arg(portaOuArquivo, f.errorString());
    return std::nullopt;
}

} // namespace Portas
