/*
 * Reads and writes the component rows of a composed product in TBPRODCOMP, each call in a
 * transaction of its own. The readers copy their rows into plain values before the commit, so a
 * caller never holds an open cursor. The row code that incluir stores is the one itens returns and
 * excluir expects; it is not the component's product code.
 */
#include "masterdata/regras/Composicoes.h"

namespace Composicao {

std::optional<ProdutoResumo> produto(fb::Conexao &conexao, const QString &cod)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("SELECT DESCRICAO, UNIDADE FROM TBPRODUTOS WHERE COD = :COD"));
    c.definir(QStringLiteral("COD"), cod);
    std::optional<ProdutoResumo> r;
    if (c.executarUmaLinha())
        r = ProdutoResumo{c.campo(0).texto(), c.campo(1).texto()};
    t.commit();
    return r;
}

QList<ItemComposicao> itens(fb::Conexao &conexao, const QString &prodcomp)
{
    QList<ItemComposicao> r;
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    // The LEFT JOIN keeps a component whose product row is not found, with a null description, so
    // it can still be listed and deleted. An inner join would hide it while incluir went on
    // refusing a second one.
    fb::Comando c(t, QStringLiteral("SELECT C.COD, C.PRODUTO, P.DESCRICAO, C.QUANT FROM TBPRODCOMP C "
                                    "LEFT JOIN TBPRODUTOS P ON P.COD = C.PRODUTO WHERE C.PRODCOMP = :COD ORDER BY C.COD"));
    c.definir(QStringLiteral("COD"), prodcomp);
    c.executar();
    while (c.proximo())
        r.push_back({c.campo(0).texto().trimmed(), c.campo(1).texto().trimmed(), c.campo(2).texto(), c.campo(3).decimal()});
    t.commit();
    return r;
}

bool incluir(fb::Conexao &conexao, const QString &cod, const QString &prodcomp, const QString &produto, Decimal quant)
{
    fb::Transacao t(conexao);
    {
        // A composition holds one component: another workstation's may have come in meanwhile.
        fb::Comando c(t, QStringLiteral("SELECT FIRST 1 COD FROM TBPRODCOMP WHERE PRODCOMP = :COD"));
        c.definir(QStringLiteral("COD"), prodcomp);
        // Leaves without a commit, as nothing has been written yet.
        if (c.executarUmaLinha())
            return false;
    }
    fb::Comando c(t, QStringLiteral("INSERT INTO TBPRODCOMP (COD, PRODCOMP, PRODUTO, QUANT) "
                                    "VALUES (:COD, :PRODCOMP, :PRODUTO, :QUANT)"));
    c.definir(QStringLiteral("COD"), cod).definir(QStringLiteral("PRODCOMP"), prodcomp);
    c.definir(QStringLiteral("PRODUTO"), produto).definir(QStringLiteral("QUANT"), quant);
    c.executar();
    t.commit();
    return true;
}

bool excluir(fb::Conexao &conexao, const QString &cod)
{
    fb::Transacao t(conexao);
    fb::Comando c(t, QStringLiteral("DELETE FROM TBPRODCOMP WHERE COD = :COD"));
    c.definir(QStringLiteral("COD"), cod);
    c.executar();
    // The count tells a real delete from a code that matched no row; both end in the commit.
    const bool feito = c.linhasAfetadas() > 0;
    t.commit();
    return feito;
}

} // namespace Composicao
