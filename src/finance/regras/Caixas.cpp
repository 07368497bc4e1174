/*
 * Reads cash-box entries, balances and card accounts, with the sums shown beside them. Queries
 * that fill a grid are handed out as text, with named parameters for the caller to bind, while the
 * single figures are read here in short read transactions. A sum with nothing to add comes back
 * empty instead of zero. For the daily entries, the SQL and its parameters are built by two
 * functions that must be given the same cash box.
 */
#include "finance/regras/Caixas.h"

namespace {

// Runs a query whose first column is a sum and binds every entry of the hash by name. With no
// matching rows SUM gives NULL, which is returned as an empty optional.
std::optional<Decimal> somar(fb::Conexao &conexao, const QString &sql, const QVariantHash &parametros)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, sql);
    for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
        c.definir(it.key(), it.value());
    std::optional<Decimal> soma;
    if (c.executarUmaLinha())
        soma = c.campo(0).decimalOpt();
    t.commit();
    return soma;
}

} // namespace

const QString SqlSaldoDoDia = QStringLiteral("select * from PCCXSALDO(:CX, :DT)");
// The day is called :DATA here but :DT in SqlSaldoDoDia, so the two queries cannot share one set
// of parameters as it stands.
const QString SqlTiposDoDia =
    QStringLiteral("SELECT SUM(D_VALOR), V_TIPO as TIPO FROM PC_CAIXADIARIO(:CX,:DATA) GROUP BY V_TIPO");
const QString SqlResumoSaldos = QStringLiteral("select * from pccxsaldos where dt between :DI and :DF order by dt");
const QString SqlBuscaCaixa =
    QStringLiteral("select * from TBCAIXA where (UPPER(DESCRICAO) CONTAINING UPPER(:DESC)) and DATA between :DI "
                   "and :DF order by data desc, hora");
const QString SqlContasCartao =
    QStringLiteral("select *  from TBCARTOESCONTAS where vencimento between :DI and :DF and cartao = :card and "
                   "pago <> 'C' order by vencimento");

QStringList caixasDoCaixaDiario(fb::Conexao &conexao, const QString &caixaEstacao)
{
    QStringList l{CaixaTodos};
    for (int i = 1; i <= 9; ++i)
        l << QStringLiteral("CAIXA00%1").arg(i);
    l << QStringLiteral("CAIXA000");
    // Codes are trimmed before they are compared, so a padded "CAIXA001 " does not appear beside
    // the fixed "CAIXA001". Blank codes and duplicates are dropped, and the order of first
    // appearance is kept.
    const auto acrescentar = [&l](const QString &caixa) {
        const QString c = caixa.trimmed();
        if (!c.isEmpty() && !l.contains(c))
            l << c;
    };
    acrescentar(caixaEstacao);
    // Every code with entries, one step down the CAIXA index per code (the table holds years of
    // entries and a handful of codes; a DISTINCT would read them all). The plans are written out:
    // left to itself the optimizer walks the index from its start at every step.
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    // Each step takes the smallest code above the previous one. With entries in CAIXA001 and
    // CAIXA003 the steps give CAIXA001, CAIXA003 and then NULL; the NULL stops the recursion and
    // the last WHERE removes it. The plans name IX_TBCAIXA_CAIXA, so the statement fails if that
    // index is dropped or renamed.
    fb::Comando c(t, QStringLiteral(
        "WITH RECURSIVE R (CX) AS (\n"
        "    SELECT (SELECT FIRST 1 C.CAIXA FROM TBCAIXA C WHERE C.CAIXA > ''\n"
        "            PLAN (C ORDER IX_TBCAIXA_CAIXA INDEX (IX_TBCAIXA_CAIXA)) ORDER BY C.CAIXA) FROM RDB$DATABASE\n"
        "    UNION ALL\n"
        "    SELECT (SELECT FIRST 1 C.CAIXA FROM TBCAIXA C WHERE C.CAIXA > R.CX\n"
        "            PLAN (C ORDER IX_TBCAIXA_CAIXA INDEX (IX_TBCAIXA_CAIXA)) ORDER BY C.CAIXA) FROM R\n"
        "    WHERE R.CX IS NOT NULL)\n"
        "SELECT CX FROM R WHERE CX IS NOT NULL"));
    c.executar();
    QStringList comEntradas;
    while (c.proximo())
        comEntradas << c.campo(0).texto();
    t.commit();
    for (const QString &cx : comEntradas)
        acrescentar(cx);
    return l;
}

