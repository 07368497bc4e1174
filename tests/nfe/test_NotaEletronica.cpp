/*
 * Drives the invoice entry window over a test database by calling its handlers and sending keys,
 * and checks fields, totals and saved rows. The fixture fixes the clock, inserts products and
 * customers and builds a new window for each test. An entry runs from novaNota to a product, which
 * becomes the pending item, to its quantity, and on to confirmarItem, which moves it into a list
 * in memory; saving then writes header and items together. Message boxes and pick lists are
 * replaced by scripted answers, which have to be set up before the step that opens them.
 */
#include "support/BancoTeste.h"
#include "support/Decimais.h"
#include "support/janelas/OrdemEnter.h"

#include "nfe/regras/NotaEletronica.h"
#include "nfe/untGerenciarNFE.h"
#include "nfe/untNotaEletronica.h"
#include "platform/Ambiente.h"
#include "shell/untPesCli.h"
#include "shell/untPesProd.h"
#include "shell/untRotinas.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>

using namespace nfe;

namespace {

using Mensagens = RoteiroModal<int(QString, QString, QString, TipoMensagem, BotaoPadrao)>;
using Pesquisa = RoteiroModal<EscolhaPesquisa(std::optional<bool>)>;
using PesquisaCli = RoteiroModal<EscolhaPesquisa()>;

// A picture of the window in CORVANTEL_CAPTURA_DIR, when that is set.
void capturar(QWidget &janela, const char *nome)
{
    // With the variable unset nothing is written, so an ordinary run leaves no pictures. The
    // folder has to exist, since saving does not create it, and the result of the save is not
    // checked.
    if (const QString pasta = qEnvironmentVariable("CORVANTEL_CAPTURA_DIR"); !pasta.isEmpty())
        janela.grab().save(pasta + u'/' + QLatin1String(nome) + QStringLiteral(".png"));
}

// What the user types: the text and its edit signal.
void digitar(QLineEdit *e, const QString &texto)
{
    // QLineEdit emits textEdited just for input by the user, not for setText, so the signal is
    // sent by hand; a handler that listens for edits would otherwise not run.
    e->setText(texto);
    Q_EMIT e->textEdited(texto);
}

} // namespace

// The window over a real database ---------------------------------------------------------------------

namespace {

// Gives each test a window of its own over freshly inserted rows. The products are chosen so that
// codes, references and barcodes can be told apart in a lookup.
class NotaJanela : public BancoTeste {
protected:
    void SetUp() override
    {
        // Comes first because the inserts and the window below work on the database that the base
        // class provides.
        BancoTeste::SetUp();
        // A fixed time makes the results repeatable: the issue date is expected as 05/03/2024 on
        // screen, and 10:30 in the saved HORAMOV.
        Ambiente::definirAgora(QDateTime(QDate(2024, 3, 5), QTime(10, 30)));
        executar("INSERT INTO TBPRODUTOS (COD, DESCRICAO, UND, SIT_TRIBUTARIA, CFOP, PRECO, ICMS_RED, ICMS, IPI, ISSQN, "
                 "REFERENCIA, BARRAS) VALUES ('00000001', 'PARAFUSO', 'UN', '000', '5102', 10, 100, 18, 10, 0, 'PF-1', "
                 "'7891234567895')");
        // Exempt (040) but with an ICMS rate: ten units give 15.00 of goods and 2.70 of ICMS, and
        // add nothing to the ICMS base.
        executar("INSERT INTO TBPRODUTOS (COD, DESCRICAO, UND, SIT_TRIBUTARIA, CFOP, PRECO, ICMS_RED, ICMS, IPI, ISSQN) "
                 "VALUES ('00000123', 'ARRUELA', 'UN', '040', '5102', 1.5, 100, 18, 0, 0)");
        // Its reference 123 collides with the code 00000123 above, while the 555 of the next
        // product matches no code.
        executar("INSERT INTO TBPRODUTOS (COD, DESCRICAO, UND, SIT_TRIBUTARIA, CFOP, PRECO, REFERENCIA) "
                 "VALUES ('00000200', 'PORCA', 'UN', '000', '5102', 2, '123')");
        executar("INSERT INTO TBPRODUTOS (COD, DESCRICAO, UND, SIT_TRIBUTARIA, CFOP, PRECO, REFERENCIA) "
                 "VALUES ('00000300', 'ARRUELA LISA', 'UN', '000', '5102', 2, '555')");
        executar("INSERT INTO TBCLIENTES (COD, NOME, ENDERECO, CIDADE, EMAIL, PESSOA, CPF) VALUES ('00000007', "
                 "'ANA LIMA', 'RUA B, 2', 'SOBRAL', 'ana@x.com', 'FISICA', '12345678909')");
        executar("INSERT INTO TBCLIENTES (COD, NOME, ENDERECO, CIDADE, PESSOA, CNPJ, IE) VALUES ('00000008', "
                 "'MERCADO BOM SA', 'AV C, 30', 'CRATO', 'JURIDICA', '11222333000181', '061234567')");
        janela = std::make_unique<TfrmNotaEletronica>(*db);
    }
    void TearDown() override
    {
        // The window works on the database, so it is destroyed before the base class takes that
        // down. The fixed clock is cleared afterwards so that it does not reach later tests.
        janela.reset();
        Ambiente::definirAgora({});
        BancoTeste::TearDown();
    }

