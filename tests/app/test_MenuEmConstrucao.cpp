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
        "Principal › Estoque › Entradas no estoque - Importar do XML",
        "Principal › NF-e › Lançar itens na NF-e",
        "Principal › NF-e › Gerenciar NFe's",
        "Principal › Consultar Caixa",
        "Principal › Cadastro de Caixas",
        "Relatórios › Vendas › Comissões por venda e recebimentos",
        "Relatórios › Movimentação de Caixa      › Por descrição de caixa",
        "Relatórios › Movimentação de Caixa      › Resumo de Caixa",
        "Relatórios › Movimentação de Caixa      › Consultar caixa",
        "Relatórios › Cartões de Crédito › Contas a receber por operadora",
        "Ferramentas › Implantação › Ajustar Códigos",
        "Ferramentas › Implantação › Importar dados - Corvantel",
        "Ferramentas › Implantação › Importar Produtos - Apl. Comerciais",
        "Ferramentas › Implantação › Importar - ShopCash",
        "Ferramentas › Importar XMLs NFes",
        "Ferramentas › Recuperar DAVs",
        "Barra › Caixa",
    };
    EXPECT_EQ(entradasEmConstrucao(), esperadas);
}
