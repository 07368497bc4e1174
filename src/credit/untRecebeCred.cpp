/*
 * Takes the payment of one instalment in a modal window. abrirParcela loads the options and the
 * instalment and starts the editing state, sairDesconto has to accept the discount before the
 * confirm button opens, and btRecebeClick records the payment and then produces the regularisation
 * sheet and the receipt. m_parcela carries the amounts through these steps. m_editando tells
 * whether a payment is still pending, and m_conferindo keeps the focus handling from starting a
 * check inside another one.
 */
#include "credit/untRecebeCred.h"

#include "credit/untRelSPCInclusao.h"
#include "platform/Ambiente.h"
#include "platform/FormatoBR.h"
#include "platform/relatorio/Formato.h"
#include "shell/Controles.h"
#include "shell/JanelaSemBorda.h"
#include "shell/untAppException.h"
#include "shell/untAutoriza.h"
#include "shell/untDados.h"
#include "shell/untGradientGauge.h"
#include "shell/untRotinas.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit *campo(QWidget *pai, bool editavel = false) { return campoDeFormulario(pai, editavel); }

QString reais(Decimal v) { return rel::formatarNumero(v, QStringLiteral("R$ #,##0.00")); }
// The discount is typed: the same digits as the amounts beside it, without "R$".
QString desconto(Decimal v) { return numeroBR(v); }

} // namespace