    // A new note with one pending item of the product typed.
    void novaNota()
    {
        janela->btNovoClick();
        // A failed ASSERT leaves this helper alone; the test that called it goes on.
        ASSERT_TRUE(janela->aberta());
    }
    void produto(const QString &texto)
    {
        // Typing looks nothing up; that happens when the field is left. The handler is called
        // directly, so the test needs neither focus nor a visible window.
        digitar(janela->edProduto, texto);
        janela->produtoSaiu();
    }
    void quantidade(const QString &q)
    {
        // Here too the work is done on leaving: this is the step that computes the pending item
        // and refreshes the totals.
        digitar(janela->edQnt, q);
        janela->quantidadeSaiu();
    }

    std::unique_ptr<TfrmNotaEletronica> janela;
};

// Sums up the window in one text: five digits for the buttons, 1 when enabled, then six letters
// for the fields, r for read-only and w for writable. At rest it is "10010rrrrrr", with just new
// and close available; during an entry "01101wwwwww", with cancel, save and delete item available.
QString estado(TfrmNotaEletronica &j)
{
    QString s;
    for (QPushButton *b : {j.btNovo, j.btCancelar, j.btGravar, j.btFechar, j.btExcluirItem})
        s += b->isEnabled() ? u'1' : u'0';
    for (QLineEdit *e : {j.edCliente, j.edNumero, j.edSerie, j.edDataEmissao, j.edQnt, j.edCFOP})
        s += e->isReadOnly() ? u'r' : u'w';
    return s;
}

} // namespace

TEST_F(NotaJanela, StartingANoteDrawsCountersAndFlipsTheWindow)
{
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Corvantel - Emissao de NF-e"));
    EXPECT_EQ(estado(*janela), QStringLiteral("10010rrrrrr"));

    // F2 starts a note just as btNovoClick does. The two numbers checked below are drawn at this
    // moment, not at saving.
    QTest::keyClick(janela.get(), Qt::Key_F2);
    EXPECT_EQ(estado(*janela), QStringLiteral("01101wwwwww"));
    EXPECT_EQ(janela->nota().ID, 1);
    EXPECT_EQ(janela->nota().NUMERO, 1);
    // The number is padded to nine digits and grouped for display, while the note holds the plain
    // 1.
    EXPECT_EQ(janela->edNumero->text(), QStringLiteral("000.000.001"));
    EXPECT_EQ(janela->edSerie->text(), QStringLiteral("00001"));
    EXPECT_EQ(janela->edDataEmissao->text(), QStringLiteral("05/03/2024"));
    EXPECT_TRUE(janela->rbSaida->isChecked());
    EXPECT_TRUE(janela->rbPagamento[0]->isChecked());
    EXPECT_EQ(janela->cbModelo->currentText(), QStringLiteral("NF-e"));
    EXPECT_FALSE(janela->cbModelo->isEnabled());
    EXPECT_EQ(janela->edTotNota->text(), QStringLiteral("0,00"));

    // "&Abrir para edição" does nothing while a note is open.
    janela->btAbrir->click();
    EXPECT_EQ(janela->nota().ID, 1);
    EXPECT_EQ(estado(*janela), QStringLiteral("01101wwwwww"));

    // A code from the reader: its digits into the product field.
    janela->LeitorLeCodigo(QStringLiteral("F789-1234 5"));
    EXPECT_EQ(janela->edProduto->text(), QStringLiteral("78912345"));
}

