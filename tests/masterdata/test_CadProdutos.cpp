/*
 * Tests the full product window over a real database: new products and their defaults, checks on
 * saving, searches, navigation, barcodes, label printing, the serial reader and the side pages.
 * Most tests insert products through SQL, open the window, act through handlers, keys or focus
 * changes, and compare both the fields and the stored row. Scripts stand in for messages, text
 * prompts and the product list, and their answers must be queued before the action that asks.
 * Second connections show what other workstations write or can see. Ports and the program launcher
 * are redirected so that no device or program is needed.
 */
#include "masterdata/regras/LinhaConferida.h"
#include "masterdata/PaginasProduto.h"
#include "masterdata/regras/Produtos.h"
#include "masterdata/untCadProdutos.h"
#include "platform/Ambiente.h"
#include "platform/ExecutarShell.h"
#include "platform/LeitorSerial.h"
#include "platform/Portas.h"
#include "shell/regras/Usuarios.h"
#include "shell/untCodbarra.h"
#include "shell/untPesProd.h"
#include "shell/untRotinas.h"
#include "support/BancoTeste.h"

#include "masterdata/regras/ApoioProdutos.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

// The window over a real database --------------------------------------------------------------

class CadProdutosTeste : public ProdutosBanco {
protected:
    // Opens the window on the given connection, which must outlive it, and waits until it is
    // active, because many rules here run when a field loses the focus.
    std::unique_ptr<TfrmCadProdutos> janela(fb::Conexao &c)
    {
        auto j = std::make_unique<TfrmCadProdutos>(c);
        j->caixa = QStringLiteral("001");
        j->show();
        j->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(j.get()));
        return j;
    }
};

// Follows a new product from its defaults to the stored row. On the way it runs the rules for
// abbreviation, price, margin, units, scale code and barcode, and then checks the opening stock.
TEST_F(CadProdutosTeste, NovoProdutoComPadroesEEstoqueInicial)
{
    auto j = janela(*db);
    EXPECT_TRUE(j->edCod->text().isEmpty()); // opens empty
    RoteiroModal msg(pontoMostrarMensagem);
    j->btNovoClick();
    ASSERT_EQ(j->estado(), EstadoCadastro::Inserindo);
    EXPECT_EQ(j->edCod->text(), QStringLiteral("00000001"));
    EXPECT_EQ(j->cbUnidade->currentText(), QStringLiteral("UNIDADE"));
    EXPECT_EQ(j->edUND->text(), QStringLiteral("UN"));
    EXPECT_EQ(j->edRelacao->text(), QStringLiteral("1,000"));
    EXPECT_EQ(j->DBComboBox1->currentText(), QStringLiteral("000"));
    EXPECT_EQ(j->edCFOP->text(), QStringLiteral("5102"));
    EXPECT_EQ(j->edCSTPis->text(), QStringLiteral("49"));
    // The stock can be typed while the product is new; after the save the same field is read-only.
    EXPECT_FALSE(j->edEstoque->isReadOnly());
    EXPECT_FALSE(j->btAnt->isEnabled());

    j->edDescricao->setText(QStringLiteral("CAMISETA MASCULINA MANGA LONGA"));
    j->edDescricao->setFocus();
    // Going into the description and out again runs its exit rule. The first word keeps up to four
    // letters, the middle ones up to three and the last stays whole: CAMI MAS MAN LONGA.
    j->edCusto->setFocus();
    EXPECT_EQ(j->edDescAbrev->text(), QStringLiteral("CAMI MAS MAN LONGA"));
    j->edCusto->setText(QStringLiteral("10,00"));
    j->edMargem->setText(QStringLiteral("30"));
    j->edMargem->setFocus();
    // Leaving the margin computes the price: 10.00 x 1.30 = 13.00.
    j->edPreco->setFocus();
    EXPECT_EQ(j->edPreco->text(), QStringLiteral("13,00"));
    j->edPreco->setText(QStringLiteral("12,346"));
    // Leaving the price rounds it to two places and then works the margin back from the rounded
    // value: 12.35 / 10.00 gives 23.5%, where 12.346 would give 23.46%.
    j->edComissao->setFocus();
    EXPECT_EQ(j->edPreco->text(), QStringLiteral("12,35"));
    EXPECT_EQ(j->valor(QStringLiteral("MARGEM")).value<Decimal>().texto(3), QStringLiteral("23.500"));
    EXPECT_EQ(j->paginas->currentWidget(), j->pcTributacao);

    // The taxed unit of a new product is also its sale unit.
    j->cbUnCompra->setCurrentText(QStringLiteral("CAIXA"));
    // setCurrentText does not emit activated(), which Qt sends for a choice made by the user, so
    // the test emits it to run the unit rule.
    emit j->cbUnCompra->activated(j->cbUnCompra->currentIndex());
    EXPECT_EQ(j->cbUnidade->currentText(), QStringLiteral("CAIXA"));
    EXPECT_EQ(j->edUND->text(), QStringLiteral("CX"));
    j->cbUnidadeC->setCurrentText(QStringLiteral("QUILOGRAMA"));
    emit j->cbUnidadeC->activated(j->cbUnidadeC->currentIndex());
    EXPECT_EQ(j->edUNDC->text(), QStringLiteral("KG"));
    j->edBalanca->setText(QStringLiteral("7"));
    j->edBalanca->setFocus();
    j->edDescricao->setFocus();
    // The scale code is filled with zeros to four digits when the field is left.
    EXPECT_EQ(j->edBalanca->text(), QStringLiteral("0007"));
    j->edEstoque->setText(QStringLiteral("12,5"));

    // F12 while editing: the internal barcode.
    QTest::keyClick(j->edDescricao, Qt::Key_F12);
    // The prefix 222 is followed by the product code in nine digits and the EAN-13 check digit.
    // For 222000000001 the weighted sum is 2 + 6 + 2 + 3 = 13, so the digit is 7.
    EXPECT_EQ(j->edBarras->text(), QStringLiteral("2220000000017"));
    // Stored in USUARIO by the save below, so it must be set before it.
    CodUsuario = QStringLiteral("00000007");
    if (const QString pasta = qEnvironmentVariable("CORVANTEL_CAPTURA_DIR"); !pasta.isEmpty())
        j->grab().save(pasta + QStringLiteral("/cadprodutos.png"));
    msg.responder(mrSim);
    j->btGravarClick();
    ASSERT_EQ(j->estado(), EstadoCadastro::Navegando) << qPrintable(std::get<0>(msg.ultima()));
    EXPECT_EQ(valor(QStringLiteral("SELECT PRECO || '/' || MARGEM || '/' || UND || '/' || UNDC || '/' || USUARIO || '/' "
                                   "|| ESTUSO || '/' || ESTOQUE || '/' || TR || '/' || QEMBALAGEM || '/' || SIT_TRIBUTARIA "
                                   "|| '/' || CODBALANCA FROM TBPRODUTOS")),
              QStringLiteral("12.350/23.500/CX/KG/00000007/12.500/12.500/1/1.0000/000/0007"));
    // The opening stock is the first movement, in the same save.
    EXPECT_EQ(valor(QStringLiteral("SELECT ENTRADA || '/' || SAIDA || '/' || ESTOQUE || '/' || HISTORICO || '/' || MD5 "
                                   "FROM TBESTOQUESDET WHERE PRODUTO = '00000001'")),
              QStringLiteral("12.500/0.000/12.50/LANCAMENTO ESTOQUE - GRADE/0"));
    // After the save the field shows the stored stock with two decimals and the sale unit, instead
    // of the text typed.
    EXPECT_EQ(j->edEstoque->text(), QStringLiteral("12,50 CX"));
    EXPECT_TRUE(j->edEstoque->isReadOnly());
    EXPECT_TRUE(j->btAnt->isEnabled());
}

