/*
 * Shows one customer's account history: a grid of movements, three totals, and the ways into a
 * sale's detail and the report of received instalments. A customer arrives through the look-up or
 * through a code typed in Edit1, and both paths end in carregarCliente, which fills the fields,
 * reads the totals and opens the grid's model. The model's reset then sets the columns, the
 * current row and the status line. m_cliente holds the loaded customer's code, against which typed
 * codes are compared and for which the report is printed.
 */
#include "credit/untConsultaHistorico.h"

#include "credit/regras/ConsultaCrediario.h"
#include "credit/DetalheVenda.h"
#include "credit/untConsultaCrediario.h"
#include "credit/untRelContaCli.h"
#include "platform/Ambiente.h"
#include "platform/ModeloConsulta.h"
#include "platform/relatorio/Formato.h"
#include "shell/Controles.h"
#include "shell/GradeSombreada.h"
#include "shell/JanelaSemBorda.h"
#include "shell/untAppException.h"
#include "shell/untDados.h"
#include "shell/untGradientGauge.h"
#include "shell/untPesCli.h"
#include "shell/untRotinas.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <limits>

namespace {

const QString FormatoReais = QStringLiteral("R$ #,##0.00");

// The grid's columns only. The query must also return PRINCIPAL, JUROS, VENDA and DOC, which the
// status line and the sale detail read by name from the current row.
constexpr ColunaListada ColunasHistorico[] = {
    {"DATA", "DATA", 90},         {"HORA", "HORA", 70},        {"HISTORICO", "HISTORICO", 290},
    {"SALDOANTES", "VAL. ANTES", 95}, {"TOTAL", "VALOR", 95}, {"SALDODEPOIS", "VAL. FINAL", 95},
};

// A money column added to ColunasHistorico must be named here too, or data() leaves its format and
// alignment to the base model.
bool colunaDinheiro(const QString &c)
{
    return c == QLatin1String("SALDOANTES") || c == QLatin1String("TOTAL") || c == QLatin1String("SALDODEPOIS");
}

class ModeloHistorico : public ModeloConsulta {
public:
    using ModeloConsulta::ModeloConsulta;

    // Formats amounts, dates and times for display; whatever is not handled here, such as the
    // HISTORICO text, falls through to the base model.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        const QString campo = colunas().value(index.column());
        if (role == Qt::DisplayRole) {
            const QVariant v = valor(index.row(), index.column());
            // A null becomes blank text before any conversion, so a missing amount is not
            // formatted as if it were a number.
            if (v.isNull())
                return QString();
            if (colunaDinheiro(campo))
                return rel::formatarNumero(v.value<Decimal>(), FormatoReais);
            if (campo == QLatin1String("DATA"))
                return rel::formatarValor(v, QStringLiteral("dd/mm/yyyy"));
            if (campo == QLatin1String("HORA"))
                return rel::formatarValor(v, QStringLiteral("hh:mm:ss"));
        }
        if (role == Qt::TextAlignmentRole && colunaDinheiro(campo))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        // This role is answered here even when the line has no colour, so the base model's own
        // colouring is never consulted.
        if (role == Qt::ForegroundRole) {
            if (auto cor = estilo(index.row(), false).cor)
                return *cor;
            return {};
        }
        return ModeloConsulta::data(index, role);
    }

    // Looks HISTORICO up by name, so any cell of the row gives the same style. data() asks for the
    // plain style and the delegate for the highlighted one.
    EstiloHistorico estilo(int linha, bool destacada) const
    {
        return estiloHistorico(valor(linha, QStringLiteral("HISTORICO")).toString(), destacada);
    }
};

// The highlighted line in bold, yellow when it is a credit line.
class DelegadoHistorico : public QStyledItemDelegate {
public:
    DelegadoHistorico(ModeloHistorico *modelo, QObject *parent) : QStyledItemDelegate(parent), m_modelo(modelo) {}

protected:
    void initStyleOption(QStyleOptionViewItem *opcao, const QModelIndex &index) const override
    {
        // The base call comes first because it fills the option from the model's roles; the bold
        // and the colour below are then laid over that.
        QStyledItemDelegate::initStyleOption(opcao, index);
        if (opcao->state & QStyle::State_Selected) {
            const EstiloHistorico e = m_modelo->estilo(index.row(), true);
            opcao->font.setBold(e.negrito);
            // Selected text is painted with HighlightedText, so the ForegroundRole colour, which
            // goes into the Text role, would not show on this row.
            if (e.cor)
                opcao->palette.setColor(QPalette::HighlightedText, *e.cor);
        }
    }

private:
    ModeloHistorico *m_modelo;
};