TEST_F(NotaJanela, ProductResolution)
{
    struct Caso {
        const char *digitado, *esperado;
    };
    // "123" is the code 00000123 before the reference "123"; "555" has no code, so its reference;
    // a 13-digit text is never a code: reference, then barcode.
    const Caso casos[] = {
        {"123", "00000123"}, {"555", "00000300"}, {"PF-1", "00000001"}, {"7891234567895", "00000001"}, {"1", "00000001"},
    };
    // One note serves the whole table: nothing is confirmed between the cases, and each product
    // found takes the place of the pending item before it.
    novaNota();
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.digitado);
        janela->edProduto->clear();
        produto(QString::fromLatin1(c.digitado));
        EXPECT_EQ(janela->edProduto->text(), QString::fromLatin1(c.esperado));
        ASSERT_TRUE(janela->pendente().has_value());
        EXPECT_EQ(janela->pendente()->PRODUTO, QString::fromLatin1(c.esperado));
    }
    const ItemNota &p = *janela->pendente();
    EXPECT_EQ(p.DESCRICAO, QStringLiteral("PARAFUSO"));
    EXPECT_EQ(p.VL_UNT, dec("10"));
    EXPECT_EQ(p.AL_IPI, dec("10"));
    EXPECT_EQ(p.ST, QStringLiteral("000"));
    EXPECT_EQ(janela->lbDescricao->text(), QStringLiteral("PARAFUSO"));

    // A miss: "SEMPROD" and the pick list; leaving it creates no item.
    {
        // The cases above left an item pending. It is deleted here, with yes as the answer, so
        // that the miss below starts from none. The block ends the script for message boxes with
        // it.
        Mensagens m(pontoMostrarMensagem);
        m.responder(mrSim);
        janela->btExcluirItemClick();
    }
    ASSERT_FALSE(janela->pendente().has_value());
    Pesquisa pesquisa(pontoPesquisarProduto);
    // An empty answer stands for leaving the pick list without a choice.
    pesquisa.responder(std::nullopt);
    produto(QStringLiteral("abc"));
    EXPECT_EQ(janela->edProduto->text(), SemProduto);
    EXPECT_EQ(pesquisa.chamadas().size(), 1u);
    EXPECT_FALSE(janela->pendente().has_value());

    // A choice in the pick list makes the item.
    pesquisa.responder(QVariantHash{{QStringLiteral("COD"), QStringLiteral("00000200")}});
    produto(QStringLiteral("xyz"));
    EXPECT_EQ(janela->edProduto->text(), QStringLiteral("00000200"));
    ASSERT_TRUE(janela->pendente().has_value());
    EXPECT_EQ(janela->pendente()->DESCRICAO, QStringLiteral("PORCA"));
    // Each item drew its own number of the counter "NFEDET".
    EXPECT_EQ(janela->pendente()->ID, 6);
}

