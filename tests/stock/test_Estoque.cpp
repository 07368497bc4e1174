/*
 * Exercises the stock rules and their windows against a test database: opening stock, the list of
 * entries with its deletion, manual posting, movement history and label printing. Stock changes
 * are checked twice, as the product's balance and as rows in TBESTOQUESDET, because both must move
 * together. Windows are driven through their fields and methods, with messages and input boxes
 * answered from scripts whose answers are queued beforehand. Labels are sent to a file in place of
 * a printer port, so the printed bytes can be compared with the expected commands.
 */
#include "ApoioEstoque.h"
#include "stock/regras/EstoqueTeste.h"

#include "masterdata/untEtiquetas.h"
#include "masterdata/untPesForn.h"
#include "platform/Ambiente.h"
#include "shell/untRotinas.h"
#include "stock/regras/Estoque.h"
#include "stock/EtiquetasEstoque.h"
#include "stock/untCadEstoque.h"
#include "stock/untConsEntradas.h"
#include "stock/untEstoqueManual.h"
#include "stock/untMovEstoque.h"
#include "support/Decimais.h"

#include <QTest>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <utility>

// The opening stock is read into a record, changed in its "nova" values and written back. The
// write covers the changed columns and adds one movement for the quantity.
TEST_F(EstoqueTeste, InitialPostingWritesChangedColumnsAndOneMovement)
{
    // RELACAO 12: 12 units are one purchase unit; a later exit of 6 leaves half.
    auto p = Estoque::lerProdutoInicial(*db, "2");
    // The short code "2" finds 00000002. Reading also fills in the unit, UN and UNIDADE, and these
    // defaults are saved along with the stock.
    ASSERT_TRUE(p);
    EXPECT_EQ(p->nova.value("UND").toString(), "UN");
    EXPECT_EQ(p->nova.value("UNIDADE").toString(), "UNIDADE");
    // B changes the cost meanwhile: the posting keeps it.
    executar("UPDATE TBPRODUTOS SET CUSTO = 3.5 WHERE COD = '00000002'");
    // CUSTO was not touched in the record, so the 3.5 stored since the read stays; writing back
    // the whole row would restore the old cost. ESTOQUE counts purchase units: 12 / 12 = 1.
    p->nova.insert("ESTUSO", QVariant::fromValue(dec("12")));
    Estoque::gravarInicial(*db, *p);
    EXPECT_EQ(linhaDaConsulta(*db, "SELECT ESTUSO, ESTOQUE, CUSTO, UNDC, UNIDADE_C FROM TBPRODUTOS WHERE COD = '00000002'"),
              "12.000|1.000|3.500|UN|UNIDADE");
    EXPECT_EQ(linhaDaConsulta(*db, "SELECT ENTRADA, SAIDA, HISTORICO, MD5 FROM TBESTOQUESDET"),
              "12.000|0.000|LANCAMENTO ESTOQUE - GRADE|0");
    // 12 - 6 = 6 units are left, and 6 / 12 = 0.5 of a purchase unit.
    Estoque::lancarManual(*db, "00000002", dec("0"), dec("6"), "LANCAMENTO MANUAL");
    EXPECT_EQ(linhaDaConsulta(*db, "SELECT ESTUSO, ESTOQUE FROM TBPRODUTOS WHERE COD = '00000002'"), "6.000|0.500");

    // A negative opening stock leaves by its absolute value; 0 writes no movement.
    p = Estoque::lerProdutoInicial(*db, "00000001");
    p->nova.insert("ESTUSO", QVariant::fromValue(dec("-4")));
    Estoque::gravarInicial(*db, *p);
    EXPECT_EQ(valor("SELECT SAIDA FROM TBESTOQUESDET WHERE PRODUTO = '00000001'"), "4.000");
    p = Estoque::lerProdutoInicial(*db, "00000003");
    // A stock of 0 still saves the record, as the unit checked below shows, but a movement of
    // nothing would only clutter the history.
    p->nova.insert("ESTUSO", QVariant::fromValue(dec("0")));
    Estoque::gravarInicial(*db, *p);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TBESTOQUESDET WHERE PRODUTO = '00000003'"), "0");
    EXPECT_EQ(valor("SELECT UND FROM TBPRODUTOS WHERE COD = '00000003'"), "UN");

    // RELACAO 0: refused with a message, nothing written.
    executar("UPDATE TBPRODUTOS SET RELACAO = 0 WHERE COD = '00000003'");
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrOk);
    // ESTOQUE is the stock divided by RELACAO, which 0 makes impossible. The window must report
    // the refusal and leave no movement behind.
    TfrmCadEstoque janela(*db);
    janela.edCod->setText("3");
    janela.localizar();
    ASSERT_TRUE(janela.editando());
    janela.edEstoque->setText("5");
    EXPECT_FALSE(janela.gravar());
    EXPECT_EQ(std::get<0>(mensagens.ultima()), "O estoque não foi lançado");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TBESTOQUESDET WHERE PRODUTO = '00000003'"), "0");
}