TEST_F(CadProdutosTeste, NovoSemEstoqueNaoMovimenta)
{
    executar(QStringLiteral("INSERT INTO TBGRUPO (COD, DESCRICAO) VALUES ('00000002', 'MERCEARIA')"));
    executar(QStringLiteral("INSERT INTO TBGRUPO (COD, DESCRICAO) VALUES ('00000001', 'BEBIDAS')"));
    auto j = janela(*db);
    RoteiroModal msg(pontoMostrarMensagem);
    j->btNovoClick();
    j->edDescricao->setText(QStringLiteral("ARROZ"));
    // ASSERT is used because the choice below makes sense only with both groups in the list.
    ASSERT_EQ(j->cbGrupo->count(), 2);
    j->cbGrupo->setCurrentText(QStringLiteral("MERCEARIA")); // listed by description, stored by code
    msg.responder(mrSim);
    j->btGravarClick();
    // With no opening stock typed, the save must not create an empty movement.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBESTOQUESDET")), QStringLiteral("0"));
    // COALESCE turns a missing subgroup into the word nulo; a NULL would otherwise blank out the
    // whole concatenated string.
    EXPECT_EQ(valor(QStringLiteral("SELECT DESCRICAO || '/' || GRUPO || '/' || TRIM(COALESCE(SUBGRUPO, 'nulo')) FROM TBPRODUTOS "
                                   "WHERE COD = '00000001'")),
              QStringLiteral("ARROZ/00000002/nulo"));
    EXPECT_EQ(j->cbGrupo->currentText(), QStringLiteral("MERCEARIA"));
}

// With a company under the simplified regime the window works with CSOSN codes. The checks come in
// a fixed order: the description is asked for before the CFOP is judged.
TEST_F(CadProdutosTeste, ChecagensNaOrdemENoSimples)
{
    // The company has to exist before the window opens, as the label is already expected to follow
    // its regime at that point.
    executar(QStringLiteral("INSERT INTO TB_SPEDF_EMPRESA (ID, FANTASIA, REGIME) VALUES (1, 'A', 'crtSimplesNacional')"));
    auto j = janela(*db);
    EXPECT_EQ(j->lbSitTributaria->text(), QStringLiteral("CSOSN:"));
    RoteiroModal msg(pontoMostrarMensagem);
    j->btNovoClick();
    EXPECT_EQ(j->DBComboBox1->currentText(), QStringLiteral("0102"));
    msg.responder(mrCancelar);
    j->btGravarClick();
    EXPECT_EQ(std::get<0>(msg.ultima()), QStringLiteral("Informe a descrição do produto"));
    j->edDescricao->setText(QStringLiteral("SABAO"));
    j->DBComboBox1->setEditText(QStringLiteral("0500"));
    // CFOP 5403 is refused together with CSOSN 0500, while 5405 is accepted below with the same
    // CSOSN.
    j->edCFOP->setText(QStringLiteral("5403"));
    msg.responder(mrCancelar);
    j->btGravarClick();
    EXPECT_EQ(std::get<0>(msg.ultima()), QStringLiteral("Defina um CFOP válido para simples nacional"));
    // The refusal also brings up the page that holds the field to correct.
    EXPECT_EQ(j->paginas->currentWidget(), j->pcTributacao);
    j->edCFOP->setText(QStringLiteral("5405"));
    msg.responder(mrSim);
    j->btGravarClick();
    EXPECT_EQ(j->estado(), EstadoCadastro::Navegando);
    EXPECT_EQ(valor(QStringLiteral("SELECT CSON || '/' || CFOP FROM TBPRODUTOS")), QStringLiteral("0500/5405"));
}

TEST_F(CadProdutosTeste, SemTributacaoPadraoAJanelaFecha)
{
    executar(QStringLiteral("UPDATE TBOPCOESGERAIS SET CSOSN_VENDA = NULL"));
    // The script is in place before the window is built, because the warning comes up while it
    // opens, without any click.
    RoteiroModal msg(pontoMostrarMensagem);
    msg.responder(mrCancelar);
    // janela() would not do here: it expects the window to become active, and this one closes
    // itself.
    auto j = std::make_unique<TfrmCadProdutos>(*db);
    j->show();
    EXPECT_EQ(std::get<1>(msg.ultima()),
              QStringLiteral("Defina os valores padrão pra CFOP, CSOSN, CST PIS e CST Confisn nas configurações do sistema"));
    // The closing is left to the event loop, so pending events must run before the visibility is
    // checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(j->isVisible());
}

