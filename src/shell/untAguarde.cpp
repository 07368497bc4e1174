/*
 * Builds three frameless windows that stay on top, and ties the wait window to the life of an
 * `AguardeAberto` object. That object creates the shared `frmAguarde` on first use, swaps its text
 * and shows it; its destructor closes it and restores the text. The window is hidden rather than
 * destroyed, so its timer must be reset each time it goes away.
 */
#include "shell/untAguarde.h"

#include "shell/Controles.h"
#include "shell/untGradientGauge.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TfrmAguarde *frmAguarde = nullptr;
TfrmMSGAguarde *frmMSGAguarde = nullptr;
TfrmMensagem *frmMensagem = nullptr;

namespace {
constexpr int IntervaloAguarde = 2500;
constexpr Qt::WindowFlags Flutuante = Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
} // namespace

TfrmAguarde::TfrmAguarde(QWidget *parent) : QDialog(parent, Flutuante)
{
    setObjectName(QStringLiteral("frmAguarde"));
    setFixedSize(320, 40);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    GradientGauge2 = criarTitulo(this, QStringLiteral("Aguarde..."), QColor(0, 0, 255), Qt::black, 40);
    layout->addWidget(GradientGauge2);
    Timer1 = new QTimer(this);
    Timer1->setInterval(IntervaloAguarde);
    // Fires once per start. Nothing starts it here, so by default the window stays until it is
    // closed.
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &QDialog::close);
}

// The event is not passed on to QDialog, so Escape and Enter close the window like other keys.
void TfrmAguarde::keyPressEvent(QKeyEvent *) { close(); }

void TfrmAguarde::closeEvent(QCloseEvent *e)
{
    // A timer left running would close the window during its next use, and an interval changed by
    // a caller would carry over.
    Timer1->stop();
    Timer1->setInterval(IntervaloAguarde);
    QDialog::closeEvent(e);
}

// Repeats the reset because `hide()` and `reject()` take the window away without a close event.
void TfrmAguarde::hideEvent(QHideEvent *e)
{
    Timer1->stop();
    Timer1->setInterval(IntervaloAguarde);
    QDialog::hideEvent(e);
}

AguardeAberto::AguardeAberto(const QString &texto)
{
    if (!frmAguarde)
        frmAguarde = new TfrmAguarde;
    // Kept per object, so uses inside one another put the texts back in reverse order.
    m_anterior = frmAguarde->GradientGauge2->Text();
    frmAguarde->GradientGauge2->setText(texto);
    frmAguarde->show();
    // Draws at once: a task that holds the thread keeps the event loop from delivering the paint
    // event.
    frmAguarde->repaint();
}

AguardeAberto::~AguardeAberto()
{
    if (!frmAguarde)
        return;
    frmAguarde->close();
    frmAguarde->GradientGauge2->setText(m_anterior);
}

TfrmMSGAguarde::TfrmMSGAguarde(QWidget *parent) : QDialog(parent, Flutuante)
{
    setObjectName(QStringLiteral("frmMSGAguarde"));
    setFixedSize(260, 60);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(128, 128, 128));
    p.setColor(QPalette::WindowText, Qt::white);
    // The label made below is a child of this window and takes its white text from this palette.
    setPalette(p);
    auto *layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Aguarde..."), this);
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(16);
    f.setBold(true);
    Label1->setFont(f);
    Label1->setAlignment(Qt::AlignCenter);
    layout->addWidget(Label1);
}

TfrmMensagem::TfrmMensagem(QWidget *parent) : QDialog(parent, Flutuante)
{
    setObjectName(QStringLiteral("frmMensagem"));
    setFixedSize(360, 160);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Cores::infoTip());
    setPalette(p);
    auto *layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Nenhuma mensagem."), this);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignCenter);
    // The stretch gives the spare height to the text, which wraps, and keeps the buttons at the
    // bottom.
    layout->addWidget(Label1, 1);
    auto *botoes = new QHBoxLayout;
    auto *anterior = new QPushButton(QStringLiteral("Anterior"), this);
    auto *proxima = new QPushButton(QStringLiteral("Próxima"), this);
    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    // There is only one message: moving between messages does nothing.
    anterior->setEnabled(false);
    proxima->setEnabled(false);
    botoes->addWidget(anterior);
    botoes->addWidget(proxima);
    botoes->addStretch(1);
    botoes->addWidget(fechar);
    layout->addLayout(botoes);
    // Closing only hides the window, as deletion on close is not set; it can be shown again.
    connect(fechar, &QPushButton::clicked, this, &QDialog::close);
}
