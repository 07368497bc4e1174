/*
 * Asks for one means of payment out of a fixed list and closes with 1 when it is accepted or 2
 * when it is given up. The choice stays in the list after closing, so the caller calls forma()
 * once the dialog has answered 1. An event filter on the list sends the user back to it when it is
 * left without a selection.
 */
#include "credit/untMeioPagamento.h"

#include "shell/Controles.h"
#include "shell/JanelaSemBorda.h"
#include "shell/untRotinas.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

// Without a parent the dialog attaches to the main window.
TfrmMeioPagamento::TfrmMeioPagamento(QWidget *parent)
    : QDialog(parent ? parent : janelaPrincipal(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmMeioPagamento"));
    setWindowTitle(QStringLiteral("Corvantel - Meio de Pagamento"));
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(12);
    setFont(f);
    setFixedSize(380, 140);

    auto *layout = new QVBoxLayout(this);
    lbPergunta = new QLabel(QStringLiteral("Qual o meio de pagamento utilizado no estorno?"), this);
    layout->addWidget(lbPergunta);
    cbForma = new QComboBox(this);
    cbForma->addItems({QStringLiteral("DINHEIRO"), QStringLiteral("CHEQUE"), QStringLiteral("CARTAO"),
                       QStringLiteral("PIX")});
    cbForma->setCurrentIndex(0);
    layout->addWidget(cbForma);
    layout->addStretch(1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    btGravar = new QPushButton(QStringLiteral("&Gravar"), this);
    btCancelar = new QPushButton(QStringLiteral("&Cancelar [ESC]"), this);
    for (QPushButton *b : {btGravar, btCancelar}) {
        b->setAutoDefault(false);
        b->setMinimumWidth(110);
        botoes->addWidget(b);
    }
    layout->addLayout(botoes);
    connect(btGravar, &QPushButton::clicked, this, [this] { done(1); });
    connect(btCancelar, &QPushButton::clicked, this, &TfrmMeioPagamento::reject);
    cbForma->installEventFilter(this);
    enterAvanca(this);
}

QString TfrmMeioPagamento::forma() const { return cbForma->currentText(); }

// QDialog calls reject() for Esc as well, so the override makes Esc and btCancelar answer the same
// 2 instead of QDialog's 0.
void TfrmMeioPagamento::reject() { done(2); }

bool TfrmMeioPagamento::eventFilter(QObject *objeto, QEvent *evento)
{
    // Leaving the list with nothing chosen sends the user back to it.
    if (objeto == cbForma && evento->type() == QEvent::FocusOut && saiuDoCampo(evento, btCancelar) &&
        cbForma->currentIndex() < 0) {
        MostrarMensagem(QStringLiteral("Selecione a forma de pagamento"));
        // The focus is still moving while FocusOut is handled, so the return to the list waits for
        // the next turn of the event loop. Passing cbForma as context drops the call if the list
        // is destroyed first.
        QTimer::singleShot(0, cbForma, [this] { cbForma->setFocus(Qt::OtherFocusReason); });
    }
    return QDialog::eventFilter(objeto, evento);
}
