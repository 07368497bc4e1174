/*
 * Computes what a seller earns in a period as double-precision amounts. Payment lines carry their
 * own rate, while paid instalments take one general rate, bound as :TAXA. The queries are text for
 * callers to run with the values of parametrosComissoes; the two functions that touch the database
 * each open a read transaction, fetch one row and commit.
 */
#include "finance/Comissoes.h"

#include "finance/Vendas.h"

// An empty amount, rate, form or flag must not stop the sum nor hide a line: rows where the
// till left them empty count as a line of 0 or as not cancelled.
const QString SqlComissoesVenda = QStringLiteral(
    "select p.*, cast(p.VALOR as double precision) * cast(p.COMISSAO as double precision) / 100 as VALCOMISSAO "
    "from TBVENDASPAG p where (p.data between :DI and :DF) and (p.Vendedor = :VEND) "
    "AND coalesce(p.CANCELADA, 'N') <> 'S' and coalesce(p.FORMA, '') <> 'CREDIARIO' "
    "and coalesce(p.FORMA, '') <> 'TROCA' and ") + sqlPagamentoDeVendaValida(QStringLiteral("p")) +
    QStringLiteral(" order by p.data desc, p.cod desc");

// :TAXA is not among the keys parametrosComissoes fills, so the caller has to bind it as well. The
// subselect for NOME keeps an instalment whose customer row is missing, with a null name.
const QString SqlComissoesParcelas = QStringLiteral(
    "select c.*, (select l.NOME from TBCLIENTES l where l.COD = c.CLIENTE) as NOME, "
    "cast(c.VALOR as double precision) * cast(:TAXA as double precision) / 100 as COMISS "
    "from TBCREDIARIO c where c.vendedor = :vend and c.pago = 'S' and c.datapagamento between :Di and :DF "
    "order by c.datapagamento, c.cod");

const QString SqlTotalVendasVendedor = QStringLiteral(
    "select sum(VALORLIQUIDO) from TBVENDAS where (data between :DI and :DF)  and (Vendedor = :VEND) "
    "AND (CANCELADA = 'N') and (tipo <> 'CREDIARIO')");

QVariantHash parametrosComissoes(const QString &vendedor, const QDate &inicio, const QDate &fim)
{
    return {{QStringLiteral("DI"), inicio}, {QStringLiteral("DF"), fim}, {QStringLiteral("VEND"), vendedor}};
}

double taxaComissaoAPrazo(fb::Conexao &conexao)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("SELECT FIRST 1 COMISSAOAPRAZO FROM TBOPCOESGERAIS ORDER BY ID"));
    double taxa = 0;
    if (c.executarUmaLinha() && !c.campo(0).nulo())
        taxa = c.campo(0).real();
    t.commit();
    return taxa;
}

// Nothing is rounded here: 250.00 at a rate of 3 gives 7.5. A missing amount or rate earns 0.
double valorComissao(const std::optional<double> &valor, const std::optional<double> &taxa)
{
    if (!valor || !taxa)
        return 0;
    return *valor * *taxa / 100;
}

// SUM over no matching sale yields one row holding NULL, so a period without sales comes back
// empty rather than as 0.
std::optional<Decimal> totalVendasVendedor(fb::Conexao &conexao, const QString &vendedor, const QDate &inicio,
                                           const QDate &fim)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, SqlTotalVendasVendedor);
    c.definir(QStringLiteral("DI"), inicio);
    c.definir(QStringLiteral("DF"), fim);
    c.definir(QStringLiteral("VEND"), vendedor);
    std::optional<Decimal> total;
    if (c.executarUmaLinha())
        total = c.campo(0).decimalOpt();
    t.commit();
    return total;
}