// The list window: all suppliers with the search button off; the deletion with its two
// confirmations; a wrong value deletes nothing.
TEST_F(EstoqueTeste, EntriesListDeletesWithBothConfirmations)
{
    executar("INSERT INTO TBFORN (COD, NOME) VALUES ('00000005', 'DISTRIBUIDORA SOL')");
    entrada("000010", "100", {{"00000001", "3"}});
    entrada("000011", "99.99", {{"00000002", "2"}});
    TfrmConsEntradas janela(*db);
    // As the launcher opens it for all suppliers.
    JanelaLancada &j = janela;
    // One slot carries two queries: the list in its InsertSQL and the sum in its ModifySQL. Each
    // gets its text and both dates before it is opened, and both need the same period or the total
    // would not match the rows.
    j.definirSql("qrPadrao", j.textoSlot("SQL2", SlotSql::InsertSQL));
    j.definirSql("qrTotal", j.textoSlot("SQL2", SlotSql::ModifySQL));
    for (const char *q : {"qrPadrao", "qrTotal"}) {
        j.definirParametro(q, "DI", QDate(2026, 3, 1));
        j.definirParametro(q, "DF", QDate(2026, 3, 31));
    }
    j.abrir("qrPadrao");
    j.abrir("qrTotal");
    j.definirTexto("Edit1", "TODOS");
    j.definirData("DateEdit1", QDate(2026, 3, 1));
    j.definirData("DateEdit2", QDate(2026, 3, 31));
    ASSERT_EQ(janela.lista().linhas.size(), 2);
    EXPECT_EQ(janela.lista().total, dec("199.99"));
    janela.aplicar();
    EXPECT_FALSE(janela.btFornecedor->isEnabled());
    ASSERT_EQ(janela.grade->rowCount(), 2);
    EXPECT_EQ(janela.grade->item(0, 1)->text(), "DISTRIBUIDORA SOL");
    EXPECT_EQ(janela.lbTotal->text(), "R$ 199,99");

    RoteiroModal mensagens(pontoMostrarMensagem);
    RoteiroModal valores(pontoCaixaEntrada);
    janela.grade->selectRow(0); // 000011, 99.99
    // A deletion asks for a Yes, then for the note's value, then reports the result, so two
    // message answers and one typed value are queued for each try.
    mensagens.responder(mrSim).responder(mrOk);
    valores.responder(QString("99,9"));
    EXPECT_FALSE(janela.excluir());
    EXPECT_EQ(std::get<0>(mensagens.ultima()), "O valor informado é diferente do valor da nota selecionada");
    EXPECT_EQ(std::get<1>(mensagens.ultima()), "A nota não foi excluída");
    mensagens.responder(mrSim).responder(mrOk);
    // A thousands point makes the value unreadable for this box, which is reported with another
    // message than a readable but different value.
    valores.responder(QString("1.234,56"));
    EXPECT_FALSE(janela.excluir());
    EXPECT_EQ(std::get<0>(mensagens.ultima()), "o valor informado não é válido");
    mensagens.responder(mrNao);
    EXPECT_FALSE(janela.excluir());
    // The deletion cannot be taken back, so its question must have No as the default button.
    EXPECT_EQ(std::get<4>(mensagens.ultima()), BotaoPadrao::Nao);

    mensagens.responder(mrSim).responder(mrOk);
    valores.responder(QString("99,99"));
    EXPECT_TRUE(janela.excluir());
    EXPECT_EQ(std::get<0>(mensagens.ultima()), "Entrada excluída");
    EXPECT_EQ(janela.grade->rowCount(), 1);
    EXPECT_EQ(janela.lbTotal->text(), "R$ 100,00");
    // The note had brought in 2 of product 2; deleting it takes them out again. List and total are
    // refreshed as well, leaving the 100,00 of the other note.
    EXPECT_EQ(atual("00000002"), "0.00");

    // B is posting product 1: the deletion fails whole and says so with the server's text.
    auto b = novaConexao();
    {
        fb::Transacao tb(*b);
        fb::Comando(tb, "INSERT INTO TBESTOQUESDET (LOJA, PRODUTO, MOVIMENTO, ENTRADA, SAIDA, HISTORICO) VALUES "
                        "('00000000', '00000001', '00000000', 0, 1, 'B')")
            .executar();
        janela.grade->selectRow(0);
        mensagens.responder(mrSim).responder(mrOk);
        valores.responder(QString("100"));
        EXPECT_FALSE(janela.excluir());
        EXPECT_EQ(std::get<0>(mensagens.ultima()), "A nota não foi excluída");
        EXPECT_FALSE(std::get<2>(mensagens.ultima()).isEmpty());
        // Releases the product before the checks below. They show that the failed deletion took
        // away neither the note's item nor the stock of 3.
        tb.rollback();
    }
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TBENTRADASDET WHERE ENTRADA = '000010'"), "1");
    EXPECT_EQ(atual("00000001"), "3.00");

    // One supplier.
    janela.definirTexto("Edit1", "00000009");
    janela.aplicar();
    EXPECT_TRUE(janela.btFornecedor->isEnabled());
    EXPECT_EQ(janela.grade->rowCount(), 0);
}

