/*
 * Lists a customer's open credit instalments with colours and totals, and starts the windows that
 * receive, change, print or add to them. abrir picks the customer, carregarCliente fills the
 * header and reads the list, and lerTotais adds up its rows; after a receipt, atualizar reads
 * again and restores the selection. m_cliente is the customer whose list is read, whereas Edit1
 * may hold a code still being typed, so the receiving methods go through clienteListado first.
 * Timer1 delays the reading after a search, and protegido turns exceptions into a message.
 */
#include "credit/untConsultaCrediario.h"

#include "credit/untPagParcial.h"
#include "credit/untAlteraCrediario.h"
#include "credit/untAutorizaAd.h"
#include "credit/untLancamento.h"
#include "credit/untExtratoCC.h"
#include "credit/regras/HistoricoCliente.h"
#include "credit/DetalheVenda.h"

#include "credit/untRecebeCred.h"
#include "credit/untRelContaCli.h"
#include "credit/untRelDetVendasCred.h"
#include "masterdata/untCadClientes.h"
#include "platform/Ambiente.h"
#include "platform/ModeloConsulta.h"
#include "platform/relatorio/Formato.h"
#include "shell/Controles.h"
#include "shell/GradeSombreada.h"
#include "shell/JanelaSemBorda.h"
#include "shell/regras/Usuarios.h"
#include "shell/untAppException.h"
#include "shell/untAutoriza.h"
#include "shell/untDados.h"
#include "shell/untMenu.h"
#include "shell/untPesCli.h"
#include "shell/untPesquisa.h"
#include "shell/untRotinas.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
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

// The negative listing is tested first and wins over lateness: ats 12 with ntv "S" gives fuchsia,
// not red. With ats at zero or below and no listing there is no colour, and the caller falls back
// on its own. The constants are in Windows order, with blue in the high byte and red in the low
// one.
std::optional<QColor> corDaParcela(int ats, const QString &ntv, bool destacada)
{
    if (ntv.trimmed() == QLatin1String("S"))
        return corDeWindows(destacada ? 0x00FFFF00 : 0x00FF00FF); // aqua / fuchsia
    if (ats > 0)
        return corDeWindows(destacada ? 0x0000FFFF : 0x000000FF); // yellow / red
    return std::nullopt;
}

namespace {

const QString FormatoDinheiro = QStringLiteral("#,##0.00");
const QString FormatoTotal = QStringLiteral("R$ #,##0.00");

// The grid's columns in order, with their titles and widths.
constexpr ColunaListada Colunas[] = {
    {"CD", "Num. Doc", 80},   {"DOCUMENTO", "Tipo Doc", 100}, {"HISTORICO", "Histórico", 220},
    {"DT", "Data", 80},       {"VCM", "Vencimento", 80},      {"ATS", "Atraso", 75},
    {"VALOR", "Valor", 85},   {"JUROS", "Juros", 75},         {"VCJ", "Corrigido", 85},
};

// The list with the console's formats and the colours of late and negative-listed instalments.
class ModeloCrediario : public ModeloConsulta {
public:
    using ModeloConsulta::ModeloConsulta;

    // Formats only the days late and the three money columns; the others fall through to the base
    // model. Null is turned into an empty text first, so a missing amount does not appear as zero.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        if (role == Qt::DisplayRole) {
            const QString campo = colunas().value(index.column());
            const QVariant v = valor(index.row(), index.column());
            if (v.isNull())
                return QString();
            if (campo == QLatin1String("ATS"))
                return rel::formatarNumero(Decimal::deInteiro(v.toLongLong()), QStringLiteral("0000 Dias"));
            if (campo == QLatin1String("VALOR") || campo == QLatin1String("JUROS") || campo == QLatin1String("VCJ"))
                return rel::formatarNumero(v.value<Decimal>(), FormatoDinheiro);
        }
        if (role == Qt::ForegroundRole) {
            if (auto cor = corDaLinha(index.row(), false))
                return *cor;
            return {};
        }
        return ModeloConsulta::data(index, role);
    }

    // Used by the model and by DelegadoCrediario, so that both colour a row by the same test. A
    // null ATS converts to 0 and therefore counts as not late.
    std::optional<QColor> corDaLinha(int linha, bool destacada) const
    {
        return corDaParcela(valor(linha, QStringLiteral("ATS")).toInt(),
                            valor(linha, QStringLiteral("NTV")).toString(), destacada);
    }
};

