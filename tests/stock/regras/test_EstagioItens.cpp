/*
 * Checks how the items of an NF-e note become staged stock items: the product link, quantities,
 * cost per sale unit, price, margin and CFOP. A test inserts the rows it needs, then hands plain
 * Item values to estagiar, which builds a note, runs prepararItens on it and returns the
 * ItemImportado rows. Decimals are compared as text with a fixed number of places, so a wrong
 * rounding shows as a different string. The importer and note are new in every call, while
 * products inserted earlier in the test are still found.
 */
#include "stock/regras/ImportacaoNFe.h"
#include "support/BancoTeste.h"
#include "support/Decimais.h"

#include <gtest/gtest.h>

using namespace estoque;

namespace {

QString tx(const std::optional<Decimal> &v, int casas = 2) { return v ? v->texto(casas) : QStringLiteral("null"); }

const QString Cnpj = QStringLiteral("11222333000181");

struct Item {
    QString cProd = QStringLiteral("A1"), cEAN, cEANTrib, uCom = QStringLiteral("UNIDADE"), uTrib = QStringLiteral("UNIDADE");
    const char *qCom = "1", *qTrib = "1", *vDesc = "0";
    double vUnTrib = 1, vUnCom = 1;
};

} // namespace

class EstagioItens : public BancoTeste {
protected:
    void produto(const char *cod, const char *barras, const char *preco, const char *embalagem = "0", int tr = 0,
                 const char *unidade = "UNIDADE")
    {
        // The first arg call fills %1 to %4 in one pass; each later call takes the lowest marker
        // left, so tr must come before unidade. A null barras becomes SQL NULL and an empty one
        // '', two blanks the barcode search has to pass over.
        executar(QStringLiteral("INSERT INTO TBPRODUTOS (COD, BARRAS, DESCRICAO, PRECO, QEMBALAGEM, TR, UNIDADE, "
                                "UNIDADE_C, UNCOMPRA) VALUES ('%1', %2, 'P %1', %3, %4, %5, '%6', 'CAIXA', 'CAIXA')")
                     .arg(QLatin1String(cod), barras ? QStringLiteral("'%1'").arg(QLatin1String(barras)) : QStringLiteral("NULL"),
                          QLatin1String(preco), QLatin1String(embalagem))
                     .arg(tr)
                     .arg(QLatin1String(unidade)));
    }

    // One note of the given items, staged with the options.
    std::vector<ItemImportado> estagiar(const std::vector<Item> &itens, const OpcoesPreco &opcoes = {}, int destinacao = 1)
    {
        // Each call starts with no notes from the call before. The assignment destroys the
        // previous importer, so nothing may still point into it; the returned items are a copy.
        imp = std::make_unique<ImportacaoNFe>(*db);
        nfe::NotaFiscal *nf = imp->NFe.NotasFiscais.Add();
        nf->NFe.Emit.CNPJCPF = Cnpj;
        int n = 0;
        for (const Item &i : itens) {
            auto *det = nf->NFe.Det.New();
            nfe::TProd &p = det->Prod;
            p.nItem = ++n;
            p.cProd = i.cProd;
            p.cEAN = i.cEAN;
            p.cEANTrib = i.cEANTrib;
            p.xProd = QStringLiteral("produto de teste");
            p.CFOP = QStringLiteral("5102");
            p.uCom = i.uCom;
            p.uTrib = i.uTrib;
            p.qCom = dec(i.qCom);
            p.qTrib = dec(i.qTrib);
            p.vDesc = dec(i.vDesc);
            p.vUnCom = i.vUnCom;
            p.vUnTrib = i.vUnTrib;
        }
        NotaEmImportacao nota;
        nota.cnpjFornecedor = Cnpj;
        nota.uid = QStringLiteral("UID");
        nota.mesmoEstado = true;
        fb::Transacao t(*db, fb::OpcoesTransacao::leitura());
        // prepararItens fills nota.itens and needs no more than a read transaction here. A refused
        // item throws ErroImportacao from this line, so the commit is skipped and the test gets
        // the exception.
        imp->prepararItens(t, nota, destinacao, opcoes);
        t.commit();
        return nota.itens;
    }

