/*
 * Drives the NF-e import window against a test database, mostly by key presses, and checks the
 * staged items it edits. Message boxes, text prompts, file choices and child dialogs are answered
 * by RoteiroModal scripts placed on hook points: a test queues the answers, triggers the action,
 * then reads the recorded calls. The scripts must be in place before the action, because the
 * answers are taken while it runs. The tests at the end need no window or database: they check the
 * unit arithmetic and the help text directly.
 */
#include "shell/untMenu.h"
#include "shell/untPesProd.h"
#include "shell/untRotinas.h"
#include "stock/untImportarXML.h"
#include "stock/untSelecionarUnidades.h"
#include "platform/Ambiente.h"
#include "support/BancoTeste.h"
#include "support/Decimais.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace {

using Mensagens = RoteiroModal<int(QString, QString, QString, TipoMensagem, BotaoPadrao)>;
using Textos = RoteiroModal<QString(QString, QString, QString, QString)>;
using Arquivos = RoteiroModal<std::optional<QString>(QString, QString, QString)>;
using Janelas = RoteiroModal<int(QDialog *)>;

// Writes an image only when the variable is set, so an ordinary run leaves no files. Its value is
// used as the folder, which must already exist, since saving a pixmap creates no directories.
void capturar(QWidget *w, const char *nome)
{
    if (qEnvironmentVariableIsSet("CORVANTEL_CAPTURAS"))
        w->grab().save(qEnvironmentVariable("CORVANTEL_CAPTURAS") + u'/' + QLatin1String(nome));
}

const QString NotaSCItens = QStringLiteral("/testdata/nfe/xml/42210775277525000178550030000266631762885493-procNFe.xml");

// Joins the first three arguments of each recorded message with bars, in call order, so one
// comparison checks both the wording and the sequence. An empty argument leaves its bar, as in
// "Produto não encontrado||".
QStringList linhasItens(const Mensagens &m)
{
    QStringList r;
    for (const auto &c : m.chamadas())
        r << std::get<0>(c) + u'|' + std::get<1>(c) + u'|' + std::get<2>(c);
    return r;
}

// Starts each test with the note already loaded and a current item, so tests can go straight to
// editing it.
class ItensImportarXML : public BancoTeste {
protected:
    void SetUp() override
    {
        // The base goes first because the inserts and the window below need its database.
        BancoTeste::SetUp();
        // Pins the clock, so nothing that reads the current time can change with the day of the
        // run.
        Ambiente::definirAgora(QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
        // The shop is in CE while the note comes from SC, and the grid test relies on that
        // difference for its CFOP.
        executar(QStringLiteral("INSERT INTO TB_SPEDF_EMPRESA (ID, NOME_EMPRESA, COD_MUNICIPIO) VALUES (1, 'LOJA', 2304400)"));
        // The linking tests find this product by code and by barcode. Its margin agrees with its
        // prices: 12.5 over a cost of 10 is 25%.
        executar(QStringLiteral("INSERT INTO TBPRODUTOS (COD, BARRAS, DESCRICAO, PRECO, CUSTO, MARGEM, UNIDADE, UNIDADE_C, "
                                "QEMBALAGEM) VALUES ('00000123', '7890000001236', 'ARROZ 5KG', 12.5, 10, 25, 'UNIDADE', "
                                "'FARDO', 6)"));
        janela = std::make_unique<TfrmImportarXML>(*db);
        janela->show();
        // Both scripts exist before btAbrirClick, which asks for the text and the file during the
        // call. They end with SetUp, so a test that expects prompts installs its own.
        Textos textos(pontoPedirTexto);
        textos.responder(QStringLiteral("1"));
        Arquivos arquivos(pontoSelecionarArquivoNFe);
        arquivos.responder(pastaShared() + NotaSCItens);
        janela->btAbrirClick();
        // A fatal failure here keeps the test body from running, which matters because item()
        // dereferences the current row unchecked.
        ASSERT_FALSE(janela->linhas().empty());
        janela->activateWindow();
        // Focus checks such as hasFocus() hold only in the active window, so it is activated
        // explicitly rather than left to the window system.
        QApplication::setActiveWindow(janela.get());
    }
    void TearDown() override
    {
        // The window was built on *db, so it has to go before the base tears the database down.
        janela.reset();
        BancoTeste::TearDown();
    }
    // Returns the staged item itself, not a copy: tests write through it to set up costs and
    // totals without using the window. It needs a current row.
    estoque::ItemImportado &item() { return *janela->itemAtual(); }
    // Selecting everything first makes the typed text replace the old value instead of being added
    // to it. Return then triggers the box's own handling.
    void digitarEnter(QLineEdit *e, const QString &t)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, t);
        QTest::keyClick(e, Qt::Key_Return);
    }
    std::unique_ptr<TfrmImportarXML> janela;
};

} // namespace

