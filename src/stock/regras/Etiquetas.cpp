/*
 * Reads one product's label fields in a read-only transaction and splits a description into two
 * fixed-width label lines.
 */
#include "stock/regras/Etiquetas.h"

#include "shell/regras/untStringCollection.h"

std::pair<QString, QString> linhas19(const QString &d)
{
    // Positions count from 1, so a 45-character text gives 1 to 19 and 20 to 38, and the last
    // seven are dropped.
    if (d.size() >= 20)
        return {StringCollection.CopiarTexto(d, 1, 19).leftJustified(19, u' '),
                StringCollection.CopiarTexto(d, 20, 19).leftJustified(19, u' ')};
    return {d, QString()};
}

std::optional<ProdutoEtiqueta> produtoEtiqueta(fb::Conexao &conexao, const QString &cod)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("SELECT DESCRICAO, REFERENCIA, BARRAS, PRECO FROM TBPRODUTOS WHERE COD = :COD"));
    c.definir(QStringLiteral("COD"), cod);
    if (!c.executarUmaLinha())
        return std::nullopt;
    ProdutoEtiqueta p{c.campo(0).texto(), c.campo(1).textoOpt(), c.campo(2).texto(),
                      c.campo(3).decimalOpt().value_or(Decimal())};
    c.fecharCursor();
    t.commit();
    return p;
}
