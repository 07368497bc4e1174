/*
 * Receives an amount against a customer's open instalments: it calculates, lets the user confirm,
 * records the payment and then prints. abrir() must run first, as it loads the balances and
 * options the other steps use. Leaving a field checks its value, BitBtn1Click spreads the amount
 * over the instalments and locks the entries, and btRecebeClick hands that stored calculation to
 * confirmarPagamento. A disabled BitBtn1 means "calculated", and PodeFechar tells whether the
 * window may close without a decision. Receipt and regularisation forms come only after the
 * payment is recorded.
 */
#include "credit/untPagParcial.h"

#include "credit/regras/RecebimentoParcela.h"
#include "credit/untRelReciboParcial.h"
#include "credit/untRelSPCInclusao.h"
#include "platform/Ambiente.h"
#include "platform/FormatoBR.h"
#include "platform/relatorio/Formato.h"
#include "shell/Controles.h"
#include "shell/JanelaSemBorda.h"
#include "shell/untAppException.h"
#include "shell/untAutoriza.h"
#include "shell/untDados.h"
#include "shell/untRotinas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QString moeda(double v) { return rel::formatarNumero(Decimal::deDouble(v, 2), QStringLiteral("R$ #,##0.00")); }
// A typed amount shows the same digits as the amounts beside it, without "R$".
QString numeroDe(double v) { return numeroBR(Decimal::deDouble(v, 2)); }
Decimal centavos(double v) { return Decimal::deDouble(v, 2); }

void mensagemValorMaior()
{
    MostrarMensagem(QStringLiteral("O valor do recebimento não pode ser maior"), QStringLiteral("que o saldo devedor"));
}

void mensagemDescontoMaior()
{
    MostrarMensagem(QStringLiteral("Desconto maior que o valor restante na parcela"),
                    QStringLiteral("impossível completar o recebimento"), QStringLiteral("Receba as parcelas uma a uma"));
}

} // namespace

