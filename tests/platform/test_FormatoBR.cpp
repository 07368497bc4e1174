/*
 * Runs sample values through the formatting functions and compares the resulting text exactly,
 * padding and signs included. Each table row starts as plain text, which dec() turns into a
 * decimal for the numeric cases, so no binary floating point literal can disturb the rounding
 * checks. For money, quantities and documents the same row also goes through the report formatter
 * with an equivalent mask, so screen and report cannot drift apart unnoticed. Date and
 * amount-in-words checks have a single path.
 */
#include "platform/FormatoBR.h"
#include "platform/relatorio/Formato.h"
#include "support/Decimais.h"

#include <QHash>

#include <gtest/gtest.h>

TEST(FormatoBR, NumerosComoOsRecibosImprimem)
{
    // The second argument is a minimum width, filled with spaces on the left. 1234.56 in width 8
    // gives one space plus seven characters, while -1234567.891 needs eleven and comes out whole
    // rather than cut. The 0.005 row fixes halves as rounding up to 0,01.
    struct Caso {
        const char *valor;
        const char *n15;
        const char *f8;
    };
    const Caso casos[] = {
        {"1234.56", "       1.234,56", " 1234,56"},
        {"0", "           0,00", "    0,00"},
        {"0.005", "           0,01", "    0,01"},
        {"-1234567.891", "  -1.234.567,89", "-1234567,89"},
        {"102", "         102,00", "  102,00"},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(formatarN(dec(c.valor), 15), QString::fromLatin1(c.n15)) << c.valor;
        EXPECT_EQ(formatarF(dec(c.valor), 8), QString::fromLatin1(c.f8)) << c.valor;
    }
}

// Money on screen: the thousands dots only where the mask has them, the same digits either way,
// and the masks of the windows and reports grouped by the same rule.
TEST(FormatoBR, DinheiroMostradoPelaMascara)
{
    // Rounding must come before grouping: 999.995 becomes 1000,00 first, and only then gets its
    // dot. The minus sign goes ahead of the currency symbol, as in -R$ 1.500,00.
    struct Caso {
        const char *valor;
        const char *comMilhar;  // numeroBR, "#,##0.00"
        const char *semMilhar;  // numeroBR without thousands, "0.00"
        const char *reais;      // "R$ #,##0.00"
    };
    const Caso casos[] = {
        {"300", "300,00", "300,00", "R$ 300,00"},
        {"1234.5", "1.234,50", "1234,50", "R$ 1.234,50"},
        {"1234567.891", "1.234.567,89", "1234567,89", "R$ 1.234.567,89"},
        {"999.995", "1.000,00", "1000,00", "R$ 1.000,00"},
        {"0.004", "0,00", "0,00", "R$ 0,00"},
        {"-1500", "-1.500,00", "-1500,00", "-R$ 1.500,00"},
    };
    for (const Caso &c : casos) {
        const Decimal v = dec(c.valor);
        EXPECT_EQ(numeroBR(v), QString::fromLatin1(c.comMilhar)) << c.valor;
        EXPECT_EQ(numeroBR(v, 2, false), QString::fromLatin1(c.semMilhar)) << c.valor;
        EXPECT_EQ(rel::formatarNumero(v, QStringLiteral("#,##0.00")), QString::fromLatin1(c.comMilhar)) << c.valor;
        EXPECT_EQ(rel::formatarNumero(v, QStringLiteral("0.00")), QString::fromLatin1(c.semMilhar)) << c.valor;
        EXPECT_EQ(rel::formatarNumero(v, QStringLiteral("R$ #,##0.00")), QString::fromLatin1(c.reais)) << c.valor;
    }
    EXPECT_EQ(numeroBR(dec("1234.5678"), 3, false), QStringLiteral("1234,568"));
    // Groups of three are counted from the right, so seven digits leave a lone leading 1.
    EXPECT_EQ(agruparMilhares(QStringLiteral("1234567")), QStringLiteral("1.234.567"));
}

// Quantities and unit costs show the places their column allows, zeros past the second dropped;
// the masks of the grids give the same text.
TEST(FormatoBR, QuantidadesSemZerosAlemDeDuasCasas)
{
    // casas is an upper limit and two places are the floor. With a limit of 3, 5.710 loses its
    // last zero, 5.715 keeps all three places and 6 still gets 6,00. Digits beyond the limit are
    // rounded, so 0.12345 at 4 gives 0,1235.
    struct Caso {
        const char *valor;
        int casas;
        const char *esperado;
    };
    const Caso casos[] = {
        {"5.710", 3, "5,71"},      {"5.715", 3, "5,715"},       {"6", 3, "6,00"},
        {"1234.5", 4, "1.234,50"}, {"0.1234", 4, "0,1234"},     {"0.12345", 4, "0,1235"},
        {"-2.500", 3, "-2,50"},    {"1000", 2, "1.000,00"},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(numeroBRAte(dec(c.valor), c.casas), QString::fromLatin1(c.esperado)) << c.valor;
        // This mask allows three places at most, so rows with another limit have no counterpart in
        // it.
        if (c.casas == 3) {
            EXPECT_EQ(rel::formatarNumero(dec(c.valor), QStringLiteral("#,##0.00#")), QString::fromLatin1(c.esperado))
                << c.valor;
        }
    }
}

