/*
 * Drives the product entry window and its picker of pending entries against a test database and
 * checks field texts, messages and table rows. A field is typed through digitar(), then its leave
 * handler is called by hand, because the checks, lookups and sums run there and not while typing.
 * The usual path is cabecalho(), then item(), then confirmaSaiu(), which stages the item in
 * TBENTRADAS_TEMP; saving moves the staged entry to TBENTRADAS and the stock. Messages and pickers
 * go to scripted answers, so an answer must be queued before the action that asks for it. Clock
 * and seed rows are shared, and the expected dates, prices and CNPJ matches depend on them.
 */
#include "support/BancoTeste.h"
#include "support/janelas/OrdemEnter.h"
#include "ApoioEstoque.h"

#include "masterdata/untPesForn.h"
#include "platform/Ambiente.h"
#include "shell/untPesProd.h"
#include "shell/untRotinas.h"
#include "stock/untAbrirCancelada.h"
#include "stock/untEntradaProdutos.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QTest>

using namespace estoque;

namespace {

using Mensagens = RoteiroModal<int(QString, QString, QString, TipoMensagem, BotaoPadrao)>;

// The checks below read this NFe key by position: 1808 is August 2018, 34128745000152 the issuer's
// CNPJ, 55 the model, 001 the series and 000047686 the note's number. The last digit is the check
// digit, so changing any digit here means computing it again.
const QString Chave = QStringLiteral("35180834128745000152550010000476861118934859");
// The same 44 digits with a space after each four. Saving must store them without the spaces, so a
// test that types this form compares the column with Chave.
const QString ChaveEmGrupos = QStringLiteral("3518 0834 1287 4500 0152 5500 1000 0476 8611 1893 4859");

// Joins the first three texts of each recorded message with bars, so a message with just its first
// text ends in "||". Message type and default button are left out and need a check of their own.
QStringList linhasEntrada(const Mensagens &m)
{
    QStringList r;
    for (const auto &c : m.chamadas())
        r << std::get<0>(c) + u'|' + std::get<1>(c) + u'|' + std::get<2>(c);
    return r;
}

// What the user types: the text and its edit signal.
void digitar(QLineEdit *e, const QString &texto)
{
    // In Qt, setText emits textChanged but not textEdited, so a handler that waits for the user's
    // edit would not run without the emit. setText also bypasses a validator and works on a
    // read-only field, so input limits have to be tested with real key clicks.
    e->setText(texto);
    Q_EMIT e->textEdited(texto);
}

// Fixture with the seed rows, a clock fixed at 20/08/2018 09:00 and a fresh window for each test.
// Its helpers go through the window's own fields and handlers, so a test starts from a state the
// user could reach.
class EntradaJanela : public BancoTeste {
protected:
    void SetUp() override
    {
        // The base set-up comes first: the inserts and the window below need its database.
        BancoTeste::SetUp();
        Ambiente::definirAgora(QDateTime(QDate(2018, 8, 20), QTime(9, 0)));
        // The shop's own CNPJ. A key issued by it counts as the shop's own note and is not looked
        // up among the suppliers.
        executar("INSERT INTO TB_SPEDF_EMPRESA (ID, NOME_EMPRESA, CNPJ) VALUES (1, 'LOJA', '11222333000181')");
        // This CNPJ is the issuer inside Chave, which is how the key finds supplier 00000007. The
        // name is longer than 25 characters so that the cut in the window's label shows.
        executar("INSERT INTO TBFORN (COD, NOME, CNPJ, ENDERECO, CIDADE, UF) VALUES ('00000007', "
                 "'PARAFUSOS SA - DISTRIBUIDORA DE FERRAGENS', '34128745000152', 'RUA A, 1', 'SAO PAULO', 'SP')");
        // A second complete supplier whose CNPJ is not the one in the key: good as a choice from
        // the list, wrong as the issuer of the note.
        executar("INSERT INTO TBFORN (COD, NOME, CNPJ, ENDERECO, CIDADE, UF) VALUES ('00000008', 'OUTRO', "
                 "'11444777000161', 'RUA B, 2', 'CAMPINAS', 'SP')");
        // The prices expected later come from this row: 10 units to the box, margin 50 % for
        // retail and 20 % for wholesale. The cost of 9 is what the window first proposes as value.
        executar("INSERT INTO TBPRODUTOS (COD, DESCRICAO, RELACAO, CUSTO, MARGEM, MARGEM_C, REFERENCIA, UNDC) "
                 "VALUES ('00000001', 'CAIXA DE PARAFUSOS', 10, 9, 50, 20, 'PF-1', 'CX')");
        // ESTORNO decides which code an entry takes: the item field accepts 5102, marked 'S', and
        // refuses 1102, marked 'E', although both exist.
        executar("INSERT INTO CFOP (CFOP, DESCRICAO, ESTORNO) VALUES ('5102', 'VENDA', 'S')");
        executar("INSERT INTO CFOP (CFOP, DESCRICAO, ESTORNO) VALUES ('1102', 'COMPRA', 'E')");
        janela = std::make_unique<TfrmEntradaProdutos>(*db);
    }
    void TearDown() override
    {
        // The window was built on *db, so it has to go before the base class takes the database
        // down.
        janela.reset();
        // An empty date and time takes the fixed clock away, so that it does not reach the tests
        // of other fixtures in the same process.
        Ambiente::definirAgora({});
        BancoTeste::TearDown();
    }