QString sqlEntradasDoDia(const QString &caixa, OrdemEntradas ordem)
{
    const QString onde = caixa == CaixaTodos ? QStringLiteral("where data = :data")
                                             : QStringLiteral("where caixa = :CAIXA and data = :data");
    return QStringLiteral("select * from TBCAIXA %1 AND (NOT UPPER(DESCRICAO) CONTAINING UPPER('TROCO DO CLIENTE')) "
                          "order by %2")
        .arg(onde, ordem == OrdemEntradas::PorId ? QStringLiteral("ID") : QStringLiteral("cod"));
}

QVariantHash parametrosEntradasDoDia(const QString &caixa, const QDate &dia)
{
    QVariantHash p{{QStringLiteral("DATA"), dia}};
    if (caixa != CaixaTodos)
        p.insert(QStringLiteral("CAIXA"), caixa);
    return p;
}

SaldoDoDia saldoDoDia(fb::Conexao &conexao, const QString &caixa, const QDate &dia)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, SqlSaldoDoDia);
    c.definir(QStringLiteral("CX"), caixa);
    c.definir(QStringLiteral("DT"), dia);
    SaldoDoDia s;
    if (c.executarUmaLinha()) {
        s.CD = c[QStringLiteral("CD")].decimal();
        s.DB = c[QStringLiteral("DB")].decimal();
        s.SALDO = c[QStringLiteral("SALDO")].decimal();
    }
    t.commit();
    return s;
}

TotaisResumo totaisResumo(ModeloConsulta &resumo)
{
    TotaisResumo r;
    if (!resumo.aberto())
        return r;
    // All rows must be loaded before rowCount is read, or the sums could cover just the part
    // fetched so far.
    resumo.buscarTudo();
    for (int i = 0; i < resumo.rowCount(); ++i) {
        for (auto [coluna, soma] : {std::pair{"CD", &r.CD}, std::pair{"DB", &r.DB}, std::pair{"SALDO", &r.SALDO}}) {
            const QVariant v = resumo.valor(i, QString::fromLatin1(coluna));
            // Null cells are skipped, and a sum starts at its first value: 10, null and 5 give 15,
            // while a column of nulls stays empty.
            if (!v.isNull())
                *soma = soma->value_or(Decimal()) + v.value<Decimal>();
        }
    }
    return r;
}

// The condition repeats the one in SqlBuscaCaixa; if they drift apart, the total no longer matches
// the rows listed.
std::optional<Decimal> totalBuscaCaixa(fb::Conexao &conexao, const QString &texto, const QDate &inicio,
                                       const QDate &fim)
{
    return somar(conexao,
                 QStringLiteral("select sum(valor) from TBCAIXA where (UPPER(DESCRICAO) CONTAINING UPPER(:DESC)) and "
                                "DATA between :DI and :DF"),
                 {{QStringLiteral("DESC"), texto}, {QStringLiteral("DI"), inicio}, {QStringLiteral("DF"), fim}});
}

// Uses the same condition as SqlContasCartao and must change with it. Both ends of the due period
// are included.
std::optional<Decimal> totalContasCartao(fb::Conexao &conexao, const QString &cartao, const QDate &inicio,
                                         const QDate &fim)
{
    return somar(conexao,
                 QStringLiteral("select sum(valor)  from TBCARTOESCONTAS where vencimento between :DI and :DF and "
                                "cartao = :card and pago <> 'C'"),
                 {{QStringLiteral("DI"), inicio}, {QStringLiteral("DF"), fim}, {QStringLiteral("CARD"), cartao}});
}