// In the highlighted row the same tests give yellow and aqua.
class DelegadoCrediario : public QStyledItemDelegate {
public:
    DelegadoCrediario(ModeloCrediario *modelo, QObject *parent) : QStyledItemDelegate(parent), m_modelo(modelo) {}

protected:
    // A selected cell is drawn with the HighlightedText colour, so the model's ForegroundRole
    // would not show there. The base call has to come first because it fills in the option,
    // palette included.
    void initStyleOption(QStyleOptionViewItem *opcao, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(opcao, index);
        if (opcao->state & QStyle::State_Selected) {
            if (auto cor = m_modelo->corDaLinha(index.row(), true))
                opcao->palette.setColor(QPalette::HighlightedText, *cor);
        }
    }

private:
    ModeloCrediario *m_modelo;
};

QString total(const std::optional<Decimal> &v) { return v ? rel::formatarNumero(*v, FormatoTotal) : QString(); }

} // namespace

// Creates the fields under pai and hands them back through the reference parameters. The returned
// layout has no parent yet, so the caller must install it.
QGridLayout *montarCamposTitular(QWidget *pai, QLineEdit *&codigo, QPushButton *&pesquisar, QLineEdit *&nome,
                                 QLineEdit *&endereco)
{
    auto *lt = new QGridLayout;
    codigo = campoDeFormulario(pai, true);
    codigo->setMaxLength(8);
    codigo->setFixedWidth(100);
    pesquisar = new QPushButton(QStringLiteral("[F3]"), pai);
    pesquisar->setToolTip(QStringLiteral("Pesquisar cliente"));
    // Without focus of its own, the button can be clicked while the code field keeps the focus,
    // and no look-up is set off by leaving it.
    pesquisar->setFocusPolicy(Qt::NoFocus);
    nome = campoDeFormulario(pai, false);
    endereco = campoDeFormulario(pai, false);
    lt->addWidget(new QLabel(QStringLiteral("Código"), pai), 0, 0);
    lt->addWidget(codigo, 0, 1);
    lt->addWidget(pesquisar, 0, 2);
    lt->addWidget(new QLabel(QStringLiteral("Nome"), pai), 0, 3);
    lt->addWidget(nome, 0, 4);
    lt->addWidget(new QLabel(QStringLiteral("Endereço"), pai), 1, 3);
    lt->addWidget(endereco, 1, 4);
    lt->setColumnStretch(4, 1);
    return lt;
}

// Has three outcomes: found by its code, with the flag false; picked in the search that opens for
// an unknown code, with the flag true; or search cancelled, with no holder. Callers must test
// titular before using it.
TitularDigitado titularDigitado(const ConsultaCrediario &consulta, const QString &cod)
{
    if (auto titular = consulta.lerTitular(cod))
        return {std::move(titular), false};
    const EscolhaPesquisa escolha = PesquisarCliente();
    if (!escolha)
        return {};
    return {titularDaEscolha(*escolha), true};
}

// Waits for the event loop because it is called while the field is being left, and a focus set at
// once could be undone when that change completes.
void focarCodigo(QLineEdit *codigo)
{
    QTimer::singleShot(0, codigo, [codigo] {
        codigo->setFocus(Qt::OtherFocusReason);
        codigo->selectAll();
    });
}

// Focus loss and Enter both count as leaving the field. Focus loss returns false so that the line
// edit still sees the event; Enter returns true and goes no further, so the dialog does not act on
// it. The visibility test ignores the focus lost as the window closes.
bool saidaDoCodigo(QWidget *janela, QEvent *evento, const std::function<void()> &sair)
{
    if (evento->type() == QEvent::FocusOut && janela->isVisible()) {
        sair();
    } else if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            sair();
            return true;
        }
    }
    return false;
}