TEST_F(EstoqueTeste, ManualPostingWindowPostsAndAsksFirst)
{
    mover("00000001", "10");
    RoteiroModal mensagens(pontoMostrarMensagem);
    TfrmEstoqueManual janela(*db, nullptr, "001");
    // The search mode has to be set first, as it decides how the text in edPesquisa is read; by
    // code, "1" finds 00000001.
    janela.mudarModo(Estoque::ModoBusca::Codigo);
    janela.novo();
    janela.edPesquisa->setText("9");
    mensagens.responder(mrOk);
    janela.buscar();
    EXPECT_EQ(std::get<0>(mensagens.ultima()), "Produto não encontrado");
    janela.edPesquisa->setText("1");
    janela.buscar();
    ASSERT_TRUE(janela.produto());
    EXPECT_EQ(janela.edAtual->text(), "10,000");
    janela.edSaida->setText("3");
    // Setting the text does not work out the new balance by itself here; recalcular() does: 10 - 3
    // = 7.
    janela.recalcular();
    EXPECT_EQ(janela.edNovo->text(), "7,000");
    janela.edHistorico->setText("QUEBRA");
    mensagens.responder(mrSim);
    janela.gravar();
    EXPECT_EQ(std::get<1>(mensagens.ultima()), "Lançar Movimento no estoque?");
    EXPECT_FALSE(janela.lancando());
    // The highest ID is the movement just written. What the user typed is added after a fixed
    // prefix, and SALDO holds the balance after the exit.
    EXPECT_EQ(valor("SELECT FIRST 1 HISTORICO || '|' || SALDO FROM TBESTOQUESDET ORDER BY ID DESC"),
              "LANCAMENTO MANUAL - QUEBRA|7.000");
}

