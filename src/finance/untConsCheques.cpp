/*
 * Lists received cheques not yet cashed and lets the user mark one as cashed. Each choice of list
 * goes through listar, which picks query and parameters by ListaCheques and then sets titles,
 * widths and the current row again. The first show lists the due cheques and reads both totals;
 * the checkbox and the filter buttons change only the list. Cashing takes the code from the hidden
 * COD column of the current row, updates the database and refreshes the list.
 */
#include "finance/untConsCheques.h"

#include "finance/regras/ModeloVencimentos.h"

#include "platform/Ambiente.h"
#include "platform/ModeloConsulta.h"
#include "platform/relatorio/Formato.h"
#include "shell/GradeSombreada.h"
#include "shell/untAppException.h"
#include "shell/untInfData.h"
#include "shell/untRotinas.h"

#include <QCheckBox>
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

const QString FormatoTotalCheques = QStringLiteral("R$ #,##0.00");

// An absent sum is shown as zero, not as a blank label.
QString total(const std::optional<Decimal> &v) { return rel::formatarNumero(v.value_or(Decimal()), FormatoTotalCheques); }

} // namespace

TfrmConsCheques::TfrmConsCheques(fb::Conexao &conexao, QWidget *parent) : QDialog(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("frmConsCheques"));
    setWindowTitle(QStringLiteral("Corvantel - Consulta de Cheques em mãos"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 0);

    auto *filtros = new QHBoxLayout;
    ckApenasVencidos = new QCheckBox(QStringLiteral("Apenas vencidos"), this);
    ckApenasVencidos->setObjectName(QStringLiteral("ckApenasVencidos"));
    ckApenasVencidos->setChecked(true);
    edInicio = new QLineEdit(this);
    edInicio->setObjectName(QStringLiteral("edInicio"));
    edFim = new QLineEdit(this);
    edFim->setObjectName(QStringLiteral("edFim"));
    const QDate hoje = Ambiente::hoje();
    // Both dates start locked because the checkbox starts ticked; ckApenasVencidosClick unlocks
    // them.
    for (QLineEdit *e : {edInicio, edFim}) {
        e->setInputMask(QStringLiteral("99/99/9999"));
        e->setMaximumWidth(100);
        e->setEnabled(false);
    }
    // The suggested period goes from 15 days back to 7 days ahead: on 20 March it starts at 05/03
    // and ends at 27/03. Two-digit days and months fill the input mask exactly.
    edInicio->setText(hoje.addDays(-15).toString(QStringLiteral("dd/MM/yyyy")));
    edFim->setText(hoje.addDays(7).toString(QStringLiteral("dd/MM/yyyy")));
    btAplicar = new QPushButton(QStringLiteral("&Aplicar"), this);
    btAplicar->setObjectName(QStringLiteral("btAplicar"));
    btMostrarTodos = new QPushButton(QStringLiteral("&Mostrar todos"), this);
    btMostrarTodos->setObjectName(QStringLiteral("btMostrarTodos"));
    filtros->addWidget(ckApenasVencidos);
    filtros->addWidget(edInicio);
    filtros->addWidget(new QLabel(QStringLiteral("a"), this));
    filtros->addWidget(edFim);
    filtros->addWidget(btAplicar);
    filtros->addStretch(1);
    filtros->addWidget(btMostrarTodos);
    v->addLayout(filtros);

    grdCheques = new QTableView(this);
    grdCheques->setObjectName(QStringLiteral("grdCheques"));
    m_lista = new ModeloVencimentos(QStringLiteral("BOMPARA"), this);
    grdCheques->setModel(m_lista);
    grdCheques->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdCheques->setSelectionMode(QAbstractItemView::SingleSelection);
    grdCheques->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdCheques->verticalHeader()->setDefaultSectionSize(22);
    grdCheques->verticalHeader()->setFixedWidth(14);
    grdCheques->horizontalHeader()->setStretchLastSection(true);
    sombrearLinhas(grdCheques, QColor(233, 231, 191));
    v->addWidget(grdCheques, 1);

    auto *rodape = new QHBoxLayout;
    lbTotalGeral = new QLabel(this);
    lbTotalGeral->setObjectName(QStringLiteral("lbTotalGeral"));
    lbTotalVencidos = new QLabel(this);
    lbTotalVencidos->setObjectName(QStringLiteral("lbTotalVencidos"));
    QPalette vermelho = lbTotalVencidos->palette();
    vermelho.setColor(QPalette::WindowText, Qt::red);
    lbTotalVencidos->setPalette(vermelho);
    btDescontar = new QPushButton(QStringLiteral("&Descontar [F5]"), this);
    btDescontar->setObjectName(QStringLiteral("btDescontar"));
    btFechar = new QPushButton(QStringLiteral("&Fechar [ESC]"), this);
    btFechar->setObjectName(QStringLiteral("btFechar"));
    rodape->addWidget(new QLabel(QStringLiteral("Total Geral:"), this));
    rodape->addWidget(lbTotalGeral);
    rodape->addSpacing(16);
    rodape->addWidget(new QLabel(QStringLiteral("Total dos cheques vencidos:"), this));
    rodape->addWidget(lbTotalVencidos);
    rodape->addStretch(1);
    rodape->addWidget(btDescontar);
    rodape->addWidget(btFechar);
    v->addLayout(rodape);
    // Push buttons in a QDialog are auto-default, so Enter in a date field would otherwise click
    // one of them.
    for (QPushButton *b : {btAplicar, btMostrarTodos, btDescontar, btFechar})
        b->setAutoDefault(false);

    auto *barra = new QStatusBar(this);
    barra->setSizeGripEnabled(false);
    lbStatus = new QLabel(QStringLiteral("Todas os cheques vencidos"), barra);
    lbStatus2 = new QLabel(QStringLiteral("0"), barra);
    barra->addWidget(lbStatus, 1);
    barra->addWidget(lbStatus2);
    v->addWidget(barra);

    // clicked, unlike toggled, is not emitted by setChecked, so changing the box from code runs no
    // query.
    connect(ckApenasVencidos, &QCheckBox::clicked, this, &TfrmConsCheques::ckApenasVencidosClick);
    connect(btAplicar, &QPushButton::clicked, this, &TfrmConsCheques::btAplicarClick);
    connect(btMostrarTodos, &QPushButton::clicked, this, &TfrmConsCheques::btMostrarTodosClick);
    connect(btDescontar, &QPushButton::clicked, this, &TfrmConsCheques::btDescontarClick);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::close);
    resize(940, 540);
}