TfrmConsultaCrediario::TfrmConsultaCrediario(QWidget *parent)
    : TfrmConsultaCrediario(dmDados->BDCorvantel, dmDados->caixa(), CodUsuario, parent)
{
}

TfrmConsultaCrediario::TfrmConsultaCrediario(fb::Conexao &conexao, QString caixa, QString usuario, QWidget *parent)
    : QDialog(parent ? parent : janelaPrincipal(),
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      m_conexao(conexao), m_caixa(std::move(caixa)), m_usuario(std::move(usuario)),
      m_consulta(conexao, Ambiente::hoje())
{
    setObjectName(QStringLiteral("frmConsultaCrediario"));
    setWindowTitle(QStringLiteral("Corvantel - Crediário"));
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(12);
    setFont(f);
    resize(980, 620);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 0);

    // The account holder.
    auto *gbTitular = new QGroupBox(QStringLiteral("Informações do Titular da Conta"), this);
    gbTitular->setLayout(montarCamposTitular(gbTitular, Edit1, btPesquisar, Edit2, Edit3));
    layout->addWidget(gbTitular);

    // The instalments and their totals.
    auto *gbParcelas = new QGroupBox(QStringLiteral("Detalhes do parcelamento"), this);
    auto *lp = new QVBoxLayout(gbParcelas);
    auto *modelo = new ModeloCrediario(this);
    qrPadrao = modelo;
    DBGrid1 = new QTableView(gbParcelas);
    DBGrid1->setModel(qrPadrao);
    DBGrid1->setItemDelegate(new DelegadoCrediario(modelo, DBGrid1));
    prepararGradeLista(DBGrid1);
    DBGrid1->installEventFilter(this);
    sombrearLinhas(DBGrid1, corDeWindows(12576745));
    ordenacao = new OrdenacaoPorTitulo(DBGrid1, qrPadrao);
    // This also runs on the reset caused by reabrir, which moves the selection to the first row;
    // atualizar therefore notes the selected instalment before it reads again.
    connect(qrPadrao, &QAbstractItemModel::modelReset, this, [this] {
        // Only the listed columns, in their order; the procedure's other columns stay hidden.
        mostrarColunas(DBGrid1, qrPadrao, Colunas);
        // As every reading, a sort starts on the first instalment.
        if (qrPadrao->rowCount() > 0)
            DBGrid1->setCurrentIndex(qrPadrao->index(0, qrPadrao->coluna(QStringLiteral("CD"))));
    });
    lp->addWidget(DBGrid1, 1);

    auto *lTotais = new QGridLayout;
    auto rotulo = [gbParcelas](const char *texto) { return new QLabel(QString::fromUtf8(texto), gbParcelas); };
    auto valorTotal = [gbParcelas] {
        auto *l = new QLabel(gbParcelas);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(120);
        QFont negrito = l->font();
        negrito.setBold(true);
        l->setFont(negrito);
        return l;
    };
    lbTotal = valorTotal();
    lbVencidas = valorTotal();
    lbJuros = valorTotal();
    lbTJ = valorTotal();
    QPalette vermelho = lbVencidas->palette();
    vermelho.setColor(QPalette::WindowText, Qt::red);
    lbVencidas->setPalette(vermelho);
    lTotais->addWidget(rotulo("Total principal:"), 0, 0);
    lTotais->addWidget(lbTotal, 0, 1);
    lTotais->addWidget(rotulo("Total vencido:"), 1, 0);
    lTotais->addWidget(lbVencidas, 1, 1);
    lTotais->addWidget(rotulo("Valor dos Juros:"), 0, 3);
    lTotais->addWidget(lbJuros, 0, 4);
    lTotais->addWidget(rotulo("Total com juros:"), 1, 3);
    lTotais->addWidget(lbTJ, 1, 4);
    lTotais->setColumnStretch(2, 1);
    lTotais->setColumnMinimumWidth(2, 40);
    lp->addLayout(lTotais);
    layout->addWidget(gbParcelas, 1);

    // The buttons.
    auto *lb = new QGridLayout;
    // None of these buttons takes the focus, so a click does not make Edit1 run its look-up. That
    // is why clienteListado has to compare the typed code before anything is received.
    auto botao = [this](const char *texto) {
        auto *b = new QPushButton(QString::fromUtf8(texto), this);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        return b;
    };
    btReceber = botao("&Receber Parcela [F5]");
    btMultiplo = botao("Receb. &Multiplo [F6]");
    btParcial = botao("Receb. &Parcial [F7]");
    btParcial->setEnabled(false);
    btFechar = botao("&Fechar [ESC]");
    btClientes = botao("Cadastro do &Clientes [F9]");
    btDetalhes = botao("&Detalhes da venda [F8]");
    btHistorico = botao("Histórico [F12]");
    btLancarConta = botao("Lançar Conta [F2]");
    btImprimir = botao("&Imprimir ");
    cbCupom = new QCheckBox(QStringLiteral("imprimir em formato de cupom"), this);
    cbCupom->setFocusPolicy(Qt::NoFocus);
    lb->addWidget(btReceber, 0, 0);
    lb->addWidget(btMultiplo, 0, 1);
    lb->addWidget(btParcial, 0, 2);
    lb->addWidget(btFechar, 0, 3);
    lb->addWidget(btClientes, 1, 0);
    lb->addWidget(btDetalhes, 1, 1);
    auto *lHist = new QHBoxLayout;
    lHist->setSpacing(6);
    lHist->addWidget(btHistorico);
    lHist->addWidget(btLancarConta);
    lb->addLayout(lHist, 1, 2);
    auto *lImp = new QHBoxLayout;
    lImp->addWidget(btImprimir);
    lImp->addWidget(cbCupom);
    lb->addLayout(lImp, 1, 3);
    layout->addLayout(lb);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->addWidget(new QLabel(QStringLiteral("Clique nos títulos das colunas para reorganizar as parcelas. O "
                                                    "padrão é a ordem por VENCIMENTO"),
                                     StatusBar1),
                          1);
    auto *lbAtrasado = new QLabel(QStringLiteral("Vermelho: Atrasado"), StatusBar1);
    lbAtrasado->setStyleSheet(QStringLiteral("color: red"));
    auto *lbNegativado = new QLabel(QStringLiteral("Fúchia: Negativado"), StatusBar1);
    lbNegativado->setStyleSheet(QStringLiteral("color: #FF00FF"));
    StatusBar1->addPermanentWidget(lbAtrasado);
    StatusBar1->addPermanentWidget(lbNegativado);
    layout->addWidget(StatusBar1);

    // Puts off the reading after a search or the statement; another start restarts the 250 ms.
    // While it runs, m_cliente may already be a customer whose instalments are not on the grid.
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(250);
    connect(Timer1, &QTimer::timeout, this, &TfrmConsultaCrediario::Timer1Timer);

    connect(btPesquisar, &QPushButton::clicked, this, &TfrmConsultaCrediario::pesquisarCliente);
    connect(btReceber, &QPushButton::clicked, this, &TfrmConsultaCrediario::receberParcela);
    connect(btMultiplo, &QPushButton::clicked, this, &TfrmConsultaCrediario::receberMultiplo);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(btClientes, &QPushButton::clicked, this, &TfrmConsultaCrediario::cadastroCliente);
    connect(btDetalhes, &QPushButton::clicked, this, &TfrmConsultaCrediario::detalhesVenda);
    connect(btHistorico, &QPushButton::clicked, this, &TfrmConsultaCrediario::historico);
    connect(btLancarConta, &QPushButton::clicked, this, &TfrmConsultaCrediario::lancarConta);
    connect(btImprimir, &QPushButton::clicked, this, &TfrmConsultaCrediario::imprimir);
    Edit1->installEventFilter(this);
}

