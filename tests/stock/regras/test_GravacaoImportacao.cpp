/*
 * Runs the saving of imported electronic invoices (NF-e) against a test database: notes are opened
 * into rows held in memory, the rows are adjusted as a user would, the save writes them, and SQL
 * reads back products, supplier code map, entries and stock. The rows stay reachable through the
 * import object, so codes the save assigns are read from the rows that were staged. Seed products
 * and map rows therefore go in before the opening when a test wants it to link them. Further cases
 * break the save on purpose, by a trigger, a lock or missing values, and compare table counts
 * before and after.
 */
#include "stock/regras/EntradaProdutos.h"
#include "stock/regras/GravacaoImportacao.h"
#include "support/BancoTeste.h"
#include "support/Consultas.h"
#include "stock/NotasDeTeste.h"

#include <QFile>
#include <QTemporaryDir>

using namespace estoque;

namespace {

// Defaults the save falls back on for the sale side of a product. With forcar off, cfopVenda does
// not decide: an entry CFOP without a usable table row gives 5405, as the taxation test shows,
// while the CSOSN and the PIS and COFINS codes do come from here.
ConfiguracaoProdutos configuracao(bool forcar = false)
{
    ConfiguracaoProdutos c;
    c.forcarCfop = forcar;
    c.cfopVenda = QStringLiteral("5102");
    c.csosnVenda = QStringLiteral("102");
    c.cstPisVenda = QStringLiteral("49");
    c.cstCofinsVenda = QStringLiteral("49");
    return c;
}

// Every table the save writes, counted: what a save that failed must leave as it was.
const char *const TabelasDaGravacao[] = {"TBENTRADAS",    "TBENTRADASDET", "TBPRODUTOS", "TBPRODUTO_IMPXML",
                                         "TBENTRADAS_AX", "NCM",           "TBFORN",     "TBESTOQUESDET"};

} // namespace

class GravacaoImportacao : public BancoTeste {
protected:
    // The company row is added after the base set-up, so it is in place before a test of this
    // fixture opens a note.
    void SetUp() override
    {
        BancoTeste::SetUp();
        executar(QStringLiteral("INSERT INTO TB_SPEDF_EMPRESA (ID, NOME_EMPRESA, COD_MUNICIPIO) VALUES (1, 'LOJA', 3550308)"));
    }

    // Columns come back joined by '|', as in "12.000|24.000|2.000". Returning std::string lets the
    // expectations be plain literals or joined lists.
    std::string linha(const QString &sql) { return linhaDaConsulta(*db, sql).toStdString(); }
    QStringList linhas(const QString &sql) { return linhasDaConsulta(*db, sql); }

    // Gives one text such as "TBENTRADAS=0 TBENTRADASDET=0 ...", so a single comparison covers the
    // tables of the list and a mismatch names the table. Only row counts are seen: a changed
    // column in an existing row has to be checked separately.
    QString contagens()
    {
        QStringList r;
        // A table name cannot be a query parameter, so it is put into the statement text; it comes
        // from the constant list above.
        for (const char *t : TabelasDaGravacao)
            r << QLatin1String(t) + u'=' + valor(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(t)));
        return r.join(u' ');
    }

    // The note opened as the window opens it, each new row given a sale unit as F9 would.
    std::unique_ptr<ImportacaoNFe> abrir(const QString &arquivo, int destinacao = 1)
    {
        auto imp = std::make_unique<ImportacaoNFe>(*db);
        // EXPECT is used because ASSERT only works in functions returning void; a refused note
        // marks the test as failed but the helper goes on. The fixed date is the one the entry
        // items later show as 12/12/2026.
        EXPECT_FALSE(imp->abrir(arquivo, destinacao, QDate(2026, 12, 12)).recusada);
        for (auto &n : imp->notas())
            for (auto &r : n.itens) {
                // Only empty fields are filled, so a row linked to an existing product keeps the
                // units and price it was opened with. Tests that depend on a product's own units
                // rely on this.
                if (r.UND_EST_VENDA.isEmpty())
                    r.UND_EST_VENDA = QStringLiteral("UNIDADE");
                if (r.UND_G.isEmpty())
                    r.UND_G = QStringLiteral("CAIXA");
                // A row with price zero would be turned down by criticarImportacao, so rows
                // without a price get 10.
                if (r.PRECO_DE_VENDA.zero())
                    r.PRECO_DE_VENDA = Decimal::deInteiro(10);
            }
        return imp;
    }

    // Two products every item of the note is linked to, through the supplier's code map.
    void vincularTodos(ImportacaoNFe &imp)
    {
        // Inserts one product per row and ties the row to it in memory by setting CODPRODUTO; no
        // TBENTRADAS_AX row is written here, so a test that wants one adds it itself.
        for (auto &n : imp.notas())
            for (auto &r : n.itens) {
                // Item 1 becomes 90000001: eight characters, and far from the codes the counter
                // hands out, which start at 00000001. Rows with the same ITEM in two notes would
                // get the same code.
                const QString cod = QStringLiteral("9%1").arg(r.ITEM, 7, 10, QLatin1Char('0'));
                executar(QStringLiteral("INSERT INTO TBPRODUTOS (COD, DESCRICAO, REFERENCIA, UNIDADE) VALUES ('%1', "
                                        "'ANTIGO', 'REF%2', 'UNIDADE')")
                             .arg(cod)
                             .arg(r.ITEM));
                r.CODPRODUTO = cod;
                // Rows without a product are staged with 'S', to be registered; a linked row has
                // to say 'N', or it would still be marked as a new product.
                r.CADASTAR = QStringLiteral("N");
            }
    }
};

TEST(AbreviarUnidade, NamesAndOthers)
{
    // The look-up goes from a unit's name to its code. "Caixa" gives CX, but "CX" is itself a code
    // and not a name, so it ends in the fallback UN just as the empty text does.
    const std::pair<const char *, const char *> casos[] = {
        {"Caixa", "CX"}, {"LITRO", "L"}, {"CX", "UN"}, {"", "UN"}, {"metro cubico", "M3"}, {"UNIDADE", "UN"}};
    for (const auto &[nome, codigo] : casos)
        EXPECT_EQ(AbreviarUnidade(QString::fromUtf8(nome)), QString::fromLatin1(codigo)) << nome;
    // Four words of 4, 7, 5 and 4 characters; one or two words come back trimmed.
    EXPECT_EQ(AbreviaNome(QStringLiteral("CAFE TORRADO MOIDO PURO")), QStringLiteral("CAFE TOR MOI PURO"));
    EXPECT_EQ(AbreviaNome(QStringLiteral("  ARROZ   ")), QStringLiteral("ARROZ"));
    EXPECT_EQ(AbreviaNome(QStringLiteral("ARROZ INTEGRAL")), QStringLiteral("ARROZ INTEGRAL"));
}