// The connection is held by reference and must outlive the window. The window is not ready for use
// until abrir() has filled it.
TfrmPagParcial::TfrmPagParcial(fb::Conexao &conexao, QString caixa, QString usuario, QWidget *parent)
    : QDialog(parent ? parent : janelaPrincipal(),
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_conexao(conexao), m_caixa(std::move(caixa)), m_usuario(std::move(usuario))
{
    setObjectName(QStringLiteral("frmPagParcial"));
    setWindowTitle(QStringLiteral("Corvantel - Recebimento de contas"));
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(12);
    setFont(f);
    setMinimumWidth(620);

    auto *layout = new QVBoxLayout(this);

    auto *gbCliente = new QGroupBox(QStringLiteral("Informações do Cliente"), this);
    auto *lc = new QFormLayout(gbCliente);
    Edit1 = campoDeFormulario(gbCliente, false);
    Edit2 = campoDeFormulario(gbCliente, false);
    Edit3 = campoDeFormulario(gbCliente, false);
    lc->addRow(QStringLiteral("Código"), Edit1);
    lc->addRow(QStringLiteral("Nome"), Edit2);
    lc->addRow(QStringLiteral("Endereço"), Edit3);
    layout->addWidget(gbCliente);

    auto *gbPagamento = new QGroupBox(QStringLiteral("Detalhes do pagamento"), this);
    auto *grade = new QGridLayout(gbPagamento);
    CheckBox1 = new QCheckBox(QStringLiteral("Cobrar &Juros"), gbPagamento);
    CheckBox1->setChecked(true);
    // Without focus of its own, a click on the box does not take the focus from ceVp and so does
    // not set off the check in ceVpExit.
    CheckBox1->setFocusPolicy(Qt::NoFocus);
    ceJuros = campoDeFormulario(gbPagamento, false);
    ceSD = campoDeFormulario(gbPagamento, false);
    ceSemJuros = campoDeFormulario(gbPagamento, false);
    // Never shown to the user; mostrarSaldos still keeps it filled with the other balance.
    ceSemJuros->hide();
    ceVp = campoDeFormulario(gbPagamento, true);
    ceDesconto = campoDeFormulario(gbPagamento, true);
    ceVr = campoDeFormulario(gbPagamento, false);
    BitBtn1 = new QPushButton(QStringLiteral("Calcular Pagamento"), gbPagamento);
    ComboBox1 = new QComboBox(gbPagamento);
    ComboBox1->addItems({QStringLiteral("DINHEIRO"), QStringLiteral("CHEQUE"), QStringLiteral("CARTAO"),
                         QStringLiteral("PIX")});
    for (QLineEdit *e : {ceJuros, ceSD, ceVp, ceDesconto, ceVr})
        e->setAlignment(Qt::AlignRight);
    QFont negrito = font();
    negrito.setBold(true);
    for (QLineEdit *e : {ceSD, ceVp, ceVr})
        e->setFont(negrito);
    grade->addWidget(CheckBox1, 0, 0, 1, 2);
    grade->addWidget(new QLabel(QStringLiteral("Juros:"), gbPagamento), 1, 0);
    grade->addWidget(ceJuros, 1, 1);
    grade->addWidget(new QLabel(QStringLiteral("Saldo devedor:"), gbPagamento), 2, 0);
    grade->addWidget(ceSD, 2, 1);
    grade->addWidget(new QLabel(QStringLiteral("Valor do pagamento:"), gbPagamento), 0, 2);
    grade->addWidget(ceVp, 0, 3);
    grade->addWidget(new QLabel(QStringLiteral("Desconto:"), gbPagamento), 1, 2);
    grade->addWidget(ceDesconto, 1, 3);
    grade->addWidget(BitBtn1, 2, 3);
    grade->addWidget(new QLabel(QStringLiteral("Valor Restante:"), gbPagamento), 3, 2);
    grade->addWidget(ceVr, 3, 3);
    grade->addWidget(new QLabel(QStringLiteral("Pago com:"), gbPagamento), 3, 0);
    grade->addWidget(ComboBox1, 3, 1);
    grade->addWidget(ceSemJuros, 4, 1);
    layout->addWidget(gbPagamento);

    auto *gbDemonstrativo = new QGroupBox(QStringLiteral("Demonstrativo do pagamento"), this);
    auto *ld = new QVBoxLayout(gbDemonstrativo);
    DBGrid1 = new QTableWidget(0, 3, gbDemonstrativo);
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("DOC"), QStringLiteral("VALOR"), QStringLiteral("RESTANTE")});
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setFocusPolicy(Qt::NoFocus);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->setMinimumHeight(150);
    ld->addWidget(DBGrid1);
    layout->addWidget(gbDemonstrativo, 1);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    btRecebe = new QPushButton(QStringLiteral("&Confirmar &Recebimento"), this);
    // Enabled only after a calculation, by BitBtn1Click or ComboBox1Enter.
    btRecebe->setEnabled(false);
    btCancela = new QPushButton(QStringLiteral("&Cancelar [ESC]"), this);
    // Enter in a field must move on and not press an automatic default button, least of all the
    // confirmation.
    for (QPushButton *b : {BitBtn1, btRecebe, btCancela})
        b->setAutoDefault(false);
    botoes->addWidget(btRecebe);
    botoes->addWidget(btCancela);
    layout->addLayout(botoes);

    setTabOrder(ceVp, ceDesconto);
    setTabOrder(ceDesconto, BitBtn1);
    setTabOrder(BitBtn1, ComboBox1);

    // The clicked signal answers the user only; setChecked from code does not emit it, so
    // restoring the tick does not ask for the authorisation again.
    connect(CheckBox1, &QCheckBox::clicked, this, &TfrmPagParcial::CheckBox1Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TfrmPagParcial::BitBtn1Click);
    connect(btRecebe, &QPushButton::clicked, this, &TfrmPagParcial::btRecebeClick);
    connect(btCancela, &QPushButton::clicked, this, &TfrmPagParcial::btCancelaClick);
    for (QWidget *w : std::initializer_list<QWidget *>{ceVp, ceDesconto, ComboBox1})
        w->installEventFilter(this);
    enterAvanca(this);
    ComboBox1->installEventFilter(this); // again, after Enter's own filter: its Enter is its own
    for (QWidget *w : std::initializer_list<QWidget *>{ceVp, ceDesconto})
        corAoFocar(w, Cores::FocoRegistro, QColor(Qt::white));

    // Without dmDados no archiving function is set here, and imprimirRecibo skips the archiving
    // while there is none.
    if (dmDados)
        arquivarRecibo = [](const QString &r, const QString &a, const QString &c, Decimal v) {
            return dmDados->GravarRecibo(r, a, c, v);
        };
}

