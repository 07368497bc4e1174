/*
 * Draws two tax tables into pixmaps and shows one of them in a frameless dialog. mostrarTributos
 * picks the class, whose constructor passes the picture from its static desenhar to the base, and
 * the base sizes the window to it. Title, table and footer are placed by pixel positions on a
 * sheet of fixed size, so an added or taller row means recomputing what lies below. The drawing
 * helpers share one painter and leave their pen and font set on it.
 */
#include "masterdata/untTributos.h"

#include "shell/untMenu.h"

#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <memory>

namespace {

const QColor Tinta(0, 0, 96);
const QColor Fundo(255, 255, 240);
const QColor Cabecalho(0, 0, 128);
const QColor Sombra = QColor(0xC1, 0xE7, 0xBF);

QFont fonte(int pixels, bool negrito)
{
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(pixels);
    f.setBold(negrito);
    return f;
}

// A table: a header row in white on blue, then the rows shaded every other one.
int desenharTabela(QPainter &p, int x, int y, const QList<int> &larguras, const QStringList &titulos,
                   const QList<QStringList> &linhas, int alturaTitulo = 34, int altura = 22)
{
    // larguras needs an entry for each title and each cell of a row, as it is indexed without a
    // check. The return value is the y just below the last row: in the CST x CSOSN sheet, 44 + 48
    // + 5 * 26 = 222.
    int cx = x;
    p.setFont(fonte(11, true));
    for (int i = 0; i < titulos.size(); ++i) {
        const QRect r(cx, y, larguras[i], alturaTitulo);
        p.fillRect(r, Cabecalho);
        p.setPen(Qt::white);
        p.drawText(r.adjusted(3, 0, -3, 0), Qt::AlignCenter | Qt::TextWordWrap, titulos[i]);
        p.setPen(Qt::gray);
        p.drawRect(r);
        cx += larguras[i];
    }
    y += alturaTitulo;
    p.setFont(fonte(12, false));
    for (int l = 0; l < linhas.size(); ++l) {
        cx = x;
        for (int i = 0; i < linhas[l].size(); ++i) {
            const QRect r(cx, y, larguras[i], altura);
            // Rows count from 0, so the first is white and the second shaded. The fill comes
            // before the text and the outline, which it would otherwise cover.
            p.fillRect(r, l % 2 ? Sombra : Qt::white);
            p.setPen(Tinta);
            // A last column wider than 200 is left-aligned for long text: 570 qualifies, while the
            // 100 of the CFOP table stays centred.
            const Qt::Alignment a = i == linhas[l].size() - 1 && larguras[i] > 200 ? Qt::AlignLeft | Qt::AlignVCenter
                                                                                  : Qt::AlignCenter;
            p.drawText(r.adjusted(6, 0, -4, 0), a, linhas[l][i]);
            p.setPen(Qt::gray);
            p.drawRect(r);
            cx += larguras[i];
        }
        y += altura;
    }
    return y;
}

// The sheet: background, border and title; the painter is left on it.
void iniciarFolha(QPainter &p, const QPixmap &px, const QString &texto)
{
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(Cabecalho);
    // A one-pixel outline reaches one pixel past the rectangle's width and height, so both are cut
    // by 1 to keep the right and bottom edges inside the pixmap.
    p.drawRect(px.rect().adjusted(0, 0, -1, -1));
    p.setFont(fonte(16, true));
    p.drawText(QRect(0, 8, px.width(), 26), Qt::AlignCenter, texto);
}

void rodape(QPainter &p, const QPixmap &px)
{
    p.setFont(fonte(10, false));
    p.setPen(Tinta);
    p.drawText(QRect(0, px.height() - 22, px.width() - 12, 18), Qt::AlignRight, QStringLiteral("ESC - Fechar"));
}

} // namespace

