/*
 * Exercises the product window that keeps wholesale and retail figures side by side, and the grid
 * generator that creates one product per combination of two attributes. The fixture sets the
 * access level and till options, inserts products through SQL and opens a window that really has
 * the focus, since the calculation rules run when a field is left. Tests then type, move the
 * focus, queue the answers to the messages and save, comparing the fields and the stored columns.
 * The generator tests work on a product record read from the database, and the last test records
 * which windows the buttons would open.
 */
#include "masterdata/regras/Produtos.h"
#include "masterdata/untCadProds.h"
#include "masterdata/untGrade.h"
#include "shell/regras/Usuarios.h"
#include "shell/untMenu.h"
#include "shell/untRotinas.h"
#include "support/BancoTeste.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

namespace {

// Fixture for both windows. It changes the global access level for the duration of a test and puts
// the earlier value back, so tests in the same process do not affect each other through it.
class CadProdsTeste : public BancoTeste {
protected:
    void SetUp() override
    {
        // The base set-up comes first because executar() below needs the database it prepares.
        BancoTeste::SetUp();
        m_nivel = NivelAcesso;
        NivelAcesso = 1;
        // Applies to till 001, the same one janela() assigns, and is done before a window is
        // opened.
        executar(QStringLiteral("UPDATE TBOPCOES SET LEITORFIXO = 'N' WHERE CAIXA = '001'"));
    }
    void TearDown() override
    {
        NivelAcesso = m_nivel;
        BancoTeste::TearDown();
    }
    // Inserts one product. valores is raw SQL for the twelve columns after COD, in the order of
    // the column list, so text values bring their own quotes and a missing value makes the
    // statement fail.
    void produto(const QString &cod, const QString &valores)
    {
        executar(QStringLiteral("INSERT INTO TBPRODUTOS (COD, DESCRICAO, UNIDADE, UNIDADE_C, UND, UNDC, RELACAO, CUSTO, "
                                "CUSTO_C, PRECO, PRECO_C, MARGEM, MARGEM_C) VALUES ('%1', %2)")
                     .arg(cod, valores));
    }
    // Opens the window ready for focus tests and hands its ownership to the caller. The till is
    // set before show(), and the wait is needed because focus changes reach the fields reliably
    // only in an active window.
    std::unique_ptr<TfrmCadProds> janela()
    {
        auto j = std::make_unique<TfrmCadProds>(*db);
        j->caixa = QStringLiteral("001");
        j->show();
        j->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(j.get()));
        return j;
    }
    // Imitates a user who fills a field and moves on. setText alone does not leave the field;
    // moving the focus to proximo is what triggers the rule under test, so proximo must be able to
    // take the focus.
    static void deixar(QLineEdit *campo, const QString &texto, QWidget *proximo)
    {
        campo->setFocus();
        campo->setText(texto);
        proximo->setFocus();
    }
    // Access level found at SetUp, kept for TearDown.
    int m_nivel = 0;
};