QLineEdit *totalSomenteLeitura(QWidget *pai)
{
    QLineEdit *e = campoDeFormulario(pai, false);
    e->setAlignment(Qt::AlignRight);
    e->setFixedWidth(130);
    return e;
}

} // namespace

// dmDados must already exist, since it is dereferenced here to get the connection and the cash
// box.
TfrmConsultaHistorico::TfrmConsultaHistorico(QWidget *parent)
    : TfrmConsultaHistorico(dmDados->BDCorvantel, dmDados->caixa(), parent)
{
}

TfrmConsultaHistorico::TfrmConsultaHistorico(fb::Conexao &conexao, QString caixa, QWidget *parent)
    : QDialog(parent ? parent : janelaPrincipal(),
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      m_conexao(conexao), m_caixa(std::move(caixa))
{
    setObjectName(QStringLiteral("frmConsultaHistorico"));
    setWindowTitle(QStringLiteral("Corvantel - Histórico do Cliente - Crediário"));
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(12);
    setFont(f);
    resize(900, 600);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 0);
    const QColor inicio(0, 0, 128), fim(90, 140, 220);

    // The account holder.
    layout->addWidget(criarTitulo(this, QStringLiteral("Informações do titular da Conta"), inicio, fim, 24, 13));
    // Creates Edit1, btPesquisar, Edit2 and Edit3 through reference parameters, so it has to run
    // before the signals are connected and the event filter is installed.
    layout->addLayout(montarCamposTitular(this, Edit1, btPesquisar, Edit2, Edit3));

    // The history and its totals.
    layout->addWidget(criarTitulo(this, QStringLiteral("Detalhes do parcelamento"), inicio, fim, 24, 13));
    auto *modelo = new ModeloHistorico(this);
    // With the largest int as block size, no realistic history reaches the end of a block.
    modelo->definirTamanhoBloco(std::numeric_limits<int>::max());
    qrHistorico = modelo;
    RxDBGrid1 = new QTableView(this);
    RxDBGrid1->setModel(qrHistorico);
    // The view does not take ownership of a delegate, so the grid is passed as its parent to have
    // it freed.
    RxDBGrid1->setItemDelegate(new DelegadoHistorico(modelo, RxDBGrid1));
    prepararGradeLista(RxDBGrid1);
    RxDBGrid1->horizontalHeader()->setSectionsClickable(false); // titles drawn as buttons, no sorting
    sombrearLinhas(RxDBGrid1, corDeWindows(12576745));
    // Connected after setModel, so the view handles the reset first and does not undo the current
    // row set here. The status is refreshed explicitly because a selection model emits no signal
    // when it is reset; with an empty history this is what clears the old text.
    connect(qrHistorico, &QAbstractItemModel::modelReset, this, [this] {
        mostrarColunas(RxDBGrid1, qrHistorico, ColunasHistorico);
        if (qrHistorico->rowCount() > 0)
            RxDBGrid1->setCurrentIndex(qrHistorico->index(0, qrHistorico->coluna(QStringLiteral("DATA"))));
        atualizarStatus();
    });
    layout->addWidget(RxDBGrid1, 1);

    auto *lTotais = new QHBoxLayout;
    edSaldo = totalSomenteLeitura(this);
    edAtraso = totalSomenteLeitura(this);
    edMaiorParcela = totalSomenteLeitura(this);
    lTotais->addWidget(new QLabel(QStringLiteral("Saldo devedor:"), this));
    lTotais->addWidget(edSaldo);
    lTotais->addSpacing(12);
    lTotais->addWidget(new QLabel(QStringLiteral("Maior atraso:"), this));
    lTotais->addWidget(edAtraso);
    lTotais->addSpacing(12);
    lTotais->addWidget(new QLabel(QStringLiteral("Maior parcela paga:"), this));
    lTotais->addWidget(edMaiorParcela);
    lTotais->addStretch(1);
    layout->addLayout(lTotais);

    auto *lBotoes = new QHBoxLayout;
    // Without focus, a clicked button does not pull it out of the code field and so set off
    // sairCodigo. Without auto-default, Enter in the dialog does not press one of these buttons.
    auto botao = [this](const char *texto) {
        auto *b = new QPushButton(QString::fromUtf8(texto), this);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        return b;
    };
    btDetalhes = botao("Mostrar detalhes");
    btRelatorio = botao("Rel. Contas Recebidas");
    btFechar = botao("&Fechar [ESC]");
    // Nothing to detail or print before a customer is chosen.
    btDetalhes->setEnabled(false);
    btRelatorio->setEnabled(false);
    lBotoes->addWidget(btDetalhes);
    lBotoes->addWidget(btRelatorio);
    lBotoes->addStretch(1);
    lBotoes->addWidget(btFechar);
    layout->addLayout(lBotoes);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    lbStatus = new QLabel(StatusBar1);
    StatusBar1->addWidget(lbStatus, 1);
    layout->addWidget(StatusBar1);

    connect(btPesquisar, &QPushButton::clicked, this, &TfrmConsultaHistorico::btPesquisarClick);
    connect(btDetalhes, &QPushButton::clicked, this, &TfrmConsultaHistorico::mostrarDetalhes);
    connect(btRelatorio, &QPushButton::clicked, this, &TfrmConsultaHistorico::relatorioRecebidas);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::reject);
    // setModel gives the view a new selection model, so this connection must follow it. Moving
    // between columns of the same row does not trigger it.
    connect(RxDBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { atualizarStatus(); });
    Edit1->installEventFilter(this);
}