TEST_F(ItensImportarXML, GridShowsTheStagedRowsAndMovesWithPageKeys)
{
    QAbstractItemModel *m = janela->grdItens->model();
    QStringList titulos;
    for (int c = 0; c < m->columnCount(); ++c)
        titulos << m->headerData(c, Qt::Horizontal).toString();
    // "QNT" heads two columns, so a column can't be told by its title alone; the checks below use
    // positions, 3 for the description and 4 for the CFOP.
    EXPECT_EQ(titulos, (QStringList{"PRODUTO", "BARRAS", "REF.", "DESCRIÇÃO", "CFOP", "QNT", "UND ENT.", "QNT", "UND VENDA"}));
    EXPECT_EQ(m->rowCount(), int(janela->linhas().size()));
    EXPECT_EQ(m->index(0, 3).data().toString(), janela->linhas()[0]->DESCRICAO);
    EXPECT_EQ(m->index(0, 4).data().toString(), QStringLiteral("2102")); // SC note, shop in CE
    EXPECT_EQ(janela->campoInformacao(QStringLiteral("Qtd. Itens:"))->text(), QString::number(m->rowCount()));
    EXPECT_EQ(janela->linhaAtual(), 0);
    capturar(janela.get(), "importarxml-detalhes.png");
    // Paging needs a second row to move to, so this part is skipped for a note with one item.
    if (m->rowCount() > 1) {
        QTest::keyClick(janela.get(), Qt::Key_PageDown);
        EXPECT_EQ(janela->linhaAtual(), 1);
        QTest::keyClick(janela.get(), Qt::Key_PageUp);
        EXPECT_EQ(janela->linhaAtual(), 0);
    }
    // Decimal writes a point while the box shows a comma, so the expected text is converted before
    // comparing.
    EXPECT_EQ(janela->edValorXml->text(), QString(item().VALORXML.texto(2)).replace(u'.', u','));
}

TEST_F(ItensImportarXML, MarginAndPriceBoxes)
{
    janela->edMargem->setFocus();
    // The hint changes with the focus, so it is read before anything is typed.
    EXPECT_EQ(janela->lbDica->text(), QStringLiteral("Digite a margem desejada e pressione <Enter> para calcular o preço de venda"));
    item().VALORUND = dec("8.00");
    digitarEnter(janela->edMargem, QStringLiteral("25"));
    EXPECT_EQ(item().PRECO_DE_VENDA.texto(2), QStringLiteral("10.00"));
    EXPECT_EQ(item().MARGEM.texto(2), QStringLiteral("25.00"));
    EXPECT_TRUE(janela->edMargem->hasFocus());

    digitarEnter(janela->edPreco, QStringLiteral("12,00"));
    EXPECT_EQ(item().PRECO_DE_VENDA.texto(2), QStringLiteral("12.00"));
    EXPECT_EQ(item().MARGEM.texto(2), QStringLiteral("50.00"));

    // Enter with nothing typed only moves to the other box.
    QTest::keyClick(janela->edPreco, Qt::Key_Return);
    EXPECT_TRUE(janela->edMargem->hasFocus());

    // The rounding choice follows a typed margin, not a typed price.
    janela->rgArredondar[2]->setChecked(true);
    digitarEnter(janela->edMargem, QStringLiteral("25"));
    EXPECT_EQ(item().PRECO_DE_VENDA.texto(2), QStringLiteral("11.00"));
    // The margin is worked out again from the rounded price: 25% gives 10.00, rounding makes it
    // 11.00, and 3.00 over 8.00 is 37.50, not the 25 that was typed.
    EXPECT_EQ(item().MARGEM.texto(2), QStringLiteral("37.50"));

    // A zero cost: the message, and what was typed is dropped.
    item().VALORUND = Decimal();
    Mensagens mensagens(pontoMostrarMensagem);
    // Gives every message an answer, so the error shown for the zero cost does not hold up the
    // test.
    mensagens.semprePadrao(mrCancelar);
    digitarEnter(janela->edPreco, QStringLiteral("20"));
    EXPECT_EQ(linhasItens(mensagens), QStringList{QStringLiteral("Erro ao calcular o preço!|Verifique se a margem e o preço de custo estão corretos|")});
    EXPECT_EQ(item().PRECO_DE_VENDA.texto(2), QStringLiteral("11.00"));
    // The box is checked as well as the item: the item could keep 11.00 while the box still showed
    // the rejected 20.
    EXPECT_EQ(janela->edPreco->text(), QStringLiteral("11,00"));
}

