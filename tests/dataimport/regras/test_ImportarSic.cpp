/*
 * Checks the import from SIC, whose source is a folder of Paradox tables. A test writes the tables
 * into pastaSic with escreverParadox(), runs importarProdutos() or importarClientes(), and reads
 * single columns back with coluna(). Products get new codes and bring their stock in as a
 * movement, whereas customers keep the code they had in the source. The last test calls the
 * product importer itself, so that it can break the run at a chosen row.
 */
#include "dataimport/regras/ImportarShopCash.h"
#include "shell/regras/Codigos.h"
#include "support/BancoTeste.h"

#include "ApoioImportarSic.h"

#include <gtest/gtest.h>


// One product with stock and one with a null quantity show both sides of the opening movement.
TEST_F(ImportarSicTeste, ProductsWithTheirOpeningStock)
{
    // Values are matched to CamposTabEst1 by position: barcode, description, unit, price, cost,
    // ICMS, tax code and quantity. Changing the order here or in the field list would move values
    // into the wrong columns.
    escreverParadox(pastaSic, TabelaProdutosSic, CamposTabEst1,
                    {{QStringLiteral("7891000000011"), QStringLiteral("CAMISETA MALHA FIO 30 BRANCA"), QStringLiteral("UN"),
                      9.99, 5.5, 17.0, QStringLiteral("060"), 12.0},
                     {QStringLiteral("7891000000028"), QStringLiteral("CALÇA JEANS"), QStringLiteral("PC"), 89.9, 40.0,
                      17.0, QStringLiteral("000"), QVariant()}});
    const ResultadoImportacao r = importarProdutos();
    ASSERT_TRUE(r.completa) << log.join(u'\n').toStdString();
    EXPECT_EQ(r.importados, 2);

    const QString camiseta = QStringLiteral("BARRAS = '7891000000011'");
    const QString calca = QStringLiteral("BARRAS = '7891000000028'");
    // A case is a WHERE condition, a column and its text. For the short description, "CAMISETA
    // MALHA FIO 30 BRANCA" has its first word cut to four letters and MALHA to three, while FIO,
    // 30 and the last word stay whole. The two-word "CALCA JEANS" is left as it is. Unlike the
    // sale price, the cost of 5.5 goes to PRECO_C.
    struct Caso {
        QString where, coluna, esperado;
    } casos[] = {
        {camiseta, QStringLiteral("DESCRICAO"), QStringLiteral("CAMISETA MALHA FIO 30 BRANCA")},
        {camiseta, QStringLiteral("DESCABREV"), QStringLiteral("CAMI MAL FIO 30 BRANCA")},
        {calca, QStringLiteral("DESCRICAO"), QStringLiteral("CALCA JEANS")},
        {calca, QStringLiteral("DESCABREV"), QStringLiteral("CALCA JEANS")},
        {camiseta, QStringLiteral("PRECO"), QStringLiteral("9.990")},
        {camiseta, QStringLiteral("PRECOPOM"), QStringLiteral("9.990")},
        {camiseta, QStringLiteral("PRECO_C"), QStringLiteral("5.500")},
        {camiseta, QStringLiteral("ICMS"), QStringLiteral("17.000")},
        {camiseta, QStringLiteral("SIT_TRIBUTARIA"), QStringLiteral("060")},
        {camiseta, QStringLiteral("UNIDADE"), QStringLiteral("UN")},
        {camiseta, QStringLiteral("UNDC"), QStringLiteral("UN")},
        {camiseta, QStringLiteral("RELACAO"), QStringLiteral("1.000")},
        {camiseta, QStringLiteral("COMPOSTO"), QStringLiteral("NAO")},
        // Stock comes from the opening movement, as the movement trigger keeps it.
        {camiseta, QStringLiteral("ESTUSO"), QStringLiteral("12.000")},
        {camiseta, QStringLiteral("ESTOQUE"), QStringLiteral("12.000")},
        // An unreadable quantity is no stock, and no movement.
        {calca, QStringLiteral("ESTUSO"), QStringLiteral("0.000")},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(coluna(QStringLiteral("TBPRODUTOS"), c.coluna, c.where), c.esperado)
            << c.where.toStdString() << " " << c.coluna.toStdString();

    // Movements refer to the product's new code rather than its barcode, so the codes are looked
    // up first.
    const QString codCamiseta = coluna(QStringLiteral("TBPRODUTOS"), QStringLiteral("COD"), camiseta);
    const QString codCalca = coluna(QStringLiteral("TBPRODUTOS"), QStringLiteral("COD"), calca);
    // Joins the row count and the quantity in one text. "1 12.000" means a single movement of
    // twelve; a movement written twice would start with 2 even if its quantity were right.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) || ' ' || MAX(ENTRADA) FROM TBESTOQUESDET WHERE PRODUTO = '%1'")
                        .arg(codCamiseta)),
              QStringLiteral("1 12.000"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBESTOQUESDET WHERE PRODUTO = '%1'").arg(codCalca)),
              QStringLiteral("0"));
}