TfrmConsultaHistorico::~TfrmConsultaHistorico() = default;

// Runs the action and shows a std::exception under the given title instead of letting it out.
// Control returns normally either way, so code after the call still runs.
void TfrmConsultaHistorico::protegido(const QString &titulo, const std::function<void()> &acao)
{
    try {
        acao();
    } catch (const std::exception &e) {
        avisarErro(titulo, e);
    }
}

// Call it inside protegido, as the reads may throw. One date serves both the totals and the list,
// so they agree even if midnight passes between the two reads.
void TfrmConsultaHistorico::carregarCliente(const QString &cod, const QString &nome, const QString &endereco)
{
    const QDate hoje = Ambiente::hoje();
    m_cliente = cod;
    Edit1->setText(cod);
    Edit2->setText(nome);
    Edit3->setText(endereco);
    const TotaisHistorico t = lerTotaisHistorico(m_conexao, cod, hoje);
    // An absent total leaves its field blank, which keeps it apart from a real zero: a delay of 12
    // shows "12 Dias", a delay of 0 shows "0 Dias", none shows nothing.
    edSaldo->setText(t.saldoDevedor ? rel::formatarNumero(*t.saldoDevedor, FormatoReais) : QString());
    edAtraso->setText(t.maiorAtraso ? QStringLiteral("%1 Dias").arg(*t.maiorAtraso) : QString());
    edMaiorParcela->setText(t.maiorParcela ? rel::formatarNumero(*t.maiorParcela, FormatoReais) : QString());
    qrHistorico->abrir(m_conexao, HistoricoCliente::SqlHistorico, HistoricoCliente::parametros(cod, hoje));
    btDetalhes->setEnabled(true);
    btRelatorio->setEnabled(true);
}

// Cancelling the look-up leaves the customer already shown untouched.
void TfrmConsultaHistorico::btPesquisarClick()
{
    const EscolhaPesquisa escolha = PesquisarCliente();
    if (!escolha)
        return;
    const TitularConta t = titularDaEscolha(*escolha);
    protegido(QStringLiteral("Erro ao ler o histórico"), [&] { carregarCliente(t.cod, t.nome, t.endereco); });
}