TEST_F(CadProdutosTeste, CodigoTomadoComUsaDvNRecebeOutro)
{
    auto j = janela(*db);
    RoteiroModal msg(pontoMostrarMensagem);
    j->btNovoClick();
    ASSERT_EQ(j->edCod->text(), QStringLiteral("00000001"));
    // Another product takes the code already shown in the window, as a second workstation could do
    // while this one is typing.
    produto(QStringLiteral("00000001"), QStringLiteral("OUTRO"));
    j->edDescricao->setText(QStringLiteral("NOVO"));
    msg.responder(mrSim);
    j->btGravarClick();
    EXPECT_EQ(j->estado(), EstadoCadastro::Navegando);
    EXPECT_EQ(valor(QStringLiteral("SELECT COD FROM TBPRODUTOS WHERE DESCRICAO = 'NOVO'")), QStringLiteral("00000002"));
    // The window shows the code that was really stored, not the one offered when the insertion
    // began.
    EXPECT_EQ(j->edCod->text(), QStringLiteral("00000002"));
}

// The save of an edit must write what this window changed and keep what another connection stored
// since the product was loaded.
TEST_F(CadProdutosTeste, DuasEstacoesAlteracaoGuardaOQueAOutraGravou)
{
    produto(QStringLiteral("00000010"), QStringLiteral("CANETA"), QStringLiteral("789100"));
    auto j = janela(*db);
    j->carregar(QStringLiteral("00000010"));
    RoteiroModal msg(pontoMostrarMensagem);
    j->btAlterarClick();
    ASSERT_EQ(j->estado(), EstadoCadastro::Alterando);
    j->edDescricao->setText(QStringLiteral("CANETA AZUL"));
    // Workstation B posts stock and sets the CEST meanwhile.
    auto b = novaConexao();
    {
        // The other station's transaction is committed and closed within this block, before the
        // window saves the same product.
        fb::Transacao t(*b);
        // Only the movement is inserted here; the product's ESTOQUE and ESTUSO are nevertheless
        // expected to show 7 afterwards.
        fb::Comando(t, QStringLiteral("INSERT INTO TBESTOQUESDET (PRODUTO, ENTRADA, SAIDA) VALUES ('00000010', 7, 0)"))
            .executar();
        fb::Comando(t, QStringLiteral("UPDATE TBPRODUTOS SET CEST = '1234567' WHERE COD = '00000010'")).executar();
        t.commit();
    }
    msg.responder(mrSim);
    j->btGravarClick();
    ASSERT_EQ(j->estado(), EstadoCadastro::Navegando);
    // Flags and units left as shown keep their stored values, empty ones included.
    EXPECT_EQ(valor(QStringLiteral("SELECT DESCRICAO || '/' || ESTOQUE || '/' || ESTUSO || '/' || CEST || '/' || PRECO "
                                   "|| '/' || COALESCE(ATIVO, 'nulo') || '/' || COALESCE(UNCOMPRA, 'nulo') FROM TBPRODUTOS")),
              QStringLiteral("CANETA AZUL/7.000/7.000/1234567/10.000/nulo/nulo"));
    // The window loaded the product with no such stock, so this text proves that the row is read
    // again after saving.
    EXPECT_EQ(j->edEstoque->text(), QStringLiteral("7,00 UN"));
}

TEST_F(CadProdutosTeste, CodigoDeBarrasDeOutroRecusadoNaAlteracao)
{
    produto(QStringLiteral("00000001"), QStringLiteral("A"), QStringLiteral("111"));
    produto(QStringLiteral("00000002"), QStringLiteral("B"), QStringLiteral("222"));
    auto j = janela(*db);
    j->carregar(QStringLiteral("00000002"));
    RoteiroModal msg(pontoMostrarMensagem);
    j->btAlterarClick();
    // Its own barcode is not a duplicate.
    j->edBarras->setFocus();
    j->edDescricao->setFocus();
    EXPECT_EQ(msg.chamadas().size(), 0u);
    // Entering the field first is needed so that moving to the description counts as leaving it,
    // which is when the duplicate is looked up.
    j->edBarras->setFocus();
    j->edBarras->setText(QStringLiteral("111"));
    msg.responder(mrCancelar);
    j->edDescricao->setFocus();
    EXPECT_EQ(std::get<0>(msg.ultima()), QStringLiteral("Produto ja cadastrado"));
    // The refused barcode is cleared from the field instead of staying for another attempt.
    EXPECT_TRUE(j->edBarras->text().isEmpty());
    // Typed again and saved at once: refused at save too.
    j->edBarras->setText(QStringLiteral("111"));
    // setText followed by the save handler never leaves the field, so the check made on leaving
    // does not run and the save has to repeat it.
    msg.responder(mrCancelar);
    j->btGravarClick();
    EXPECT_EQ(std::get<0>(msg.ultima()), QStringLiteral("Produto ja cadastrado"));
    EXPECT_EQ(j->estado(), EstadoCadastro::Alterando);
    EXPECT_EQ(valor(QStringLiteral("SELECT BARRAS FROM TBPRODUTOS WHERE COD = '00000002'")), QStringLiteral("222"));
}

// Imports leave products sharing a barcode: editing one keeps its stored barcode as it is.
TEST_F(CadProdutosTeste, CodigoDeBarrasCompartilhadoMantidoNaAlteracao)
{
    produto(QStringLiteral("00000001"), QStringLiteral("A"), QStringLiteral("111"));
    produto(QStringLiteral("00000002"), QStringLiteral("B"), QStringLiteral("111"));
    auto j = janela(*db);
    j->carregar(QStringLiteral("00000002"));
    RoteiroModal msg(pontoMostrarMensagem);
    // Answers yes to whatever is asked; the calls recorded are then inspected to show that no
    // refusal appeared.
    msg.semprePadrao(mrSim);
    j->btAlterarClick();
    ASSERT_TRUE(j->edBarras->hasFocus());
    // The focus leaves a barcode that another product also has, but the text is unchanged, so no
    // duplicate is reported.
    j->edPreco->setFocus();
    EXPECT_EQ(msg.chamadas().size(), 0u);
    EXPECT_EQ(j->edBarras->text(), QStringLiteral("111"));
    j->edPreco->setText(QStringLiteral("12,00"));
    j->btGravarClick();
    // The last message being the confirmation shows that the duplicate check at save also lets an
    // unchanged barcode through.
    EXPECT_EQ(std::get<0>(msg.ultima()), QStringLiteral("Confirma as informações?"));
    EXPECT_EQ(j->estado(), EstadoCadastro::Navegando);
    EXPECT_EQ(valor(QStringLiteral("SELECT BARRAS || '/' || PRECO FROM TBPRODUTOS WHERE COD = '00000002'")),
              QStringLiteral("111/12.000"));
}

