/*
 * Drives the two import windows as a user would and checks what reaches both the screen and the
 * database. Each test builds its source tables in the temporary folder of the fixture, opens a
 * window on the test connection, calls a button's click method and then reads the log, the labels
 * and the imported rows. Dialogs are answered by scripts set up before the click. The Quirno
 * window finds its folder through the static TfrmPrincipal::PastaDadosFixa, so those tests set it
 * before building the window and put the old value back.
 */
#include "support/TabelasFonte.h"

#include "dataimport/regras/ImportarDados.h"
#include "dataimport/untImportar.h"
#include "dataimport/untImportarQuirno.h"
#include "shell/untPrincipal.h"
#include "shell/untRotinas.h"
#include "support/BancoTeste.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>

namespace {

// Saves a PNG of the window when CORVANTEL_CAPTURA_DIR is set; an unset or empty variable skips
// the picture and leaves the checks as they are.
void capturar(QWidget &janela, const QString &nome)
{
    if (const QString pasta = qEnvironmentVariable("CORVANTEL_CAPTURA_DIR"); !pasta.isEmpty())
        janela.grab().save(pasta + QLatin1Char('/') + nome);
}

} // namespace

class JanelasImportacao : public BancoTeste {};

// The folder chosen is remembered for the next opening; the cash import counts on the bar and
// the label, and the log keeps the run's lines.
TEST_F(JanelasImportacao, ImportarPastaLembradaECaixaContado)
{
    QDir(pasta.path()).mkdir(QStringLiteral("antigo"));
    const QString origem = QDir(pasta.path()).filePath(QStringLiteral("antigo"));
    std::vector<LinhaFonte> linhas;
    // The day is 1 + i % 28, which stays within 1 to 28 and is valid in January. Multiples of 3
    // become debits, so 1200 rows give 400 debits and the 800 credits counted further down.
    for (int i = 1; i <= 1200; ++i)
        linhas.push_back({QVariant(), QDate(2021, 1, 1 + i % 28), QStringLiteral("MOVIMENTO %1").arg(i), 3.5, "DINHEIRO",
                          i % 3 ? QStringLiteral("CRÉDITO") : QStringLiteral("DÉBITO")});
    escreverParadox(origem, QStringLiteral("CAIXA.DB"),
                    {{"MOVIMENTO", '+'}, {"DATA", 'D'}, {"DESCRICAO", 'A', 40}, {"VALOR", '$'}, {"TIPO", 'A', 10}, {"CONTA", 'A', 10}},
                    linhas);
    {
        // The inner scope destroys this window before the second one opens, so the folder seen
        // there comes from what was remembered and not from a window still alive.
        TfrmImportar j(*db);
        EXPECT_EQ(j.windowTitle(), QStringLiteral("Importação de Dados"));
        EXPECT_EQ(j.edDe->text(), QStringLiteral("002409"));
        EXPECT_EQ(j.edAte->text(), QStringLiteral("002409"));
        EXPECT_EQ(j.btContaCorrente->text(), QStringLiteral("Importar Conta Corente"));
        EXPECT_TRUE(j.edPasta->text().isEmpty());
        // This script takes the place of the folder dialog and must exist before the click. It
        // hides the fixture's pasta within the block, which is why origem was worked out earlier.
        RoteiroModal pasta(pontoEscolherPastaImportacao);
        pasta.responder(std::optional<QString>(origem));
        j.btPastaClick();
        EXPECT_EQ(j.edPasta->text(), origem);
        j.show();
        j.btCaixaClick();
        // The run ends counted whole, the bar full and the status saying so.
        EXPECT_EQ(j.lbContador->text(), QStringLiteral("1200 de 1200"));
        EXPECT_EQ(j.ProgressBar1->maximum(), 1200);
        EXPECT_EQ(j.ProgressBar1->value(), 1200);
        EXPECT_EQ(j.StatusBar1->currentMessage(), QStringLiteral("Concluído"));
        const QString log = j.Memo1->toPlainText();
        EXPECT_TRUE(log.startsWith(QStringLiteral("Inicio de Importação de caixa\n"))) << qPrintable(log);
        EXPECT_TRUE(log.contains(QStringLiteral("Importação de caixa concluída\n1200 registros importados, 0 rejeitados")))
            << qPrintable(log);
        capturar(j, QStringLiteral("importar.png"));
    }
    // The source rows say CRÉDITO, while the imported ones are found as CREDITO: the import drops
    // the accent.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBCAIXA WHERE CONTA = 'CREDITO'")), QStringLiteral("800"));
    TfrmImportar outra(*db);
    EXPECT_EQ(outra.edPasta->text(), origem);
    // A table that is not in the folder: named, nothing written, the window says so.
    RoteiroModal msg(pontoMostrarMensagem);
    // The answer has to be queued before the click, because the message is shown while
    // btCrediarioClick runs.
    msg.responder(0);
    outra.btCrediarioClick();
    ASSERT_EQ(msg.chamadas().size(), 1u);
    EXPECT_EQ(std::get<0>(msg.chamadas()[0]), QStringLiteral("A importação não foi concluída"));
    EXPECT_TRUE(std::get<1>(msg.chamadas()[0]).startsWith(QStringLiteral("Arquivo não encontrado: ContR.DB")));
    EXPECT_TRUE(outra.StatusBar1->currentMessage().isEmpty()); // the instalment import shows no status
}

