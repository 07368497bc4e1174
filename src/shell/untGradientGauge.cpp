/*
 * Draws a bar filled from the left over a plain back colour, with a text on top. The range and
 * position setters keep Min < Max and Min <= Position <= Max, then go through aplicarPosicao,
 * which rebuilds the automatic text and asks for a repaint. The gradient is kept in an off-screen
 * image that is redrawn when one of its two colours changes, and paintEvent stretches that image
 * over the filled part. Set the range before the position, and turn AutoText off before giving a
 * text.
 */
#include "shell/untGradientGauge.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

TGradientGauge::TGradientGauge(QWidget *parent) : QWidget(parent)
{
    // Paints on its parent like a graphic control: what it leaves unpainted shows the parent.
    setAttribute(Qt::WA_NoSystemBackground);
    // The size is set before the gradient is drawn, because desenharGradiente reads height().
    resize(150, 20);
    m_gradiente = QImage(150, 20 - 5, QImage::Format_RGB32);
    desenharGradiente();
}

void TGradientGauge::desenharGradiente()
{
    m_gradiente.fill(Qt::white);
    QPainter p(&m_gradiente);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    // The colours run over the control's height of now; the bitmap keeps the size it was given at
    // creation and the rows below it are cut off.
    const int altura = std::max(height(), 1);
    // Multiplying before dividing keeps the integer steps fine. With the default colours and
    // height 20, red on the last row (14) is 255 - 255 * 14 / 20 = 77, so the end colour itself is
    // not reached.
    const auto canal = [altura](int inicio, int fim, int y) { return inicio + (fim - inicio) * y / altura; };
    for (int y = 0; y <= altura && y < m_gradiente.height(); ++y) {
        const QColor cor(canal(m_colorStart.red(), m_colorEnd.red(), y),
                         canal(m_colorStart.green(), m_colorEnd.green(), y),
                         canal(m_colorStart.blue(), m_colorEnd.blue(), y));
        p.setPen(QPen(cor, 1, Qt::SolidLine));
        p.drawLine(0, y, m_gradiente.width() - 1, y);
    }
}

// The setters keep Min below Max, so the divisor is never zero. With Min 0 and Max 8, position 3
// is 37.5 and gives 38, while position 1 is 12.5 and gives 12.
int TGradientGauge::Percentual() const
{
    const double p = double(m_position - m_min) / double(m_max - m_min) * 100.0;
    return static_cast<int>(std::nearbyint(p)); // default rounding mode: halves to even
}

// With AutoText off the text is left as it was. The two position styles show the raw numbers, not
// the share of the range: Min 10, Max 20, Position 15 reads "15 of 20" although the bar is at 50
// %.
void TGradientGauge::aplicarPosicao()
{
    if (m_autoText) {
        switch (m_autoTextStyle) {
        case TAutoTextStyle::atsPercent:
            m_text = QString::number(Percentual()) + QStringLiteral(" %");
            break;
        case TAutoTextStyle::atsPosOfTotal:
            m_text = QStringLiteral("%1 of %2").arg(m_position).arg(m_max);
            break;
        case TAutoTextStyle::atsPosBarTotal:
            m_text = QStringLiteral("%1 / %2").arg(m_position).arg(m_max);
            break;
        case TAutoTextStyle::atsNone:
            m_text.clear();
            break;
        }
    }
    update();
}

void TGradientGauge::setMin(int valor)
{
    if (valor < 0)
        valor = 0;
    if (valor == m_min || valor >= m_max)
        return;
    m_min = valor;
    if (m_position < m_min)
        m_position = m_min;
    aplicarPosicao();
}

// Unlike setMin, a negative value is ignored, not raised to 0. To move the range down past the
// present minimum, call setMin first.
void TGradientGauge::setMax(int valor)
{
    if (valor < 0 || valor == m_max || valor <= m_min)
        return;
    m_max = valor;
    if (m_position > m_max)
        m_position = m_max;
    aplicarPosicao();
}

// A value outside the range is dropped, not clamped: 120 with Max 100 leaves the bar where it was.
void TGradientGauge::setPosition(int valor)
{
    if (valor < m_min || valor > m_max || valor == m_position)
        return;
    m_position = valor;
    aplicarPosicao();
}

// Turning it on replaces a text given by setText; turning it off keeps the last automatic text
// until setText changes it.
void TGradientGauge::setAutoText(bool valor)
{
    m_autoText = valor;
    aplicarPosicao();
}

void TGradientGauge::setAutoTextStyle(TAutoTextStyle valor)
{
    m_autoTextStyle = valor;
    aplicarPosicao();
}

void TGradientGauge::setText(const QString &valor)
{
    if (m_autoText || valor == m_text)
        return;
    m_text = valor;
    update();
}

// The colours are baked into the image, so it has to be redrawn before the repaint. The back
// colour is used directly by paintEvent and needs the repaint alone.
void TGradientGauge::setColorStart(const QColor &cor)
{
    if (cor == m_colorStart)
        return;
    m_colorStart = cor;
    desenharGradiente();
    update();
}

void TGradientGauge::setColorEnd(const QColor &cor)
{
    if (cor == m_colorEnd)
        return;
    m_colorEnd = cor;
    desenharGradiente();
    update();
}

void TGradientGauge::setColorBack(const QColor &cor)
{
    m_colorBack = cor;
    update();
}

void TGradientGauge::setShowBorder(bool valor)
{
    m_showBorder = valor;
    update();
}

void TGradientGauge::setFlat(bool valor)
{
    m_flat = valor;
    update();
}

void TGradientGauge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int largura = width();
    const int altura = height();
    int margem = 0;
    if (m_showBorder) {
        // Dark top and left edges with light bottom and right ones make the bar look sunken.
        if (m_flat) {
            const QColor sombra = palette().color(QPalette::Dark);
            const QColor luz = palette().color(QPalette::Light);
            p.setPen(sombra);
            p.drawLine(0, 0, largura - 1, 0);
            p.drawLine(0, 0, 0, altura - 1);
            p.setPen(luz);
            p.drawLine(0, altura - 1, largura - 1, altura - 1);
            p.drawLine(largura - 1, 0, largura - 1, altura - 1);
        } else {
            p.setPen(Qt::black);
            p.setBrush(Qt::NoBrush);
            p.drawRect(0, 0, largura - 1, altura - 1);
        }
        margem = 1;
    }
    const int percentual = Percentual();
    // At width 150 and 50 % this is 50 * 147 / 100 = 73, so with a border the gradient covers
    // columns 1 to 73 and the back colour starts at 74.
    const int cheio = percentual * (largura - 3) / 100;
    // The rectangle includes its right column, so without this test a borderless bar at 0 % would
    // still draw column 0.
    if (cheio != 0)
        p.drawImage(QRect(QPoint(margem, margem), QPoint(cheio, altura - margem - 1)), m_gradiente);
    if (percentual < 100) {
        // A flat bar takes the palette's button colour and ignores m_colorBack.
        const QColor fundo = m_flat ? palette().color(QPalette::Button) : m_colorBack;
        p.fillRect(QRect(QPoint(cheio + 1, margem), QPoint(largura - margem - 1, altura - margem - 1)), fundo);
    }
    if (!m_text.isEmpty()) {
        p.setPen(palette().color(QPalette::WindowText));
        p.setFont(font());
        p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_text);
    }
}