    std::unique_ptr<ImportacaoNFe> imp;
};

// Which product an item is: a real barcode of cEAN, else of cEANTrib; blanks and "SEM GTIN" never match.
TEST_F(EstagioItens, BarcodesFindTheProductAndBlanksFindNone)
{
    produto("00000001", "7890000000017", "5.00");
    produto("00000002", "17890000000014", "9.00");
    produto("00000003", nullptr, "1.00");
    produto("00000004", "", "1.00");
    // Three products share a barcode and are inserted as 31, 32, 30. The expected 32 is neither
    // the first nor the last row written, so it has to be picked by its code.
    produto("00000031", "7890000000314", "1.00");
    produto("00000032", "7890000000314", "2.00");
    produto("00000030", "7890000000314", "3.00");
    struct Caso {
        const char *cEAN, *cEANTrib, *cod, *barras;
    } casos[] = {
        {"7890000000017", "", "00000001", "7890000000017"},
        {"7890000000314", "", "00000032", "7890000000314"}, // a shared barcode: the highest code
        {"SEM GTIN", "17890000000014", "00000002", "17890000000014"},
        {"17890000000099", "17890000000014", "00000002", "17890000000014"}, // equal lengths: cEANTrib
        {"17890000000099", "7890000000017", "00000001", "17890000000099"},  // the longer code is the barcode
        {"sem gtin", "SEM GTIN", "", ""},
        {"", "", "", ""},
        {"   ", "  ", "", ""},
    };
    for (const Caso &c : casos) {
        Item i;
        i.cEAN = QString::fromLatin1(c.cEAN);
        i.cEANTrib = QString::fromLatin1(c.cEANTrib);
        const ItemImportado r = estagiar({i}).at(0);
        EXPECT_EQ(r.CODPRODUTO, QString::fromLatin1(c.cod)) << c.cEAN << "/" << c.cEANTrib;
        EXPECT_EQ(r.BARRAS, QString::fromLatin1(c.barras)) << c.cEAN;
        EXPECT_EQ(r.CADASTAR, *c.cod ? QStringLiteral("N") : QStringLiteral("S"));
    }
    // The 14-digit cEAN found nothing; the product of cEANTrib gives the price.
    Item i;
    i.cEAN = QStringLiteral("17890000000099");
    i.cEANTrib = QStringLiteral("17890000000014");
    i.vUnTrib = 4.5;
    EXPECT_EQ(estagiar({i}).at(0).PRECO_DE_VENDA.texto(2), QStringLiteral("9.00"));
    // Price 9.00 over a cost of 4.50: (9.00 - 4.50) / 4.50 = 100%.
    EXPECT_EQ(estagiar({i}).at(0).MARGEM.texto(2), QStringLiteral("100.00"));
}

// The 25-letter supplier code must reach both the item and the map lookup uncut. The item has no
// barcode, so its link has to come from the TBENTRADAS_AX row; the first ten letters alone must
// not match that row.
TEST_F(EstagioItens, WholeSupplierCodeMeetsItsMapRow)
{
    produto("00000007", nullptr, "3.00");
    const QString longo = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY");
    executar(QStringLiteral("INSERT INTO TBENTRADAS_AX (ID, FORNECEDOR, COD_PROD_FORN, CODPRODUTO, RELACAO) "
                            "VALUES (1, '%1', '%2', '00000007', 1)").arg(Cnpj, longo));
    Item i;
    i.cProd = longo;
    const ItemImportado r = estagiar({i}).at(0);
    EXPECT_EQ(r.PRODUTO, longo);
    EXPECT_EQ(r.CODPRODUTO, QStringLiteral("00000007"));
    EXPECT_EQ(r.PRECO_DE_VENDA.texto(2), QStringLiteral("3.00"));
    EXPECT_EQ(r.UND_G, QStringLiteral("CAIXA"));
    i.cProd = longo.left(10);
    EXPECT_EQ(estagiar({i}).at(0).CODPRODUTO, QString());
}