TEST_F(GravacaoImportacao, SaleTaxationFromTheTableOrTheDefaults)
{
    // A complete row for entry CFOP 6102. Its values, 5102 and 500, differ from the fallbacks 5405
    // and 102, so a result shows whether the table was used.
    executar(QStringLiteral("INSERT INTO TBTRIBUTACAO (ID, REGIME, TIPO, CFOP_NOTA_ENTRADA, CFOP_VENDA, CST_CSOSN_VENDA) "
                            "VALUES (1, 1, 1, '6102', '5102', '500')"));
    // The row matches the CFOP 6403 but its sale columns are null, which must count as no value
    // and lead to 5405 and 102.
    executar(QStringLiteral("INSERT INTO TBTRIBUTACAO (ID, REGIME, TIPO, CFOP_NOTA_ENTRADA, CFOP_VENDA, CST_CSOSN_VENDA) "
                            "VALUES (2, 1, 1, '6403', NULL, NULL)"));
    // Same shape but with REGIME 2: a search for 6101 must pass it over, so neither 5101 nor 101
    // may come back.
    executar(QStringLiteral("INSERT INTO TBTRIBUTACAO (ID, REGIME, TIPO, CFOP_NOTA_ENTRADA, CFOP_VENDA, CST_CSOSN_VENDA) "
                            "VALUES (3, 2, 1, '6101', '5101', '101')"));
    struct Caso {
        bool forcar;
        const char *cfop, *venda, *csosn;
    } casos[] = {
        {false, "6102", "5102", "500"}, {false, "6403", "5405", "102"}, // a row without values
        {false, "6101", "5405", "102"},                                  // another regime only
        {false, "9999", "5405", "102"}, {true, "6102", "5102", "102"},
    };
    fb::Transacao t(*db);
    for (const Caso &c : casos) {
        ConfiguracaoProdutos cfg = configuracao(c.forcar);
        // 5101 is neither the table's sale CFOP for 6102 (5102) nor the fallback (5405), so it can
        // only have come from the setting. The venda column of the forced case is not used for the
        // comparison.
        if (c.forcar)
            cfg.cfopVenda = QStringLiteral("5101");
        EXPECT_EQ(BuscarTributacao(t, QStringLiteral("CFOP"), QLatin1String(c.cfop), cfg),
                  c.forcar ? QStringLiteral("5101") : QString::fromLatin1(c.venda))
            << c.cfop;
        // Forcing covers the CSOSN too: entry CFOP 6102 has 500 in the table, yet the forced case
        // expects the default 102.
        EXPECT_EQ(BuscarTributacao(t, QStringLiteral("CSOSN"), QLatin1String(c.cfop), cfg), QString::fromLatin1(c.csosn))
            << c.cfop;
    }
}

// New items of a note for raw material: products as the table, map rows, one NCM row per code,
// entry items and stock, all in one save.
TEST_F(GravacaoImportacao, NewItemsBecomeProductsItemsAndStock)
{
    // One NCM code exists before the import, so the counts below can tell "added once" from "added
    // again". Whether the note uses that code does not matter: the expected total adds one only if
    // it does not.
    executar(QStringLiteral("INSERT INTO NCM (DESCRICAO, NCMCOD) VALUES ('JA CADASTRADO', '84099190')"));
    // Destination 2 shows in the product as MATPRIMA 'S', with ITEMCONSUMO and IMOBILIZADO 'N'.
    auto imp = abrir(arquivoXml(ProcSC), 2);
    auto &itens = imp->notas().at(0).itens;
    ASSERT_GE(itens.size(), 2u);
    // Several items may share an NCM code, so the expected number of rows is taken from the
    // distinct codes and not from the number of items.
    QSet<QString> ncms;
    for (const auto &r : itens) {
        ASSERT_EQ(r.CADASTAR, QStringLiteral("S"));
        ncms.insert(r.NCM);
    }
    // The first row gets values that are easy to recognise, so each can be followed into its
    // column; the other rows keep what the opening and the helper gave them.
    itens[0].MARGEM = Decimal::deInteiro(30);
    itens[0].REFERENCIA = QStringLiteral("REF-1");
    // Mixed case on purpose: the product keeps UNIDADE as "Caixa", while the short code UND is
    // looked up and becomes CX. FARDO likewise becomes FD in UNDC.
    itens[0].UND_EST_VENDA = QStringLiteral("Caixa");
    itens[0].UND_G = QStringLiteral("FARDO");
    itens[0].CEST = QStringLiteral("0100100");
    itens[0].TR = 2;
    // With TR 2 this 12 is stored as the package quantity, read back as QEMBALAGEM 12.0000 in both
    // the product and the entry item.
    itens[0].RELACAO_UNDT_UNDV = Decimal::deInteiro(12);

    ASSERT_FALSE(criticarImportacao(imp->notas(), ModoGravacao::Janela));
    const QStringList entradas = imp->GravarImportacao(configuracao(), ModoGravacao::Janela);
    // The entry code is read from the header after the save and must be the single code the save
    // returned.
    const QString entrada = imp->notas()[0].cabecalho.COD;
    EXPECT_EQ(entradas, QStringList{entrada});

    const int n = int(itens.size());
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBPRODUTOS")), QString::number(n));
    // The staged rows keep their 'S' after the save but now carry the code of the product made
    // from them.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBPRODUTO_IMPXML WHERE CODPRODUTO IS NOT NULL AND CADASTAR = 'S'")),
              QString::number(n));
    const ItemImportado &r = itens[0];
    EXPECT_FALSE(r.CODPRODUTO.isEmpty());
    // The expected list pairs with the selected columns by position, so a column added to one side
    // needs its value at the same place in the other. COALESCE makes a null GRUPO visible as
    // "nulo", which tells it apart from the empty text expected in CODGRADE.
    EXPECT_EQ(linha(QStringLiteral("SELECT DESCRICAO, DESCABREV, REFERENCIA, NCM, CEST, TR, RELACAO, QEMBALAGEM, UNCOMPRA, "
                                   "UNIDADE, UNIDADE_C, UND, UNDC, CUSTO, CUSTO_C, PRECO, MARGEM, CFOP, CSON, CSTPIS, "
                                   "CSTCOFINS, ITEMCONSUMO, IMOBILIZADO, MATPRIMA, ATIVO, SERVICO, PESAVEL, PROMOCAO, "
                                   "GRADE, PRODUCAO, TRUNCA_ARREDONDA, CODGRADE, ESTOQUEMIN, MARGEM_C, COALESCE(GRUPO, 'nulo') "
                                   "FROM TBPRODUTOS WHERE COD = '%1'")
                       .arg(r.CODPRODUTO)),
              QStringList({r.DESCRICAO, AbreviaNome(r.DESCRICAO), "REF-1", r.NCM, "0100100", "2",
                           relacaoDoProduto(r).value_or(Decimal::deInteiro(1)).texto(3),
                           "12.0000", r.UND, "Caixa", "FARDO", "CX", "FD", r.VALORUND.texto(3), r.VALORUND.texto(3),
                           r.PRECO_DE_VENDA.texto(3), "30.000", "5405", "102", "49", "49", "N", "N", "S", "S", "N", "N",
                           "N", "N", "T", "T", "", "0.000", "0.000", "nulo"})
                  .join(u'|').toStdString());
    // Codes drawn as one block of the counter.
    EXPECT_EQ(valor(QStringLiteral("SELECT MAX(COD) FROM TBPRODUTOS")), QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0')));

    // One map row per item under the note's supplier, with ratio 1, so the next note of this
    // supplier finds the products by the supplier's codes.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBENTRADAS_AX WHERE FORNECEDOR = '%1' AND RELACAO = 1")
                        .arg(imp->notas()[0].cnpjFornecedor)),
              QString::number(n));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBENTRADAS_AX WHERE COD_PROD_FORN = '%1' AND CODPRODUTO = '%2'")
                        .arg(r.PRODUTO, r.CODPRODUTO)),
              QStringLiteral("1"));
    // Each code once; the one already there not again.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM NCM")), QString::number(ncms.size() + (ncms.contains(QStringLiteral("84099190")) ? 0 : 1)));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM NCM WHERE NCMCOD = '84099190'")), QStringLiteral("1"));
    // Equal counts with and without DISTINCT mean that two items sharing a new NCM code did not
    // insert it twice.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(DISTINCT NCMCOD) FROM NCM WHERE DESCRICAO = 'IMPORTACAO DO XML'")),
              valor(QStringLiteral("SELECT COUNT(*) FROM NCM WHERE DESCRICAO = 'IMPORTACAO DO XML'")));

    // QUANT and VALOR are in the purchase unit, QNT_UND_VENDA and CUSTO_UND_VENDA in the sale
    // unit. VALOR and TOTAL are compared as floating-point text, which QString::number cuts to six
    // significant digits; the others are compared with their fixed places.
    EXPECT_EQ(linha(QStringLiteral("SELECT COD, DATA, PRODUTO, QUANT, VALOR, TOTAL, PRECO_VENDA, CFOP_PROD, UND, RELACAO, "
                                   "QEMBALAGEM, QNT_UND_VENDA, CUSTO_UND_VENDA, QNT_UND_TRIBUTACAO, TIPO, LANCADO "
                                   "FROM TBENTRADASDET WHERE PRODUTO = '%1'")
                       .arg(r.CODPRODUTO)),
              QStringList({"000000", "12/12/2026", r.CODPRODUTO, r.QNT_UND_G.texto(4),
                           QString::number(r.VALOR_UND_G.paraDouble()),
                           QString::number((r.QNT_UND_G * r.VALOR_UND_G).paraDouble()), r.PRECO_DE_VENDA.texto(3), r.CFOP,
                           "FARDO", r.RELACAO.texto(2), "12.0000", r.QNT_EST_VENDA->texto(3), r.VALORUND.texto(2),
                           r.QXML.texto(4), "X", "S"})
                  .join(u'|').toStdString());
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBENTRADASDET WHERE ENTRADA = '%1'").arg(entrada)), QString::number(n));
    // Stock in sale units, one movement per item.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBESTOQUESDET WHERE MOVIMENTO = '%1'").arg(entrada)),
              QString::number(n));
    // The product is new, so its only movement starts from zero and the balance is the quantity
    // entered.
    EXPECT_EQ(valor(QStringLiteral("SELECT ESTOQUE FROM TBESTOQUESDET WHERE PRODUTO = '%1'").arg(r.CODPRODUTO)),
              r.QNT_EST_VENDA->texto(2));
}