TEST_F(CadProdutosTeste, PesquisasEProximoAnterior)
{
    // The last two arguments are SQL fragments with their own leading comma, one for extra columns
    // and one for their values, in the same order.
    produto(QStringLiteral("00001593"), QStringLiteral("LAPIS"), QStringLiteral("7891234567895"), QStringLiteral(", REFERENCIA, NUMFAB, CODBALANCA"),
            QStringLiteral(", 'R1', 'NF9', '0007'"));
    produto(QStringLiteral("00001600"), QStringLiteral("BORRACHA"));
    produto(QStringLiteral("00000900"), QStringLiteral("REGUA"));
    auto j = janela(*db);
    // Text prompts and messages are separate interception points, so each needs its own script.
    RoteiroModal texto(pontoPedirTexto);
    RoteiroModal msg(pontoMostrarMensagem);
    // A short code is filled with zeros: 1593 finds 00001593.
    texto.responder(QStringLiteral("1593"));
    QTest::keyClick(j.get(), Qt::Key_F8);
    EXPECT_EQ(j->edDescricao->text(), QStringLiteral("LAPIS"));
    EXPECT_EQ(std::get<0>(texto.ultima()), QStringLiteral("Código do Produto"));
    texto.responder(QStringLiteral("42"));
    QTest::keyClick(j.get(), Qt::Key_F8);
    EXPECT_TRUE(j->edDescricao->text().isEmpty()); // a code no product has empties the window
    EXPECT_EQ(msg.chamadas().size(), 0u);

    const struct {
        Qt::Key tecla;
        const char *resposta, *descricao;
    } buscas[] = {{Qt::Key_F9, "7891234567895", "LAPIS"}, {Qt::Key_F11, "NF9", "LAPIS"}};
    for (const auto &b : buscas) {
        // Going back to another product first makes sure that the expected description comes from
        // this search and not from the previous one.
        j->carregar(QStringLiteral("00000900"));
        texto.responder(QString::fromLatin1(b.resposta));
        QTest::keyClick(j.get(), b.tecla);
        EXPECT_EQ(j->edDescricao->text(), QString::fromLatin1(b.descricao)) << b.resposta;
    }
    // A scale code typed short finds the code stored filled to 4.
    j->carregar(QStringLiteral("00000900"));
    texto.responder(QStringLiteral("7"));
    // The product has 0007 stored; typing 7 has to reach it.
    j->SpeedButton4Click();
    EXPECT_EQ(j->edDescricao->text(), QStringLiteral("LAPIS"));
    // Unlike the search by code, a barcode that matches nothing gives a message and leaves the
    // product on screen.
    texto.responder(QStringLiteral("000"));
    msg.responder(mrCancelar);
    QTest::keyClick(j.get(), Qt::Key_F9);
    EXPECT_EQ(std::get<0>(msg.ultima()), QStringLiteral("Produto não encontrado"));
    EXPECT_EQ(j->edDescricao->text(), QStringLiteral("LAPIS")); // the current product stays

    j->btProxClick();
    EXPECT_EQ(j->edCod->text(), QStringLiteral("00001600"));
    // In code order the products are 900, 1593 and 1600. Going forward from 1600 finds nothing, so
    // the product stays and the button is disabled.
    j->btProxClick();
    EXPECT_FALSE(j->btProx->isEnabled());
    EXPECT_EQ(j->edCod->text(), QStringLiteral("00001600"));
    j->btAntClick();
    // Moving back makes the other direction possible again.
    EXPECT_TRUE(j->btProx->isEnabled());
    EXPECT_EQ(j->edCod->text(), QStringLiteral("00001593"));
    j->btAntClick();
    EXPECT_EQ(j->edCod->text(), QStringLiteral("00000900"));
    j->btAntClick();
    EXPECT_FALSE(j->btAnt->isEnabled());
}

// At access level 2 a user may add products but not edit them, and sees the cost fields masked
// except while inserting.
TEST_F(CadProdutosTeste, NivelDoisNaoAlteraEMascaraCustos)
{
    // Set before the window is opened, so that its restrictions are already in force on loading.
    NivelAcesso = 2;
    produto(QStringLiteral("00000001"), QStringLiteral("A"));
    auto j = janela(*db);
    j->carregar(QStringLiteral("00000001"));
    EXPECT_EQ(j->edCusto->echoMode(), QLineEdit::Password);
    if (const QString pasta = qEnvironmentVariable("CORVANTEL_CAPTURA_DIR"); !pasta.isEmpty())
        j->grab().save(pasta + QStringLiteral("/cadprodutos_nivel2.png"));
    QTest::keyClick(j.get(), Qt::Key_F5);
    EXPECT_EQ(j->estado(), EstadoCadastro::Navegando);
    RoteiroModal msg(pontoMostrarMensagem);
    QTest::keyClick(j.get(), Qt::Key_F2);
    ASSERT_EQ(j->estado(), EstadoCadastro::Inserindo);
    // The user has to see the costs of the product being typed; the mask returns once it is saved.
    EXPECT_EQ(j->edCusto->echoMode(), QLineEdit::Normal);
    j->edDescricao->setText(QStringLiteral("B"));
    msg.responder(mrSim);
    j->btGravarClick();
    EXPECT_EQ(j->estado(), EstadoCadastro::Navegando);
    EXPECT_EQ(j->edMargem->echoMode(), QLineEdit::Password);
}

TEST_F(CadProdutosTeste, F12GeraEan13DoCodigoSoSemBarras)
{
    // The counter's next value is 1593, which gives a barcode with several significant digits to
    // check.
    executar(QStringLiteral("UPDATE TBCODIGOS2 SET COD = 1592 WHERE TABELA = 'PRODUTOS'"));
    auto j = janela(*db);
    RoteiroModal msg(pontoMostrarMensagem);
    j->btNovoClick();
    ASSERT_EQ(j->edCod->text(), QStringLiteral("00001593"));
    j->gerarcodbarrasinterno();
    // For 222000001593 the weighted sum is 10 + 1 + 15 + 9 + 9 = 44, so the check digit that
    // completes 50 is 6.
    EXPECT_EQ(j->edBarras->text(), QStringLiteral("2220000015936"));
    EXPECT_EQ(j->ABarra2->Digito(), QStringLiteral("6"));
    j->edBarras->setText(QStringLiteral("789"));
    // With a barcode already present, generating again must not replace it.
    j->gerarcodbarrasinterno();
    EXPECT_EQ(j->edBarras->text(), QStringLiteral("789"));
}