// A weighed product: "Estoque atual" keeps the grams of a sale (12,5 kg less 1,235 kg is 11,265,
// not 11,27), and a weight with more places than a movement holds is refused by its field, never
// posted as 0 or 0,001.
TEST_F(EstoqueTeste, ManualPostingOfAWeighedProductKeepsItsGrams)
{
    mover("00000001", "12.5");
    mover("00000001", "0", "1.235");
    EXPECT_EQ(Estoque::estoqueAtual(*db, "00000001"), dec("11.265"));

    struct Caso {
        // casasDemais separates a number with too many decimals from a text that is no number:
        // both give no value, but only the first is flagged. An empty text counts as 0, and a
        // point is accepted as thousands separator.
        const char *texto, *valor; // valor "" none
        bool casasDemais;
    } casos[] = {
        {"", "0", false},          {"1,235", "1.235", false}, {"1.234,5", "1234.5", false},
        {"0,0005", "", true},      {"1,2345", "", true},      {"0,00001", "", true},
        {"abc", "", false},
    };
    for (const Caso &c : casos) {
        const Estoque::QuantidadeDigitada q = Estoque::lerQuantidade(QString::fromLatin1(c.texto));
        EXPECT_EQ(q.casasDemais, c.casasDemais) << c.texto;
        EXPECT_EQ(q.valor, *c.valor ? std::optional(dec(c.valor)) : std::nullopt) << c.texto;
    }

    RoteiroModal mensagens(pontoMostrarMensagem);
    TfrmEstoqueManual janela(*db, nullptr, "001");
    janela.mudarModo(Estoque::ModoBusca::Codigo);
    janela.novo();
    janela.edPesquisa->setText("1");
    janela.buscar();
    ASSERT_TRUE(janela.produto());
    EXPECT_EQ(janela.edAtual->text(), "11,265");
    const QString antes = valor("SELECT COUNT(*) FROM TBESTOQUESDET");
    for (QLineEdit *campo : {janela.edSaida, janela.edEntrada}) {
        // Both fields return to 0 on each round, so that a single field is wrong and the message
        // has to name that one.
        janela.edEntrada->setText("0");
        janela.edSaida->setText("0");
        campo->setText("0,0005");
        mensagens.responder(mrOk);
        janela.gravar();
        const QString esperado = campo == janela.edSaida ? "A saída tem mais de 3 casas decimais: o estoque guarda até 3"
                                                         : "A entrada tem mais de 3 casas decimais: o estoque guarda até 3";
        EXPECT_EQ(std::get<2>(mensagens.ultima()), esperado);
        // A refused weight leaves the posting open for correction, and the count taken before the
        // loop proves that no movement was written.
        EXPECT_TRUE(janela.lancando());
    }
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TBESTOQUESDET"), antes);
    janela.edEntrada->setText("0");
    // 11,265 - 0,265 = 11,000. A balance rounded to two places would miss this.
    janela.edSaida->setText("0,265");
    janela.recalcular();
    EXPECT_EQ(janela.edNovo->text(), "11,000");
    mensagens.responder(mrSim);
    janela.gravar();
    EXPECT_EQ(Estoque::estoqueAtual(*db, "00000001"), dec("11"));
}

// Keys of the manual posting: F2 opens, Esc asks to cancel, the window stays open while posting.
TEST_F(EstoqueTeste, ManualPostingKeysAndNoClosingWhilePosting)
{
    RoteiroModal mensagens(pontoMostrarMensagem);
    TfrmEstoqueManual janela(*db, nullptr, "001");
    janela.show();
    QTest::keyClick(&janela, Qt::Key_F2);
    EXPECT_TRUE(janela.lancando());
    QTest::keyClick(&janela, Qt::Key_F5);
    EXPECT_EQ(janela.modo(), Estoque::ModoBusca::Codigo);
    // close() returns false when the window refuses the close event, which it must do while a
    // posting is open. Esc is the way out: it asks first, and once the posting is cancelled a
    // second Esc closes the window.
    EXPECT_FALSE(janela.close());
    EXPECT_TRUE(janela.isVisible());
    mensagens.responder(mrNao);
    QTest::keyClick(&janela, Qt::Key_Escape);
    EXPECT_EQ(std::get<0>(mensagens.ultima()), "Desistiu do lançamento?");
    EXPECT_TRUE(janela.lancando());
    mensagens.responder(mrSim);
    QTest::keyClick(&janela, Qt::Key_Escape);
    EXPECT_FALSE(janela.lancando());
    QTest::keyClick(&janela, Qt::Key_Escape);
    EXPECT_FALSE(janela.isVisible());
}

TEST_F(EstoqueTeste, HistorySearchesByBarcodeAndReference)
{
    mover("00000001", "4");
    RoteiroModal textos(pontoPedirTexto);
    RoteiroModal mensagens(pontoMostrarMensagem);
    TfrmMovEstoque janela(*db);
    // The period starts early enough to take in the movement posted above, so the grid has a row
    // to show.
    janela.dtInicio->setText("01/02/2026");
    textos.responder("ARZ5");
    janela.pesquisarReferencia();
    EXPECT_EQ(janela.edCodigo->text(), "00000001");
    EXPECT_EQ(janela.grade->rowCount(), 1);
    textos.responder("999");
    mensagens.responder(mrOk);
    janela.pesquisarBarras();
    EXPECT_EQ(std::get<0>(textos.ultima()), "Código de Barras do Produto");
    EXPECT_EQ(std::get<0>(mensagens.ultima()), "Produto não econtrado");
}

