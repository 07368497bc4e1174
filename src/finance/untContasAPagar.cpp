/*
 * Drives the two bill lists, open and paid, from one base window and adds the open list's own
 * actions. The first show runs the derived FormShow, which loads the list and totals without
 * filters; from then on btAplicarClick turns the boxes and fields into a mask, a list query and
 * total queries that share one parameter set. The totals' texts and parameters are kept, so
 * atualizar can read everything again after a bill was paid or edited. Changing a filter touches
 * only the stored filter; the grid follows at the next Aplicar.
 */
#include "finance/untContasAPagar.h"

#include "finance/regras/ModeloVencimentos.h"
#include "finance/untAlteraContaPagar.h"
#include "finance/untPagar.h"
#include "masterdata/untPesForn.h"
#include "platform/Ambiente.h"
#include "platform/ModeloConsulta.h"
#include "platform/relatorio/Formato.h"
#include "shell/GradeSombreada.h"
#include "shell/untAppException.h"
#include "shell/untAutoriza.h"
#include "shell/untInfData.h"
#include "shell/untMenu.h"
#include "shell/untPesquisa.h"
#include "shell/untRotinas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString FormatoTotal = QStringLiteral("R$ #,##0.00");

QString textoData(const QDate &d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

} // namespace

// Builds the window with every filter off. No query runs here, because the first load is the
// derived class's FormShow and a base constructor could not reach it.
TfrmListaContas::TfrmListaContas(SituacaoConta situacao, fb::Conexao &conexao, QWidget *parent)
    : QDialog(parent), m_situacao(situacao), m_conexao(conexao)
{
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 0);

    auto *filtros = new QHBoxLayout;
    auto *gbTipo = new QGroupBox(QStringLiteral("Tipo de Documento"), this);
    auto *lt = new QVBoxLayout(gbTipo);
    ckTodosTipos = new QCheckBox(QStringLiteral("Todos"), gbTipo);
    ckTodosTipos->setObjectName(QStringLiteral("ckTodosTipos"));
    cbTipo = new QComboBox(gbTipo);
    cbTipo->setObjectName(QStringLiteral("cbTipo"));
    cbTipo->addItems({QStringLiteral("BOLETO"), QStringLiteral("CHEQUE"), QStringLiteral("DUPLICATA"),
                      QStringLiteral("PROMISSORIA"), QString()});
    lt->addWidget(ckTodosTipos);
    lt->addWidget(cbTipo);

    auto *gbPeriodo = new QGroupBox(QStringLiteral("Período"), this);
    auto *lp = new QGridLayout(gbPeriodo);
    ckTodosPeriodo = new QCheckBox(QStringLiteral("Todos"), gbPeriodo);
    ckTodosPeriodo->setObjectName(QStringLiteral("ckTodosPeriodo"));
    edInicio = new QLineEdit(gbPeriodo);
    edInicio->setObjectName(QStringLiteral("edInicio"));
    edFim = new QLineEdit(gbPeriodo);
    edFim->setObjectName(QStringLiteral("edFim"));
    const QDate hoje = Ambiente::hoje();
    for (QLineEdit *e : {edInicio, edFim}) {
        e->setInputMask(QStringLiteral("99/99/9999"));
        e->setMaximumWidth(100);
    }
    // Default period from 15 days back to 7 days ahead: on 20/03 it reads 05/03 to 27/03. The mask
    // is set first, so that the texts fill its positions.
    edInicio->setText(textoData(hoje.addDays(-15)));
    edFim->setText(textoData(hoje.addDays(7)));
    lp->addWidget(ckTodosPeriodo, 0, 0, 1, 3);
    lp->addWidget(edInicio, 1, 0);
    lp->addWidget(new QLabel(QStringLiteral("a"), gbPeriodo), 1, 1);
    lp->addWidget(edFim, 1, 2);

    auto *gbForn = new QGroupBox(QStringLiteral("Fornecedor"), this);
    auto *lf = new QVBoxLayout(gbForn);
    ckTodosFornecedores = new QCheckBox(QStringLiteral("Todos"), gbForn);
    ckTodosFornecedores->setObjectName(QStringLiteral("ckTodosFornecedores"));
    edFornecedor = new QLineEdit(gbForn);
    edFornecedor->setObjectName(QStringLiteral("edFornecedor"));
    edFornecedor->setReadOnly(true);
    edFornecedor->setFocusPolicy(Qt::NoFocus);
    lf->addWidget(ckTodosFornecedores);
    lf->addWidget(edFornecedor);

    btAplicar = new QPushButton(QStringLiteral("&Aplicar"), this);
    btAplicar->setObjectName(QStringLiteral("btAplicar"));
    btAplicar->setAutoDefault(false);
    filtros->addWidget(gbTipo);
    filtros->addWidget(gbPeriodo);
    filtros->addWidget(gbForn, 1);
    filtros->addWidget(btAplicar, 0, Qt::AlignBottom);
    v->addLayout(filtros);

    grdContas = new QTableView(this);
    grdContas->setObjectName(QStringLiteral("grdContas"));
    // Only the open list names a due-date column to the model, for marking the overdue rows; the
    // paid list passes an empty name.
    m_lista = new ModeloVencimentos(situacao == SituacaoConta::Abertas ? QStringLiteral("VENCIMENTO") : QString(), this);
    grdContas->setModel(m_lista);
    grdContas->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdContas->setSelectionMode(QAbstractItemView::SingleSelection);
    grdContas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdContas->verticalHeader()->setDefaultSectionSize(22);
    grdContas->verticalHeader()->setFixedWidth(14);
    grdContas->horizontalHeader()->setStretchLastSection(true);
    sombrearLinhas(grdContas, QColor(233, 231, 191));
    m_ordenacao = new OrdenacaoPorTitulo(grdContas, m_lista);
    v->addWidget(grdContas, 1);

    m_rodape = new QWidget(this);
    auto *rodape = new QHBoxLayout(m_rodape);
    rodape->setContentsMargins(0, 0, 0, 0);
    lbTotal = new QLabel(m_rodape);
    lbTotal->setObjectName(QStringLiteral("lbTotal"));
    btFechar = new QPushButton(QStringLiteral("&Fechar [ESC]"), m_rodape);
    btFechar->setObjectName(QStringLiteral("btFechar"));
    btFechar->setAutoDefault(false);
    rodape->addWidget(new QLabel(situacao == SituacaoConta::Abertas ? QStringLiteral("Total Geral:")
                                                                   : QStringLiteral("Total:"),
                                 m_rodape));
    rodape->addWidget(lbTotal);
    rodape->addStretch(1);
    rodape->addWidget(btFechar);
    v->addWidget(m_rodape);

    auto *barra = new QStatusBar(this);
    barra->setSizeGripEnabled(false);
    lbStatus = new QLabel(barra);
    lbStatus->setObjectName(QStringLiteral("lbStatus"));
    lbMascara = new QLabel(barra);
    lbMascara->setObjectName(QStringLiteral("lbMascara"));
    lbMascara->setMinimumWidth(40);
    barra->addWidget(lbStatus, 1);
    barra->addWidget(lbMascara);
    v->addWidget(barra);

    // The boxes are ticked before the signals are connected, so no handler runs yet and the fields
    // have to be disabled by hand below.
    for (QCheckBox *c : {ckTodosTipos, ckTodosPeriodo, ckTodosFornecedores})
        c->setChecked(true);
    cbTipo->setEnabled(false);
    edInicio->setEnabled(false);
    edFim->setEnabled(false);
    connect(ckTodosTipos, &QCheckBox::toggled, this, [this](bool todos) {
        cbTipo->setEnabled(!todos);
        atualizarMascara();
    });
    connect(ckTodosPeriodo, &QCheckBox::toggled, this, [this](bool todos) {
        edInicio->setEnabled(!todos);
        edFim->setEnabled(!todos);
        atualizarMascara();
    });
    // clicked rather than toggled: the handler ticks the box again by code when no supplier was
    // picked, and toggled would make it run a second time.
    connect(ckTodosFornecedores, &QCheckBox::clicked, this, &TfrmListaContas::ckTodosFornecedoresClick);
    connect(btAplicar, &QPushButton::clicked, this, &TfrmListaContas::btAplicarClick);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::close);
    resize(900, 560);
}