TfrmTributosBase::TfrmTributosBase(const QPixmap &figura, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_figura(figura)
{
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(figura);
    v->addWidget(Image1);
    setFixedSize(figura.size());
}

// desenhar has to be static: it runs to build the base's argument, before the object's own part
// exists.
TfrmTributos::TfrmTributos(QWidget *parent) : TfrmTributosBase(desenhar(), parent)
{
    setObjectName(QStringLiteral("frmTributos"));
    setWindowTitle(QStringLiteral("Situação tributária"));
}

QPixmap TfrmTributos::desenhar()
{
    QPixmap px(680, 350);
    px.fill(Fundo);
    QPainter p(&px);
    iniciarFolha(p, px, QStringLiteral("TABELA DE SITUAÇÃO TRIBUTÁRIA DO ICMS"));
    p.setFont(fonte(11, false));
    // Drawn in the pen colour that iniciarFolha left set, since just the font changes in between.
    p.drawText(QRect(0, 34, px.width(), 18), Qt::AlignCenter, QStringLiteral("Mercadorias de origem nacional"));
    const QList<QStringList> linhas = {
        {"000", "Tributada integralmente"},
        {"010", "Tributada e com cobrança do ICMS por substituição tributária"},
        {"020", "Com redução de base de cálculo"},
        {"030", "Isenta ou não tributada e com cobrança do ICMS por substituição tributária"},
        {"040", "Isenta"},
        {"041", "Não tributada"},
        {"050", "Suspensão"},
        {"051", "Diferimento"},
        {"060", "ICMS cobrado anteriormente por substituição tributária"},
        {"070", "Com redução de base de cálculo e cobrança do ICMS por substituição tributária"},
        {"090", "Outras"},
    };
    // The table ends at 60 + 24 + 11 * 22 = 326 and the footer starts at 350 - 22 = 328, so a
    // twelfth row needs a taller pixmap.
    desenharTabela(p, 20, 60, {70, 570}, {QStringLiteral("CST"), QStringLiteral("DESCRIÇÃO")}, linhas, 24);
    rodape(p, px);
    return px;
}

TfrmTributosSN::TfrmTributosSN(QWidget *parent) : TfrmTributosBase(desenhar(), parent)
{
    setObjectName(QStringLiteral("frmTributosSN"));
    setWindowTitle(QStringLiteral("CST x CSOSN"));
}

QPixmap TfrmTributosSN::desenhar()
{
    QPixmap px(640, 400);
    px.fill(Fundo);
    QPainter p(&px);
    iniciarFolha(p, px, QStringLiteral("CST x CSOSN"));
    const QList<QStringList> linhas = {
        {"000", "0101", "1102", "2102", "5102", "6102"},
        {"010", "0201", "1403", "2403", "5405", "6404"},
        {"040", "0103", "1102", "2102", "5102", "6102"},
        {"041", "0400", "1102", "2102", "5102", "6102"},
        {"060", "0500", "1403", "2403", "5404", "6404"},
    };
    int y = desenharTabela(p, 20, 44, {80, 80, 110, 120, 110, 100},
                           {QStringLiteral("CST"), QStringLiteral("CSOSN"), QStringLiteral("CFOP entrada no estado"),
                            QStringLiteral("CFOP entrada de outro estado"), QStringLiteral("CFOP venda no estado"),
                            QStringLiteral("CFOP venda para outro estado")},
                           linhas, 48, 26);
    y += 24;
    // The two boxes: returns and losses.
    const auto caixa = [&p](const QRect &r, const QString &cabeca, const QStringList &linhasCaixa) {
        p.setPen(Cabecalho);
        // This brush stays on the painter after the box. A table drawn later would have its cell
        // outlines filled white over their text, so tables must come before boxes.
        p.setBrush(Qt::white);
        p.drawRect(r);
        p.fillRect(QRect(r.left(), r.top(), r.width(), 26), Cabecalho);
        p.setPen(Qt::white);
        p.setFont(fonte(13, true));
        p.drawText(QRect(r.left(), r.top(), r.width(), 26), Qt::AlignCenter, cabeca);
        p.setPen(Tinta);
        p.setFont(fonte(12, false));
        // Lines start 34, 58 and 82 below the top and are 20 high, so a box of 120 holds three; a
        // fourth would end at 126.
        int ly = r.top() + 34;
        for (const QString &l : linhasCaixa) {
            p.drawText(QRect(r.left() + 10, ly, r.width() - 20, 20), Qt::AlignLeft | Qt::AlignVCenter, l);
            ly += 24;
        }
    };
    // y is 222 + 24 = 246 here, so both boxes end at 366, above the footer at 378.
    caixa(QRect(20, y, 290, 120), QStringLiteral("DEVOLUÇÃO"),
          {QStringLiteral("CSOSN: o mesmo do produto"), QStringLiteral("CFOP no estado: 5202"),
           QStringLiteral("CFOP para outro estado: 6202")});
    caixa(QRect(330, y, 290, 120), QStringLiteral("PERDA DE PRODUTOS"),
          {QStringLiteral("CSOSN: 0900"), QStringLiteral("CFOP: 5927")});
    rodape(p, px);
    return px;
}

void mostrarTributos(QWidget *abridor, bool simplesNacional)
{
    std::unique_ptr<TfrmTributosBase> j;
    if (simplesNacional)
        j = std::make_unique<TfrmTributosSN>(abridor);
    else
        j = std::make_unique<TfrmTributos>(abridor);
    // Without an opener the dialog is not moved here and its place is left to Qt.
    if (abridor)
        j->move(abridor->frameGeometry().topLeft() + QPoint(100, 55));
    ExibirModal(*j);
}
