/*
 * Paints each tool bar picture from vector shapes onto a transparent pixmap. The shapes are given
 * on a 48 x 48 grid, and the painter's scale turns that grid into the side asked for. People, bank
 * notes and arrows come from helpers that several pictures share. The helpers and the cases leave
 * their pen and brush set in the painter, so a new shape must set its own or it inherits the last
 * ones. What is painted later covers what came before, so the order of the calls is part of the
 * drawing.
 */
#include "shell/FigurasBotoes.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// The two points are in the painter's coordinates, not relative to the shape, so callers pass
// points that span the shape they are about to fill. Past either end the end colour simply
// continues.
QLinearGradient degrade(QPointF de, QPointF ate, QColor claro, QColor escuro)
{
    QLinearGradient g(de, ate);
    g.setColorAt(0, claro);
    g.setColorAt(1, escuro);
    return g;
}

const QColor kContorno(40, 40, 40, 200);

// `centro` is an anchor between head and shoulders, not the middle of the figure: it reaches 18 *
// escala above and 16 * escala below. For Clientes, at y 28 and scale 1.15, that is from 7.3 to
// 46.4, just inside the 48 units.
void pessoa(QPainter &p, QPointF centro, qreal escala, QColor claro, QColor escuro)
{
    p.setPen(QPen(kContorno, 1.2));
    const qreal cab = 7 * escala;
    p.setBrush(degrade(centro + QPointF(0, -16 * escala), centro + QPointF(0, 10 * escala), claro, escuro));
    QPainterPath corpo;
    corpo.moveTo(centro + QPointF(-13 * escala, 16 * escala));
    corpo.cubicTo(centro + QPointF(-13 * escala, 0), centro + QPointF(-7 * escala, -2 * escala),
                  centro + QPointF(0, -2 * escala));
    corpo.cubicTo(centro + QPointF(7 * escala, -2 * escala), centro + QPointF(13 * escala, 0),
                  centro + QPointF(13 * escala, 16 * escala));
    corpo.closeSubpath();
    p.drawPath(corpo);
    // The head keeps the outline pen set for the body. Its lower edge is at -4 * escala and the
    // shoulders begin at -2 * escala, so a small gap separates them.
    p.setBrush(degrade(centro + QPointF(0, -20 * escala), centro + QPointF(0, -4 * escala), QColor(255, 224, 189),
                       QColor(222, 170, 120)));
    p.drawEllipse(centro + QPointF(0, -11 * escala), cab, cab);
}

void cedula(QPainter &p, QRectF r)
{
    p.setPen(QPen(QColor(30, 90, 40), 1.2));
    p.setBrush(degrade(r.topLeft(), r.bottomRight(), QColor(170, 225, 160), QColor(70, 150, 80)));
    p.drawRoundedRect(r, 2, 2);
    // Without this the circle would be filled with the note's gradient. The circle and the "$"
    // both take the dark green pen set above.
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(r.center(), r.height() * 0.3, r.height() * 0.3);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    // The letter follows the note's height: a note 20 units high gets a 9 pixel font, which the
    // painter's scale then resizes with the rest.
    f.setPixelSize(static_cast<int>(r.height() * 0.45));
    p.setFont(f);
    p.drawText(r, Qt::AlignCenter, QStringLiteral("$"));
}

// The sign of `altura` turns the arrow, since each y offset is a fraction of it; the widths do not
// depend on it. The shaft covers 55% of the length and the head the rest. With base y 2 and altura
// 19 the shaft ends at 12.45 and the tip is at 21, just above the note that starts at 22.
void seta(QPainter &p, QPointF base, qreal altura, QColor cor)
{
    // altura > 0 points down, < 0 up
    QPainterPath s;
    const qreal l = 6;
    s.moveTo(base + QPointF(-l / 2, 0));
    s.lineTo(base + QPointF(l / 2, 0));
    s.lineTo(base + QPointF(l / 2, altura * 0.55));
    s.lineTo(base + QPointF(l * 1.3, altura * 0.55));
    s.lineTo(base + QPointF(0, altura));
    s.lineTo(base + QPointF(-l * 1.3, altura * 0.55));
    s.lineTo(base + QPointF(-l / 2, altura * 0.55));
    s.closeSubpath();
    p.setPen(QPen(cor.darker(160), 1.2));
    p.setBrush(cor);
    p.drawPath(s);
}

} // namespace