    // A new entry of the supplier's note of 08/2018, typed as the shop types it.
    void cabecalho(const QString &liquido = QStringLiteral("98"))
    {
        // This inner script takes the messages until the helper returns, then the caller's script
        // gets them again. A header that raises a message therefore fails here and does not use up
        // an answer queued by the test.
        Mensagens m(pontoMostrarMensagem);
        janela->btNovoClick();
        // The key goes first: leaving it fills supplier, number and series, and the emission date
        // is then checked against the key's month.
        digitar(janela->edChave, ChaveEmGrupos);
        janela->chaveSaiu();
        digitar(janela->edEmissao, QStringLiteral("10/08/2018"));
        janela->emissaoSaiu();
        digitar(janela->edValorLiquido, liquido);
        digitar(janela->edFrete, QStringLiteral("30"));
        digitar(janela->edItens, QStringLiteral("3"));
        // Left once net value, freight and item count are all typed, since both results need them:
        // 98 + 30 = 128,00 for the note, and 30 / 3 = 10 of freight per item.
        janela->freteSaiu();
        EXPECT_TRUE(m.chamadas().empty()) << linhasEntrada(m).join(u'\n').toStdString();
    }

    // The shop's example item: 10 boxes at 10.00, IPI 0.50, 5 % added, 2.00 off.
    void item(const char *quant = "10")
    {
        digitar(janela->edProduto, QStringLiteral("1"));
        // Leaving the product writes its stored cost into the value field, so the value of 10 must
        // be typed after this call or it would be replaced by 9,00.
        janela->produtoSaiu();
        digitar(janela->edCFOP, QStringLiteral("5102"));
        janela->cfopSaiu();
        digitar(janela->edQuant, QString::fromLatin1(quant));
        digitar(janela->edValor, QStringLiteral("10"));
        digitar(janela->edValIPI, QStringLiteral("0,50"));
        janela->alicIPISaiu();
        digitar(janela->edAgregado, QStringLiteral("5"));
        digitar(janela->edDesconto, QStringLiteral("2"));
        // The discount is typed and left last, when quantity, value, IPI and added percentage are
        // already there for the sums.
        janela->descontoSaiu();
    }

    // Each row comes back as one string with its columns joined by bars, numbers with a decimal
    // point and the column's scale, as in "1.77|98.00".
    QStringList consulta(const QString &sql) { return linhasDaConsulta(*db, sql); }

    // Held by pointer so that SetUp can build it after the seed rows and TearDown can destroy it
    // before the database.
    std::unique_ptr<TfrmEntradaProdutos> janela;
};

} // namespace

TEST_F(EntradaJanela, NewEntryFlipsButtonsAndFields)
{
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Corvantel - Entrada de produtos"));
    // One digit per button, 1 for enabled, in the order new, cancel, save, close, delete item.
    // "10010" is the idle window and "01101" an open entry, so the two are exact opposites.
    const auto estado = [this] {
        QString s;
        for (QPushButton *b : {janela->btNovo, janela->btCancelar, janela->btGravar, janela->btFechar, janela->btExcluirItem})
            s += b->isEnabled() ? u'1' : u'0';
        return s;
    };
    EXPECT_EQ(estado(), QStringLiteral("10010"));
    EXPECT_TRUE(janela->edFornecedor->isReadOnly());
    EXPECT_TRUE(janela->edChave->isReadOnly());

    // F2 must do the same as a click on the new button, so the key is used here and the click in
    // the other tests.
    QTest::keyClick(janela.get(), Qt::Key_F2);
    EXPECT_TRUE(janela->aberta());
    EXPECT_EQ(estado(), QStringLiteral("01101"));
    // With no entry in the tables the numbering starts at 000001. The entry date in the next check
    // comes from the fixed clock.
    EXPECT_EQ(janela->cabecalho().COD, QStringLiteral("000001"));
    EXPECT_EQ(janela->edEntrada->text(), QStringLiteral("20/08/2018"));
    EXPECT_TRUE(janela->rbModelo55->isChecked());
    EXPECT_TRUE(janela->rbDestinacao[0]->isChecked());
    EXPECT_EQ(janela->edValorNF->text(), QStringLiteral("0,00"));
    EXPECT_FALSE(janela->PendenteGravado());
    EXPECT_EQ(janela->FretePorItem(), Decimal());
    EXPECT_EQ(janela->item().AGREGADO, Decimal());
    // These header fields open up together with the entry; a failure names the field through its
    // object name.
    for (QLineEdit *e : {janela->edFornecedor, janela->edEmissao, janela->edDocumento, janela->edValorNF,
                         janela->edDescontos, janela->edValorLiquido, janela->edChave, janela->edBaseICMS,
                         janela->edValorICMS, janela->edBaseST, janela->edValorST, janela->edIPI, janela->edFrete,
                         janela->edItens, janela->edSerie, janela->edOutras})
        EXPECT_FALSE(e->isReadOnly()) << e->objectName().toStdString();

    // A code from the reader: its digits into the product field.
    janela->LeitorLeCodigo(QStringLiteral("789-1234 5"));
    // The reader's text loses what is not a digit: "789-1234 5" becomes 78912345.
    EXPECT_EQ(janela->edProduto->text(), QStringLiteral("78912345"));
    janela->edProduto->clear();

    // Esc during an entry asks to cancel it; No keeps it.
    Mensagens m(pontoMostrarMensagem);
    // The answer is queued before the key press because the question is asked and answered inside
    // keyClick. The same holds for the Yes further down.
    m.responder(mrNao);
    QTest::keyClick(janela.get(), Qt::Key_Escape);
    EXPECT_EQ(linhasEntrada(m), QStringList{QStringLiteral("Cancelar a entrada de produtos?||")});
    EXPECT_TRUE(janela->aberta());
    m.responder(mrSim);
    QTest::keyClick(janela.get(), Qt::Key_Escape);
    EXPECT_FALSE(janela->aberta());
    EXPECT_EQ(estado(), QStringLiteral("10010"));
    // With no entry open a code from the reader is dropped, so the product field stays empty.
    janela->LeitorLeCodigo(QStringLiteral("789"));
    EXPECT_TRUE(janela->edProduto->text().isEmpty());
}