TEST_F(CadProdutosTeste, AtualizarTributosEF1)
{
    executar(QStringLiteral("INSERT INTO IMPOSTOS (ID, CODIGO, ALICNAC) VALUES (1, '61091000', 13.45)"));
    // The empty third argument leaves the product without a barcode; the NCM matches the tax row
    // inserted above.
    produto(QStringLiteral("00000001"), QStringLiteral("A"), {}, QStringLiteral(", NCM"), QStringLiteral(", '61091000'"));
    auto j = janela(*db);
    j->carregar(QStringLiteral("00000001"));
    RoteiroModal msg(pontoMostrarMensagem);
    // The update button follows the editing state: disabled while browsing, enabled after Alter.
    EXPECT_FALSE(j->btNCM->isEnabled());
    j->btAlterarClick();
    EXPECT_TRUE(j->btNCM->isEnabled());
    j->btNCMClick();
    // The exact amount is 1.345, shown rounded to two places.
    EXPECT_EQ(j->edTributos->text(), QStringLiteral("1,35")); // 13.45% of 10.00
    j->edNCM->setText(QStringLiteral("1"));
    msg.responder(mrCancelar);
    j->btNCMClick();
    EXPECT_EQ(std::get<0>(msg.ultima()), QStringLiteral("NCM Não econtrado na tabela de tributos"));

    QStringList lancados;
    // The replacement records the program with its arguments and reports success, so F1 starts no
    // process. The earlier launcher is returned and kept.
    auto anterior = ExecutarShell::substituirLancador([&](const QString &p, const QStringList &a) {
        lancados << p + u' ' + a.join(u' ');
        return true;
    });
    QTest::keyClick(j.get(), Qt::Key_F1);
    // Restored before the assertion: a failing ASSERT returns from the test, and the replacement
    // still refers to the local list.
    ExecutarShell::substituirLancador(anterior);
    ASSERT_EQ(lancados.size(), 1);
    // Only the end is compared, since what precedes the program name depends on the installation.
    EXPECT_TRUE(lancados[0].endsWith(QStringLiteral("Entradas.exe 0"))) << qPrintable(lancados[0]);
}

TEST_F(CadProdutosTeste, ExcluirGravaNaHora)
{
    produto(QStringLiteral("00000001"), QStringLiteral("A"));
    auto j = janela(*db);
    j->carregar(QStringLiteral("00000001"));
    RoteiroModal msg(pontoMostrarMensagem);
    msg.responder(mrSim);
    j->btexcluirClick();
    // A second connection sees committed data only, so finding no row proves that the deletion was
    // committed by the click itself.
    auto b = novaConexao();
    fb::Transacao t(*b, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("SELECT COUNT(*) FROM TBPRODUTOS"));
    ASSERT_TRUE(c.executarUmaLinha());
    EXPECT_EQ(c.campo(0).inteiro(), 0);
    EXPECT_TRUE(j->edCod->text().isEmpty());
}

// A pseudo-terminal takes the place of the barcode reader: the test writes to the master side, and
// the window reads the other side as if it were COM1.
TEST_F(CadProdutosTeste, LeitorNumPseudoTerminalCarregaOProduto)
{
    produto(QStringLiteral("00000003"), QStringLiteral("CADERNO"), QStringLiteral("7891234567895"));
    // O_NOCTTY keeps this terminal from becoming the controlling terminal of the test process.
    const int mestre = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(mestre, 0);
    // grantpt and unlockpt have to succeed before the other side can be opened.
    ASSERT_EQ(grantpt(mestre), 0);
    ASSERT_EQ(unlockpt(mestre), 0);
    // COM1 is mapped to the terminal's name before the window is created, because the reader is
    // expected to be open as soon as the window is shown.
    Portas::definir(QStringLiteral("COM1"), QString::fromLocal8Bit(ptsname(mestre)));
    executar(QStringLiteral("UPDATE TBOPCOES SET LEITORFIXO = 'S', PORTALIETOR = 'COM1'"));
    auto j = janela(*db);
    ASSERT_TRUE(j->Leitor()->aberto()) << qPrintable(j->Leitor()->erro());
    // The reading carries a leading F and ends with a carriage return; the product is stored with
    // the digits alone.
    const char codigo[] = "F7891234567895\r";
    // One byte less than sizeof, so that the terminating zero of the literal is not sent.
    ASSERT_EQ(write(mestre, codigo, sizeof codigo - 1), ssize_t(sizeof codigo - 1));
    // The bytes arrive through the event loop, so the test waits up to five seconds instead of
    // checking at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return j->edCod->text() == QLatin1String("00000003"); }, 5000));
    EXPECT_EQ(j->edDescricao->text(), QStringLiteral("CADERNO"));
    // The window goes first, so its reader is gone before the port mapping is removed and the
    // master side closed.
    j.reset();
    Portas::definir(QStringLiteral("COM1"), QString());
    close(mestre);
}

} // namespace

namespace {

// F12 generates a barcode while editing but prints labels while browsing. LPT1 is mapped to a file
// so that the printed bytes can be read back.
TEST_F(CadProdutosTeste, F12NavegandoImprimeEtiquetas)
{
    produto(QStringLiteral("00000001"), QStringLiteral("CANETA AZUL"), QStringLiteral("7891234567895"));
    const QString arquivo = pasta.filePath(QStringLiteral("lpt1.prn"));
    Portas::definir(QStringLiteral("LPT1"), arquivo);
    executar(QStringLiteral("UPDATE TBOPCOES SET MODELO_COD_BARRAS = 2, PORTA_IMP_BARRAS = 'LPT1'"));
    auto j = janela(*db);
    j->carregar(QStringLiteral("00000001"));
    RoteiroModal numero(pontoCaixaEntrada);
    // The single number prompt is answered with 1.
    numero.responder(QStringLiteral("1"));
    QTest::keyClick(j.get(), Qt::Key_F12);
    // The mapping is removed before the assertions, as a failing ASSERT would return and leave it
    // behind.
    Portas::definir(QStringLiteral("LPT1"), QString());
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray b = f.readAll();
    // The description is centred in 30 columns: 11 characters, with 10 blanks before and 9 after.
    EXPECT_TRUE(b.contains("\"          CANETA AZUL         \"")) << b.toStdString();
    EXPECT_TRUE(b.contains("R$  10,00"));
}

} // namespace