TEST_F(ItensImportarXML, LinkByCodeBarcodeAndUnlink)
{
    {
        Textos textos(pontoPedirTexto);
        // The answers serve the three F8 presses in order: nine digits exceed the limit of eight,
        // 999 fits but matches no product, and " 123 " is trimmed and padded with zeros to
        // 00000123.
        textos.responder(QStringLiteral("123456789")).responder(QStringLiteral("999")).responder(QStringLiteral(" 123 "));
        Mensagens mensagens(pontoMostrarMensagem);
        // The first two replies close the error messages; the third, mrSim, accepts the link.
        // Their order must match the three codes above.
        mensagens.semprePadrao(mrCancelar).responder(mrCancelar).responder(mrCancelar).responder(mrSim);
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(janela.get(), Qt::Key_F8);
        EXPECT_EQ(linhasItens(mensagens), (QStringList{"Não é um código válido||O Código do produto tem no máximo 8 caracteres",
                                                  "Produto não encontrado||", "Confirma a assossiação do produto:||ARROZ 5KG"}));
        // The fifth argument is the preset button, so a plain Enter on the question accepts the
        // link.
        EXPECT_EQ(std::get<4>(mensagens.ultima()), BotaoPadrao::Sim);
        EXPECT_EQ(item().CODPRODUTO, QStringLiteral("00000123"));
        EXPECT_EQ(item().BARRAS, QStringLiteral("7890000001236"));
        EXPECT_EQ(item().PRECO_DE_VENDA.texto(2), QStringLiteral("12.50"));
        // CADASTAR moves with the link: "N" while the item points to a registered product, "S"
        // once F11 has emptied CODPRODUTO.
        EXPECT_EQ(item().CADASTAR, QStringLiteral("N"));
        EXPECT_EQ(janela->grdItens->model()->index(0, 0).data().toString(), QStringLiteral("00000123"));
    }
    QTest::keyClick(janela.get(), Qt::Key_F11);
    EXPECT_EQ(item().CODPRODUTO, QString());
    EXPECT_EQ(item().CADASTAR, QStringLiteral("S"));
    {
        // A blank barcode asks nothing of the database; a known one links.
        Textos textos(pontoPedirTexto);
        textos.responder(QStringLiteral("   ")).responder(QStringLiteral("7890000001236"));
        QTest::keyClick(janela.get(), Qt::Key_F5);
        EXPECT_EQ(item().CODPRODUTO, QString());
        QTest::keyClick(janela.get(), Qt::Key_F5);
        EXPECT_EQ(item().CODPRODUTO, QStringLiteral("00000123"));
        EXPECT_EQ(std::get<0>(textos.ultima()), QStringLiteral("Localizar produto"));
    }
    {
        // F6 is no key; the button sets the barcode; F7 the reference; F4 the description.
        Textos textos(pontoPedirTexto);
        // F6 is pressed before any answer is queued, and the empty call list proves it asked
        // nothing. The three answers queued next then go to the button, F7 and F4 in that order.
        QTest::keyClick(janela.get(), Qt::Key_F6);
        EXPECT_TRUE(textos.chamadas().empty());
        textos.responder(QStringLiteral("123")).responder(QStringLiteral("REF-9")).responder(QStringLiteral("Nova descrição"));
        janela->btAlterarBarras->click();
        QTest::keyClick(janela.get(), Qt::Key_F7);
        QTest::keyClick(janela.get(), Qt::Key_F4);
        EXPECT_EQ(item().BARRAS, QStringLiteral("123"));
        EXPECT_EQ(item().REFERENCIA, QStringLiteral("REF-9"));
        EXPECT_EQ(item().DESCRICAO, QStringLiteral("Nova descrição"));
        // A new description also raises this flag, so the text and the flag have to be changed
        // together.
        EXPECT_EQ(item().ALTUALIZAR_DESCRICAO, QStringLiteral("S"));
        EXPECT_EQ(std::get<3>(textos.ultima()), QStringLiteral("Corvantel - Alterar descrição"));
    }
    {
        // F3: the pick list's product.
        RoteiroModal<EscolhaPesquisa(std::optional<bool>)> pesquisa(pontoPesquisarProduto);
        // Stands for the row picked in the search. The item takes its code and price from this row
        // and replaces the link made by barcode above.
        pesquisa.responder(QVariantHash{{QStringLiteral("COD"), QStringLiteral("00000999")},
                                        {QStringLiteral("PRECO"), QVariant::fromValue(dec("3.5"))}});
        QTest::keyClick(janela.get(), Qt::Key_F3);
        EXPECT_EQ(item().CODPRODUTO, QStringLiteral("00000999"));
        EXPECT_EQ(item().PRECO_DE_VENDA.texto(2), QStringLiteral("3.50"));
    }
}

