/*
 * Tests the product grid, the variant generator, product composition and the tax table windows
 * against a test database, checking both what the windows show and what the tables hold. Most
 * tests insert products, open a window on one of them, call its handlers directly and read the
 * result back by SQL. Questions and messages go through scripted replies, which must be queued
 * before the call that raises them. Several tests provoke a failure halfway and check that nothing
 * was stored.
 */
#include "masterdata/regras/Composicoes.h"
#include "masterdata/regras/Grades.h"
#include "masterdata/regras/Produtos.h"
#include "masterdata/untCadGrade.h"
#include "masterdata/untCadProdutos.h"
#include "masterdata/untComposicao.h"
#include "masterdata/untTributos.h"
#include "shell/regras/Usuarios.h"
#include "shell/untMenu.h"
#include "shell/untPesProd.h"
#include "shell/untRotinas.h"
#include "support/BancoTeste.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QToolButton>
#include <QTest>

namespace {

class GradesTeste : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        executar(QStringLiteral("UPDATE TBOPCOES SET LEITORFIXO = 'N' WHERE CAIXA = '001'"));
    }
    // Column names and values are spliced into the SQL as they come. extra and valores must each
    // begin with a comma and name the same number of columns, texts in valores need their own
    // quotes, and cod and descricao must not contain an apostrophe.
    void produto(const QString &cod, const QString &descricao, const QString &extra = {}, const QString &valores = {})
    {
        executar(QStringLiteral("INSERT INTO TBPRODUTOS (COD, DESCRICAO, UNIDADE, RELACAO%1) VALUES ('%2', '%3', "
                                "'UNIDADE', 1%4)")
                     .arg(extra, cod, descricao, valores));
    }
    // quantidade goes in unquoted, so it must be a number written with a decimal point, such as
    // -2.
    void itemGrade(const QString &id, const QString &produto, const QString &descricao, const QString &quantidade)
    {
        executar(QStringLiteral("INSERT INTO TBGRADE (ID, PRODUTO, DESCRICAO, QUANTIDADE) VALUES ('%1', '%2', '%3', %4)")
                     .arg(id, produto, descricao, quantidade));
    }
    // Joins the stock movements into one line in ID order, each as product:in/out/history, so a
    // single comparison covers their number, order and content. With no rows the result is an
    // empty string.
    QString movimentos()
    {
        return valor(QStringLiteral("SELECT LIST(PRODUTO || ':' || ENTRADA || '/' || SAIDA || '/' || HISTORICO, ' ') "
                                    "FROM (SELECT * FROM TBESTOQUESDET ORDER BY ID)"));
    }
    QString quantidades()
    {
        return valor(QStringLiteral("SELECT LIST(QUANTIDADE, ' ') FROM (SELECT QUANTIDADE FROM TBGRADE ORDER BY ID)"));
    }
};

// Grid register -----------------------------------------------------------------------------

TEST_F(GradesTeste, AjusteLancaEntradasESaidasEZeraAsQuantidades)
{
    // One item for each sign: 5 must become an entry of 5, -2 an exit of 2, and the zero item no
    // movement at all.
    produto(QStringLiteral("00000001"), QStringLiteral("CAMISETA"));
    itemGrade(QStringLiteral("00000002"), QStringLiteral("00000001"), QStringLiteral("P AZUL"), QStringLiteral("5"));
    itemGrade(QStringLiteral("00000003"), QStringLiteral("00000001"), QStringLiteral("M AZUL"), QStringLiteral("0"));
    itemGrade(QStringLiteral("00000004"), QStringLiteral("00000001"), QStringLiteral("G AZUL"), QStringLiteral("-2"));
    TfrmCadGrade j(*db, QStringLiteral("00000001"));
    EXPECT_EQ(j.edProduto->text(), QStringLiteral("CAMISETA"));
    ASSERT_EQ(j.qrDetalhes->rowCount(), 3);
    RoteiroModal msg(pontoMostrarMensagem);
    msg.responder(mrCancelar);
    j.btAjustarClick();
    EXPECT_EQ(std::get<0>(msg.ultima()), QStringLiteral("Lançamentos realizados"));
    EXPECT_EQ(movimentos(), QStringLiteral("00000002:5.000/0.000/LANCAMENTO ESTOQUE - GRADE "
                                           "00000004:0.000/2.000/LANCAMENTO ESTOQUE - GRADE"));
    // Every quantity goes back to zero once posted, which is what keeps a second adjustment from
    // posting the same amounts again.
    EXPECT_EQ(quantidades(), QStringLiteral("0.00 0.00 0.00"));
    // The grid must show the new value without being reopened. It writes decimals with a comma,
    // while the database text uses a point.
    EXPECT_EQ(j.qrDetalhes->item(2, 2)->text(), QStringLiteral("0,00"));
    if (const QString pasta = qEnvironmentVariable("CORVANTEL_CAPTURA_DIR"); !pasta.isEmpty())
        j.grab().save(pasta + QStringLiteral("/cadgrade.png"));
    // The model product's stock does not move; the item's stock is under its own code.
    EXPECT_EQ(valor(QStringLiteral("SELECT COALESCE(ESTUSO, 0) FROM TBPRODUTOS WHERE COD = '00000001'")),
              QStringLiteral("0.000"));
    EXPECT_EQ(valor(QStringLiteral("SELECT SALDO FROM TBESTOQUESDET WHERE PRODUTO = '00000004'")), QStringLiteral("-2.000"));
}