// Starts a receipt: saldoDevedor includes the interest and saldoSemJuros does not. Both are also
// kept as opening balances, which the swap in CheckBox1Click leaves alone and which are handed
// over with the payment.
void TfrmPagParcial::abrir(const QString &cliente, const QString &nome, const QString &endereco,
                           Decimal saldoDevedor, Decimal saldoSemJuros)
{
    Edit1->setText(cliente);
    Edit2->setText(nome);
    Edit3->setText(endereco);
    m_sd = saldoDevedor.paraDouble();
    m_semJuros = saldoSemJuros.paraDouble();
    SaldoAnteriorAbertura = m_semJuros;
    m_opcoes = lerOpcoesPagParcial(m_conexao, m_caixa);
    tbPagamento.clear();
    PerguntarRecibo = m_opcoes.perguntarRecibo;
    ComboBox1->setCurrentIndex(0);
    SaldoAbertura = m_sd;
    m_juros = m_vr = 0;
    ceVp->setText(numeroDe(0));
    ceDesconto->setText(numeroDe(0));
    // The zero shown counts as already checked, so BitBtn1Click does not check a discount nobody
    // touched.
    m_descontoAceito = ceDesconto->text();
    mostrarSaldos();
    mostrarPagamento();
    ceVp->setFocus();
}

// Must follow each change of m_sd, m_semJuros, m_juros or m_vr, since the fields do not update by
// themselves.
void TfrmPagParcial::mostrarSaldos()
{
    ceSD->setText(moeda(m_sd));
    ceSemJuros->setText(moeda(m_semJuros));
    ceJuros->setText(moeda(m_juros));
    ceVr->setText(moeda(m_vr));
}

// Rebuilds the grid from tbPagamento; an empty list, as after abrir(), leaves no rows.
void TfrmPagParcial::mostrarPagamento()
{
    DBGrid1->setRowCount(int(tbPagamento.size()));
    const QString formato = QStringLiteral("R$ #,##0.00");
    for (int i = 0; i < int(tbPagamento.size()); ++i) {
        const Tb008 &l = tbPagamento[std::size_t(i)];
        DBGrid1->setItem(i, 0, new QTableWidgetItem(l.DOC));
        for (int c : {1, 2}) {
            auto *item = new QTableWidgetItem(rel::formatarNumero(c == 1 ? l.VALOR : l.RESTANTE, formato));
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            DBGrid1->setItem(i, c, item);
        }
    }
}

// An empty field is zero, while text that is no number gives none. Callers that use value_or(0)
// treat both alike; BitBtn1Click and ceDescontoExit tell them apart.
std::optional<double> TfrmPagParcial::valorDigitado(const QLineEdit *campo) const
{
    const QString texto = campo->text().trimmed();
    if (texto.isEmpty())
        return 0.0;
    const std::optional<Decimal> v = lerValorDigitado(texto);
    if (!v)
        return std::nullopt;
    return v->paraDouble();
}

// The balances go in as they stand now: once interest is waived, saldoDevedor carries the balance
// without interest.
EntradaCalculo TfrmPagParcial::entrada(double valor, double desconto) const
{
    EntradaCalculo e;
    e.valor = valor;
    e.desconto = desconto;
    e.cobrarJuros = CheckBox1->isChecked();
    e.taxa = m_opcoes.jurosDiario;
    e.hoje = Ambiente::hoje();
    e.saldoDevedor = m_sd;
    e.saldoSemJuros = m_semJuros;
    return e;
}