TEST_F(ItensImportarXML, PriceLookUpShowsTheLinkedProduct)
{
    Janelas janelas(pontoExibirModal);
    QTest::keyClick(janela.get(), Qt::Key_F1);
    EXPECT_TRUE(janelas.chamadas().empty()); // not linked
    // Sets the code directly on the item, which is enough for F1; the linking question is not part
    // of this test.
    item().CODPRODUTO = QStringLiteral("00000123");
    QStringList vistos;
    // The function runs in place of the modal loop and its return value becomes the dialog's
    // result. The texts are copied out here, while the dialog is certain to exist, and compared
    // after F1 returns.
    janelas.responderCom([&vistos](const auto &c) {
        auto *p = qobject_cast<TfrmPesqPreco *>(std::get<0>(c));
        capturar(p, "pesqpreco.png");
        vistos << p->windowTitle() << p->valor(QStringLiteral("Descrição")) << p->valor(QStringLiteral("PREÇO DE VENDA: R$"))
               << p->valor(QStringLiteral("MARGEM:")) << p->valor(QStringLiteral("Estoque"));
        return 2;
    });
    QTest::keyClick(janela.get(), Qt::Key_F1);
    // Price, margin and unit are those of the product inserted in SetUp; the insert gives no
    // stock, which shows as "0,00 UNIDADE".
    EXPECT_EQ(vistos, (QStringList{"Tarqo - Consulta de Preços", "ARROZ 5KG", "12,50", "25,00%", "0,00 UNIDADE"}));
}

