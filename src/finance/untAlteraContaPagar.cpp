/*
 * Shows one payable instalment in a dialog that is either viewing or editing, and writes changes
 * or a removal to the database at once. The constructor reads the row into m_conta and drops it
 * unless it is open; from then on each action changes m_conta or m_editando and then calls mostrar
 * and ControlarBotoes, which bring the fields and buttons in line with them. Saving checks the
 * typed text first, then writes a changed copy of the record. The function keys call the click
 * handlers directly, so those handlers test the state themselves.
 */
#include "finance/untAlteraContaPagar.h"

#include "platform/FormatoBR.h"
#include "shell/Controles.h"
#include "shell/untGradientGauge.h"
#include "shell/regras/ValorDigitado.h"
#include "shell/untAppException.h"
#include "shell/untInfData.h"
#include "shell/untRotinas.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmAlteraContaPagar::TfrmAlteraContaPagar(fb::Conexao &conexao, const QString &cod, QWidget *parent)
    : QDialog(parent), m_conexao(conexao), m_conta(lerContaPagar(conexao, cod))
{
    setObjectName(QStringLiteral("frmAlteraContaPagar"));
    setWindowTitle(QStringLiteral("Corvantel - Manutenção de Parcela"));
    auto *v = new QVBoxLayout(this);
    v->addWidget(criarTitulo(this, QStringLiteral("Manutenção de Parcela"), QColor(0, 0, 255), QColor(0, 0, 128), 22, 13));
    auto *g = new QGridLayout;
    v->addLayout(g);
    edCodigo = campoDeFormulario(this, false);
    edCodigo->setObjectName(QStringLiteral("edCodigo"));
    edVencimento = new QLineEdit(this);
    edVencimento->setObjectName(QStringLiteral("edVencimento"));
    // The mask keeps its slashes in text(), so an empty field reads as "//" and not as an empty
    // string. It demands digits but knows nothing of the calendar; the date is checked when
    // saving.
    edVencimento->setInputMask(QStringLiteral("99/99/9999"));
    edValor = new QLineEdit(this);
    dinheiroAoSair(edValor);
    edValor->setObjectName(QStringLiteral("edValor"));
    edValor->setMaxLength(18);
    edDocumento = new QLineEdit(this);
    edDocumento->setObjectName(QStringLiteral("edDocumento"));
    edDocumento->setMaxLength(20);
    cbTipo = new QComboBox(this);
    cbTipo->setObjectName(QStringLiteral("cbTipo"));
    cbTipo->addItems(tiposDocumento());
    const std::pair<const char *, QWidget *> campos[] = {{"Codigo", edCodigo},       {"Vencimento", edVencimento},
                                                         {"Valor:", edValor},        {"Documento", edDocumento},
                                                         {"Tipo", cbTipo}};
    int linha = 0;
    for (const auto &[rotulo, w] : campos) {
        g->addWidget(new QLabel(QString::fromUtf8(rotulo), this), linha, 0);
        g->addWidget(w, linha++, 1);
    }
    for (QWidget *w : std::initializer_list<QWidget *>{edVencimento, edValor, edDocumento, cbTipo})
        corAoFocar(w, Cores::VerdeClaro, Cores::infoTip());
    enterAvanca(this);

    auto *botoes = new QHBoxLayout;
    btAlterar = new QPushButton(QStringLiteral("&Alterar [F5]"), this);
    btExcluir = new QPushButton(QStringLiteral("&Excluir"), this);
    btGravar = new QPushButton(QStringLiteral("&Gravar [F10]"), this);
    btCancelar = new QPushButton(QStringLiteral("&Cancelar [ESC]"), this);
    btFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    const std::pair<const char *, QPushButton *> nomes[] = {{"btAlterar", btAlterar}, {"btExcluir", btExcluir},
                                                            {"btGravar", btGravar},   {"btCancelar", btCancelar},
                                                            {"btFechar", btFechar}};
    for (const auto &[nome, b] : nomes) {
        b->setObjectName(QString::fromLatin1(nome));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a field
        // would then press one of them.
        b->setAutoDefault(false);
        b->setMinimumHeight(30);
        botoes->addWidget(b);
    }
    v->addLayout(botoes);
    lbStatus = barraDeStatus(this, v);
    connect(btAlterar, &QPushButton::clicked, this, &TfrmAlteraContaPagar::btAlterarClick);
    connect(btExcluir, &QPushButton::clicked, this, &TfrmAlteraContaPagar::btExcluirClick);
    connect(btGravar, &QPushButton::clicked, this, &TfrmAlteraContaPagar::btGravarClick);
    connect(btCancelar, &QPushButton::clicked, this, &TfrmAlteraContaPagar::btCancelarClick);
    connect(btFechar, &QPushButton::clicked, this, &TfrmAlteraContaPagar::btFecharClick);

    // Only an open instalment is edited here.
    if (m_conta && m_conta->PAGO != QLatin1String("N"))
        m_conta.reset();
    // An instalment that was not found and one that is not open end up alike: blank fields, with
    // only Cancelar and Fechar enabled.
    mostrar();
    ControlarBotoes();
    resize(460, 260);
}