TfrmConsultaCrediario::~TfrmConsultaCrediario() = default;

// The customer is chosen before the window appears, so a cancelled search or a failed reading
// shows no empty console.
void TfrmConsultaCrediario::executar()
{
    TfrmConsultaCrediario janela(janelaPrincipal());
    if (janela.abrir())
        ExibirModal(janela);
}

// A return inside acao leaves just the action, and whatever it changed before an exception stays
// changed. A caller that holds a flag, such as sairCodigo, resets it after this returns.
void TfrmConsultaCrediario::protegido(const QString &titulo, const std::function<void()> &acao)
{
    try {
        acao();
    } catch (const std::exception &e) {
        avisarErro(titulo, e);
    }
}

void TfrmConsultaCrediario::historico()
{
    {
        TfrmExtratoCC extrato(m_conexao, m_caixa, this);
        extrato.CodCliente = Edit1->text().trimmed();
        ExibirModal(extrato);
    }
    m_cliente = Edit1->text().trimmed();
    Timer1->start();
}

void TfrmConsultaCrediario::detalhesVenda()
{
    const QModelIndex atual = DBGrid1->currentIndex();
    if (!atual.isValid())
        return;
    // NDOC is not among the displayed columns but is still read from the row; the details are
    // looked up by it, not by the instalment code in CD.
    mostrarDetalheVenda(qrPadrao->valor(atual.row(), QStringLiteral("NDOC")).toString().trimmed());
}