// Quantities, relation types and the cost per sale unit.
TEST_F(EstagioItens, RelationTypeSpreadsTheCostOverSaleUnits)
{
    // Type 2 multiplies the quantity by the pack and type 3 divides by it. 10 boxes of 12 at 24.00
    // give 120 units at 24.00 / 12 = 2.00; 1 unit at 5.80 with a pack of 5 gives 1 / 5 = 0.20 at
    // 5.80 × 5 = 29.00. A pack of 0 under type 2 leaves quantity and cost as they are. Type 4 ends
    // with quantity, relation and type null, and the note's cost kept.
    produto("00000010", "7890000000109", "3.00", "12", 2);
    produto("00000011", "7890000000116", "1.00", "6", 2);
    produto("00000012", "7890000000123", "1.00", "5", 3);
    produto("00000013", "7890000000130", "1.00", "0", 2);
    produto("00000014", "7890000000147", "1.00", "5", 4);
    struct Caso {
        const char *barras, *qCom, *qTrib;
        double vUnTrib;
        const char *qntVenda, *relacaoV, *valorUnd, *tr;
    } casos[] = {
        {"7890000000109", "10", "10", 24.00, "120.00", "12.0000", "2.0000", "2"},
        {"7890000000116", "1", "1", 5.80, "6.00", "6.0000", "0.9667", "2"},
        {"7890000000123", "1", "1", 5.80, "0.20", "5.0000", "29.0000", "3"},
        {"7890000000130", "1", "1", 5.80, "1.00", "0.0000", "5.8000", "2"},
        {"7890000000147", "1", "1", 5.80, "null", "null", "5.8000", "null"},
    };
    for (const Caso &c : casos) {
        Item i;
        i.cEAN = QString::fromLatin1(c.barras);
        i.qCom = c.qCom;
        i.qTrib = c.qTrib;
        i.vUnTrib = c.vUnTrib;
        const ItemImportado r = estagiar({i}).at(0);
        EXPECT_EQ(tx(r.QNT_EST_VENDA), QString::fromLatin1(c.qntVenda)) << c.barras;
        EXPECT_EQ(tx(r.RELACAO_UNDT_UNDV, 4), QString::fromLatin1(c.relacaoV)) << c.barras;
        EXPECT_EQ(r.VALORUND.texto(4), QString::fromLatin1(c.valorUnd)) << c.barras;
        EXPECT_EQ(r.TR ? QString::number(*r.TR) : QStringLiteral("null"), QString::fromLatin1(c.tr)) << c.barras;
    }
}

TEST_F(EstagioItens, QuantitiesDiscountAndZeros)
{
    Item i;
    // RELACAO is qTrib / qCom = 1 / 12 = 0.0833, shown as 0.08. The quantity staged is qTrib, 1,
    // not the 12 of qCom.
    i.qCom = "12";
    i.qTrib = "1";
    i.uCom = QStringLiteral("UN");
    i.uTrib = QStringLiteral("CAIXA C/12");
    ItemImportado r = estagiar({i}).at(0);
    EXPECT_EQ(r.RELACAO.texto(2), QStringLiteral("0.08"));
    EXPECT_EQ(r.QUANTIDADE.texto(2), QStringLiteral("1.00"));
    EXPECT_EQ(r.UND_G, QString()); // "UN" is no unit name
    EXPECT_EQ(r.UND, QStringLiteral("CAIXA C/12"));

    // A fresh Item drops the units and quantities of the case before. vDesc belongs to the whole
    // line: 10 over 4 units takes 2.50 off each 5.00.
    i = Item{};
    i.vUnTrib = 5.00;
    i.vDesc = "10";
    i.qTrib = "4";
    i.qCom = "4";
    EXPECT_EQ(estagiar({i}).at(0).VALORUND.texto(2), QStringLiteral("2.50"));
    OpcoesPreco ignorar;
    ignorar.ignorarDesconto = true;
    EXPECT_EQ(estagiar({i}, ignorar).at(0).VALORUND.texto(2), QStringLiteral("5.00"));

    i = Item{};
    // A cost of zero has no margin ratio, so the item must come back with 0.00 instead of a
    // division by zero.
    i.vUnTrib = 0;
    r = estagiar({i}).at(0);
    EXPECT_EQ(r.MARGEM.texto(2), QStringLiteral("0.00"));
    EXPECT_EQ(r.PRECO_DE_VENDA.texto(2), QStringLiteral("0.00"));
}

