/*
 * Takes a fixed-point decimal along its whole path: text is parsed into an optional value, the
 * value is rounded or used in arithmetic, and the result is read back as text with a given number
 * of places. Bad text gives an empty optional, while arithmetic that leaves the range throws, so a
 * caller meets two kinds of refusal. The tests share no state and can run in any order.
 */
#include "platform/Decimal.h"

#include <gtest/gtest.h>

TEST(Decimal, TextoRoundTripsExactly)
{
    struct Caso { const char *entrada; int casas; const char *saida; };
    const Caso casos[] = {
        {"19.99", 2, "19.99"}, {"0.005", 3, "0.005"}, {"-5", 2, "-5.00"}, {"0.1", 4, "0.1000"},
        {"123456789012.34", 2, "123456789012.34"}, {"-0.01", 2, "-0.01"}, {"1.00005", 4, "1.0001"},
    };
    for (const Caso &c : casos) {
        const auto d = Decimal::deTexto(QString::fromLatin1(c.entrada));
        // ASSERT ends the test on an empty result, since the next line dereferences d. Asked for
        // two places, -5 is padded to -5.00; asked for four, 1.00005 rounds to 1.0001.
        ASSERT_TRUE(d) << c.entrada;
        EXPECT_EQ(d->texto(c.casas), QString::fromLatin1(c.saida)) << c.entrada;
    }
}

TEST(Decimal, TextoInvalidoNaoTemValor)
{
    // The separator is a dot unless the caller passes another, so 1,5 is refused here and accepted
    // below with a comma.
    for (const char *s : {"", "abc", "1.2.3", "1,5", "--1", "1 000", "."})
        EXPECT_FALSE(Decimal::deTexto(QString::fromLatin1(s))) << s;
    EXPECT_EQ(Decimal::deTexto(QStringLiteral("1,5"), u',')->texto(2), QStringLiteral("1.50"));
}

TEST(Decimal, ArredondamentoFazParteDaChamada)
{
    const Decimal v = *Decimal::deTexto(QStringLiteral("10.125"));
    EXPECT_EQ(v.arredondado(2, Arredondamento::Truncar).texto(2), QStringLiteral("10.12"));
    EXPECT_EQ(v.arredondado(2, Arredondamento::MeioParaCima).texto(2), QStringLiteral("10.13"));
    // The half goes away from zero on the negative side too: -10.125 becomes -10.13, while
    // truncation just drops the digit and gives -10.12.
    EXPECT_EQ((-v).arredondado(2, Arredondamento::MeioParaCima).texto(2), QStringLiteral("-10.13"));
    EXPECT_EQ((-v).arredondado(2, Arredondamento::Truncar).texto(2), QStringLiteral("-10.12"));
    // Half to even: an exact half goes to the even neighbour, anything past it away.
    for (const auto &[texto, esperado] : {std::pair{"10.125", "10.12"}, {"10.135", "10.14"}, {"-10.125", "-10.12"},
                                         {"10.1251", "10.13"}, {"-10.135", "-10.14"}})
        EXPECT_EQ(Decimal::deTexto(QString::fromLatin1(texto))->arredondado(2, Arredondamento::MeioParaPar).texto(2),
                  QString::fromLatin1(esperado))
            << texto;
}

TEST(Decimal, ContasExatas)
{
    const Decimal a = *Decimal::deTexto(QStringLiteral("0.1"));
    const Decimal b = *Decimal::deTexto(QStringLiteral("0.2"));
    EXPECT_EQ(a + b, *Decimal::deTexto(QStringLiteral("0.3")));
    EXPECT_EQ((*Decimal::deTexto(QStringLiteral("19.99")) * Decimal::deInteiro(3)).texto(2), QStringLiteral("59.97"));
    EXPECT_EQ((Decimal::deInteiro(100) / Decimal::deInteiro(3)).texto(4), QStringLiteral("33.3333"));
    EXPECT_THROW(Decimal::deInteiro(1) / Decimal(), std::domain_error);
    EXPECT_EQ(Decimal::deEscalado(1999, 2).texto(2), QStringLiteral("19.99"));
    EXPECT_EQ(Decimal::deEscalado(5, 3).escalado(3), 5);
}

// Past the range a value is refused, never wrapped into another (a negative one, say).
TEST(Decimal, ForaDoLimiteNuncaViraOutroValor)
{
    EXPECT_EQ(Decimal::deTexto(QStringLiteral("922337203685477,58"), u',')->texto(2), QStringLiteral("922337203685477.58"));
    EXPECT_EQ(Decimal::deTexto(QStringLiteral("-922337203685477,58"), u',')->texto(2), QStringLiteral("-922337203685477.58"));
    // The edge fits a signed 64-bit count of ten-thousandths: INT64_MAX read that way is
    // 922337203685477.5807, so the value ending in 5808 is the first one past it.
    for (const char *s : {"922337203685477,99", "922337203685477,5808", "-922337203685477,99", "922337203685478",
                          "99999999999999999999"})
        EXPECT_FALSE(Decimal::deTexto(QString::fromLatin1(s), u',')) << s;

    const Decimal maximo = *Decimal::deTexto(QStringLiteral("922337203685477.58"));
    const Decimal um = Decimal::deInteiro(1);
    const Decimal milhao = Decimal::deInteiro(1000000);
    EXPECT_THROW(maximo + um, ErroForaDoLimite);
    EXPECT_THROW(-maximo - um, ErroForaDoLimite);
    EXPECT_THROW(milhao * Decimal::deInteiro(1000000000), ErroForaDoLimite);
    EXPECT_THROW(maximo * std::int64_t(2), ErroForaDoLimite);
    EXPECT_THROW(maximo / *Decimal::deTexto(QStringLiteral("0.5")), ErroForaDoLimite);
    EXPECT_THROW(Decimal::deInteiro(INT64_MAX / 1000), ErroForaDoLimite);
    EXPECT_THROW(Decimal::deEscalado(INT64_MAX / 10, 2), ErroForaDoLimite);
    // The value itself is in range, but counted in millionths it would be about 9.2e20, more than
    // the 64-bit result can hold.
    EXPECT_THROW(maximo.escalado(6), ErroForaDoLimite);
    EXPECT_THROW(Decimal::deDouble(1e300), ErroForaDoLimite);
    // A product whose 64-bit intermediate would wrap but whose result fits comes out exact.
    EXPECT_EQ((maximo * *Decimal::deTexto(QStringLiteral("0.0001"))).texto(4), QStringLiteral("92233720368.5478"));
    // In ten-thousandths this is 10^10 times 10^10, past 64 bits before the scale is divided out
    // again, though the result fits.
    EXPECT_EQ((milhao * milhao).texto(2), QStringLiteral("1000000000000.00"));
    EXPECT_EQ((maximo / Decimal::deInteiro(2)).texto(2), QStringLiteral("461168601842738.79"));
}