// Checks the amount against the balance, then works out its interest, which becomes the ceiling
// for the discount in ceDescontoExit. After a calculation the field is read-only and nothing is
// done.
void TfrmPagParcial::ceVpExit()
{
    if (ceVp->isReadOnly())
        return;
    const double vp = valorDigitado(ceVp).value_or(0);
    // The full balance is allowed: with 150.00 owed, 150.00 passes and 150.01 is refused.
    if (centavos(m_sd) < centavos(vp)) {
        mensagemValorMaior();
        ceVp->setFocus();
        return;
    }
    // Text that is no number stays as typed, so BitBtn1Click can still refuse it; rewriting it as
    // zero would hide the mistake.
    if (valorDigitado(ceVp))
        ceVp->setText(numeroDe(vp));
    try {
        const std::vector<ParcelaAberta> parcelas = lerParcelasAbertas(m_conexao, Edit1->text(), Ambiente::hoje());
        m_juros = calcularJurosSobreValor(parcelas, vp, m_opcoes.jurosDiario, Ambiente::hoje());
        if (m_opcoes.sugerirDesconto && vp > 0) {
            const SugestaoDesconto s =
                CalcularValorDesconto(parcelas, entrada(vp, valorDigitado(ceDesconto).value_or(0)), m_opcoes.descontoMaximo);
            // Here the whole receipt is given up, not just the entry: the user is told to receive
            // the instalments one at a time.
            if (s.descontoMaiorQueParcela) {
                mensagemDescontoMaior();
                cancelar();
                return;
            }
            m_juros = s.juros;
            m_vr = 0;
            // An applied suggestion is locked, and ceDescontoExit accepts a read-only field
            // without asking for a password.
            if (s.descontoAplicado)
                ceDesconto->setReadOnly(true);
            ceDesconto->setText(numeroDe(s.desconto));
            // Marks the suggested text as checked, so the calculation does not test it again.
            m_descontoAceito = ceDesconto->text();
        }
        mostrarSaldos();
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Erro nos calculos das contas - Impossível receber multiplos"), e);
    }
}

// Waiving interest swaps the two balances, so the rest of the window keeps using m_sd. With 110
// owed and 100 without interest, clearing the box makes m_sd 100 and m_semJuros 110; ticking it
// swaps them back. SaldosTrocados ensures the swap back happens only after a swap.
void TfrmPagParcial::CheckBox1Click()
{
    if (!CheckBox1->isChecked()) {
        if (m_opcoes.senhaDispJuros && PedirAutorizacao(QStringLiteral("Dispensar juros")).resultado == 2) {
            MostrarMensagem(QStringLiteral("Não autorizado a dispensar juros"));
            // A refused waiver puts the tick back silently and returns before the swap, so box and
            // balances still agree.
            const QSignalBlocker bloqueio(CheckBox1);
            CheckBox1->setChecked(true);
            ceVp->setFocus();
            return;
        }
        std::swap(m_sd, m_semJuros);
        SaldosTrocados = true;
        mostrarSaldos();
        ceVp->setFocus();
        return;
    }
    if (SaldosTrocados) {
        std::swap(m_sd, m_semJuros);
        SaldosTrocados = false;
        mostrarSaldos();
    }
}