TEST_F(CadProdsTeste, NovoComEstoqueEmAtacadoVoltaAoProdutoAnterior)
{
    produto(QStringLiteral("00000005"), QStringLiteral("'ANTERIOR', 'UNIDADE', 'UNIDADE', 'UN', 'UN', 1, 1, 1, 2, 2, 100, 100"));
    // The counter holds the last code used: 5 here makes the new product 00000006.
    executar(QStringLiteral("UPDATE TBCODIGOS2 SET COD = 5 WHERE UPPER(TABELA) = 'PRODUTOS'"));
    auto j = janela();
    j->carregar(QStringLiteral("00000005"));
    ASSERT_EQ(j->edDescricao->text(), QStringLiteral("ANTERIOR"));
    RoteiroModal msg(pontoMostrarMensagem);
    j->btNovoClick();
    ASSERT_EQ(j->estado(), EstadoCadastro::Inserindo);
    EXPECT_EQ(j->edCod->text(), QStringLiteral("00000006"));
    EXPECT_FALSE(j->edEstoqueAtacado->isReadOnly());
    j->edDescricao->setText(QStringLiteral("REFRIGERANTE LATA"));
    j->cbUnidadeC->setEditText(QStringLiteral("CAIXA"));
    j->cbUnidade->setEditText(QStringLiteral("UNIDADE"));
    j->edUNDC->setText(QStringLiteral("CX"));
    j->edUND->setText(QStringLiteral("UN"));
    j->edEstoqueAtacado->setText(QStringLiteral("3"));
    // The relation is how many sale units one purchase unit contains. With 3 in wholesale stock,
    // leaving this field with 12 gives 3 x 12 = 36 in retail stock.
    deixar(j->edRelacao, QStringLiteral("12"), j->edEstoqueMinC);
    EXPECT_EQ(j->edEstoqueVarejo->text(), QStringLiteral("36,00"));
    // The minimum follows the same relation, 2 x 12 = 24, while the cost below is divided by it:
    // 24 / 12 = 2.
    deixar(j->edEstoqueMinC, QStringLiteral("2"), j->edCustoC);
    EXPECT_EQ(j->edEstoqueMin->text(), QStringLiteral("24,00"));
    deixar(j->edCustoC, QStringLiteral("24"), j->edMargemC);
    EXPECT_EQ(j->edCusto->text(), QStringLiteral("2,00"));
    // This global is the user recorded in the USUARIO column, so it has to be set before the save.
    CodUsuario = QStringLiteral("00000003");
    if (const QString pasta = qEnvironmentVariable("CORVANTEL_CAPTURA_DIR"); !pasta.isEmpty())
    {
        j->grab().save(pasta + QStringLiteral("/cadprods.png"));
        j->paginas->setCurrentWidget(j->tsVenda);
        j->grab().save(pasta + QStringLiteral("/cadprods_venda.png"));
        j->paginas->setCurrentWidget(j->tsEstoque);
    }
    msg.responder(mrSim);
    j->btGravarClick();
    ASSERT_EQ(j->estado(), EstadoCadastro::Navegando) << qPrintable(std::get<0>(msg.ultima()));
    // The opening stock in sale units is the first movement; the 26 other columns stay empty.
    EXPECT_EQ(valor(QStringLiteral("SELECT ESTUSO || '/' || ESTOQUE || '/' || ESTOQUEMIN || '/' || CUSTO || '/' || USUARIO "
                                   "|| '/' || COALESCE(CFOP, 'nulo') || COALESCE(NCM, 'nulo') || COALESCE(UNCOMPRA, 'nulo') "
                                   "|| COALESCE(SERVICO, 'nulo') FROM TBPRODUTOS WHERE COD = '00000006'")),
              QStringLiteral("36.000/3.000/24.000/2.000/00000003/nulonulonulonulo"));
    // The movement is recorded in sale units, 36, although the figure typed was 3 purchase units.
    EXPECT_EQ(valor(QStringLiteral("SELECT ENTRADA FROM TBESTOQUESDET WHERE PRODUTO = '00000006'")), QStringLiteral("36.000"));
    // Back to the product shown before New.
    EXPECT_EQ(j->edCod->text(), QStringLiteral("00000005"));
    EXPECT_EQ(j->edDescricao->text(), QStringLiteral("ANTERIOR"));
}

