/*
 * Runs the menu's register entries through executarEntrada and checks which window each one hands
 * to the modal entry point. A scripted answer stands in for the modal loop: it notes the class of
 * the window it is given and returns at once, so nobody has to close it. The test first walks a
 * table of entries and expected classes, then raises the access level to tell a guarded entry from
 * an open one. The level is a global, so it is saved at the start and put back at the end.
 */
#include "support/janelas/DadosTeste.h"

#include "app/Programa.h"
#include "credit/untCadCCOperacoes.h"
#include "masterdata/untCadFornecedores.h"
#include "masterdata/untCadGrupos.h"
#include "masterdata/untCadSimples.h"
#include "masterdata/untCadSubGrupos.h"
#include "shell/regras/Usuarios.h"
#include "shell/untDados.h"
#include "shell/untMenu.h"
#include "shell/untRotinas.h"

#include <gtest/gtest.h>

namespace {

// The register class a shown window is.
QString classeDe(QDialog *janela)
{
    // A simple register gives its own name through membro().classe, so Vendedores, Cartoes and the
    // like need no cast of their own here.
    if (auto *s = dynamic_cast<TfrmCadSimples *>(janela))
        return s->membro().classe;
    if (qobject_cast<TfrmCadGrupos *>(janela))
        return QStringLiteral("TfrmCadGrupos");
    if (qobject_cast<TfrmCadSubGrupos *>(janela))
        return QStringLiteral("TfrmCadSubGrupos");
    if (qobject_cast<TfrmCadFornecedores *>(janela))
        return QStringLiteral("TfrmCadFornecedores");
    if (qobject_cast<TfrmCadCCOperacoes *>(janela))
        return QStringLiteral("TfrmCadCCOperacoes");
    return QStringLiteral("?");
}

class MenuCadastros : public DadosTeste {
protected:
    void SetUp() override
    {
        DadosTeste::SetUp();
        registrarJanelasDoMenu();
    }
};

} // namespace

// Each entry opens its register for real (created, shown modally, freed), its rule first.
TEST_F(MenuCadastros, EntradasAbremSeusCadastros)
{
    const struct {
        const char *entrada;
        const char *classe;
    } casos[] = {
        {"CadFornecedores1", "TfrmCadFornecedores"},
        {"btFornecedores", "TfrmCadFornecedores"},
        {"CadGrupos1", "TfrmCadGrupos"},
        {"CadSubgrupos1", "TfrmCadSubGrupos"},
        {"OperacoesCC1", "TfrmCadCCOperacoes"},
        {"Vendedores1", "TfrmCadVendedores"},
        {"CadVendedores1", "TfrmCadVendedores"},
        {"CadCartoes1", "TfrmCadCartoes"},
        {"CadCentrosCustos1", "TfrmCadCentroCustos"},
        {"CadTiposDespesas1", "TfrmCadTipoDespesa"},
        {"ControleSaldos1", "TfrmCadCentroSaldos"},
    };
    const int nivel = NivelAcesso;
    NivelAcesso = 1;
    QStringList abertas;
    RoteiroModal exibir(pontoExibirModal);
    exibir.semprePadrao(0);
    for (const auto &c : casos) {
        // One answer is queued right before each entry runs, so each window is noted by the answer
        // meant for it.
        exibir.responderCom([&](const auto &chamada) {
            QDialog *janela = std::get<0>(chamada);
            janela->show(); // the register reads its rows
            abertas << classeDe(janela);
            return 0;
        });
        executarEntrada(QString::fromLatin1(c.entrada));
    }
    QStringList esperadas;
    for (const auto &c : casos)
        esperadas << QString::fromLatin1(c.classe);
    // Comparing whole lists checks order and count too: an entry that opened nothing would leave
    // the list short.
    EXPECT_EQ(abertas, esperadas);

    // The tool-bar button needs a level below 2; the menu entry does not.
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrCancelar);
    NivelAcesso = 2;
    abertas.clear();
    // The refused button never reaches this answer, so it is still waiting when CadFornecedores1
    // opens its window.
    exibir.responderCom([&](const auto &chamada) {
        abertas << classeDe(std::get<0>(chamada));
        return 0;
    });
    executarEntrada(QStringLiteral("btFornecedores"));
    EXPECT_TRUE(abertas.isEmpty());
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Acesso não permitido"));
    executarEntrada(QStringLiteral("CadFornecedores1"));
    EXPECT_EQ(abertas, QStringList{QStringLiteral("TfrmCadFornecedores")});
    NivelAcesso = nivel;
}