// Returns true when the discount may be used. It must be a number, not negative and not above the
// interest in m_juros; above the configured maximum it may also need an authorisation. A zero
// discount skips the last two tests.
bool TfrmPagParcial::ceDescontoExit()
{
    if (ceDesconto->isReadOnly())
        return true;
    const std::optional<double> desconto = valorDigitado(ceDesconto);
    const auto recusar = [this] {
        ceDesconto->setFocus();
        ceDesconto->selectAll();
        // A refused discount also blocks the confirmation until a calculation has succeeded.
        btRecebe->setEnabled(false);
        return false;
    };
    if (!desconto || *desconto < 0) {
        MostrarMensagem(QStringLiteral("O valor do desconto é inválido"));
        return recusar();
    }
    if (*desconto != 0) {
        // With interest of 12.50, a discount of 12.50 passes and 12.51 is refused.
        if (centavos(*desconto) > centavos(m_juros)) {
            MostrarMensagem(QStringLiteral("Atenção"), QString(), QStringLiteral("O desconto não pode ser maior que os juros"));
            return recusar();
        }
        // The order of the tests matters: the password is asked only when the option is on and the
        // discount exceeds the maximum.
        if (m_opcoes.senhaDispJuros && centavos(*desconto) > m_opcoes.descontoMaximo &&
            PedirAutorizacao(QStringLiteral("Autorizar desconto")).resultado == 2) {
            MostrarMensagem(QStringLiteral("Desconto não autorizado"), QString(),
                            QStringLiteral("Desconto máximo autorizado é de: R$ ") + formatarF(m_opcoes.descontoMaximo, 8));
            return recusar();
        }
    }
    ceDesconto->setText(numeroDe(*desconto));
    m_descontoAceito = ceDesconto->text();
    return true;
}

// Repeats the checks of the fields because the balance or the texts may have changed since they
// were left, then calculates. Up to the final locking, each refusal returns with the button still
// enabled, so the user can correct and try again.
void TfrmPagParcial::BitBtn1Click()
{
    if (!BitBtn1->isEnabled())
        return;
    const std::optional<double> vp = valorDigitado(ceVp);
    if (!vp || *vp <= 0) {
        MostrarMensagem(QStringLiteral("O valor recebido dever ser maior que Zero!"));
        ceVp->setFocus();
        return;
    }
    // A waiver after the amount was accepted lowers the balance: the amount is checked again.
    if (centavos(m_sd) < centavos(*vp)) {
        mensagemValorMaior();
        ceVp->setFocus();
        return;
    }
    // A discount typed and not yet checked is checked now.
    if (ceDesconto->text() != m_descontoAceito && !ceDescontoExit())
        return;
    const double desconto = valorDigitado(ceDesconto).value_or(0);
    ResultadoCalculo r;
    try {
        // The instalments are read again here, not reused from ceVpExit, so the calculation rests
        // on what is open at this moment.
        r = calcularPagamento(lerParcelasAbertas(m_conexao, Edit1->text(), Ambiente::hoje()), entrada(*vp, desconto));
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Erro ao receber as contas"), e);
        return;
    }
    // Received elsewhere since the console listed them: the amount is more than is owed now.
    if (r.sobra > 0.009) {
        mensagemValorMaior();
        ceVp->setFocus();
        return;
    }
    tbPagamento = r.pagamento;
    tbReg = r.regularizar;
    UltimaParcela = r.ultimaParcela;
    if (r.descontoMaiorQueParcela) {
        mensagemDescontoMaior();
        cancelar();
        return;
    }
    // r is emptied by this move, so the lists above are copied first and the values below come
    // from m_calculo. btRecebeClick later sends this same calculation.
    m_calculo = std::move(r);
    m_juros = m_calculo.juros;
    m_vr = m_calculo.restante;
    mostrarSaldos();
    mostrarPagamento();
    // From here reject() refuses to close; the user must confirm or cancel.
    PodeFechar = false;
    // The entries are locked so that amount, discount and interest choice stay those of the stored
    // calculation. Other methods read the disabled button as the sign that a calculation exists.
    BitBtn1->setEnabled(false);
    CheckBox1->setEnabled(false);
    ceVp->setReadOnly(true);
    // What the walk took off is what the receipt shows: the discount stays as it is.
    ceDesconto->setReadOnly(true);
    btRecebe->setEnabled(true);
    ComboBox1->setFocus();
}

// Gives the confirmation back after the user answered no to it: btRecebeClick leaves the button
// disabled, and returning to this list enables it again. Before a calculation, or once the window
// may close, it does nothing.
void TfrmPagParcial::ComboBox1Enter()
{
    if (!BitBtn1->isEnabled() && !PodeFechar)
        btRecebe->setEnabled(true);
}