QPixmap desenharFigura(FiguraBotao figura, int lado)
{
    QPixmap pm(lado, lado);
    // A new pixmap holds undefined pixels, so it must be cleared before anything is painted with
    // transparency around it.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Pen widths and font sizes shrink or grow with the coordinates. The 48.0 keeps the division
    // fractional: a side of 24 gives 0.5, where whole numbers would give 0.
    p.scale(lado / 48.0, lado / 48.0);

    // There is no default, so a new value of the enum without a case here gives a fully
    // transparent picture.
    switch (figura) {
    case FiguraBotao::Clientes:
        pessoa(p, QPointF(24, 28), 1.15, QColor(110, 170, 240), QColor(30, 80, 170));
        break;
    case FiguraBotao::Usuarios:
        // The grey person goes first so that the blue one, lower and to the left, stands in front.
        pessoa(p, QPointF(31, 28), 0.95, QColor(160, 160, 160), QColor(80, 80, 80));
        pessoa(p, QPointF(19, 31), 1.0, QColor(110, 170, 240), QColor(30, 80, 170));
        break;
    case FiguraBotao::Produtos: {
        p.setPen(QPen(QColor(110, 70, 20), 1.2));
        // The three faces share their corners, and (26, 24) belongs to all of them. Moving a
        // corner means changing it in each face that uses it, or the box opens.
        QPolygonF frente{{8, 18}, {26, 24}, {26, 44}, {8, 37}};
        QPolygonF lado2{{26, 24}, {42, 17}, {42, 37}, {26, 44}};
        QPolygonF topo{{8, 18}, {24, 11}, {42, 17}, {26, 24}};
        p.setBrush(QColor(214, 160, 90));
        p.drawPolygon(frente);
        p.setBrush(QColor(180, 124, 60));
        p.drawPolygon(lado2);
        p.setBrush(QColor(236, 196, 130));
        p.drawPolygon(topo);
        // The tape joins the middle of the lid's back left edge, (16, 14.5), to about the middle
        // of its front right edge.
        p.setPen(QPen(QColor(150, 100, 40), 3));
        p.drawLine(QPointF(16, 14.5), QPointF(34, 21));
        break;
    }
    case FiguraBotao::Vendas: {
        p.setPen(QPen(QColor(50, 50, 60), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        // The handle and frame are one open line, painted before the basket so that the basket
        // covers part of the sloping post.
        p.drawPolyline(QPolygonF{{4, 9}, {10, 9}, {16, 32}, {38, 32}});
        p.setPen(QPen(QColor(40, 100, 170), 1.2));
        p.setBrush(degrade({12, 13}, {12, 29}, QColor(120, 185, 245), QColor(40, 110, 190)));
        p.drawPolygon(QPolygonF{{11.5, 14}, {43, 14}, {39, 28}, {15, 28}});
        p.setPen(QPen(QColor(50, 50, 60), 1.2));
        p.setBrush(QColor(60, 60, 70));
        p.drawEllipse(QPointF(19, 38), 3.2, 3.2);
        p.drawEllipse(QPointF(35, 38), 3.2, 3.2);
        break;
    }
    case FiguraBotao::Caixa: {
        p.setPen(QPen(QColor(60, 60, 70), 1.2));
        p.setBrush(degrade({0, 8}, {0, 24}, QColor(120, 130, 150), QColor(70, 80, 100)));
        p.drawRoundedRect(QRectF(12, 8, 24, 14), 2, 2);
        p.setBrush(QColor(150, 230, 150));
        p.drawRect(QRectF(15, 11, 18, 7));
        p.setBrush(degrade({0, 24}, {0, 44}, QColor(200, 205, 215), QColor(120, 125, 140)));
        p.drawRoundedRect(QRectF(5, 24, 38, 18), 3, 3);
        p.setBrush(QColor(90, 95, 110));
        // Four keys 4 units wide, one every 6 units: they start at x 10, 16, 22 and 28.
        for (int i = 0; i < 4; ++i)
            p.drawRect(QRectF(10 + i * 6, 28, 4, 3));
        p.drawRect(QRectF(10, 35, 28, 3));
        break;
    }
    case FiguraBotao::Receber:
        cedula(p, QRectF(4, 22, 40, 20));
        seta(p, QPointF(24, 2), 19, QColor(40, 170, 60));
        break;
    case FiguraBotao::Pagar:
        cedula(p, QRectF(4, 24, 40, 20));
        seta(p, QPointF(24, 21), -19, QColor(210, 50, 40));
        break;
    case FiguraBotao::Fornecedores: {
        p.setPen(QPen(QColor(50, 50, 60), 1.2));
        p.setBrush(degrade({0, 10}, {0, 34}, QColor(245, 245, 245), QColor(190, 195, 205)));
        p.drawRect(QRectF(3, 12, 27, 22));
        p.setBrush(degrade({0, 18}, {0, 34}, QColor(240, 110, 90), QColor(180, 40, 30)));
        QPainterPath cab;
        // The cab starts at x 30, exactly where the load box ends (3 + 27), and both stand on y
        // 34.
        cab.moveTo(30, 18);
        cab.lineTo(39, 18);
        cab.lineTo(45, 26);
        cab.lineTo(45, 34);
        cab.lineTo(30, 34);
        cab.closeSubpath();
        p.drawPath(cab);
        p.setBrush(QColor(180, 220, 245));
        p.drawPolygon(QPolygonF{{32, 20}, {38, 20}, {42, 26}, {32, 26}});
        p.setBrush(QColor(50, 50, 60));
        // The wheels come after the bodywork because they overlap it: they span y 32 to 40, and
        // the bodywork ends at 34.
        p.drawEllipse(QPointF(11, 36), 4, 4);
        p.drawEllipse(QPointF(37, 36), 4, 4);
        p.setBrush(QColor(200, 200, 200));
        p.drawEllipse(QPointF(11, 36), 1.5, 1.5);
        p.drawEllipse(QPointF(37, 36), 1.5, 1.5);
        break;
    }
    case FiguraBotao::Configurar: {
        QPainterPath engrenagem;
        const QPointF c(24, 24);
        const int dentes = 8;
        // Each of the 16 steps covers 22.5 degrees, even ones at radius 19 (a tooth) and odd ones
        // at 14 (a gap). A step begins at the angle where the last one ended, so the line to p0 is
        // the straight side of a tooth. Step 0 runs from -11.25 to 11.25 degrees.
        for (int i = 0; i < dentes * 2; ++i) {
            const qreal a0 = (i - 0.5) * M_PI / dentes, a1 = (i + 0.5) * M_PI / dentes;
            const qreal r = (i % 2 == 0) ? 19 : 14;
            const QPointF p0 = c + QPointF(std::cos(a0) * r, std::sin(a0) * r);
            const QPointF p1 = c + QPointF(std::cos(a1) * r, std::sin(a1) * r);
            if (i == 0)
                engrenagem.moveTo(p0);
            else
                engrenagem.lineTo(p0);
            engrenagem.lineTo(p1);
        }
        engrenagem.closeSubpath();
        QPainterPath furo;
        furo.addEllipse(c, 6, 6);
        p.setPen(QPen(QColor(60, 60, 70), 1.2));
        p.setBrush(degrade({8, 8}, {40, 40}, QColor(200, 205, 215), QColor(100, 105, 120)));
        // Cutting the hole out of the path leaves it transparent, so the tool bar shows through
        // it.
        p.drawPath(engrenagem.subtracted(furo));
        break;
    }
    case FiguraBotao::Mensagens: {
        const QRectF r(4, 12, 40, 26);
        p.setPen(QPen(QColor(150, 120, 40), 1.2));
        p.setBrush(degrade(r.topLeft(), r.bottomLeft(), QColor(255, 245, 200), QColor(235, 205, 120)));
        p.drawRoundedRect(r, 2, 2);
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF{r.topLeft() + QPointF(1, 1), QPointF(24, 28), r.topRight() + QPointF(-1, 1)});
        // The lower folds stop at y 24, close to the flap's lines, so they do not cross into the
        // flap.
        p.drawLine(r.bottomLeft() + QPointF(1, -1), QPointF(18, 24));
        p.drawLine(r.bottomRight() + QPointF(-1, -1), QPointF(30, 24));
        break;
    }
    case FiguraBotao::Fechar: {
        p.setPen(Qt::NoPen);
        p.setBrush(degrade({0, 4}, {0, 44}, QColor(240, 90, 80), QColor(170, 30, 25)));
        p.drawEllipse(QPointF(24, 24), 20, 20);
        QPen pen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // Qt counts arcs in sixteenths of a degree, counterclockwise from three o'clock. The arc
        // starts at 125 degrees and runs 290, which leaves a gap of 70 degrees centred on the top,
        // where the vertical stroke passes.
        p.drawArc(QRectF(13, 14, 22, 22), (90 + 35) * 16, 360 * 16 - 70 * 16);
        p.drawLine(QPointF(24, 10), QPointF(24, 24));
        break;
    }
    }
    return pm;
}
