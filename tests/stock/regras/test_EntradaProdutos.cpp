/*
 * Exercises the typed stock entry from single checks to a full save. Tests without a database
 * cover the note's key, the supplier, the item's arithmetic and the totals. The others follow one
 * path: an item is computed, staged in TBENTRADAS_TEMP under its entry's number, then posted by
 * gravarEntradaDigitada, which writes the entry, raises the stock, updates the product's costs and
 * prices and empties the staging tables. One worked item runs through both groups, so a change to
 * it moves expected values in many tests. A refused or failed save must leave the staged rows
 * ready for another try.
 */
#include "support/BancoTeste.h"
#include "support/Consultas.h"

#include "masterdata/regras/Produtos.h"
#include "platform/Ambiente.h"
#include "shell/regras/Rotinas.h"
#include "stock/regras/EntradaProdutos.h"
#include "stock/regras/Pedidos.h"
#include "support/Decimais.h"

#include <QDir>
#include <QRegularExpression>

using namespace estoque;

namespace {

// The digits of this key agree with the fixture's data: they hold the supplier's CNPJ
// 34128745000152, series 001 and number 000047686.
const QString Chave = QStringLiteral("35180834128745000152550010000476861118934859");

// The typed item of the shop's example: 10 boxes at 10.00 with 0.50 of IPI, 5 % added value, 2.00
// of discount, a relation of 10 and margins of 20 % (wholesale) and 50 % (retail).
ItemDigitado itemExemplo()
{
    // Only typed fields are filled. TOTAL and the computed costs and prices stay empty, so a test
    // that wants them calls calcularTotalBruto first and calcularItem after it, since the net
    // total is taken from TOTAL.
    ItemDigitado i;
    i.PRODUTO = QStringLiteral("00000001");
    i.DESCRICAO = QStringLiteral("CAIXA DE PARAFUSOS");
    i.CFOP = QStringLiteral("5102");
    i.VALOR = dec("10");
    i.QUANT = dec("10");
    i.IPI = dec("0.50");
    i.AGREGADO = dec("5");
    i.DESCONTO = dec("2");
    i.RELACAO = dec("10");
    i.MARGEM_ATAC = dec("20");
    i.MARGEM = dec("50");
    return i;
}

// Fixes the clock on the 20th while the note was issued on the 10th, so that a test can see which
// of the two dates a row received. The first product has a relation of 10 and the second a NULL
// one. The header `cab` is ready to save as entry 000100, and tests copy it or change it before
// saving. Its value of 98 is the net total of one staged example item.
class EntradaProdutosTeste : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        Ambiente::definirAgora(QDateTime(QDate(2018, 8, 20), QTime(9, 0)));
        executar("INSERT INTO TBFORN (COD, NOME, CNPJ, ENDERECO, CIDADE, UF) VALUES ('00000007', 'PARAFUSOS SA', "
                 "'34128745000152', 'RUA A, 1', 'SAO PAULO', 'SP')");
        executar("INSERT INTO TBPRODUTOS (COD, DESCRICAO, RELACAO, CUSTO, MARGEM, MARGEM_C, REFERENCIA, UNDC) "
                 "VALUES ('00000001', 'PARAFUSO', 10, 1, 50, 20, 'PF-1', 'CX')");
        executar("INSERT INTO TBPRODUTOS (COD, DESCRICAO, RELACAO) VALUES ('00000002', 'PORCA', NULL)");
        cab.COD = QStringLiteral("000100");
        cab.FORNECEDOR = QStringLiteral("00000007");
        cab.CHAVE_NFE = Chave;
        cab.DOCUMENTO = QStringLiteral("000047686");
        cab.SERIE = QStringLiteral("001");
        cab.DATA = Ambiente::hoje();
        cab.DATA_EMISSAO = QDate(2018, 8, 10);
        cab.VALORLIQUIDO = dec("98");
        cab.VALOR = dec("98");
    }
    void TearDown() override
    {
        Ambiente::definirAgora({});
        BancoTeste::TearDown();
    }

    // The example item computed and staged into `entrada`.
    std::int64_t estagiar(const QString &entrada, bool pendente)
    {
        // The freight per item is passed as 10 directly, without going through the header. An
        // empty result from calcularItem means that it had no objection. The header is copied so
        // that staging under another number leaves `cab` as it was.
        ItemDigitado i = itemExemplo();
        Decimal relacao = dec("1");
        calcularTotalBruto(i);
        EXPECT_FALSE(calcularItem(i, dec("10"), relacao));
        CabecalhoDigitado c = cab;
        c.COD = entrada;
        return estagiarItem(*db, c, i, dec("10"), pendente);
    }

    QStringList linhas(const QString &sql) { return linhasDaConsulta(*db, sql); }

    CabecalhoDigitado cab;
};

} // namespace

