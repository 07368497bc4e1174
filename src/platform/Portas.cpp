#include "platform/Portas.h"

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

QString chave(const QString &porta)
{
    QString k = porta.trimmed().toUpper();
    if (k.endsWith(u':'))
        k.chop(1);
    return k;
}

} // namespace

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

} // namespace Portas