namespace {

TEST_F(CadProdutosTeste, SituacaoTributariaCancelarELeitorNaEdicao)
{
    produto(QStringLiteral("00000001"), QStringLiteral("A"), QStringLiteral("111"));
    produto(QStringLiteral("00000002"), QStringLiteral("B"));
    auto j = janela(*db);
    j->carregar(QStringLiteral("00000002"));
    RoteiroModal msg(pontoMostrarMensagem);
    j->btAlterarClick();
    j->paginas->setCurrentWidget(j->pcTributacao);
    j->DBComboBox1->setFocus();
    j->DBComboBox1->setEditText(QStringLiteral("02"));
    // The fields for each tax situation are enabled when the box is left, not while it is being
    // typed in.
    j->edCFOP->setFocus();
    EXPECT_TRUE(j->edICMSSubs->isEnabled());
    EXPECT_FALSE(j->edICMSRed->isEnabled());
    j->DBComboBox1->setFocus();
    // Changing to 020 has to reverse both states, which shows that the rule also disables what the
    // earlier situation had enabled.
    j->DBComboBox1->setCurrentText(QStringLiteral("020"));
    j->edCFOP->setFocus();
    EXPECT_FALSE(j->edICMSSubs->isEnabled());
    EXPECT_TRUE(j->edICMSRed->isEnabled());

    // A code read while editing goes to the barcode; another product's is refused.
    msg.responder(mrCancelar);
    // The hyphens are dropped from the reading, so this is 111, the barcode of product 00000001.
    j->LeitorLeCodigo(QStringLiteral("1-1-1"));
    EXPECT_EQ(std::get<0>(msg.ultima()), QStringLiteral("Produto ja cadastrado!"));
    EXPECT_TRUE(j->edBarras->text().isEmpty());
    j->LeitorLeCodigo(QStringLiteral("789"));
    EXPECT_EQ(j->edBarras->text(), QStringLiteral("789"));

    // Ctrl+F2 abbreviates the description, also on an existing product.
    j->edDescricao->setText(QStringLiteral("PAO DE QUEIJO MINAS"));
    // Short words stay as they are and QUEIJO is cut to three letters, the same rule used when the
    // description of a new product is left.
    QTest::keyClick(j->edDescricao, Qt::Key_F2, Qt::ControlModifier);
    EXPECT_EQ(j->edDescAbrev->text(), QStringLiteral("PAO DE QUE MINAS"));
    EXPECT_EQ(j->estado(), EstadoCadastro::Alterando);

    // Esc while editing asks to abandon the edit.
    msg.responder(mrSim);
    QTest::keyClick(j->edBarras, Qt::Key_Escape);
    EXPECT_EQ(std::get<0>(msg.ultima()), QStringLiteral("Abandonar alterações?"));
    EXPECT_EQ(j->estado(), EstadoCadastro::Navegando);
    // Abandoning drops the 789 read before: the product had no barcode stored.
    EXPECT_TRUE(j->edBarras->text().isEmpty());
    EXPECT_EQ(j->edDescricao->text(), QStringLiteral("B"));
    EXPECT_TRUE(j->btAnt->isEnabled());
    EXPECT_TRUE(j->isVisible());
}

TEST_F(CadProdutosTeste, F3PeloListaDeProdutos)
{
    produto(QStringLiteral("00000005"), QStringLiteral("ESCOVA"));
    auto j = janela(*db);
    RoteiroModal lista(pontoPesquisarProduto);
    // The list answers with the chosen row as a hash, from which COD selects the product to load.
    lista.responder(QVariantHash{{QStringLiteral("COD"), QStringLiteral("00000005")}});
    QTest::keyClick(j.get(), Qt::Key_F3);
    EXPECT_EQ(std::get<0>(lista.ultima()), std::optional<bool>(true)); // "Listar produtos em falta" ticked
    EXPECT_EQ(j->edDescricao->text(), QStringLiteral("ESCOVA"));
    QStringList carregados;
    QObject::connect(j.get(), &TfrmCadProdutos::produtoCarregado, [&](const QString &c) { carregados << c; });
    // An empty optional stands for closing the list without a choice; nothing must then be loaded,
    // so the signal stays silent.
    lista.responder(std::nullopt);
    QTest::keyClick(j.get(), Qt::Key_F3);
    EXPECT_TRUE(carregados.isEmpty());
    j->carregar(QStringLiteral("00000009"));
    // A code that does not exist still emits the signal, with an empty code, so that listeners can
    // clear themselves.
    EXPECT_EQ(carregados, QStringList{QString()});
}

TEST_F(CadProdutosTeste, MateriaPrimaSemItemComposto)
{
    auto j = std::make_unique<TfrmCadProdutos>(*db);
    // The mode is set before the window is shown, which is why this test builds the window itself
    // instead of calling janela().
    j->modoMateriaPrima();
    j->caixa = QStringLiteral("001");
    j->show();
    EXPECT_EQ(j->windowTitle(), QStringLiteral("Corvantel - Cadastro de matéria prima"));
    RoteiroModal msg(pontoMostrarMensagem);
    j->btNovoClick();
    // The two boxes differ during the same insertion, so it is the raw material mode that keeps
    // this one disabled.
    EXPECT_FALSE(j->DBCheckBox2->isEnabled());
    EXPECT_TRUE(j->DBCheckBox3->isEnabled());
    j->paginas->setCurrentWidget(j->tsEstoque);
    if (const QString pasta = qEnvironmentVariable("CORVANTEL_CAPTURA_DIR"); !pasta.isEmpty())
        j->grab().save(pasta + QStringLiteral("/cadprodutos_estoque.png"));
}

} // namespace