// A note's quantities are staged with their four places (1,244 kg of chicken, 0,3333 of a box);
// the stock an item adds keeps a movement's three, rounded once, half up, and its cost per sale
// unit comes from the exact quantities. A quantity of 0 or less, or one whose stock rounds to
// nothing, is refused by its item, nothing staged.
TEST_F(EstagioItens, NoteQuantitiesKeepFourPlacesAndTheStockThree)
{
    produto("00000030", "7890000000307", "1.00", "3", 3);
    produto("00000031", "7890000000314", "3.00", "12", 2);
    // A case with a mensagem expects a refusal, the others a staged item. 0.0005 sits on the
    // rounding edge and becomes 0.001, while 0.0004 becomes 0.000 and is refused. The cost for
    // 0.0005 stays 80.00; worked from the rounded stock it would be 80.00 × 0.0005 / 0.001 =
    // 40.00. In the same way, a unit from a pack of 3 costs 10.00 × 3 = 30.00, not 10.00 / 0.333 =
    // 30.03.
    struct Caso {
        const char *barras, *qCom, *mensagem, *quantidade, *qntVenda, *valorUnd;
        double vUnTrib;
    } casos[] = {
        {"", "1.244", "", "1.2440", "1.244", "13.9000", 13.90},
        {"", "9.192", "", "9.1920", "9.192", "2.5000", 2.50},
        {"", "11.002", "", "11.0020", "11.002", "1.0000", 1.00},
        {"", "0.0005", "", "0.0005", "0.001", "80.0000", 80.00},
        {"7890000000314", "0.3333", "", "0.3333", "4.000", "2.0000", 24.00}, // 3,9996 units of a box of 12
        {"7890000000307", "1", "", "1.0000", "0.333", "30.0000", 10.00},     // a third of a pack of 3
        {"", "0", "Item 1 (produto de teste): a quantidade 0 não é maior que zero", "", "", "", 1},
        {"", "-2", "Item 1 (produto de teste): a quantidade -2 não é maior que zero", "", "", "", 1},
        {"", "0.0004", "Item 1 (produto de teste): a quantidade 0,0004 não chega a 0,001 na unidade de venda, a menor "
                       "que o estoque guarda", "", "", "", 1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.qCom);
        Item i;
        i.cEAN = QString::fromLatin1(c.barras);
        i.qCom = c.qCom;
        i.qTrib = c.qCom;
        i.vUnTrib = c.vUnTrib;
        if (*c.mensagem) {
            try {
                estagiar({i});
                ADD_FAILURE() << c.qCom << " was staged";
            } catch (const ErroImportacao &e) {
                EXPECT_EQ(e.mensagem(), QString::fromUtf8(c.mensagem));
            }
            continue;
        }
        const ItemImportado r = estagiar({i}).at(0);
        EXPECT_EQ(r.QUANTIDADE.texto(4), QString::fromLatin1(c.quantidade));
        EXPECT_EQ(r.QNT_UND_G.texto(4), QString::fromLatin1(c.quantidade));
        EXPECT_EQ(r.QXML.texto(4), QString::fromLatin1(c.quantidade));
        // The expected text has three places and the added 0 is the fourth, so 3.9996 left
        // unrounded would fail against 4.0000.
        EXPECT_EQ(tx(r.QNT_EST_VENDA, 4), QString::fromLatin1(c.qntVenda) + u'0');
        EXPECT_EQ(r.VALORUND.texto(4), QString::fromLatin1(c.valorUnd));
    }
}

