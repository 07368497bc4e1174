#include "credit/untContCobranca.h"

#include "credit/regras/Cobranca.h"
#include "credit/GradeCobranca.h"
#include "credit/untEmCobrancaCred.h"
#include "credit/untRelClientesCobranca.h"
#include "credit/untRelSPCInclusao.h"
#include "platform/Ambiente.h"
#include "platform/FormatoBR.h"
#include "platform/relatorio/Formato.h"
#include "shell/Controles.h"
#include "shell/GradeSombreada.h"
#include "shell/untAppException.h"
#include "shell/untDados.h"
#include "shell/untGradientGauge.h"
#include "shell/untMenu.h"
#include "shell/untPesCli.h"
#include "shell/untRotinas.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Each entry gives the result column, its caption, its width and an optional number mask. The
// handlers also read STATUS, CLT and DT, which have no grid column, so both list queries must
// still return them.
std::vector<ColunaLista> colunasCobranca()
{
    const QString numero = QStringLiteral("#,##0.00");
    return {
        {QStringLiteral("CD"), QStringLiteral("CD"), 75, {}},
        {QStringLiteral("DOCUMENTO"), QStringLiteral("DOCUMENTO"), 90, {}},
        {QStringLiteral("NOME"), QStringLiteral("NOME"), 230, {}},
        {QStringLiteral("VCM"), QStringLiteral("Vencimento"), 80, {}},
        {QStringLiteral("ATS"), QStringLiteral("Atraso"), 70, QStringLiteral("00 Dias")},
        {QStringLiteral("VALOR"), QStringLiteral("VALOR"), 75, numero},
        {QStringLiteral("JUROS"), QStringLiteral("JUROS"), 70, numero},
        {QStringLiteral("VCJ"), QStringLiteral("Corrigido"), 80, numero},
    };
}

// Trimming matters because the result is compared with "S" and passed on as a customer or
// instalment code, where trailing blanks would make it differ.
QString texto(const ModeloConsulta &m, int linha, const char *coluna)
{
    return m.valor(linha, QString::fromLatin1(coluna)).toString().trimmed();
}

QString dataTexto(const ModeloConsulta &m, int linha, const char *coluna)
{
    return rel::formatarData(m.valor(linha, QString::fromLatin1(coluna)).toDate());
}

} // namespace

// The data module must exist before this runs, since dmDados is dereferenced to obtain the
// connection and cash box.
TfrmContCobranca::TfrmContCobranca(QWidget *parent) : TfrmContCobranca(dmDados->BDCorvantel, dmDados->caixa(), parent) {}

