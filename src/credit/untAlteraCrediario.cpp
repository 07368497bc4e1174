/*
 * Shows one instalment and lets the user change or delete it while it is still open. The form has
 * two states, viewing and editing, and m_parcela holds the row as last read or saved. Typed text
 * stays in the fields until it is saved, so cancelling only has to show m_parcela again. Changes
 * of state call modo() before mostrar(), because the way the value is written depends on the
 * state. Buttons and keys lead to the same methods, which check for themselves whether they may
 * run.
 */
#include "credit/untAlteraCrediario.h"

#include "platform/FormatoBR.h"
#include "shell/Controles.h"
#include "shell/JanelaSemBorda.h"
#include "shell/regras/ValorDigitado.h"
#include "shell/untAppException.h"
#include "shell/untRotinas.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString FormatoData = QStringLiteral("dd/MM/yyyy");

// None for an empty mask, whose text is just the separators, and for a day that does not exist,
// such as 31/02/2024.
std::optional<QDate> dataDigitada(const QString &texto)
{
    const QDate d = QDate::fromString(texto.trimmed(), FormatoData);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

} // namespace

TfrmAlteraCrediario::TfrmAlteraCrediario(fb::Conexao &conexao, QWidget *parent)
    : QDialog(parent ? parent : janelaPrincipal(),
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_conexao(conexao)
{
    setObjectName(QStringLiteral("frmAlteraCrediario"));
    setWindowTitle(QStringLiteral("Corvantel - Manutenção de Parcela"));
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(12);
    setFont(f);
    resize(520, 330);

    auto *layout = new QVBoxLayout(this);
    auto *gbParcela = new QGroupBox(QStringLiteral("Informações da Parcela"), this);
    auto *fp = new QFormLayout(gbParcela);
    edCodigo = campoDeFormulario(this, false);
    edVencimento = campoDeFormulario(this, true);
    edVencimento->setInputMask(QStringLiteral("99/99/9999;_"));
    edValor = campoDeFormulario(this, true);
    dinheiroAoSair(edValor);
    edValor->setAlignment(Qt::AlignRight);
    edDocumento = campoDeFormulario(this, true);
    edDocumento->setMaxLength(20);
    digitarMaiusculas(edDocumento);
    fp->addRow(QStringLiteral("Codigo"), edCodigo);
    fp->addRow(QStringLiteral("Vencimento"), edVencimento);
    fp->addRow(QStringLiteral("Valor"), edValor);
    fp->addRow(QStringLiteral("Documento"), edDocumento);
    layout->addWidget(gbParcela);

    auto *gbTitular = new QGroupBox(QStringLiteral("Informações do Titular da Conta"), this);
    auto *ft = new QFormLayout(gbTitular);
    Edit1 = campoDeFormulario(this, false);
    Edit2 = campoDeFormulario(this, false);
    Edit3 = campoDeFormulario(this, false);
    ft->addRow(QStringLiteral("Cliente"), Edit1);
    ft->addRow(QStringLiteral("Nome do Cliente"), Edit2);
    ft->addRow(QStringLiteral("Endereço"), Edit3);
    layout->addWidget(gbTitular);

    auto *botoes = new QHBoxLayout;
    auto botao = [this, botoes](const char *texto) {
        auto *b = new QPushButton(QString::fromUtf8(texto), this);
        // A QDialog would otherwise let Enter in a field press one of these buttons.
        b->setAutoDefault(false);
        botoes->addWidget(b);
        return b;
    };
    btAlterar = botao("&Alterar [F5]");
    btExcluir = botao("&Excluir");
    btGravar = botao("&Gravar [F10]");
    btCancelar = botao("&Cancelar [ESC]");
    btFechar = botao("&Fechar");
    layout->addLayout(botoes);
    lbStatus = barraDeStatus(this, layout);
    connect(btAlterar, &QPushButton::clicked, this, &TfrmAlteraCrediario::alterar);
    connect(btExcluir, &QPushButton::clicked, this, &TfrmAlteraCrediario::excluir);
    connect(btGravar, &QPushButton::clicked, this, &TfrmAlteraCrediario::gravar);
    connect(btCancelar, &QPushButton::clicked, this, &TfrmAlteraCrediario::cancelar);
    // Can end the dialog directly, without the check in reject(), because this button is enabled
    // only while viewing.
    connect(btFechar, &QPushButton::clicked, this, [this] { done(0); });
    enterAvanca(this);
    // Comes last because it touches the buttons and fields made above. With no instalment read
    // yet, only Fechar is left enabled.
    modo(false);
}

// The one place that changes m_editando, so the flag, the buttons and the fields' read-only state
// move together. Changing and deleting also need an instalment, which makes it necessary to set
// m_parcela before calling this.
void TfrmAlteraCrediario::modo(bool editando)
{
    m_editando = editando;
    const bool comParcela = m_parcela.has_value();
    btAlterar->setEnabled(!editando && comParcela);
    btExcluir->setEnabled(!editando && comParcela);
    btFechar->setEnabled(!editando);
    btGravar->setEnabled(editando);
    btCancelar->setEnabled(editando);
    for (QLineEdit *e : {edVencimento, edValor, edDocumento}) {
        e->setReadOnly(!editando);
        // While viewing, the fields are left out of the Tab order and do not take focus on a
        // click.
        e->setFocusPolicy(editando ? Qt::StrongFocus : Qt::NoFocus);
    }
}

void TfrmAlteraCrediario::mostrar()
{
    // After a removal or a failed reading only the instalment's fields are emptied; the account
    // holder's stay as they were filled.
    if (!m_parcela) {
        for (QLineEdit *e : {edCodigo, edVencimento, edValor, edDocumento})
            e->clear();
        return;
    }
    edCodigo->setText(m_parcela->cod);
    edVencimento->setText(m_parcela->vencimento ? m_parcela->vencimento->toString(FormatoData) : QString());
    const Decimal valor = m_parcela->valor.value_or(Decimal());
    // The currency prefix is for viewing only; while editing the bare number is shown, ready to be
    // typed over. A null value appears as zero.
    edValor->setText(m_editando ? numeroBR(valor) : QStringLiteral("R$ ") + numeroBR(valor));
    edDocumento->setText(m_parcela->documento);
}

// A code that names no instalment leaves the form empty, with Alterar and Excluir disabled, and
// discards whatever was shown before.
bool TfrmAlteraCrediario::abrirParcela(const QString &cod)
{
    m_parcela = lerParcelaEditavel(m_conexao, cod);
    modo(false);
    mostrar();
    return m_parcela.has_value();
}

// Used when a save or removal finds the row no longer open. The code comes from m_parcela, or from
// the code field when there is none; the new reading may bring nothing, and then the form empties.
void TfrmAlteraCrediario::reler()
{
    const QString cod = m_parcela ? m_parcela->cod : edCodigo->text();
    m_parcela = lerParcelaEditavel(m_conexao, cod);
    modo(false);
    mostrar();
}

void TfrmAlteraCrediario::alterar()
{
    // F5 arrives here without passing through the button, so the button's state is checked to keep
    // the key from working when the click would not.
    if (!btAlterar->isEnabled())
        return;
    modo(true);
    mostrar();
    edVencimento->setFocus();
    edVencimento->selectAll();
}

void TfrmAlteraCrediario::gravar()
{
    if (!btGravar->isEnabled() || !m_parcela)
        return;
    if (MostrarMensagem(QStringLiteral("Gravar Alterações?"), {}, {}, TipoMensagem::Pergunta) != mrSim)
        return;
    retirarAviso(lbStatus);
    // Starts as a copy so that whatever the form does not edit keeps the value read. The untouched
    // m_parcela goes along to the save as the row's earlier state.
    ParcelaEditavel nova = *m_parcela;
    nova.vencimento = dataDigitada(edVencimento->text());
    QString valor = edValor->text().trimmed();
    // The prefix may still be in the text; "R$ 12,50" becomes " 12,50" before it is converted.
    if (valor.startsWith(QLatin1String("R$")))
        valor = valor.mid(2);
    nova.valor = valorDigitado(valor);
    nova.documento = edDocumento->text().trimmed();
    if (const auto falha = criticarEdicao(nova.vencimento, nova.valor)) {
        MostrarMensagem(falha->linha1, falha->linha2);
        (falha->linha1.startsWith(QLatin1String("Data")) ? edVencimento : edValor)->setFocus();
        return;
    }
    bool gravada = false;
    try {
        // Two different failures: an exception keeps the form in editing with the typed text, so
        // the user can try again, while false means the row is no longer open and the form reads
        // it again.
        gravada = gravarParcelaEditada(m_conexao, *m_parcela, nova);
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Erro ao gravar a parcela"), e);
        return;
    }
    if (!gravada) {
        MostrarMensagem(QStringLiteral("Esta parcela não está mais em aberto"));
        reler();
        return;
    }
    // What was saved becomes the new starting point; a second save in the same window is then
    // checked against it and not against the first reading.
    m_parcela = nova;
    modo(false);
    mostrar();
    avisarNaBarra(lbStatus, QStringLiteral("Parcela gravada"));
}

// While viewing, Esc closes the dialog with 0. While editing it asks first, and a yes brings back
// the values of m_parcela, since typing does not alter it.
void TfrmAlteraCrediario::cancelar()
{
    if (!m_editando) {
        done(0);
        return;
    }
    if (MostrarMensagem(QStringLiteral("Abandonar Alterações?"), {}, {}, TipoMensagem::Pergunta) != mrSim)
        return;
    modo(false);
    mostrar();
}

void TfrmAlteraCrediario::excluir()
{
    if (!btExcluir->isEnabled() || !m_parcela)
        return;
    if (MostrarMensagem(QStringLiteral("Excluir esta parcela?"), {}, {}, TipoMensagem::Pergunta) != mrSim)
        return;
    bool excluida = false;
    try {
        excluida = excluirParcela(m_conexao, *m_parcela);
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Erro ao excluir a parcela"), e);
        return;
    }
    if (!excluida) {
        MostrarMensagem(QStringLiteral("Esta parcela não está mais em aberto"));
        reler();
        return;
    }
    // The form stays open after the removal, but with no instalment modo() leaves only Fechar
    // enabled.
    m_parcela.reset();
    modo(false);
    mostrar();
}

void TfrmAlteraCrediario::reject()
{
    // Closing is refused while editing.
    if (!m_editando)
        done(0);
    else
        avisarNaBarra(lbStatus, TextoFecharEditando);
}

void TfrmAlteraCrediario::closeEvent(QCloseEvent *e)
{
    // Refused before the base handler runs. While viewing, that handler goes through reject(),
    // which ends the dialog with 0.
    if (m_editando) {
        e->ignore();
        avisarNaBarra(lbStatus, TextoFecharEditando);
        return;
    }
    QDialog::closeEvent(e);
}

void TfrmAlteraCrediario::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_F5: alterar(); return;
    case Qt::Key_F10: gravar(); return;
    // Taken here before QDialog sees it: its own handling would call reject(), which refuses while
    // editing instead of offering to abandon the changes.
    case Qt::Key_Escape: cancelar(); return;
    default: break;
    }
    QDialog::keyPressEvent(e);
}