TEST_F(ItensImportarXML, UnitsDialogChecksAndApplies)
{
    TfrmSelecionarUnidades dialogo;
    // F9 reaches the dialog through this global pointer, so it must be set before the key is
    // pressed.
    frmSelecionarUnidades = &dialogo;
    Janelas janelas(pontoExibirModal);
    Mensagens mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrCancelar);
    // Each failed check in its order, then a good answer.
    janelas.responderCom([&](const auto &) {
        // Each "Ok" stops at the first failed check, and each step mends only the field just
        // complained about, so the next "Ok" reaches the next check. The order is entry unit,
        // taxed unit, relation, sale unit, quantity.
        dialogo.show();
        dialogo.cbEntrada->setCurrentIndex(-1);
        dialogo.btOkClick();
        dialogo.cbEntrada->setCurrentText(QStringLiteral("CAIXA"));
        dialogo.cbTributacao->setCurrentIndex(-1);
        dialogo.btOkClick();
        dialogo.cbTributacao->setCurrentText(QStringLiteral("CAIXA"));
        dialogo.btOkClick();
        // Index 1 is the relation of type 2, one taxed unit holding several sale units, as TR
        // confirms below.
        dialogo.cbRelacao->setCurrentIndex(1);
        dialogo.cbVenda->setCurrentIndex(-1);
        dialogo.btOkClick();
        dialogo.cbVenda->setCurrentText(QStringLiteral("UNIDADE"));
        dialogo.btOkClick();
        // The keypad's point types the decimal comma.
        dialogo.edQnt->setFocus();
        dialogo.edQnt->selectAll();
        QTest::keyClicks(dialogo.edQnt, QStringLiteral("12.5"));
        EXPECT_EQ(dialogo.edQnt->value(), 12.5);
        dialogo.edQnt->setValue(120);
        EXPECT_EQ(dialogo.edTotal->text(), QStringLiteral("239,90")); // the note's vProd less vDesc
        EXPECT_EQ(dialogo.lbCusto->text(), QStringLiteral("Custo unitário: 1,9992")); // as written: 239.90 / 120
        EXPECT_EQ(dialogo.edQnt->text(), QStringLiteral("120,000 UNIDADE"));
        capturar(&dialogo, "selecionarunidades.png");
        // Finished by keys: Enter on the focused "Ok".
        dialogo.btOk->setFocus();
        QTest::keyClick(dialogo.btOk, Qt::Key_Return);
        // The modal call reports this value, so the item changes only if Enter on "Ok" really
        // accepted the dialog.
        return dialogo.result();
    });
    // These run before the function above, which waits for F9. The net total is 240.00 - 0.10 =
    // 239.90, the same as 10 x 23.99.
    item().QUANTIDADE = dec("10");
    item().XML_VALOR_ITEM = dec("23.99");
    item().XML_ITEM_VPROD = dec("240.00");
    item().XML_DESCONTO_ITEM = dec("0.10");
    QTest::keyClick(janela.get(), Qt::Key_F9);
    EXPECT_EQ(linhasItens(mensagens), (QStringList{"Escolha a unidade de entrada||", "Escolha a unidade de tributação||",
                                              "Escolha o tipo de relação entre as unidades de tributação e venda||",
                                              "Escolha a unidade de venda||",
                                              "|Informe a quantidade na unidade tributária que forma a unidde de venda|"}));
    // 120 sale units over the note's 10 make 12 per taxed unit, and 239.90 / 120 = 1.99917 is kept
    // as 1.9992.
    EXPECT_EQ(item().RELACAO_UNDT_UNDV->texto(4), QStringLiteral("12.0000"));
    EXPECT_EQ(item().QNT_EST_VENDA->texto(2), QStringLiteral("120.00"));
    EXPECT_EQ(item().VALORUND.texto(4), QStringLiteral("1.9992"));
    EXPECT_EQ(*item().TR, 2);
    EXPECT_EQ(item().UND_EST_VENDA, QStringLiteral("UNIDADE"));
    EXPECT_EQ(item().UND_G, QStringLiteral("CAIXA"));
    // The dialog is a local object, so the pointer must not outlive this test. Use EXPECT rather
    // than ASSERT above: an ASSERT returns early and would skip this line.
    frmSelecionarUnidades = nullptr;
}