TEST_F(NotaJanela, TotalsFollowCorrectionsAndDeletion)
{
    novaNota();
    produto(QStringLiteral("1"));
    quantidade(QStringLiteral("2"));
    EXPECT_EQ(janela->edVlIpi->text(), QStringLiteral("2,00"));
    EXPECT_EQ(janela->edVlIcms->text(), QStringLiteral("3,60"));
    // An item's total is shown with four places, the header's with two, as in the 33,00 below.
    EXPECT_EQ(janela->edVlTotal->text(), QStringLiteral("22,0000"));
    // The pending item counts in the header before it is confirmed.
    EXPECT_EQ(janela->nota().totais.BC_ICMS, dec("20"));
    EXPECT_EQ(janela->nota().totais.VL_TOTAL_NOTA, dec("22"));

    // Correcting the quantity computes the item again: not added twice.
    quantidade(QStringLiteral("3"));
    // 3 x 10.00 plus 10 % of IPI is 33. Adding to the 22 already there would give 55.
    EXPECT_EQ(janela->nota().totais.VL_TOTAL_NOTA, dec("33"));
    EXPECT_EQ(janela->edTotNota->text(), QStringLiteral("33,00"));
    janela->confirmarItem();
    ASSERT_EQ(janela->itens().size(), 1u);
    EXPECT_FALSE(janela->pendente().has_value());
    // Confirming empties the product field for the next item, and the total must not change by it:
    // the item moves from pending to the list and still counts once.
    EXPECT_TRUE(janela->edProduto->text().isEmpty());
    EXPECT_EQ(janela->grdItens->rowCount(), 1);
    EXPECT_EQ(janela->grdItens->item(0, 4)->text(), QStringLiteral("33,0000"));
    EXPECT_EQ(janela->nota().totais.VL_TOTAL_NOTA, dec("33"));

    // A second item, exempt: its ICMS counts, its base does not.
    produto(QStringLiteral("123"));
    quantidade(QStringLiteral("10"));
    janela->confirmarItem();
    // 33.00 + 10 x 1.50 = 48.00. The base stays at the first item's 30.00, while the ICMS is 5.40
    // + 2.70 = 8.10.
    EXPECT_EQ(janela->nota().totais.VL_TOTAL_NOTA, dec("48"));
    EXPECT_EQ(janela->nota().totais.BC_ICMS, dec("30"));
    EXPECT_EQ(janela->nota().totais.VL_ICMS, dec("8.10"));

    // Deleting subtracts.
    Mensagens m(pontoMostrarMensagem);
    // Answers are used up in order: the first deletion is refused, the next two are accepted.
    m.responder(mrNao).responder(mrSim).responder(mrSim);
    janela->grdItens->selectRow(0);
    janela->btExcluirItemClick();
    // After the no both items remain and the row is still selected, so the next call asks about
    // the same one.
    EXPECT_EQ(janela->itens().size(), 2u);
    janela->btExcluirItemClick();
    ASSERT_EQ(janela->itens().size(), 1u);
    EXPECT_EQ(janela->itens()[0].PRODUTO, QStringLiteral("00000123"));
    EXPECT_EQ(janela->nota().totais.VL_TOTAL_NOTA, dec("15"));
    // A deletion acts on the selected row, so the item that is left has to be selected again.
    janela->grdItens->selectRow(0);
    janela->btExcluirItemClick();
    EXPECT_TRUE(janela->itens().empty());
    EXPECT_EQ(janela->nota().totais.VL_TOTAL_NOTA, Decimal());
    EXPECT_EQ(std::get<0>(m.ultima()), QStringLiteral("Excluir o item selecionado?"));
}

// The tab order is quantity, unit, price: a price or an ICMS base corrected after the quantity is
// what the item and the note are saved with.
TEST_F(NotaJanela, CorrectionsAfterTheQuantityAreSavedComputed)
{
    novaNota();
    produto(QStringLiteral("1")); // 10.00, IPI 10 %, ICMS 18 % over the whole value
    quantidade(QStringLiteral("2"));
    digitar(janela->edVlUnt, QStringLiteral("12,00"));
    // The price was typed but no leaving handler ran, so the confirmation itself has to compute: 2
    // x 12.00 = 24.00, IPI 2.40, ICMS 4.32, total 26.40.
    janela->confirmarItem();
    produto(QStringLiteral("123")); // 1.50, ICMS 18 % over the whole value
    quantidade(QStringLiteral("10"));
    digitar(janela->edBcIcms, QStringLiteral("50"));
    // Leaving the base shows the item computed again before it is confirmed.
    janela->valorDoItemSaiu();
    // Half of 15.00 is the base, 7.50, and 18 % of it is 1.35.
    EXPECT_EQ(janela->edVlIcms->text(), QStringLiteral("1,35"));
    janela->confirmarItem();
    ASSERT_EQ(janela->itens().size(), 2u);
    // 26.40 of the first item and 15.00 of the second; the smaller ICMS base does not touch the
    // total.
    EXPECT_EQ(janela->nota().totais.VL_TOTAL_NOTA, dec("41.40"));
    Mensagens m(pontoMostrarMensagem);
    QTest::keyClick(janela.get(), Qt::Key_F10);
    EXPECT_TRUE(m.chamadas().empty());
    // LIST has no order of its own, so the inner query sorts by ID. The casts bring price and
    // total to two places for the comparison.
    EXPECT_EQ(valor("SELECT LIST(PRODUTO || ':' || CAST(VL_UNT AS NUMERIC(18,2)) || ':' || VL_IPI || ':' || VL_ICMS || ':' || "
                    "CAST(VL_TOTAL AS NUMERIC(18,2)), ' ') FROM (SELECT * FROM TBNFEDETS ORDER BY ID)"),
              QStringLiteral("00000001:12.00:2.40:4.32:26.40 00000123:1.50:0.00:1.35:15.00"));
    // The header has to agree with the rows above: ICMS 4.32 + 1.35 = 5.67.
    EXPECT_EQ(valor("SELECT VL_IPI || '|' || VL_ICMS || '|' || VL_TOTAL_PRODUTOS || '|' || VL_TOTAL_NOTA FROM TBNFE"),
              QStringLiteral("2.40|5.67|41.40|41.40"));
}

