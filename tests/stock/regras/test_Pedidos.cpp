/*
 * Checks the rules behind an order: item totals, refused quantities, finding a product from typed
 * text, and the pick list with its suggested quantities and search. The pick-list test loads
 * consultaProdutosPedido into a ModeloChaveado, and its expected values depend on the row order of
 * that query.
 */
#include "stock/regras/PedidosTeste.h"

#include "platform/ModeloChaveado.h"
#include "stock/regras/Pedidos.h"
#include "support/Decimais.h"

TEST_F(PedidosTeste, ItemTotalsAndRefusals)
{
    // Totals are rounded to cents: 2.5 x 1.24 is 3.10 exactly, while 3 x 0.333 = 0.999 becomes
    // 1.00. A quantity of zero is refused, but a negative one is accepted.
    const ItemPedido item{"00000001", "ARROZ 5KG", dec("2.5"), dec("1.24")};
    EXPECT_EQ(item.total(), dec("3.10"));
    EXPECT_EQ((ItemPedido{"x", {}, dec("3"), dec("0.333")}).total(), dec("1.00"));
    EXPECT_EQ((ItemPedido{"x", {}, dec("1"), dec("0.005")}).total(), dec("0.01")); // half away from zero
    EXPECT_TRUE(criticarItem({"x", {}, dec("0"), dec("1")}));
    EXPECT_FALSE(criticarItem({"x", {}, dec("-2"), dec("1")}));

    // Code zero-filled, then barcode, then reference.
    for (const char *t : {"1", "7891000000011", "ARZ5"}) {
        const auto p = localizarProdutoPedido(*db, QString::fromLatin1(t));
        ASSERT_TRUE(p) << t;
        EXPECT_EQ(p->cod, "00000001");
        EXPECT_EQ(p->custo, dec("1.235"));
        EXPECT_EQ(p->unidade, "FARDO");
    }
    EXPECT_FALSE(localizarProdutoPedido(*db, "XYZ"));
}

TEST_F(PedidosTeste, PickListSuggestionAndSearch)
{
    ModeloChaveado lista;
    lista.abrir(*db, consultaProdutosPedido());
    ASSERT_EQ(lista.rowCount(), 3);
    // ACUCAR (no stock), ARROZ (4), FEIJAO (12) by description; ideal 10 each.
    EXPECT_EQ(lista.valor(0, "SUGESTAO").value<Decimal>(), dec("10"));
    // The suggestion is the ideal less the stock, 10 - 4 = 6, and stops at zero when stock exceeds
    // the ideal, as with 12.
    EXPECT_EQ(lista.valor(1, "SUGESTAO").value<Decimal>(), dec("6"));
    EXPECT_EQ(lista.valor(2, "SUGESTAO").value<Decimal>(), dec("0"));

    // The product code is the last eight characters of the row key; a search without a match gives
    // an empty string, which fails the comparison.
    const auto cod = [&](const std::optional<QString> &k) { return k ? k->right(8) : QString(); };
    EXPECT_EQ(cod(localizarNaListaPedido(lista, "fei")), "00000002");
    EXPECT_EQ(cod(localizarNaListaPedido(lista, "789100")), "00000001");
    EXPECT_EQ(cod(localizarNaListaPedido(lista, "ARZ")), "00000001");
    EXPECT_EQ(cod(localizarNaListaPedido(lista, "3")), "00000003");
    EXPECT_EQ(cod(localizarBarrasNaListaPedido(lista, "F7891000000011")), "00000001");
    // The percent sign is not a wildcard here: it finds no row.
    EXPECT_FALSE(localizarNaListaPedido(lista, "%"));
}
