/*
 * Exercises bulk and manual price changes and the generation of internal barcodes, mostly against
 * real product rows. Tests insert products through the fixture, call the rule and read single
 * columns back as text, so stored decimal places count. The percentage, cent rounding and margin
 * rules are also checked alone, without a database.
 */
#include "support/BancoTeste.h"

#include "masterdata/regras/Produtos.h"
#include "stock/regras/Barras.h"
#include "stock/regras/Precos.h"
#include "support/Decimais.h"

#include <QDate>

namespace {

class PrecosTeste : public BancoTeste {
protected:
    // PRECO and PRECO_C start equal and the cost is 5. A null barras is stored as NULL and an
    // empty string as an empty text, a difference the barcode test relies on.
    void produto(const char *cod, const char *preco, const char *grupo = "G1", const char *barras = nullptr)
    {
        executar(QStringLiteral("INSERT INTO TBPRODUTOS (COD, DESCRICAO, PRECO, PRECO_C, CUSTO, GRUPO, BARRAS) VALUES "
                                "('%1', 'PRODUTO %1', %2, %2, 5, '%3', %4)")
                     .arg(QString::fromLatin1(cod), QString::fromLatin1(preco), QString::fromLatin1(grupo),
                          barras ? "'" + QString::fromLatin1(barras) + "'" : QStringLiteral("NULL")));
    }
    // The column goes into the SQL as it stands, so an expression works too; the tests pass
    // COALESCE to recognise a null.
    QString coluna(const char *col, const char *cod)
    {
        return valor(QStringLiteral("SELECT %1 FROM TBPRODUTOS WHERE COD = '%2'").arg(QLatin1String(col), QLatin1String(cod)));
    }
};

} // namespace

// Comma and point both serve as the decimal separator. The lower limit is -100 inclusive, which
// takes a price to zero; anything below would make it negative.
TEST(PercentualReajuste, RefusesWhatIsNoPercentage)
{
    EXPECT_EQ(percentualReajuste("10"), dec("10"));
    EXPECT_EQ(percentualReajuste("12,5"), dec("12.5"));
    EXPECT_EQ(percentualReajuste("-100"), dec("-100"));
    for (const char *t : {"", "  ", "abc", "-100,01", "-100.01"})
        EXPECT_FALSE(percentualReajuste(QString::fromLatin1(t))) << t;
}

// Exact NUMERIC arithmetic, stored at three places half away from zero; a group leaves the others.
TEST_F(PrecosTeste, ReadjustmentIsExactAtThreePlaces)
{
    // The third decimal shows the rule: 9.99 x 1.125 = 11.23875 is stored as 11.239, and 1.005 x
    // 0.5 = 0.5025 as 0.503.
    const struct {
        const char *preco, *percentual, *esperado;
    } casos[] = {
        {"9.99", "10", "10.989"}, {"9.99", "12.5", "11.239"}, {"1.005", "-50", "0.503"},
        {"7.25", "100", "14.500"}, {"7.25", "-100", "0.000"},
    };
    for (const auto &c : casos) {
        // The table is emptied for each case so that the returned count of changed rows is exactly
        // 1.
        executar("DELETE FROM TBPRODUTOS");
        produto("00000001", c.preco);
        EXPECT_EQ(reajustarPrecos(*db, dec(c.percentual), std::nullopt), 1);
        EXPECT_EQ(coluna("PRECO", "00000001"), QString::fromLatin1(c.esperado)) << c.preco << " " << c.percentual;
    }
    executar("DELETE FROM TBPRODUTOS");
    produto("00000001", "10", "G1");
    produto("00000002", "10", "G2");
    EXPECT_EQ(reajustarPrecos(*db, dec("7.5"), QStringLiteral("G1")), 1);
    EXPECT_EQ(coluna("PRECO", "00000001"), "10.750");
    EXPECT_EQ(coluna("PRECO", "00000002"), "10.000");
}

