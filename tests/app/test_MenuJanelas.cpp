#include "support/BancoTeste.h"

#include "app/Programa.h"
#include "masterdata/untCadContador.h"
#include "masterdata/untCadEmpresa.h"
#include "shell/untDados.h"
#include "shell/untMenu.h"

#include <gtest/gtest.h>

class MenuJanelas : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        escreverConfig();
        dmDados = new TdmDados;
        registrarJanelasDoMenu();
    }
    void TearDown() override
    {
        delete dmDados;
        dmDados = nullptr;
        BancoTeste::TearDown();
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
