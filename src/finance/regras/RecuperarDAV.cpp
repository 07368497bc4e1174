/*
 * Holds the queries that list finished DAVs and their items, and the update that reopens one of
 * them.
 */
#include "finance/regras/RecuperarDAV.h"

const QString SqlDAVsFinalizados = QStringLiteral(
    "select v.*, (select c.NOME from TBCLIENTES c where c.COD = v.CLIENTE) as NOMECLIENTE from TBVENDAS v "
    "where v.DOC_TIPO = 'D' AND v.DAV_STATUS = 'F' AND v.DATA BETWEEN :DI AND :DF order by v.DATA, v.HORA, v.COD");

const QString SqlItensDAV = QStringLiteral(
    "select d.*, (select p.DESCRICAO from TBPRODUTOS p where p.COD = d.PRODUTO) as DESCRICAO, "
    "iif(d.DAV_CANCELADO = 'S', 'CANCELADO', '') as CANCELADO from TBVENDASDET d where d.venda = :cod "
    "order by d.ITEN, d.ID");

bool reabrirDAV(fb::Conexao &conexao, const QString &cod)
{
    fb::Transacao t(conexao);
    fb::Comando c(t, QStringLiteral("UPDATE TBVENDAS SET DAV_STATUS = 'P' "
                                    "WHERE COD = :COD AND DOC_TIPO = 'D' AND DAV_STATUS = 'F'"));
    c.definir(QStringLiteral("COD"), cod);
    c.executar();
    // The status test sits in the UPDATE itself, so checking and writing are one step. A count of
    // 0 means the code is unknown, is no DAV or has already left status F.
    if (c.linhasAfetadas() != 1)
        return false; // rolled back when t ends
    t.commit();
    return true;
}