// False means no form of payment is selected; btRecebeClick then stops before writing.
bool TfrmPagParcial::ComboBox1Exit()
{
    if (ComboBox1->currentIndex() >= 0)
        return true;
    MostrarMensagem(QStringLiteral("Selecione a forma de pagamento"));
    ComboBox1->setFocus();
    return false;
}

void TfrmPagParcial::btCancelaClick()
{
    if (MostrarMensagem(QStringLiteral("Cancelar este recebimento?"), {}, {}, TipoMensagem::Pergunta) != mrSim)
        return;
    cancelar();
}

// Closes without asking. PodeFechar is set first, so focus events during the closing cannot enable
// the confirmation again.
void TfrmPagParcial::cancelar()
{
    PodeFechar = true;
    fechar();
}

// The answer depends on the recorded result and not on the button used: only a confirmed payment
// gives Accepted.
void TfrmPagParcial::fechar()
{
    done(m_resultado.confirmado() ? QDialog::Accepted : QDialog::Rejected);
}

// The title bar's close button also arrives here through QDialog; returning without closing keeps
// the window open.
void TfrmPagParcial::reject()
{
    if (!PodeFechar) {
        MostrarMensagem(QStringLiteral("Favor, confirme ou cancele o pagamento"));
        return;
    }
    QDialog::reject();
}

// Runs only on a finished calculation that is still undecided. The write is in confirmarPagamento;
// earlier returns leave the receipt pending, to be confirmed again or cancelled.
void TfrmPagParcial::btRecebeClick()
{
    if (PodeFechar || BitBtn1->isEnabled())
        return;
    // Disabled before the question, so a second press cannot start the same receipt twice.
    btRecebe->setEnabled(false);
    if (MostrarMensagem(QStringLiteral("Confirma este recebimento?"), {}, {}, TipoMensagem::Pergunta) != mrSim)
        return;
    if (!ComboBox1Exit())
        return;

    DadosPagParcial d;
    d.cliente = Edit1->text();
    d.nomeCliente = Edit2->text();
    d.formaPagamento = ComboBox1->currentText();
    // The stored calculation is sent with the amounts shown to the user. The fields read below
    // have been locked since it was made, so they still match it.
    d.calculo = m_calculo;
    d.cobrarJuros = CheckBox1->isChecked();
    d.valorPago = valorDigitado(ceVp).value_or(0);
    d.juros = m_juros;
    d.desconto = valorDigitado(ceDesconto).value_or(0);
    d.saldoDevedor = m_sd;
    d.saldoSemJuros = m_semJuros;
    d.restante = m_vr;
    d.saldoAbertura = SaldoAbertura;
    d.saldoAnteriorAbertura = SaldoAnteriorAbertura;
    m_resultado = confirmarPagamento(m_conexao, d, m_caixa, m_usuario);
    // Error and notice are passed on whatever the outcome, before the outcome is examined.
    registrarNoLog(m_resultado.erro);
    MostrarAviso(m_resultado.aviso);
    if (m_resultado.situacao == SituacaoConfirmacao::ContasAlteradas) {
        // Nothing was written: the console lists the instalments again.
        cancelar();
        return;
    }
    // Not confirmed for another reason: the window stays open with its calculation, and the user
    // may try again or cancel.
    if (!m_resultado.confirmado())
        return;

    // The payment is recorded: what follows only produces paper and files.
    imprimirRecibo();
    if (!tbReg.empty() &&
        MostrarMensagem(QStringLiteral("Imprimir regularizações?"), {}, {}, TipoMensagem::Pergunta) == mrSim)
        imprimirRegularizacao();
    PodeFechar = true;
    fechar();
}