// Imports two products from a dBase table and compares the whole log, so an extra or missing line
// fails the test.
TEST_F(JanelasImportacao, ImportarQuirnoDaPastaComerciais)
{
    const QString anterior = TfrmPrincipal::PastaDadosFixa;
    // Comerciais is created beside Data, not inside it; pastaComerciais() has to lead to that
    // folder for the window to find ESTOQUE.DBF.
    TfrmPrincipal::PastaDadosFixa = QDir(pasta.path()).filePath(QStringLiteral("Data"));
    QDir(pasta.path()).mkdir(QStringLiteral("Comerciais"));
    escreverDbase(pastaComerciais(), QStringLiteral("ESTOQUE.DBF"),
                  {{"REFERENCIA", 'C', 14}, {"DESCRICAO", 'C', 45}, {"PRECO", 'N', 12, 2}, {"CUSTOCOMPR", 'N', 12, 2},
                   {"QTD_ATUAL", 'N', 10, 0}, {"QTD_MINIM", 'N', 10, 0}},
                  {{"789", QStringLiteral("CAFÉ TORRADO"), "12.90", "8.10", "12", "2"},
                   {"790", QStringLiteral("AÇÚCAR CRISTAL"), "4.50", "3.00", "0", "1"}});
    TfrmImportarQuirno j(*db);
    j.show();
    j.btProdutosClick();
    TfrmPrincipal::PastaDadosFixa = anterior;
    const QString log = j.Memo1->toPlainText();
    EXPECT_EQ(log, QStringLiteral("Inicio de Importação de produtos\nImportação de produtos completada\n"
                                  "2 registros importados, 0 rejeitados"));
    // QTD_ATUAL 12 is read back from ESTUSO with three decimals, and CAFÉ is stored as CAFE.
    EXPECT_EQ(valor(QStringLiteral("SELECT ESTUSO FROM TBPRODUTOS WHERE DESCRICAO = 'CAFE TORRADO'")), QStringLiteral("12.000"));
    // Codes follow the order of the source rows, so the second product gets 00000002.
    EXPECT_EQ(valor(QStringLiteral("SELECT DESCRICAO FROM TBPRODUTOS WHERE COD = '00000002'")), QStringLiteral("ACUCAR CRISTAL"));
    capturar(j, QStringLiteral("importarquirno.png"));
}

// On a fresh install the folder Comerciais is missing: the window makes it in the working folder
// and shows where the stock table goes.
TEST_F(JanelasImportacao, ComerciaisFolderIsMadeAndShown)
{
    const QString anterior = TfrmPrincipal::PastaDadosFixa;
    TfrmPrincipal::PastaDadosFixa = QDir(pasta.path()).filePath(QStringLiteral("Data"));
    const QString comerciais = QDir(pasta.path()).filePath(QStringLiteral("Comerciais"));
    ASSERT_FALSE(QDir(comerciais).exists());
    TfrmImportarQuirno j(*db);
    // The static can go back at once, since the constructor alone must have made the folder and
    // filled the label; no show or click follows.
    TfrmPrincipal::PastaDadosFixa = anterior;
    EXPECT_TRUE(QDir(comerciais).exists());
    EXPECT_EQ(j.lbPasta->text(), QStringLiteral("Pasta: ") + QDir::toNativeSeparators(comerciais));
}