// A product bought in boxes of 12 keeps RELACAO 12 (sale units per purchase unit) through an NF-e
// whose own ratio (qTrib / qCom) is 1: a typed invoice of 2 boxes at 30.00 then adds 24 units at
// 2.50, and the purchase-unit stock counts boxes.
TEST_F(GravacaoImportacao, ABoxAddsTheSameUnitsWhicheverWindowEntersIt)
{
    // One purchase unit is 12 sale units, at a cost of 2.50 each. The import must leave this ratio
    // alone even though the note brings its own.
    executar(QStringLiteral("INSERT INTO TBPRODUTOS (COD, DESCRICAO, RELACAO, TR, QEMBALAGEM, UNIDADE, UNIDADE_C, UNCOMPRA, "
                            "UNDC, PRECO, CUSTO, MARGEM, MARGEM_C) VALUES ('00000500', 'PARAFUSO', 12, 2, 12, 'UNIDADE', "
                            "'CAIXA', 'CAIXA', 'CX', 4, 2.5, 60, 20)"));
    // The map row has to exist before the note is opened, because the opening uses it to link the
    // supplier's code to product 00000500.
    executar(QStringLiteral("INSERT INTO TBENTRADAS_AX (FORNECEDOR, COD_PROD_FORN, CODPRODUTO, RELACAO) VALUES "
                            "('75277525000178', '0141400002', '00000500', 1)"));
    auto imp = abrir(arquivoXml(ProcSC)); // its first item: 700 boxes ("PC")
    const ItemImportado &r = imp->notas().at(0).itens.at(0);
    ASSERT_EQ(r.CODPRODUTO, QStringLiteral("00000500"));
    EXPECT_EQ(r.RELACAO, Decimal::deInteiro(1)); // the note's own ratio, staged where the import needs it
    // 700 boxes of 12 give 8400 sale units. The 12 comes from the product, since the row's own
    // RELACAO is 1.
    EXPECT_EQ(r.QNT_EST_VENDA, Decimal::deInteiro(8400));
    EXPECT_EQ(relacaoDoProduto(r), Decimal::deInteiro(12));
    imp->GravarImportacao(configuracao(), ModoGravacao::Janela);
    const QString produto = QStringLiteral("SELECT RELACAO, ESTUSO, ESTOQUE FROM TBPRODUTOS WHERE COD = '00000500'");
    // The purchase-unit stock is the sale-unit stock divided by RELACAO: 8400 / 12 = 700. Had the
    // note's ratio of 1 reached the product, both columns would read 8400.
    EXPECT_EQ(linha(produto), "12.000|8400.000|700.000");
    // The entry item records the note's ratio, not the product's, so the two tables differ here by
    // design of the expectation.
    EXPECT_EQ(valor(QStringLiteral("SELECT RELACAO FROM TBENTRADASDET WHERE PRODUTO = '00000500'")), "1.00");

    ItemDigitado i;
    // The typed item is loaded from the saved product, so the 12 checked next is what the import
    // left behind.
    ASSERT_TRUE(PegarDadosDoProduto(*db, QStringLiteral("00000500"), i));
    EXPECT_EQ(i.RELACAO, Decimal::deInteiro(12));
    // Two boxes at 30.00: one box costs 30.00 for 12 units, so a sale unit costs 30 / 12 = 2.50,
    // and 2 x 12 = 24 units enter the stock.
    i.QUANT = Decimal::deInteiro(2);
    i.VALOR = Decimal::deInteiro(30);
    i.CFOP = QStringLiteral("1102");
    calcularTotalBruto(i);
    Decimal relacao = Decimal::deInteiro(1);
    EXPECT_FALSE(calcularItem(i, Decimal(), relacao));
    EXPECT_EQ(i.CUSTO_VAREJO, *Decimal::deTexto(u"2.5"));
    CabecalhoDigitado cab;
    cab.COD = QStringLiteral("000900");
    // The supplier is taken from the imported header after its save, so both entries name the same
    // one.
    cab.FORNECEDOR = imp->notas().at(0).cabecalho.FORNECEDOR;
    cab.MODELO_NF = 1;
    cab.DOCUMENTO = QStringLiteral("0000000077");
    // emplace returns the date it has just stored, so entry date and issue date are set together,
    // one day after the import.
    cab.DATA = cab.DATA_EMISSAO.emplace(2026, 12, 13);
    // The save below is handed the header but not this item, so the item has to be staged first.
    estagiarItem(*db, cab, i, Decimal(), true);
    gravarEntradaDigitada(*db, cab, {});
    // 8400 + 24 = 8424 sale units, and 8424 / 12 = 702 boxes: the imported and the typed entry
    // count in the same units.
    EXPECT_EQ(linha(produto), "12.000|8424.000|702.000");
    EXPECT_EQ(valor(QStringLiteral("SELECT CUSTO FROM TBPRODUTOS WHERE COD = '00000500'")), "2.500");
    EXPECT_EQ(linha(QStringLiteral("SELECT VAREJO, ATACADO FROM PC_PEGA_ESTOQUE('00000500')")), "8424.000|702.000");
}