// A row another workstation holds past the wait: nothing changes, the lock error goes up.
TEST_F(PrecosTeste, ReadjustmentWaitsThenChangesNothing)
{
    produto("00000001", "10");
    produto("00000002", "20");
    auto outra = novaConexao();
    fb::Transacao trava(*outra);
    // Left uncommitted, this update keeps the row of product 2 locked for as long as trava is
    // open.
    fb::Comando(trava, "UPDATE TBPRODUTOS SET CUSTO = 6 WHERE COD = '00000002'").executar();
    // The last argument limits the wait for the lock, so the call ends with ErroBloqueio while
    // trava still holds the row.
    EXPECT_THROW(reajustarPrecos(*db, dec("10"), std::nullopt, 1), fb::ErroBloqueio);
    trava.rollback();
    // Product 1 was never locked, yet it keeps its price too: the readjustment applies to all its
    // rows or to none.
    EXPECT_EQ(coluna("PRECO", "00000001"), "10.000");
    EXPECT_EQ(coluna("PRECO", "00000002"), "20.000");
}

// Ties follow no simple decimal rule: 1.015 goes down to 1.01, where half to even would give 1.02,
// and 2.675 goes up to 2.68, where half down would give 2.67. Swapping in an ordinary rounding
// mode would change cents.
TEST(ArredondarPreco, CentsByTheRegistersRule)
{
    const struct {
        const char *de, *para;
    } casos[] = {{"1.005", "1.00"}, {"1.015", "1.01"}, {"1.025", "1.02"}, {"2.675", "2.68"},
                 {"0.125", "0.12"}, {"-1.015", "-1.01"}, {"10.99", "10.99"}};
    for (const auto &c : casos)
        EXPECT_EQ(arredondarPreco(dec(c.de)), dec(c.para)) << c.de;
}

TEST_F(PrecosTeste, RoundingWritesOnlyChangedRows)
{
    produto("00000001", "2.675");
    produto("00000002", "10.99");
    executar("UPDATE TBPRODUTOS SET PRECO_C = NULL WHERE COD = '00000002'");
    std::vector<std::pair<int, int>> avisos;
    // The result counts rows written, here only product 1, while the progress callback counts rows
    // gone through and so ends at 2 of 2.
    EXPECT_EQ(arredondarPrecos(*db, [&](int f, int t) { avisos.push_back({f, t}); }), 1);
    EXPECT_EQ(coluna("PRECO", "00000001"), "2.680");
    EXPECT_EQ(coluna("PRECO_C", "00000001"), "2.680");
    EXPECT_EQ(coluna("PRECO", "00000002"), "10.990");
    // A null PRECO_C stays null; it is neither filled with zero nor counted as a change.
    EXPECT_EQ(coluna("COALESCE(PRECO_C, -1)", "00000002"), "-1.000");
    EXPECT_EQ(avisos.back(), (std::pair{2, 2}));
}

// The margin is (price - cost) / cost x 100 at three places: (10 - 3) / 3 gives 233.333. A zero or
// negative cost yields 0 instead of a division.
TEST(MargemManual, FromCostAndPrice)
{
    EXPECT_EQ(margemManual(dec("8"), dec("10")), dec("25"));
    EXPECT_EQ(margemManual(dec("3"), dec("10")), dec("233.333"));
    EXPECT_EQ(margemManual(dec("0"), dec("10")), dec("0"));
    EXPECT_EQ(margemManual(dec("-1"), dec("10")), dec("0"));
}