// Runs one wholesale field per case through edit, leave and save. A rule may change other columns
// when the field was really altered, and must leave them alone when the user just passed through
// it.
TEST_F(CadProdsTeste, RegrasDoAtacadoSoQuandoOCampoMudou)
{
    const struct {
        const char *nome, *valores;
        // A pointer to member lets the table name the field before any window exists; it is bound
        // to the window of the current case further down.
        QLineEdit *TfrmCadProds::*campo;
        // A null digitado means entering and leaving the field without typing. esperado lists
        // PRECO, PRECO_C, MARGEM_C and CUSTO_C as stored.
        const char *digitado, *esperado;
    } casos[] = {
        // PRECO_C 20.00 on costs 10.00: PRECO 20.00 and MARGEM_C 100.
        {"preco atacado com custos", "'A', 'UNIDADE', 'UNIDADE', 'UN', 'UN', 1, 10, 10, 15, 0, 50, 0",
         &TfrmCadProds::edPrecoC, "20", "20.000/20.000/100.000/10.000"},
        // With CUSTO 0 only PRECO changes.
        {"preco atacado sem custo", "'A', 'UNIDADE', 'UNIDADE', 'UN', 'UN', 1, 0, 10, 15, 0, 50, 0",
         &TfrmCadProds::edPrecoC, "20", "20.000/20.000/0.000/10.000"},
        // Passing through an untouched PRECO_C 0 keeps the price.
        {"preco atacado intocado", "'A', 'UNIDADE', 'UNIDADE', 'UN', 'UN', 1, 10, 0, 15, 0, 50, 0",
         &TfrmCadProds::edPrecoC, nullptr, "15.000/0.000/0.000/0.000"},
        // A wholesale margin without a wholesale cost computes nothing.
        {"margem atacado sem custo atacado", "'A', 'UNIDADE', 'UNIDADE', 'UN', 'UN', 1, 10, 0, 15, 0, 50, 0",
         &TfrmCadProds::edMargemC, "40", "15.000/0.000/40.000/0.000"},
    };
    for (const auto &c : casos) {
        // Every case reuses code 00000001, and the final query has no WHERE clause, so the table
        // must hold just the product of this case.
        executar(QStringLiteral("DELETE FROM TBPRODUTOS"));
        produto(QStringLiteral("00000001"), QString::fromLatin1(c.valores));
        auto j = janela();
        j->carregar(QStringLiteral("00000001"));
        j->btAlterarClick();
        ASSERT_EQ(j->estado(), EstadoCadastro::Alterando) << c.nome;
        QLineEdit *campo = (*j).*(c.campo);
        campo->setFocus();
        if (c.digitado)
            campo->setText(QString::fromLatin1(c.digitado));
        // Leaving the field is what applies the rule. In the first case 20 over a wholesale cost
        // of 10 gives (20 / 10 - 1) x 100 = 100 as the margin.
        j->edEstoqueMin->setFocus();
        RoteiroModal msg(pontoMostrarMensagem);
        msg.responder(mrSim);
        j->btGravarClick();
        ASSERT_EQ(j->estado(), EstadoCadastro::Navegando) << c.nome;
        EXPECT_EQ(valor(QStringLiteral("SELECT PRECO || '/' || PRECO_C || '/' || MARGEM_C || '/' || CUSTO_C FROM TBPRODUTOS")),
                  QString::fromLatin1(c.esperado))
            << c.nome;
    }
}

TEST_F(CadProdsTeste, F12CalculaCustosESalvaSoOQueMudou)
{
    produto(QStringLiteral("00000001"), QStringLiteral("'A', 'UNIDADE', 'UNIDADE', 'UN', 'UN', 1, 0, 0, 13, 0, 30, 0"));
    auto j = janela();
    j->carregar(QStringLiteral("00000001"));
    RoteiroModal msg(pontoMostrarMensagem);
    j->btAlterarClick();
    // F12 works the cost back from price and margin: 13 / 1.30 = 10.
    QTest::keyClick(j->edDescricao, Qt::Key_F12);
    EXPECT_EQ(j->edCusto->text(), QStringLiteral("10,00"));
    // Another workstation sets the NCM meanwhile: the save keeps it.
    executar(QStringLiteral("UPDATE TBPRODUTOS SET NCM = '22021000'"));
    msg.responder(mrSim);
    j->btGravarClick();
    ASSERT_EQ(j->estado(), EstadoCadastro::Navegando);
    // The NCM written from outside survives because the save sends the columns changed in the
    // window, not the whole record it had loaded.
    EXPECT_EQ(valor(QStringLiteral("SELECT CUSTO || '/' || NCM FROM TBPRODUTOS")), QStringLiteral("10.000/22021000"));

    // A margin of -100: the message, the costs as they were.
    executar(QStringLiteral("UPDATE TBPRODUTOS SET MARGEM = -100, MARGEM_C = -100, PRECO_C = 5"));
    // The row was changed directly in the database, so it has to be read again for the window to
    // see the new margins.
    j->carregar(QStringLiteral("00000001"));
    j->btAlterarClick();
    // Two answers, one for the sale cost and one for the wholesale cost. A margin of -100 makes
    // the divisor 1 - 1 = 0 in both, so neither can be computed.
    msg.responder(mrCancelar).responder(mrCancelar);
    j->calcularcustos();
    EXPECT_EQ(std::get<0>(msg.chamadas()[msg.chamadas().size() - 2]), QStringLiteral("Erro ao tenta calcular preço de custo"));
    EXPECT_EQ(std::get<0>(msg.ultima()), QStringLiteral("Erro ao tenta calcular preço de custo untario"));
    EXPECT_EQ(j->edCusto->text(), QStringLiteral("10,00"));
    EXPECT_EQ(j->edCustoC->text(), QStringLiteral("0,00"));
}