// A fresh shop's note of three items, each given its units by the units dialog, the first 1 UN of
// 2.490,00 made into 5 units ("1 PARA 1", quantity 5) with the margin option at 40 %: the stock
// holds 5 units at 498,00 each, the product's own stock columns say the same, and every stock
// report values them at 2.490,00. The price the user typed (400) stays through the dialog, opened
// again on the item.
TEST_F(GravacaoImportacao, UnitsDialogKeepsStockCostAndTypedPriceTogether)
{
    OpcoesPreco margem;
    margem.margem = true;
    margem.valorMargem = Decimal::deInteiro(40);
    auto imp = abrir(pastaShared() + QStringLiteral("/testdata/nfe/xml/26180875335849000115550010000016871192213331-nfe.xml"));
    auto &itens = imp->notas().at(0).itens;
    ASSERT_EQ(itens.size(), 3u);
    // Applies the units dialog to a row with ratio 1 and the same unit name throughout, so only
    // the quantity decides how the item's value is divided.
    const auto f9 = [&](ItemImportado &r, const char *quantidade) {
        ImportacaoNFe::aplicarUnidades(r, {1, QStringLiteral("UNIDADE"), QStringLiteral("UNIDADE"), QStringLiteral("UNIDADE"),
                                           *Decimal::deTexto(QString::fromLatin1(quantidade))},
                                       margem);
    };
    f9(itens[0], "5");
    // 2490.00 over 5 units is 498.00 each.
    EXPECT_EQ(itens[0].VALORUND.texto(2), QStringLiteral("498.00"));
    // The 40 % margin goes on the new unit cost: 498.00 x 1.40 = 697.20.
    EXPECT_EQ(itens[0].PRECO_DE_VENDA.texto(2), QStringLiteral("697.20"));
    itens[0].PRECO_DE_VENDA = Decimal::deInteiro(400); // typed in the price box
    // The flag marks the price as the user's. The dialog is applied to this row again below, and
    // there the 400 must stay and not turn back into 697.20.
    itens[0].precoDigitado = true;
    f9(itens[1], "1");
    f9(itens[2], "4");
    f9(itens[0], "5");
    EXPECT_EQ(itens[0].PRECO_DE_VENDA.texto(2), QStringLiteral("400.00"));
    // With the price fixed, the margin is worked out from it: 400 / 498 - 1 = -0.19678, so -19.68
    // %. A price below cost gives a negative margin and is not refused here.
    EXPECT_EQ(itens[0].MARGEM.texto(2), QStringLiteral("-19.68")); // the margin follows the typed price

    imp->GravarImportacao(configuracao(), ModoGravacao::Janela);
    const QString cod = itens[0].CODPRODUTO;
    ASSERT_FALSE(cod.isEmpty());
    EXPECT_EQ(linha(QStringLiteral("SELECT ENTRADA, SALDO FROM TBESTOQUESDET WHERE PRODUTO = '%1'").arg(cod)), "5.000|5.000");
    // With a ratio of 1 the sale-unit and purchase-unit stock are equal, and the stored price is
    // the typed 400, not the one from the margin.
    EXPECT_EQ(linha(QStringLiteral("SELECT RELACAO, ESTUSO, ESTOQUE, CUSTO, PRECO FROM TBPRODUTOS WHERE COD = '%1'").arg(cod)),
              "1.000|5.000|5.000|498.000|400.000");
    EXPECT_EQ(linha(QStringLiteral("SELECT VAREJO, ATACADO FROM PC_PEGA_ESTOQUE('%1')").arg(cod)), "5.000|5.000");
    EXPECT_EQ(linha(QStringLiteral("SELECT ESTOQUE, CUSTO_C FROM PC_ESTOQUES_GERAL WHERE COD = '%1'").arg(cod)),
              "5.000|498.000");
    // TOTAL is the stock at cost, 5 x 498 = 2490, and C_TOTAL the stock at sale price, 5 x 400 =
    // 2000. The date given to the second report lies after the entry date, so the movement is
    // included.
    for (const char *relatorio : {"PC_EST_GERAL_INVENT", "PC_ESTOQUES_DATA('2026-12-31')"})
        EXPECT_EQ(linha(QStringLiteral("SELECT ESTOQUE, TOTAL, C_TOTAL FROM %1 WHERE COD = '%2'")
                            .arg(QLatin1String(relatorio), cod)),
                  "5.000|2490.0000|2000.0000")
            << relatorio;
    // The stock value window: the three items' stock at cost is the note's 5.780,00.
    EXPECT_EQ(linha(QStringLiteral("SELECT TOTALC, PRODS FROM PC_INVENTARIO")), "5780.00|3");
}

// Each cost column is rounded once from the exact cost per sale unit: 1,00 over 22 units is
// 0,04545..., a cost of 0,045 (not 0,046 through its four places 0,0455); 1,00 over 202 units is
// 0,00495..., a cost per sale unit of 0,00 on the entry item (not 0,01 through 0,0050).
TEST_F(GravacaoImportacao, CostColumnsAreRoundedOnceFromTheExactCost)
{
    auto imp = abrir(arquivoXml(ProcSC));
    auto &itens = imp->notas().at(0).itens;
    ASSERT_GE(itens.size(), 2u);
    const char *const quantidades[] = {"22", "202"};
    for (std::size_t i = 0; i < 2; ++i) {
        // An item value of exactly 1.00 without discount leaves a cost of 1 / quantity, which does
        // not come out even for 22 or 202.
        itens[i].XML_ITEM_VPROD = Decimal::deInteiro(1);
        itens[i].XML_DESCONTO_ITEM = Decimal();
        ImportacaoNFe::aplicarUnidades(itens[i], {1, QStringLiteral("CAIXA"), QStringLiteral("CAIXA"), QStringLiteral("UNIDADE"),
                                                  *Decimal::deTexto(QString::fromLatin1(quantidades[i]))},
                                       {});
    }
    // The row shows four places, 0.0455, already rounded up from 0.04545. Columns with fewer
    // places must not be derived from this figure.
    EXPECT_EQ(itens[0].VALORUND.texto(4), QStringLiteral("0.0455"));
    imp->GravarImportacao(configuracao(), ModoGravacao::Janela);
    // Three places tell the two ways apart: 0.04545 gives 0.045, 0.0455 would give 0.046. The
    // two-place column is 0.05 either way, which is why the second item, at 202 units, is needed
    // for it.
    EXPECT_EQ(linha(QStringLiteral("SELECT P.CUSTO, P.CUSTO_C, D.CUSTO_UND_VENDA FROM TBPRODUTOS P JOIN TBENTRADASDET D "
                                   "ON D.PRODUTO = P.COD WHERE P.COD = '%1'")
                        .arg(itens[0].CODPRODUTO)),
              "0.045|0.045|0.05");
    EXPECT_EQ(valor(QStringLiteral("SELECT CUSTO_UND_VENDA FROM TBENTRADASDET WHERE PRODUTO = '%1'").arg(itens[1].CODPRODUTO)),
              QStringLiteral("0.00"));
}