namespace {

// Sends labels to a file in the fixture's folder and reads the bytes back. The store name carries
// accents on purpose, because the labels must show it without them.
class EtiquetasTeste : public EstoqueTeste {
protected:
    void SetUp() override
    {
        EstoqueTeste::SetUp();
        porta = pasta.filePath("etiquetas.prn");
        opcoes.porta = porta;
        opcoes.loja = QString("Loja São João");
        // The counter is global and would otherwise carry its value from one test into the next.
        ContadorEtiquetas = 0;
    }
    QByteArray enviado()
    {
        QFile f(porta);
        // A file that was never made reads as empty, so an empty result means that nothing was
        // sent. A test that prints more than once must remove the file in between or it may read
        // old bytes.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return f.readAll();
    }
    QString porta;
    OpcoesEtiqueta opcoes;
};

} // namespace

TEST_F(EtiquetasTeste, DescriptionSplits)
{
    // 25 characters still fit on one line; the 26th starts the second.
    const QString d25(25, u'A'), d26 = d25 + u'B';
    EXPECT_EQ(etiquetas::linhas25(d25), std::pair(d25, QString()));
    EXPECT_EQ(etiquetas::linhas25(d26), std::pair(d25, QString("B")));
    const QString d19(19, u'C'), d20 = d19 + u'D';
    EXPECT_EQ(linhas19(d19), std::pair(d19, QString()));
    // A second line of the 19-character split is filled with blanks to its full width, but stays
    // empty when there is nothing to carry over.
    EXPECT_EQ(linhas19(d20), std::pair(d19, QString("D").leftJustified(19)));
}

// The small layout of the manual posting: PPLA, positions as given, the store name unaccented.
TEST_F(EtiquetasTeste, ManualPostingLabelsAndCopiesOfferedAgain)
{
    opcoes.modelo = 1;
    RoteiroModal copias(pontoCaixaEntrada);
    copias.responder(QString("2"));
    // One object serves the whole test because it remembers the number of copies and offers it the
    // next time.
    EtiquetasEstoque e;
    e.imprimirProduto(opcoes, *produtoEtiqueta(*db, "00000001"));
    const QByteArray b = enviado();
    // The adjacent literals form one record: a prefix, the row, the column, then the text.
    // Splitting them this way keeps the positions readable.
    EXPECT_TRUE(b.contains("1113000" "0185" "0005" "          Loja Sao Joao         \r")) << b.toStdString();
    EXPECT_TRUE(b.contains("1F22045" "0015" "0680" "7891000000011\r"));
    EXPECT_TRUE(b.contains("1114000" "0125" "0360" "  R$ 10,00  REF: ARZ5  \r"));
    // The 2 copies asked for are printed by the printer from one label, through the count in the
    // last Q record.
    EXPECT_TRUE(b.endsWith("Q0002\rE\r"));
    // Offered again; 0 and text refused, nothing sent.
    for (const char *t : {"0", "x", "10000"}) {
        QFile::remove(porta);
        copias.responderCom([t](const auto &c) {
            // The box still offers 2 after a refused value, so "0" or "x" is not remembered. 10000
            // would not fit the four digits of the Q record.
            EXPECT_EQ(std::get<2>(c), "2");
            return std::optional<QString>(QString::fromLatin1(t));
        });
        RoteiroModal mensagens(pontoMostrarMensagem);
        mensagens.responder(mrOk);
        e.imprimirProduto(opcoes, *produtoEtiqueta(*db, "00000001"));
        EXPECT_EQ(std::get<0>(mensagens.ultima()), "Não é um numero válido") << t;
        EXPECT_TRUE(enviado().isEmpty());
    }
    // A port that cannot be opened is named; nothing is sent.
    opcoes.porta = QString("/sem/pasta/porta");
    copias.responder(QString("1"));
    try {
        e.imprimirProduto(opcoes, *produtoEtiqueta(*db, "00000001"));
        // Reached only when no exception came; without this line a print that wrongly succeeded
        // would pass unnoticed.
        ADD_FAILURE() << "printed to a missing port";
    } catch (const ErroEtiqueta &erro) {
        EXPECT_TRUE(erro.mensagem().contains("/sem/pasta/porta"));
    }
    opcoes.porta = porta;
    // Layouts 4 and 5 print nothing here.
    opcoes.modelo = 4;
    e.imprimirProduto(opcoes, *produtoEtiqueta(*db, "00000001"));
    EXPECT_TRUE(enviado().isEmpty());
}