// Empties one required field at a time and expects its own message, with the window still editing
// and nothing stored.
TEST_F(CadProdsTeste, ChecagensDaGravacao)
{
    produto(QStringLiteral("00000001"), QStringLiteral("'A', 'UNIDADE', 'UNIDADE', 'UN', 'UN', 1, 0, 0, 13, 0, 30, 0"));
    auto j = janela();
    j->carregar(QStringLiteral("00000001"));
    RoteiroModal msg(pontoMostrarMensagem);
    j->btAlterarClick();
    const struct {
        QLineEdit *campo;
        const char *mensagem;
    } casos[] = {
        {j->edUNDC, "Informe a  unidade de compra abreviada"},
        {j->edUND, "Informe a  unidade de compra abreviada"},
        {j->cbUnidadeC->lineEdit(), "Informe a unidade de compra do produto"},
        {j->cbUnidade->lineEdit(), "Informe a unidade de venda do produto"},
        {j->edCustoC, "Informe o preço de custo unitário de uso deste produto"},
        {j->edDescricao, "Informe a descrição do produto"},
    };
    for (const auto &c : casos) {
        const QString antes = c.campo->text();
        c.campo->clear();
        msg.responder(mrCancelar);
        j->btGravarClick();
        EXPECT_EQ(std::get<0>(msg.ultima()), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(j->estado(), EstadoCadastro::Alterando);
        // The old text goes back before the next case; otherwise this empty field could be
        // reported again in place of the next one.
        c.campo->setText(antes);
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT UND FROM TBPRODUTOS")), QStringLiteral("UN"));
}

// Grid generator ----------------------------------------------------------------------------

TEST_F(CadProdsTeste, GeradorPercorreAsCombinacoesECadastra)
{
    produto(QStringLiteral("00000001"), QStringLiteral("'CAMISA', 'UNIDADE', 'UNIDADE', 'UN', 'UN', 1, 10, 10, 30, 30, 200, 200"));
    // Both values matter later: 999 is the barcode the generator must refuse, and a stock of 7
    // shows whether the created products wrongly inherit it.
    executar(QStringLiteral("UPDATE TBPRODUTOS SET BARRAS = '999', ESTUSO = 7"));
    executar(QStringLiteral("UPDATE TBCODIGOS2 SET COD = 1 WHERE UPPER(TABELA) = 'PRODUTOS'"));
    // The generator starts from a copy of the product record, whose description becomes the common
    // part of every generated name.
    TfrmGrade g(*db, lerTb006(*db, QStringLiteral("00000001")));
    EXPECT_EQ(g.edComum->text(), QStringLiteral("CAMISA"));
    g.show();
    g.lista1->addItems({QStringLiteral("AZUL"), QStringLiteral("PRETO")});
    g.edTexto2->setText(QStringLiteral("P"));
    g.btAdc2->click();
    g.edTexto2->setText(QStringLiteral("M"));
    // Return in the text field adds the item just as the button did for the previous one.
    QTest::keyClick(g.edTexto2, Qt::Key_Return);
    ASSERT_EQ(g.lista2->count(), 2);
    // The selected pair is the starting combination.
    g.lista1->setCurrentRow(0);
    g.lista2->setCurrentRow(0);
    RoteiroModal msg(pontoMostrarMensagem);
    // Each Return adds a line for the current pair and advances. The second list moves fastest, so
    // 2 x 2 items give AZUL P, AZUL M, PRETO P and PRETO M.
    for (const char *b : {"101", "102", "103", "104"}) {
        g.edBarras->setText(QString::fromLatin1(b));
        QTest::keyClick(g.edBarras, Qt::Key_Return);
    }
    EXPECT_EQ(g.linhas(), (QStringList{"CAMISA AZUL P |101", "CAMISA AZUL M |102", "CAMISA PRETO P |103",
                                       "CAMISA PRETO M |104"}));
    msg.responder(mrCancelar);
    // The combinations are used up, so another Return adds no line until a starting pair is
    // selected again.
    QTest::keyClick(g.edBarras, Qt::Key_Return);
    EXPECT_EQ(std::get<0>(msg.ultima()), QStringLiteral("Selecione as informações iniciais"));
    EXPECT_EQ(g.linhas().size(), 4);
    // "2 1": the second attribute first.
    g.rb21->setChecked(true);
    g.lista1->setCurrentRow(1);
    g.lista2->setCurrentRow(1);
    g.edBarras->setText(QStringLiteral("999"));
    g.btOKClick();
    EXPECT_EQ(g.linhas().last(), QStringLiteral("CAMISA M PRETO |999"));

    // "Não" creates nothing; a barcode of a product creates nothing and keeps the list.
    msg.responder(mrNao);
    g.btCadastrarClick();
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBPRODUTOS")), QStringLiteral("1"));
    // The first answer confirms the creation, the second dismisses the refusal.
    msg.responder(mrSim).responder(mrCancelar);
    g.btCadastrarClick();
    EXPECT_EQ(std::get<0>(msg.ultima()), QStringLiteral("Produto ja cadastrado"));
    EXPECT_EQ(std::get<1>(msg.ultima()), QStringLiteral("CAMISA M PRETO |999"));
    // The refused line is the fifth, yet the four valid ones before it were not created either:
    // the list is stored as a whole or not at all.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBPRODUTOS")), QStringLiteral("1"));
    EXPECT_EQ(g.linhas().size(), 5);

    // Deleting a QListWidgetItem also takes it out of its list. Index 4 is the line with the
    // repeated barcode.
    delete g.lbResultado->item(4);
    CodUsuario = QStringLiteral("00000002");
    if (const QString pasta = qEnvironmentVariable("CORVANTEL_CAPTURA_DIR"); !pasta.isEmpty())
        g.grab().save(pasta + QStringLiteral("/grade.png"));
    msg.responder(mrSim).responder(mrCancelar);
    g.btCadastrarClick();
    EXPECT_EQ(std::get<0>(msg.ultima()), QStringLiteral("Itens Cadastrados com sucesso")) << qPrintable(std::get<2>(msg.ultima()));
    EXPECT_EQ(g.lbResultado->count(), 0);
    EXPECT_FALSE(g.btCadastrar->isEnabled());
    // The inner query fixes the order by code before LIST joins the rows. The price of 30 comes
    // from the original product, while the stock starts at 0 and not at its 7.
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(DESCRICAO || ':' || BARRAS || ':' || PRECO || ':' || ESTUSO, ' ') FROM "
                                   "(SELECT * FROM TBPRODUTOS WHERE COD <> '00000001' ORDER BY COD)")),
              QStringLiteral("CAMISA AZUL P:101:30.000:0.000 CAMISA AZUL M:102:30.000:0.000 "
                             "CAMISA PRETO P:103:30.000:0.000 CAMISA PRETO M:104:30.000:0.000"));
}

