#include "support/BancoTeste.h"

#include "app/Programa.h"
#include "platform/Ambiente.h"
#include "shell/untAppException.h"
#include "shell/untDados.h"
#include "shell/untPesProd.h"
#include "shell/untPesNCM.h"
#include "shell/untPesGrupo.h"
#include "shell/untPesCli.h"
#include "shell/untPesCST.h"
#include "shell/untPesCFOP.h"
#include "shell/untInfData.h"
#include "shell/untAutoriza.h"
#include "shell/untAguarde.h"
#include "shell/untEntreTexto.h"
#include "shell/untInfo.h"
#include "shell/untInformacao.h"
#include "shell/untPrincipal.h"
#include "shell/untRotinas.h"
#include "shell/untSenha.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStatusBar>
#include <QTest>

#include <csignal>

#include <gtest/gtest.h>

#include <optional>

// Starts the whole program against a temporary folder and a test database, then checks what a
// normal start, a termination signal and a failed start leave behind. The tests prepare the folder
// and its Config.dat, swap static hooks for recording lambdas, script the dialogs, run the
// start-up and read the results through the program's global window pointers. The hooks, the
// program folder and those globals outlive a single test, so the closing lines delete the main
// window and put the rest back. Set-up has to come before the start, since the start reads it.
class Programa : public BancoTeste {};

// The real start-up, offscreen: main window maximised with its status bar, the data module
// connected to this test's database, the shared windows in their globals, the start after login
// (the login answered); then the shutdown.
TEST_F(Programa, StartsAndShowsTheMainWindowThenShutsDown)
{
    escreverConfig();
    QDir(pasta.path()).mkdir(QStringLiteral("data"));
    Ambiente::definirPastaPrograma(pasta.path());
    const auto encerrar = TfrmPrincipal::encerrarProcesso;
    // Empty until the hook runs, which tells "never called" apart from "called with 0"; an empty
    // optional does not compare equal to 0 below.
    std::optional<int> codigo;
    // Recording the code instead of ending the process lets the test go on after FinalizarSistema
    // and look at what was freed. The lambda refers to a local, so it must not stay installed once
    // the test returns.
    TfrmPrincipal::encerrarProcesso = [&](int c) { codigo = c; };
    RoteiroModal mensagens(pontoMostrarMensagem);
    RoteiroModal login(pontoLogin);
    login.responder(true);
    // Inserted before the start because panel 0 is expected to show this row as "CNPJ - name".
    executar(QStringLiteral("INSERT INTO TB_SPEDF_EMPRESA (NOME_EMPRESA, CNPJ) VALUES ('LOJA MODELO LTDA', '11222333000181')"));

    iniciarPrograma();
    ASSERT_NE(frmPrincipal, nullptr);
    ASSERT_NE(dmDados, nullptr);
    EXPECT_TRUE(dmDados->BDCorvantel.conectada());
    // Canonical paths resolve links and redundant parts, so two spellings of the same database
    // file compare equal.
    EXPECT_EQ(QDir(dmDados->BDCorvantel.caminho()).canonicalPath(), QDir(caminhoPrincipal).canonicalPath());
    EXPECT_NE(frmInformacao, nullptr);
    EXPECT_NE(frmInfo, nullptr);
    EXPECT_NE(FrmEntreTexto, nullptr);
    // The list type is written out because the pointers have different window classes, from which
    // no common type would be deduced.
    for (QWidget *janela : std::initializer_list<QWidget *>{FrmInfHora, FrmInfPeriodo, frmPesGrupo, frmPesCFOP, FrmInfData,
                                                            frmPesCli, frmPesProd, frmPesNCM, frmMensagem, frmAutoriza,
                                                            frmMSGAguarde, frmPesCST, frmAguarde})
        EXPECT_NE(janela, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frmPrincipal));
    EXPECT_TRUE(frmPrincipal->isMaximized());
    // The start after login runs once the window is on the screen.
    EXPECT_TRUE(QTest::qWaitFor([] { return !frmPrincipal->textoPainel(0).isEmpty(); }, 5000));
    EXPECT_EQ(login.chamadas().size(), 1u);
    EXPECT_EQ(frmPrincipal->windowTitle(), QStringLiteral(".:: Corvantel + :: [ ") + ObterVersao() + QStringLiteral(" ]"));
    EXPECT_EQ(frmPrincipal->textoPainel(0), QStringLiteral("11222333000181 - LOJA MODELO LTDA"));
    EXPECT_EQ(QApplication::applicationDisplayName(), QStringLiteral("Corvantel"));
    EXPECT_TRUE(frmPrincipal->StatusBar1->isVisible());
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(frmPrincipal->painel(i)->isVisible()) << i;
    EXPECT_EQ(frmPrincipal->PastaDados, QDir(pasta.path()).filePath(QStringLiteral("data")));
    EXPECT_TRUE(mensagens.chamadas().empty());

    // Optional screenshot: with the variable unset the string is empty and nothing is saved.
    const QString captura = qEnvironmentVariable("CORVANTEL_CAPTURA");
    if (!captura.isEmpty())
        frmPrincipal->grab().save(captura);

    frmPrincipal->FinalizarSistema();
    EXPECT_EQ(codigo, 0);
    EXPECT_EQ(dmDados, nullptr);
    EXPECT_EQ(frmInformacao, nullptr);
    EXPECT_EQ(frmInfo, nullptr);
    EXPECT_EQ(FrmEntreTexto, nullptr);
    EXPECT_EQ(FrmInfHora, nullptr);
    EXPECT_EQ(frmPesCli, nullptr);
    EXPECT_EQ(frmPesProd, nullptr);
    EXPECT_NE(frmPesNCM, nullptr); // the rest end with the process (here, with the main window)

    delete frmPrincipal;
    EXPECT_EQ(frmPesNCM, nullptr);
    EXPECT_EQ(frmAguarde, nullptr);
    TfrmPrincipal::encerrarProcesso = encerrar;
    Ambiente::definirPastaPrograma({});
}