TEST_F(NotaJanela, QuantityZeroIsRefused)
{
    novaNota();
    // Leaving the quantity with no pending item does nothing.
    {
        Mensagens nada(pontoMostrarMensagem);
        quantidade(QStringLiteral("5"));
        EXPECT_TRUE(nada.chamadas().empty());
    }
    produto(QStringLiteral("1"));
    Mensagens m(pontoMostrarMensagem);
    // The same answer serves each message, however many come.
    m.semprePadrao(mrCancelar);
    for (const char *q : {"0", ""}) {
        SCOPED_TRACE(q);
        quantidade(QString::fromLatin1(q));
        janela->confirmarItem();
        EXPECT_TRUE(janela->itens().empty());
    }
    // Both values are refused twice, once on leaving the field and once on confirming: 2 x 2 = 4
    // messages.
    ASSERT_EQ(m.chamadas().size(), 4u);
    for (const auto &c : m.chamadas())
        EXPECT_EQ(std::get<0>(c), QStringLiteral("Informe a quantidade"));

    // A price typed with more than four places is kept, and shown, with four.
    digitar(janela->edVlUnt, QStringLiteral("1,234567"));
    // The item takes the rounded price while it is being typed; the field keeps the user's text
    // until the item is computed, which the next step does.
    EXPECT_EQ(janela->pendente()->VL_UNT, dec("1.2346"));
    quantidade(QStringLiteral("1"));
    EXPECT_EQ(janela->edVlUnt->text(), QStringLiteral("1,2346"));
    EXPECT_EQ(janela->pendente()->VL_TOTAL, dec("1.35")); // 1.23 + IPI 0.12, at cents as the header adds it
}

TEST_F(NotaJanela, CustomerStep)
{
    novaNota();
    digitar(janela->edCliente, QStringLiteral("8"));
    janela->clienteSaiu();
    // The typed 8 is padded with zeros to the eight digits of a code before the lookup.
    EXPECT_EQ(janela->edCliente->text(), QStringLiteral("00000008"));
    EXPECT_EQ(janela->edNomeCliente->text(), QStringLiteral("MERCADO BOM SA"));
    EXPECT_EQ(janela->edCpfCnpj->text(), QStringLiteral("11222333000181"));
    EXPECT_EQ(janela->edIERG->text(), QStringLiteral("061234567"));
    // The delivery address starts out as the customer's own.
    EXPECT_EQ(janela->edEnderecoEntrega->text(), QStringLiteral("AV C, 30"));

    // The address typed over is kept when the field, or the code, is left again.
    digitar(janela->edEndereco, QStringLiteral("AV C, 31 - FUNDOS"));
    // The code has not changed, so the customer is not copied again; a second copy would undo the
    // typed address. The delivery address, which was not typed in, follows the new one.
    janela->clienteSaiu();
    EXPECT_EQ(janela->edEndereco->text(), QStringLiteral("AV C, 31 - FUNDOS"));
    EXPECT_EQ(janela->edEnderecoEntrega->text(), QStringLiteral("AV C, 31 - FUNDOS"));

    // Another customer, a natural person: the CPF.
    digitar(janela->edCliente, QStringLiteral("7"));
    janela->clienteSaiu();
    EXPECT_EQ(janela->edNomeCliente->text(), QStringLiteral("ANA LIMA"));
    EXPECT_EQ(janela->edCpfCnpj->text(), QStringLiteral("12345678909"));
    EXPECT_EQ(janela->edEmail->text(), QStringLiteral("ana@x.com"));
    EXPECT_EQ(janela->edEndereco->text(), QStringLiteral("RUA B, 2"));
    EXPECT_TRUE(janela->edIERG->text().isEmpty()); // not the company's IE of before

    // Unknown: the pick list; its choice is copied when the code is left again.
    PesquisaCli pesquisa(pontoPesquisarCliente);
    pesquisa.responder(QVariantHash{{QStringLiteral("COD"), QStringLiteral("00000008")}});
    digitar(janela->edCliente, QStringLiteral("99"));
    janela->clienteSaiu();
    EXPECT_EQ(janela->edCliente->text(), QStringLiteral("00000008"));
    EXPECT_EQ(janela->edNomeCliente->text(), QStringLiteral("ANA LIMA"));
    janela->clienteSaiu();
    EXPECT_EQ(janela->edNomeCliente->text(), QStringLiteral("MERCADO BOM SA"));
}