namespace {

TEST_F(CadProdutosTeste, ErroAoGravarFicaEmEdicao)
{
    produto(QStringLiteral("00000001"), QStringLiteral("A"));
    // The exception is created before the trigger that names it. Together they make the database
    // refuse an update the window considers valid.
    executar(QStringLiteral("CREATE EXCEPTION EX_TESTE 'Produto bloqueado pelo teste'"));
    executar(QStringLiteral("CREATE TRIGGER TG_TESTE FOR TBPRODUTOS BEFORE UPDATE AS BEGIN EXCEPTION EX_TESTE; END"));
    auto j = janela(*db);
    j->carregar(QStringLiteral("00000001"));
    RoteiroModal msg(pontoMostrarMensagem);
    j->btAlterarClick();
    j->edDescricao->setText(QStringLiteral("NOVA DESCRICAO"));
    // The first answer confirms the save, the second closes the error message.
    msg.responder(mrSim).responder(mrCancelar);
    j->btGravarClick();
    EXPECT_EQ(std::get<0>(msg.ultima()), QStringLiteral("Erro ao gravar produto"));
    // The third element carries the detail, where the database's own text has to reach the user.
    EXPECT_TRUE(std::get<2>(msg.ultima()).contains(QStringLiteral("Produto bloqueado pelo teste")))
        << qPrintable(std::get<2>(msg.ultima()));
    // Window and typed text stay as they were, so the user can try again, while the row keeps its
    // old description.
    EXPECT_EQ(j->estado(), EstadoCadastro::Alterando);
    EXPECT_EQ(j->edDescricao->text(), QStringLiteral("NOVA DESCRICAO"));
    EXPECT_EQ(valor(QStringLiteral("SELECT DESCRICAO FROM TBPRODUTOS")), QStringLiteral("A"));
}

} // namespace

// The side pages follow the product on screen: one with a cost item, then one without, which must
// clear the list and disable its button.
TEST_F(CadProdutosTeste, PaginasLateraisSeguemOProdutoCarregado)
{
    produto(QStringLiteral("00000010"), QStringLiteral("CANETA"));
    produto(QStringLiteral("00000020"), QStringLiteral("LAPIS"));
    executar(QStringLiteral("INSERT INTO TBPRODCUSTO (PRODUTO, DESCRICAO, VALOR) VALUES ('00000010', 'FRETE', 0.10)"));
    // Declared before the window so that it is destroyed after it; the side pages work on this
    // connection.
    auto aux = novaConexaoAux();
    auto j = janela(*db);
    j->acrescentarPaginasLaterais(*aux);
    ASSERT_TRUE(j->paginasLaterais);

    // With no product loaded, Next goes to the lowest code.
    j->btProxClick();
    ASSERT_EQ(j->edCod->text(), QStringLiteral("00000010"));
    EXPECT_EQ(j->paginasLaterais->produto(), QStringLiteral("00000010"));
    EXPECT_EQ(j->paginasLaterais->qrCusto->rowCount(), 1);
    EXPECT_TRUE(j->paginasLaterais->btCustoA->isEnabled());
    if (const QString pasta = qEnvironmentVariable("CORVANTEL_CAPTURA_DIR"); !pasta.isEmpty()) {
        j->paginas->setCurrentWidget(j->paginasLaterais);
        j->grab().save(pasta + QStringLiteral("/cadprodutos_lateral.png"));
        // The captures switch pages, and this puts the tax page back in front before its tabs are
        // photographed one by one.
        j->paginas->setCurrentWidget(j->pcTributacao);
        for (int i = 0; i < j->pcTributacao->count(); ++i) {
            j->pcTributacao->setCurrentIndex(i);
            j->grab().save(pasta + QStringLiteral("/cadprodutos_tributacao%1.png").arg(i));
        }
    }

    j->btProxClick();
    ASSERT_EQ(j->edCod->text(), QStringLiteral("00000020"));
    EXPECT_EQ(j->paginasLaterais->produto(), QStringLiteral("00000020"));
    // The item of the previous product must not remain in the list.
    EXPECT_EQ(j->paginasLaterais->qrCusto->rowCount(), 0);
    EXPECT_FALSE(j->paginasLaterais->btCustoA->isEnabled());
}