// aberta becomes true as the last step, so an exception caught by protegido makes this return
// false, as a cancelled search does.
bool TfrmConsultaCrediario::abrir()
{
    const EscolhaPesquisa escolha = PesquisarCliente();
    if (!escolha)
        return false;
    bool aberta = false;
    protegido(QStringLiteral("Erro ao abrir o crediário"), [&] {
        if (!m_consulta.adiantamento()) {
            btLancarConta->hide();
            btHistorico->setMinimumWidth(btDetalhes->sizeHint().width());
        }
        carregarCliente(titularDaEscolha(*escolha));
        aberta = true;
    });
    return aberta;
}

// Makes header, list and totals belong to one customer. A pending timer is stopped first, as it
// would only repeat the reading; m_cliente must be set before reabrir, which takes its parameter
// from it, and the totals come last because they are summed from the new rows.
void TfrmConsultaCrediario::carregarCliente(const TitularConta &titular)
{
    Timer1->stop();
    m_cliente = titular.cod;
    Edit1->setText(titular.cod);
    Edit2->setText(titular.nome);
    Edit3->setText(titular.endereco);
    qrPadrao->fechar();
    reabrir();
    lerTotais();
}

void TfrmConsultaCrediario::reabrir()
{
    // The order chosen by a title click stays for every later reading.
    const QString sql = qrPadrao->sql().isEmpty() ? ConsultaCrediario::SqlLista : qrPadrao->sql();
    qrPadrao->abrir(m_conexao, sql, m_consulta.parametros(m_cliente));
}

// The sums come from the rows in qrPadrao, so this must follow each reading. m_totais is kept
// because the receiving methods compare it with conferirTotal and pass its figures to their
// windows.
void TfrmConsultaCrediario::lerTotais()
{
    m_totais = m_consulta.totaisDaLista(*qrPadrao);
    lbTotal->setText(total(m_totais.principal));
    lbVencidas->setText(total(m_totais.vencido));
    lbJuros->setText(total(m_totais.juros));
    lbTJ->setText(total(m_totais.comJuros));
}

// Gives the CD of the current row, or an empty text without one. Callers keep this code rather
// than the row number because a reading can shift the rows.
QString TfrmConsultaCrediario::parcelaSelecionada() const
{
    const QModelIndex atual = DBGrid1->currentIndex();
    if (!atual.isValid())
        return {};
    return qrPadrao->valor(atual.row(), QStringLiteral("CD")).toString().trimmed();
}

void TfrmConsultaCrediario::selecionarParcela(const QString &cd)
{
    const int linha = linhaDaParcela(*qrPadrao, cd);
    if (linha >= 0)
        DBGrid1->setCurrentIndex(qrPadrao->index(linha, qrPadrao->coluna(QStringLiteral("CD"))));
}