// The connection is kept by reference and also serves the reports and the letter window opened
// from here, so it must outlive this dialog.
TfrmContCobranca::TfrmContCobranca(fb::Conexao &conexao, QString caixa, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      m_conexao(conexao), m_caixa(std::move(caixa))
{
    setObjectName(QStringLiteral("frmContCobranca"));
    setWindowTitle(QStringLiteral("Corvantel - Controle de Cobrança e Negativação"));
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(12);
    setFont(f);
    const QColor azul(0, 0, 255), marinho(0, 0, 128);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(8, 8, 8, 8);
    v->addWidget(criarTitulo(this, QStringLiteral("Opções para controle de cobrança e negaticação"), azul, marinho, 22, 13));
    auto *ho = new QHBoxLayout;
    auto spin = [this](const char *nome, int valor) {
        auto *s = new QSpinBox(this);
        s->setObjectName(QString::fromLatin1(nome));
        s->setRange(0, 99999);
        s->setValue(valor);
        return s;
    };
    // These starting values are what the first load uses: FormShow lists delays bounded by 60 and
    // 90 until the user changes them and applies.
    spI = spin("spI", 60);
    spF = spin("spF", 90);
    btAplicar = new QPushButton(QStringLiteral("&Aplicar"), this);
    btImprimirLista = new QPushButton(QStringLiteral("Imprimir Lista de clientes"), this);
    rbTodos = new QRadioButton(QStringLiteral("Todos os clientes - F2"), this);
    rbEscolher = new QRadioButton(QStringLiteral("Escolher cliente - F3"), this);
    // Matches the empty m_cliente of a new window; the checked option and the filter have to tell
    // the same story.
    rbTodos->setChecked(true);
    auto *grupo = new QButtonGroup(this);
    grupo->addButton(rbTodos);
    grupo->addButton(rbEscolher);
    ho->addWidget(new QLabel(QStringLiteral("Atraso Mín:"), this));
    ho->addWidget(spI);
    ho->addWidget(new QLabel(QStringLiteral("Atraso Max:"), this));
    ho->addWidget(spF);
    ho->addWidget(btAplicar);
    ho->addWidget(btImprimirLista);
    ho->addSpacing(20);
    ho->addWidget(rbTodos);
    ho->addWidget(rbEscolher);
    ho->addStretch(1);
    v->addLayout(ho);

    v->addWidget(criarTitulo(this, QStringLiteral("Detalhes do parcelamento"), azul, marinho, 22, 13));
    qrPadrao = new ModeloColunas(colunasCobranca(), this);
    // Negative-listed instalments in red.
    qrPadrao->corDaLinha = [this](int linha) -> std::optional<QColor> {
        if (texto(*qrPadrao, linha, "STATUS") == QLatin1String("S"))
            return QColor(Qt::red);
        return std::nullopt;
    };
    DBGrid1 = criarGradeColunas(this, qrPadrao);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    ordenacao = new OrdenacaoPorTitulo(DBGrid1, qrPadrao);
    v->addWidget(DBGrid1, 1);

    auto *hb = new QHBoxLayout;
    auto botao = [this, hb](const char *nome, const char *legenda) {
        auto *b = new QPushButton(QString::fromUtf8(legenda), this);
        b->setObjectName(QString::fromLatin1(nome));
        // QDialog lets Enter press auto-default buttons. Turning that off keeps a stray Enter from
        // starting a negative listing or filling the collection list.
        b->setAutoDefault(false);
        hb->addWidget(b);
        return b;
    };
    SpeedButton2 = botao("SpeedButton2", "&Negativar");
    btNegativarTodos = botao("btNegativarTodos", "&Negativar Todos [F5]");
    btNegativarTodos->setEnabled(false);
    SpeedButton3 = botao("SpeedButton3", "Add. a Lista de Cobrança");
    btParcial = botao("btParcial", "Adc. Todos a Lista de Cobrança [F6]");
    btImprimirCobrancas = botao("btImprimirCobrancas", "Imprimir Cobranças");
    hb->addStretch(1);
    btFechar = botao("btFechar", "&Fechar [ESC]");
    v->addLayout(hb);

    connect(btAplicar, &QPushButton::clicked, this, &TfrmContCobranca::btAplicarClick);
    connect(btImprimirLista, &QPushButton::clicked, this, &TfrmContCobranca::btImprimirListaClick);
    // The clicked signal fires for the user or for click(), but not for setChecked, so the two
    // handlers can set the radio buttons themselves without being run again.
    connect(rbTodos, &QRadioButton::clicked, this, &TfrmContCobranca::todosClientes);
    connect(rbEscolher, &QRadioButton::clicked, this, &TfrmContCobranca::escolhercliente);
    connect(SpeedButton2, &QPushButton::clicked, this, &TfrmContCobranca::SpeedButton2Click);
    connect(SpeedButton3, &QPushButton::clicked, this, &TfrmContCobranca::SpeedButton3Click);
    connect(btParcial, &QPushButton::clicked, this, &TfrmContCobranca::btParcialClick);
    connect(btImprimirCobrancas, &QPushButton::clicked, this, &TfrmContCobranca::btImprimirCobrancasClick);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::reject);
    resize(1000, 600);
}

// Show events recur, for instance when a minimised window is restored. The flag makes the opening
// work run once; without it each return to the window would empty the collection list again. It is
// set before FormShow so that a show event arriving meanwhile doesn't start it twice.
void TfrmContCobranca::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!m_mostrada) {
        m_mostrada = true;
        FormShow();
    }
}

