#include "app/Programa.h"
#include "shell/untMenu.h"

#include <QStringList>

#include <gtest/gtest.h>

// The entries that still say "Em construção" once every window of the program is registered,
// in menu order. The issue that builds a window registers it (one line in registrarJanelasDoMenu)
// and takes its entries off this list: the list only shrinks. Entries that are hidden, disabled
// or have no handler never say it and are not here; neither is "Acompanhvamento dos Caixas",
// which is kept without effect.
TEST(MenuEmConstrucao, EntriesStillUnderConstruction)
{
    registrarJanelasDoMenu();
    const QStringList esperadas = {
        "Relatórios › Vendas › Resumo - Volume de vendas",
        "Relatórios › Vendas › Resumo - Apuração mensal das vendas",
        "Relatórios › Vendas › Por produto(s)",
        "Relatórios › Vendas › Por Cliente",
        "Relatórios › Vendas › Detalhadas por perído e cliente",
        "Relatórios › Vendas › Vendas por vendedor e período",
        "Relatórios › Vendas › Promoção",
        "Relatórios › Vendas › Lucro bruto sobre vendas ",
        "Relatórios › Vendas › Relação de CFe por período",
        "Relatórios › Vendas › Vendas de produtos monofásicos",
    };
    EXPECT_EQ(entradasEmConstrucao(), esperadas);
}
