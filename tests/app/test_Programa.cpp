#include "support/BancoTeste.h"

#include "app/Programa.h"
#include "platform/Ambiente.h"
#include "shell/untDados.h"
#include "shell/untEntreTexto.h"
#include "shell/untInfo.h"
#include "shell/untInformacao.h"
#include "shell/untPrincipal.h"
#include "shell/untRotinas.h"

#include <QApplication>
#include <QDir>
#include <QStatusBar>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

class Programa : public BancoTeste {};

// The real start-up, offscreen: main window maximised with its status bar, the data module
// connected to this test's database, the shared windows in their globals; then the shutdown.
TEST_F(Programa, StartsAndShowsTheMainWindowThenShutsDown)
{
    escreverConfig();
    QDir(pasta.path()).mkdir(QStringLiteral("data"));
    Ambiente::definirPastaPrograma(pasta.path());
    const auto encerrar = TfrmPrincipal::encerrarProcesso;
    std::optional<int> codigo;
    TfrmPrincipal::encerrarProcesso = [&](int c) { codigo = c; };
    RoteiroModal mensagens(pontoMostrarMensagem);

    iniciarPrograma();
    ASSERT_NE(frmPrincipal, nullptr);
    ASSERT_NE(dmDados, nullptr);
    EXPECT_TRUE(dmDados->BDCorvantel.conectada());
    EXPECT_EQ(QDir(dmDados->BDCorvantel.caminho()).canonicalPath(), QDir(caminhoPrincipal).canonicalPath());
    EXPECT_NE(frmInformacao, nullptr);
    EXPECT_NE(frmInfo, nullptr);
    EXPECT_NE(FrmEntreTexto, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frmPrincipal));
    EXPECT_TRUE(frmPrincipal->isMaximized());
    EXPECT_EQ(frmPrincipal->windowTitle(), QStringLiteral("Corvantel"));
    EXPECT_EQ(QApplication::applicationDisplayName(), QStringLiteral("Corvantel"));
    EXPECT_TRUE(frmPrincipal->StatusBar1->isVisible());
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(frmPrincipal->painel(i)->isVisible()) << i;
    EXPECT_EQ(frmPrincipal->PastaDados, QDir(pasta.path()).filePath(QStringLiteral("data")));
    EXPECT_TRUE(mensagens.chamadas().empty());

    const QString captura = qEnvironmentVariable("CORVANTEL_CAPTURA");
    if (!captura.isEmpty())
        frmPrincipal->grab().save(captura);

    frmPrincipal->FinalizarSistema();
    EXPECT_EQ(codigo, 0);
    EXPECT_EQ(dmDados, nullptr);
    EXPECT_EQ(frmInformacao, nullptr);
    EXPECT_EQ(frmInfo, nullptr);
    EXPECT_EQ(FrmEntreTexto, nullptr);

    delete frmPrincipal;
    TfrmPrincipal::encerrarProcesso = encerrar;
    Ambiente::definirPastaPrograma({});
}