TEST_F(GradesTeste, AjusteComItemBloqueadoNaoLancaNadaEORepetidoLancaUmaVez)
{
    produto(QStringLiteral("00000001"), QStringLiteral("CAMISETA"));
    itemGrade(QStringLiteral("00000002"), QStringLiteral("00000001"), QStringLiteral("P"), QStringLiteral("5"));
    itemGrade(QStringLiteral("00000003"), QStringLiteral("00000001"), QStringLiteral("M"), QStringLiteral("3"));
    TfrmCadGrade j(*db, QStringLiteral("00000001"));
    RoteiroModal msg(pontoMostrarMensagem);
    {
        // Another workstation is changing an item.
        auto b = novaConexao();
        // The uncommitted update holds the row of the second item. The adjustment must then fail
        // as a whole: the first item, though free, may not be posted either, and both quantities
        // stay.
        fb::Transacao t(*b);
        fb::Comando(t, QStringLiteral("UPDATE TBGRADE SET DESCRICAO = 'M2' WHERE ID = '00000003'")).executar();
        msg.responder(mrCancelar);
        j.btAjustarClick();
        EXPECT_EQ(std::get<0>(msg.ultima()), QStringLiteral("Não foi possível ajustar os estoques da grade"));
        // Ends the other connection's hold on the row without keeping its change, so the next
        // click can succeed.
        t.rollback();
    }
    EXPECT_EQ(movimentos(), QString());
    EXPECT_EQ(quantidades(), QStringLiteral("5.00 3.00"));
    msg.responder(mrCancelar);
    j.btAjustarClick();
    msg.responder(mrCancelar);
    j.btAjustarClick();
    // Two movements adding up to 8, that is 5 and 3. The first successful click posted them and
    // the second found only zeros.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) || '/' || SUM(ENTRADA) FROM TBESTOQUESDET")), QStringLiteral("2/8.000"));
}