TEST_F(CadProdsTeste, GradeEComposicaoAbremDoCadastroAntigo)
{
    produto(QStringLiteral("00000001"), QStringLiteral("'KIT', 'UNIDADE', 'UNIDADE', 'UN', 'UN', 1, 0, 0, 13, 0, 30, 0"));
    // Set before the product is loaded, since the composition button is expected to be enabled
    // right after loading.
    executar(QStringLiteral("UPDATE TBPRODUTOS SET COMPOSTO = 'SIM'"));
    auto j = janela();
    j->carregar(QStringLiteral("00000001"));
    EXPECT_TRUE(j->SpeedButton7->isEnabled());
    QStringList abertas;
    // Takes the place of showing modal windows, so the buttons can be clicked without a dialog
    // blocking the test.
    RoteiroModal exibir(pontoExibirModal);
    exibir.semprePadrao(0);
    for (int i = 0; i < 3; ++i)
        exibir.responderCom([&](const auto &c) {
            // The class name identifies which window was about to open; returning 0 then ends it
            // at once.
            abertas << QString::fromLatin1(std::get<0>(c)->metaObject()->className());
            return 0;
        });
    j->SpeedButton6->click();
    j->SpeedButton7->click();
    j->SpeedButton5->click();
    EXPECT_EQ(abertas, (QStringList{"TfrmGrade", "TfrmComposicao", "TfrmTributos"}));
    // Coming back from the three windows leaves the same product on screen.
    EXPECT_EQ(j->edDescricao->text(), QStringLiteral("KIT"));
}

} // namespace