// A desktop logout or shutdown (SIGTERM), or Ctrl+C (SIGINT), ends the program as "Sair" does,
// without the question: the shared transaction's unconfirmed work rolled back, the log written,
// code 0. The embedded engine's own handler would have detached and left the window running.
TEST_F(Programa, TerminationSignalEndsTheProgramAsSairDoes)
{
    escreverConfig();
    QDir(pasta.path()).mkdir(QStringLiteral("data"));
    Ambiente::definirPastaPrograma(pasta.path());
    const auto encerrar = TfrmPrincipal::encerrarProcesso;
    RoteiroModal mensagens(pontoMostrarMensagem);
    RoteiroModal login(pontoLogin);
    // A standing answer rather than a single queued one, since the loop below starts the program
    // twice.
    login.semprePadrao(true);
    const auto mostrar = TAppException::mostrarErro;
    QStringList erros;
    TAppException::mostrarErro = [&](const QString &m) { erros << m; };
    executar(QStringLiteral("INSERT INTO TB_SPEDF_EMPRESA (NOME_EMPRESA, CNPJ) VALUES ('LOJA MODELO LTDA', '11222333000181')"));
    for (const auto &[sinal, nome] : {std::pair{SIGTERM, "SIGTERM"}, std::pair{SIGINT, "SIGINT"}}) {
        SCOPED_TRACE(nome);
        std::optional<int> codigo;
        // Set again in each pass, because the previous lambda refers to a codigo that ended with
        // its own pass.
        TfrmPrincipal::encerrarProcesso = [&](int c) { codigo = c; };
        iniciarPrograma();
        ASSERT_NE(dmDados, nullptr);
        dmDados->BDTrans.iniciar();
        {
            // The inner block destroys the command before the signal takes down the data module
            // whose transaction it uses. The row is left uncommitted on purpose, so the count
            // below can show the rollback.
            fb::Comando c(dmDados->BDTrans, QStringLiteral("INSERT INTO TBCAIXAS (COD, DESCRICAO) VALUES ('00000009', "
                                                           "'NAO CONFIRMADO')"));
            c.executar();
        }
        std::raise(sinal);
        // The shutdown is completed by the event loop, not inside raise. The limit of 100 rounds
        // makes a signal that ends nothing fail the next check instead of hanging the test.
        for (int i = 0; i < 100 && !codigo; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(codigo, 0);
        EXPECT_EQ(dmDados, nullptr);
        EXPECT_TRUE(mensagens.chamadas().empty()); // no question
        EXPECT_TRUE(erros.isEmpty()) << qPrintable(erros.join(u'\n'));
        delete frmPrincipal;
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBCAIXAS")), QStringLiteral("0"));
        // Looking for this pass's own signal name keeps a SIGTERM entry from satisfying the SIGINT
        // pass.
        QFile log(Ambiente::arquivoTrabalho(QStringLiteral("Cvterros.log")));
        ASSERT_TRUE(log.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(QLatin1String(nome)));
    }
    TfrmPrincipal::encerrarProcesso = encerrar;
    TAppException::mostrarErro = mostrar;
    Ambiente::definirPastaPrograma({});
}

// A Config.dat without a database path: the start stops before any window shows, with a message
// naming the file, and the same text in the error log.
TEST_F(Programa, StartWithoutADatabaseIsLoggedAndShown)
{
    // Truncating leaves the file present but empty, so the case tested is a missing setting, not a
    // missing file.
    QFile config(pasta.filePath(QStringLiteral("Config.dat")));
    ASSERT_TRUE(config.open(QIODevice::WriteOnly | QIODevice::Truncate));
    config.close();
    QDir(pasta.path()).mkdir(QStringLiteral("data"));
    Ambiente::definirPastaPrograma(pasta.path());
    const auto mostrar = TAppException::mostrarErro;
    QStringList mostradas;
    TAppException::mostrarErro = [&](const QString &m) { mostradas << m; };

    EXPECT_FALSE(iniciarProgramaOuRelatar());
    EXPECT_EQ(dmDados, nullptr);
    // The main window is created even when the start fails, only never shown, so the test still
    // has to delete it.
    ASSERT_NE(frmPrincipal, nullptr);
    EXPECT_FALSE(frmPrincipal->isVisible());
    // Must stop here on a wrong count, as first() needs a non-empty list.
    ASSERT_EQ(mostradas.size(), 1);
    EXPECT_TRUE(mostradas.first().contains(QStringLiteral("Config.dat"))) << qPrintable(mostradas.first());
    QFile log(Ambiente::arquivoTrabalho(QStringLiteral("Cvterros.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(mostradas.first()));

    delete frmPrincipal;
    TAppException::mostrarErro = mostrar;
    Ambiente::definirPastaPrograma({});
}