// Weighed and fractional quantities of a note reach the entry and the stock as the note has
// them: 1,244 kg of chicken, 9,192 kg of rope and 0,3333 of a box of 12.
TEST_F(GravacaoImportacao, WeighedAndFractionalQuantitiesReachTheStock)
{
    auto imp = abrir(arquivoXml(ProcSC));
    auto &itens = imp->notas().at(0).itens;
    ASSERT_GE(itens.size(), 3u);
    // An embalagem of "0" means an item without a package; "12" makes the loop create a product
    // sold by the unit and bought in boxes of 12. The custo is per sale unit.
    struct Caso {
        const char *quantidade, *embalagem, *entrada, *estoque, *custo;
    } casos[] = {
        {"1.244", "0", "1.2440", "1.244", "13.9000"},
        {"9.192", "0", "9.1920", "9.192", "2.5000"},
        {"0.3333", "12", "0.3333", "4.000", "2.0000"},
    };
    // The parsed note is changed here, not the rows already staged from it, so the rows have to be
    // prepared again afterwards.
    auto &nfe = imp->NFe.NotasFiscais[0].NFe;
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        const Caso &c = casos[i];
        nfe::TProd &p = nfe.Det[int(i)].Prod;
        p.qCom = p.qTrib = *Decimal::deTexto(QString::fromLatin1(c.quantidade));
        const Decimal custo = *Decimal::deTexto(QString::fromLatin1(c.custo));
        const Decimal embalagem = *Decimal::deTexto(QString::fromLatin1(c.embalagem));
        // The note prices the commercial unit. For the box that is 2.0000 x 12 = 24 per box;
        // without a package the cost itself is the unit price.
        p.vUnCom = p.vUnTrib = (embalagem.zero() ? custo : custo * embalagem).paraDouble();
        // The product is formed exactly and rounded once to cents: 0.3333 x 24 = 7.9992 becomes
        // 8.00.
        p.vProd = (Razao(p.qCom) * Razao::deDouble(p.vUnCom)).arredondado(2);
        // The expected costs are the plain unit prices, so a discount from the source note must
        // not remain.
        p.vDesc = Decimal();
        if (!embalagem.zero()) {
            executar(QStringLiteral("INSERT INTO TBPRODUTOS (COD, BARRAS, DESCRICAO, TR, QEMBALAGEM, UNIDADE, UNIDADE_C, "
                                    "UNCOMPRA, PRECO) VALUES ('00000700', '7890000007009', 'CAIXA DE 12', 2, 12, "
                                    "'UNIDADE', 'CAIXA', 'CAIXA', 3)"));
            // The same barcode as the product just inserted. No supplier map row is added for it,
            // so the barcode is what leads this item to its product.
            p.cEAN = QStringLiteral("7890000007009");
        }
    }
    NotaEmImportacao &nota = imp->notas().at(0);
    {
        fb::Transacao t(*db, fb::OpcoesTransacao::leitura());
        // Builds the rows anew from the changed note. Until this runs they still hold the
        // quantities of the original XML.
        imp->prepararItens(t, nota, 1, {});
        t.commit();
    }
    for (auto &r : nota.itens) {
        // The rows were prepared again after the opening helper had filled them, so missing units
        // are given once more. The box item is linked to a product with its own units, which must
        // not be replaced.
        if (r.UND_EST_VENDA.isEmpty())
            r.UND_EST_VENDA = QStringLiteral("QUILOGRAMA");
        if (r.UND_G.isEmpty())
            r.UND_G = QStringLiteral("QUILOGRAMA");
        r.PRECO_DE_VENDA = Decimal::deInteiro(30);
    }
    imp->GravarImportacao(configuracao(), ModoGravacao::Janela);
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        const Caso &c = casos[i];
        const ItemImportado &r = nota.itens[i];
        SCOPED_TRACE(c.quantidade);
        // Commercial and taxable quantity were set equal, so the first two columns match. For the
        // box, 0.3333 x 12 = 3.9996 is stored with three places as 4.000 sale units.
        EXPECT_EQ(linha(QStringLiteral("SELECT QUANT, QNT_UND_TRIBUTACAO, QNT_UND_VENDA FROM TBENTRADASDET WHERE PRODUTO = '%1'")
                            .arg(r.CODPRODUTO)),
                  QStringLiteral("%1|%1|%2").arg(QLatin1String(c.entrada), QLatin1String(c.estoque)).toStdString());
        // Each product has a single movement, so the balance equals the quantity entered.
        EXPECT_EQ(linha(QStringLiteral("SELECT ENTRADA, SALDO FROM TBESTOQUESDET WHERE PRODUTO = '%1'").arg(r.CODPRODUTO)),
                  QStringLiteral("%1|%1").arg(QLatin1String(c.estoque)).toStdString());
        // The cost is back in sale units: for the box, 24 per box over 12 units is 2.000.
        EXPECT_EQ(valor(QStringLiteral("SELECT CUSTO FROM TBPRODUTOS WHERE COD = '%1'").arg(r.CODPRODUTO)),
                  Decimal(*Decimal::deTexto(QString::fromLatin1(c.custo))).texto(3));
    }
}

