/*
 * Checks that the finance entries of the menu open the right windows and that closing the open
 * accounts list triggers a recount. Windows go to scripted modal answers, which note the class and
 * return 0 at once. The fixture sets the access level to 1 for each test and restores the saved
 * one afterwards, along with the recount hook.
 */
#include "support/janelas/DadosTeste.h"

#include "app/Programa.h"
#include "finance/untCadChequesR.h"
#include "finance/untConsCheques.h"
#include "finance/untContasAPagar.h"
#include "finance/untContasPagas.h"
#include "finance/untLancaDespesas.h"
#include "shell/regras/Usuarios.h"
#include "shell/untMenu.h"
#include "shell/untRotinas.h"

#include <gtest/gtest.h>

namespace {

QString classe(QDialog *j)
{
    if (qobject_cast<TfrmLancaDespesas *>(j))
        return "TfrmLancaDespesas";
    if (qobject_cast<TfrmContasAPagar *>(j))
        return "TfrmContasAPagar";
    if (qobject_cast<TfrmContasPagas *>(j))
        return "TfrmContasPagas";
    if (qobject_cast<TfrmCadChequesR *>(j))
        return "TfrmCadChequesR";
    if (qobject_cast<TfrmConsCheques *>(j))
        return "TfrmConsCheques";
    return "?";
}

class MenuFinanceiro : public DadosTeste {
protected:
    void SetUp() override
    {
        DadosTeste::SetUp();
        registrarJanelasDoMenu();
        m_nivel = NivelAcesso;
        NivelAcesso = 1;
    }
    void TearDown() override
    {
        NivelAcesso = m_nivel;
        // The test's hook captures a local counter by reference, so it must not stay installed
        // after the test body ends.
        aoFecharContasAPagar = nullptr;
        DadosTeste::TearDown();
    }
    int m_nivel = 0;
};

} // namespace

// "Pagar" from the menu, the tool bar and the badge opens the open list and recounts the badge
// after it closes; the other entries open their windows.
TEST_F(MenuFinanceiro, EntriesOpenTheirWindows)
{
    QStringList abertas;
    int recontagens = 0;
    aoFecharContasAPagar = [&] { ++recontagens; };
    RoteiroModal exibir(pontoExibirModal);
    exibir.semprePadrao(0);
    // Eight openings are expected, four in each group. The ninth answer is a spare: if the refused
    // call at level 2 opened a window, it would be noted and the final size would be 5.
    for (int i = 0; i < 9; ++i)
        exibir.responderCom([&](const auto &c) {
            abertas << classe(std::get<0>(c));
            return 0;
        });
    for (const char *e : {"PagarContas1", "btPagar", "lbContas", "ContasAPagar1"})
        executarEntrada(QString::fromLatin1(e));
    EXPECT_EQ(abertas, QStringList(4, "TfrmContasAPagar"));
    EXPECT_EQ(recontagens, 4);

    abertas.clear();
    for (const char *e : {"LancarContas1", "RelContasPagas1", "ChequesLancamentos1", "ChequesConsulta1"})
        executarEntrada(QString::fromLatin1(e));
    EXPECT_EQ(abertas, (QStringList{"TfrmLancaDespesas", "TfrmContasPagas", "TfrmCadChequesR", "TfrmConsCheques"}));

    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrCancelar);
    NivelAcesso = 2;
    executarEntrada(QStringLiteral("PagarContas1"));
    // The list was not cleared after the second group, so 4 means the refused entry added nothing.
    EXPECT_EQ(abertas.size(), 4);
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Acesso não permitido"));
}
