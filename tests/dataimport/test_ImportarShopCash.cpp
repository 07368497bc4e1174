/*
 * Drives the import window as a user would: set the path, click connect, click an import button,
 * then read the button states and the window's log. Message boxes go through pontoMostrarMensagem,
 * where RoteiroModal answers them and records their arguments, so the clicks do not wait for a
 * user. The first test walks through failed and successful connections, the second through a
 * database that opens but lacks the expected tables.
 */
#include "dataimport/ApoioShopCash.h"
#include "finance/ApoioFinance.h"
#include "support/BancoTeste.h"

#include "dataimport/regras/ImportarShopCash.h"
#include "dataimport/untImportarShopCahs.h"
#include "platform/Ambiente.h"
#include "platform/TextoWindows.h"
#include "shell/untRotinas.h"
#include "shell/untSeams.h"

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include "dataimport/regras/ApoioImportarShopCash.h"

// The caption of btConectar and the enabled state of the path and import buttons must change
// together, and only after a connection succeeds.
TEST_F(ImportarShopCashTeste, ConnectChangesStateOnlyWhenTheAttachmentStands)
{
    RoteiroModal mensagens(pontoMostrarMensagem);
    // Gives 0 as the standing reply to messages.
    mensagens.semprePadrao(0);
    TfrmImportarShopCahs janela(*db);
    EXPECT_EQ(janela.Caminho->text(), QStringLiteral("c:\\Borvique.gdb"));
    EXPECT_EQ(janela.edSic->text(), QStringLiteral("c:\\winsic"));
    EXPECT_FALSE(janela.btShopCrediario->isEnabled());

    janela.Caminho->setText(QDir(pasta.path()).filePath(QStringLiteral("NAOEXISTE.GDB")));
    janela.btConectar->click();
    EXPECT_EQ(janela.btConectar->text(), QStringLiteral("Conectar"));
    EXPECT_TRUE(janela.Caminho->isEnabled());
    EXPECT_FALSE(janela.btShopProdutos->isEnabled());
    EXPECT_FALSE(janela.btShopClientes->isEnabled());
    // Asserted before the call is indexed, because reading the first element of an empty list
    // would be undefined. Element 2 of the tuple is the message text.
    ASSERT_EQ(mensagens.chamadas().size(), 1u);
    EXPECT_TRUE(std::get<2>(mensagens.chamadas()[0]).contains(QStringLiteral("NAOEXISTE.GDB")));

    // An older file: the restore advice, still "Conectar".
    const QString antigo = QDir(pasta.path()).filePath(QStringLiteral("ANTIGO.GDB"));
    criarFonteShopCash(antigo);
    marcarVersaoAnterior(antigo);
    janela.Caminho->setText(antigo);
    janela.btConectar->click();
    EXPECT_EQ(janela.btConectar->text(), QStringLiteral("Conectar"));
    ASSERT_EQ(mensagens.chamadas().size(), 2u);
    EXPECT_EQ(std::get<2>(mensagens.chamadas()[1]), mensagemVersaoAnterior(antigo));

    // Seeds the good source before connecting, so that the import below has a row to carry over.
    cliente(QStringLiteral("CLIENTE DA JANELA"), 5.0);
    janela.Caminho->setText(arquivoFonte);
    janela.btConectar->click();
    EXPECT_EQ(janela.btConectar->text(), QStringLiteral("Desconectar"));
    EXPECT_FALSE(janela.Caminho->isEnabled());
    EXPECT_TRUE(janela.btShopProdutos->isEnabled());
    EXPECT_TRUE(janela.btShopClientes->isEnabled());
    // This button stays disabled even when connected.
    EXPECT_FALSE(janela.btShopCrediario->isEnabled());

    // The click returns once the import has finished, so the log and the table can be read
    // straight away.
    janela.btShopClientes->click();
    EXPECT_TRUE(janela.mmShop->toPlainText().contains(QStringLiteral("Importação de Clientes completada")));
    EXPECT_FALSE(clientePorNome(QStringLiteral("CLIENTE DA JANELA")).isEmpty());
    janela.show();
    apoio::capturar(janela, "importar_shopcash");

    // The same button now disconnects and must restore the starting state.
    janela.btConectar->click();
    EXPECT_EQ(janela.btConectar->text(), QStringLiteral("Conectar"));
    EXPECT_TRUE(janela.Caminho->isEnabled());
    EXPECT_FALSE(janela.btShopProdutos->isEnabled());
}

// A database of another program: the server's message with the file's name, nothing written.
TEST_F(ImportarShopCashTeste, SourceWithoutTheTablesIsNamedAndNothingIsWritten)
{
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(0);
    const QString outro = QDir(pasta.path()).filePath(QStringLiteral("OUTRO.FDB"));
    {
        // Creates an empty database with the credentials the importer uses, so that connecting
        // works and the failure comes later. The inner scope closes this connection before the
        // window opens the file.
        fb::Conexao c;
        c.criarBanco(outro, FonteShopCash::credenciais());
    }
    const QString produtosAntes = valor(QStringLiteral("SELECT COUNT(*) FROM TBPRODUTOS"));
    TfrmImportarShopCahs janela(*db);
    janela.Caminho->setText(outro);
    janela.btConectar->click();
    // Connecting does not look for the tables; their absence surfaces when the import is started.
    ASSERT_EQ(janela.btConectar->text(), QStringLiteral("Desconectar"));
    janela.btShopProdutos->click();
    ASSERT_EQ(mensagens.chamadas().size(), 1u);
    EXPECT_TRUE(std::get<2>(mensagens.chamadas()[0]).contains(outro));
    EXPECT_TRUE(std::get<2>(mensagens.chamadas()[0]).contains(QStringLiteral("PRODUTOS")));
    EXPECT_TRUE(janela.mmShop->toPlainText().contains(outro));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBPRODUTOS")), produtosAntes);
    // The window stays connected after the failed import, and the button can be used again.
    EXPECT_TRUE(janela.btShopProdutos->isEnabled());
}