namespace {

// The window's keys, pressed on its fields as the user presses them.
TEST_F(CadProdutosTeste, TeclasDaJanela)
{
    produto(QStringLiteral("00000001"), QStringLiteral("A"), QStringLiteral("111"));
    auto j = janela(*db);
    j->carregar(QStringLiteral("00000001"));
    RoteiroModal msg(pontoMostrarMensagem);

    // F7 has no function; Ctrl+F2 while browsing opens nothing.
    QTest::keyClick(j->edBarras, Qt::Key_F7);
    // F2 alone starts a new product, so the modifier must be told apart for the window to stay
    // browsing.
    QTest::keyClick(j->edBarras, Qt::Key_F2, Qt::ControlModifier);
    EXPECT_EQ(j->estado(), EstadoCadastro::Navegando);
    EXPECT_EQ(msg.chamadas().size(), 0u);

    // F5 edits, Enter goes to the next field and is swallowed, F7 does not cancel.
    QTest::keyClick(j->edBarras, Qt::Key_F5);
    ASSERT_EQ(j->estado(), EstadoCadastro::Alterando);
    EXPECT_TRUE(j->edBarras->hasFocus());
    QTest::keyClick(j->edBarras, Qt::Key_Return);
    EXPECT_FALSE(j->edBarras->hasFocus());
    // In this window F7 does not abandon the edit, so the state has to be unchanged after it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7);
    EXPECT_EQ(j->estado(), EstadoCadastro::Alterando);
    // Enter in the tax-situation box moves on and adds nothing to its list.
    j->paginas->setCurrentWidget(j->pcTributacao);
    j->DBComboBox1->setFocus();
    // An editable QComboBox by default inserts the typed text into its list on Enter, which would
    // make this count grow.
    const int itens = j->DBComboBox1->count();
    // Selecting the current text makes the typed digits replace it instead of being added to it.
    j->DBComboBox1->lineEdit()->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("02"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(j->DBComboBox1->count(), itens);
    EXPECT_FALSE(j->DBComboBox1->hasFocus());
    EXPECT_TRUE(j->edICMSSubs->isEnabled());
    EXPECT_FALSE(j->edICMSRed->isEnabled());
    // F8, F9, F11 and F3 search only while browsing.
    RoteiroModal texto(pontoPedirTexto);
    for (Qt::Key k : {Qt::Key_F8, Qt::Key_F9, Qt::Key_F11, Qt::Key_F3})
        QTest::keyClick(j->edDescricao, k);
    // No prompt was raised, so the searches cannot replace the product while its edit is open.
    EXPECT_EQ(texto.chamadas().size(), 0u);
    // F10 saves (after "Confirma as informações?").
    j->edDescricao->setText(QStringLiteral("A2"));
    msg.responder(mrSim);
    QTest::keyClick(j->edDescricao, Qt::Key_F10);
    EXPECT_EQ(std::get<0>(msg.ultima()), QStringLiteral("Confirma as informações?"));
    EXPECT_EQ(j->estado(), EstadoCadastro::Navegando);
    EXPECT_EQ(valor(QStringLiteral("SELECT DESCRICAO FROM TBPRODUTOS")), QStringLiteral("A2"));

    // F6 deletes after "Excluir registro?"; answered no, nothing is deleted.
    msg.responder(mrNao);
    QTest::keyClick(j->edBarras, Qt::Key_F6);
    EXPECT_EQ(std::get<0>(msg.ultima()), QStringLiteral("Excluir registro?"));
    // The question alone removes nothing; the row is still there after the negative answer.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBPRODUTOS")), QStringLiteral("1"));

    // Esc while browsing closes the window.
    QTest::keyClick(j->edBarras, Qt::Key_Escape);
    EXPECT_FALSE(j->isVisible());
}

} // namespace

namespace {

// The opening stock typed on a new product survives a later change of the sale unit.
TEST_F(CadProdutosTeste, EstoqueInicialDigitadoFicaAoTrocarAUnidade)
{
    auto j = janela(*db);
    RoteiroModal msg(pontoMostrarMensagem);
    j->btNovoClick();
    j->edDescricao->setText(QStringLiteral("PARAFUSO"));
    j->edEstoque->setFocus();
    // The text is set with the focus in the field, so moving to the unit box also exercises
    // leaving it.
    j->edEstoque->setText(QStringLiteral("30"));
    j->cbUnidade->setFocus();
    j->cbUnidade->setCurrentText(QStringLiteral("CAIXA"));
    // setCurrentText alone would not run the unit rule, which listens to a choice made by the
    // user.
    emit j->cbUnidade->activated(j->cbUnidade->currentIndex());
    j->edDescricao->setFocus();
    // Still the text as typed: the change of unit updates UND but does not refresh the stock from
    // the record.
    EXPECT_EQ(j->edEstoque->text(), QStringLiteral("30"));
    EXPECT_EQ(j->edUND->text(), QStringLiteral("CX"));
    msg.responder(mrSim);
    j->btGravarClick();
    ASSERT_EQ(j->estado(), EstadoCadastro::Navegando);
    EXPECT_EQ(valor(QStringLiteral("SELECT ESTUSO || '/' || UND FROM TBPRODUTOS")), QStringLiteral("30.000/CX"));
    EXPECT_EQ(j->edEstoque->text(), QStringLiteral("30,00 CX"));
}

} // namespace

namespace {

// A new product is the loaded product of the side pages: a cost item added then belongs to it
// (and stays under its code when the product is abandoned); Cancel brings the old one back.
TEST_F(CadProdutosTeste, PaginasLateraisSeguemONovoProduto)
{
    produto(QStringLiteral("00000010"), QStringLiteral("CANETA"));
    executar(QStringLiteral("INSERT INTO TBPRODCUSTO (PRODUTO, DESCRICAO, VALOR) VALUES ('00000010', 'FRETE', 0.10)"));
    // With the counter at 10 the new product becomes 00000011.
    executar(QStringLiteral("UPDATE TBCODIGOS2 SET COD = 10 WHERE TABELA = 'PRODUTOS'"));
    // Created before the window, whose side pages use it until the window is destroyed.
    auto aux = novaConexaoAux();
    auto j = janela(*db);
    j->acrescentarPaginasLaterais(*aux);
    j->carregar(QStringLiteral("00000010"));
    TPaginasProduto *p = j->paginasLaterais;
    ASSERT_EQ(p->qrCusto->rowCount(), 1);

    RoteiroModal msg(pontoMostrarMensagem);
    j->btNovoClick();
    ASSERT_EQ(j->edCod->text(), QStringLiteral("00000011"));
    // The pages switch to the new code at once, although no product with that code has been saved
    // yet.
    EXPECT_EQ(p->produto(), QStringLiteral("00000011"));
    EXPECT_EQ(p->qrCusto->rowCount(), 0);
    EXPECT_FALSE(p->btCustoA->isEnabled());
    p->btCustoIClick();
    p->DBEdit30->setText(QStringLiteral("EMBALAGEM"));
    p->DBEdit39->setText(QStringLiteral("1,25"));
    // The cost item is saved on its own while the product is still being inserted, which is why it
    // outlives the Cancel below.
    p->btCustoGClick();
    EXPECT_EQ(valor(QStringLiteral("SELECT PRODUTO || '/' || VALOR FROM TBPRODCUSTO WHERE DESCRICAO = 'EMBALAGEM'")),
              QStringLiteral("00000011/1.25"));

    msg.responder(mrSim);
    j->btCancelarClick();
    ASSERT_EQ(j->estado(), EstadoCadastro::Navegando);
    // Cancel loads the earlier product again, and the side pages return to it with its own cost
    // item.
    EXPECT_EQ(p->produto(), QStringLiteral("00000010"));
    EXPECT_EQ(p->qrCusto->rowCount(), 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBPRODCUSTO WHERE PRODUTO = '00000011'")), QStringLiteral("1"));
}

} // namespace

namespace {

// A message box takes the focus for a moment: the field under it is not left, so a scanned
// barcode of another product is refused once, not checked again under its own message.
TEST_F(CadProdutosTeste, MensagemNaoDisparaASaidaDoCampo)
{
    produto(QStringLiteral("00000001"), QStringLiteral("A"), QStringLiteral("789"));
    produto(QStringLiteral("00000002"), QStringLiteral("B"));
    auto j = janela(*db);
    j->carregar(QStringLiteral("00000002"));
    RoteiroModal msg(pontoMostrarMensagem);
    j->btAlterarClick();
    ASSERT_TRUE(j->edBarras->hasFocus());
    msg.responderCom([&](const auto &) {
        // What the real message box does to the field that has the focus.
        QFocusEvent saida(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        // sendEvent delivers the event before returning, so the field's exit handling runs while
        // the message is still open.
        QCoreApplication::sendEvent(j->edBarras, &saida);
        return mrSim;
    });
    j->LeitorLeCodigo(QStringLiteral("789"));
    // A second call would mean that the exit check had also run for the same barcode; ASSERT stops
    // here if it did.
    ASSERT_EQ(msg.chamadas().size(), 1u);
    EXPECT_EQ(std::get<0>(msg.ultima()), QStringLiteral("Produto ja cadastrado!"));
    EXPECT_TRUE(j->edBarras->text().isEmpty());
}

} // namespace