TEST_F(EstagioItens, MarginOptionsAndRounding)
{
    produto("00000020", "7890000000208", "15.00");
    Item novo;
    novo.cProd = QStringLiteral("N1");
    novo.vUnTrib = 8.00;
    Item vinculado = novo;
    vinculado.cProd = QStringLiteral("V1");
    vinculado.cEAN = QStringLiteral("7890000000208");

    // No margin option: unlinked at cost, linked at its product's price.
    auto rs = estagiar({novo, vinculado});
    EXPECT_EQ(rs[0].PRECO_DE_VENDA.texto(2), QStringLiteral("8.00"));
    EXPECT_EQ(rs[0].MARGEM.texto(2), QStringLiteral("0.00"));
    EXPECT_EQ(rs[1].PRECO_DE_VENDA.texto(2), QStringLiteral("15.00"));
    EXPECT_EQ(rs[1].MARGEM.texto(2), QStringLiteral("87.50"));

    OpcoesPreco o;
    // A margin of 30% prices both items at 8.00 × 1.30 = 10.40, replacing even the linked
    // product's 15.00. apenasNovos then keeps the margin to unlinked items.
    o.margem = true;
    o.valorMargem = dec("30");
    rs = estagiar({novo, vinculado}, o);
    EXPECT_EQ(rs[0].PRECO_DE_VENDA.texto(2), QStringLiteral("10.40"));
    EXPECT_EQ(rs[1].PRECO_DE_VENDA.texto(2), QStringLiteral("10.40"));
    o.apenasNovos = true;
    rs = estagiar({novo, vinculado}, o);
    EXPECT_EQ(rs[0].PRECO_DE_VENDA.texto(2), QStringLiteral("10.40"));
    EXPECT_EQ(rs[1].PRECO_DE_VENDA.texto(2), QStringLiteral("15.00"));

    // The margin and apenasNovos set above still apply. 10.40 goes up to 10.99, and MARGEM is
    // worked back from the rounded price: 2.99 / 8.00 = 37.375%, shown as 37.38.
    o.arredondar = EscolhaArredondamento::X99;
    rs = estagiar({novo}, o);
    EXPECT_EQ(rs[0].PRECO_DE_VENDA.texto(2), QStringLiteral("10.99"));
    EXPECT_EQ(rs[0].MARGEM.texto(2), QStringLiteral("37.38"));
}

TEST_F(EstagioItens, RowKeysCfopAndFixedColumns)
{
    executar(QStringLiteral("INSERT INTO TBTRIBUTACAO (ID, TIPO, CFOP_NOTA_ENTRADA, CFOP_ENTRADA) VALUES (1, 1, '5102', '1403')"));
    auto rs = estagiar({Item{}, Item{}});
    // Two equal items stay two rows. The ASSERT ends the test if one is missing, because rs[1] is
    // read next.
    ASSERT_EQ(rs.size(), 2u);
    EXPECT_EQ(rs[1].ID, rs[0].ID + 1);
    EXPECT_EQ(rs[0].CFOP_ENTRADA, QStringLiteral("1403"));
    EXPECT_EQ(rs[0].DESCRICAO, QStringLiteral("PRODUTO DE TESTE"));
    EXPECT_EQ(rs[0].ID_ENTRADA, QStringLiteral("UID"));
    EXPECT_EQ(rs[0].USARBARRAS, QStringLiteral("S"));
    EXPECT_EQ(rs[0].ALTUALIZAR_DESCRICAO, QStringLiteral("N"));
    // With destinacao 3 the same item gets 1556, although the row mapping 5102 to 1403 is still
    // there.
    EXPECT_EQ(estagiar({Item{}}, {}, 3).at(0).CFOP_ENTRADA, QStringLiteral("1556"));
    const auto colunas = rs[0].colunas();
    EXPECT_EQ(colunas.size(), 91); // every column of the table but DATAHORA
    EXPECT_FALSE(colunas.value(QStringLiteral("BARRAS")).isValid());
}
