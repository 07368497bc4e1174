#include "masterdata/regras/LinhaConferida.h"

#include <QDate>

namespace {

bool vazioOuNulo(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return true;
    return v.metaType().id() == QMetaType::QString && v.toString().trimmed().isEmpty();
}

QString parametroNovo(const QString &coluna) { return QStringLiteral("N_") + coluna; }
QString parametroAntigo(const QString &coluna) { return QStringLiteral("O_") + coluna; }

QString condicaoAntiga(const QString &chave, const QStringList &conferidas)
{
    QStringList partes{chave + QStringLiteral(" = :") + parametroAntigo(chave)};
    for (const QString &c : conferidas)
        if (c != chave)
            partes << c + QStringLiteral(" IS NOT DISTINCT FROM :") + parametroAntigo(c);
    return partes.join(QStringLiteral(" AND "));
}

void ligarAntigos(fb::Comando &cmd, const QString &chave, const QStringList &conferidas, const QVariantHash &antiga)
{
    cmd.definir(parametroAntigo(chave), antiga.value(chave));
    for (const QString &c : conferidas)
        if (c != chave)
            cmd.definir(parametroAntigo(c), antiga.value(c));
}

// A value as written: an empty text of a column read as NULL stays NULL.
QVariant valorGravado(const QVariant &v)
{
    return vazioOuNulo(v) && v.metaType().id() != QMetaType::QString ? QVariant() : v;
}

} // namespace

bool mesmoValor(const QVariant &a, const QVariant &b)
{
    const bool va = vazioOuNulo(a), vb = vazioOuNulo(b);
    if (va || vb)
        return va && vb;
    if (a.metaType() == QMetaType::fromType<Decimal>() || b.metaType() == QMetaType::fromType<Decimal>()) {
        const auto da = a.metaType() == QMetaType::fromType<Decimal>() ? std::optional(a.value<Decimal>())
                                                                        : Decimal::deTexto(a.toString().trimmed());
        const auto db = b.metaType() == QMetaType::fromType<Decimal>() ? std::optional(b.value<Decimal>())
                                                                        : Decimal::deTexto(b.toString().trimmed());
        return da && db && *da == *db;
    }
    if (a.metaType().id() == QMetaType::QDate || b.metaType().id() == QMetaType::QDate)
        return a.toDate() == b.toDate();
    QString ta = a.toString(), tb = b.toString();
    while (ta.endsWith(u' '))
        ta.chop(1);
    while (tb.endsWith(u' '))
        tb.chop(1);
    return ta == tb;
}

void inserirLinha(fb::Conexao &conexao, const QString &tabela, const QStringList &colunas, const QVariantHash &linha)
{
    QStringList params;
    for (const QString &c : colunas)
        params << QLatin1Char(':') + parametroNovo(c);
    fb::Transacao t(conexao);
    fb::Comando cmd(t, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela, colunas.join(QStringLiteral(", ")),
                                                                           params.join(QStringLiteral(", "))));
    for (const QString &c : colunas)
        cmd.definir(parametroNovo(c), valorGravado(linha.value(c)));
    cmd.executar();
    t.commit();
}

void alterarConferindo(fb::Transacao &t, const QString &tabela, const QString &chave, const QStringList &colunas,
                       const QStringList &conferidas, const QVariantHash &antiga, const QVariantHash &nova)
{
    QStringList sets;
    for (const QString &c : colunas)
        sets << c + QStringLiteral(" = :") + parametroNovo(c);
    fb::Comando cmd(t, QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                           .arg(tabela, sets.join(QStringLiteral(", ")), condicaoAntiga(chave, conferidas)));
    for (const QString &c : colunas)
        cmd.definir(parametroNovo(c), valorGravado(nova.value(c)));
    ligarAntigos(cmd, chave, conferidas, antiga);
    cmd.executar();
    if (cmd.linhasAfetadas() == 0)
        throw ErroRegistroAlterado();
}

void alterarConferindo(fb::Conexao &conexao, const QString &tabela, const QString &chave, const QStringList &colunas,
                       const QStringList &conferidas, const QVariantHash &antiga, const QVariantHash &nova)
{
    fb::Transacao t(conexao);
    alterarConferindo(t, tabela, chave, colunas, conferidas, antiga, nova);
    t.commit();
}

void excluirConferindo(fb::Conexao &conexao, const QString &tabela, const QString &chave, const QStringList &conferidas,
                       const QVariantHash &antiga)
{
    fb::Transacao t(conexao);
    fb::Comando cmd(t, QStringLiteral("DELETE FROM %1 WHERE %2").arg(tabela, condicaoAntiga(chave, conferidas)));
    ligarAntigos(cmd, chave, conferidas, antiga);
    cmd.executar();
    if (cmd.linhasAfetadas() == 0)
        throw ErroRegistroAlterado();
    t.commit();
}

QStringList alterarMudadas(fb::Transacao &t, const QString &tabela, const QString &chave, const QStringList &colunas,
                           const QVariantHash &antiga, const QVariantHash &nova)
{
    QStringList mudadas;
    for (const QString &c : colunas)
        if (c != chave && !mesmoValor(antiga.value(c), nova.value(c)))
            mudadas << c;
    if (mudadas.isEmpty()) {
        // Nothing changed: the row must still be there all the same.
        fb::Comando cmd(t, QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :K").arg(tabela, chave));
        cmd.definir(QStringLiteral("K"), antiga.value(chave));
        if (!cmd.executarUmaLinha())
            throw ErroRegistroAlterado();
        cmd.fecharCursor();
        return mudadas;
    }
    alterarConferindo(t, tabela, chave, mudadas, {}, antiga, nova);
    return mudadas;
}

QStringList alterarMudadas(fb::Conexao &conexao, const QString &tabela, const QString &chave, const QStringList &colunas,
                           const QVariantHash &antiga, const QVariantHash &nova)
{
    fb::Transacao t(conexao);
    const QStringList mudadas = alterarMudadas(t, tabela, chave, colunas, antiga, nova);
    t.commit();
    return mudadas;
}