TfrmListaContas::~TfrmListaContas() = default;

void TfrmListaContas::atualizarMascara()
{
    m_filtros.mascara = (ckTodosTipos->isChecked() ? 0 : FiltroContas::Tipo)
                        | (ckTodosPeriodo->isChecked() ? 0 : FiltroContas::Periodo)
                        | (ckTodosFornecedores->isChecked() ? 0 : FiltroContas::Fornecedor);
}

void TfrmListaContas::ckTodosFornecedoresClick()
{
    if (ckTodosFornecedores->isChecked()) {
        m_filtros.fornecedor.clear();
        m_filtros.nomeFornecedor.clear();
        edFornecedor->clear();
        atualizarMascara();
        return;
    }
    // Stays empty both when nothing is picked and when the search throws, so the two cases take
    // the same way out below.
    EscolhaPesquisa escolha;
    try {
        escolha = PesquisarFornecedor();
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Erro ao pesquisar o fornecedor"), e);
    }
    if (!escolha) {
        ckTodosFornecedores->setChecked(true); // no supplier: the filter stays off
        atualizarMascara();
        return;
    }
    m_filtros.fornecedor = escolha->value(QStringLiteral("COD")).toString().trimmed();
    m_filtros.nomeFornecedor = escolha->value(QStringLiteral("FANTASIA")).toString().trimmed();
    edFornecedor->setText(m_filtros.nomeFornecedor);
    atualizarMascara();
}

