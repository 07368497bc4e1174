/*
 * Shows one bill for payment, lets the user correct its document data, and records the payment
 * date and amount through pagarConta. The constructor builds the window and fills it from m_conta,
 * the dialog's own copy of the bill; from then on the typed values live only in the fields until
 * btPagarClick parses, checks and saves them. The dialog ends as Accepted only after pagarConta
 * returns without throwing, and as Rejected when the user confirms giving up or the bill turns out
 * to be closed. Buttons, keys and reject() share the same two click handlers, so no path skips
 * their questions.
 */
#include "finance/untPagar.h"

#include "platform/relatorio/Formato.h"
#include "platform/FormatoBR.h"
#include "shell/Controles.h"
#include "shell/untGradientGauge.h"
#include "shell/regras/ValorDigitado.h"
#include "shell/untAppException.h"
#include "shell/untInfData.h"
#include "shell/untRotinas.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A missing amount becomes empty text, which keeps it distinct from a real zero.
QString dinheiro(const std::optional<Decimal> &v) { return v ? numeroBR(*v) : QString(); }
// A null or invalid date leaves the field blank; the format has the same shape as the 99/99/9999
// mask of the date fields.
QString textoDataOpcional(const std::optional<QDate> &d) { return d && d->isValid() ? d->toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

} // namespace