// F9 by keys alone: the lists by their first letters, Enter from field to field, the quantity,
// Enter on "Ok". Opened again on the item, the dialog shows it as it was left (the relation type,
// the quantity and its cost), and Enter straight through keeps it.
TEST_F(ItensImportarXML, UnidadesSoPeloTecladoEReabertasComoFicaram)
{
    TfrmSelecionarUnidades dialogo;
    frmSelecionarUnidades = &dialogo;
    Janelas janelas(pontoExibirModal);
    Mensagens mensagens(pontoMostrarMensagem);
    // Keys go to whatever holds the focus, not to a named field, so a wrong step in the Enter
    // order shows up as a failure.
    const auto tecla = [](Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); };
    const auto digitar = [](const char *t) { QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(t)); };
    janelas.responderCom([&](const auto &) {
        dialogo.show();
        // Without an active window focusWidget() is null, and the key helpers would have no widget
        // to send to.
        QApplication::setActiveWindow(&dialogo);
        EXPECT_EQ(QApplication::focusWidget(), dialogo.cbEntrada);
        digitar("CAIXA");
        tecla(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), dialogo.cbTributacao);
        digitar("CAIXA");
        tecla(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), dialogo.cbRelacao);
        // Picks the entry whose text begins with "2", which is "2 - 1 PARA N".
        digitar("2");
        tecla(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), dialogo.cbVenda);
        digitar("UNIDADE");
        tecla(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), dialogo.edQnt);
        digitar("120");
        tecla(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), dialogo.btOk);
        tecla(Qt::Key_Return);
        return dialogo.result();
    });
    item().QUANTIDADE = dec("10");
    item().XML_ITEM_VPROD = dec("240.00");
    item().XML_DESCONTO_ITEM = dec("0");
    QTest::keyClick(janela.get(), Qt::Key_F9);
    EXPECT_EQ(*item().TR, 2);
    EXPECT_EQ(item().UND_G, QStringLiteral("CAIXA"));
    EXPECT_EQ(item().UND, QStringLiteral("CAIXA"));
    EXPECT_EQ(item().UND_EST_VENDA, QStringLiteral("UNIDADE"));
    EXPECT_EQ(item().QNT_EST_VENDA->texto(2), QStringLiteral("120.00"));
    // With no discount the cost is 240.00 / 120 = 2.0000.
    EXPECT_EQ(item().VALORUND.texto(4), QStringLiteral("2.0000"));

    QStringList vistos;
    // Queued only after the first F9 has used its answer. The texts are read before any key is
    // pressed, so they show what the dialog restored from the item.
    janelas.responderCom([&](const auto &) {
        dialogo.show();
        QApplication::setActiveWindow(&dialogo);
        vistos << dialogo.cbEntrada->currentText() << dialogo.cbRelacao->currentText() << dialogo.cbVenda->currentText()
               << dialogo.edQnt->text() << dialogo.lbCusto->text();
        // Five Enters pass the three units, the relation and the quantity, which leaves the focus
        // on "Ok".
        for (int i = 0; i < 5; ++i)
            tecla(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), dialogo.btOk);
        tecla(Qt::Key_Return);
        return dialogo.result();
    });
    QTest::keyClick(janela.get(), Qt::Key_F9);
    EXPECT_EQ(vistos, (QStringList{"CAIXA", "2 - 1 PARA N", "UNIDADE", "120,000 UNIDADE", "Custo unitário: 2,00"}));
    EXPECT_EQ(*item().TR, 2);
    EXPECT_EQ(item().QNT_EST_VENDA->texto(2), QStringLiteral("120.00"));
    // Neither opening may raise a message: the typed values and the restored ones must both pass
    // every check.
    EXPECT_TRUE(mensagens.chamadas().empty());
    frmSelecionarUnidades = nullptr;
}