TEST_F(EntradaJanela, SupplierChecks)
{
    // Suppliers 10 to 12 each lack one part of the address, and each in another form: an empty
    // text, a NULL and a single blank. All three must count as not registered. Their CNPJ is
    // valid, so no other check can answer first.
    executar("INSERT INTO TBFORN (COD, NOME, CNPJ, ENDERECO, CIDADE, UF) VALUES ('00000010', 'SEM RUA', "
             "'34128745000152', '', 'X', 'SP')");
    executar("INSERT INTO TBFORN (COD, NOME, CNPJ, ENDERECO, CIDADE, UF) VALUES ('00000011', 'SEM CIDADE', "
             "'34128745000152', 'RUA', NULL, 'SP')");
    executar("INSERT INTO TBFORN (COD, NOME, CNPJ, ENDERECO, CIDADE, UF) VALUES ('00000012', 'SEM UF', "
             "'34128745000152', 'RUA', 'X', ' ')");
    // Here the address is complete and the CNPJ has 13 digits, one short.
    executar("INSERT INTO TBFORN (COD, NOME, CNPJ, ENDERECO, CIDADE, UF) VALUES ('00000013', 'CNPJ ERRADO', "
             "'3412874500015', 'RUA', 'X', 'SP')");
    janela->btNovoClick();
    const struct {
        const char *codigo, *mensagem;
    } casos[] = {
        {"10", "O Endereço do fornecedor não está cadastrado|Corrija-o antes de continuar|"},
        {"11", "A Cidade do fornecedor não está cadastrada|Corrija-o antes de continuar|"},
        {"12", "A UF do fornecedor não está cadastrada|Corrija-o antes de continuar|"},
        {"13", "O CNPJ do fornecedor está incorreto|Corrija-o antes de continuar|"},
    };
    for (const auto &c : casos) {
        // A new script for each case keeps the messages apart, so the comparison also proves that
        // the supplier raised exactly one message.
        Mensagens m(pontoMostrarMensagem);
        m.semprePadrao(mrCancelar);
        digitar(janela->edFornecedor, QString::fromLatin1(c.codigo));
        janela->fornecedorSaiu();
        EXPECT_EQ(linhasEntrada(m), QStringList{QString::fromUtf8(c.mensagem)}) << c.codigo;
    }
    Mensagens m(pontoMostrarMensagem);
    // A short code is filled with zeros to eight places before the lookup, here 7 to 00000007. The
    // accepted supplier's CNPJ is kept by the window and its name is cut to 25 characters for the
    // label.
    digitar(janela->edFornecedor, QStringLiteral("7"));
    janela->fornecedorSaiu();
    EXPECT_TRUE(m.chamadas().empty());
    EXPECT_EQ(janela->edFornecedor->text(), QStringLiteral("00000007"));
    EXPECT_EQ(janela->lbNomeFornecedor->text(), QStringLiteral("PARAFUSOS SA - DISTRIBUID"));
    EXPECT_EQ(janela->CNPJFornecedorValidado(), QStringLiteral("34128745000152"));

    // An unknown code opens the supplier list; its choice goes into the field.
    RoteiroModal lista(pontoPesquisarFornecedor);
    // The list answers with a row keyed by column name, and the window takes COD from it.
    lista.responder(QVariantHash{{QStringLiteral("COD"), QStringLiteral("00000008")}});
    digitar(janela->edFornecedor, QStringLiteral("99"));
    janela->fornecedorSaiu();
    EXPECT_EQ(lista.chamadas().size(), 1u);
    EXPECT_EQ(janela->edFornecedor->text(), QStringLiteral("00000008"));
}