QString TfrmListaContas::codAtual() const
{
    const QModelIndex i = grdContas->currentIndex();
    // Without a current cell the first row counts as current, so paying and editing still have a
    // bill to work on; an empty list gives -1 and an empty code, on which both of them stop.
    const int linha = i.isValid() ? i.row() : (m_lista->rowCount() > 0 ? 0 : -1);
    return linha < 0 ? QString() : m_lista->valor(linha, QStringLiteral("COD")).toString();
}

void TfrmListaContas::abrirLista(const QString &sql, const QVariantHash &parametros)
{
    // A new ordering each time: the due date again, every title black.
    delete m_ordenacao;
    m_lista->abrir(m_conexao, sql, parametros);
    m_ordenacao = new OrdenacaoPorTitulo(grdContas, m_lista);
    static const QHash<QString, QString> titulos{
        {QStringLiteral("DOCUMENTO"), QStringLiteral("Documento")}, {QStringLiteral("PARCELA"), QStringLiteral("Parcela")},
        {QStringLiteral("TIPO"), QStringLiteral("Tipo")},           {QStringLiteral("HISTORICO"), QStringLiteral("Histórico")},
        {QStringLiteral("DATA"), QStringLiteral("Emissão")},        {QStringLiteral("PAGAMENTO"), QStringLiteral("Pagamento")},
        {QStringLiteral("VENCIMENTO"), QStringLiteral("Vencimento")}, {QStringLiteral("VALOR"), QStringLiteral("Valor")}};
    for (int c = 0; c < m_lista->columnCount(); ++c) {
        const QString nome = m_lista->colunas().at(c);
        m_lista->definirTitulo(nome, titulos.value(nome, nome));
        m_lista->setHeaderData(c, Qt::Horizontal, QColor(Qt::black), Qt::ForegroundRole);
    }
    // COD is hidden but must stay in every list query: codAtual reads it to tell which bill to pay
    // or edit.
    grdContas->setColumnHidden(m_lista->coluna(QStringLiteral("COD")), true);
    grdContas->setColumnWidth(m_lista->coluna(QStringLiteral("HISTORICO")), 240);
    if (m_lista->rowCount() > 0)
        grdContas->setCurrentIndex(m_lista->index(0, 1));
}

void TfrmListaContas::mostrarTotal(QLabel *rotulo, const QString &sql, const QVariantHash &parametros)
{
    // When the sum has no value a default Decimal is formatted, so the label is not left blank.
    rotulo->setText(rel::formatarNumero(somarContas(m_conexao, sql, parametros).value_or(Decimal()), FormatoTotal));
}

// Stores the text and parameters before running them, since atualizarTotais reads only these
// members. That call is virtual: in the open list it also runs the overdue total.
void TfrmListaContas::aplicarTotais(const QVariantHash &parametros)
{
    m_sqlTotal = sqlTotalContas(m_situacao, m_filtros.mascara);
    m_parametrosTotal = parametros;
    atualizarTotais();
}

void TfrmListaContas::atualizarTotais() { mostrarTotal(lbTotal, m_sqlTotal, m_parametrosTotal); }

void TfrmListaContas::btAplicarClick()
{
    atualizarMascara();
    // Works on a copy, so that a bad date leaves the type and dates of the last accepted filter in
    // m_filtros; only the mask has been refreshed by then.
    FiltrosContas f = m_filtros;
    f.tipo = cbTipo->currentText();
    // The dates are read only when the period filter is on, so half-typed ones do not matter
    // otherwise. If the first date is good the focus goes to the second, else to the first, also
    // when both are bad.
    if (f.mascara & FiltroContas::Periodo) {
        const auto inicio = converterData(edInicio->text());
        const auto fim = converterData(edFim->text());
        if (!inicio || !fim) {
            MostrarMensagem(QStringLiteral("Não é uma data válida"));
            (inicio ? edFim : edInicio)->setFocus(Qt::OtherFocusReason);
            return;
        }
        f.inicio = *inicio;
        f.fim = *fim;
    }
    m_filtros = f;
    try {
        const QVariantHash p = parametrosContas(f, Ambiente::hoje());
        abrirLista(sqlListaContas(m_situacao, f.mascara), p);
        aplicarTotais(p);
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Erro ao consultar as contas"), e);
        return;
    }
    // The panels change last: after a failed query they still carry the texts from before.
    lbStatus->setText(textoFiltroContas(m_situacao, f));
    lbMascara->setText(QString::number(f.mascara));
}

void TfrmListaContas::atualizar()
{
    try {
        // A list that was not opened has nothing to read again. The model repeats its last query,
        // which may be the one from FormShow or from the last Aplicar.
        if (m_lista->aberto())
            m_lista->atualizar();
        atualizarTotais();
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Erro ao consultar as contas"), e);
    }
}