void TfrmConsCheques::listar(ListaCheques lista, const QDate &inicio, const QDate &fim)
{
    try {
        m_lista->abrir(m_conexao, sqlListaCheques(lista), parametrosCheques(lista, Ambiente::hoje(), inicio, fim));
        // Set only after the query has opened, so a failure leaves listaAtual() at the previous
        // kind.
        m_listaAtual = lista;
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Erro ao consultar os cheques"), e);
        return;
    }
    static const QHash<QString, QString> titulos{
        {QStringLiteral("CLIENTE"), QStringLiteral("Cliente")}, {QStringLiteral("NOME"), QStringLiteral("Nome")},
        {QStringLiteral("CONTROLE"), QStringLiteral("Titular")}, {QStringLiteral("BANCO"), QStringLiteral("Banco")},
        {QStringLiteral("AGENCIA"), QStringLiteral("Agência")}, {QStringLiteral("CONTA"), QStringLiteral("Conta")},
        {QStringLiteral("CHEQUE"), QStringLiteral("Cheque")},   {QStringLiteral("BOMPARA"), QStringLiteral("Bom para")},
        {QStringLiteral("VALOR"), QStringLiteral("Valor")}};
    // Done after each opening, once the model has the query's columns; a column with no entry in
    // titulos, such as COD, keeps its own name.
    for (const QString &c : m_lista->colunas())
        m_lista->definirTitulo(c, titulos.value(c, c));
    // Hidden but still in the model: btDescontarClick reads the cheque's code from it.
    grdCheques->setColumnHidden(m_lista->coluna(QStringLiteral("COD")), true);
    static const QHash<QString, int> larguras{{QStringLiteral("CLIENTE"), 80}, {QStringLiteral("NOME"), 200},
                                              {QStringLiteral("CONTROLE"), 140}, {QStringLiteral("BANCO"), 60},
                                              {QStringLiteral("AGENCIA"), 70}, {QStringLiteral("CONTA"), 80},
                                              {QStringLiteral("CHEQUE"), 90}, {QStringLiteral("BOMPARA"), 85}};
    for (auto it = larguras.cbegin(); it != larguras.cend(); ++it)
        grdCheques->setColumnWidth(m_lista->coluna(it.key()), it.value());
    // Makes the first cheque current so F5 has a row to act on; an empty list has no index to set.
    if (m_lista->rowCount() > 0)
        grdCheques->setCurrentIndex(m_lista->index(0, 1));
}