TEST_F(EntradaJanela, KeyFillsSupplierNumberAndSeries)
{
    janela->btNovoClick();
    Mensagens m(pontoMostrarMensagem);
    m.semprePadrao(mrCancelar);
    // Supplier, number and series are not typed in this test, so the values checked below can come
    // from the key alone.
    digitar(janela->edChave, ChaveEmGrupos);
    janela->chaveSaiu();
    EXPECT_TRUE(m.chamadas().empty());
    EXPECT_EQ(janela->edFornecedor->text(), QStringLiteral("00000007"));
    EXPECT_EQ(janela->edDocumento->text(), QStringLiteral("000047686"));
    EXPECT_EQ(janela->edSerie->text(), QStringLiteral("001"));
    EXPECT_EQ(janela->CNPJFornecedorValidado(), QStringLiteral("34128745000152"));

    const struct {
        // modelo55 chooses the note model before the key is typed. The first key has a wrong last
        // digit and the second has 43 digits; both are refused as invalid under model 55. The
        // third is typed under model 01 and gets as far as the supplier lookup.
        const char *chave;
        bool modelo55;
        const char *mensagem;
    } casos[] = {
        {"35180834128745000152550010000476861118934858", true,
         "A Chave da NFe informada não é válida!|Verifique se foi digitada corretamente|"},
        {"3518083412874500015255001000047686111893485", true,
         "A Chave da NFe informada não é válida!|Verifique se foi digitada corretamente|"},
        // An issuer no supplier has.
        {"35180899888777000100550010000476861000000000", false,
         "O fornecedor desta nota ainda não está cadastrado!||Cadastre o fornecedor antes de continumar"},
    };
    for (const auto &c : casos) {
        Mensagens um(pontoMostrarMensagem);
        um.semprePadrao(mrCancelar);
        (c.modelo55 ? janela->rbModelo55 : janela->rbModelo01)->setChecked(true);
        digitar(janela->edChave, QString::fromLatin1(c.chave));
        janela->chaveSaiu();
        EXPECT_EQ(linhasEntrada(um), QStringList{QString::fromUtf8(c.mensagem)}) << c.chave;
    }

    // The shop's own notes need no supplier: nothing is filled, nothing refused.
    Mensagens propria(pontoMostrarMensagem);
    // The supplier found by the first key may still stand in the field; without clearing it the
    // check for an empty field below would prove nothing. Model 01 is still chosen from the last
    // case.
    janela->edFornecedor->clear();
    digitar(janela->edChave, QStringLiteral("35180811222333000181550010000000011000000010"));
    janela->chaveSaiu();
    EXPECT_TRUE(propria.chamadas().empty());
    EXPECT_TRUE(janela->edFornecedor->text().isEmpty());

    // A key already entered.
    CabecalhoDigitado outra;
    // Written straight to the tables under another number and without items, so that the entry
    // open in the window meets a key that is already stored. The key is stored without spaces and
    // typed with them, so both must be brought to one form before they are compared.
    outra.COD = QStringLiteral("000900");
    outra.CHAVE_NFE = Chave;
    outra.DATA = Ambiente::hoje();
    gravarEntradaDigitada(*db, outra, {});
    // Back to model 55, since the last case of the loop above left model 01 chosen.
    janela->rbModelo55->setChecked(true);
    Mensagens repetida(pontoMostrarMensagem);
    repetida.semprePadrao(mrCancelar);
    digitar(janela->edChave, ChaveEmGrupos);
    janela->chaveSaiu();
    EXPECT_EQ(linhasEntrada(repetida),
              QStringList{QStringLiteral("Já foi dada entrada nesta NFE!|Verifique se foi digitada corretamente|")});
}

TEST_F(EntradaJanela, EmissionDateWithinTheKeysMonth)
{
    janela->btNovoClick();
    // The key is typed but not left: the date check reads the key field by itself and takes year
    // and month from it, here 1808, which gives 01/08/2018 to 31/08/2018.
    digitar(janela->edChave, ChaveEmGrupos);
    const QString fora =
        QStringLiteral("A data de emissão da nota está errada||Deve estar entre: 01/08/2018 e 31/08/2018");
    // A null mensagem stands for the out-of-range text in fora, an empty one for an accepted date,
    // and anything else is the expected text. Both ends of the month are accepted, the day before
    // and the day after are not, and 31/02 is no date at all.
    const struct {
        const char *data;
        const char *mensagem;
    } casos[] = {
        {"31/07/2018", nullptr}, {"01/08/2018", ""}, {"31/08/2018", ""}, {"01/09/2018", nullptr},
        {"31/02/2018", "informe uma data válida||"}, {"", "informe uma data válida||"},
    };
    for (const auto &c : casos) {
        Mensagens m(pontoMostrarMensagem);
        m.semprePadrao(mrCancelar);
        digitar(janela->edEmissao, QString::fromLatin1(c.data));
        janela->emissaoSaiu();
        const QStringList esperado = !c.mensagem ? QStringList{fora}
                                     : *c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)}
                                                   : QStringList{};
        EXPECT_EQ(linhasEntrada(m), esperado) << c.data;
    }
    // A model 01 note with a key of month 13: the key is refused, not the date.
    janela->rbModelo01->setChecked(true);
    // The digits after 35 are now 1813. No date range can be built from month 13, so the message
    // must blame the key even though 10/08/2018 is a good date.
    digitar(janela->edChave, QStringLiteral("35181334128745000152550010000476861118934859"));
    Mensagens m(pontoMostrarMensagem);
    m.semprePadrao(mrCancelar);
    digitar(janela->edEmissao, QStringLiteral("10/08/2018"));
    janela->emissaoSaiu();
    EXPECT_EQ(linhasEntrada(m), QStringList{QStringLiteral("A Chave da NFe informada não é válida!|"
                                                    "Verifique se foi digitada corretamente|")});
}