TfrmRecebCred::TfrmRecebCred(fb::Conexao &conexao, QString caixa, QString usuario, QWidget *parent)
    : QDialog(parent ? parent : janelaPrincipal(),
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_conexao(conexao), m_caixa(std::move(caixa)), m_usuario(std::move(usuario))
{
    setObjectName(QStringLiteral("frmRecebCred"));
    setWindowTitle(QStringLiteral("Corvantel - Recebimento de Conta"));
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(12);
    setFont(f);
    setMinimumWidth(560);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    GradientGauge1 = criarTitulo(this, QStringLiteral("Recebimento de Conta"), QColor(0, 0, 255), QColor(0, 0, 128));
    layout->addWidget(GradientGauge1);

    auto *corpo = new QVBoxLayout;
    corpo->setContentsMargins(10, 6, 10, 0);
    auto *gbCliente = new QGroupBox(QStringLiteral("Informações do Cliente"), this);
    auto *lc = new QFormLayout(gbCliente);
    Edit1 = campo(gbCliente);
    Edit2 = campo(gbCliente);
    Edit3 = campo(gbCliente);
    lc->addRow(QStringLiteral("Código"), Edit1);
    lc->addRow(QStringLiteral("Nome"), Edit2);
    lc->addRow(QStringLiteral("Endereço"), Edit3);
    corpo->addWidget(gbCliente);

    auto *gbPagamento = new QGroupBox(QStringLiteral("Detalhes do Pagamento"), this);
    auto *grade = new QGridLayout(gbPagamento);
    edCod = campo(gbPagamento);
    edDocumento = campo(gbPagamento);
    edHistorico = campo(gbPagamento);
    edVencimento = campo(gbPagamento);
    edAtraso = campo(gbPagamento);
    edJuros = campo(gbPagamento);
    edValor = campo(gbPagamento);
    edValJuros = campo(gbPagamento);
    ceVC = campo(gbPagamento);
    edDesconto = campo(gbPagamento, true);
    edValorPago = campo(gbPagamento);
    ComboBox1 = new QComboBox(gbPagamento);
    ComboBox1->addItems({QStringLiteral("DINHEIRO"), QStringLiteral("CHEQUE"), QStringLiteral("CARTAO"),
                         QStringLiteral("PIX")});
    for (QLineEdit *e : {edValor, edValJuros, ceVC, edDesconto, edValorPago, edAtraso, edJuros})
        e->setAlignment(Qt::AlignRight);
    QFont negrito = font();
    negrito.setBold(true);
    for (QLineEdit *e : {ceVC, edValorPago})
        e->setFont(negrito);
    const std::pair<const char *, QWidget *> esquerda[] = {
        {"Nº Documento", edCod}, {"Tipo de Documento", edDocumento}, {"Histórico", edHistorico},
        {"Vencimento", edVencimento}, {"Atraso", edAtraso}, {"Juros diários", edJuros}};
    const std::pair<const char *, QWidget *> direita[] = {
        {"Valor do Documento", edValor}, {"Valor dos Juros", edValJuros}, {"Valor Corrigido", ceVC},
        {"Desconto", edDesconto}, {"Valor Recebido", edValorPago}, {"Forma de pagamento", ComboBox1}};
    // Row i takes its left pair from one table and its right pair from the other, so both must
    // keep six entries: i = 3 puts Vencimento in columns 0 and 1 and Desconto in columns 2 and 3.
    for (int i = 0; i < 6; ++i) {
        grade->addWidget(new QLabel(QString::fromUtf8(esquerda[i].first), gbPagamento), i, 0);
        grade->addWidget(esquerda[i].second, i, 1);
        grade->addWidget(new QLabel(QString::fromUtf8(direita[i].first), gbPagamento), i, 2);
        grade->addWidget(direita[i].second, i, 3);
    }
    corpo->addWidget(gbPagamento);
    layout->addLayout(corpo);

    auto *botoes = new QHBoxLayout;
    botoes->setContentsMargins(10, 4, 10, 0);
    botoes->addStretch(1);
    btRecebe = new QPushButton(QStringLiteral("&Confirmar &Recebimento"), this);
    // Opened by sairDesconto, so the discount is checked at least once before this button can
    // confirm a payment.
    btRecebe->setEnabled(false);
    btCancelar = new QPushButton(QStringLiteral("&Cancelar [ESC]"), this);
    botoes->addWidget(btRecebe);
    botoes->addWidget(btCancelar);
    layout->addLayout(botoes);
    connect(btRecebe, &QPushButton::clicked, this, &TfrmRecebCred::btRecebeClick);
    connect(btCancelar, &QPushButton::clicked, this, &TfrmRecebCred::reject);

    ComboBox1->installEventFilter(this);
    enterAvanca(this);
    // Qt calls the filter installed last first, and eventFilter returns true for a plain Enter
    // here, so the key does not travel on to the earlier filter.
    edDesconto->installEventFilter(this); // after Enter's own filter: the discount's Enter is its own
    corAoFocar(edDesconto, Cores::FocoRegistro, Cores::infoTip());

    // Without a data module the function stays empty, and btRecebeClick then skips the archiving.
    if (dmDados)
        arquivarRecibo = [](const QString &r, const QString &a, const QString &c, Decimal v) {
            return dmDados->GravarRecibo(r, a, c, v);
        };
}

// A missing instalment returns false before m_parcela and m_editando are touched; by then only the
// options have been read again.
bool TfrmRecebCred::abrirParcela(const QString &nd, const LinhaCrediario &linha)
{
    {
        // The block ends this read transaction before lerParcela uses the same connection.
        fb::Transacao t(m_conexao, fb::OpcoesTransacao::leitura());
        m_opcoes = lerOpcoesRecebimento(t);
        t.commit();
    }
    auto p = lerParcela(m_conexao, nd);
    if (!p)
        return false;
    m_parcela = *p;
    // Has to run before mostrarParcela, which shows the payment values worked out here from the
    // console's line, the daily interest and today's date.
    prepararPagamento(m_parcela, linha, m_opcoes.jurosDiario, Ambiente::hoje());
    m_editando = true;
    ComboBox1->setCurrentIndex(0);
    btRecebe->setEnabled(false);
    mostrarParcela();
    return true;
}

// Writes m_parcela out as text. The payment is later taken from m_parcela, not from these fields;
// the discount is the one whose text is read back, by sairDesconto.
void TfrmRecebCred::mostrarParcela()
{
    const ParcelaAReceber &p = m_parcela;
    edCod->setText(codigoParcelaMascarado(p.COD));
    edDocumento->setText(p.DOCUMENTO);
    edHistorico->setText(p.HISTORICO);
    edVencimento->setText(p.VENCIMENTO ? rel::formatarData(*p.VENCIMENTO) : QString());
    edAtraso->setText(rel::formatarNumero(Decimal::deInteiro(p.ATRAZO), QStringLiteral("0000 Dias")));
    edJuros->setText(rel::formatarNumero(p.JUROS, QStringLiteral("0.00%")));
    edValor->setText(reais(p.valorLista));
    edValJuros->setText(reais(p.VALJUROS));
    ceVC->setText(reais(p.valorCorrigido));
    edDesconto->setText(desconto(p.DESCONTO));
    edValorPago->setText(reais(p.VALORPAGO));
}

// Has conferirDesconto judge the typed text against the interest, the corrected value and the
// options; the callback asks for an authorisation and returns true for any result but 2.
// Acceptance stores the discount and the amount to pay in m_parcela and opens the confirm button.
// Refusal closes the button and returns the focus to the field with its text selected. With no
// payment pending it returns true without checking.
bool TfrmRecebCred::sairDesconto()
{
    if (!m_editando)
        return true;
    const ResultadoDesconto r =
        conferirDesconto(edDesconto->text(), m_parcela.VALJUROS, m_parcela.valorCorrigido, m_opcoes,
                         [](const QString &acao) { return PedirAutorizacao(acao).resultado != 2; });
    MostrarAviso(r.aviso);
    if (!r.aceito()) {
        btRecebe->setEnabled(false);
        edDesconto->setFocus();
        edDesconto->selectAll();
        return false;
    }
    m_parcela.DESCONTO = r.desconto;
    m_parcela.VALORPAGO = r.valorPago;
    edDesconto->setText(desconto(r.desconto));
    // Taken from the field after it was reformatted, not from what was typed; otherwise
    // btRecebeClick would see a difference and check the same discount again.
    m_descontoAceito = edDesconto->text();
    edValorPago->setText(reais(r.valorPago));
    btRecebe->setEnabled(true);
    return true;
}

bool TfrmRecebCred::sairFormaPagamento()
{
    // Qt gives -1 when nothing is selected; 0 is DINHEIRO and a valid choice.
    if (ComboBox1->currentIndex() >= 0)
        return true;
    MostrarMensagem(QStringLiteral("Selecione a forma de pagamento"));
    ComboBox1->setFocus();
    return false;
}

bool TfrmRecebCred::eventFilter(QObject *objeto, QEvent *evento)
{
    // Enter on the discount checks it and goes straight to "Confirmar Recebimento" (the payment
    // form keeps DINHEIRO unless Tab is used to change it); the next Enter confirms.
    if (objeto == edDesconto && evento->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(evento);
        // Enter on the numeric pad carries KeypadModifier, so that one is masked out; with Shift,
        // Ctrl or Alt held the key is left to the normal handling.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !(k->modifiers() & ~Qt::KeypadModifier)) {
            // A message from the check, or the move to the button, takes the focus off the field.
            // The flag keeps that FocusOut from running sairDesconto a second time.
            m_conferindo = true;
            if (sairDesconto())
                btRecebe->setFocus(Qt::TabFocusReason);
            m_conferindo = false;
            return true;
        }
    }
    // A refused check puts the focus back on its own field, which can make the other field lose
    // it; without the flag that would start a second check and message. The event itself still
    // goes on to QDialog.
    if (evento->type() == QEvent::FocusOut && !m_conferindo && isVisible()) {
        m_conferindo = true;
        if (objeto == edDesconto)
            sairDesconto();
        else if (objeto == ComboBox1)
            sairFormaPagamento();
        m_conferindo = false;
    }
    return QDialog::eventFilter(objeto, evento);
}