void TfrmConsCheques::FormShow()
{
    // listar handles its own errors and returns, so the totals are still read when the list fails.
    listar(ListaCheques::Vencidos);
    try {
        const TotaisCheques t = totaisCheques(m_conexao, Ambiente::hoje());
        lbTotalGeral->setText(total(t.geral));
        lbTotalVencidos->setText(total(t.vencidos));
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Erro ao somar os cheques"), e);
    }
}

void TfrmConsCheques::ckApenasVencidosClick()
{
    const bool apenas = ckApenasVencidos->isChecked();
    edInicio->setEnabled(!apenas);
    edFim->setEnabled(!apenas);
    if (apenas)
        listar(ListaCheques::Vencidos);
}

void TfrmConsCheques::btAplicarClick()
{
    // While the box is ticked the dates are locked, so there is no period to apply.
    if (ckApenasVencidos->isChecked())
        return;
    // The mask limits the input to digits, not to real dates, so each text is converted and
    // tested. Focus goes to the start when it fails, even if both do, and to the end only when the
    // start is good.
    const auto inicio = converterData(edInicio->text());
    const auto fim = converterData(edFim->text());
    if (!inicio || !fim) {
        MostrarMensagem(QStringLiteral("Não é uma data válida"));
        (inicio ? edFim : edInicio)->setFocus(Qt::OtherFocusReason);
        return;
    }
    listar(ListaCheques::Periodo, *inicio, *fim);
}

void TfrmConsCheques::btMostrarTodosClick() { listar(ListaCheques::Todos); }

void TfrmConsCheques::btDescontarClick()
{
    const QModelIndex i = grdCheques->currentIndex();
    if (!m_lista->aberto() || m_lista->rowCount() == 0)
        return;
    // With rows but no current index, the first row is taken.
    const int linha = i.isValid() ? i.row() : 0;
    // Read before the question is shown, so the code belongs to the row chosen when the command
    // was given.
    const QString cod = m_lista->valor(linha, QStringLiteral("COD")).toString();
    if (MostrarMensagem(QStringLiteral("Descontar cheque?"), {}, {}, TipoMensagem::Pergunta, BotaoPadrao::Sim) != mrSim)
        return;
    try {
        // False leads to a message, not an exit: the list is refreshed either way, so a stale row
        // does not stay. An exception skips the refresh.
        if (!descontarCheque(m_conexao, cod))
            MostrarMensagem(QStringLiteral("Este cheque não está mais em mãos"));
        m_lista->atualizar(); // the totals stay as they were read when the window opened
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível descontar o cheque"), e);
    }
}

void TfrmConsCheques::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Later show events skip this, so the totals are read once per dialog.
    if (!m_mostrada) {
        m_mostrada = true;
        FormShow();
    }
}

void TfrmConsCheques::keyPressEvent(QKeyEvent *e)
{
    // F5 with Shift, Ctrl or Alt goes on to QDialog; plain F5 runs the same code as the button,
    // confirmation included.
    if (e->modifiers() == Qt::NoModifier && e->key() == Qt::Key_F5) {
        btDescontarClick();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}