// The manual change writes cost, price, margin and tax code only: stock moved meanwhile stays.
TEST_F(PrecosTeste, ManualChangeKeepsWhatOthersWrote)
{
    produto("00000001", "10");
    const auto antiga = lerProdutoPreco(*db, "00000001");
    ASSERT_TRUE(antiga);
    // Stands for another workstation moving stock after antiga was read and before the change is
    // saved.
    executar("UPDATE TBPRODUTOS SET ESTOQUE = 42 WHERE COD = '00000001'");
    QVariantHash nova = *antiga;
    nova.insert("CUSTO", QVariant::fromValue(dec("8")));
    nova.insert("PRECO", QVariant::fromValue(dec("10")));
    nova.insert("SIT_TRIBUTARIA", "60");
    // No new margin is set in nova: the 25.000 is worked out on saving, (10 - 8) / 8. The tax code
    // 60 is filled to three digits, both in the row and in the returned values.
    const QVariantHash gravada = gravarProdutoPreco(*db, *antiga, nova);
    EXPECT_EQ(gravada.value("SIT_TRIBUTARIA").toString(), "060");
    EXPECT_EQ(coluna("MARGEM", "00000001"), "25.000");
    EXPECT_EQ(coluna("CUSTO", "00000001"), "8.000");
    EXPECT_EQ(coluna("SIT_TRIBUTARIA", "00000001"), "060");
    EXPECT_EQ(coluna("ESTOQUE", "00000001"), "42.000");
    EXPECT_FALSE(lerProdutoPreco(*db, "00000099"));
}

// An internal code is 2220, the eight digits of the product code and the EAN-13 check digit. For
// 00000123 the weighted sum is 24, so the check digit is 6 and the code 2220000001236.
TEST_F(PrecosTeste, BarcodesForProductsWithoutOne)
{
    produto("00000123", "1");
    produto("00001593", "1");
    produto("00000007", "1", "G1", "   ");           // blanks are a code: kept
    produto("00000008", "1", "G1", "");              // empty: gets one
    produto("ABC", "1");                             // not 8 digits: listed
    produto("00000010", "1", "G1", "7890000000001"); // already has one
    produto("00000011", "1");
    // Another product already holds the code 00000011 would get.
    produto("00000009", "1", "G1", qPrintable(codigoBarrasInterno("00000011")));
    QStringList mostrados;
    // Products 123, 1593 and 8 get a code, hence 3. ABC has no eight digits and 00000011 would
    // repeat a code in use, so these two are listed and left alone. The callback receives the code
    // with a dash before the check digit.
    const ResultadoGeracao r = gerarCodigosBarras(*db, VisaoBarras::Todos, [&](const QString &c) { mostrados << c; });
    EXPECT_EQ(coluna("BARRAS", "00000123"), "2220000001236");
    EXPECT_EQ(coluna("BARRAS", "00001593"), "2220000015936");
    EXPECT_EQ(coluna("BARRAS", "00000007"), "   ");
    EXPECT_EQ(coluna("BARRAS", "00000008"), "2220000000086");
    EXPECT_EQ(coluna("COALESCE(BARRAS, 'nulo')", "00000011"), "nulo");
    EXPECT_EQ(r.gerados, 3);
    EXPECT_EQ(r.listados, (QStringList{"00000011 - PRODUTO 00000011", "ABC - PRODUTO ABC"}));
    EXPECT_TRUE(mostrados.contains("222000000123-6"));

    // The two products still without a code are the ones that cannot get one, so a second run
    // generates nothing.
    const ResultadoGeracao denovo = gerarCodigosBarras(*db, VisaoBarras::SemCodigo);
    EXPECT_EQ(denovo.gerados, 0);

    EXPECT_THROW(atribuirCodigoBarras(*db, "00000011", "2220000001236"), ErroBarras);
    // EXPECT_THROW discards the exception, so the call is repeated to read whose code it is. The
    // refused attempts leave product 00000011 free to take another code below.
    try {
        atribuirCodigoBarras(*db, "00000011", "2220000001236");
    } catch (const ErroBarras &e) {
        EXPECT_EQ(e.descricaoDono, "PRODUTO 00000123");
    }
    EXPECT_EQ(descricaoDoDono(*db, "2220000015936"), "PRODUTO 00001593");
    atribuirCodigoBarras(*db, "00000011", "7891234567895");
    EXPECT_EQ(coluna("BARRAS", "00000011"), "7891234567895");
}
