/*
 * Tests the window that repairs codes and derived product fields, by clicking its buttons and
 * reading the status text, the error memo and the tables. The fixture gives each test a fresh
 * window on the test database, plus a second connection that the window borrows. Besides
 * successful repairs, a refused one is checked for its message and for leaving the window usable.
 */
#include "dataimport/untAjustarCodigos.h"
#include "shell/untRotinas.h"
#include "shell/untSeams.h"
#include "support/BancoTeste.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>

namespace {

using Mensagens = RoteiroModal<int(QString, QString, QString, TipoMensagem, BotaoPadrao)>;

// Saves a picture of the window when CORVANTEL_CAPTURA_DIR names a folder; with the variable unset
// or empty it does nothing, so normal runs write no files.
void capturar(QWidget &janela, const char *nome)
{
    if (const QString pasta = qEnvironmentVariable("CORVANTEL_CAPTURA_DIR"); !pasta.isEmpty())
        janela.grab().save(pasta + u'/' + QLatin1String(nome) + QStringLiteral(".png"));
}

} // namespace

class JanelaAjustarCodigos : public BancoTeste {
protected:
    void SetUp() override
    {
        // The base class goes first because the window needs the database and folder it prepares.
        BancoTeste::SetUp();
        aux = novaConexaoAux();
        janela = std::make_unique<TfrmAjustarCodigos>(*db, aux.get(), pasta.path());
        janela->show();
    }
    void TearDown() override
    {
        // The window holds a plain pointer to the second connection, so it is destroyed before
        // that connection, and both go before the base class clears up.
        janela.reset();
        aux.reset();
        BancoTeste::TearDown();
    }
    // Declared before the window so that, even without TearDown(), reverse destruction order would
    // end the window first.
    std::unique_ptr<fb::Conexao> aux;
    std::unique_ptr<TfrmAjustarCodigos> janela;
};

TEST_F(JanelaAjustarCodigos, ReparoConcluidoERecusado)
{
    // One product with a long description and a spelled-out unit, to be shortened to "CAMI MAN LON
    // AZUL" and KG.
    executar(QStringLiteral("INSERT INTO TBPRODUTOS (COD, DESCRICAO, UNIDADE) VALUES ('00000007', 'CAMISA MANGA LONGA AZUL', 'QUILO')"));
    // A code that is not a number does not hinder the first two repairs but must stop the
    // check-digit one.
    executar(QStringLiteral("INSERT INTO TBPRODUTOS (COD, DESCRICAO) VALUES ('ABC', 'CALCA')"));
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Corvantel - Ajuste de Códigos"));
    janela->btDescAbrev->click();
    EXPECT_EQ(janela->pnStatus->text(), QStringLiteral("Concluído com sucesso"));
    EXPECT_EQ(valor(QStringLiteral("SELECT DESCABREV FROM TBPRODUTOS WHERE COD = '00000007'")), QStringLiteral("CAMI MAN LON AZUL"));
    janela->btUnidades->click();
    EXPECT_EQ(valor(QStringLiteral("SELECT UND FROM TBPRODUTOS WHERE COD = '00000007'")), QStringLiteral("KG"));
    EXPECT_TRUE(janela->mmErros->toPlainText().isEmpty());

    Mensagens mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrCancelar);
    // One bad code refuses the whole repair. The message names it, the status reports the failure,
    // and the button stays enabled for another try.
    janela->btDV->click();
    ASSERT_EQ(mensagens.chamadas().size(), 1u);
    EXPECT_EQ(std::get<2>(mensagens.ultima()), QStringLiteral("O código ABC do produto não é um número; nenhum código foi alterado"));
    EXPECT_EQ(janela->pnStatus->text(), QStringLiteral("Ajuste não realizado"));
    EXPECT_TRUE(janela->btDV->isEnabled());
    capturar(*janela, "ajustar_codigos");
}

// The customer type written by the repair is taken from the edit field, replacing CARNE here.
TEST_F(JanelaAjustarCodigos, TipoDeCrediarioDaEdicao)
{
    executar(QStringLiteral("INSERT INTO TBCLIENTES (COD, NOME, TIPO) VALUES ('00000001', 'ANA', 'CARNE')"));
    janela->edTipo->setText(QStringLiteral("CREDIARIO"));
    janela->btCrediario->click();
    EXPECT_EQ(valor(QStringLiteral("SELECT TIPO FROM TBCLIENTES")), QStringLiteral("CREDIARIO"));
}

// The duplicates group is locked until ckTomada is ticked.
TEST_F(JanelaAjustarCodigos, DuplosComTomada)
{
    EXPECT_TRUE(janela->rbProdutos->isChecked());
    EXPECT_FALSE(janela->grDuplos->isEnabled());
    janela->ckTomada->setChecked(true);
    EXPECT_TRUE(janela->grDuplos->isEnabled());
    // Clearing the table also creates its file, which did not have to exist beforehand.
    janela->btLimparTabela->click();
    EXPECT_TRUE(QFile::exists(janela->arquivoDuplos()));
    janela->btPegarDuplos->click(); // our keys keep the codes unique
    EXPECT_EQ(janela->pnStatus->text(), QStringLiteral("Concluído com sucesso"));
    EXPECT_EQ(janela->grDuplos->rowCount(), 0);
    janela->pcPaginas->setCurrentIndex(1);
    capturar(*janela, "ajustar_codigos_duplos");
}
