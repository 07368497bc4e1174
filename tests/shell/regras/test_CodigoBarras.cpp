/*
 * Checks the barcode encoders against known codes, as strings in which each character is one
 * module, 1 for a bar and 0 for a space. Check digits and refusals go through codificarBarras,
 * which picks the encoding by TTipo; the module patterns are checked on the encoder of each
 * symbology. No database or fixture is involved, so the tests can run in any order.
 */
#include "shell/regras/CodigoBarras.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(Codbarra, DigitosVerificadoresConhecidos)
{
    struct Caso {
        TTipo tipo;
        const char *codigo;
        const char *digito;
    };
    // The digit brings the weighted sum up to a multiple of ten. For 9638507, weights 3 and 1
    // alternating from the left give 27+6+9+8+15+0+21 = 86, hence 4. All zeros must give 0, not
    // 10. The last two types have no check digit and report a space.
    const Caso casos[] = {
        {TTipo::cdEAN13, "123456789123", "1"},
        {TTipo::cdEAN13, "789100031550", "7"}, // 7891000315507
        {TTipo::cdEAN13, "590123412345", "7"}, // 5901234123457
        {TTipo::cdEAN13, "400638133393", "1"}, // 4006381333931
        {TTipo::cdEAN13, "000000000000", "0"},
        {TTipo::cdEAN8, "9638507", "4"},       // 96385074
        {TTipo::cdEAN8, "5512345", "7"},       // 55123457
        {TTipo::cdUPC, "03600029145", "2"},    // 036000291452
        {TTipo::cdUPC, "72527273070", "6"},    // 725272730706
        {TTipo::cd2de5, "12345", " "},
        {TTipo::cd3x9, "CODE-39", " "},
    };
    for (const Caso &c : casos) {
        const BarrasCodificadas b = codificarBarras(c.tipo, QString::fromLatin1(c.codigo));
        EXPECT_TRUE(b.valido()) << c.codigo;
        EXPECT_EQ(b.digito, QString::fromLatin1(c.digito)) << c.codigo;
    }
}

TEST(Codbarra, CodigosQueNaoSeCodificam)
{
    struct Caso {
        TTipo tipo;
        const char *codigo;
    };
    // Codes are passed without their check digit, so a full thirteen-digit EAN-13 or twelve-digit
    // UPC is refused as too long.
    const Caso casos[] = {
        {TTipo::cdEAN13, "12345678912"},   // eleven digits
        {TTipo::cdEAN13, "1234567891234"}, // thirteen
        {TTipo::cdEAN13, "12345678912A"},
        {TTipo::cdEAN8, "123456"},
        {TTipo::cdUPC, "123456789012"},
        {TTipo::cd2de5, "12345678901234"}, // 14 digits
        {TTipo::cd2de5, "12A"},
        {TTipo::cd2de5, ""},
        {TTipo::cd3x9, "abc"},             // lower case is not in the set
        {TTipo::cd3x9, "ABCDEFGHIJKLMNOPQR"}, // 18 characters
        {TTipo::cd3x9, "A#B"},
    };
    for (const Caso &c : casos) {
        const BarrasCodificadas b = codificarBarras(c.tipo, QString::fromLatin1(c.codigo));
        EXPECT_EQ(b.modulos, QStringLiteral("Erro")) << c.codigo;
        // A valid 2 of 5 or 3 of 9 code has this same space, so only the modules tell a refusal
        // apart.
        EXPECT_EQ(b.digito, QStringLiteral(" ")) << c.codigo;
    }
}

TEST(Codbarra, ModulosEAN13)
{
    // 5901234123457: first digit 5 gives the sets A B B A A B on the left.
    const QString esperado = QStringLiteral("101"
                                            "0001011" "0100111" "0110011" "0010011" "0111101" "0011101"
                                            "01010"
                                            "1100110" "1101100" "1000010" "1011100" "1001110" "1000100"
                                            "101");
    const BarrasCodificadas b = codificarEAN13(QStringLiteral("590123412345"));
    EXPECT_EQ(b.modulos, esperado);
    // 3 + 6×7 + 5 + 6×7 + 3: the first digit has no bars of its own.
    EXPECT_EQ(b.modulos.size(), 95);
}

TEST(Codbarra, ModulosEAN8UPC)
{
    // 96385074
    EXPECT_EQ(codificarEAN8(QStringLiteral("9638507")).modulos,
              QStringLiteral("101" "0001011" "0101111" "0111101" "0110111" "01010"
                             "1001110" "1110010" "1000100" "1011100" "101"));
    const BarrasCodificadas upc = codificarUPC(QStringLiteral("03600029145"));
    EXPECT_EQ(upc.modulos.size(), 95);
    EXPECT_TRUE(upc.modulos.startsWith(QStringLiteral("101" "0001101" "0111101" "0101111")));
    EXPECT_TRUE(upc.modulos.endsWith(QStringLiteral("1101100" "101"))); // check digit 2 in set C
}

TEST(Codbarra, Modulos2de5e39)
{
    // Only bars carry data: wide is 11, narrow is 1, and every space is 00.
    EXPECT_EQ(codificar2de5(QStringLiteral("12")).modulos,
              QStringLiteral("110011001" "00" "110010010010011" "00" "100110010010011" "00" "110010011"));
    // "*" narrow-wide pattern nwnnwnwnn; "A" wnnnnwnnw; one narrow space after each character but the stop.
    const QString asterisco = QStringLiteral("100101101101");
    const QString a = QStringLiteral("110101001011");
    EXPECT_EQ(codificar3x9(QStringLiteral("A")).modulos, asterisco + u'0' + a + u'0' + asterisco);
    for (const char *texto : {"0123456789", "ABCDEFGHIJKLMNOPQ", "RSTUVWXYZ-. $/+%*"}) {
        const BarrasCodificadas b = codificar3x9(QString::fromLatin1(texto));
        ASSERT_TRUE(b.valido()) << texto;
        // Each character takes 12 modules plus a gap, the two asterisks included, and the last has
        // no gap: ten characters give 12×13−1 = 155. Seventeen characters still fit; eighteen are
        // refused above.
        EXPECT_EQ(b.modulos.size(), (qsizetype(strlen(texto)) + 2) * 13 - 1) << texto;
    }
}
