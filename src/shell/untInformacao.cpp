#include "shell/untInformacao.h"

#include "shell/untGradientGauge.h"
#include "shell/untRotinas.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

TfrmInformacao *frmInformacao = nullptr;

int alturaInformacao(const QString &linha3, int alturaTela)
{
    const int tamanho = static_cast<int>(linha3.size());
    int altura = tamanho <= 180 ? 183 : (tamanho / 60) * 14 + 155;
    if (altura > alturaTela)
        altura = alturaTela - 50;
    return altura;
}

namespace {

QFont fonte(int pixels, bool negrito)
{
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(pixels);
    f.setBold(negrito);
    return f;
}

} // namespace

TfrmInformacao::TfrmInformacao(QWidget *parent) : TJanelaSemBorda(parent)
{
    setObjectName(QStringLiteral("frmInformacao"));
    setFont(fonte(12, false));
    setFixedSize(612, 183);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ggTitulo = new TGradientGauge(this);
    ggTitulo->setAutoText(false);
    ggTitulo->setColorStart(QColor(0, 0, 255));
    ggTitulo->setColorEnd(QColor(0, 0, 128));
    ggTitulo->setPosition(100);
    ggTitulo->setText(QStringLiteral("Corvantel - Atenção "));
    ggTitulo->setFont(fonte(19, true));
    QPalette pg = ggTitulo->palette();
    pg.setColor(QPalette::WindowText, Qt::white);
    ggTitulo->setPalette(pg);
    ggTitulo->setFixedHeight(30);
    layout->addWidget(ggTitulo);

    btFecharTitulo = new QPushButton(QStringLiteral("X"), ggTitulo);
    btFecharTitulo->setFlat(true);
    btFecharTitulo->setFocusPolicy(Qt::NoFocus);
    btFecharTitulo->setToolTip(QStringLiteral("Fechar"));
    btFecharTitulo->setStyleSheet(QStringLiteral("QPushButton { color: white; font-weight: bold; border: none; }"
                                                 "QPushButton:hover { background: #c03030; }"));
    btFecharTitulo->setGeometry(612 - 30, 2, 26, 26);
    connect(btFecharTitulo, &QPushButton::clicked, this, &TfrmInformacao::reject);

    auto *corpo = new QHBoxLayout;
    corpo->setContentsMargins(16, 12, 16, 4);
    corpo->setSpacing(16);
    Image1 = new QLabel(this);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
    Image1->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    corpo->addWidget(Image1, 0, Qt::AlignTop);

    auto *linhas = new QVBoxLayout;
    linhas->setSpacing(6);
    Linha1 = new QLabel(this);
    Linha1->setFont(fonte(13, true));
    Linha2 = new QLabel(this);
    Linha2->setWordWrap(true);
    Linha3 = new QLabel(this);
    Linha3->setWordWrap(true);
    Linha3->setFont(fonte(12, true));
    QPalette pv = Linha3->palette();
    pv.setColor(QPalette::WindowText, QColor(255, 0, 0));
    Linha3->setPalette(pv);
    for (QLabel *l : {Linha1, Linha2, Linha3}) {
        l->setTextFormat(Qt::PlainText);
        l->setTextInteractionFlags(Qt::NoTextInteraction);
        linhas->addWidget(l);
    }
    linhas->addStretch(1);
    corpo->addLayout(linhas, 1);
    layout->addLayout(corpo, 1);

    auto *botoes = new QHBoxLayout;
    botoes->setContentsMargins(16, 4, 16, 12);
    botoes->addStretch(1);
    btOk = new QPushButton(QStringLiteral("&OK"), this);
    btOk->setDefault(true);
    btOk->setMinimumWidth(90);
    connect(btOk, &QPushButton::clicked, this, &TfrmInformacao::reject);
    botoes->addWidget(btOk);
    layout->addLayout(botoes);
}

void TfrmInformacao::preparar(const QString &linha1, const QString &linha2, const QString &linha3)
{
    Linha1->setText(linha1);
    Linha2->setText(linha2);
    Linha3->setText(linha3);
    const QScreen *tela = screen() ? screen() : QGuiApplication::primaryScreen();
    const int alturaTela = tela ? tela->geometry().height() : 768;
    setFixedSize(612, alturaInformacao(linha3, alturaTela));
}

void TfrmInformacao::reject()
{
    done(mrCancelar);
}