// Small TXT notes of the shapes real emitters write: a 4.00 note of 9,192 kg of rope and 11,002
// units reaches the stock with its places and its cost; a 3.10 note of a goods item and a service
// item, whose W02 vProd is the goods alone, opens; the same 4.00 note without W02 has no totals
// and is refused, nothing staged.
TEST_F(GravacaoImportacao, TxtNotesOfRealShapesReachTheStock)
{
    QTemporaryDir pasta;
    // The file object is destroyed when the lambda returns, which flushes and closes it, so the
    // returned path can be opened at once. The files last only as long as the temporary directory
    // of this test.
    const auto escrever = [&](const char *nome, const QByteArray &bytes) {
        QFile f(QDir(pasta.path()).filePath(QString::fromLatin1(nome)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    // The text stops before the totals line, so it serves both the valid note and the one refused
    // for lack of totals. The item values are rounded to cents: 9.192 x 10.50 = 96.516 is 96.52,
    // and with 22.00 the total is 118.52.
    const QByteArray itens400 =
        "NOTAFISCAL|1\nA|4.00|NFe35260811222333000181550010000000091000000095|\n"
        "B|35|1|Venda|55|1|9|2026-08-01T10:00:00-03:00||1|1|3550308|1|1|5|2|1|0|1|0|1.0|||\n"
        "C|Cordoaria||ISENTO||||3|\nC02|11222333000181|\nC05|Rua|1||Centro|3550308|Sao Paulo|SP|01001000|1058|BRASIL||\n"
        "H|1||\nI|C1||Corda de sisal|56072100||5102|KG|9.192|10.50|96.52||KG|9.192|10.50|||||1||||||\nN|\n"
        "H|2||\nI|P2||Presilha|39269090||5102|UN|11.002|2.00|22.00||UN|11.002|2.00|||||1||||||\nN|\n";
    const QString nota400 = escrever("corda.txt", itens400 + "W02|0|0|0|0|0|0|0|0|118.52|0|0|0|0|0|0|0|0|0|118.52|\n");
    const QString semTotais = escrever("sem-w02.txt", itens400);
    // The goods line W02 has 489.90 as its product value and the service line W17 the other 60.10;
    // together they make the note's 550.00. A check of the goods total against both items would
    // wrongly turn this note down.
    const QString servico310 = escrever(
        "servico-310.txt",
        "NOTAFISCAL|1\nA|3.10|NFe35160811222333000181550010000000121000000124|\n"
        "B|35|1|Venda|0|55|1|12|2016-08-01T10:00:00-03:00||1|1|3550308|1|1|4|2|1|0|1|0|1.0|||\n"
        "C|Cordoaria||ISENTO||||3|\nC02|11222333000181|\nC05|Rua|1||Centro|3550308|Sao Paulo|SP|01001000|1058|BRASIL||\n"
        "H|1||\nI|P1||Bomba|84137080||5102|UN|1|489.90|489.90||UN|1|489.90|||||1|\nN|\nN02|0|00|3|489.90|18.00|88.18|\n"
        "H|2||\nI|S1||Instalacao|00||5933|UN|1|60.10|60.10||UN|1|60.10|||||1|\n"
        "U|60.10|5.00|3.01|3550308|14.01||||||1|||||2|\n"
        "W02|489.90|88.18|0.00|0.00|0.00|489.90|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|550.00|0.00|\n"
        "W17|60.10|60.10|3.01|0.00|0.00|\n");

    auto imp = abrir(nota400);
    auto &itens = imp->notas().at(0).itens;
    ASSERT_EQ(itens.size(), 2u);
    EXPECT_EQ(itens[0].QNT_UND_G.texto(4), QStringLiteral("9.1920"));
    EXPECT_EQ(itens[1].QNT_EST_VENDA->texto(3), QStringLiteral("11.002"));
    imp->GravarImportacao(configuracao(), ModoGravacao::Janela);
    // Ordering by movement ID keeps the order of the items in the note, so rope comes first. The
    // cost is the unit price with three places.
    EXPECT_EQ(linhas(QStringLiteral("SELECT E.ENTRADA || '|' || P.CUSTO FROM TBESTOQUESDET E JOIN TBPRODUTOS P "
                                    "ON P.COD = E.PRODUTO ORDER BY E.ID")),
              (QStringList{"9.192|10.500", "11.002|2.000"}));
    EXPECT_EQ(valor(QStringLiteral("SELECT VALOR FROM TBENTRADAS")), QStringLiteral("118.520"));

    // The temporary import object lives until the end of the full statement, so reading its rows
    // here is valid; the reference must not be kept beyond it.
    EXPECT_EQ(abrir(servico310)->notas().at(0).itens.size(), 2u);

    // The helper is not used because this opening is expected to throw. The object is declared
    // outside the try so that its state can still be asked afterwards.
    ImportacaoNFe recusada(*db);
    try {
        recusada.abrir(semTotais, 1, QDate(2026, 12, 12));
        // Without this line an opening that does not throw would let the test pass.
        ADD_FAILURE() << "a note without totals was opened";
    } catch (const ErroImportacao &e) {
        // The message carries the note's number, 9 in the B line of the text.
        EXPECT_EQ(e.mensagem(), MsgNotaSemTotais.arg(9));
    }
    EXPECT_FALSE(recusada.pendente());
}

// A product bought until now in boxes of 12 (24 units: 2 boxes) takes "1 PARA 1" from the units
// dialog: its purchase-unit stock is its sale-unit stock at once, also with "Desativar estoque"
// on, when the entry writes no movement that would carry it.
TEST_F(GravacaoImportacao, ANewRelationCarriesThePurchaseUnitStock)
{
    executar(QStringLiteral("INSERT INTO TBPRODUTOS (COD, DESCRICAO, RELACAO, TR, QEMBALAGEM, UNIDADE, UNIDADE_C, UNCOMPRA, "
                            "PRECO, CUSTO) VALUES ('00000500', 'PARAFUSO', 12, 2, 12, 'UNIDADE', 'CAIXA', 'CAIXA', 4, 2.5)"));
    // The movement gives only quantities; the balance and the product's stock columns are filled
    // by the database, which the check of 12.000|24.000|2.000 confirms before the import begins.
    executar(QStringLiteral("INSERT INTO TBESTOQUESDET (PRODUTO, DATA, ENTRADA, SAIDA) VALUES ('00000500', '2026-12-01', 24, 0)"));
    executar(QStringLiteral("INSERT INTO TBENTRADAS_AX (FORNECEDOR, COD_PROD_FORN, CODPRODUTO, RELACAO) VALUES "
                            "('75277525000178', '0141400002', '00000500', 1)"));
    const QString produto = QStringLiteral("SELECT RELACAO, ESTUSO, ESTOQUE FROM TBPRODUTOS WHERE COD = '00000500'");
    ASSERT_EQ(linha(produto), "12.000|24.000|2.000");
    // With this trigger off, saving the entry writes no stock movement. A change in the
    // purchase-unit stock can then only come from the new ratio and not from the balancing of a
    // movement.
    executar(QStringLiteral("ALTER TRIGGER TG_ESTOQUE_ENTRADA INACTIVE"));
    auto imp = abrir(arquivoXml(ProcSC));
    ItemImportado &r = imp->notas().at(0).itens.at(0);
    ASSERT_EQ(r.CODPRODUTO, QStringLiteral("00000500"));
    // Ratio 1 with the row's own quantity turns the former box of 12 into a single unit.
    ImportacaoNFe::aplicarUnidades(r, {1, QStringLiteral("UNIDADE"), QStringLiteral("UNIDADE"), QStringLiteral("UNIDADE"),
                                       r.QUANTIDADE},
                                   {});
    r.USARBARRAS = QStringLiteral("S");
    imp->GravarImportacao(configuracao(), ModoGravacao::Janela);
    // The 24 units stay as they were, since the entry posts nothing, and 24 / 1 = 24 replaces the
    // former 24 / 12 = 2.
    EXPECT_EQ(linha(produto), "1.000|24.000|24.000");
    // The one movement is the seeded one.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBESTOQUESDET WHERE PRODUTO = '00000500'")), QStringLiteral("1"));
}

// Linked products take the listed columns; what another workstation wrote meanwhile into the
// others stays. A map row for the product under another supplier code means none is added.
TEST_F(GravacaoImportacao, LinkedProductsTakeTheListedColumnsOnly)
{
    auto imp = abrir(arquivoXml(ProcSC));
    vincularTodos(*imp);
    auto &itens = imp->notas()[0].itens;
    const QString cnpj = imp->notas()[0].cnpjFornecedor;
    // The first product is already known to this supplier under a different code. The count at the
    // end must stay 1, so the save has to look for the product and not only for the code.
    executar(QStringLiteral("INSERT INTO TBENTRADAS_AX (FORNECEDOR, COD_PROD_FORN, CODPRODUTO, RELACAO) "
                            "VALUES ('%1', 'OUTRO-CODIGO', '%2', 1)")
                 .arg(cnpj, itens[0].CODPRODUTO));
    // Only the second row asks for its description to be updated; the first leaves the flag alone
    // and so shows that the old description stays.
    itens[1].ALTUALIZAR_DESCRICAO = QStringLiteral("S");
    itens[1].DESCRICAO = QStringLiteral("NOVA DESCRICAO DO PRODUTO");
    itens[1].USARBARRAS = QStringLiteral("S");
    for (auto &r : itens)
        r.MARGEM = Decimal::deInteiro(25);
    // Another workstation, after the opening.
    executar(QStringLiteral("INSERT INTO TBESTOQUESDET (PRODUTO, ENTRADA, SAIDA) VALUES ('%1', 5, 0)").arg(itens[0].CODPRODUTO));
    // This is written after the note was opened, so a save that wrote back the whole product as it
    // was read then would bring the old REFERENCIA back.
    executar(QStringLiteral("UPDATE TBPRODUTOS SET REFERENCIA = 'OUTRA' WHERE COD = '%1'").arg(itens[0].CODPRODUTO));

    imp->GravarImportacao(configuracao(), ModoGravacao::Janela);
    const ItemImportado &r = itens[0];
    // Cost, price, margin, units and CFOP come from the row. DESCRICAO is still ANTIGO and
    // REFERENCIA still holds the later 'OUTRA'.
    EXPECT_EQ(linha(QStringLiteral("SELECT CUSTO, PRECO, MARGEM, DESCRICAO, REFERENCIA, UNIDADE, UND, CFOP FROM TBPRODUTOS "
                                   "WHERE COD = '%1'")
                       .arg(r.CODPRODUTO)),
              QStringList({r.VALORUND.texto(3), r.PRECO_DE_VENDA.texto(3), "25.000", "ANTIGO", "OUTRA", r.UND_EST_VENDA,
                           AbreviarUnidade(r.UND_EST_VENDA), "5405"})
                  .join(u'|').toStdString());
    // A new description also renews the short one: the middle words are cut to three characters,
    // so DESCRICAO becomes DES while DO is already short enough; the first and last words stay
    // whole.
    EXPECT_EQ(linha(QStringLiteral("SELECT DESCRICAO, DESCABREV FROM TBPRODUTOS WHERE COD = '%1'").arg(itens[1].CODPRODUTO)),
              "NOVA DESCRICAO DO PRODUTO|NOVA DES DO PRODUTO");
    // Stock: the other workstation's 5 plus the entry.
    EXPECT_EQ(valor(QStringLiteral("SELECT FIRST 1 ESTOQUE FROM TBESTOQUESDET WHERE PRODUTO = '%1' ORDER BY ID DESC")
                        .arg(r.CODPRODUTO)),
              (Decimal::deInteiro(5) + *r.QNT_EST_VENDA).texto(2));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBENTRADAS_AX WHERE CODPRODUTO = '%1'").arg(r.CODPRODUTO)),
              QStringLiteral("1"));
    // The second product had no map row, so it gets one under the supplier's code from the note.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBENTRADAS_AX WHERE CODPRODUTO = '%1' AND COD_PROD_FORN = '%2'")
                        .arg(itens[1].CODPRODUTO, itens[1].PRODUTO)),
              QStringLiteral("1"));
    // Linked rows add no products: there are as many as vincularTodos inserted.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBPRODUTOS")), QString::number(itens.size()));
}

