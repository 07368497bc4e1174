#include "finance/regras/Comissoes.h"

#include "finance/regras/Vendas.h"

// An empty amount, rate, form or flag must not stop the sum nor hide a line: rows where the
// till left them empty count as a line of 0 or as not cancelled. Each commission is rounded to
// the cent, half away from zero, by the database: the product of the two columns is exact, the
// division keeps the places that decide the cent, and the cast rounds.
const QString SqlComissoesVenda = QStringLiteral(
    "select p.*, cast(p.VALOR * p.COMISSAO / 100 as numeric(18,2)) as VALCOMISSAO "
    "from ") + PagamentosContados + QStringLiteral(" p where (p.data between :DI and :DF) and (p.Vendedor = :VEND) "
    "and coalesce(p.FORMA, '') <> 'CREDIARIO' and coalesce(p.FORMA, '') <> 'TROCA' "
    "order by p.data desc, p.cod desc");

const QString SqlComissoesParcelas = QStringLiteral(
    "select c.*, (select l.NOME from TBCLIENTES l where l.COD = c.CLIENTE) as NOME, "
    "cast(c.VALOR * cast(:TAXA as numeric(18,2)) / 100 as numeric(18,2)) as COMISS "
    "from TBCREDIARIO c where c.vendedor = :vend and c.pago = 'S' and c.datapagamento between :Di and :DF "
    "order by c.datapagamento, c.cod");

// What a voucher paid of a sale is goods given back, not a sale's money: read out, as the sales
// summary does.
const QString SqlTotalVendasVendedor = QStringLiteral(
    "select sum(V.VALORLIQUIDO - coalesce((select sum(P.VALOR) from ") + PagamentosContados +
    QStringLiteral(" P where P.VENDA = V.COD and P.FORMA = 'TROCA'), 0)) "
    "from TBVENDAS V where (V.data between :DI and :DF)  and (V.Vendedor = :VEND) "
    "and (V.tipo <> 'CREDIARIO') and ") + sqlVendaValida(QStringLiteral("V"));

QVariantHash parametrosComissoes(const QString &vendedor, const QDate &inicio, const QDate &fim)
{
    return {{QStringLiteral("DI"), inicio}, {QStringLiteral("DF"), fim}, {QStringLiteral("VEND"), vendedor}};
}

Decimal taxaComissaoAPrazo(fb::Conexao &conexao)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("SELECT FIRST 1 COMISSAOAPRAZO FROM TBOPCOESGERAIS ORDER BY ID"));
    Decimal taxa;
    if (c.executarUmaLinha())
        taxa = c.campo(0).decimalOpt().value_or(Decimal());
    t.commit();
    return taxa;
}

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