// Overwrites whatever is typed with m_conta, which is how cancelling an edit undoes it. It has to
// run after m_conta changes, or the fields would go on showing the former record.
void TfrmAlteraContaPagar::mostrar()
{
    if (!m_conta) {
        for (QLineEdit *e : {edCodigo, edVencimento, edValor, edDocumento})
            e->clear();
        cbTipo->setCurrentIndex(-1);
        return;
    }
    edCodigo->setText(m_conta->COD);
    edVencimento->setText(m_conta->VENCIMENTO.toString(QStringLiteral("dd/MM/yyyy")));
    edValor->setText(numeroBR(m_conta->VALOR));
    edDocumento->setText(m_conta->DOCUMENTO);
    // A stored type outside the standard list is added to it. A combo box that is not editable
    // ignores setCurrentText for an unknown text, so another type would stay selected and the next
    // save would write that one.
    if (cbTipo->findText(m_conta->TIPO) < 0)
        cbTipo->addItem(m_conta->TIPO);
    cbTipo->setCurrentText(m_conta->TIPO);
}

// Derives every enabled state from m_conta and m_editando, so it must be called after either
// changes. With an instalment loaded and no edit under way, Alterar, Excluir, Fechar and Cancelar
// are on; during an edit just Gravar and Cancelar are.
void TfrmAlteraContaPagar::ControlarBotoes()
{
    const bool ha = m_conta.has_value();
    btAlterar->setEnabled(ha && !m_editando);
    btExcluir->setEnabled(ha && !m_editando);
    btFechar->setEnabled(!m_editando);
    btGravar->setEnabled(m_editando);
    // Cancelar stays on in both states because outside an edit it closes the dialog.
    btCancelar->setEnabled(true);
    for (QLineEdit *e : {edVencimento, edValor, edDocumento})
        e->setReadOnly(!m_editando);
    // A combo box has no read-only mode, so it is disabled instead.
    cbTipo->setEnabled(m_editando);
}

void TfrmAlteraContaPagar::btAlterarClick()
{
    // F5 arrives here without passing through the button, so a disabled button has to be respected
    // by hand.
    if (!btAlterar->isEnabled())
        return;
    m_editando = true;
    ControlarBotoes();
    edVencimento->setFocus(Qt::OtherFocusReason);
}