TEST_F(NotaJanela, SaveWritesHeaderAndItemsInOneGo)
{
    novaNota();
    digitar(janela->edCliente, QStringLiteral("8"));
    janela->clienteSaiu();
    // The third payment button is the one saved as CARTAO below.
    janela->rbPagamento[2]->setChecked(true);
    digitar(janela->edUFEntrega, QStringLiteral("CE"));
    digitar(janela->edFrete, QStringLiteral("7,50"));
    digitar(janela->edNomeTransp, QStringLiteral("TRANSPORTES ABC"));
    janela->mmInformacoes->setPlainText(QStringLiteral("Entrega pela manhã"));
    produto(QStringLiteral("1"));
    quantidade(QStringLiteral("2"));
    janela->confirmarItem();
    produto(QStringLiteral("123"));
    quantidade(QStringLiteral("4"));
    janela->confirmarItem();
    // Nothing is in the database before saving.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TBNFE"), QStringLiteral("0"));

    Mensagens m(pontoMostrarMensagem);
    QTest::keyClick(janela.get(), Qt::Key_F10);
    // A successful save shows no message; the closed note and the window back at rest are what
    // tell the user.
    EXPECT_TRUE(m.chamadas().empty());
    EXPECT_FALSE(janela->aberta());
    EXPECT_EQ(estado(*janela), QStringLiteral("10010rrrrrr"));
    // Choices on the screen are stored as codes or words, such as 55 for the model NF-e. CANCELADA
    // and NATUREZA are not entered in this test, so NAO and VENDA come from the program.
    EXPECT_EQ(valor("SELECT ID || '|' || NUMERO || '|' || SERIE || '|' || DATAEMISSAO || '|' || HORAMOV || '|' || "
                    "TIPOMOV || '|' || CLIENTE || '|' || NOME_CLIENTE || '|' || CPFCNPJ || '|' || IERG || '|' || UF "
                    "|| '|' || PAGAMENTO || '|' || MODELO || '|' || CANCELADA || '|' || NATUREZA FROM TBNFE"),
              QStringLiteral("1|1|1|2024-03-05|10:30:00.0000|1|00000008|MERCADO BOM SA|11222333000181|061234567|CE|"
                             "CARTAO|55|NAO|VENDA"));
    // The base is the taxed item's 20.00 alone, the ICMS 3.60 + 1.08 = 4.68, the total 22.00 +
    // 6.00 = 28.00. The freight of 7.50 is kept in its own column and is not part of that total.
    EXPECT_EQ(valor("SELECT BC_ICMS || '|' || VL_ICMS || '|' || VL_IPI || '|' || VL_TOTAL_PRODUTOS || '|' || "
                    "VL_TOTAL_NOTA || '|' || VL_FRETE || '|' || BC_ICMS_ST || '|' || NOME_TRANSP FROM TBNFE"),
              QStringLiteral("20.00|4.68|2.00|28.00|28.00|7.50|0.00|TRANSPORTES ABC"));
    // The accented letter shows that the text keeps its characters on the way into the database
    // and back.
    EXPECT_EQ(valor("SELECT CAST(INFORMACOES AS VARCHAR(100)) FROM TBNFE"), QStringLiteral("Entrega pela manhã"));
    // The first number is the item's own, the second the ID of its header, by which the rows
    // belong together.
    EXPECT_EQ(valor("SELECT LIST(ID || ':' || IDNFE || ':' || PRODUTO || ':' || QNT || ':' || VL_ICMS || ':' || "
                    "CAST(VL_TOTAL AS NUMERIC(18,2)), ' ') FROM (SELECT * FROM TBNFEDETS ORDER BY ID)"),
              QStringLiteral("1:1:00000001:2.00:3.60:22.00 2:1:00000123:4.00:1.08:6.00"));

    // The daily sales report's sum counts it under its payment.
    const auto soma = [this](const char *pagamento) {
        return valor(QStringLiteral("SELECT sum(N.vl_total_nota) from TBNFE N where (N.dataemissao BETWEEN "
                                    "'2024-03-05' and '2024-03-05') and (N.cancelada = 'NAO') AND (PAGAMENTO = '%1')")
                         .arg(QLatin1String(pagamento)));
    };
    EXPECT_EQ(soma("CARTAO"), QStringLiteral("28.00"));
    // A sum over no rows is NULL in SQL, which arrives as an empty text and not as 0.
    EXPECT_EQ(soma("DINHEIRO"), QString());
}