// Reads again and returns to the same instalment or, if it is gone, to the row now at its old
// position. Example: with five rows and the last one, index 4, received, four remain, and clamp(4,
// 0, 3) selects index 3. No earlier selection gives -1, which becomes 0. The row count is tested
// first because an empty list would put the upper limit at -1, below the lower one, which
// std::clamp does not allow.
void TfrmConsultaCrediario::atualizar()
{
    const QString cd = parcelaSelecionada();
    const int linhaAnterior = DBGrid1->currentIndex().row();
    reabrir();
    lerTotais();
    if (linhaDaParcela(*qrPadrao, cd) >= 0)
        selecionarParcela(cd);
    else if (qrPadrao->rowCount() > 0)
        DBGrid1->setCurrentIndex(qrPadrao->index(std::clamp(linhaAnterior, 0, qrPadrao->rowCount() - 1),
                                                 qrPadrao->coluna(QStringLiteral("CD"))));
}

// Shows name and address at once but leaves the code and the list to Timer1Timer. Until that has
// run, Edit1 still holds the former code.
void TfrmConsultaCrediario::pesquisarCliente()
{
    const EscolhaPesquisa escolha = PesquisarCliente();
    if (!escolha)
        return;
    const TitularConta t = titularDaEscolha(*escolha);
    m_cliente = t.cod;
    Edit2->setText(t.nome);
    Edit3->setText(t.endereco);
    Timer1->start();
}

// The stop matters when clienteListado calls this directly, ahead of the timer: the reading would
// otherwise be done a second time.
void TfrmConsultaCrediario::Timer1Timer()
{
    Timer1->stop();
    protegido(QStringLiteral("Erro ao ler o crediário"), [this] {
        qrPadrao->fechar();
        Edit1->setText(m_cliente);
        reabrir();
        lerTotais();
    });
}

// Turns the typed code into the listed customer; an empty field does nothing, and the customer
// already listed is not read again. The flag keeps this from starting anew while the search or a
// message has taken the focus from Edit1.
void TfrmConsultaCrediario::sairCodigo()
{
    if (m_conferindoCodigo)
        return;
    const QString texto = Edit1->text().trimmed();
    if (texto.isEmpty())
        return;
    m_conferindoCodigo = true;
    protegido(QStringLiteral("Erro ao localizar o cliente"), [&] {
        const QString cod = codigoOitoDigitos(texto);
        Edit1->setText(cod);
        if (cod == m_cliente && !Timer1->isActive())
            return;
        // A typed customer replaces the list at once: what is received must be what is shown.
        const TitularDigitado digitado = titularDigitado(m_consulta, cod);
        if (!digitado.titular) {
            // A cancelled search puts the listed code back, so that field and list name the same
            // customer.
            Edit1->setText(m_cliente);
            return;
        }
        carregarCliente(*digitado.titular);
        if (digitado.daLista)
            focarCodigo(Edit1);
    });
    m_conferindoCodigo = false;
}

// Gate for the actions that move money. With customer A listed, B typed and F5 pressed at once, B
// is brought up and the result is false; a second F5, with B's instalments in view, goes on to
// receive.
bool TfrmConsultaCrediario::clienteListado()
{
    // A customer still waiting to be listed is listed first.
    if (Timer1->isActive())
        Timer1Timer();
    // A code typed and not yet left: that customer is listed and nothing is received.
    if (codigoOitoDigitos(Edit1->text().trimmed()) != m_cliente) {
        sairCodigo();
        return false;
    }
    return true;
}