// The source code is the customer's key in the target, so a repeated code has to be refused, and
// the refusal must be traceable in the log.
TEST_F(ImportarSicTeste, CustomersKeyedByTheirCodeARepeatedCodeIsNamed)
{
    // Code 120 appears in rows 1 and 3. Row 4 follows the repeat to prove that the run continues
    // after it.
    escreverParadox(pastaSic, TabelaClientesSic, CamposTabCli,
                    {clienteSic(QStringLiteral("120"), QStringLiteral("JOSÉ ª"), QStringLiteral("12.345.678/0001-90"), false),
                     clienteSic(QStringLiteral("121"), QStringLiteral("ANA"), QStringLiteral("123.456.789-09")),
                     clienteSic(QStringLiteral("120"), QStringLiteral("REPETIDO")),
                     clienteSic(QStringLiteral("122"), QStringLiteral("DEPOIS DO REPETIDO"))});
    const ResultadoImportacao r = importarClientes();
    // The run counts as complete although one row was refused: three imported plus one rejected
    // account for the four rows written.
    ASSERT_TRUE(r.completa) << log.join(u'\n').toStdString();
    EXPECT_EQ(r.importados, 3);
    EXPECT_EQ(r.rejeitados, 1);
    EXPECT_EQ(log.value(0), QStringLiteral("Inicio de Importação de Clientes"));
    EXPECT_TRUE(log.contains(QStringLiteral("Importação de Clientes completada")));
    // The refused row is named by its line and code.
    EXPECT_TRUE(log.filter(QStringLiteral("linha 3")).join(u'\n').contains(QStringLiteral("\"120\"")))
        << log.join(u'\n').toStdString();
    // The first row with a code wins; the repeat is neither added under another code nor written
    // over the first, whose name is checked below.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBCLIENTES WHERE NOME = 'REPETIDO'")), QStringLiteral("0"));

    // The code is expected exactly as in the source, "120", without padding to eight digits.
    const QString jose = QStringLiteral("COD = '120'");
    // Documents are reduced to digits: "12.345.678/0001-90" becomes 12345678000190 on a customer
    // marked JURIDICA, and "123.456.789-09" becomes 12345678909 on one marked FISICA. The
    // registration date is compared with Hoje, in the day/month/year text form the target uses.
    // Columns with no value in the rows above come from clienteSic().
    struct Caso {
        QString where, coluna, esperado;
    } casos[] = {
        {jose, QStringLiteral("NOME"), QStringLiteral("JOSE A")},
        {jose, QStringLiteral("CPF"), QStringLiteral("12345678000190")},
        {jose, QStringLiteral("PESSOA"), QStringLiteral("JURIDICA")},
        {QStringLiteral("COD = '121'"), QStringLiteral("PESSOA"), QStringLiteral("FISICA")},
        {QStringLiteral("COD = '121'"), QStringLiteral("CPF"), QStringLiteral("12345678909")},
        {jose, QStringLiteral("CEP"), QStringLiteral("12345678")},
        {jose, QStringLiteral("CEL"), QStringLiteral("8533334444")},
        {jose, QStringLiteral("ENDERECO"), QStringLiteral("RUA DA CONCEICAO, 10")},
        {jose, QStringLiteral("BAIRRO"), QStringLiteral("CENTRO")},
        {jose, QStringLiteral("CIDADE"), QStringLiteral("FORTALEZA")},
        {jose, QStringLiteral("UF"), QStringLiteral("CE")},
        {jose, QStringLiteral("RG"), QStringLiteral("2001002003004")},
        {jose, QStringLiteral("MAE"), QStringLiteral("MARIA")},
        {jose, QStringLiteral("NASCIMENTO"), QStringLiteral("01/07/1975")},
        {jose, QStringLiteral("DATA_CAD"), Hoje.toString(QStringLiteral("dd/MM/yyyy"))},
        {jose, QStringLiteral("LIMITE"), QStringLiteral("350.000")},
        {jose, QStringLiteral("RENDA"), QStringLiteral("0.000")},
        {jose, QStringLiteral("SALDOCC"), QStringLiteral("0.000")},
        {jose, QStringLiteral("TIPO"), QStringLiteral("CREDIARIO")},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(coluna(QStringLiteral("TBCLIENTES"), c.coluna, c.where), c.esperado)
            << c.where.toStdString() << " " << c.coluna.toStdString();

    // The register's next customer never takes an imported code.
    EXPECT_GT(gerarCodigo(*db, QStringLiteral("Clientes"), 8).toInt(), 122);
}


// Commits fall after row 1 and then after rows 101, 201 and so on, so an interruption loses at
// most the rows since the last of these points.
TEST_F(ImportarSicTeste, ProductsCommitAfterRowsOneAndEveryHundredMore)
{
    std::vector<LinhaFonte> linhas;
    // The index is padded to ten digits behind 789, which gives distinct 13-character barcodes:
    // row 1 is 7890000000001. With a stock of 1.0 per row, the sum of the entries equals the
    // number of products stored.
    for (int i = 1; i <= 150; ++i)
        linhas.push_back({QStringLiteral("789%1").arg(i, 10, 10, QLatin1Char('0')), QStringLiteral("ITEM %1").arg(i),
                          QStringLiteral("UN"), 1.0, 0.5, 17.0, QStringLiteral("060"), 1.0});
    escreverParadox(pastaSic, TabelaProdutosSic, CamposTabEst1, linhas);
    auto t = abrirParadox(pastaSic, TabelaProdutosSic);
    // Breaks off at row 120, between the commit points 101 and 201, so that rows 102 onwards are
    // still uncommitted and must disappear.
    const ResultadoImportacao r = importarProdutosSic(*db, *t, [this](const QString &l) { log << l; }, [](int feitas, int) {
        if (feitas == 120)
            throw std::runtime_error("queda de energia");
    });
    EXPECT_FALSE(r.completa);
    // The result has to name the last committed row, 101, and not the 120 reached when the run
    // broke off.
    EXPECT_EQ(r.ultimaLinhaGravada, 101) << log.join(u'\n').toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBPRODUTOS WHERE DESCRICAO STARTING 'ITEM '")),
              QStringLiteral("101"));
    // One unit per product makes this 101.000. A different sum would mean that products and their
    // movements were not committed together.
    EXPECT_EQ(valor(QStringLiteral("SELECT SUM(ENTRADA) FROM TBESTOQUESDET")), QStringLiteral("101.000"));
}
