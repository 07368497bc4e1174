/*
 * Checks the text routines of the shared StringCollection object with fixed inputs. Positions
 * count from 1 and 0 means not found; character codes are those of Windows-1252, not Unicode.
 * Several cases pin what happens with empty text, negative counts and positions outside the text.
 */
#include "shell/regras/untStringCollection.h"

#include <gtest/gtest.h>

namespace {
// The const reference limits the tests to const methods, so no test can change the shared object
// for another.
const TStringCollection &sc = StringCollection;
const QChar espaco(QLatin1Char(' '));
} // namespace

TEST(StringCollection, ConverterMaiusculasFollowsTheCodePage)
{
    // ÿ and œ have capitals in Windows-1252 and change. ß and µ stay, since their Unicode capitals
    // (SS and a Greek letter) have no single character in that page.
    EXPECT_EQ(sc.ConverterMaiusculas(QStringLiteral("ação é ÿ œ ß µ 12x")), QStringLiteral("AÇÃO É Ÿ Œ ß µ 12X"));
}

TEST(StringCollection, CodesAreWindows1252)
{
    EXPECT_EQ(sc.ObterCodigoCaractere(QString()), 0);
    // Only the first character counts, so "€uro" gives the 128 of the euro sign. A character
    // outside the page gives 63, the question mark.
    EXPECT_EQ(sc.ObterCodigoCaractere(QStringLiteral("ç")), 231);
    EXPECT_EQ(sc.ObterCodigoCaractere(QStringLiteral("€uro")), 128);
    EXPECT_EQ(sc.ObterCodigoCaractere(QStringLiteral("→")), 63);
    // The round trip covers all 256 codes, including the few to which Windows-1252 assigns no
    // character.
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(codigoAnsi(caractereAnsi(i)), i) << i;
}

TEST(StringCollection, LocalizarTexto)
{
    // The result counts from the start of the text, not from inicio: B in ABAB searched from 3 is
    // found at 4. A start of 0 works like 1, and a start past the end or an empty search text
    // gives 0.
    struct Caso { const char *sub, *texto; int inicio; bool ignorar; int esperado; } casos[] = {
        {"B", "ABAB", 3, false, 4},
        {"b", "ABAB", 0, true, 2},
        {"b", "ABAB", 0, false, 0},
        {"B", "ABAB", 1, false, 2},
        {"B", "ABAB", 5, false, 0},
        {"", "ABAB", 0, false, 0},
        {"ção", "AÇÃO", 0, true, 2},
    };
    for (const auto &c : casos)
        EXPECT_EQ(sc.LocalizarTexto(QString::fromUtf8(c.sub), QString::fromUtf8(c.texto), c.inicio, c.ignorar),
                  c.esperado)
            << c.sub << " em " << c.texto << " de " << c.inicio;
}