// Works by the instalment's code, not its row: the code is noted before the totals are compared,
// because atualizar may move the selection, and the row is looked up again by it afterwards.
void TfrmConsultaCrediario::receberParcela()
{
    protegido(QStringLiteral("Erro ao receber a conta"), [this] {
        if (!clienteListado())
            return;
        if (qrPadrao->rowCount() == 0) {
            MostrarMensagem(QStringLiteral("Não existe conta a ser recebida deste cliente"));
            return;
        }
        const QString cd = parcelaSelecionada();
        if (m_consulta.conferirTotal(m_cliente) != m_totais.comJuros) {
            // Another workstation received something: read again and stay on the same instalment,
            // or take nothing when it is no longer open.
            atualizar();
            if (linhaDaParcela(*qrPadrao, cd) < 0) {
                MostrarMensagem(QStringLiteral("Esta parcela não está mais em aberto"));
                return;
            }
        }
        const int linha = linhaDaParcela(*qrPadrao, cd);
        if (linha < 0)
            return;
        const LinhaCrediario dados = linhaDoModelo(*qrPadrao, linha);

        TfrmRecebCred recebimento(m_conexao, m_caixa, m_usuario, this);
        recebimento.SaldoAnterior = m_totais.principal.value_or(Decimal());
        recebimento.Edit1->setText(m_cliente);
        recebimento.Edit2->setText(Edit2->text());
        recebimento.Edit3->setText(Edit3->text());
        if (!recebimento.abrirParcela(codigoOitoDigitos(cd), dados)) {
            MostrarMensagem(QStringLiteral("Esta parcela não está mais em aberto"));
            atualizar();
            return;
        }
        ExibirModal(recebimento);
        atualizar();
    });
}

// Needs no selected row, since the payment window gets the customer's totals. If the list shows
// 300,00 and conferirTotal now gives 200,00, atualizar renews m_totais first, so the window does
// not open on the old figure.
void TfrmConsultaCrediario::receberMultiplo()
{
    protegido(QStringLiteral("Erro ao receber as contas"), [this] {
        if (!clienteListado())
            return;
        if (m_consulta.conferirTotal(m_cliente) != m_totais.comJuros)
            atualizar();
        TfrmPagParcial pagamento(m_conexao, m_caixa, m_usuario, this);
        pagamento.abrir(m_cliente, Edit2->text(), Edit3->text(), m_totais.comJuros.value_or(Decimal()),
                        m_totais.principal.value_or(Decimal()));
        ExibirModal(pagamento);
        atualizar();
    });
}

void TfrmConsultaCrediario::cadastroCliente()
{
    // The register opens on the console's customer; the console is not reloaded.
    TfrmCadClientes cadastro(m_conexao, m_caixa, this);
    cadastro.abrirCliente(codigoOitoDigitos(Edit1->text().trimmed()));
    ExibirModal(cadastro);
}

void TfrmConsultaCrediario::imprimir()
{
    const QString opcao = PedirTexto(QStringLiteral("Tipo de relatório"), QStringLiteral("1 - Simples       2 - Detalhado"),
                                     QStringLiteral("1"), QStringLiteral("Corvantel - Pesquisa"))
                              .trimmed();
    if (opcao != QLatin1String("1") && opcao != QLatin1String("2")) {
        MostrarMensagem(QStringLiteral("Informe uma opção válida"));
        return;
    }
    // Just the simple report needs rows in the list; the detailed one goes ahead without them.
    if (opcao == QLatin1String("1") && (Edit1->text().trimmed().isEmpty() || qrPadrao->rowCount() == 0))
        return;
    protegido(QStringLiteral("Erro ao imprimir o relatório"), [&] {
        // The report is of the customer listed, valued at the same date as the list.
        const QDate hoje = m_consulta.hoje();
        if (opcao == QLatin1String("2")) {
            TfrmRelDetVendasCred relatorio(m_conexao, m_caixa);
            relatorio.definirCliente(m_cliente, hoje);
            relatorio.definirLegendas(m_cliente, Edit2->text(), m_totais);
            relatorio.visualizar();
        } else if (cbCupom->isChecked()) {
            TfrmRelContaCliCupom relatorio(m_conexao, m_caixa);
            relatorio.definirCliente(m_cliente, hoje);
            relatorio.dialogoImpressao = false;
            qrPadrao->buscarTudo(); // the slip is as long as the whole list
            relatorio.definirAlturaPagina(TfrmRelContaCliCupom::alturaPagina(qrPadrao->rowCount()));
            relatorio.visualizar();
        } else {
            TfrmRelContaCli relatorio(m_conexao, m_caixa);
            relatorio.definirCliente(m_cliente, hoje);
            relatorio.visualizar();
        }
    });
}

