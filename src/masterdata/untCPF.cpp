/*
 * Runs two bulk passes over the customers' data, one for each button, on a connection the window
 * borrows and must not outlive. Each handler shows a status text, disables its button, lets the
 * window repaint, runs the pass in the interface thread and then reports the outcome. The buttons
 * are not enabled again, so a second run needs a new window, even after a failure.
 */
#include "masterdata/untCPF.h"

#include "masterdata/regras/LimpezaClientes.h"
#include "shell/untAppException.h"
#include "shell/untRotinas.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {

// The hourglass while a pass runs.
struct Ampulheta {
    // Qt stacks override cursors, so each set needs its restore. The object lives inside the `try`
    // block, so the normal cursor is back before a `catch` shows its message.
    Ampulheta() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Ampulheta() { QApplication::restoreOverrideCursor(); }
};

} // namespace

TfrmCPF::TfrmCPF(fb::Conexao &conexao, QWidget *parent) : QDialog(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("frmCPF"));
    setWindowTitle(QStringLiteral("CPF"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 12, 0, 0);
    auto *h = new QHBoxLayout;
    h->setContentsMargins(16, 0, 16, 0);
    btAjustarCpf = new QPushButton(QStringLiteral("Ajustar CPF's"), this);
    btAjustarCpf->setObjectName(QStringLiteral("btAjustarCpf"));
    btRemoverAcentos = new QPushButton(QStringLiteral("Remover Acentos"), this);
    btRemoverAcentos->setObjectName(QStringLiteral("btRemoverAcentos"));
    for (QPushButton *b : {btAjustarCpf, btRemoverAcentos}) {
        // Otherwise Enter in the dialog could press one of these buttons and start a pass.
        b->setAutoDefault(false);
        b->setMinimumHeight(32);
        h->addWidget(b);
    }
    v->addLayout(h);
    v->addStretch(1);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    v->addWidget(StatusBar1);
    connect(btAjustarCpf, &QPushButton::clicked, this, &TfrmCPF::btAjustarCpfClick);
    connect(btRemoverAcentos, &QPushButton::clicked, this, &TfrmCPF::btRemoverAcentosClick);
    resize(320, 110);
}

void TfrmCPF::btAjustarCpfClick()
{
    StatusBar1->showMessage(QStringLiteral("Ajustando. Aguarde..."));
    btAjustarCpf->setEnabled(false);
    // Paints the status text and the disabled button before the pass blocks the thread. User input
    // is held back, so a click on the other button cannot start a second pass inside this one.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    try {
        Ampulheta a;
        ajustarCpfs(m_conexao);
    } catch (const ErroAjusteCpf &e) {
        StatusBar1->clearMessage();
        registrarNoLog(e);
        // This exception carries the customer that stopped the pass, so the message can name it;
        // other errors get the general text below.
        MostrarMensagem(QStringLiteral("Não foi possível ajustar o CPF do cliente ") + e.cliente,
                        QStringLiteral("Nenhum CPF foi alterado"), e.mensagem());
        return;
    } catch (const std::exception &e) {
        StatusBar1->clearMessage();
        avisarErro(QStringLiteral("Não foi possível ajustar os CPFs"), e);
        return;
    }
    StatusBar1->showMessage(QStringLiteral("Concluído com exito"));
    MostrarMensagem(QStringLiteral("Concluído com exito"));
}

void TfrmCPF::btRemoverAcentosClick()
{
    StatusBar1->showMessage(QStringLiteral("Removenco acentos. Aguarde..."));
    btRemoverAcentos->setEnabled(false);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // Declared outside the `try` so that the report below can still read it.
    ResultadoLimpeza r;
    try {
        Ampulheta a;
        r = removerAcentos(m_conexao);
    } catch (const std::exception &e) {
        StatusBar1->clearMessage();
        avisarErro(QStringLiteral("Não foi possível remover os acentos"), e);
        return;
    }
    StatusBar1->showMessage(QStringLiteral("Concluído!"));
    // A pass that returns normally may still have skipped customers; they come back in `falhas`,
    // not as an exception.
    if (r.falhas.isEmpty()) {
        MostrarMensagem(QStringLiteral("Concluído com êxito"));
        return;
    }
    // The customers left as they were, the first few by name.
    QStringList nomes = r.falhas.mid(0, 5);
    // With 8 failures the message lists five names and then "e mais 3".
    if (r.falhas.size() > 5)
        nomes << QStringLiteral("e mais %1").arg(r.falhas.size() - 5);
    MostrarMensagem(QStringLiteral("%1 cliente(s) não foram alterados").arg(r.falhas.size()), nomes.join(QStringLiteral("; ")),
                    r.erro);
}