TEST_F(GradesTeste, NovoItemIncluiQuantidadeDigitadaEExclusao)
{
    produto(QStringLiteral("00000001"), QStringLiteral("TENIS"));
    // The counter holds the last code given out. Setting it to 1 matches the product inserted by
    // hand, so the next code is 00000002.
    executar(QStringLiteral("UPDATE TBCODIGOS2 SET COD = 1 WHERE UPPER(TABELA) = 'PRODUTOS'"));
    TfrmCadGrade j(*db, QStringLiteral("00000001"));
    EXPECT_TRUE(j.btNovo->isEnabled());
    EXPECT_FALSE(j.btIncluir->isEnabled());
    // Starting a new item reserves its code, unlocks the description and disables this button
    // until the item is included. Nothing is in the table yet.
    j.btNovoClick();
    // The item's code comes from the product counter: it never equals a product's code.
    EXPECT_EQ(j.idNovo(), QStringLiteral("00000002"));
    EXPECT_FALSE(j.btNovo->isEnabled());
    EXPECT_FALSE(j.edDescricao->isReadOnly());
    // Typed in lower case on purpose: the stored text is 38 PRETO, so the window converts it. The
    // quantity is not asked for and starts at zero.
    QTest::keyClicks(j.edDescricao, QStringLiteral("38 preto"));
    j.btIncluirClick();
    EXPECT_EQ(valor(QStringLiteral("SELECT ID || '/' || PRODUTO || '/' || DESCRICAO || '/' || QUANTIDADE FROM TBGRADE")),
              QStringLiteral("00000002/00000001/38 PRETO/0.00"));
    EXPECT_TRUE(j.btNovo->isEnabled());
    EXPECT_TRUE(j.edDescricao->isReadOnly());
    ASSERT_EQ(j.qrDetalhes->rowCount(), 1);

    // Quantities are typed in the grid; what is no number is refused and the stored one stays.
    j.qrDetalhes->item(0, 2)->setText(QStringLiteral("7,5"));
    // Changing the cell is enough to save; no button is pressed. The entry 7,5 is stored as 7.50
    // and rewritten in the grid as 7,50.
    EXPECT_EQ(valor(QStringLiteral("SELECT QUANTIDADE FROM TBGRADE")), QStringLiteral("7.50"));
    EXPECT_EQ(j.qrDetalhes->item(0, 2)->text(), QStringLiteral("7,50"));
    RoteiroModal msg(pontoMostrarMensagem);
    msg.responder(mrCancelar);
    j.qrDetalhes->item(0, 2)->setText(QStringLiteral("sete"));
    EXPECT_EQ(std::get<0>(msg.ultima()), QStringLiteral("Quantidade inválida"));
    EXPECT_EQ(j.qrDetalhes->item(0, 2)->text(), QStringLiteral("7,50"));

    // Answering no must leave the item in place. Only the yes that follows deletes it.
    msg.responder(mrNao);
    j.btExcluirClick();
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBGRADE")), QStringLiteral("1"));
    msg.responder(mrSim);
    j.btExcluirClick();
    EXPECT_EQ(std::get<0>(msg.ultima()), QStringLiteral("Excluir este item da GRADE?"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBGRADE")), QStringLiteral("0"));
    // With the grid empty the button goes straight to a message and asks no question.
    msg.responder(mrCancelar);
    j.btExcluirClick();
    EXPECT_EQ(std::get<0>(msg.ultima()), QStringLiteral("Não existe item a ser excluído"));
}

// Generator rules ---------------------------------------------------------------------------

TEST(GeradorGrade, LinhaEPercursoDasSelecoes)
{
    // A line is the name, the two selections, a blank, a bar and the barcode. The flag swaps the
    // selections, and the bar remains even when there is no barcode.
    EXPECT_EQ(linhaVariante(QStringLiteral("CAMISA"), QStringLiteral("AZUL"), QStringLiteral("38"), false,
                            QStringLiteral("789")),
              QStringLiteral("CAMISA AZUL 38 |789"));
    EXPECT_EQ(linhaVariante(QStringLiteral("CAMISA"), QStringLiteral("AZUL"), QStringLiteral("38"), true, {}),
              QStringLiteral("CAMISA 38 AZUL |"));
    // Two colours by two sizes: the second list varies fastest, then the first list runs out.
    SelecaoGrade s{0, 0};
    QList<QPair<int, int>> visitadas{{s.primeira, s.segunda}};
    // Four steps from 0,0 visit the other three pairs and then run out. From 1,1 the second index
    // wraps to 0 and the first would reach 2, the size of its list, so it becomes -1 to mark the
    // end.
    for (int i = 0; i < 4; ++i) {
        s = avancarSelecao(s, 2, 2);
        visitadas.push_back({s.primeira, s.segunda});
    }
    EXPECT_EQ(visitadas, (QList<QPair<int, int>>{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {-1, 0}}));
}

TEST_F(GradesTeste, CadastrarVariantesCopiaOModeloSemEstoque)
{
    // The model is given an NCM and a stock of 12 so that the checks can tell a column that is
    // copied from one that is not.
    produto(QStringLiteral("00000001"), QStringLiteral("CAMISA"), QStringLiteral(", PRECO, CUSTO, GRUPO, NCM, ESTUSO"),
            QStringLiteral(", 59.9, 20.125, '00000003', '61051000', 12"));
    executar(QStringLiteral("UPDATE TBCODIGOS2 SET COD = 1 WHERE UPPER(TABELA) = 'PRODUTOS'"));
    const Tb006 modelo = lerTb006(*db, QStringLiteral("00000001"));
    const QString longa = QStringLiteral("CAMISA POLO MANGA CURTA ALGODAO PENTEADO EDICAO ESPECIAL AZU");
    // Guards the test data: the copy check below means something only if the name is really 60
    // characters long.
    ASSERT_EQ(longa.size(), 60);
    // The text before the bar becomes the description and the text after it the barcode. Codes are
    // returned in the order of the lines, continuing from the counter set above. The last argument
    // ends up in USUARIO.
    const QStringList codigos = cadastrarVariantes(
        *db, modelo, {longa + QStringLiteral(" |7890001"), QStringLiteral("CAMISA AZUL 40 |")}, QStringLiteral("00000009"));
    EXPECT_EQ(codigos, (QStringList{"00000002", "00000003"}));
    // The model's 50 columns are copied whole (the 60-character name too, prices exact); NCM is
    // not among them; the variant has no stock.
    EXPECT_EQ(valor(QStringLiteral("SELECT DESCRICAO || '/' || BARRAS || '/' || PRECO || '/' || CUSTO || '/' || GRUPO "
                                   "|| '/' || USUARIO || '/' || COALESCE(NCM, 'nulo') || '/' || ESTUSO || '/' || ESTOQUE "
                                   "FROM TBPRODUTOS WHERE COD = '00000002'")),
              longa + QStringLiteral("/7890001/59.900/20.125/00000003/00000009/nulo/0.000/0.000"));
    // The second line has nothing after its bar. Its barcode must be NULL rather than an empty
    // text, because COALESCE replaces only NULL.
    EXPECT_EQ(valor(QStringLiteral("SELECT COALESCE(BARRAS, 'nulo') FROM TBPRODUTOS WHERE COD = '00000003'")),
              QStringLiteral("nulo"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBESTOQUESDET")), QStringLiteral("0"));
}

TEST_F(GradesTeste, CadastrarVariantesFalhaNaoCriaNada)
{
    produto(QStringLiteral("00000001"), QStringLiteral("CAMISA"), QStringLiteral(", BARRAS"), QStringLiteral(", '111'"));
    const Tb006 modelo = lerTb006(*db, QStringLiteral("00000001"));
    // In both cases the first line is valid and the second one clashes: 111 belongs to the model
    // already stored, and 333 repeats the line before it.
    const struct {
        const char *nome;
        QStringList linhas;
    } casos[] = {
        {"barras de um produto", {"CAMISA AZUL P |222", "CAMISA AZUL M |111"}},
        {"barras repetido na lista", {"CAMISA AZUL P |333", "CAMISA AZUL M |333"}},
    };
    for (const auto &c : casos) {
        try {
            cadastrarVariantes(*db, modelo, c.linhas, {});
            // Reached only if no exception was thrown, which would otherwise let the case pass
            // unnoticed.
            ADD_FAILURE() << c.nome;
        } catch (const ErroVariante &e) {
            EXPECT_EQ(e.mensagem(), QStringLiteral("Produto ja cadastrado")) << c.nome;
            // The exception carries the complete offending line, barcode included, so a caller can
            // point to it.
            EXPECT_EQ(e.linha(), c.linhas[1]) << c.nome;
        }
    }
    // The third of three inserts refused by the database: neither of the first two stays.
    executar(QStringLiteral("CREATE EXCEPTION EX_TESTE 'recusado'"));
    // Makes the database itself refuse one particular description, a failure that no check on
    // barcodes can foresee.
    executar(QStringLiteral("CREATE TRIGGER TG_TESTE FOR TBPRODUTOS BEFORE INSERT AS BEGIN "
                            "IF (NEW.DESCRICAO = 'CAMISA PRETO G') THEN EXCEPTION EX_TESTE; END"));
    // A refusal by the database comes out as fb::Erro, unlike the duplicate barcode above, which
    // has its own type.
    EXPECT_THROW(cadastrarVariantes(*db, modelo, {"CAMISA AZUL G |444", "CAMISA VERDE G |555", "CAMISA PRETO G |666"}, {}),
                 fb::Erro);
    // Only the model is left. This one count covers all three failed calls, since a row kept by
    // any of them would raise it.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBPRODUTOS")), QStringLiteral("1"));
}

// Composition -------------------------------------------------------------------------------

TEST_F(GradesTeste, ComposicaoCodigoCompletadoEUmComponenteSo)
{
    produto(QStringLiteral("00000001"), QStringLiteral("CESTA BASICA"), QStringLiteral(", COMPOSTO"), QStringLiteral(", 'SIM'"));
    produto(QStringLiteral("00000015"), QStringLiteral("ARROZ 5KG"));
    TfrmComposicao j(*db, QStringLiteral("00000001"));
    EXPECT_EQ(j.edCodigo->text(), QStringLiteral("00000001"));
    EXPECT_EQ(j.edProduto->text(), QStringLiteral("CESTA BASICA"));
    j.btNovoClick();
    ASSERT_TRUE(j.incluindo());
    EXPECT_EQ(j.codNovo(), QStringLiteral("00000001"));
    // setText does not move the focus, so the exit handler is called by hand. It pads 15 to eight
    // digits and fills in the description and the unit of the product found.
    j.edComponente->setText(QStringLiteral("15"));
    j.edComponenteExit();
    EXPECT_EQ(j.edComponente->text(), QStringLiteral("00000015"));
    EXPECT_EQ(j.edDescricao->text(), QStringLiteral("ARROZ 5KG"));
    EXPECT_EQ(j.edUnidade->text(), QStringLiteral("UNIDADE"));
    j.edQuant->setText(QStringLiteral("2,5"));
    j.btIncluirClick();
    // The first code is the composition row's own and the second the composed product's. They are
    // equal only because both numberings start at 1.
    EXPECT_EQ(valor(QStringLiteral("SELECT COD || '/' || PRODCOMP || '/' || PRODUTO || '/' || QUANT FROM TBPRODCOMP")),
              QStringLiteral("00000001/00000001/00000015/2.500"));
    ASSERT_EQ(j.qrDetalhes->rowCount(), 1);
    EXPECT_EQ(j.qrDetalhes->item(0, 1)->text(), QStringLiteral("ARROZ 5KG"));
    EXPECT_EQ(j.qrDetalhes->item(0, 2)->text(), QStringLiteral("2,50"));
    if (const QString pasta = qEnvironmentVariable("CORVANTEL_CAPTURA_DIR"); !pasta.isEmpty())
        j.grab().save(pasta + QStringLiteral("/composicao.png"));
    // A second component is refused: "&Novo Item" does nothing.
    j.btNovoClick();
    EXPECT_FALSE(j.incluindo());
    // Another workstation's component meanwhile is refused too.
    EXPECT_FALSE(Composicao::incluir(*db, QStringLiteral("00000009"), QStringLiteral("00000001"),
                                     QStringLiteral("00000015"), Decimal::deInteiro(1)));

    RoteiroModal msg(pontoMostrarMensagem);
    msg.responder(mrSim);
    j.btExcluirClick();
    EXPECT_EQ(std::get<0>(msg.ultima()), QStringLiteral("Excluir este item da composição?"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBPRODCOMP")), QStringLiteral("0"));
    msg.responder(mrCancelar);
    j.btExcluirClick();
    EXPECT_EQ(std::get<0>(msg.ultima()), QStringLiteral("Não existe item a ser excluído"));
}

TEST_F(GradesTeste, ComposicaoCodigoSemProdutoVaiParaALista)
{
    produto(QStringLiteral("00000001"), QStringLiteral("KIT"));
    produto(QStringLiteral("00000020"), QStringLiteral("FEIJAO"));
    // Not marked as composed: the window still edits the product it was opened for.
    TfrmComposicao j(*db, QStringLiteral("00000001"));
    EXPECT_EQ(j.edCodigo->text(), QStringLiteral("00000001"));
    // Stands in for the product list, which the exit handler opens when the typed code matches no
    // product.
    RoteiroModal lista(pontoPesquisarProduto);
    RoteiroModal msg(pontoMostrarMensagem);
    j.btNovoClick();
    j.edComponente->setText(QStringLiteral("77"));
    // Closing the list without a choice leaves the code padded but still unknown, so the include
    // that follows is refused.
    lista.responder(std::nullopt);
    j.edComponenteExit();
    EXPECT_EQ(std::get<0>(lista.ultima()), std::optional<bool>(true)); // products without stock listed
    EXPECT_EQ(j.edComponente->text(), QStringLiteral("00000077"));       // the typed code stays
    msg.responder(mrCancelar);
    j.btIncluirClick();
    EXPECT_EQ(std::get<0>(msg.ultima()), QStringLiteral("Produto não encontrado"));
    // The refusal keeps the window in insert mode, so the user can correct the code without
    // starting over.
    EXPECT_TRUE(j.incluindo());
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBPRODCOMP")), QStringLiteral("0"));
    // The list answers with the chosen record, of which only COD is given here. The rest, such as
    // the description, is loaded from that code.
    lista.responder(QVariantHash{{QStringLiteral("COD"), QStringLiteral("00000020")}});
    j.edComponenteExit();
    EXPECT_EQ(j.edDescricao->text(), QStringLiteral("FEIJAO"));
    j.btIncluirClick();
    // No quantity was typed in this test, and the row is stored with zero.
    EXPECT_EQ(valor(QStringLiteral("SELECT PRODUTO || '/' || QUANT FROM TBPRODCOMP")), QStringLiteral("00000020/0.000"));
}

// The product register's buttons --------------------------------------------------------------

TEST_F(GradesTeste, BotoesDoCadastroAbremSuasJanelas)
{
    produto(QStringLiteral("00000001"), QStringLiteral("CAMISETA"), QStringLiteral(", PRODUCAO"), QStringLiteral(", 'P'"));
    // The order of the passes matters: the company row inserted in the second one stays in the
    // database, so the pass without it must run first. Each pass builds a new window, after the
    // insert.
    for (const bool simples : {false, true}) {
        if (simples)
            executar(QStringLiteral("INSERT INTO TB_SPEDF_EMPRESA (ID, FANTASIA, REGIME) VALUES (1, 'A', 'crtSimplesNacional')"));
        TfrmCadProdutos j(*db);
        j.caixa = QStringLiteral("001");
        j.show();
        j.carregar(QStringLiteral("00000001"));
        QStringList abertas;
        QPoint posicao;
        RoteiroModal exibir(pontoExibirModal);
        exibir.semprePadrao(0);
        // Each queued reply serves one window, so three are needed for the three buttons. They run
        // in place of showing the dialog and record its class and, for the tax table, its
        // position.
        for (int i = 0; i < 3; ++i)
            exibir.responderCom([&](const auto &c) {
                QDialog *d = std::get<0>(c);
                abertas << QString::fromLatin1(d->metaObject()->className());
                if (auto *g = qobject_cast<TfrmCadGrade *>(d)) {
                    EXPECT_EQ(g->edCodigo->text(), QStringLiteral("00000001"));
                }
                // Measured from the outer frame of the product register, so the expected offset
                // does not depend on where the register itself was placed.
                if (qobject_cast<TfrmTributosBase *>(d))
                    posicao = d->pos() - j.frameGeometry().topLeft();
                return 0;
            });
        // Clicking a disabled button does nothing, so this is asserted first; otherwise a missing
        // window in the list would be harder to explain.
        ASSERT_TRUE(j.SpeedButton7->isEnabled());
        j.btGrade->click();
        j.SpeedButton7->click();
        j.SpeedButton5->click();
        // Checks the order of the clicks as well as the classes. The tax window is the one that
        // depends on the regime of the company.
        EXPECT_EQ(abertas, (QStringList{"TfrmCadGrade", "TfrmComposicao",
                                        simples ? "TfrmTributosSN" : "TfrmTributos"}));
        // The tax table opens 100 pixels to the right of the register's top left corner and 55
        // below it, under either regime.
        EXPECT_EQ(posicao, QPoint(100, 55));
    }
}

TEST(TabelaTributos, EscFechaAFigura)
{
    for (const bool simples : {false, true}) {
        std::unique_ptr<TfrmTributosBase> j;
        if (simples)
            j = std::make_unique<TfrmTributosSN>();
        else
            j = std::make_unique<TfrmTributos>();
        EXPECT_TRUE(j->windowFlags() & Qt::FramelessWindowHint);
        // The window is exactly as large as its picture, with no margin. Having no frame, it
        // offers no title bar button to close it, which leaves the Esc key tested below.
        EXPECT_EQ(j->size(), j->figura().size());
        j->show();
        // The window must really be visible first, or the check after the key press would pass
        // without proving anything.
        ASSERT_TRUE(j->isVisible());
        if (const QString pasta = qEnvironmentVariable("CORVANTEL_CAPTURA_DIR"); !pasta.isEmpty())
            j->grab().save(pasta + (simples ? QStringLiteral("/tributossn.png") : QStringLiteral("/tributos.png")));
        QTest::keyClick(j.get(), Qt::Key_Escape);
        EXPECT_FALSE(j->isVisible());
    }
}

} // namespace
