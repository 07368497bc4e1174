/*
 * Exercises the SIC page of the import window with real Paradox tables in pastaSic. The test
 * button has to open both the product and the customer table before the two import buttons are
 * enabled. Problems are reported in the page's memo, not in message boxes.
 */
#include "support/TabelasFonte.h"
#include "finance/ApoioFinance.h"
#include "support/BancoTeste.h"

#include "dataimport/regras/ImportarShopCash.h"
#include "dataimport/untImportarShopCahs.h"
#include "platform/Ambiente.h"
#include "shell/untRotinas.h"
#include "shell/untSeams.h"

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include "dataimport/regras/ApoioImportarSic.h"

// The folder is completed in two steps, so the same window is seen first refusing and then
// accepting it.
TEST_F(ImportarSicTeste, TestOpensBothTablesBeforeTheButtonsWork)
{
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(0);
    TfrmImportarShopCahs janela(*db);
    EXPECT_FALSE(janela.btSicProdutos->isEnabled());
    EXPECT_FALSE(janela.btSicClientes->isEnabled());

    // Writes the product table alone, leaving the customer table missing.
    escreverParadox(pastaSic, TabelaProdutosSic, CamposTabEst1,
                    {{QStringLiteral("7891000000011"), QStringLiteral("MEIA"), QStringLiteral("PAR"), 7.5, 3.0, 17.0,
                      QStringLiteral("060"), 3.0}});
    janela.edSic->setText(pastaSic);
    janela.btTestar->click();
    // Just the missing table may be reported; one readable table is not enough to enable either
    // button.
    EXPECT_TRUE(janela.mmSic->toPlainText().contains(QStringLiteral("Erro ao abrir a tabela de clientes")));
    EXPECT_FALSE(janela.mmSic->toPlainText().contains(QStringLiteral("Erro ao abrir a tabela de produtos")));
    EXPECT_FALSE(janela.btSicProdutos->isEnabled());
    EXPECT_FALSE(janela.btSicClientes->isEnabled());

    // Supplies the second table and tests again without reopening the window, so the earlier
    // failure must leave nothing behind that blocks it.
    escreverParadox(pastaSic, TabelaClientesSic, CamposTabCli, {clienteSic(QStringLiteral("7"), QStringLiteral("ANA"))});
    janela.btTestar->click();
    EXPECT_TRUE(janela.btSicProdutos->isEnabled());
    EXPECT_TRUE(janela.btSicClientes->isEnabled());

    janela.btSicProdutos->click();
    janela.btSicClientes->click();
    EXPECT_TRUE(janela.mmSic->toPlainText().contains(QStringLiteral("Importação de produtos completada")));
    EXPECT_TRUE(janela.mmSic->toPlainText().contains(QStringLiteral("Importação de Clientes completada")));
    // The quantity 3.0 and the customer code 7 confirm that the buttons ran the real imports,
    // beyond writing their closing lines.
    EXPECT_EQ(valor(QStringLiteral("SELECT ESTUSO FROM TBPRODUTOS WHERE DESCRICAO = 'MEIA'")), QStringLiteral("3.000"));
    EXPECT_EQ(valor(QStringLiteral("SELECT NOME FROM TBCLIENTES WHERE COD = '7'")), QStringLiteral("ANA"));
    janela.PageControl1->setCurrentIndex(1);
    janela.show();
    apoio::capturar(janela, "importar_sic");
    // Covers the whole test, the failed attempt included: no message box was raised.
    EXPECT_TRUE(mensagens.chamadas().empty());
}