TEST(StringCollection, LocalizarPalavraAndContemPalavra)
{
    const ConjuntoCaracteres delim(QStringLiteral(" ,"));
    // A word needs a delimiter or an end of the text on both sides. In "AXB,X" the X at 2 lies
    // inside a word, so the search goes on to 5.
    EXPECT_EQ(sc.LocalizarPalavra(QStringLiteral("DE"), QStringLiteral("CODIGO DE BARRAS"), delim, 0), 8);
    EXPECT_EQ(sc.LocalizarPalavra(QStringLiteral("DE"), QStringLiteral("DEDE"), delim, 0), 0);
    EXPECT_EQ(sc.LocalizarPalavra(QStringLiteral("AB"), QStringLiteral("AB"), delim, 0), 1);
    EXPECT_EQ(sc.LocalizarPalavra(QStringLiteral("X"), QStringLiteral("AXB,X"), delim, 0), 5);

    // Case does not matter here, but a comma does not end a word: "BARRAS, CODIGO" does not
    // contain BARRAS.
    struct Caso { const char *palavra, *texto; bool esperado; } casos[] = {
        {"BARRAS", "CODIGO DE BARRAS", true},
        {"BARRAS", "Código de barras", true},
        {"BARRAS", "BARRAS, CODIGO", false},
        {"BARRAS", "BARRAS2", false},
        {"BARRAS", "BARRAS", true},
        {"BARRAS", "", false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(sc.ContemPalavra(QString::fromUtf8(c.palavra), QString::fromUtf8(c.texto)), c.esperado) << c.texto;
}

TEST(StringCollection, CompletarTextoNeverCuts)
{
    // The sign chooses the side and the absolute value the minimum width: -8 puts six zeros before
    // 42, while 4 puts the filler after AB.
    EXPECT_EQ(sc.CompletarTexto(QStringLiteral("42"), -8, QLatin1Char('0')), QStringLiteral("00000042"));
    EXPECT_EQ(sc.CompletarTexto(QStringLiteral("123456789"), -8, QLatin1Char('0')), QStringLiteral("123456789"));
    EXPECT_EQ(sc.CompletarTexto(QStringLiteral("AB"), 4, QLatin1Char('*')), QStringLiteral("AB**"));
    EXPECT_EQ(sc.CompletarTexto(QStringLiteral("AB"), 0, QLatin1Char('*')), QStringLiteral("AB"));
}

TEST(StringCollection, CentralizarTexto)
{
    // Seven fillers are needed for width 10, and the odd one goes to the left: four before, three
    // after.
    EXPECT_EQ(sc.CentralizarTexto(QStringLiteral("ABC"), 10, QLatin1Char('-')), QStringLiteral("----ABC---"));
    EXPECT_EQ(sc.CentralizarTexto(QStringLiteral("ABCDEFGHIJKL"), 10, QLatin1Char('-')), QStringLiteral("ABCDEFGHIJKL"));
    EXPECT_EQ(sc.CentralizarTexto(QStringLiteral("RECIBO"), 48, espaco).size(), 48);
}

TEST(StringCollection, CopiesAndFilters)
{
    EXPECT_EQ(sc.RepetirCaractere(QLatin1Char('='), 3), QStringLiteral("==="));
    EXPECT_EQ(sc.RepetirCaractere(QLatin1Char('='), -1), QString());
    EXPECT_EQ(sc.ApararTexto(QStringLiteral("   "), espaco), QString());
    // Trimming spaces also takes tabs and line breaks from both ends; the space between A and B
    // stays.
    EXPECT_EQ(sc.ApararTexto(QStringLiteral("\t A B \r\n"), espaco), QStringLiteral("A B"));
    EXPECT_EQ(sc.ApararTexto(QStringLiteral("00120"), QLatin1Char('0')), QStringLiteral("12"));
    const ConjuntoCaracteres digitos = ConjuntoCaracteres::intervalo('0', '9');
    EXPECT_EQ(sc.FiltrarCaracteres(QStringLiteral("(11) 9876-5432"), digitos), QStringLiteral("1198765432"));
    EXPECT_EQ(sc.ContarCaracteres(QStringLiteral("(11) 9876-5432"), digitos), 10);
    EXPECT_EQ(sc.TrocarCaracteres(QStringLiteral("12.345,67"), ConjuntoCaracteres(QStringLiteral(".,")),
                                  QLatin1Char('_')),
              QStringLiteral("12_345_67"));
    // One character goes at a time, so the second zero remains.
    EXPECT_EQ(sc.RemoverPrimeiroCaractere(ConjuntoCaracteres{QLatin1Char('0')}, QStringLiteral("0012")),
              QStringLiteral("012"));
    EXPECT_EQ(sc.RemoverPrimeiroCaractere(ConjuntoCaracteres{QLatin1Char('0')}, QString()), QString());
    // A start of 0 counts as 1, and a count past the end stops at the end. A start after the last
    // character or a negative count gives an empty text.
    EXPECT_EQ(sc.CopiarTexto(QStringLiteral("ABCDEF"), 0, 2), QStringLiteral("AB"));
    EXPECT_EQ(sc.CopiarTexto(QStringLiteral("ABCDEF"), 5, 9), QStringLiteral("EF"));
    EXPECT_EQ(sc.CopiarTexto(QStringLiteral("ABCDEF"), 7, 1), QString());
    EXPECT_EQ(sc.CopiarTexto(QStringLiteral("ABCDEF"), 2, -1), QString());
    EXPECT_EQ(sc.CopiarAteFim(QStringLiteral("ABCDEF"), 3), QStringLiteral("CDEF"));
}