// The selection is tested first, so no authorisation is asked when there is nothing to change.
// Each change asks anew, and the list is read again even if the window was closed without altering
// anything.
void TfrmConsultaCrediario::alterarParcela()
{
    const QString cd = parcelaSelecionada();
    if (cd.isEmpty())
        return;
    // The supervisor dialog keeps the title it showed last.
    if (!PedirAutorizacao(QString()).aprovada())
        return;
    protegido(QStringLiteral("Erro ao alterar a parcela"), [&] {
        TfrmAlteraCrediario janela(m_conexao, this);
        janela.Edit1->setText(Edit1->text());
        janela.Edit2->setText(Edit2->text());
        janela.Edit3->setText(Edit3->text());
        if (janela.abrirParcela(codigoOitoDigitos(cd)))
            ExibirModal(janela);
        else
            MostrarMensagem(QStringLiteral("Esta parcela não está mais em aberto"));
        atualizar();
    });
}

// Two dialogs must both end with 1 before anything is posted: the authorisation, then the entry of
// text and amount. A code that is not a number, an empty one included, ends the action without a
// message.
void TfrmConsultaCrediario::lancarConta()
{
    bool numero = false;
    Edit1->text().trimmed().toLongLong(&numero);
    if (!numero)
        return;
    protegido(QStringLiteral("Erro ao lançar na conta"), [this] {
        if (!clienteListado())
            return;
        std::unique_ptr<TfrmAutorizaAd> temporaria;
        // A window already held in frmAutorizaAd is reused and stays alive; otherwise temporaria
        // owns one until this action ends.
        TfrmAutorizaAd *autoriza = frmAutorizaAd;
        if (!autoriza) {
            temporaria = std::make_unique<TfrmAutorizaAd>(m_conexao, this);
            autoriza = temporaria.get();
        }
        // A reused window could still hold the password typed the last time.
        autoriza->edSenha->clear();
        if (ExibirModal(*autoriza) != 1)
            return;
        TfrmLancamento lancamento(this);
        if (ExibirModal(lancamento) != 1)
            return;
        const std::optional<Decimal> valor = lancamento.valor();
        // No amount, zero and negative amounts are refused: 0,00 is rejected and 0,01 goes
        // through.
        if (!valor || *valor <= Decimal()) {
            MostrarMensagem(QStringLiteral("Valor invalído para este lançamento"));
            return;
        }
        const QDateTime agora = Ambiente::agora();
        // Posted to m_cliente, whom clienteListado has matched with Edit1. The day comes from
        // m_consulta, like the list's, and just the time of day from the clock.
        lancarAdiantamento(m_conexao, m_cliente, lancamento.texto(), *valor, m_consulta.hoje(), agora.time());
        atualizar();
    });
}

// The keys call the methods directly, not through the buttons, so F2 has to ask whether its button
// was hidden by abrir. Keys not listed, Esc among them, go on to QDialog, which closes the window
// on Esc.
void TfrmConsultaCrediario::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_F2:
        if (!btLancarConta->isHidden())
            lancarConta();
        return;
    case Qt::Key_F3:
        pesquisarCliente();
        return;
    case Qt::Key_F5:
        receberParcela();
        return;
    case Qt::Key_F6:
        receberMultiplo();
        return;
    case Qt::Key_F8:
        detalhesVenda();
        return;
    case Qt::Key_F11:
        alterarParcela();
        return;
    case Qt::Key_F10:
    case Qt::Key_F12:
        historico();
        return;
    case Qt::Key_F7:
        return;
    case Qt::Key_F9:
        cadastroCliente();
        return;
    default:
        break;
    }
    QDialog::keyPressEvent(e);
}

// Enter in the grid receives the selected instalment and is consumed, so neither the table nor the
// dialog handles it as well. Events not consumed here go on to the base class.
bool TfrmConsultaCrediario::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == Edit1) {
        if (saidaDoCodigo(this, evento, [this] { sairCodigo(); }))
            return true;
    } else if (objeto == DBGrid1 && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            receberParcela();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