// The instalments are loaded before the collection list is emptied. If the emptying fails, the
// error is reported and the loaded list stays on the screen.
void TfrmContCobranca::FormShow()
{
    abrir(QString::fromLatin1(kSqlAtrasadosTodos));
    try {
        esvaziarListaCobranca(m_conexao);
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível esvaziar a lista de cobrança"), e);
    }
}

// Both statements share the parameters dt, i and f; CLI is added only when a customer is set and
// the text names :CLI. With the starting values and all customers, three parameters go out, with i
// = 60 and f = 90; with a customer chosen, four do.
void TfrmContCobranca::abrir(const QString &sql)
{
    QVariantHash p{{QStringLiteral("dt"), Ambiente::hoje()},
                   {QStringLiteral("i"), spI->value()},
                   {QStringLiteral("f"), spF->value()}};
    if (!m_cliente.isEmpty() && sql.contains(QLatin1String(":CLI")))
        p.insert(QStringLiteral("CLI"), m_cliente);
    qrPadrao->abrir(m_conexao, sql, p);
}

// Returns -1 when there is no open list or no row, which callers test before acting. With rows but
// no current cell it returns 0, so the action then applies to the first instalment.
int TfrmContCobranca::linhaAtual() const
{
    if (!qrPadrao->aberto() || qrPadrao->rowCount() == 0)
        return -1;
    const QModelIndex i = DBGrid1->currentIndex();
    return i.isValid() ? i.row() : 0;
}

// Reruns the statement the model already holds with the present spin box values. SpeedButton2Click
// also uses it to refresh the list after a listing attempt.
void TfrmContCobranca::btAplicarClick()
{
    // The customer filter and the sort chosen stay.
    abrir(qrPadrao->aberto() ? qrPadrao->sql() : QString::fromLatin1(kSqlAtrasadosTodos));
}

void TfrmContCobranca::todosClientes()
{
    rbTodos->setChecked(true);
    // Cleared along with the change of statement, so that a later customer query can't pick up the
    // previous code.
    m_cliente.clear();
    abrir(QString::fromLatin1(kSqlAtrasadosTodos));
}

// The click has already checked rbEscolher when this runs, so giving up the search must put the
// mark back by looking at m_cliente: empty means the full list is still shown, otherwise the
// earlier customer's.
void TfrmContCobranca::escolhercliente()
{
    const EscolhaPesquisa escolha = PesquisarCliente();
    if (!escolha) {
        // Nothing changes: the option shown follows the list.
        (m_cliente.isEmpty() ? rbTodos : rbEscolher)->setChecked(true);
        return;
    }
    rbEscolher->setChecked(true);
    // Must be stored before abrir, which reads it to bind :CLI.
    m_cliente = escolha->value(QStringLiteral("COD")).toString().trimmed();
    abrir(QString::fromLatin1(kSqlAtrasadosCliente));
}