TEST_F(NotaJanela, FailedSaveKeepsTheNote)
{
    // Another workstation took the number 1 of TBNFE meanwhile (outside the counter).
    executar("INSERT INTO TBNFE (ID) VALUES (1)");
    // The counter knows nothing of the row inserted above, so this note draws the ID 1 as well.
    // The clash shows up only when the header is written.
    novaNota();
    produto(QStringLiteral("1"));
    quantidade(QStringLiteral("2"));
    janela->confirmarItem();
    Mensagens m(pontoMostrarMensagem);
    m.semprePadrao(mrCancelar);
    janela->btGravarClick();
    ASSERT_EQ(m.chamadas().size(), 1u);
    EXPECT_EQ(std::get<0>(m.ultima()), QStringLiteral("Erro ao Gravar a nota"));
    // The third text of the message carries the detail of the failure; its wording is left open.
    EXPECT_FALSE(std::get<2>(m.ultima()).isEmpty());
    EXPECT_TRUE(janela->aberta());
    EXPECT_EQ(janela->itens().size(), 1u);
    // No item may remain without its header: after the failure the tables are as they were before
    // the save.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TBNFEDETS"), QStringLiteral("0"));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TBNFE"), QStringLiteral("1"));

    // Once the way is clear, the same note saves.
    executar("DELETE FROM TBNFE");
    // The second attempt uses the note still in memory with the ID it drew before, hence the item
    // under IDNFE = 1.
    janela->btGravarClick();
    EXPECT_FALSE(janela->aberta());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TBNFEDETS WHERE IDNFE = 1"), QStringLiteral("1"));
}

TEST_F(NotaJanela, CancelAndCloseAskFirst)
{
    novaNota();
    produto(QStringLiteral("1"));
    quantidade(QStringLiteral("2"));
    janela->confirmarItem();

    Mensagens m(pontoMostrarMensagem);
    // The first answer keeps the note, the second gives it up.
    m.responder(mrNao).responder(mrSim);
    janela->btCancelarClick();
    EXPECT_TRUE(janela->aberta());
    EXPECT_EQ(janela->itens().size(), 1u);
    janela->btCancelarClick();
    EXPECT_FALSE(janela->aberta());
    EXPECT_EQ(std::get<0>(m.ultima()), QStringLiteral("Cancelar a entrada de produtos?"));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TBNFE"), QStringLiteral("0"));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TBNFEDETS"), QStringLiteral("0"));
    // The numbers drawn are not given back.
    novaNota();
    // The cancelled note used up 1 in both counters, so cancelled entries leave gaps in the
    // numbering.
    EXPECT_EQ(janela->nota().ID, 2);
    EXPECT_EQ(janela->nota().NUMERO, 2);

    // Closing during an entry asks the same: "no" stays, "yes" discards and closes.
    janela->show();
    m.responder(mrNao).responder(mrSim);
    // close returns false when the window refuses the request, which is what the answer no leads
    // to.
    EXPECT_FALSE(janela->close());
    EXPECT_TRUE(janela->isVisible());
    EXPECT_TRUE(janela->aberta());
    // This button takes the same way out as closing the window, and uses up the second answer.
    janela->btExcluir->click();
    EXPECT_FALSE(janela->isVisible());
    EXPECT_FALSE(janela->aberta());
    // Two questions for the cancelling and two for the closing.
    EXPECT_EQ(m.chamadas().size(), 4u);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TBNFE"), QStringLiteral("0"));
}