// Each check in its order, on the first row that fails it; a price below 0 is none.
TEST_F(GravacaoImportacao, ChecksInTheirOrder)
{
    auto imp = abrir(arquivoXml(ProcSC));
    auto &itens = imp->notas()[0].itens;
    ASSERT_GE(itens.size(), 3u);
    // Each case names the row to spoil, how to spoil it and the messages expected. The field linha
    // is the zero-based index of the row, and a null lote means the batch mode does not make that
    // check.
    struct Caso {
        int linha;
        void (*mudar)(ItemImportado &);
        const char *mensagem, *linha3, *lote;
    } casos[] = {
        {1, [](ItemImportado &r) { r.PRECO_DE_VENDA = Decimal(); }, "Alguns pordutos estão sem o preço de venda", "",
         "sem preço de venda"},
        {2, [](ItemImportado &r) { r.PRECO_DE_VENDA = -Decimal::deInteiro(1); }, "Alguns pordutos estão sem o preço de venda",
         "", "sem preço de venda"},
        {1, [](ItemImportado &r) { r.CFOP.clear(); }, "Alguns pordutos estão sem o CFOP de entrada", "", "sem CFOP"},
        {2, [](ItemImportado &r) { r.UND_G = QStringLiteral("  "); }, "Alguns pordutos estão sem A UNIDADE DE ENTRADA",
         "Use o atalho F9 para alterar as unidade", nullptr},
        {0, [](ItemImportado &r) { r.UND_EST_VENDA.clear(); }, "Alguns pordutos estão sem A UNIDADE DE VENDA",
         "Use o atalho F9 para alterar as unidade", nullptr},
    };
    vincularTodos(*imp);
    for (const Caso &c : casos) {
        // A copy of the row is put back at the end of the pass, so each case meets one defect only
        // and the order of the checks cannot hide it.
        ItemImportado antes = itens[c.linha];
        c.mudar(itens[c.linha]);
        const auto f = criticarImportacao(imp->notas(), ModoGravacao::Janela);
        ASSERT_TRUE(f) << c.mensagem;
        EXPECT_EQ(f->linha, c.linha);
        EXPECT_EQ(f->mensagem, QString::fromUtf8(c.mensagem));
        EXPECT_EQ(f->linha3, QString::fromUtf8(c.linha3));
        const auto l = criticarImportacao(imp->notas(), ModoGravacao::Lote);
        if (c.lote) {
            ASSERT_TRUE(l);
            // The batch message names the row by its ITEM number and not by its index, for example
            // "Item 2 sem CFOP" for a row whose ITEM is 2.
            EXPECT_EQ(l->mensagem, QStringLiteral("Item %1 %2").arg(itens[c.linha].ITEM).arg(QString::fromUtf8(c.lote)));
        } else {
            // Missing units stop the window but not the batch.
            EXPECT_FALSE(l) << c.mensagem;
        }
        itens[c.linha] = antes;
    }
    EXPECT_FALSE(criticarImportacao(imp->notas(), ModoGravacao::Janela));
    // The batch never creates products: an unlinked row is a row without price.
    itens[2].CODPRODUTO.clear();
    // The same row, now without a product code, still passes in the window, so the difference in
    // the next check comes from the mode alone.
    EXPECT_FALSE(criticarImportacao(imp->notas(), ModoGravacao::Janela));
    EXPECT_EQ(criticarImportacao(imp->notas(), ModoGravacao::Lote)->linha, 2);
}

