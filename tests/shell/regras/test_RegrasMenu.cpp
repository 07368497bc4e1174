/*
 * Checks which window the product and receive entries open, and when product costs are hidden.
 */
#include "shell/regras/RegrasMenu.h"

#include <gtest/gtest.h>

TEST(RegrasDoMenu, ProductRegisterChoice)
{
    // The older register needs anterior set and paf clear; all four combinations are listed.
    struct Caso { bool paf, anterior; const char *janela; };
    const Caso casos[] = {
        {false, false, "TfrmCadProdutos"},
        {false, true, "TfrmCadProds"},
        {true, false, "TfrmCadProdutos"},
        {true, true, "TfrmCadProdutos"}, // PAF never opens the older register
    };
    for (const Caso &c : casos)
        EXPECT_EQ(janelaCadProdutos(c.paf, c.anterior), QString::fromLatin1(c.janela)) << c.paf << c.anterior;
    // Costs show at 1 and are hidden at 2.
    EXPECT_FALSE(ocultarCustosProduto(1));
    EXPECT_TRUE(ocultarCustosProduto(2));
}

TEST(RegrasDoMenu, ReceiveRoutingByCreditModel)
{
    // The text must match in full: CONTA alone goes where an empty model goes.
    struct Caso { const char *tipo; const char *janela; };
    const Caso casos[] = {
        {"CONTA CORRENTE", "TfrmExtratoCC"},
        {"PARCELAS", "TfrmConsultaCrediario"},
        {"", "TfrmConsultaCrediario"},
        {"CONTA", "TfrmConsultaCrediario"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(janelaReceber(QString::fromLatin1(c.tipo)), QString::fromLatin1(c.janela)) << c.tipo;
}