// The last digit checks the other 43. For the second key in the table, those digits times the
// weights 2 to 9, repeated from the right, add up to 805; 805 divided by 11 leaves 2, and 11 - 2 =
// 9 is the final digit. Changing it to 8 must therefore fail. Blanks between groups do not count
// towards the length, but a letter or a missing or extra digit makes the key invalid.
TEST(ChaveNFe, CheckDigitOfTheKeys)
{
    // Every key named in the sample notes is valid (their remainders cover 0, 2, 3, 5, 6, 8, 9, 10).
    const QStringList arquivos = QDir(pastaShared() + QStringLiteral("/testdata/nfe/xml")).entryList(QDir::Files);
    int chaves = 0;
    for (const QString &a : arquivos) {
        const auto m = QRegularExpression(QStringLiteral("\\d{44}")).match(a);
        // Files whose names hold no run of 44 digits are passed over.
        if (!m.hasMatch())
            continue;
        ++chaves;
        EXPECT_TRUE(ValidarChaveNFe(m.captured())) << a.toStdString();
    }
    // Without this, an empty or missing folder would let the loop above pass without checking a
    // key.
    EXPECT_GT(chaves, 0);

    const struct {
        const char *chave;
        bool valida;
    } casos[] = {
        {"35180834128745000152550010000476861110934850", true},  // remainder 1: digit 0
        {"35180834128745000152550010000476861118934859", true},
        {"35180834128745000152550010000476861118934858", false}, // last digit changed
        {"00000000000000000000000000000000000000000000", false}, // weighted sum 0
        {"3518083412874500015255001000047686111893485", false},  // 43 digits
        {"351808341287450001525500100004768611189348590", false}, // 45 digits
        {"3518083412874500015255001000047686111893485A", false},
        {"3518 0834 1287 4500 0152 5500 1000 0476 8611 1893 4859", true},
        {"", false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ValidarChaveNFe(QString::fromLatin1(c.chave)), c.valida) << c.chave;
}

// Parts are cut by position and keep their leading zeros, so the number is 000047686 and not
// 47686. Offsets only hold once the blanks are gone.
TEST(ChaveNFe, PartsAreReadWithoutTheBlanks)
{
    const DadosChave dados = lerChave(QStringLiteral("3518 0834 1287 4500 0152 5500 1000 0476 8611 1893 4859"));
    EXPECT_EQ(dados.cnpj, QStringLiteral("34128745000152"));
    EXPECT_EQ(dados.serie, QStringLiteral("001"));
    EXPECT_EQ(dados.numero, QStringLiteral("000047686"));
    EXPECT_EQ(chaveSemEspacos(QStringLiteral(" 3518 0834 ")), QStringLiteral("35180834"));

    // Six digits are enough for the month: after the first two, 1808 reads as August 2018. Months
    // 13 and 00, letters in those places and a text that stops after the year all give no month.
    // For 2002 the last day is the 29th, because 2020 is a leap year.
    const auto mes = mesDaChave(QStringLiteral("3518 0834"));
    ASSERT_TRUE(mes);
    EXPECT_EQ(mes->primeiro, QDate(2018, 8, 1));
    EXPECT_EQ(mes->ultimo, QDate(2018, 8, 31));
    EXPECT_EQ(mesDaChave(QStringLiteral("35181334128745000152550010000476861118934859")), std::nullopt);
    EXPECT_EQ(mesDaChave(QStringLiteral("35180034")), std::nullopt);
    EXPECT_EQ(mesDaChave(QStringLiteral("35AB0834")), std::nullopt);
    EXPECT_EQ(mesDaChave(QStringLiteral("3518")), std::nullopt);
    const auto fevereiro = mesDaChave(QStringLiteral("352002"));
    ASSERT_TRUE(fevereiro);
    EXPECT_EQ(fevereiro->ultimo, QDate(2020, 2, 29));
}

// An empty result means that the supplier is accepted. Blanks around the CNPJ are tolerated, but
// punctuation is not, nor are 13 or 15 digits, a wrong check digit or an empty text. The remaining
// fields are tested with a valid CNPJ so that each message can only come from the missing field;
// an address holding just a blank counts as missing.
TEST(Fornecedor, TaxNumberAndAddressChecks)
{
    for (const char *cnpj : {"34128745000152", " 34128745000152 "})
        EXPECT_FALSE(criticarFornecedor({"1", "X", QString::fromLatin1(cnpj), "RUA", "CIDADE", "SP"})) << cnpj;
    for (const char *cnpj : {"3412874500015", "341287450001520", "34.128.745/0001-52", "34128745000153", ""}) {
        const auto r = criticarFornecedor({"1", "X", QString::fromLatin1(cnpj), "RUA", "CIDADE", "SP"});
        ASSERT_TRUE(r) << cnpj;
        EXPECT_EQ(r->linha1, QStringLiteral("O CNPJ do fornecedor está incorreto"));
        EXPECT_EQ(r->linha2, QStringLiteral("Corrija-o antes de continuar"));
    }
    const struct {
        FornecedorEntrada f;
        const char *mensagem;
    } faltas[] = {
        {{"1", "X", "34128745000152", " ", "CIDADE", "SP"}, "O Endereço do fornecedor não está cadastrado"},
        {{"1", "X", "34128745000152", "RUA", "", "SP"}, "A Cidade do fornecedor não está cadastrada"},
        {{"1", "X", "34128745000152", "RUA", "CIDADE", ""}, "A UF do fornecedor não está cadastrada"},
    };
    for (const auto &c : faltas) {
        const auto r = criticarFornecedor(c.f);
        ASSERT_TRUE(r) << c.mensagem;
        EXPECT_EQ(r->linha1, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(r->linha2, QStringLiteral("Corrija-o antes de continuar"));
    }
}

// Follows the example through every derived field. The freight of 10 spread over ten boxes adds
// 1.00 to each, so the cost of a box is 10 + 0.50 + 1.00 + 0.50 (5 % of 10) - 0.20 (2.00 over ten)
// = 11.80. With 20 % on top it sells at 14.16. Divided by the relation of 10 it gives a retail
// cost of 1.18, and with 50 % on top a price of 1.77.
TEST(ItemDigitadoTeste, CostsAndPricesOfTheExample)
{
    ItemDigitado i = itemExemplo();
    Decimal relacao = dec("1");
    calcularTotalBruto(i);
    EXPECT_EQ(i.TOTAL, dec("100"));
    // Freight 30 over 3 items: 10 per item.
    CabecalhoDigitado c;
    c.VALOR_FRETE = dec("30");
    c.ITENS = dec("3");
    EXPECT_FALSE(calcularItem(i, c.fretePorItem(), relacao));
    EXPECT_EQ(i.TOTALLIQUIDO, dec("98"));
    EXPECT_EQ(i.CUSTOTOTAL, dec("11.80"));
    EXPECT_EQ(i.PRECO_VENDA_ATC, dec("14.16"));
    EXPECT_EQ(i.CUSTO_VAREJO, dec("1.18"));
    EXPECT_EQ(i.PRECO_VENDA, dec("1.77"));
    EXPECT_EQ(i.CONFIRM, QStringLiteral("S"));
    // The last argument is also an output: it came in as 1 and leaves with the item's relation.
    EXPECT_EQ(relacao, dec("10"));

    // A typed price gives its margin: wholesale over the invoice cost, retail over the retail cost.
    i.PRECO_VENDA_ATC = dec("14.75");
    precoAtacadoSaiu(i);
    EXPECT_EQ(i.MARGEM_ATAC, dec("29.50"));
    i.PRECO_VENDA = dec("2.36");
    precoVarejoSaiu(i);
    EXPECT_EQ(i.MARGEM, dec("100"));
    i.MARGEM = dec("10");
    margemVarejoSaiu(i);
    // 1.18 with 10 % added keeps its third decimal place; the price is not rounded at this stage.
    EXPECT_EQ(i.PRECO_VENDA, dec("1.298"));
    i.MARGEM_ATAC = dec("0");
    margemAtacadoSaiu(i);
    EXPECT_EQ(i.PRECO_VENDA_ATC, dec("11.80"));

    // An empty field or a zero divisor leaves both fields as they were.
    ItemDigitado vazio = i;
    vazio.MARGEM.reset();
    margemVarejoSaiu(vazio);
    EXPECT_EQ(vazio.PRECO_VENDA, i.PRECO_VENDA);
    // The copy is taken afresh once here; the changes after it pile up on the same item, so each
    // check relies on its own field being the one that stops the calculation.
    vazio = i;
    vazio.VALOR = dec("0");
    precoAtacadoSaiu(vazio);
    EXPECT_EQ(vazio.MARGEM_ATAC, i.MARGEM_ATAC);
    vazio.CUSTO_VAREJO = dec("0");
    precoVarejoSaiu(vazio);
    EXPECT_EQ(vazio.MARGEM, i.MARGEM);
    vazio.CUSTOTOTAL.reset();
    margemAtacadoSaiu(vazio);
    EXPECT_EQ(vazio.PRECO_VENDA_ATC, i.PRECO_VENDA_ATC);

    // Freight is the only amount set on this header, so it is the whole total. With zero items the
    // freight per item is zero instead of a division by zero.
    EXPECT_EQ(c.valorTotal(), dec("30"));
    c.ITENS = dec("0");
    EXPECT_EQ(c.fretePorItem(), dec("0"));
}

// A zero divisor ends the computation with a message. For the quantity, the net total is already
// updated by then (100 - 2 = 98), while the cost keeps the 7 planted above and neither price nor
// confirmation is filled in. For the relation, with no TOTAL computed, net total and cost both
// stay empty. criticarItemDigitado gives the same messages on its own, and also refuses an item
// without a value.
TEST(ItemDigitadoTeste, ZeroQuantityOrRelationStopsTheComputation)
{
    ItemDigitado i = itemExemplo();
    i.TOTAL = dec("100");
    i.QUANT = dec("0");
    i.CUSTOTOTAL = dec("7");
    Decimal relacao = dec("1");
    EXPECT_EQ(calcularItem(i, dec("10"), relacao), MsgInformeQuantidade);
    EXPECT_EQ(i.TOTALLIQUIDO, dec("98"));
    EXPECT_EQ(i.CUSTOTOTAL, dec("7"));
    EXPECT_FALSE(i.PRECO_VENDA);
    EXPECT_TRUE(i.CONFIRM.isEmpty());
    EXPECT_EQ(criticarItemDigitado(i), MsgInformeQuantidade);

    ItemDigitado r = itemExemplo();
    r.RELACAO = dec("0");
    EXPECT_EQ(calcularItem(r, dec("10"), relacao), MsgInformeRelacao);
    EXPECT_FALSE(r.TOTALLIQUIDO);
    EXPECT_FALSE(r.CUSTOTOTAL);
    EXPECT_EQ(criticarItemDigitado(r), MsgInformeRelacao);

    ItemDigitado semCusto = itemExemplo();
    semCusto.VALOR.reset();
    EXPECT_EQ(criticarItemDigitado(semCusto), MsgInformeCusto);
}

// The staged item holds a quantity's four places (1,235 kg of cheese, 0,3333 of a box) and a
// relation's two: more is refused by its field, never posted rounded.
TEST(ItemDigitadoTeste, MorePlacesThanTheStagedItemHoldsAreRefused)
{
    // The refusal is about decimal places, not size: 0.125 has three where a relation holds two,
    // while 1.235 fits the quantity's four. An empty `recusa` means the item is accepted.
    const struct {
        const char *quant, *relacao;
        std::optional<QString> recusa;
    } casas[] = {
        {"1.235", "1", std::nullopt},    {"0.3333", "12", std::nullopt},
        {"2", "0.125", MsgRelacaoCasas}, {"1.23", "12.5", std::nullopt},
    };
    for (const auto &c : casas) {
        ItemDigitado i = itemExemplo();
        i.QUANT = dec(c.quant);
        i.RELACAO = dec(c.relacao);
        EXPECT_EQ(criticarItemDigitado(i), c.recusa) << c.quant << " " << c.relacao;
    }
}

// With a third argument of zero, the first may be up to 0.02 away from the second on either side:
// 100.02 and 99.98 pass, 100.03 does not. With any other third argument in these cases the match
// is exact, against the second with or without the deduction. For 100 and 5, both 95 and 100 pass
// but 95.01 fails; for 100 and 0.03, 99.99 fails although it is only 0.01 from 100.
TEST(Totais, ItemsAgainstTheInvoice)
{
    const struct {
        const char *l, *d, *s;
        bool ok;
    } casos[] = {
        {"100", "0", "100.02", true}, {"100", "0", "100.03", false}, {"100", "0", "99.98", true},
        {"100", "5", "95", true},     {"100", "5", "100", true},     {"100", "5", "95.01", false},
        {"0", "0", "0", true},        {"100", "0.01", "99.99", true}, {"100", "0.03", "99.99", false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(totaisConferem(dec(c.s), dec(c.l), dec(c.d)), c.ok) << c.l << " " << c.d << " " << c.s;
}

// The rows overlap on purpose: 123 is both a code, once filled with zeros to eight characters, and
// another product's reference, and 789 is one product's reference and another's barcode. Only the
// order of the searches decides which one is returned, and the entry and the order differ in that
// order.
TEST_F(EntradaProdutosTeste, ProductByCodeThenReferenceThenBarcode)
{
    executar("INSERT INTO TBPRODUTOS (COD, DESCRICAO, REFERENCIA) VALUES ('00000123', 'CODIGO', 'X')");
    executar("INSERT INTO TBPRODUTOS (COD, DESCRICAO, REFERENCIA) VALUES ('00000200', 'REF 123', '123')");
    executar("INSERT INTO TBPRODUTOS (COD, DESCRICAO, REFERENCIA) VALUES ('00000300', 'REF 9', '000000123')");
    executar("INSERT INTO TBPRODUTOS (COD, DESCRICAO, REFERENCIA) VALUES ('00000400', 'REF', '789')");
    executar("INSERT INTO TBPRODUTOS (COD, DESCRICAO, BARRAS) VALUES ('00000500', 'BARRAS', '789')");
    executar("INSERT INTO TBPRODUTOS (COD, DESCRICAO, BARRAS) VALUES ('00000600', 'EAN', '7891234567895')");
    const struct {
        const char *texto, *entrada, *pedido;
    } casos[] = {
        {"123", "00000123", "00000123"},       // the code first, over a reference "123"
        {" 123 ", "00000123", "00000123"},
        {"000000123", "00000300", "00000300"}, // 9 characters: never a code
        {"789", "00000400", "00000500"},       // the entry tries the reference first, the order the barcode
        {"7891234567895", "00000600", "00000600"},
        {"78912345678951", "", ""},            // 14 characters
        {"1234567890123456", "", ""},          // wider than both columns: not bound, nothing found
        {"", "", ""},
    };
    for (const auto &c : casos) {
        const QString t = QString::fromLatin1(c.texto);
        EXPECT_EQ(Produtos::localizar(*db, t), QString::fromLatin1(c.entrada)) << c.texto;
        const auto p = localizarProdutoPedido(*db, t);
        // The order's search returns an optional and the entry's a string; turning no result into
        // an empty string lets one table serve both.
        EXPECT_EQ(p ? p->cod : QString(), QString::fromLatin1(c.pedido)) << c.texto;
    }
}

TEST_F(EntradaProdutosTeste, ProductDataAndEntryCfop)
{
    // Starting from the filled example shows that loading a product overwrites what was typed:
    // VALOR goes from 10 to the product's cost of 1, and the IPI of 0.50 and the discount of 2
    // return to zero.
    ItemDigitado i = itemExemplo();
    ASSERT_TRUE(PegarDadosDoProduto(*db, QStringLiteral("00000001"), i));
    EXPECT_EQ(i.VALOR, dec("1"));
    EXPECT_EQ(i.MARGEM, dec("50"));
    EXPECT_EQ(i.MARGEM_ATAC, dec("20"));
    EXPECT_EQ(i.RELACAO, dec("10"));
    EXPECT_EQ(i.REFERENCIA, QStringLiteral("PF-1"));
    EXPECT_EQ(i.UNDC, QStringLiteral("CX"));
    for (auto campo : {&ItemDigitado::IPIPC, &ItemDigitado::IPI, &ItemDigitado::TOTAL, &ItemDigitado::DESCONTO,
                       &ItemDigitado::TOTALLIQUIDO})
        EXPECT_EQ(i.*campo, dec("0"));
    // A product without a relation takes 1.
    ASSERT_TRUE(PegarDadosDoProduto(*db, QStringLiteral("00000002"), i));
    EXPECT_EQ(i.RELACAO, dec("1"));
    EXPECT_FALSE(PegarDadosDoProduto(*db, QStringLiteral("00000099"), i));

    // The answer depends on the CFOP's row, where ESTORNO S is accepted and E is not. A code
    // without a row, empty or too long, is simply refused.
    executar("INSERT INTO CFOP (CFOP, DESCRICAO, ESTORNO) VALUES ('5102', 'VENDA', 'S')");
    executar("INSERT INTO CFOP (CFOP, DESCRICAO, ESTORNO) VALUES ('1102', 'COMPRA', 'E')");
    EXPECT_TRUE(cfopDeEntrada(*db, QStringLiteral("5102")));
    EXPECT_FALSE(cfopDeEntrada(*db, QStringLiteral("1102")));
    EXPECT_FALSE(cfopDeEntrada(*db, QStringLiteral("")));
    EXPECT_FALSE(cfopDeEntrada(*db, QStringLiteral("999999")));
}

// The staged item is dated the 10th, the note's issue date, while the pending row is dated the
// 20th. CUSTO_UNT_VAREJO is the bare value over the relation, 10 / 10 = 1.00, unlike
// CUSTO_TOTAL_VR, which is 1.18 with the charges included. The second call passes false and adds
// an item but no second pending row. The staged total adds net totals, 98 + 98 = 196, and is zero
// for an unknown entry.
TEST_F(EntradaProdutosTeste, StagedItemIsStoredRoundedWithItsPendingRow)
{
    const std::int64_t id = estagiar(QStringLiteral("000100"), true);
    estagiar(QStringLiteral("000100"), false);
    EXPECT_EQ(linhas(QStringLiteral("SELECT ID, COD, ENTRADA, DATA, PRODUTO, QUANT, VALOR, TOTAL, FORNECEDOR, "
                                    "PRECO_VENDA_ATACADO, PRECO_VENDA_VAREJO, CUSTO_UNT_VAREJO, MARGEM_VAREJO, "
                                    "MARGEM_ATACADO, DESCRICAO, RELACAO, CFOP, IPI, FRETE, CUSTO_TOTAL_VR, "
                                    "CUSTO_TOTAL_ATC, AGREGADO, DESCONTO, TOTALLIQUIDO FROM TBENTRADAS_TEMP "
                                    "ORDER BY ID"))
                  .first(),
              QStringLiteral("%1|000001|000100|10/08/2018|00000001|10.0000|10|100|00000007|14.16|1.77|1.00|50.00|"
                             "20.00|CAIXA DE PARAFUSOS|10.00|5102|0.50|1.00|1.18|11.80|5.00||98.00")
                  .arg(id));
    EXPECT_EQ(linhas(QStringLiteral("SELECT COD, DATA, FORNECEDOR FROM TBENTRADAS_TEMP_CAB")),
              QStringList{QStringLiteral("000100|20/08/2018|00000007")});
    EXPECT_EQ(totalEstagiado(*db, QStringLiteral("000100")), dec("196"));
    EXPECT_EQ(itensEstagiados(*db, QStringLiteral("000100")).size(), 2u);

    excluirItemEstagiado(*db, id);
    EXPECT_EQ(totalEstagiado(*db, QStringLiteral("000100")), dec("98"));
    EXPECT_EQ(totalEstagiado(*db, QStringLiteral("000999")), dec("0"));
}

TEST_F(EntradaProdutosTeste, SavePostsTheStagedItemsOnce)
{
    estagiar(QStringLiteral("000100"), true);
    gravarEntradaDigitada(*db, cab, {});
    EXPECT_EQ(linhas(QStringLiteral("SELECT COD, DOCUMENTO, FORNECEDOR, VALOR, VALORLIQUIDO, SERIE, MODELO_NF, "
                                    "CHAVE_NFE, DATA_EMISSAO, DESTINACAO, PEDIDO, CFOP, VALOR_PIS FROM TBENTRADAS")),
              QStringList{QStringLiteral("000100|000047686|00000007|98.000|98.000|001|55|%1|10/08/2018|1|||").arg(Chave)});
    // Ten boxes of ten: 100 units in stock, at the item's costs and prices.
    EXPECT_EQ(valor(QStringLiteral("SELECT ESTUSO FROM TBPRODUTOS WHERE COD = '00000001'")), QStringLiteral("100.000"));
    // The plain columns take the retail figures per unit and those ending in _C the wholesale
    // figures per box.
    EXPECT_EQ(linhaDaConsulta(*db, QStringLiteral("SELECT CUSTO, PRECO, CUSTO_C, PRECO_C, ULTFORN FROM TBPRODUTOS "
                                                  "WHERE COD = '00000001'")),
              QStringLiteral("1.180|1.770|11.800|14.160|00000007"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBENTRADAS_TEMP")), QStringLiteral("0"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBENTRADAS_TEMP_CAB")), QStringLiteral("0"));

    // The same key again, even typed with blanks, is refused and writes nothing.
    CabecalhoDigitado outra = cab;
    outra.COD = QStringLiteral("000101");
    outra.CHAVE_NFE = QStringLiteral("3518 0834 1287 4500 0152 5500 1000 0476 8611 1893 4859");
    // FAIL() returns from the test instead of throwing, so the handler below cannot mistake it for
    // the expected refusal.
    try {
        gravarEntradaDigitada(*db, outra, {});
        FAIL() << "a repeated key was saved";
    } catch (const ErroGravacaoEntrada &e) {
        EXPECT_EQ(e.etapa(), ErroGravacaoEntrada::Etapa::ChaveRepetida);
        EXPECT_EQ(e.mensagem(), QStringLiteral("Já foi dada entrada nesta NFE!"));
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBENTRADAS")), QStringLiteral("1"));
    EXPECT_TRUE(chaveJaLancada(*db, outra.CHAVE_NFE));
}

// Another workstation saved the same note after this one checked the key: the save's own search
// refuses it.
TEST_F(EntradaProdutosTeste, KeySavedMeanwhileAtAnotherWorkstation)
{
    // The second connection plays the other workstation. The early check finds nothing, so only a
    // search made during the save can catch the key. The refusal must also leave this
    // workstation's staged item in place.
    auto outro = novaConexao();
    EXPECT_FALSE(chaveJaLancada(*db, Chave));
    CabecalhoDigitado dela = cab;
    dela.COD = QStringLiteral("000200");
    gravarEntradaDigitada(*outro, dela, {});
    estagiar(QStringLiteral("000100"), true);
    EXPECT_THROW(gravarEntradaDigitada(*db, cab, {}), ErroGravacaoEntrada);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBENTRADAS_TEMP WHERE ENTRADA = '000100'")), QStringLiteral("1"));
}

TEST_F(EntradaProdutosTeste, FailedPostingLeavesNoHeaderAndTheItemsPending)
{
    estagiar(QStringLiteral("000100"), true);
    executar("CREATE EXCEPTION EX_TESTE_ESTOQUE 'estoque bloqueado para teste'");
    // The trigger breaks the save at its item rows, after the header stage, so the empty
    // TBENTRADAS below proves that the header is undone with them. The database's own message has
    // to reach the user through the exception.
    executar("CREATE TRIGGER TG_TESTE_FALHA FOR TBENTRADASDET BEFORE INSERT AS BEGIN EXCEPTION EX_TESTE_ESTOQUE; END");
    try {
        gravarEntradaDigitada(*db, cab, {});
        FAIL() << "the posting did not fail";
    } catch (const ErroGravacaoEntrada &e) {
        EXPECT_EQ(e.etapa(), ErroGravacaoEntrada::Etapa::Produtos);
        EXPECT_TRUE(e.mensagem().contains(QStringLiteral("estoque bloqueado para teste"))) << e.what();
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBENTRADAS")), QStringLiteral("0"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBENTRADAS_TEMP")), QStringLiteral("1"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBESTOQUESDET")), QStringLiteral("0"));
    EXPECT_EQ(entradasPendentes(*db, QDate(2018, 8, 1)).size(), 1u);

    // The header refused by the database: "Notas", nothing written either.
    executar("DROP TRIGGER TG_TESTE_FALHA");
    CabecalhoDigitado longo = cab;
    longo.DOCUMENTO = QStringLiteral("12345678901");
    try {
        gravarEntradaDigitada(*db, longo, {});
        FAIL() << "a number wider than its column was saved";
    } catch (const ErroGravacaoEntrada &e) {
        EXPECT_EQ(e.etapa(), ErroGravacaoEntrada::Etapa::Notas);
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBENTRADAS")), QStringLiteral("0"));
    // This save succeeds without staging anything again, which shows that the item survived both
    // failures; 100 units, not more, show that neither failed try left stock behind.
    gravarEntradaDigitada(*db, cab, {});
    EXPECT_EQ(valor(QStringLiteral("SELECT ESTUSO FROM TBPRODUTOS WHERE COD = '00000001'")), QStringLiteral("100.000"));
}

// Reopening entry 000050 into 000100 copies its items and leaves the originals staged until the
// save. The copies keep every listed column but get their own COD and the current date, hence the
// clock moved to the 22nd.
TEST_F(EntradaProdutosTeste, ReopenedEntryIsCopiedWholeAndPostedOnce)
{
    estagiar(QStringLiteral("000050"), true);
    Ambiente::definirAgora(QDateTime(QDate(2018, 8, 22), QTime(9, 0)));
    EXPECT_EQ(linhas(QStringLiteral("SELECT COUNT(*) FROM TBENTRADAS_TEMP")), QStringList{"1"});

    const auto copias = LancarItens(*db, QStringLiteral("000100"), QStringLiteral("000050"));
    ASSERT_EQ(copias.size(), 1u);
    const QString colunas = QStringLiteral("PRODUTO, QUANT, LOTE, VALOR, TOTAL, FORNECEDOR, PRECO_VENDA_ATACADO, "
                                           "PRECO_VENDA_VAREJO, CUSTO_UNT_VAREJO, MARGEM_VAREJO, MARGEM_ATACADO, "
                                           "PRECO, DESCRICAO, RELACAO, CFOP, IPI, FRETE, CUSTO_TOTAL_VR, "
                                           "CUSTO_TOTAL_ATC, AGREGADO, DESCONTO, TOTALLIQUIDO");
    const QStringList origem = linhas(QStringLiteral("SELECT %1 FROM TBENTRADAS_TEMP WHERE ENTRADA = '000050'").arg(colunas));
    EXPECT_EQ(linhas(QStringLiteral("SELECT %1 FROM TBENTRADAS_TEMP WHERE ENTRADA = '000100'").arg(colunas)), origem);
    EXPECT_EQ(linhaDaConsulta(*db, QStringLiteral("SELECT COD, DATA FROM TBENTRADAS_TEMP WHERE ID = %1").arg(copias[0])),
              QStringLiteral("000002|22/08/2018"));
    EXPECT_EQ(totalEstagiado(*db, QStringLiteral("000100")), dec("98"));
    // Listed for another entry, not for the one it was reopened into.
    EXPECT_EQ(entradasPendentes(*db, QDate(2018, 8, 1)).size(), 1u);
    // The third argument hides the entries already reopened. The next check starts one day after
    // the pending date of the 20th and finds nothing.
    EXPECT_TRUE(entradasPendentes(*db, QDate(2018, 8, 1), {QStringLiteral("000050")}).empty());
    EXPECT_TRUE(entradasPendentes(*db, QDate(2018, 8, 21)).empty());

    // Naming 000050 makes the save clear its staged rows as well. Otherwise it would still be
    // listed as pending and could be posted a second time; the stock of 100 shows that originals
    // and copies were not both counted.
    gravarEntradaDigitada(*db, cab, {QStringLiteral("000050")});
    EXPECT_EQ(valor(QStringLiteral("SELECT ESTUSO FROM TBPRODUTOS WHERE COD = '00000001'")), QStringLiteral("100.000"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBENTRADAS_TEMP")), QStringLiteral("0"));
    EXPECT_TRUE(entradasPendentes(*db, QDate(2018, 8, 1)).empty());
    EXPECT_EQ(linhaDaConsulta(*db, QStringLiteral("SELECT CUSTOREAL, AGREGADO, IPI, FRETE FROM TBENTRADASDET")),
              QStringLiteral("1.18|5.00|0.50|1.00"));
}

// The starting date is inclusive, as the entry of the 20th is still listed. An entry whose
// supplier does not exist is listed too, with an empty name, instead of dropping out of the list.
TEST_F(EntradaProdutosTeste, PendingEntriesNewestFirstWithTheSupplierName)
{
    estagiar(QStringLiteral("000050"), true);
    Ambiente::definirAgora(QDateTime(QDate(2018, 8, 25), QTime(9, 0)));
    cab.FORNECEDOR = QStringLiteral("00000099"); // no such supplier
    estagiar(QStringLiteral("000060"), true);
    const auto lista = entradasPendentes(*db, QDate(2018, 8, 20));
    ASSERT_EQ(lista.size(), 2u);
    EXPECT_EQ(lista[0].COD, QStringLiteral("000060"));
    EXPECT_EQ(lista[0].NOME, QString());
    EXPECT_EQ(lista[1].COD, QStringLiteral("000050"));
    EXPECT_EQ(lista[1].NOME, QStringLiteral("PARAFUSOS SA"));
    EXPECT_EQ(lista[1].DATA, QDate(2018, 8, 20));
}