// A failure anywhere (an item, the posting, the commit) leaves no row anywhere and the notes as
// they were; the next save succeeds.
TEST_F(GravacaoImportacao, AFailedSaveWritesNothingAndTheNextSucceeds)
{
    // A switch for the triggers below: a row naming ITEM, LANCAR or COMMIT turns that failure on.
    // The table is not among those counted, so switching does not disturb the comparison.
    executar(QStringLiteral("CREATE TABLE FALHA_TESTE (ONDE VARCHAR(10))"));
    executar(QStringLiteral("CREATE EXCEPTION EX_FALHA_TESTE 'Falha provocada pelo teste'"));
    // Fails when two items of the entry are already in, that is on the third, so the save has rows
    // to undo. This is why the note needs at least three items.
    executar(QStringLiteral("CREATE TRIGGER TG_FALHA_ITEM FOR TBENTRADASDET BEFORE INSERT AS BEGIN "
                            "IF (EXISTS (SELECT 1 FROM FALHA_TESTE WHERE ONDE = 'ITEM') AND "
                            "(SELECT COUNT(*) FROM TBENTRADASDET WHERE ENTRADA = NEW.ENTRADA) = 2) THEN "
                            "EXCEPTION EX_FALHA_TESTE; END"));
    // The items are inserted first and updated when they are posted, so a failure on update
    // strikes the posting. The exception has its own text so that the test can find it in the
    // message shown to the user.
    executar(QStringLiteral("CREATE TRIGGER TG_FALHA_LANCA FOR TBENTRADASDET BEFORE UPDATE AS BEGIN "
                            "IF (EXISTS (SELECT 1 FROM FALHA_TESTE WHERE ONDE = 'LANCAR')) THEN "
                            "EXCEPTION EX_FALHA_TESTE 'Estoque fechado'; END"));
    // A trigger on commit fires for other transactions too, including the one that inserts the
    // switch row. The condition on TBENTRADAS limits it to a commit that has an entry, so the
    // switch itself can still be committed.
    executar(QStringLiteral("CREATE TRIGGER TG_FALHA_COMMIT ON TRANSACTION COMMIT AS BEGIN "
                            "IF (EXISTS (SELECT 1 FROM FALHA_TESTE WHERE ONDE = 'COMMIT') AND "
                            "EXISTS (SELECT 1 FROM TBENTRADAS)) THEN EXCEPTION EX_FALHA_TESTE; END"));
    auto imp = abrir(arquivoXml(ProcSC));
    auto &itens = imp->notas()[0].itens;
    ASSERT_GE(itens.size(), 3u);
    // Counted after the opening, so the comparison covers only what the save does.
    const QString vazio = contagens();
    // A copy, unlike itens, which refers to the live rows and would change along with them.
    const auto antes = itens;
    for (const char *onde : {"ITEM", "LANCAR", "COMMIT"}) {
        executar(QStringLiteral("INSERT INTO FALHA_TESTE VALUES ('%1')").arg(QLatin1String(onde)));
        try {
            imp->GravarImportacao(configuracao(), ModoGravacao::Janela);
            ADD_FAILURE() << onde;
        } catch (const ErroGravacaoImportacao &e) {
            // Only the failed posting arrives as ErroGravacaoImportacao; the other two failures
            // must surface as plain database errors, which the second handler checks.
            EXPECT_STREQ(onde, "LANCAR");
            EXPECT_TRUE(e.lancamento());
            EXPECT_TRUE(e.mensagem().contains(QStringLiteral("Estoque fechado"))) << qPrintable(e.mensagem());
        } catch (const fb::Erro &e) {
            EXPECT_STRNE(onde, "LANCAR") << qPrintable(e.mensagem());
        }
        // The switch is cleared before the next pass, so one failure is active at a time and the
        // final save meets none.
        executar(QStringLiteral("DELETE FROM FALHA_TESTE"));
        EXPECT_EQ(contagens(), vazio) << onde;
        // The save assigns product codes to the rows as it goes. After a rollback those products
        // do not exist, so a code left in a row would make the next save treat it as linked.
        for (std::size_t i = 0; i < itens.size(); ++i)
            EXPECT_EQ(itens[i].CODPRODUTO, antes[i].CODPRODUTO) << onde;
        // The supplier insert was undone as well, so the note must still regard the supplier as
        // new, or the next save would skip creating it.
        EXPECT_TRUE(imp->notas()[0].fornecedor.novo);
    }
    imp->GravarImportacao(configuracao(), ModoGravacao::Janela);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBENTRADASDET WHERE LANCADO = 'S'")), QString::number(itens.size()));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBFORN")), QStringLiteral("1"));
}

// Another workstation holding a product's row: the save waits for no one, tries again and then
// says so; nothing is written. Once the row is free the save goes through.
TEST_F(GravacaoImportacao, ALockIsTriedAgainThenReported)
{
    auto imp = abrir(arquivoXml(ProcSC));
    vincularTodos(*imp);
    const QString vazio = contagens();
    auto outra = novaConexao();
    {
        // The update stays uncommitted until the end of the block, so the product's row is locked
        // through each attempt the save makes.
        fb::Transacao t(*outra);
        fb::Comando(t, QStringLiteral("UPDATE TBPRODUTOS SET PRECO = 1 WHERE COD = '%1'")
                           .arg(imp->notas()[0].itens.back().CODPRODUTO))
            .executar();
        try {
            imp->GravarImportacao(configuracao(), ModoGravacao::Janela);
            ADD_FAILURE();
        } catch (const ErroGravacaoImportacao &e) {
            // A lock is not a posting failure, and the flag must say so, because both cases arrive
            // as the same exception type.
            EXPECT_FALSE(e.lancamento());
            EXPECT_TRUE(e.mensagem().startsWith(QStringLiteral("Outra estação está gravando os mesmos registros.")));
        }
        EXPECT_EQ(contagens(), vazio);
        t.commit();
    }
    // The same import object is used again, which shows that the refused save left its rows in a
    // usable state.
    imp->GravarImportacao(configuracao(), ModoGravacao::Janela);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBENTRADAS")), QStringLiteral("1"));
}

// A file of two notes: two entries, each with its items and stock.
TEST_F(GravacaoImportacao, AFileOfTwoNotesMakesTwoEntries)
{
    const QString duas = arquivoDeDuasNotas(pasta.path());
    ASSERT_FALSE(duas.isEmpty());

    auto imp = abrir(duas);
    ASSERT_EQ(imp->notas().size(), 2u);
    // The codes come back in the order of the notes, so entradas[i] belongs to notas()[i] in the
    // loop.
    const QStringList entradas = imp->GravarImportacao(configuracao(), ModoGravacao::Janela);
    ASSERT_EQ(entradas.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const auto &n = imp->notas()[i];
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBENTRADASDET WHERE ENTRADA = '%1' AND LANCADO = 'S'")
                            .arg(entradas[i])),
                  QString::number(n.itens.size()));
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBESTOQUESDET WHERE MOVIMENTO = '%1'").arg(entradas[i])),
                  QString::number(n.itens.size()));
    }
    // Both notes are from one supplier, so the second must reuse the row the first one created
    // within the same save.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBFORN")), QStringLiteral("1"));
}
