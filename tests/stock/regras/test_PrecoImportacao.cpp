/*
 * Pins the price arithmetic of the NFe import: rounding choices and the margin that follows them,
 * price from margin and back, exact fractions made from doubles, and the check on unit names. The
 * functions are called directly, without a database.
 */
#include "stock/regras/ImportacaoNFe.h"
#include "support/BancoTeste.h"
#include "support/Decimais.h"

#include <gtest/gtest.h>

using namespace estoque;

namespace {

QString t2(const Decimal &v) { return v.texto(2); }

} // namespace

TEST(ArredondamentoImportacao, TheSevenChoices)
{
    using E = EscolhaArredondamento;
    // InteiroSuperior raises even a whole price, 10.00 to 11.00. X99 and XX9 replace the final
    // digits, so 12.00 becomes 12.09. The ABNT choices send ties to the even digit: 12.25 to
    // 12.20, 10.50 to 10.00, 11.50 to 12.00.
    struct Caso {
        E escolha;
        const char *preco, *esperado;
    } casos[] = {
        {E::InteiroSuperior, "10.00", "11.00"}, {E::InteiroInferior, "10.99", "10.00"}, {E::X99, "10.50", "10.99"},
        {E::XX9, "12.37", "12.39"},             {E::XX9, "12.00", "12.09"},             {E::XX9, "2.30", "2.39"},
        {E::DecimalABNT, "12.34", "12.30"},     {E::DecimalABNT, "12.36", "12.40"},    {E::DecimalABNT, "12.25", "12.20"},
        {E::InteiroABNT, "10.50", "10.00"},     {E::InteiroABNT, "11.50", "12.00"},    {E::InteiroABNT, "11.51", "12.00"},
        {E::InteiroInferior, "0.50", "0.00"},   {E::NaoArredondar, "10.37", "10.37"},
    };
    for (const Caso &c : casos) {
        const PrecoArredondado r = ArredondarPreco(dec(c.preco), dec("8.00"), c.escolha);
        EXPECT_EQ(t2(r.preco), QString::fromLatin1(c.esperado)) << c.preco << " choice " << int(c.escolha);
        EXPECT_EQ(r.margem.has_value(), c.escolha != E::NaoArredondar);
    }
    // The margin follows the rounded price; a zero cost cannot give one.
    EXPECT_EQ(t2(*ArredondarPreco(dec("9.70"), dec("8.00"), E::InteiroSuperior).margem), QStringLiteral("25.00"));
    // The margin is taken over the cost, (10.00 - 8.00) / 8.00 = 25% in the case above, so a zero
    // cost throws instead of dividing.
    EXPECT_THROW(ArredondarPreco(dec("9.70"), Decimal(), E::X99), std::domain_error);
    EXPECT_EQ(textosArredondamento().value(1), QStringLiteral("Interiro regra ABNT"));
}

TEST(ArredondamentoImportacao, TruncarAndMarginOnExactValues)
{
    // truncar rounds to two places with ties to the even digit: 10.125 goes down to 10.12 and
    // 10.135 up to 10.14.
    EXPECT_EQ(truncar(dec("10.125")).texto(3), QStringLiteral("10.120"));
    EXPECT_EQ(truncar(dec("10.135")).texto(3), QStringLiteral("10.140"));
    EXPECT_EQ(t2(precoPelaMargem(dec("8.00"), dec("25"))), QStringLiteral("10.00"));
    EXPECT_EQ(t2(margemSobreCusto(dec("10.00"), dec("8.00"))), QStringLiteral("25.00"));
    // A note's unit value of ten places keeps its digits.
    EXPECT_EQ((Razao::deDouble(0.1234567891) * Razao::inteiro(10000000)).arredondado(2).texto(2),
              QStringLiteral("1234567.89"));
    // The double nearest to 2.3 lies slightly below it. Truncation still gives 2.3, so deDouble
    // has to work from the decimal value and not from the raw binary one.
    EXPECT_EQ(Razao::deDouble(2.3).arredondado(1, Arredondamento::Truncar).texto(2), QStringLiteral("2.30"));
}

// Capital letters, with digits after them, pass; a two-letter abbreviation, lower case and an
// empty name do not.
TEST(ArredondamentoImportacao, UnidadeValidaWantsAWholeUnitName)
{
    EXPECT_TRUE(UnidadeValida(QStringLiteral("CAIXA")));
    EXPECT_TRUE(UnidadeValida(QStringLiteral("CAIXA12")));
    EXPECT_FALSE(UnidadeValida(QStringLiteral("CX")));
    EXPECT_FALSE(UnidadeValida(QStringLiteral("caixa")));
    EXPECT_FALSE(UnidadeValida(QString()));
}