TfrmPagar::TfrmPagar(fb::Conexao &conexao, const ContaPagar &conta, QWidget *parent)
    : QDialog(parent), m_conexao(conexao), m_conta(conta)
{
    setObjectName(QStringLiteral("frmPagar"));
    setWindowTitle(QStringLiteral("Corvantel - Pagamento de Conta"));
    auto *v = new QVBoxLayout(this);
    v->addWidget(criarTitulo(this, QStringLiteral("Pagamento de Conta"), QColor(0, 0, 255), QColor(0, 0, 128), 22, 13));
    auto *g = new QGridLayout;
    v->addLayout(g);

    edDocumento = campoNomeado(this, "edDocumento", 20);
    cbTipo = new QComboBox(this);
    cbTipo->setObjectName(QStringLiteral("cbTipo"));
    cbTipo->addItems(tiposDocumento());
    // A type stored on the bill but absent from the standard list is added first. setCurrentText
    // on a non-editable combo ignores a text it has no item for, so the first type would stay
    // selected and be saved in place of the bill's own.
    if (!tiposDocumento().contains(conta.TIPO))
        cbTipo->addItem(conta.TIPO);
    cbTipo->setCurrentText(conta.TIPO);
    edHistorico = campoNomeado(this, "edHistorico", 40);
    digitarMaiusculas(edHistorico);
    edVencimento = campoNomeado(this, "edVencimento");
    edPagamento = campoNomeado(this, "edPagamento");
    // With a mask, text() returns the slashes even when nothing was typed, so a blank date must be
    // detected by parsing, not by isEmpty().
    for (QLineEdit *e : {edVencimento, edPagamento})
        e->setInputMask(QStringLiteral("99/99/9999"));
    edValor = campoNomeado(this, "edValor", 18);
    edValorPago = campoNomeado(this, "edValorPago", 18);
    dinheiroAoSair(edValorPago);
    edVariacao = campoDeFormulario(this, false);
    edVariacao->setObjectName(QStringLiteral("edVariacao"));
    edParcela = campoNomeado(this, "edParcela", 7);
    auto codigo = [this](const char *nome) {
        QLineEdit *e = campoDeFormulario(this, false);
        e->setObjectName(QString::fromLatin1(nome));
        return e;
    };
    edFornecedor = codigo("edFornecedor");
    edNomeFornecedor = codigo("edNomeFornecedor");
    edCCusto = codigo("edCCusto");
    edNomeCCusto = codigo("edNomeCCusto");
    edTDespesa = codigo("edTDespesa");
    edNomeTDespesa = codigo("edNomeTDespesa");
    edCSaldo = codigo("edCSaldo");
    edNomeCSaldo = codigo("edNomeCSaldo");

    int linha = 0;
    // Here coluna counts label and field pairs, not grid columns: pair 0 uses grid columns 0 and
    // 1, pair 1 uses 2 and 3. linha is captured by reference, so each ++linha below moves the
    // following calls down a row.
    auto rotulo = [&](const QString &texto, QWidget *w, int coluna = 0, int vao = 1) {
        g->addWidget(new QLabel(texto, this), linha, coluna * 2);
        g->addWidget(w, linha, coluna * 2 + 1, 1, vao);
    };
    rotulo(QStringLiteral("Número do Documento"), edDocumento);
    rotulo(QStringLiteral("Tipo de Documento"), cbTipo, 1);
    ++linha;
    rotulo(QStringLiteral("HISTORICO"), edHistorico, 0, 3);
    ++linha;
    rotulo(QStringLiteral("Vencimento"), edVencimento);
    rotulo(QStringLiteral("Valor do Documento"), edValor, 1);
    ++linha;
    rotulo(QStringLiteral("Fornecedor"), edFornecedor);
    // The name takes grid columns 2 and 3, the place of a second pair, so these rows hold only one
    // label.
    g->addWidget(edNomeFornecedor, linha, 2, 1, 2);
    ++linha;
    rotulo(QStringLiteral("Centro de Custo"), edCCusto);
    g->addWidget(edNomeCCusto, linha, 2, 1, 2);
    ++linha;
    rotulo(QStringLiteral("Tipo de Despesa"), edTDespesa);
    g->addWidget(edNomeTDespesa, linha, 2, 1, 2);
    ++linha;
    rotulo(QStringLiteral("Centro de Saldo"), edCSaldo);
    g->addWidget(edNomeCSaldo, linha, 2, 1, 2);
    ++linha;
    rotulo(QStringLiteral("Parcela"), edParcela);
    ++linha;
    rotulo(QStringLiteral("Data do Pagamento:"), edPagamento);
    rotulo(QStringLiteral("Valor Pago:"), edValorPago, 1);
    ++linha;
    rotulo(QStringLiteral("Variação:"), edVariacao, 1);

    auto *botoes = new QHBoxLayout;
    btPagar = new QPushButton(QStringLiteral("Pagar [F10]"), this);
    btPagar->setObjectName(QStringLiteral("btPagar"));
    btCancelar = new QPushButton(QStringLiteral("&Cancelar [ESC]"), this);
    btCancelar->setObjectName(QStringLiteral("btCancelar"));
    for (QPushButton *b : {btPagar, btCancelar}) {
        // Push buttons in a QDialog are auto-default, so Enter in a field could click Pagar
        // without this.
        b->setAutoDefault(false);
        b->setMinimumHeight(30);
        botoes->addWidget(b);
    }
    v->addLayout(botoes);
    connect(btPagar, &QPushButton::clicked, this, &TfrmPagar::btPagarClick);
    connect(btCancelar, &QPushButton::clicked, this, &TfrmPagar::btCancelarClick);

    edDocumento->setText(conta.DOCUMENTO);
    edHistorico->setText(conta.HISTORICO);
    edVencimento->setText(textoDataOpcional(conta.VENCIMENTO));
    edValor->setText(dinheiro(conta.VALOR));
    edFornecedor->setText(conta.FORNECEDOR);
    edCCusto->setText(conta.CCUSTO);
    edTDespesa->setText(conta.TDESPESA);
    edCSaldo->setText(conta.CSALDO);
    edParcela->setText(conta.PARCELA);
    edPagamento->setText(textoDataOpcional(conta.PAGAMENTO));
    edValorPago->setText(dinheiro(conta.VALORPAGO));
    edVariacao->setText(dinheiro(conta.VARIACAO));
    // The four lookups share one try: the first failure skips the remaining ones, leaves those
    // names blank and still lets the window open.
    try {
        edNomeFornecedor->setText(nomeDoCodigo(conexao, RegistroCodigo::Fornecedor, conta.FORNECEDOR).value_or(QString()));
        edNomeCCusto->setText(nomeDoCodigo(conexao, RegistroCodigo::CentroCusto, conta.CCUSTO).value_or(QString()));
        edNomeTDespesa->setText(nomeDoCodigo(conexao, RegistroCodigo::TipoDespesa, conta.TDESPESA).value_or(QString()));
        edNomeCSaldo->setText(nomeDoCodigo(conexao, RegistroCodigo::CentroSaldo, conta.CSALDO).value_or(QString()));
    } catch (const std::exception &e) {
        registrarNoLog(e); // the names only inform
    }

    // The element type is spelled out because the list mixes QLineEdit and QComboBox pointers,
    // from which no common type would be deduced.
    for (QWidget *w : std::initializer_list<QWidget *>{edDocumento, cbTipo, edHistorico, edVencimento, edValor,
                                                        edParcela, edPagamento, edValorPago})
        corAoFocar(w, Cores::VerdeClaro, Cores::infoTip());
    enterAvanca(this);
    edValorPago->installEventFilter(this);
    // Tab order follows creation order, which puts edValor between these two; this makes the
    // amount paid come right after the payment date.
    setTabOrder(edPagamento, edValorPago);
    edPagamento->setFocus(Qt::OtherFocusReason);
    resize(620, 420);
}

