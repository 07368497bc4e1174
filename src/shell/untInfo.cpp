#include "shell/untInfo.h"

#include "shell/untGradientGauge.h"
#include "shell/untRotinas.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

TfrmInfo *frmInfo = nullptr;

int alturaInfo(const QString &linha3, int alturaTela)
{
    const int tamanho = static_cast<int>(linha3.size());
    int altura = tamanho <= 120 ? 173 : (tamanho / 80) * 14 + 159;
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

TfrmInfo::TfrmInfo(QWidget *parent) : TJanelaSemBorda(parent)
{
    setObjectName(QStringLiteral("frmInfo"));
    setFont(fonte(12, false));
    setFixedSize(614, 173);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    ggTitulo = new TGradientGauge(this);
    ggTitulo->setAutoText(false);
    ggTitulo->setColorStart(QColor(0, 0, 255));
    ggTitulo->setColorEnd(QColor(0, 0, 128));
    ggTitulo->setPosition(100);
    ggTitulo->setFont(fonte(19, true));
    QPalette pg = ggTitulo->palette();
    pg.setColor(QPalette::WindowText, Qt::white);
    ggTitulo->setPalette(pg);
    ggTitulo->setFixedHeight(30);
    layout->addWidget(ggTitulo);

    auto *corpo = new QHBoxLayout;
    corpo->setContentsMargins(16, 12, 16, 4);
    corpo->setSpacing(16);
    Image1 = new QLabel(this);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(48, 48));
    corpo->addWidget(Image1, 0, Qt::AlignTop);

    auto *linhas = new QVBoxLayout;
    linhas->setSpacing(6);
    Linha1 = new QLabel(this);
    Linha1->setFont(fonte(13, true));
    Linha2 = new QLabel(this);
    Linha2->setWordWrap(true);
    Linha3 = new QLabel(this);
    Linha3->setWordWrap(true);
    for (QLabel *l : {Linha1, Linha2, Linha3}) {
        l->setTextFormat(Qt::PlainText);
        linhas->addWidget(l);
    }
    linhas->addStretch(1);
    corpo->addLayout(linhas, 1);
    layout->addLayout(corpo, 1);

    lbbotao = new QLabel(this);
    lbbotao->hide();

    auto *botoes = new QHBoxLayout;
    botoes->setContentsMargins(16, 4, 16, 12);
    botoes->addStretch(1);
    btSim = new QPushButton(QStringLiteral("&Sim"), this);
    btSim->setDefault(true);
    btSim->setMinimumWidth(90);
    btNao = new QPushButton(QStringLiteral("&Não"), this);
    btNao->setMinimumWidth(90);
    connect(btSim, &QPushButton::clicked, this, [this] { done(mrSim); });
    connect(btNao, &QPushButton::clicked, this, [this] { done(mrNao); });
    botoes->addWidget(btSim);
    botoes->addWidget(btNao);
    layout->addLayout(botoes);
}

void TfrmInfo::preparar(const QString &linha1, const QString &linha2, const QString &linha3, const QString &botao)
{
    Linha1->setText(linha1);
    Linha2->setText(linha2);
    Linha3->setText(linha3);
    lbbotao->setText(botao);
    const QScreen *tela = screen() ? screen() : QGuiApplication::primaryScreen();
    const int alturaTela = tela ? tela->geometry().height() : 768;
    setFixedSize(614, alturaInfo(linha3, alturaTela));
}

void TfrmInfo::showEvent(QShowEvent *e)
{
    TJanelaSemBorda::showEvent(e);
    ggTitulo->setText(QApplication::applicationDisplayName() + QStringLiteral(" - Atenção"));
    QPushButton *foco = lbbotao->text() == QLatin1String("1") ? btSim : btNao;
    foco->setFocus(Qt::OtherFocusReason);
}

void TfrmInfo::reject()
{
    done(mrNao);
}