// A failure here only warns, because the payment is already recorded and must not look undone.
void TfrmPagParcial::imprimirRecibo()
{
    const QString cliente = Edit1->text();
    const QString caminhoPdf = caminhoPdfRecibo(m_opcoes.pastaRecibos, m_resultado.arquivoPdf);
    try {
        // The options are read in a short transaction that ends with its block, before the receipt
        // is produced.
        OpcoesRecibo opcoes;
        {
            fb::Transacao t(m_conexao, fb::OpcoesTransacao::leitura());
            opcoes = lerOpcoesRecibo(t, m_caixa);
            t.commit();
        }
        // The choice held by the window since abrir() replaces the one just read.
        opcoes.perguntaRecibo = PerguntarRecibo;
        const Tb009 &totais = m_resultado.totais;
        m_saida = ImprimirReciboMultiplo(m_conexao, m_caixa, opcoes, {cliente, Edit2->text()}, totais,
                                         linhasReciboParcial(m_conexao, tbPagamento), caminhoPdf);
        // Archived only when the option asks for it, the PDF was really saved and an archiving
        // function is set.
        if (opcoes.salvarRecibo && m_saida.pdfSalvo && arquivarRecibo)
            arquivarRecibo(m_resultado.arquivoPdf, caminhoPdf, cliente, totais.VLPAGO);
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível emitir o recibo"), e);
    }
}

// Shows one form per regularised instalment and counts those shown. An exception ends the loop,
// leaving the remaining forms unshown. A missing date is passed as an invalid QDate.
void TfrmPagParcial::imprimirRegularizacao()
{
    try {
        for (const ParcelaRegularizada &p : regularizarParcelas(m_conexao, tbReg)) {
            TfrmRelSPCInclusao ficha(m_conexao, m_caixa);
            ficha.definirCliente(p.CLIENTE);
            ficha.regularizacao(p.VENCIMENTO.value_or(QDate()), p.COD, p.VALOR, p.DATAPAGAMENTO.value_or(QDate()));
            ficha.visualizar();
            ++m_regularizacoes;
        }
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível mostrar a ficha de regularização"), e);
    }
}

bool TfrmPagParcial::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == ComboBox1 && evento->type() == QEvent::FocusIn)
        ComboBox1Enter();
    // Once calculated, Enter on "Pago com" (where the calculation leaves the focus) goes on to the
    // confirmation; before, it moves to the next field as everywhere.
    if (objeto == ComboBox1 && evento->type() == QEvent::KeyPress && !BitBtn1->isEnabled() && !PodeFechar) {
        const auto *k = static_cast<QKeyEvent *>(evento);
        // Enter on the numeric keypad carries KeypadModifier and is accepted; with Ctrl, Shift or
        // Alt the key takes its normal path.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !(k->modifiers() & ~Qt::KeypadModifier)) {
            // The button may still be disabled after an earlier no, and click() does nothing on a
            // disabled button, so it is enabled first.
            ComboBox1Enter();
            btRecebe->click();
            return true;
        }
    }
    // An amount is typed over what the field shows.
    if (evento->type() == QEvent::FocusIn && (objeto == ceVp || objeto == ceDesconto)) {
        auto *campo = static_cast<QLineEdit *>(objeto);
        // Selecting waits until the event that brought the focus is over; a mouse click would
        // otherwise place the cursor and drop the selection. A locked field is left alone.
        if (!campo->isReadOnly())
            QTimer::singleShot(0, campo, &QLineEdit::selectAll);
    }
    // The checks open message boxes and move the focus, which causes further FocusOut events;
    // m_conferindo keeps those from starting a check inside a check. A hidden window is not
    // checked, so closing raises no messages.
    if (evento->type() == QEvent::FocusOut && !m_conferindo && isVisible()) {
        m_conferindo = true;
        if (objeto == ceVp)
            ceVpExit();
        else if (objeto == ceDesconto)
            ceDescontoExit();
        else if (objeto == ComboBox1)
            ComboBox1Exit();
        m_conferindo = false;
    }
    return QDialog::eventFilter(objeto, evento);
}

// Esc asks before cancelling, as the button does, instead of going straight to QDialog's reject().
void TfrmPagParcial::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape) {
        btCancelaClick();
        return;
    }
    QDialog::keyPressEvent(e);
}
