/*
 * Asks a yes or no question and closes with mrSim or mrNao. preparar stores the focus choice in a
 * hidden label and lays out the three lines; showEvent reads that label, so preparar has to run
 * before each showing.
 */
#include "shell/untInfo.h"

#include "shell/untGradientGauge.h"
#include "shell/untRotinas.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

TfrmInfo *frmInfo = nullptr;

// For 250 characters the height is 250 / 80 = 3, then 3 * 14 + 159 = 201. At 121 it is 14 + 159 =
// 173, the same as for a short line, so the window does not jump at the limit.
int alturaInfo(const QString &linha3, int alturaTela)
{
    return alturaPelaTerceiraLinha(linha3, alturaTela, 120, 173, 80, 159);
}

TfrmInfo::TfrmInfo(QWidget *parent) : TJanelaMensagem(parent, 614, 173, QStyle::SP_MessageBoxQuestion)
{
    setObjectName(QStringLiteral("frmInfo"));

    lbbotao = new QLabel(this);
    lbbotao->hide();

    btSim = new QPushButton(QStringLiteral("&Sim"), this);
    btSim->setDefault(true);
    btSim->setMinimumWidth(90);
    btNao = new QPushButton(QStringLiteral("&Não"), this);
    btNao->setMinimumWidth(90);
    connect(btSim, &QPushButton::clicked, this, [this] { done(mrSim); });
    connect(btNao, &QPushButton::clicked, this, [this] { done(mrNao); });
    botoes->addWidget(btSim);
    botoes->addWidget(btNao);
}

void TfrmInfo::preparar(const QString &linha1, const QString &linha2, const QString &linha3, const QString &botao)
{
    lbbotao->setText(botao);
    mostrarLinhas(linha1, linha2, linha3, alturaInfo);
}

void TfrmInfo::showEvent(QShowEvent *e)
{
    // The base handler runs first, so the title and focus set here are the ones that stay. An
    // empty botao puts the focus on btNao, and Enter then answers No although btSim was made the
    // default.
    TJanelaMensagem::showEvent(e);
    ggTitulo->setText(QApplication::applicationDisplayName() + QStringLiteral(" - Atenção"));
    QPushButton *foco = lbbotao->text() == QLatin1String("1") ? btSim : btNao;
    foco->setFocus(Qt::OtherFocusReason);
}

// Esc counts as No, so the caller does not get QDialog's 0 as a third answer.
void TfrmInfo::reject()
{
    done(mrNao);
}
