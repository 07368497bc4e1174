#include "stock/regras/ContagemEstoque.h"

// Only the printed columns are read: every column of 100,000 products, sorted, took the sheet
// past a second.
QString sqlContagemEstoque(OrdemContagem ordem, TipoContagem tipo)
{
#define COLUNAS "COD, DESCRICAO, PRECO, BARRAS"
    static const char *const textos[3][3] = {
        {"select " COLUNAS " from TBPRODUTOS\nORDER BY COD",
         "select " COLUNAS " from TBPRODUTOS\nWHERE estoque <= 0\nORDER BY COD",
         "select " COLUNAS " from TBPRODUTOS\nWHERE estoque >= 0\nORDER BY COD"},
        // Sorted, not walked along the description index: walking it, each product's movement
        // look-up lands on a page of its own and the sheet took 1.7 s over 100,000 products.
        {"SELECT " COLUNAS " FROM TBProdutos p where p.cod in (select cod from a_prod_move)\nORDER BY descricao || ''",
         "SELECT " COLUNAS " FROM TBProdutos\nWHERE ESTOQUE <= 0\nORDER BY descricao",
         "SELECT " COLUNAS " FROM TBProdutos\nWHERE ESTOQUE >= 0\nORDER BY descricao"},
        {"SELECT " COLUNAS " FROM TBProdutos\nORDER BY PRECO",
         "SELECT " COLUNAS " FROM TBProdutos\nWHERE ESTOQUE <= 0\nORDER BY PRECO",
         "SELECT " COLUNAS " FROM TBProdutos\nWHERE ESTOQUE >= 0\nORDER BY PRECO"}};
#undef COLUNAS
    return QString::fromLatin1(textos[int(ordem)][int(tipo)]);
}