TEST_F(NotaJanela, EnterInTheItemTotalConfirms)
{
    janela->show();
    // Focus needs a visible, active window; without these two calls the focus checks below would
    // have nothing to go by.
    QApplication::setActiveWindow(janela.get());
    novaNota();
    produto(QStringLiteral("1"));
    quantidade(QStringLiteral("2"));
    janela->edVlTotal->setFocus();
    // Lets pending events be handled, so that the status bar has its hint before it is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(janela->StatusBar1->currentMessage(), QStringLiteral("Enter para confirmar o item!"));
    // The window's keys are off there: Esc cancels nothing.
    Mensagens m(pontoMostrarMensagem);
    QTest::keyClick(janela->edVlTotal, Qt::Key_Escape);
    // Cancelling would have asked first, so the absence of a message shows that Esc had no effect.
    EXPECT_TRUE(m.chamadas().empty());
    capturar(*janela, "notaeletronica");
    QTest::keyClick(janela->edVlTotal, Qt::Key_Return);
    EXPECT_EQ(janela->itens().size(), 1u);
    // The focus returns to the product, ready for the next item to be typed.
    EXPECT_EQ(QApplication::focusWidget(), janela->edProduto);

    // Enter elsewhere moves on, like Tab.
    janela->edCliente->setFocus();
    QTest::keyClick(janela->edCliente, Qt::Key_Return);
    // It is enough here that the focus has left the field; the order of the fields is checked in
    // the next test.
    EXPECT_NE(QApplication::focusWidget(), janela->edCliente);
    // The note is still open, and closing the window would ask a question; hiding it does not.
    janela->hide();
}

TEST_F(NotaJanela, EnterWalksTheHeaderAndTheItemInTheirOrder)
{
    janela->show();
    QApplication::setActiveWindow(janela.get());
    novaNota();
    EXPECT_TRUE(enterSegueALeitura(janela.get(), janela->edCliente, 8));
    produto(QStringLiteral("1"));
    // Typed but not left: the first Enter of the walk does the leaving, and with it the
    // computation.
    digitar(janela->edQnt, QStringLiteral("2"));
    const QList<QWidget *> ordem = percorrerComEnter(janela.get(), janela->edQnt, 12);
    QStringList nomes;
    for (QWidget *w : ordem)
        nomes << nomeCampo(w);
    // The comparison ends at edVlTotal because Enter there confirms the item instead of just
    // moving on.
    EXPECT_EQ(nomes.mid(0, 10).join(u','),
              QStringLiteral("edQnt,edUnd,edVlUnt,edCFOP,edST,edBcIcms,edVlIcms,edVlIssqn,edVlIpi,edVlTotal"));
    // Enter in the total confirmed the item and went back to the product.
    EXPECT_EQ(janela->itens().size(), 1u);
    EXPECT_EQ(QApplication::focusWidget(), janela->edProduto);
    janela->hide();
}

// Opens the management window, which needs no database here, and checks its tabs, its disabled
// buttons and that it closes at once.
TEST(GerenciarNFE, ShowsAndClosesWithNothingEnabled)
{
    TfrmGerenciarNFE janela;
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Corvantel - Gerenciar NFe"));
    EXPECT_EQ(janela.pcPrincipal->tabText(0), QStringLiteral("Gerenciar NF-e"));
    EXPECT_EQ(janela.pcPrincipal->tabText(1), QStringLiteral("Configurações"));
    QStringList abas;
    for (int i = 0; i < janela.pcAcoes->count(); ++i)
        abas << janela.pcAcoes->tabText(i);
    EXPECT_EQ(abas.join(u','), QStringLiteral("Enviar,Consultas,Manutenção,Ferramentas,Desenvolvimento"));
    // Without this check an empty list would let the loop below pass without having looked at a
    // button.
    ASSERT_FALSE(janela.acoes().isEmpty());
    for (QPushButton *b : janela.acoes())
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    janela.show();
    capturar(janela, "gerenciarnfe");
    EXPECT_TRUE(janela.close());
}