// The medium and three-across layouts: PPLA records with the positions of their tables.
TEST_F(EtiquetasTeste, MediumAndThreeAcrossLayouts)
{
    struct Caso {
        int modelo;
        // Pieces that must occur somewhere in the output. Their order is not checked, apart from
        // the closing copy count.
        std::vector<const char *> registros;
    } casos[] = {
        {2, {"2224000" "0125" "0840" " Loja Sao Joao\r", "2211000" "0110" "0545" "                              \r",
             "2224000" "0140" "0999" "   R$  10,00\r", "1F22095" "0015" "0750" "7891000000011\r"}},
        {3, {"2212000" "0080" "0800", "2211000" "0030" "0890", "REF.: ARZ5",
             "2222000" "0030" "0999" "R$    10,00\r", "1F22120" "0480" "0390" "7891000000011\r"}},
    };
    for (const Caso &c : casos) {
        QFile::remove(porta);
        opcoes.modelo = c.modelo;
        RoteiroModal copias(pontoCaixaEntrada);
        copias.responder(QString("1"));
        // A new object for each layout, so that no remembered number of copies passes from one to
        // the other.
        EtiquetasEstoque e;
        e.imprimirProduto(opcoes, *produtoEtiqueta(*db, "00000001"));
        const QByteArray b = enviado();
        for (const char *r : c.registros)
            EXPECT_TRUE(b.contains(r)) << c.modelo << ": " << r << "\n" << b.toStdString();
        EXPECT_TRUE(b.endsWith("Q0001\rE\r")) << c.modelo;
    }
}

TEST_F(EtiquetasTeste, EntryLabelsRowsPairsAndStopAtMissingBarcode)
{
    EtiquetasEstoque e;
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrOk);
    // Small entry labels: 7 → 3 rows.
    opcoes.modelo = 1;
    // 7 labels, three to a row, need 3 rows, the last of them holding a single label the user
    // wants.
    e.imprimirEntrada(*db, opcoes, {{"00000001", dec("7.9")}}, false);
    EXPECT_TRUE(enviado().endsWith("Q0003\rE\r"));
    // Double: 7 → 3 pairs and one single, EPL2 in dots unconverted.
    QFile::remove(porta);
    opcoes.modelo = 4;
    e.imprimirEntrada(*db, opcoes, {{"00000001", dec("7")}}, false);
    QByteArray b = enviado();
    EXPECT_TRUE(b.contains("A150,55,0,2,1,2,N,\"Loja Sao Joao\"\n")) << b.toStdString();
    EXPECT_TRUE(b.contains("B580,150,0,E30,2,2,80,B,\"7891000000011\"\n"));
    // The pair is sent once with a count of 3 and the odd label once with a count of 1: 3 x 2 + 1
    // = 7. The left barcode therefore occurs twice in the output, once in each form, and the one
    // at 580 belongs to the right-hand label.
    EXPECT_TRUE(b.contains("P3\n"));
    EXPECT_TRUE(b.endsWith("P1\n"));
    EXPECT_EQ(b.count("B150,150"), 2);
    // N 0 nothing; N 1 one single; no barcode at item 2 of 3: item 1 printed, then the message.
    for (const char *n : {"0", "1"}) {
        QFile::remove(porta);
        e.imprimirEntrada(*db, opcoes, {{"00000001", dec(n)}}, false);
        EXPECT_EQ(enviado().count("P1\n"), QString(n) == "1" ? 1 : 0) << n;
    }
    QFile::remove(porta);
    // The product without a barcode stands in the middle on purpose: the labels before it are out
    // already, and those after it must not be printed.
    e.imprimirEntrada(*db, opcoes, {{"00000002", dec("2")}, {"00000003", dec("2")}, {"00000001", dec("2")}}, false);
    b = enviado();
    EXPECT_TRUE(b.contains("7891000000028"));
    EXPECT_FALSE(b.contains("7891000000011"));
    EXPECT_EQ(std::get<0>(mensagens.ultima()), "Produto sem código de barras");
    // Layout 2 in the detail prints nothing.
    QFile::remove(porta);
    opcoes.modelo = 2;
    e.imprimirEntrada(*db, opcoes, {{"00000001", dec("3")}}, false);
    EXPECT_TRUE(enviado().isEmpty());
}
