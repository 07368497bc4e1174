/*
 * Checks the number of products counted for the user picked in the window. The rows go into the
 * database first, then the data module is created, then the window, which is expected to list both
 * users after abrir().
 */
#include "shell/untContaCadastros.h"
#include "shell/untDados.h"
#include "support/BancoTeste.h"

#include <QComboBox>
#include <QLineEdit>

namespace {
class ContaCadastrosTeste : public BancoTeste {
protected:
    void TearDown() override
    {
        // Goes before the base teardown, so the module's connections are closed first; the null
        // leaves no dangling global for the next test.
        delete dmDados;
        dmDados = nullptr;
        BancoTeste::TearDown();
    }
};
} // namespace

TEST_F(ContaCadastrosTeste, ContaOsProdutosDoUsuarioEscolhido)
{
    escreverConfig();
    executar(QStringLiteral("INSERT INTO TBUSER (COD, NOME, ACESSO, SENHA) VALUES ('00000002', 'BIA', 1, 'B')"));
    // One product in five goes to BIA: 250 / 5 = 50, which leaves 200 for ADMIN.
    for (int i = 1; i <= 250; ++i)
        executar(QStringLiteral("INSERT INTO TBPRODUTOS (COD, DESCRICAO, USUARIO) VALUES ('%1', 'PRODUTO %1', '%2')")
                     .arg(i, 8, 10, QLatin1Char('0'))
                     .arg(i % 5 == 0 ? QStringLiteral("00000002") : QStringLiteral("00000001")));
    dmDados = new TdmDados;
    TfrmContaCadastros janela;
    janela.abrir();
    ASSERT_EQ(janela.cbUsuario->count(), 2);
    janela.cbUsuario->setCurrentIndex(janela.cbUsuario->findText(QStringLiteral("ADMIN")));
    janela.Contar();
    EXPECT_EQ(janela.edNumero->text(), QStringLiteral("200,00"));
    janela.cbUsuario->setCurrentIndex(janela.cbUsuario->findText(QStringLiteral("BIA")));
    janela.Contar();
    EXPECT_EQ(janela.edNumero->text(), QStringLiteral("50,00"));
}
