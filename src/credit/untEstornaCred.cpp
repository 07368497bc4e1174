/*
 * Reverses an instalment already received: a typed code is looked up, its details are shown, and
 * the reversal is posted after authorisation and confirmation. m_parcela holds the instalment on
 * the screen; the search sets it, mostrar draws it and btRecebeClick uses it up. m_estornou and
 * m_podeFechar decide whether leaving the window asks first. After a reversal the window stays
 * open, ready for the next code.
 */
#include "credit/untEstornaCred.h"

#include "platform/relatorio/Formato.h"
#include "shell/Controles.h"
#include "shell/untGradientGauge.h"
#include "shell/regras/Usuarios.h"
#include "shell/untAppException.h"
#include "shell/untAutoriza.h"
#include "shell/untDados.h"
#include "shell/untRotinas.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace {
const QString FormatoReaisEstorno = QStringLiteral("R$ #,##0.00");

// A missing amount gives an empty field, so it can be told apart from an amount of zero.
QString dinheiroOuVazio(const std::optional<Decimal> &v) { return v ? rel::formatarNumero(*v, FormatoReaisEstorno) : QString(); }
QString dataOuVazio(const std::optional<QDate> &d) { return d ? d->toString(QStringLiteral("dd/MM/yyyy")) : QString(); }
} // namespace

// The user's code is copied when the window is created and goes with each reversal made from it.
TfrmEstornaCred::TfrmEstornaCred(QWidget *parent)
    : TfrmEstornaCred(dmDados->BDCorvantel, dmDados->caixa(), CodUsuario, parent)
{
}

TfrmEstornaCred::TfrmEstornaCred(fb::Conexao &conexao, QString caixa, QString usuario, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint), m_conexao(conexao),
      m_caixa(std::move(caixa)), m_usuario(std::move(usuario))
{
    setObjectName(QStringLiteral("frmEstornaCred"));
    setWindowTitle(QStringLiteral("Corvantel - Estorno de Conta"));
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(12);
    setFont(f);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(8, 8, 8, 0);
    v->addWidget(criarTitulo(this, QStringLiteral("Detalhes do da conta"), QColor(0, 0, 255), QColor(0, 0, 128), 22, 13));
    auto *g = new QGridLayout;
    Edit4 = campoDeFormulario(this, true);
    Edit4->setObjectName(QStringLiteral("Edit4"));
    Edit4->setMaxLength(10);
    // Lets eventFilter catch Enter in the code field before the dialog sees it.
    Edit4->installEventFilter(this);
    auto campo = [this](const char *nome) {
        QLineEdit *e = campoDeFormulario(this, false);
        e->setObjectName(QString::fromLatin1(nome));
        return e;
    };
    edDocumento = campo("DOCUMENTO");
    edHistorico = campo("HISTORICO");
    edVencimento = campo("VENCIMENTO");
    edAtrazo = campo("ATRAZO");
    edJuros = campo("JUROS");
    edValor = campo("VALOR");
    edValJuros = campo("VALJUROS");
    edValorPago = campo("VALORPAGO");
    // The captions differ from the field names: the typed code is shown as "Documento", while the
    // field named DOCUMENTO is shown as "Tipo".
    const std::pair<const char *, QLineEdit *> campos[] = {
        {"Documento", Edit4},     {"Tipo", edDocumento},   {"Histórico", edHistorico}, {"Vencimento", edVencimento},
        {"Atraso", edAtrazo},     {"Juros", edJuros},      {"Valor", edValor},         {"Valor Juros", edValJuros},
        {"Valor Pago", edValorPago},
    };
    int linha = 0;
    for (const auto &[rotulo, e] : campos) {
        g->addWidget(new QLabel(QString::fromUtf8(rotulo), this), linha, 0);
        // The increment comes in the second call so that the label and its field share a row:
        // "Documento" is row 0 and "Valor Pago" row 8.
        g->addWidget(e, linha++, 1);
    }
    v->addLayout(g);

    auto *botoes = new QHBoxLayout;
    btRecebe = new QPushButton(QStringLiteral("Estornar"), this);
    btRecebe->setObjectName(QStringLiteral("btRecebe"));
    btRecebe->setEnabled(false);
    // The search moves the focus to this button; with auto-default on, a repeated Enter could
    // press it.
    btRecebe->setAutoDefault(false);
    btCancela = new QPushButton(QStringLiteral("&Cancelar [ESC]"), this);
    btCancela->setObjectName(QStringLiteral("btCancela"));
    btCancela->setAutoDefault(false);
    botoes->addStretch(1);
    botoes->addWidget(btRecebe);
    botoes->addWidget(btCancela);
    v->addLayout(botoes);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->showMessage(QStringLiteral("Digite o numero do documento, e TECLE ENTER para estornar "));
    v->addWidget(StatusBar1);

    connect(btRecebe, &QPushButton::clicked, this, &TfrmEstornaCred::btRecebeClick);
    connect(btCancela, &QPushButton::clicked, this, &TfrmEstornaCred::btCancelaClick);
    resize(520, 380);
}

