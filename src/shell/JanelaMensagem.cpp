/*
 * Builds the common body of a message window and fits its height to the text. The constructor lays
 * out title, picture, three labels and an empty button row at a given size. Later mostrarLinhas
 * sets the texts, asks the function it receives for a height and raises that height when the
 * layout needs more. The width stays as the constructor set it, since line wrapping is measured
 * against it.
 */
#include "shell/JanelaMensagem.h"

#include "shell/Controles.h"
#include "shell/untGradientGauge.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QFont fonte(int pixels, bool negrito)
{
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(pixels);
    f.setBold(negrito);
    return f;
}

} // namespace

// Integer division makes the height grow in steps of 14. With limite 100, fixa 200, porLinha 50
// and base 180, a line of 120 characters gives 2 * 14 + 180 = 208. porLinha must not be 0 once the
// text passes limite.
int alturaPelaTerceiraLinha(const QString &linha3, int alturaTela, int limite, int fixa, int porLinha, int base)
{
    const int tamanho = static_cast<int>(linha3.size());
    const int altura = tamanho <= limite ? fixa : (tamanho / porLinha) * 14 + base;
    return altura > alturaTela ? alturaTela - 50 : altura;
}

TJanelaMensagem::TJanelaMensagem(QWidget *parent, int largura, int altura, QStyle::StandardPixmap figura)
    : TJanelaSemBorda(parent)
{
    setFont(fonte(12, false));
    setFixedSize(largura, altura);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ggTitulo = criarTitulo(this, QString(), QColor(0, 0, 255), QColor(0, 0, 128), 30, 19);
    layout->addWidget(ggTitulo);

    auto *corpo = new QHBoxLayout;
    corpo->setContentsMargins(16, 12, 16, 4);
    corpo->setSpacing(16);
    Image1 = new QLabel(this);
    Image1->setPixmap(style()->standardIcon(figura).pixmap(48, 48));
    Image1->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    corpo->addWidget(Image1, 0, Qt::AlignTop);

    auto *linhas = new QVBoxLayout;
    linhas->setSpacing(6);
    Linha1 = new QLabel(this);
    Linha1->setFont(fonte(13, true));
    Linha1->setWordWrap(true);
    Linha2 = new QLabel(this);
    Linha2->setWordWrap(true);
    Linha3 = new QLabel(this);
    Linha3->setWordWrap(true);
    for (QLabel *l : {Linha1, Linha2, Linha3}) {
        // Plain text shows a "<" or "&" in a message as typed, where automatic detection could
        // take it for markup.
        l->setTextFormat(Qt::PlainText);
        l->setTextInteractionFlags(Qt::NoTextInteraction);
        linhas->addWidget(l);
    }
    linhas->addStretch(1);
    corpo->addLayout(linhas, 1);
    layout->addLayout(corpo, 1);

    botoes = new QHBoxLayout;
    botoes->setContentsMargins(16, 4, 16, 12);
    // The stretch comes first, so buttons added later gather at the right.
    botoes->addStretch(1);
    layout->addLayout(botoes);
}

void TJanelaMensagem::mostrarLinhas(const QString &linha1, const QString &linha2, const QString &linha3,
                                    int (*alturaPara)(const QString &, int))
{
    Linha1->setText(linha1);
    Linha2->setText(linha2);
    Linha3->setText(linha3);
    const QScreen *tela = screen() ? screen() : QGuiApplication::primaryScreen();
    const int alturaTela = tela ? tela->geometry().height() : 768;
    // Never shorter than its three lines wrapped at the window's width: a long first or second
    // line (a database error) is read whole, not cut at the bottom or pushed out at the top.
    int altura = alturaPara(linha3, alturaTela);
    // Drops the cached sizes, so the measure below is taken with the new texts.
    layout()->invalidate();
    const int precisa = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width())
                                                      : layout()->totalSizeHint().height();
    // On a screen 768 high, a layout needing 260 against a height of 200 gets 260; one needing 900
    // gets 718.
    if (precisa > altura)
        altura = std::min(precisa, alturaTela - 50);
    setFixedSize(width(), altura);
}
