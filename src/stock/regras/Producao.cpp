/*
 * Reads the production orders, and the cost lines of one order, into plain structs, each call in
 * its own read transaction. The columns of each SELECT stand in the field order of the struct they
 * fill, so the two must change together.
 */
#include "stock/regras/Producao.h"

std::vector<OrdemProducao> lerOrdensProducao(fb::Conexao &conexao)
{
    std::vector<OrdemProducao> ordens;
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    // The left join keeps an order whose product has no TBPRODUTOS row.
    fb::Comando c(t, QStringLiteral("select p.COD, p.PRODUTO, r.DESCRICAO, p.DATA, p.PREVISAO, p.PRODUCAO, p.CUSTO, "
                                    "p.CUSTOUNITARIO, p.FINALIZADA from TBPRODUCAO p "
                                    "left join TBPRODUTOS r on r.COD = p.PRODUTO order by p.COD"));
    c.executar();
    // Only an exact "S" in FINALIZADA marks the order as finished.
    while (c.proximo())
        ordens.push_back({c.campo(0).texto(), c.campo(1).texto(), c.campo(2).texto(), c.campo(3).dataOpt(),
                          c.campo(4).decimalOpt(), c.campo(5).decimalOpt(), c.campo(6).decimalOpt(),
                          c.campo(7).decimalOpt(), c.campo(8).texto() == QLatin1String("S")});
    t.commit();
    return ordens;
}

std::vector<CustoProducao> lerCustosProducao(fb::Conexao &conexao, const QString &ordem)
{
    std::vector<CustoProducao> custos;
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    // A cost line is listed even when its TIPO has no TBPRODUCAOTCT row.
    fb::Comando c(t, QStringLiteral("select d.DESCRICAO, c.VALOR, c.QUANT, c.TOTAL from TBPRODUCAOCT c "
                                    "left join TBPRODUCAOTCT d on d.COD = c.TIPO where c.producao = :cod order by c.COD"));
    c.definir(QStringLiteral("cod"), ordem);
    c.executar();
    while (c.proximo())
        custos.push_back({c.campo(0).texto(), c.campo(1).decimalOpt(), c.campo(2).decimalOpt(), c.campo(3).decimalOpt()});
    t.commit();
    return custos;
}