// Handles Enter on the main keyboard and on the keypad. Returning true ends the event here, so the
// dialog doesn't act on the same key as well.
bool TfrmEstornaCred::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == Edit4 && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            SpeedButton1Click();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// Draws the whole screen from m_parcela, so it must be called after each change to it. With no
// instalment all the detail fields are emptied, and single values that are missing leave their own
// field blank.
void TfrmEstornaCred::mostrar()
{
    const ParcelaPaga *p = m_parcela ? &*m_parcela : nullptr;
    edDocumento->setText(p ? p->documento : QString());
    edHistorico->setText(p ? p->historico : QString());
    edVencimento->setText(p ? dataOuVazio(p->vencimento) : QString());
    edAtrazo->setText(p && p->atrazo ? rel::formatarNumero(Decimal::deInteiro(*p->atrazo), QStringLiteral("0000 Dias"))
                                     : QString());
    edJuros->setText(p && p->juros ? rel::formatarNumero(*p->juros, QStringLiteral("0.00%")) : QString());
    edValor->setText(p ? dinheiroOuVazio(p->valor) : QString());
    edValJuros->setText(p ? dinheiroOuVazio(p->valJuros) : QString());
    edValorPago->setText(p ? dinheiroOuVazio(p->valorPago) : QString());
    // Only an instalment on the screen can be reversed.
    btRecebe->setEnabled(p != nullptr);
}

// The code is put in its normal form and written back, so the field shows exactly what was
// searched for.
void TfrmEstornaCred::SpeedButton1Click()
{
    const QString cod = codigoEstorno(Edit4->text());
    Edit4->setText(cod);
    try {
        m_parcela = buscarParcelaPaga(m_conexao, cod);
    } catch (const std::exception &e) {
        // Dropping the previous instalment matters: after a failed search it would otherwise stay
        // reversible under a different code.
        m_parcela.reset();
        mostrar();
        avisarErro(QStringLiteral("Erro ao procurar a conta"), e);
        return;
    }
    mostrar();
    if (m_parcela) {
        m_estornou = false; // an instalment on the screen again: giving up asks first
        btRecebe->setFocus();
    } else {
        MostrarMensagem(mensagemEstorno(ResultadoEstornoParcela::NaoEncontrada), {}, {}, TipoMensagem::Informacao);
    }
}

// Authorisation comes before the confirmation, and refusing either leaves everything as it was,
// with the instalment still on the screen.
void TfrmEstornaCred::btRecebeClick()
{
    // m_parcela is dereferenced further down, which is only valid when it holds an instalment.
    if (!m_parcela)
        return;
    if (!autorizarEstorno(QStringLiteral("Estornar conta recebida")))
        return;
    if (MostrarMensagem(QStringLiteral("Confirma o estorno da conta?"), {}, {}, TipoMensagem::Pergunta, BotaoPadrao::Sim)
        != mrSim)
        return;
    ResultadoEstornoParcela r;
    try {
        r = estornarPorCodigo(m_conexao, *m_parcela, m_caixa, m_usuario);
    } catch (const std::exception &e) {
        // Nothing was written: the instalment is still paid and no debit was posted.
        avisarErro(QStringLiteral("Não foi possível estornar a conta"), e);
        return;
    }
    // Any other outcome means the details shown no longer serve for a reversal. They are cleared
    // before the message, and the user has to search again.
    if (r != ResultadoEstornoParcela::Estornada) {
        m_parcela.reset();
        mostrar();
        MostrarMensagem(mensagemEstorno(r), {}, {}, TipoMensagem::Informacao);
        return;
    }
    // Said where the eye is, until the next key: the window stays for the next code.
    const QString texto = QStringLiteral("Conta %1 estornada: %2 saíram do caixa em dinheiro")
                              .arg(m_parcela->cod, dinheiroOuVazio(m_parcela->valorPago.value_or(Decimal())));
    // Cleared only now because the text above takes the code and the amount paid from it, a
    // missing amount counting as zero.
    m_parcela.reset();
    mostrar();
    Edit4->clear();
    Edit4->setFocus();
    // With m_parcela empty, this lets the window close without a question until another instalment
    // is found.
    m_estornou = true;
    avisarNaBarra(StatusBar1, texto);
}

// Right after a reversal ESC closes at once. A search that finds nothing keeps it so, while one
// that finds an instalment resets m_estornou and the question returns.
void TfrmEstornaCred::btCancelaClick()
{
    // After a reversal with nothing found since there is nothing to give up.
    if (m_estornou && !m_parcela) {
        m_podeFechar = true;
        QDialog::reject();
        return;
    }
    if (MostrarMensagem(QStringLiteral("Desistiu do recebimento?"), {}, {}, TipoMensagem::Pergunta, BotaoPadrao::Sim)
        != mrSim)
        return;
    // Set before closing, so that a close event arising from the reject doesn't ask a second time.
    m_podeFechar = true;
    // The qualified call is needed: plain reject() is overridden to come back to this method and
    // would repeat the question.
    QDialog::reject();
}

// QDialog calls this for ESC, so the key takes the same path as the cancel button.
void TfrmEstornaCred::reject()
{
    btCancelaClick();
}

// Serves the title bar's close button. QDialog's own handler isn't called, as it would go through
// reject and ask again; the event is accepted or ignored here, and ignoring it keeps the window
// open.
void TfrmEstornaCred::closeEvent(QCloseEvent *e)
{
    if (m_podeFechar || result() == QDialog::Accepted || (m_estornou && !m_parcela)) {
        e->accept();
        return;
    }
    if (MostrarMensagem(QStringLiteral("Desistiu do recebimento?"), {}, {}, TipoMensagem::Pergunta, BotaoPadrao::Sim)
        == mrSim) {
        m_podeFechar = true;
        e->accept();
    } else {
        e->ignore();
    }
}