TEST(FormatoBR, DocumentosComMascara)
{
    // The digit count picks the layout: 11, 10 or 9 for a phone, 11 or 14 for CpfOuCnpj. Text
    // already masked comes back the same, so applying the mask twice does no harm. Text that
    // doesn't fit, such as 14 digits given as Cpf or a phone with words in it, is kept rather than
    // cut, though trailing blanks go and a lone space becomes empty.
    struct Caso {
        const char *texto;
        TipoDocumento tipo;
        const char *esperado;
    };
    const Caso casos[] = {
        {"11987654321", TipoDocumento::Fone, "(11) 98765-4321"},
        {"1134567890", TipoDocumento::Fone, "(11) 3456-7890"},
        {"(11) 98765-4321", TipoDocumento::Fone, "(11) 98765-4321"},
        {"987654321", TipoDocumento::Fone, "98765-4321"},
        {"12345", TipoDocumento::Fone, "12345"},
        {"RECADO 1234", TipoDocumento::Fone, "RECADO 1234"},
        {"(  )      -    ", TipoDocumento::Fone, "(  )      -"},
        {"01310100", TipoDocumento::Cep, "01310-100"},
        {"01310-100", TipoDocumento::Cep, "01310-100"},
        {"12345678909", TipoDocumento::Cpf, "123.456.789-09"},
        {"12345678000195", TipoDocumento::Cnpj, "12.345.678/0001-95"},
        {"12345678909", TipoDocumento::CpfOuCnpj, "123.456.789-09"},
        {"12.345.678/0001-95", TipoDocumento::CpfOuCnpj, "12.345.678/0001-95"},
        {"12345678000195", TipoDocumento::Cpf, "12345678000195"},
        {" ", TipoDocumento::Cpf, ""},
    };
    // The report fields' masks print the same.
    const QHash<TipoDocumento, QString> mascaras{{TipoDocumento::Fone, rel::MascaraFone}, {TipoDocumento::Cep, rel::MascaraCep},
                                                 {TipoDocumento::Cpf, rel::MascaraCpf}, {TipoDocumento::Cnpj, rel::MascaraCnpj},
                                                 {TipoDocumento::CpfOuCnpj, rel::MascaraCpfCnpj}};
    for (const Caso &c : casos) {
        EXPECT_EQ(comMascara(QString::fromLatin1(c.texto), c.tipo), QString::fromLatin1(c.esperado)) << c.texto;
        // value() returns an empty mask for a type absent from the hash, so a new TipoDocumento
        // used in the table needs an entry there too.
        EXPECT_EQ(rel::formatarValor(QString::fromLatin1(c.texto), mascaras.value(c.tipo)), QString::fromLatin1(c.esperado))
            << c.texto;
    }
}

TEST(FormatoBR, DataLonga)
{
    // The day keeps two digits, hence 05, while weekday and month stay in lower case.
    EXPECT_EQ(dataLongaBR(QDate(2024, 3, 5)), QStringLiteral("terça-feira, 05 de março de 2024"));
    EXPECT_EQ(dataLongaBR(QDate(2026, 12, 12)), QStringLiteral("sábado, 12 de dezembro de 2026"));
}

TEST(FormatoBR, ValorPorExtenso)
{
    // The joining "e" depends on the last group: 1100 and 1020 take it, being a round hundred and
    // a number below one hundred, but 1234 gives "mil duzentos e trinta e quatro". Whole millions
    // take "de reais", which disappears once thousands or units follow. One thousand is "mil"
    // without "um", and an amount below one real names only the centavos.
    struct Caso {
        const char *valor;
        const char *extenso;
    };
    const Caso casos[] = {
        {"0.01", "um centavo"},
        {"0.10", "dez centavos"},
        {"1.00", "um real"},
        {"2.50", "dois reais e cinquenta centavos"},
        {"21.00", "vinte e um reais"},
        {"100.00", "cem reais"},
        {"101.00", "cento e um reais"},
        {"102.00", "cento e dois reais"},
        {"1000.00", "mil reais"},
        {"1100.00", "mil e cem reais"},
        {"1020.00", "mil e vinte reais"},
        {"1234.10", "mil duzentos e trinta e quatro reais e dez centavos"},
        {"15000.99", "quinze mil reais e noventa e nove centavos"},
        {"1000000.00", "um milhão de reais"},
        {"2000000.00", "dois milhões de reais"},
        {"1500000.00", "um milhão e quinhentos mil reais"},
        {"1234000.00", "um milhão duzentos e trinta e quatro mil reais"},
        {"1000001.00", "um milhão e um reais"},
        {"0", "zero reais"},
    };
    // The expected words carry accents, so they are read as UTF-8; fromLatin1 would split each
    // accented letter in two.
    for (const Caso &c : casos)
        EXPECT_EQ(valorPorExtenso(dec(c.valor)), QString::fromUtf8(c.extenso)) << c.valor;
}
