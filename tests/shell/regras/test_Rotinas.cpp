/*
 * Checks the shared phonetic, rounding, accent, date, CNPJ and money-field routines against tables
 * of inputs and exact results. The routines are called directly, with no database or fixture.
 */
#include "platform/FormatoBR.h"
#include "shell/regras/Rotinas.h"
#include "shell/regras/ValorDigitado.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(GerarFonema, KnownNames)
{
    // A key has eight characters, padded with spaces, and names that sound alike share it, as
    // MARCUS and MARCOS do. JO is too short even before its spaces are counted and gives an empty
    // key, while AAA gives eight spaces; the two results differ.
    struct Caso { const char *entrada, *chave; } casos[] = {
        {"MANOEL", "623     "},
        {"JO", ""},
        {"  JO  ", ""},
        {"AAA", "        "},
        {"MARCUS", "671     "},
        {"MARCOS", "671     "},
        {"AGNALDO", "432637  "},
        {"AGUINALDO", "432637  "},
        {"PEDRO", "2727    "},
        {"PAULO", "3       "},
        {"ELIZABETH", "23215272"},
        {"ELIZABETE", "23215272"},
        {"RONALD", "763     "},  // final D dropped
        {"ROBERT", "7527    "},  // final T dropped
        {"MANUEL", "623     "},  // NUE becomes NOE
        {"ADRIANO", "72726   "},  // D before R gets an I: ADIRIANO
    };
    for (const auto &c : casos)
        EXPECT_EQ(GerarFonema(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.chave)) << c.entrada;
}

TEST(GerarFonema, WholeTextKey)
{
    // The key runs on across the words and stops at eight characters: SANTOS adds just one digit
    // to the seven of MARIA DA SILVA. Trailing spaces add nothing.
    EXPECT_EQ(GerarFonemaTexto(QStringLiteral("MARIA DA SILVA")), QStringLiteral("6727123 "));
    EXPECT_EQ(GerarFonemaTexto(QStringLiteral("MARIA DA SILVA SANTOS")), QStringLiteral("67271231"));
    EXPECT_EQ(GerarFonemaTexto(QStringLiteral("MARIA DA SILVA   ")), QStringLiteral("6727123 "));
}

TEST(ArredondarValor, CutsToCentsInExtendedPrecision)
{
    // Positive values are cut, not rounded: 10.129 gives 10.12. Negative ones come back untouched.
    // 0.29 must survive although 0.29 * 100 is 28.999999999999996 in double, where a plain cut
    // would give 0.28.
    struct Caso { double valor, esperado; } casos[] = {
        {-1.239, -1.239}, {10.129, 10.12}, {19.99, 19.99}, {0.0, 0.0}, {0.005, 0.0},
        {1.9999, 1.99}, {123456.789, 123456.78}, {0.29, 0.29}, {1.15, 1.15},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ArredondarValor(c.valor), c.esperado) << c.valor;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN is not equal to itself, so EXPECT_EQ could not check it.
    EXPECT_TRUE(std::isnan(ArredondarValor(nan)));
    EXPECT_EQ(ArredondarValor(1e300), 1e300);
    EXPECT_EQ(ArredondarValor(std::numeric_limits<double>::infinity()), std::numeric_limits<double>::infinity());
}

TEST(TirarAcentos, PlainLetters)
{
    EXPECT_EQ(TirarAcentos(QStringLiteral("São João"), true), QStringLiteral("SAO JOAO"));
    EXPECT_EQ(TirarAcentos(QStringLiteral("Conceição Ávila"), false), QStringLiteral("Conceicao Avila"));
    // Grave accents, ñ and ä are outside the replaced set and stay; upper-casing still turns ñ
    // into Ñ.
    EXPECT_EQ(TirarAcentos(QStringLiteral("èìòùñä"), false), QStringLiteral("èìòùñä"));
    EXPECT_EQ(TirarAcentos(QStringLiteral("peña"), true), QStringLiteral("PEÑA"));
}

TEST(FormatarNumerica, DateAndTimeStamps)
{
    EXPECT_EQ(FormatarDataNumerica(QDate(2024, 3, 5)), QStringLiteral("20240305"));
    EXPECT_EQ(FormatarHoraNumerica(QTime(9, 30, 7)), QStringLiteral("093007"));
    const QDateTime m(QDate(2025, 12, 31), QTime(23, 59, 58));
    EXPECT_EQ(FormatarDataNumerica(m), QStringLiteral("20251231"));
    EXPECT_EQ(FormatarHoraNumerica(m), QStringLiteral("235958"));
}

TEST(ValidarCNPJ, CheckDigits)
{
    // For 112223330001 the weighted sum is 102, remainder 3 by 11, so the first digit is 11 - 3 =
    // 8; the second sum is 120, remainder 10, which gives 1. The punctuated entry has 14
    // characters, so length alone would not reject it.
    struct Caso { const char *cnpj; bool valido; } casos[] = {
        {"11222333000181", true},
        {"11444777000161", true},
        {"11222333000182", false},
        {"11222333000191", false},
        {"00000000000000", true}, // the rule alone; the company register rejects it before
        {"1122233300018", false},
        {"112223330001811", false},
        {"11.222.333/000", false},
        {"", false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(ValidarCNPJ(QString::fromUtf8(c.cnpj)), c.valido) << c.cnpj;
}

// What a money field shows reads back as the same value, with or without thousands dots; dots
// out of their places, or two commas, are no amount.
TEST(ValorDigitado, LeDeVoltaOQueOCampoMostra)
{
    for (const char *t : {"0", "0.01", "300", "1234.5", "1234567.89", "-1500"}) {
        const Decimal v = *Decimal::deTexto(QString::fromLatin1(t));
        EXPECT_EQ(valorDigitado(numeroBR(v)), v) << t;
        // The same value written without thousands dots.
        EXPECT_EQ(valorDigitado(numeroBR(v, 2, false)), v) << t;
    }
    for (const char *t : {"", "12.34,5", "1,2,3", "1.2345,00", "abc", "R$"})
        EXPECT_FALSE(valorDigitado(QString::fromLatin1(t))) << t;
}
