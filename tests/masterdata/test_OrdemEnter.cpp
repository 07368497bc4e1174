/*
 * Opens nine registers one after another, starts a new record in each and follows Enter from field
 * to field. The fixture first sets the shop defaults and the global access level the windows run
 * with. The helpers of OrdemEnter.h judge the order and list the widgets reached; the test then
 * focuses each line edit among them and compares its background with the register focus colour.
 */
#include "support/BancoTeste.h"
#include "support/janelas/OrdemEnter.h"

#include "masterdata/untCadClientes.h"
#include "masterdata/untCadContador.h"
#include "masterdata/untCadEmpresa.h"
#include "masterdata/untCadFornecedores.h"
#include "masterdata/untCadGrupos.h"
#include "masterdata/untCadProdutos.h"
#include "masterdata/untCadSimples.h"
#include "masterdata/untCadSubGrupos.h"
#include "platform/Ambiente.h"
#include "shell/Controles.h"
#include "shell/regras/Usuarios.h"
#include "shell/untRotinas.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

namespace {

class OrdemEnter : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // NivelAcesso is a global that outlives this test, so its value is kept here and TearDown
        // puts it back.
        m_nivel = NivelAcesso;
        NivelAcesso = 0;
        executar(QStringLiteral("UPDATE TBOPCOESGERAIS SET PADRAO_CIDADE = 'FORTALEZA', PADRAO_UF = 'CE', "
                                "PADRAO_CEP = '60000000', IBGEUF = '23', IBGECIDADE = '2304400', PATBIN = '%1'")
                     .arg(pasta.path()));
        // The same '001' is handed to the customers and products windows below.
        executar(QStringLiteral("UPDATE TBOPCOES SET LEITORFIXO = 'N' WHERE CAIXA = '001'"));
    }
    void TearDown() override
    {
        NivelAcesso = m_nivel;
        BancoTeste::TearDown();
    }
    int m_nivel = 0;
};

} // namespace

// In every register of the first batch, Enter from the first field of New goes through the fields
// as they stand on the screen.
TEST_F(OrdemEnter, RegistersWalkTheirFieldsInReadingOrder)
{
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrOk);
    // Each entry builds its window only when its turn comes. Members such as pastaDados and caixa
    // are set while the pointer still has the concrete type, before it is returned as a
    // TfrmCadastroBase and shown.
    const struct {
        const char *nome;
        std::function<std::unique_ptr<TfrmCadastroBase>()> criar;
        int minimo;
    } casos[] = {
        {"clientes",
         [&] {
             auto j = std::make_unique<TfrmCadClientes>(*db, QStringLiteral("001"));
             j->pastaDados = pasta.path();
             return j;
         },
         12},
        {"empresa", [&] { return std::make_unique<TfrmCadEmpresa>(*db); }, 8},
        {"contador", [&] { return std::make_unique<TfrmCadContador>(*db); }, 6},
        {"fornecedores", [&] { return std::make_unique<TfrmCadFornecedores>(*db); }, 8},
        {"grupos", [&] { return std::make_unique<TfrmCadGrupos>(*db); }, 1},
        {"subgrupos", [&] { return std::make_unique<TfrmCadSubGrupos>(*db); }, 1},
        {"vendedores", [&] { return std::make_unique<TfrmCadVendedores>(*db); }, 2},
        {"cartoes", [&] { return std::make_unique<TfrmCadCartoes>(*db); }, 2},
        {"produtos",
         [&] {
             auto j = std::make_unique<TfrmCadProdutos>(*db);
             j->caixa = QStringLiteral("001");
             return j;
         },
         8},
    };
    for (const auto &c : casos) {
        std::unique_ptr<TfrmCadastroBase> j = c.criar();
        j->show();
        j->activateWindow();
        // Keyboard focus needs an active window: without one QApplication::focusWidget() returns
        // null. A failed ASSERT ends the whole test, so the registers after this one would go
        // unchecked.
        ASSERT_TRUE(QTest::qWaitForWindowActive(j.get())) << c.nome;
        j->btNovoClick();
        ASSERT_EQ(j->estado(), EstadoCadastro::Inserindo) << c.nome;
        // Read right after New, before anything moves the focus, because both walks below start
        // from this field.
        QWidget *primeiro = QApplication::focusWidget();
        ASSERT_TRUE(primeiro) << c.nome;
        EXPECT_TRUE(enterSegueALeitura(j.get(), primeiro, c.minimo)) << c.nome;
        // Every edit the walk reaches shows the focus colour while it has the focus.
        for (QWidget *w : percorrerComEnter(j.get(), primeiro)) {
            if (!qobject_cast<QLineEdit *>(w))
                continue;
            // The list was complete before this loop began and the walk has moved the focus on, so
            // each edit must take it again before its colour is read.
            w->setFocus();
            EXPECT_EQ(w->palette().color(QPalette::Base), Cores::FocoRegistro) << c.nome << " " << nomeCampo(w).toStdString();
        }
        j->btCancelar->click();
    }
}
