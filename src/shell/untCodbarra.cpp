/*
 * Draws the bars of a code and keeps the control's width in step with them. Setters for type, code
 * and module width go through codificar(), which encodes again and resizes; the colour setters
 * only ask for a repaint. paintEvent() then draws from m_codificado without encoding anything.
 */
#include "shell/untCodbarra.h"

#include <QPainter>

TCodbarra::TCodbarra(QWidget *parent) : QWidget(parent)
{
    // The geometry comes first because codificar() keeps the height it finds and replaces only the
    // width.
    setGeometry(20, 20, 100, 100);
    codificar();
}

void TCodbarra::setTipo(TTipo tipo)
{
    if (tipo == m_tipo)
        return;
    m_tipo = tipo;
    codificar();
}

void TCodbarra::setCodigo(const QString &codigo)
{
    if (codigo == m_codigo)
        return;
    m_codigo = codigo;
    codificar();
}

void TCodbarra::setLargura(int largura)
{
    if (largura < 1)
        largura = 1;
    if (largura == m_largura)
        return;
    m_largura = largura;
    codificar();
}

void TCodbarra::setCorBarra(const QColor &cor)
{
    if (cor == m_corBarra)
        return;
    m_corBarra = cor;
    update();
}

void TCodbarra::setCorEspaco(const QColor &cor)
{
    if (cor == m_corEspaco)
        return;
    m_corEspaco = cor;
    update();
}

void TCodbarra::codificar()
{
    // The digit belongs to this control and to this code: an invalid code leaves it blank.
    m_codificado = codificarBarras(m_tipo, m_codigo);
    // With 95 modules of 2 pixels the width is 95 × 2 + 1 = 191.
    const int largura = m_codificado.valido() ? static_cast<int>(m_codificado.modulos.size()) * m_largura + 1 : 30;
    resize(largura, height());
    update();
}

void TCodbarra::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!m_codificado.valido()) {
        p.drawText(QRect(0, 0, width(), height()), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Erro"));
        return;
    }
    int x = 0;
    for (const QChar m : m_codificado.modulos) {
        const QColor &cor = (m == u'1') ? m_corBarra : m_corEspaco;
        p.fillRect(x, 0, m_largura, height(), cor);
        x += m_largura;
    }
}