void TfrmListaContas::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (m_mostrada)
        return;
    // Set before the load, so a failed first load is reported once and not tried again at each
    // later show; Aplicar can still load the list.
    m_mostrada = true;
    try {
        FormShow();
    } catch (const std::exception &erro) {
        avisarErro(QStringLiteral("Erro ao consultar as contas"), erro);
    }
}

void TfrmListaContas::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}

// ---- the open list -------------------------------------------------------------------------------

TfrmContasAPagar::TfrmContasAPagar(fb::Conexao &conexao, QWidget *parent)
    : TfrmListaContas(SituacaoConta::Abertas, conexao, parent)
{
    setObjectName(QStringLiteral("frmContasAPagar"));
    setWindowTitle(QStringLiteral("Corvantel - Consulta de Contas a vencer"));
    auto *rodape = static_cast<QHBoxLayout *>(m_rodape->layout());
    lbVencidas = new QLabel(m_rodape);
    lbVencidas->setObjectName(QStringLiteral("lbVencidas"));
    QPalette vermelho = lbVencidas->palette();
    vermelho.setColor(QPalette::WindowText, Qt::red);
    lbVencidas->setPalette(vermelho);
    // The base row is 0 caption, 1 total, 2 stretch, 3 Fechar. The gap, the caption and the
    // overdue total go in at 2, 3 and 4, which pushes the stretch to 5 and Fechar to 6.
    rodape->insertSpacing(2, 16);
    rodape->insertWidget(3, new QLabel(QStringLiteral("Total das contas vencidas:"), m_rodape));
    rodape->insertWidget(4, lbVencidas);
    btPagar = new QPushButton(QStringLiteral("&Pagar Conta [F5]"), m_rodape);
    btPagar->setObjectName(QStringLiteral("btPagar"));
    btPagar->setAutoDefault(false);
    // count() is 7 here, so the button lands at 6, just before Fechar.
    rodape->insertWidget(rodape->count() - 1, btPagar);
    connect(btPagar, &QPushButton::clicked, this, &TfrmContasAPagar::btPagarClick);
}

// The first view comes from the overdue query, while the totals are those of the current mask; the
// first Aplicar replaces it with the filtered open list.
void TfrmContasAPagar::FormShow()
{
    const QVariantHash p = parametrosContas({}, Ambiente::hoje());
    abrirLista(sqlListaVencidas(), p);
    aplicarTotais(p);
    lbStatus->setText(QStringLiteral("Todas as contas vecidas"));
    lbMascara->setText(QStringLiteral("0"));
}

void TfrmContasAPagar::aplicarTotais(const QVariantHash &parametros)
{
    // Has to come before the base call, which ends in the overridden atualizarTotais and there
    // runs this text.
    m_sqlVencidas = sqlTotalVencidas(m_filtros.mascara);
    TfrmListaContas::aplicarTotais(parametros);
}

void TfrmContasAPagar::atualizarTotais()
{
    TfrmListaContas::atualizarTotais();
    mostrarTotal(lbVencidas, m_sqlVencidas, m_parametrosTotal);
}

void TfrmContasAPagar::btPagarClick()
{
    const QString cod = codAtual();
    if (cod.isEmpty())
        return;
    try {
        // Read afresh from the database, because the bill may have been paid elsewhere since the
        // list was loaded; a bill that is gone or whose PAGO is not N only gets the message.
        const auto conta = lerContaPagar(m_conexao, cod);
        if (!conta || conta->PAGO != QLatin1String("N")) {
            MostrarMensagem(MensagemContaFechada);
        } else {
            TfrmPagar pagar(m_conexao, *conta, this);
            ExibirModal(pagar);
        }
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Erro ao pagar a conta"), e);
    }
    // Runs after a refusal or an error too, so the grid catches up with the state just found.
    atualizar();
}

void TfrmContasAPagar::editarParcela()
{
    const QString cod = codAtual();
    if (cod.isEmpty())
        return;
    // Approval comes before the edit window is even created; without it nothing is read again
    // either.
    if (!PedirAutorizacao(QStringLiteral("Alterar parcela")).aprovada())
        return;
    try {
        TfrmAlteraContaPagar alterar(m_conexao, cod, this);
        ExibirModal(alterar);
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Erro ao alterar a parcela"), e);
    }
    atualizar();
}

void TfrmContasAPagar::keyPressEvent(QKeyEvent *e)
{
    if (e->modifiers() == Qt::NoModifier) {
        if (e->key() == Qt::Key_F5) {
            btPagarClick();
            return;
        }
        if (e->key() == Qt::Key_F11) {
            editarParcela();
            return;
        }
    }
    TfrmListaContas::keyPressEvent(e);
}