// Shows paid minus document value, each rounded to two places first: 105,50 paid on 100,00 gives
// 5,50, and 95,00 gives -5,00. If either text can't be read, the previous variation stays.
void TfrmPagar::sairValorPago()
{
    const auto pago = valorDigitado(edValorPago->text());
    const auto valor = valorDigitado(edValor->text());
    if (pago && valor)
        edVariacao->setText((pago->arredondado(2) - valor->arredondado(2)).texto(2, u','));
}

void TfrmPagar::btPagarClick()
{
    const auto pagamento = converterData(edPagamento->text());
    const auto pago = valorDigitado(edValorPago->text());
    // The null tests come first, so *pago is read only when it holds a value. When both entries
    // are bad, the focus goes to the date.
    if (!pagamento || !pago || *pago <= Decimal()) {
        MostrarMensagem(QStringLiteral("Informe a data e o valor do pagamento"));
        (pagamento ? edValorPago : edPagamento)->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Due date and document value are editable here too, so they are checked again; on failure the
    // result carries both message lines and the field to return to.
    const auto conferido = conferirVencimentoValor(edVencimento->text(), edValor->text());
    if (const auto *f = std::get_if<FalhaDespesa>(&conferido)) {
        MostrarMensagem(f->linha1, f->linha2);
        (f->campo == CampoDespesa::Vencimento ? edVencimento : edValor)->setFocus(Qt::OtherFocusReason);
        return;
    }
    const auto &[vencimento, valor] = std::get<VencimentoValor>(conferido);
    // F10 doesn't move the focus, so the FocusOut that refreshes the variation may not have
    // happened yet; it has to be current before the question appears.
    sairValorPago();
    if (MostrarMensagem(QStringLiteral("Confirma o pagamento?"), {}, {}, TipoMensagem::Pergunta, BotaoPadrao::Sim)
        != mrSim)
        return;
    // Starts from the opened bill so that whatever isn't assigned below, such as the supplier and
    // cost centre codes, is kept. Working on a copy leaves m_conta untouched if saving fails.
    ContaPagar c = m_conta;
    c.DOCUMENTO = edDocumento->text().trimmed();
    c.TIPO = cbTipo->currentText();
    c.HISTORICO = edHistorico->text().trimmed();
    c.VENCIMENTO = vencimento;
    c.VALOR = valor;
    c.PARCELA = edParcela->text().trimmed();
    c.PAGAMENTO = *pagamento;
    // Rounded as in sairValorPago, so the amount saved agrees with the variation shown.
    c.VALORPAGO = pago->arredondado(2);
    try {
        // The specific handlers must stay ahead of std::exception. A closed bill ends the dialog,
        // since retrying can't help; the other failures keep it open with everything typed, ready
        // for another attempt.
        pagarConta(m_conexao, c);
    } catch (const ErroContaFechada &) {
        MostrarMensagem(MensagemContaFechada);
        done(QDialog::Rejected);
        return;
    } catch (const fb::ErroBloqueio &e) {
        // Another workstation is paying or changing it right now: nothing was written.
        registrarNoLog(e);
        MostrarMensagem(QStringLiteral("Não foi possível gravar o pagamento"), QString(),
                        QStringLiteral("Esta conta está sendo alterada em outra estação. Tente novamente."));
        return;
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível gravar o pagamento"), e);
        return;
    }
    m_conta = c;
    done(QDialog::Accepted);
}

// Closes with done() and not reject(), which is overridden to call this method and would ask again
// without end.
void TfrmPagar::btCancelarClick()
{
    if (MostrarMensagem(QStringLiteral("Desistiu do pagamento?"), {}, {}, TipoMensagem::Pergunta, BotaoPadrao::Sim)
        == mrSim)
        done(QDialog::Rejected);
}

// QDialog calls this when the window is closed by its frame, so that path asks too, and answering
// no keeps the window open.
void TfrmPagar::reject() { btCancelarClick(); }

void TfrmPagar::keyPressEvent(QKeyEvent *e)
{
    if (e->modifiers() == Qt::NoModifier && e->key() == Qt::Key_F10) {
        btPagarClick();
        return;
    }
    // Returning here matters: QDialog's own handling of Esc calls reject(), which would put the
    // question a second time after a no.
    if (e->key() == Qt::Key_Escape) {
        btCancelarClick();
        return;
    }
    QDialog::keyPressEvent(e);
}

bool TfrmPagar::eventFilter(QObject *objeto, QEvent *evento)
{
    // The event is only observed. It still goes on to the base class, because returning true would
    // keep the field from processing its own loss of focus.
    if (objeto == edValorPago && evento->type() == QEvent::FocusOut)
        sairValorPago();
    return QDialog::eventFilter(objeto, evento);
}
