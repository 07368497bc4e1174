/*
 * Checks the barcode control through its public state: the code, type and bar width set on it
 * decide the modules, the check digit and the widget's own width, and a grabbed image shows the
 * modules as painted columns.
 */
#include "shell/untCodbarra.h"

#include <QImage>

#include <gtest/gtest.h>

TEST(Codbarra, ControleLarguraEDigito)
{
    TCodbarra c;
    EXPECT_EQ(c.Tipo(), TTipo::cdEAN13);
    EXPECT_EQ(c.Codigo(), QStringLiteral("123456789123"));
    EXPECT_EQ(c.Digito(), QStringLiteral("1"));
    EXPECT_EQ(c.width(), 96);
    EXPECT_EQ(c.x(), 20);
    EXPECT_EQ(c.y(), 20);
    EXPECT_EQ(c.height(), 100);

    // An EAN-13 has 95 modules, so two pixels each plus one spare give 191; zero is raised to 1.
    c.setLargura(2);
    EXPECT_EQ(c.width(), 95 * 2 + 1);
    c.setLargura(0);
    EXPECT_EQ(c.Largura(), 1);
    EXPECT_EQ(c.width(), 96);

    // Eleven digits are one short for EAN-13: the width drops to 30 and the digit to a blank.
    c.setCodigo(QStringLiteral("12345678912"));
    EXPECT_EQ(c.Modulos(), QStringLiteral("Erro"));
    EXPECT_EQ(c.width(), 30);
    EXPECT_EQ(c.Digito(), QStringLiteral(" "));

    c.setTipo(TTipo::cdUPC);
    EXPECT_EQ(c.Digito(), QStringLiteral("8")); // 12345678912 is a valid UPC-A
    c.setTipo(TTipo::cd3x9);
    EXPECT_EQ(c.Digito(), QStringLiteral(" "));
}

// Each control keeps its own digit; an invalid code never shows the digit of an earlier one.
TEST(Codbarra, DigitoPorControleNuncaDeCodigoAnterior)
{
    TCodbarra a;
    TCodbarra b;
    a.setCodigo(QStringLiteral("789100031550"));
    b.setCodigo(QStringLiteral("400638133393"));
    EXPECT_EQ(a.Digito(), QStringLiteral("7"));
    EXPECT_EQ(b.Digito(), QStringLiteral("1"));
    a.setCodigo(QStringLiteral("78910003155"));
    EXPECT_EQ(a.Digito(), QStringLiteral(" "));
    EXPECT_EQ(b.Digito(), QStringLiteral("1"));
}

TEST(Codbarra, DesenhaBarrasEEspacos)
{
    TCodbarra c;
    // Ten pixels high, so rows 0 and 9 below are the first and last.
    c.resize(c.width(), 10);
    c.setLargura(2);
    c.setCorBarra(Qt::black);
    c.setCorEspaco(Qt::white);
    QImage img = c.grab().toImage();
    ASSERT_EQ(img.width(), 191);
    const QString &m = c.Modulos();
    for (int i = 0; i < m.size(); ++i) {
        const QColor esperado = m[i] == u'1' ? QColor(Qt::black) : QColor(Qt::white);
        for (int dx = 0; dx < 2; ++dx) {
            ASSERT_EQ(img.pixelColor(i * 2 + dx, 0), esperado) << i;
            ASSERT_EQ(img.pixelColor(i * 2 + dx, 9), esperado) << i;
        }
    }
}