void TfrmAlteraContaPagar::btGravarClick()
{
    if (!btGravar->isEnabled() || !m_conta)
        return;
    if (MostrarMensagem(QStringLiteral("Gravar Alterações?"), {}, {}, TipoMensagem::Pergunta, BotaoPadrao::Sim) != mrSim)
        return;
    retirarAviso(lbStatus);
    const auto conferido = conferirVencimentoValor(edVencimento->text(), edValor->text());
    // The check yields either a failure, with its message and field, or the converted date and
    // value. On failure the focus goes to the field at fault and the edit goes on.
    if (const auto *f = std::get_if<FalhaDespesa>(&conferido)) {
        MostrarMensagem(f->linha1, f->linha2);
        (f->campo == CampoDespesa::Vencimento ? edVencimento : edValor)->setFocus(Qt::OtherFocusReason);
        return;
    }
    const auto &[vencimento, valor] = std::get<VencimentoValor>(conferido);
    // The changes go into a copy, so that if the write throws, m_conta still holds the former
    // values and Cancelar can bring them back.
    ContaPagar c = *m_conta;
    c.VENCIMENTO = vencimento;
    c.VALOR = valor;
    c.DOCUMENTO = edDocumento->text().trimmed();
    c.TIPO = cbTipo->currentText();
    try {
        alterarContaPagar(m_conexao, c);
        m_conta = c;
        avisarNaBarra(lbStatus, QStringLiteral("Parcela gravada"));
    } catch (const ErroContaFechada &) {
        // Here the edit ends without saving: m_conta is dropped and the lines after the catch
        // blank the form. Other errors return early instead and keep the typed text for another
        // attempt.
        MostrarMensagem(MensagemContaFechada);
        m_conta.reset();
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível gravar a parcela"), e);
        return; // still editing, with what was typed
    }
    m_editando = false;
    mostrar();
    ControlarBotoes();
}

void TfrmAlteraContaPagar::btCancelarClick()
{
    // Escape therefore works in two steps: during an edit it asks whether to abandon the changes,
    // and once back in viewing it closes the dialog.
    if (!m_editando) {
        done(QDialog::Rejected);
        return;
    }
    if (MostrarMensagem(QStringLiteral("Abandonar Alterações?"), {}, {}, TipoMensagem::Pergunta, BotaoPadrao::Sim)
        != mrSim)
        return;
    m_editando = false;
    mostrar();
    ControlarBotoes();
}

void TfrmAlteraContaPagar::btExcluirClick()
{
    if (!btExcluir->isEnabled() || !m_conta)
        return;
    if (MostrarMensagem(QStringLiteral("Excluir esta parcela?"), {}, {}, TipoMensagem::Pergunta, BotaoPadrao::Sim)
        != mrSim)
        return;
    try {
        excluirContaPagar(m_conexao, m_conta->COD);
    } catch (const ErroContaFechada &) {
        // No return here: the instalment can no longer be handled in this dialog, so the form is
        // emptied just as after a removal. Any other error leaves it on screen.
        MostrarMensagem(MensagemContaFechada);
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível excluir a parcela"), e);
        return;
    }
    m_conta.reset();
    mostrar();
    ControlarBotoes();
}

void TfrmAlteraContaPagar::btFecharClick()
{
    if (btFechar->isEnabled())
        done(QDialog::Rejected);
}

// Refuses to close during an edit and says so in the status bar. Cancelar and Fechar close through
// done(), which does not pass through here.
void TfrmAlteraContaPagar::reject()
{
    if (!m_editando)
        QDialog::reject();
    else
        avisarNaBarra(lbStatus, TextoFecharEditando);
}

void TfrmAlteraContaPagar::keyPressEvent(QKeyEvent *e)
{
    // Returning after a handled key keeps Escape from QDialog, which would call reject() and skip
    // the question in btCancelarClick. With a modifier held, as in Ctrl+F10, the key goes to
    // QDialog.
    if (e->modifiers() == Qt::NoModifier) {
        switch (e->key()) {
        case Qt::Key_F5: btAlterarClick(); return;
        case Qt::Key_F10: btGravarClick(); return;
        case Qt::Key_Escape: btCancelarClick(); return;
        default: break;
        }
    }
    QDialog::keyPressEvent(e);
}

void TfrmAlteraContaPagar::closeEvent(QCloseEvent *e)
{
    if (m_editando) {
        e->ignore(); // Gravar or Cancelar first
        avisarNaBarra(lbStatus, TextoFecharEditando);
        return;
    }
    QDialog::closeEvent(e);
}