// Runs when the code field is left. The flag stops re-entry: the pick list or an error message
// takes the focus from Edit1, which would otherwise start a second check within the first.
void TfrmConsultaHistorico::sairCodigo()
{
    if (m_conferindoCodigo)
        return;
    const QString texto = Edit1->text().trimmed();
    if (texto.isEmpty())
        return;
    m_conferindoCodigo = true;
    protegido(QStringLiteral("Erro ao localizar o cliente"), [&] {
        // Filled to eight digits before the comparison, so leaving the field with the loaded
        // customer's code does not read the database again.
        const QString cod = codigoOitoDigitos(texto);
        Edit1->setText(cod);
        if (cod == m_cliente)
            return;
        // A typed customer is loaded as the search does: what is shown is always his.
        const TitularDigitado digitado = titularDigitado(ConsultaCrediario(m_conexao, Ambiente::hoje()), cod);
        if (!digitado.titular) {
            // The pick list was cancelled: the field goes back to the loaded customer's code, or
            // to blank when none is loaded.
            Edit1->setText(m_cliente);
            return;
        }
        carregarCliente(digitado.titular->cod, digitado.titular->nome, digitado.titular->endereco);
        if (digitado.daLista)
            focarCodigo(Edit1);
    });
    // Reached after the early returns too, since those leave only the lambda, and after an error
    // caught by protegido.
    m_conferindoCodigo = false;
}

// Clears first, so that with no current row the line stays blank.
void TfrmConsultaHistorico::atualizarStatus()
{
    lbStatus->clear();
    const QModelIndex atual = RxDBGrid1->currentIndex();
    if (!atual.isValid())
        return;
    // Passes a null on as "no value" rather than zero, leaving composicaoPagamento to tell the two
    // apart.
    auto decimal = [&](const char *coluna) -> std::optional<Decimal> {
        const QVariant v = qrHistorico->valor(atual.row(), QString::fromLatin1(coluna));
        if (v.isNull())
            return std::nullopt;
        return v.value<Decimal>();
    };
    lbStatus->setText(composicaoPagamento(decimal("PRINCIPAL"), decimal("JUROS")));
}

void TfrmConsultaHistorico::mostrarDetalhes()
{
    const QModelIndex atual = RxDBGrid1->currentIndex();
    // Validity is tested first, so no cell is read without a current row; that case gets the same
    // message as a line that is not a sale. Trimming lets an "S" padded with blanks still match.
    if (!atual.isValid() ||
        qrHistorico->valor(atual.row(), QStringLiteral("VENDA")).toString().trimmed() != QLatin1String("S")) {
        MostrarMensagem(QStringLiteral("Não é uma venda"));
        return;
    }
    mostrarDetalheVenda(qrHistorico->valor(atual.row(), QStringLiteral("DOC")).toString().trimmed());
}

void TfrmConsultaHistorico::relatorioRecebidas()
{
    // Works from the loaded customer, not from the text in Edit1, which may hold a half-typed
    // code.
    if (m_cliente.isEmpty())
        return;
    protegido(QStringLiteral("Erro ao imprimir o relatório"), [this] {
        // The instalments received over the same 120 days the history shows.
        const QDate hoje = Ambiente::hoje();
        TfrmRelContaCliRecebidas relatorio(m_conexao, m_caixa);
        // Today is passed first and the earlier date second. Printed on 30 June, the period
        // reaches back to 2 March.
        relatorio.definirPeriodo(m_cliente, hoje, hoje.addDays(-HistoricoCliente::DiasHistorico));
        relatorio.visualizar();
    });
}

void TfrmConsultaHistorico::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F3) {
        btPesquisarClick();
        return;
    }
    // The dialog's own handling must stay in place, since it is what closes the window on Esc.
    QDialog::keyPressEvent(e);
}

bool TfrmConsultaHistorico::eventFilter(QObject *objeto, QEvent *evento)
{
    // Testing the object first keeps other widgets' events away from the code check. A consumed
    // Enter returns true and goes no further.
    if (objeto == Edit1 && saidaDoCodigo(this, evento, [this] { sairCodigo(); }))
        return true;
    return QDialog::eventFilter(objeto, evento);
}
