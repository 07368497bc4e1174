/*
 * Shows a notice of up to three lines, the third in bold red. The OK button, the X in the title
 * and Esc all run through reject and close with mrCancelar, so the result does not tell how the
 * user left.
 */
#include "shell/untInformacao.h"

#include "shell/untGradientGauge.h"
#include "shell/untRotinas.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

TfrmInformacao *frmInformacao = nullptr;

// Same calculation as alturaInfo with other limits: 200 characters give 200 / 60 = 3, then 3 * 14
// + 155 = 197.
int alturaInformacao(const QString &linha3, int alturaTela)
{
    return alturaPelaTerceiraLinha(linha3, alturaTela, 180, 183, 60, 155);
}

TfrmInformacao::TfrmInformacao(QWidget *parent)
    : TJanelaMensagem(parent, 612, 183, QStyle::SP_MessageBoxInformation)
{
    setObjectName(QStringLiteral("frmInformacao"));
    ggTitulo->setText(QStringLiteral("Corvantel - Atenção "));

    btFecharTitulo = new QPushButton(QStringLiteral("X"), ggTitulo);
    btFecharTitulo->setFlat(true);
    // Without focus the X stays out of the Tab order, and clicking it does not take the focus from
    // btOk.
    btFecharTitulo->setFocusPolicy(Qt::NoFocus);
    btFecharTitulo->setToolTip(QStringLiteral("Fechar"));
    btFecharTitulo->setStyleSheet(QStringLiteral("QPushButton { color: white; font-weight: bold; border: none; }"
                                                 "QPushButton:hover { background: #c03030; }"));
    // Placed by hand, not by a layout: 582 + 26 = 608 leaves 4 pixels to the right edge. The 612
    // must match the width given to the base class.
    btFecharTitulo->setGeometry(612 - 30, 2, 26, 26);
    connect(btFecharTitulo, &QPushButton::clicked, this, &TfrmInformacao::reject);

    // The third line stands out in red.
    QFont f = Linha3->font();
    f.setBold(true);
    Linha3->setFont(f);
    QPalette pv = Linha3->palette();
    pv.setColor(QPalette::WindowText, QColor(255, 0, 0));
    Linha3->setPalette(pv);

    btOk = new QPushButton(QStringLiteral("&OK"), this);
    btOk->setDefault(true);
    btOk->setMinimumWidth(90);
    connect(btOk, &QPushButton::clicked, this, &TfrmInformacao::reject);
    botoes->addWidget(btOk);
}

void TfrmInformacao::preparar(const QString &linha1, const QString &linha2, const QString &linha3)
{
    mostrarLinhas(linha1, linha2, linha3, alturaInformacao);
}

void TfrmInformacao::reject()
{
    done(mrCancelar);
}
