/*
 * Exercises a progress gauge that also serves as a title bar: its value rules, its automatic text,
 * and the gradient it builds and paints. Values are read back through getters, and colours are
 * read pixel by pixel from the gauge's own bitmap or from a grabbed parent. Setters refuse a bad
 * value silently, so these tests check that the old value survives.
 */
#include "shell/untGradientGauge.h"

#include <QImage>

#include <gtest/gtest.h>

TEST(GradientGauge, DefaultsAndAutoText)
{
    TGradientGauge g;
    EXPECT_EQ(g.Min(), 0);
    EXPECT_EQ(g.Max(), 100);
    EXPECT_EQ(g.Position(), 0);
    EXPECT_TRUE(g.AutoText());
    EXPECT_EQ(g.size(), QSize(150, 20));
    EXPECT_EQ(g.bitmapGradiente().size(), QSize(150, 15));

    g.setPosition(45);
    EXPECT_EQ(g.Text(), QStringLiteral("45 %"));
    // One past Max is dropped, not clamped: the position stays 45 instead of becoming 100.
    g.setPosition(101);
    EXPECT_EQ(g.Position(), 45);
    g.setText(QStringLiteral("ignorado"));
    EXPECT_EQ(g.Text(), QStringLiteral("45 %"));

    g.setAutoTextStyle(TAutoTextStyle::atsPosOfTotal);
    g.setPosition(50);
    EXPECT_EQ(g.Text(), QStringLiteral("50 of 100"));
    g.setAutoTextStyle(TAutoTextStyle::atsPosBarTotal);
    EXPECT_EQ(g.Text(), QStringLiteral("50 / 100"));
    // With automatic text still on, this style yields an empty string rather than the last text
    // shown.
    g.setAutoTextStyle(TAutoTextStyle::atsNone);
    EXPECT_EQ(g.Text(), QString());

    g.setAutoText(false);
    g.setText(QStringLiteral("Título"));
    EXPECT_EQ(g.Text(), QStringLiteral("Título"));
}

TEST(GradientGauge, RangeRules)
{
    TGradientGauge g;
    g.setPosition(10);
    g.setMin(-5); // counts as 0, equal to the current Min: ignored
    EXPECT_EQ(g.Min(), 0);
    g.setMin(20);
    EXPECT_EQ(g.Min(), 20);
    EXPECT_EQ(g.Position(), 20); // raised to the new Min
    g.setMin(100);               // not below Max
    EXPECT_EQ(g.Min(), 20);
    // Max has to stay above Min, so with Min at 20 both -1 and the equal value 20 leave it at 100.
    g.setMax(-1);
    g.setMax(20);
    EXPECT_EQ(g.Max(), 100);
    g.setPosition(90);
    g.setMax(60);
    EXPECT_EQ(g.Position(), 60);
    EXPECT_EQ(g.Percentual(), 100);
}

TEST(GradientGauge, PercentRoundsHalvesToEven)
{
    TGradientGauge g;
    g.setMax(200);
    g.setPosition(1); // 0.5 %
    EXPECT_EQ(g.Percentual(), 0);
    g.setPosition(3); // 1.5 %
    EXPECT_EQ(g.Percentual(), 2);
    g.setPosition(5); // 2.5 %
    EXPECT_EQ(g.Percentual(), 2);
}

TEST(GradientGauge, GradientRowsStopShortOfTheEndColour)
{
    TGradientGauge g;
    g.setColorStart(QColor(0, 0, 255));
    g.setColorEnd(QColor(0, 0, 128));
    const QImage &b = g.bitmapGradiente();
    EXPECT_EQ(QColor(b.pixel(0, 0)), QColor(0, 0, 255));
    // row 14 of a 20-pixel control: 255 + (128 - 255) * 14 / 20 = 255 - 88
    EXPECT_EQ(QColor(b.pixel(0, 14)), QColor(0, 0, 167));

    // A colour set after the control grew runs over the new height, in the bitmap of creation.
    g.resize(612, 30);
    // The divisor is the control's height, 30, but the bitmap has only 15 rows. Its last row
    // therefore gets 255 - 119 = 136, about halfway to black.
    g.setColorEnd(QColor(0, 0, 0));
    EXPECT_EQ(g.bitmapGradiente().size(), QSize(150, 15));
    EXPECT_EQ(QColor(g.bitmapGradiente().pixel(0, 14)), QColor(0, 0, 255 - 255 * 14 / 30));
}

TEST(GradientGauge, TitleBarFillsAcrossTheWidth)
{
    QWidget pai;
    pai.resize(700, 60);
    // The green backdrop exposes pixels the gauge leaves unpainted, because azul rejects a colour
    // with any green in it.
    pai.setAutoFillBackground(true);
    QPalette p = pai.palette();
    p.setColor(QPalette::Window, QColor(0, 255, 0));
    pai.setPalette(p);
    // The parent owns the gauge and deletes it, so the test must not.
    auto *g = new TGradientGauge(&pai);
    g->setColorStart(QColor(0, 0, 255));
    g->setColorEnd(QColor(0, 0, 128));
    g->setPosition(100);
    g->setGeometry(0, 0, 612, 30);
    EXPECT_EQ(g->bitmapGradiente().size(), QSize(150, 15)); // resizing keeps the bitmap
    const QImage img = pai.grab().toImage();
    auto azul = [&](int x, int y) {
        const QColor c(img.pixel(x, y));
        return c.red() == 0 && c.green() == 0 && c.blue() >= 128;
    };
    EXPECT_TRUE(azul(1, 15));
    EXPECT_TRUE(azul(609, 15));
    // The bitmap is 150 pixels wide, so blue at x = 609 shows that the painting covers the width
    // and not just the bitmap's size.
    EXPECT_FALSE(azul(610, 15)); // 609 filled pixels, then the frame's column
    EXPECT_FALSE(azul(0, 15));   // the frame
}