TEST(AplicarUnidades, TypesQuantitiesAndMargin)
{
    // The numbers are kept as text so that dec() builds them exactly, with no binary rounding. The
    // first four are the note's figures, then come the relation type and the typed quantity, and
    // the last three are the expected results.
    struct Caso {
        const char *quantidade, *valor, *vProd, *vDesc;
        int tipo;
        const char *qnt, *relacao, *qntVenda, *custo;
    } casos[] = {
        {"10", "24.00", "240.00", "0", 2, "120", "12.0000", "120.000", "2.0000"},
        {"50", "3.00", "150.00", "0", 3, "10", "5.0000", "10.000", "15.0000"},
        {"1", "10.00", "10.00", "0", 3, "2.5", "0.4000", "2.500", "4.0000"},
        {"4", "2.00", "8.00", "0", 1, "4", "1.0000", "4.000", "2.0000"},
        {"0", "2.00", "0", "0", 2, "4", "0.0000", "4.000", "0.0000"},
        // A cost below a cent: the note's item total, not the unit cost rounded to 0.03.
        {"1000", "0.03", "34.50", "0", 1, "1000", "1.0000", "1000.000", "0.0345"},
        {"10", "0.99", "10.00", "0.10", 2, "100", "10.0000", "100.000", "0.0990"},
        // A box of cheese sold by the kilogram: its grams kept, the cost over them.
        {"1", "41.00", "41.00", "0", 2, "1.244", "1.2440", "1.244", "32.9582"},
    };
    // Type 2 divides the typed quantity by the note's, 120 / 10 = 12; type 3 turns it over, 50 /
    // 10 = 5. The cost is the total less discount over the typed quantity: (10.00 - 0.10) / 100 =
    // 0.0990. A note quantity of 0 must give a relation of 0, not a division by zero.
    for (const Caso &c : casos) {
        estoque::ItemImportado r;
        r.QUANTIDADE = dec(c.quantidade);
        r.XML_VALOR_ITEM = dec(c.valor);
        r.XML_ITEM_VPROD = dec(c.vProd);
        r.XML_DESCONTO_ITEM = dec(c.vDesc);
        r.PRECO_DE_VENDA = dec("10.00");
        estoque::EscolhaUnidades e{c.tipo, QStringLiteral("CAIXA"), QStringLiteral("CAIXA"), QStringLiteral("UNIDADE"), dec(c.qnt)};
        // The empty options leave "Margem" off, so only the units, quantities and cost may change
        // the item.
        estoque::ImportacaoNFe::aplicarUnidades(r, e, {});
        EXPECT_EQ(r.RELACAO_UNDT_UNDV->texto(4), QString::fromLatin1(c.relacao)) << c.quantidade << " " << c.qnt;
        EXPECT_EQ(r.QNT_EST_VENDA->texto(3), QString::fromLatin1(c.qntVenda)) << c.qnt;
        EXPECT_EQ(r.VALORUND.texto(4), QString::fromLatin1(c.custo)) << c.qnt;
        EXPECT_EQ(r.PRECO_DE_VENDA.texto(2), QStringLiteral("10.00")); // "Margem" unticked: the price stays
    }
    // Margin re-applied on the new cost, then rounded.
    estoque::ItemImportado r;
    r.QUANTIDADE = dec("10");
    r.XML_VALOR_ITEM = dec("24.00");
    r.XML_ITEM_VPROD = dec("240.00");
    r.CODPRODUTO = QStringLiteral("00000001");
    estoque::OpcoesPreco o;
    o.margem = true;
    o.valorMargem = dec("30");
    o.arredondar = estoque::EscolhaArredondamento::X99;
    estoque::ImportacaoNFe::aplicarUnidades(r, {2, "CAIXA", "CAIXA", "UNIDADE", dec("120")}, o);
    // The new cost is 240.00 / 120 = 2.00; 30% on it gives 2.60, which the X99 choice takes to
    // 2.99. The margin is then 0.99 / 2.00 = 49.50, not the 30 asked for.
    EXPECT_EQ(r.PRECO_DE_VENDA.texto(2), QStringLiteral("2.99"));
    EXPECT_EQ(r.MARGEM.texto(2), QStringLiteral("49.50"));
    // Without "Margem" the price stays and the margin follows the cost.
    estoque::ImportacaoNFe::aplicarUnidades(r, {2, "CAIXA", "CAIXA", "UNIDADE", dec("60")}, {});
    EXPECT_EQ(r.PRECO_DE_VENDA.texto(2), QStringLiteral("2.99"));
    // Carries on with the same item and its price of 2.99. Sixty units raise the cost to 4.00, so
    // the margin turns negative: 2.99 / 4.00 - 1 = -25.25%.
    EXPECT_EQ(r.MARGEM.texto(2), QStringLiteral("-25.25"));
}

// Compares only the opening, one sentence from the middle and the last line. Checking the last
// line also catches a stray line break at the end, which would make it empty.
TEST(AjudaUnidades, TextOfTheThreeRelations)
{
    TfrmAjuda1 ajuda;
    capturar(&ajuda, "ajuda1.png");
    const QStringList l = TfrmAjuda1::textoAjuda().split(u'\n');
    EXPECT_EQ(l.mid(0, 6), (QStringList{"", "", "1 PARA 1", "", "As unidades são iguais ou cada unidade de tributação ",
                                        "contém uma unidade de comercialização."}));
    EXPECT_TRUE(l.contains(QStringLiteral("A unidade tributada contém várias unidads de venda.")));
    EXPECT_EQ(l.last(), QStringLiteral("comercializada em pacotes de 5kg."));
}
