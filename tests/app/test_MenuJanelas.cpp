#include "support/DadosTeste.h"

#include "app/Programa.h"
#include "credit/untLancaConta.h"
#include "masterdata/untCadContador.h"
#include "masterdata/untCadEmpresa.h"
#include "shell/untDados.h"
#include "shell/untMenu.h"
#include "shell/untPrincipal.h"
#include "shell/Usuarios.h"
#include "shell/untRotinas.h"

#include <gtest/gtest.h>

class MenuJanelas : public DadosTeste {
protected:
    void SetUp() override
    {
        DadosTeste::SetUp();
        registrarJanelasDoMenu();
    }
};

// The registered windows open for real: created, shown modally, freed.
TEST_F(MenuJanelas, CompanyAndAccountantEntriesOpenTheirRegisters)
{
    QStringList abertas;
    RoteiroModal exibir(pontoExibirModal);
    exibir.semprePadrao(0);
    exibir.responderCom([&](const auto &c) {
        abertas << (qobject_cast<TfrmCadEmpresa *>(std::get<0>(c)) ? "TfrmCadEmpresa" : "?");
        return 0;
    });
    exibir.responderCom([&](const auto &c) {
        abertas << (qobject_cast<TfrmCadContador *>(std::get<0>(c)) ? "TfrmCadContador" : "?");
        return 0;
    });
    executarEntrada(QStringLiteral("DadosEmpresa1"));
    executarEntrada(QStringLiteral("DadosContador1"));
    EXPECT_EQ(abertas, (QStringList{"TfrmCadEmpresa", "TfrmCadContador"}));
}

// "Lancar contas dos clientes" (Ctrl+K) opens the posting window, below access level 2 only.
TEST_F(MenuJanelas, CustomerAccountsEntryOpensThePostingWindow)
{
    const EntradaMenu *e = entradaMenu(QStringLiteral("LancarContasClientes1"));
    ASSERT_TRUE(e);
    EXPECT_STREQ(e->atalho, "Ctrl+K");
    EXPECT_EQ(e->regra, Regra::Nivel2);

    const int nivel = NivelAcesso;
    QStringList abertas;
    RoteiroModal exibir(pontoExibirModal);
    exibir.semprePadrao(0);
    exibir.responderCom([&](const auto &c) {
        abertas << (qobject_cast<TfrmLancaConta *>(std::get<0>(c)) ? "TfrmLancaConta" : "?");
        return 0;
    });
    NivelAcesso = 1;
    executarEntrada(QStringLiteral("LancarContasClientes1"));
    EXPECT_EQ(abertas, (QStringList{"TfrmLancaConta"}));

    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrCancelar);
    NivelAcesso = 2;
    executarEntrada(QStringLiteral("LancarContasClientes1"));
    NivelAcesso = nivel;
    EXPECT_EQ(abertas.size(), 1);
    ASSERT_EQ(mensagens.chamadas().size(), 1u);
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Acesso não permitido"));
}

// "Cad. Produtos" opens the older register when the options ask for it, outside PAF mode only.
TEST_F(MenuJanelas, ProductEntryOpensTheOlderRegisterWhenAsked)
{
    const bool paf = ModoPAF, antigo = UsarCadProdAnt;
    const int nivel = NivelAcesso;
    NivelAcesso = 1;
    QStringList abertas;
    RoteiroModal exibir(pontoExibirModal);
    exibir.semprePadrao(0);
    for (int i = 0; i < 2; ++i)
        exibir.responderCom([&](const auto &c) {
            abertas << QString::fromLatin1(std::get<0>(c)->metaObject()->className());
            return 0;
        });
    UsarCadProdAnt = true;
    ModoPAF = false;
    executarEntrada(QStringLiteral("CadProdutos1"));
    ModoPAF = true;
    executarEntrada(QStringLiteral("CadProdutos1"));
    ModoPAF = paf;
    UsarCadProdAnt = antigo;
    NivelAcesso = nivel;
    EXPECT_EQ(abertas, (QStringList{"TfrmCadProds", "TfrmCadProdutos"}));
}