void TfrmRecebCred::btRecebeClick()
{
    if (!m_editando)
        return;
    // A discount typed since it was last checked (the field not left yet) is checked now, so
    // what is paid is what the window shows.
    if (edDesconto->text() != m_descontoAceito && !sairDesconto())
        return;
    // Disabled before the questions and the recording, so a second click cannot start the same
    // payment again.
    btRecebe->setEnabled(false);
    if (!sairFormaPagamento())
        return;

    bool regularizar = false;
    if (m_parcela.NEGATIVADO == QLatin1String("S") &&
        MostrarMensagem(QStringLiteral("Imprimir Regularização?"), {}, {}, TipoMensagem::Pergunta) == mrSim) {
        // Changed before m_parcela is copied into d, so receberParcela gets "N"; any answer but
        // Yes sends the "S" unchanged.
        m_parcela.NEGATIVADO = QStringLiteral("N");
        regularizar = true;
    }

    DadosRecebimento d;
    d.parcela = m_parcela;
    d.nomeCliente = Edit2->text();
    d.formaPagamento = ComboBox1->currentText();
    d.saldoAnterior = SaldoAnterior;
    m_resultado = receberParcela(m_conexao, d, m_caixa, m_usuario);
    // The outcome arrives in m_resultado: erro goes to the log, avisos to the user, and recebido
    // decides whether anything is printed.
    registrarNoLog(m_resultado.erro);
    for (const Aviso &a : m_resultado.avisos)
        MostrarAviso(a);
    // From here on closing no longer asks for confirmation and sairDesconto does nothing, whether
    // or not the payment was recorded.
    m_editando = false;
    if (m_resultado.recebido) {
        // The payment is recorded: what follows only produces paper and files.
        if (regularizar) {
            // Caught on its own, so a sheet that cannot be shown does not stop the receipt below.
            try {
                TfrmRelSPCInclusao ficha(m_conexao, m_caixa);
                ficha.definirCliente(m_parcela.CLIENTE);
                ficha.regularizacao(m_parcela.VENCIMENTO.value_or(QDate()), m_parcela.COD, m_parcela.valorLista,
                                    m_parcela.DATAPAGAMENTO);
                ficha.visualizar();
                m_regularizou = true;
            } catch (const std::exception &e) {
                avisarErro(QStringLiteral("Não foi possível mostrar a ficha de regularização"), e);
            }
        }
        const QString caminhoPdf = caminhoPdfRecibo(m_opcoes.pastaRecibos, m_resultado.arquivoPdf);
        try {
            OpcoesRecibo opcoes;
            {
                // The receipt options are read and committed before ImprimirRecibo works on the
                // same connection.
                fb::Transacao t(m_conexao, fb::OpcoesTransacao::leitura());
                opcoes = lerOpcoesRecibo(t, m_caixa);
                t.commit();
            }
            m_saida = ImprimirRecibo(m_conexao, m_caixa, opcoes, {m_parcela.CLIENTE, Edit2->text()},
                                     tb010DaParcela(m_parcela, SaldoAnterior), caminhoPdf);
            // Archiving needs all three: the option to save receipts, a PDF that was really saved,
            // and a function to call.
            if (opcoes.salvarRecibo && m_saida.pdfSalvo && arquivarRecibo)
                arquivarRecibo(m_resultado.arquivoPdf, caminhoPdf, m_parcela.CLIENTE, m_parcela.valorCorrigido);
        } catch (const std::exception &e) {
            avisarErro(QStringLiteral("Não foi possível emitir o recibo"), e);
        }
    }
    // Accepted means the payment was recorded, even if the sheet or the receipt failed. Calling
    // done directly bypasses the question in reject.
    done(m_resultado.recebido ? QDialog::Accepted : QDialog::Rejected);
}

bool TfrmRecebCred::desistir()
{
    return MostrarMensagem(QStringLiteral("Desistiu do recebimento?"), {}, {}, TipoMensagem::Pergunta) == mrSim;
}

void TfrmRecebCred::reject()
{
    if (m_editando && !desistir())
        return;
    // Cleared before closing, so a FocusOut caused by the close does not check the discount.
    m_editando = false;
    QDialog::reject();
}