TEST_F(EntradaJanela, ItemTypedStagedAndSaved)
{
    Mensagens m(pontoMostrarMensagem);
    cabecalho();
    EXPECT_EQ(janela->edValorNF->text(), QStringLiteral("128,00"));
    EXPECT_EQ(janela->FretePorItem(), Decimal::deInteiro(10));

    // The product by code: its data, and the CFOP typed last.
    digitar(janela->edProduto, QStringLiteral("1"));
    // The code is completed to eight places and the product's data fill the item fields. The
    // proposed value is its CUSTO of 9, and RELACAO gives the 10 units per box used for the retail
    // cost.
    janela->produtoSaiu();
    EXPECT_EQ(janela->edProduto->text(), QStringLiteral("00000001"));
    EXPECT_EQ(janela->edDescricao->text(), QStringLiteral("CAIXA DE PARAFUSOS"));
    EXPECT_EQ(janela->edReferencia->text(), QStringLiteral("PF-1"));
    EXPECT_EQ(janela->edUnidade->text(), QStringLiteral("CX"));
    EXPECT_EQ(janela->edValor->text(), QStringLiteral("9,00"));
    EXPECT_EQ(janela->RelacaoItem(), Decimal::deInteiro(10));
    janela->cfopEntrou();
    EXPECT_EQ(janela->StatusBar1->currentMessage(), QStringLiteral("CFOP presente na nota de entrada"));
    m.semprePadrao(mrCancelar);
    // 1102 is in the CFOP table, so the refusal comes from its ESTORNO 'E' and not from a failed
    // lookup.
    digitar(janela->edCFOP, QStringLiteral("1102"));
    janela->cfopSaiu();
    EXPECT_EQ(linhasEntrada(m), QStringList{QStringLiteral("1102||Não é um CFOP válido")});

    item();
    // 10 boxes at 10,00 make 100,00, and 2,00 off leaves 98,00.
    EXPECT_EQ(janela->edTotal->text(), QStringLiteral("100,00"));
    EXPECT_EQ(janela->edTotalLiquido->text(), QStringLiteral("98,00"));
    // Cost per box: 10,00 + 0,50 IPI + 0,50 for the 5 % + 1,00 freight (10 per item over 10 boxes)
    // - 0,20 discount (2,00 over 10 boxes) = 11,80.
    EXPECT_EQ(janela->edCustoTotal->text(), QStringLiteral("11,80"));
    // Wholesale adds 20 % to the box: 11,80 x 1,20 = 14,16. Retail goes by the unit: 11,80 / 10 =
    // 1,18, and 1,18 x 1,50 = 1,77.
    EXPECT_EQ(janela->edPrecoAtac->text(), QStringLiteral("14,16"));
    EXPECT_EQ(janela->edCustoVarejo->text(), QStringLiteral("1,18"));
    EXPECT_EQ(janela->edPrecoVenda->text(), QStringLiteral("1,77"));
    EXPECT_EQ(janela->edConfirma->text(), QStringLiteral("S"));
    // The sum also runs backwards, from a typed price to its margin: 2,36 is twice 1,18, so 100 %.
    // The price then returns to 1,77, which is the value the staged row is checked for.
    digitar(janela->edPrecoVenda, QStringLiteral("2,36"));
    janela->precoVendaSaiu();
    EXPECT_EQ(janela->edMargem->text(), QStringLiteral("100,00"));
    digitar(janela->edPrecoVenda, QStringLiteral("1,77"));
    janela->precoVendaSaiu();
    // With "S" in the field, leaving it stages the item: a row in the grid and in TBENTRADAS_TEMP,
    // and the total raised. The item fields are then emptied for the next one while the CFOP is
    // remembered.
    janela->confirmaSaiu();
    EXPECT_EQ(janela->grdItens->rowCount(), 1);
    EXPECT_EQ(janela->grdItens->item(0, 0)->text(), QStringLiteral("00000001"));
    EXPECT_EQ(janela->lbTotal->text(), QStringLiteral("98,00"));
    EXPECT_TRUE(janela->PendenteGravado());
    EXPECT_TRUE(janela->edProduto->text().isEmpty());
    EXPECT_EQ(janela->edConfirma->text(), QStringLiteral("S"));
    EXPECT_EQ(janela->CFOPAnterior(), QStringLiteral("5102"));
    // The row is in the database before the note is saved, which is what lets a cancelled entry be
    // opened again later.
    EXPECT_EQ(consulta(QStringLiteral("SELECT ENTRADA, PRODUTO, CFOP, PRECO_VENDA_VAREJO, TOTALLIQUIDO FROM TBENTRADAS_TEMP")),
              QStringList{QStringLiteral("000001|00000001|5102|1.77|98.00")});

    Mensagens gravar(pontoMostrarMensagem);
    gravar.responder(mrSim);
    // F10 is the save key. It asks once, and after the Yes the window goes back to idle with an
    // empty grid.
    QTest::keyClick(janela.get(), Qt::Key_F10);
    EXPECT_EQ(linhasEntrada(gravar), QStringList{QStringLiteral("Confirma o lançamento desta nota?||")});
    EXPECT_FALSE(janela->aberta());
    EXPECT_TRUE(janela->btNovo->isEnabled());
    EXPECT_EQ(janela->grdItens->rowCount(), 0);
    // VALOR holds the note's total with the freight, 98 + 30 = 128, and the key is stored without
    // its spaces.
    EXPECT_EQ(consulta(QStringLiteral("SELECT COD, FORNECEDOR, DOCUMENTO, SERIE, CHAVE_NFE, VALOR, VALOR_FRETE, ITENS "
                                    "FROM TBENTRADAS")),
              QStringList{QStringLiteral("000001|00000007|000047686|001|%1|128.000|30.00|3.00").arg(Chave)});
    // Stock is kept in units: 10 boxes x RELACAO 10 = 100.
    EXPECT_EQ(valor(QStringLiteral("SELECT ESTUSO FROM TBPRODUTOS")), QStringLiteral("100.000"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBENTRADAS_TEMP_CAB")), QStringLiteral("0"));
}

// A weighed quantity is staged with its places (1,235 kg of cheese); the field takes no fifth.
TEST_F(EntradaJanela, WeighedQuantityIsStagedWithItsPlaces)
{
    Mensagens m(pontoMostrarMensagem);
    cabecalho();
    m.semprePadrao(mrCancelar);
    // Real key clicks are needed here because setText would get past the field's limit on
    // decimals. Of "1,23456" the sixth character typed after the 1 is refused, and "1,2345" stays.
    janela->edQuant->clear();
    janela->edQuant->setFocus();
    QTest::keyClicks(janela->edQuant, QStringLiteral("1,23456"));
    EXPECT_EQ(janela->edQuant->text(), QStringLiteral("1,2345"));
    item("1,235");
    janela->confirmaSaiu();
    // The column keeps four places, so 1,235 comes back as 1.2350; the grid shows it without the
    // trailing zero.
    EXPECT_EQ(consulta(QStringLiteral("SELECT QUANT FROM TBENTRADAS_TEMP")), QStringList{QStringLiteral("1.2350")});
    ASSERT_EQ(janela->grdItens->rowCount(), 1);
    EXPECT_EQ(janela->grdItens->item(0, 2)->text(), QStringLiteral("1,235"));
}

TEST_F(EntradaJanela, ItemRefusalsAndUnknownProduct)
{
    Mensagens m(pontoMostrarMensagem);
    cabecalho();
    m.semprePadrao(mrCancelar);
    // QUANT 0: the net total only, then the staging refuses it.
    item("0");
    // 0 boxes make 0,00 and the discount still comes off, hence -2,00. A cost per box would need a
    // division by the quantity, so that field stays empty.
    EXPECT_EQ(janela->edTotalLiquido->text(), QStringLiteral("-2,00"));
    EXPECT_TRUE(janela->edCustoTotal->text().isEmpty());
    janela->confirmaSaiu();
    // The list covers both the typing and the confirmation, so the same refusal stands in it
    // twice.
    EXPECT_EQ(linhasEntrada(m), (QStringList{QStringLiteral("Informe a quantidade||"), QStringLiteral("Informe a quantidade||")}));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBENTRADAS_TEMP")), QStringLiteral("0"));

    // "N" in Confirma? stages nothing and keeps the item.
    item();
    digitar(janela->edConfirma, QStringLiteral("n"));
    janela->confirmaSaiu();
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBENTRADAS_TEMP")), QStringLiteral("0"));
    EXPECT_EQ(janela->edProduto->text(), QStringLiteral("00000001"));

    // An unknown text: "SEMPROD" until a product is chosen in the list.
    RoteiroModal lista(pontoPesquisarProduto);
    // The callback runs while the list is open, the one moment at which the placeholder text can
    // be seen in the product field; the choice then replaces it.
    lista.responderCom([this](const auto &) {
        EXPECT_EQ(janela->edProduto->text(), QStringLiteral("SEMPROD"));
        return EscolhaPesquisa(QVariantHash{{QStringLiteral("COD"), QStringLiteral("00000001")}});
    });
    digitar(janela->edProduto, QStringLiteral("PARAFUSO SEXTAVADO"));
    janela->produtoSaiu();
    EXPECT_EQ(lista.chamadas().size(), 1u);
    EXPECT_EQ(janela->edProduto->text(), QStringLiteral("00000001"));
    EXPECT_EQ(janela->edCFOP->text(), QStringLiteral("5102"));

    // Leaving an empty product field does nothing; "Confirma?" without a product goes to Gravar.
    janela->edProduto->clear();
    janela->produtoSaiu();
    EXPECT_EQ(lista.chamadas().size(), 1u);
}

TEST_F(EntradaJanela, DeleteItemAndSaveChecks)
{
    Mensagens m(pontoMostrarMensagem);
    // 196 is two items of 98, so header and items agree until one of them is deleted.
    cabecalho(QStringLiteral("196"));
    item();
    janela->confirmaSaiu();
    item();
    janela->confirmaSaiu();
    EXPECT_EQ(janela->lbTotal->text(), QStringLiteral("196,00"));

    m.responder(mrSim);
    janela->grdItens->selectRow(0);
    janela->btExcluirItemClick();
    EXPECT_EQ(linhasEntrada(m).last(), QStringLiteral("Excluir o item selecionado?||"));
    EXPECT_EQ(janela->grdItens->rowCount(), 1);
    EXPECT_EQ(janela->lbTotal->text(), QStringLiteral("98,00"));

    // The items no longer reach the products' total.
    Mensagens total(pontoMostrarMensagem);
    total.semprePadrao(mrCancelar);
    janela->btGravarClick();
    EXPECT_EQ(linhasEntrada(total), QStringList{QStringLiteral("Valor total dos produtos está diferente da soma dos itens!\n"
                                                        "verifique a existencia de erros na entrada dos produtos||")});
    // Every refused save below leaves the entry open. Each wrong value is put right before the
    // next is set, so that the following save reaches the next check.
    digitar(janela->edValorLiquido, QStringLiteral("98"));

    // A supplier other than the key's issuer.
    digitar(janela->edFornecedor, QStringLiteral("00000008"));
    Mensagens emitente(pontoMostrarMensagem);
    emitente.semprePadrao(mrCancelar);
    janela->btGravarClick();
    EXPECT_EQ(linhasEntrada(emitente), QStringList{QStringLiteral("Esta nota não foi emitida pelo fornecedor informado!|"
                                                           "Verifique se foi digitada corretamente|"
                                                           "CNPJ na chave da NFE é diferente do CNPJ do fornecedor")});
    // Typed without leaving the field, so no list opens and the save itself must find that the
    // supplier does not exist.
    digitar(janela->edFornecedor, QStringLiteral("00000099"));
    Mensagens semFornecedor(pontoMostrarMensagem);
    semFornecedor.semprePadrao(mrCancelar);
    janela->btGravarClick();
    EXPECT_EQ(linhasEntrada(semFornecedor),
              QStringList{QStringLiteral("Não foi informado o fornecedor ou o Fornecedor informado está incorreto||")});
    digitar(janela->edFornecedor, QStringLiteral("00000007"));
    janela->edChave->clear();
    Mensagens semChave(pontoMostrarMensagem);
    semChave.semprePadrao(mrCancelar);
    janela->btGravarClick();
    EXPECT_EQ(linhasEntrada(semChave), QStringList{QStringLiteral("Informe a Chave na NFe||")});
    EXPECT_TRUE(janela->aberta());
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBENTRADAS")), QStringLiteral("0"));

    // A model 01 note needs no key; the posting fails: the entry stays open and nothing is written.
    janela->rbModelo01->setChecked(true);
    // The exception must exist before the trigger that raises it. The trigger stops the insert of
    // the note's items, so the save fails inside the server and not in a check of the window.
    executar("CREATE EXCEPTION EX_TESTE_ESTOQUE 'estoque bloqueado para teste'");
    executar("CREATE TRIGGER TG_TESTE_FALHA FOR TBENTRADASDET BEFORE INSERT AS BEGIN EXCEPTION EX_TESTE_ESTOQUE; END");
    Mensagens falha(pontoMostrarMensagem);
    // Two answers are needed: Yes to the question whether to post, then Cancel to the error
    // message. The server's own text arrives in the third part of that message.
    falha.responder(mrSim).semprePadrao(mrCancelar);
    janela->btGravarClick();
    ASSERT_EQ(falha.chamadas().size(), 2u);
    EXPECT_EQ(std::get<0>(falha.ultima()), QStringLiteral("Erro ao Lancar Produtos"));
    EXPECT_TRUE(std::get<2>(falha.ultima()).contains(QStringLiteral("estoque bloqueado para teste")));
    EXPECT_TRUE(janela->aberta());
    EXPECT_EQ(janela->lbTotal->text(), QStringLiteral("98,00"));
    // No header may stay behind without its items, so a failure in the detail must undo the whole
    // posting. The staged item and the total are still there for another try.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBENTRADAS")), QStringLiteral("0"));

    executar("DROP TRIGGER TG_TESTE_FALHA");
    Mensagens ok(pontoMostrarMensagem);
    ok.responder(mrSim);
    // The same entry is saved again with nothing retyped, which proves that the failed attempt did
    // not harm it.
    janela->btGravarClick();
    EXPECT_FALSE(janela->aberta());
    EXPECT_EQ(consulta(QStringLiteral("SELECT MODELO_NF, CHAVE_NFE FROM TBENTRADAS")), QStringList{QStringLiteral("1|")});
}

TEST_F(EntradaJanela, CancelledEntryIsReopenedAndPostedOnce)
{
    Mensagens m(pontoMostrarMensagem);
    cabecalho();
    item();
    janela->confirmaSaiu();
    m.responder(mrSim);
    janela->btCancelarClick();
    // Cancelling a new entry closes it but leaves its staged item, and this row is what can be
    // opened again.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBENTRADAS_TEMP")), QStringLiteral("1"));

    // A new entry (the next day) reopens it with F12.
    Ambiente::definirAgora(QDateTime(QDate(2018, 8, 21), QTime(9, 0)));
    RoteiroModal picker(pontoAbrirCancelada);
    picker.responderCom([](const auto &chamada) {
        // The picker receives the number of the entry now open, 000002. The first one keeps 000001
        // because it is still pending.
        EXPECT_EQ(std::get<1>(chamada), QStringList{QStringLiteral("000002")});
        return std::optional<QString>(QStringLiteral("000001"));
    });
    cabecalho();
    QTest::keyClick(janela.get(), Qt::Key_F12);
    // The pending item now shows in the new entry. Its rows are a copy, so cancelling this entry
    // removes the copy and leaves 000001 as it was.
    EXPECT_EQ(janela->grdItens->rowCount(), 1);
    EXPECT_EQ(janela->lbTotal->text(), QStringLiteral("98,00"));

    // Cancelled again: the copy goes, the original stays pending.
    m.responder(mrSim);
    janela->btCancelarClick();
    EXPECT_EQ(consulta(QStringLiteral("SELECT ENTRADA FROM TBENTRADAS_TEMP")), QStringList{QStringLiteral("000001")});

    picker.responder(QStringLiteral("000001"));
    cabecalho();
    janela->abrirPendentes();
    m.responder(mrSim);
    janela->btGravarClick();
    EXPECT_FALSE(janela->aberta());
    // 100 units and not 200: posting the reopened entry counts the goods once. It also clears the
    // original's staged rows together with the copy's, so that nothing stays pending to be posted
    // again.
    EXPECT_EQ(valor(QStringLiteral("SELECT ESTUSO FROM TBPRODUTOS")), QStringLiteral("100.000"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBENTRADAS_TEMP")), QStringLiteral("0"));
    EXPECT_TRUE(entradasPendentes(*db, QDate(2018, 1, 1)).empty());
}

TEST_F(EntradaJanela, PendingPickerListsFromTheChosenDate)
{
    Mensagens m(pontoMostrarMensagem);
    cabecalho();
    item();
    janela->confirmaSaiu();
    m.responder(mrSim);
    janela->btCancelarClick();
    // A pending header without items, one day older than the entry above, for the case in which
    // there is nothing to open.
    executar("INSERT INTO TBENTRADAS_TEMP_CAB (COD, DATA, FORNECEDOR) VALUES ('000077', '2018-08-19', '00000008')");

    Ambiente::definirAgora(QDateTime(QDate(2018, 8, 25), QTime(9, 0)));
    TfrmAbrirCancelada picker(*db, {});
    EXPECT_EQ(picker.windowTitle(), QStringLiteral("Corvantel - Entradas pendentes"));
    // The date filter starts at today, the 25th. Both entries are older, so the list is empty and
    // the open button is off until an earlier date is chosen.
    EXPECT_EQ(picker.edData->date(), QDate(2018, 8, 25));
    EXPECT_EQ(picker.grdEntradas->rowCount(), 0);
    EXPECT_FALSE(picker.btAbrir->isEnabled());

    picker.edData->setDate(QDate(2018, 8, 1));
    // Changing the date reloads the list and selects its first row, so the items of 000001 are
    // shown without a click. The supplier's name is in full here, unlike the label in the entry
    // window.
    ASSERT_EQ(picker.grdEntradas->rowCount(), 2);
    EXPECT_EQ(picker.grdEntradas->item(0, 0)->text(), QStringLiteral("000001"));
    EXPECT_EQ(picker.grdEntradas->item(0, 1)->text(), QStringLiteral("20/08/2018"));
    EXPECT_EQ(picker.grdEntradas->item(0, 2)->text(), QStringLiteral("PARAFUSOS SA - DISTRIBUIDORA DE FERRAGENS"));
    EXPECT_EQ(picker.grdItens->rowCount(), 1);
    EXPECT_EQ(picker.grdItens->item(0, 2)->text(), QStringLiteral("10,00"));
    EXPECT_TRUE(picker.btAbrir->isEnabled());
    // An entry without items cannot be opened.
    picker.grdEntradas->selectRow(1);
    EXPECT_EQ(picker.grdItens->rowCount(), 0);
    EXPECT_FALSE(picker.btAbrir->isEnabled());

    picker.show();
    picker.grdEntradas->setFocus();
    QCoreApplication::processEvents();
    // The focus event is sent by hand so that the hint does not depend on the platform really
    // activating the window. sendEvent delivers at once, so an event on the stack is fine.
    QFocusEvent entrada(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(picker.grdEntradas, &entrada);
    EXPECT_EQ(picker.StatusBar1->currentMessage(), QStringLiteral("Selecione o Orçamento desejado e pressione ENTER..."));
    QTest::keyClick(picker.grdEntradas, Qt::Key_Return);
    EXPECT_TRUE(picker.isVisible()); // "&Abrir " is disabled on the entry without items
    picker.grdEntradas->selectRow(0);
    QTest::keyClick(picker.grdEntradas, Qt::Key_Return);
    EXPECT_EQ(picker.result(), mrOk);
    EXPECT_EQ(picker.entradaEscolhida(), QStringLiteral("000001"));
}

TEST_F(EntradaJanela, EnterWalksTheFieldsAsTheyAreRead)
{
    janela->show();
    janela->btNovoClick();
    // Date and CFOP are filled beforehand because leaving them empty or wrong raises a message,
    // which could hold the focus and break the walk.
    janela->edEmissao->setText(QStringLiteral("10/08/2018"));
    janela->edCFOP->setText(QStringLiteral("5102"));
    Mensagens m(pontoMostrarMensagem);
    m.semprePadrao(mrCancelar);
    EXPECT_TRUE(enterSegueALeitura(janela.get(), janela->edFornecedor, 30));
}