// Goes from the selected row through the question to the database, then prints the bureau form and
// reloads the list. A row already marked "S" is answered from the grid without asking or writing.
void TfrmContCobranca::SpeedButton2Click()
{
    const int linha = linhaAtual();
    if (linha < 0)
        return;
    if (texto(*qrPadrao, linha, "STATUS") == QLatin1String("S")) {
        MostrarMensagem(mensagemNegativar(ResultadoNegativar::JaNegativada), {}, {}, TipoMensagem::Informacao);
        return;
    }
    if (MostrarMensagem(QStringLiteral("Negativar esta conta?"), {}, {}, TipoMensagem::Pergunta, BotaoPadrao::Sim) != mrSim)
        return;
    // The form below is filled from these copies, taken before the database call, rather than from
    // the model afterwards.
    const QString cd = texto(*qrPadrao, linha, "CD");
    const QString clt = texto(*qrPadrao, linha, "CLT");
    const QString dt = dataTexto(*qrPadrao, linha, "DT");
    const QString vcm = dataTexto(*qrPadrao, linha, "VCM");
    const Decimal valor = qrPadrao->valor(linha, QStringLiteral("VALOR")).value<Decimal>();

    ResultadoNegativar r;
    try {
        r = negativar(m_conexao, cd);
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível negativar a conta"), e);
        return;
    }
    // The grid may be older than the database, so the rule's own answer decides. Any other result
    // is explained and the list reloaded to show the present state.
    if (r != ResultadoNegativar::Negativada) {
        MostrarMensagem(mensagemNegativar(r), {}, {}, TipoMensagem::Informacao);
        btAplicarClick();
        return;
    }
    // Committed: the form is printed after.
    try {
        TfrmRelSPCInclusao ficha(m_conexao, m_caixa);
        ficha.definirCliente(clt);
        // The field names don't follow their contents: lbVencimento carries the contract code and
        // lbDoc the due date.
        ficha.lbDataCompra = QStringLiteral("DT. COMPRA: ") + dt;
        ficha.lbVencimento = QStringLiteral("CONTRATO: ") + cd;
        ficha.lbValor = QStringLiteral("VALOR: ") + formatarF(valor, 8);
        ficha.lbDoc = QStringLiteral("VENC.: ") + vcm;
        ficha.visualizar();
    } catch (const std::exception &e) {
        // A printing failure has its own message and doesn't undo the listing; the reload below
        // still runs.
        avisarErro(QStringLiteral("Não foi possível imprimir a ficha"), e);
    }
    btAplicarClick();
}

// What goes into the collection list is the customer's code, not the instalment's, because letters
// are written per customer.
void TfrmContCobranca::SpeedButton3Click()
{
    const int linha = linhaAtual();
    if (linha < 0)
        return;
    try {
        adicionarACobranca(m_conexao, {texto(*qrPadrao, linha, "CLT")});
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível incluir na lista de cobrança"), e);
    }
}

void TfrmContCobranca::btParcialClick()
{
    if (!qrPadrao->aberto())
        return;
    // The loop below counts rows, so the whole result is fetched first; otherwise customers
    // further down could be left out.
    qrPadrao->buscarTudo();
    QStringList clientes;
    for (int i = 0; i < qrPadrao->rowCount(); ++i)
        clientes << texto(*qrPadrao, i, "CLT");
    try {
        adicionarACobranca(m_conexao, clientes);
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível incluir na lista de cobrança"), e);
    }
}

// The letter window works on the same connection and reads the customers the two add buttons have
// put in the collection list.
void TfrmContCobranca::btImprimirCobrancasClick()
{
    TfrmEmCobrancaCred janela(m_conexao, m_caixa, this);
    ExibirModal(janela);
}

// Only the answer Sim gives the report with addresses; any other answer still prints, without
// them.
void TfrmContCobranca::btImprimirListaClick()
{
    const bool enderecos = MostrarMensagem(QStringLiteral("Imprimir endereços?"), {}, {}, TipoMensagem::Pergunta,
                                           BotaoPadrao::Sim) == mrSim;
    try {
        std::unique_ptr<TfrmRelClientesCobranca> rel =
            enderecos ? std::make_unique<TfrmRelClientesCobrancaEnd>(m_conexao, m_caixa)
                      : std::make_unique<TfrmRelClientesCobranca>(m_conexao, m_caixa);
        rel->abrir();
        // The rows come from the grid's model instead of a new query, so the report follows the
        // customer filter on the screen.
        rel->definirDados(tabelaDoModelo(*qrPadrao));
        rel->visualizar();
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível imprimir a lista"), e);
    }
}

// Keys go through click() so that they act exactly as the mouse does, including the check mark and
// the disabled state. Other keys reach QDialog, which turns ESC into reject.
void TfrmContCobranca::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_F2: rbTodos->click(); return;
    case Qt::Key_F3: rbEscolher->click(); return;
    case Qt::Key_F5: btNegativarTodos->click(); return; // shown disabled: nothing happens
    case Qt::Key_F6: btParcial->click(); return;
    default: break;
    }
    QDialog::keyPressEvent(e);
}
