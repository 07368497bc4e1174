/*
 * Shows what a seller earned in a period as two lists, sale lines and paid instalments, with a
 * total for each and for both. The queries take seller, period and rate from members, not from the
 * controls: btAplicarClick copies the controls into the members, runs the queries and then sums
 * the lists. The first showing does this by itself after reading the rate, so values a launcher
 * sets through definirParametro are then replaced by what the fields hold. The sums are worked out
 * from the list models, so a list has to be opened before it counts.
 */
#include "finance/untConsultaComissoes.h"
#include "platform/TextoUtf8.h"

#include "credit/GradeCobranca.h"
#include "finance/untDetVendas.h"
#include "masterdata/untPesSimples.h"
#include "platform/relatorio/Formato.h"
#include "shell/Controles.h"
#include "shell/untAppException.h"
#include "shell/untRotinas.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Shared by the VALCOMISSAO column and the totals, so that a sum reads in the same form as the
// amounts it adds up.
const QString MascaraTotalComissoes = QStringLiteral("R$ #,##0.00");

// The sum of a column of amounts already rounded to the cent, over every row; an empty value
// counts 0. The total is thus the sum of what the grid shows.
Decimal somar(ModeloColunas *modelo, const QString &coluna)
{
    Decimal total;
    // A list that was not opened sums to zero, so the totals can be worked out even when a query
    // failed or has not run yet.
    if (!modelo->aberto())
        return total;
    // The loop is bounded by rowCount(), so the remaining rows are fetched first; without this,
    // rows not yet read would be missing from the sum.
    modelo->buscarTudo();
    for (int i = 0; i < modelo->rowCount(); ++i) {
        // A null leaves the sum as it is: 10.50, null and 4.25 give 14.75.
        const QVariant v = modelo->valor(i, coluna);
        if (!v.isNull())
            total += v.value<Decimal>();
    }
    return total;
}

QLineEdit *totalSomenteLeitura(QWidget *pai, const char *nome)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(true);
    // Keeps the Tab key and mouse clicks from giving focus to a field that only displays a result.
    e->setFocusPolicy(Qt::NoFocus);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(140);
    return e;
}

} // namespace

// Builds the controls and connects them without running a query; the data comes with the first
// show event. The widgets are given Qt parents, which delete them together with the window.
TfrmConsultaComissoes::TfrmConsultaComissoes(fb::Conexao &conexao, QWidget *parent)
    : QDialog(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("frmConsultaComissoes"));
    setWindowTitle(u("Corvantel - Consulta de Vendas"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 0);

    auto *topo = new QGridLayout;
    edVendedor = new QLineEdit(this);
    edVendedor->setObjectName(QStringLiteral("Edit1"));
    edVendedor->setMaximumWidth(90);
    edNome = new QLineEdit(this);
    edNome->setObjectName(QStringLiteral("Edit2"));
    // The seller can't be typed: code and name are filled together, by the pick list or by
    // definirTexto, so that they stay a pair.
    for (QLineEdit *e : {edVendedor, edNome}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    btPesquisar = botaoNomeado(this, u("..."), "btPesquisar");
    btPesquisar->setToolTip(u("Pesquisar vendedor - F3"));
    dtDe = new QDateEdit(this);
    dtDe->setObjectName(QStringLiteral("DateEdit1"));
    dtA = new QDateEdit(this);
    dtA->setObjectName(QStringLiteral("DateEdit2"));
    for (QDateEdit *d : {dtDe, dtA}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
    }
    btAplicar = botaoNomeado(this, u("&Aplicar"), "btAplicar");
    auto *de = new QLabel(u("&De"), this);
    // The buddy makes Alt+D on the label move the focus to the start date.
    de->setBuddy(dtDe);
    topo->addWidget(new QLabel(u("Vendedor"), this), 0, 0);
    topo->addWidget(new QLabel(u("Nome do Vendedor"), this), 0, 2);
    topo->addWidget(de, 0, 3);
    topo->addWidget(new QLabel(u("a"), this), 0, 4);
    topo->addWidget(edVendedor, 1, 0);
    topo->addWidget(btPesquisar, 1, 1);
    topo->addWidget(edNome, 1, 2);
    topo->addWidget(dtDe, 1, 3);
    topo->addWidget(dtA, 1, 4);
    topo->addWidget(btAplicar, 1, 5);
    topo->setColumnStretch(2, 1);
    v->addLayout(topo);

    pcComissoes = new QTabWidget(this);
    pcComissoes->setObjectName(QStringLiteral("pcComissoes"));
    auto *abaVendas = new QWidget(pcComissoes);
    auto *av = new QVBoxLayout(abaVendas);
    // The first text of each entry is the name the rows are read by, the second is the heading.
    // VENDA is read by btDetalhesClick and VALCOMISSAO by the totals, so renaming either here
    // means changing those lookups too.
    m_vendas = new ModeloColunas({{u("VENDA"), u("VENDA"), 80, {}},
                                    {u("DATA"), u("DATA"), 80, {}},
                                    {u("HORA"), u("HORA"), 65, {}},
                                    {u("FORMA"), u("FORMA"), 110, {}},
                                    {u("VALOR"), u("VALOR"), 90, u("#,##0.00")},
                                    {u("COMISSAO"), u("COMISSAO"), 80, u("0.00%")},
                                    {u("VALCOMISSAO"), u("VAL. COMISSÃO"), 110, MascaraTotalComissoes}},
                                   this);
    grdVendas = criarGradeColunas(abaVendas, m_vendas);
    grdVendas->setObjectName(QStringLiteral("grdVendas"));
    av->addWidget(grdVendas, 1);
    auto *totalVendas = new QHBoxLayout;
    lbTotalVendas = new QLabel(abaVendas);
    lbTotalVendas->setObjectName(QStringLiteral("lbTotalVendas"));
    totalVendas->addStretch(1);
    totalVendas->addWidget(new QLabel(u("Total das Vendas:"), abaVendas));
    totalVendas->addWidget(lbTotalVendas);
    av->addLayout(totalVendas);
    pcComissoes->addTab(abaVendas, u("Comissão na venda"));

    auto *abaParcelas = new QWidget(pcComissoes);
    auto *ap = new QVBoxLayout(abaParcelas);
    // COMISS is the column calculartotal adds up; the heading can change freely, the name cannot.
    m_parcelas = new ModeloColunas({{u("COD"), u("COD"), 80, {}},
                                      {u("NOME"), u("NOME"), 260, {}},
                                      {u("DATAPAGAMENTO"), u("DATA"), 80, {}},
                                      {u("VALOR"), u("VALOR"), 90, u("#,##0.00")},
                                      {u("COMISS"), u("COMISSÃO"), 90, u("#,##0.00")}},
                                     this);
    grdParcelas = criarGradeColunas(abaParcelas, m_parcelas);
    grdParcelas->setObjectName(QStringLiteral("grdParcelas"));
    ap->addWidget(grdParcelas, 1);
    pcComissoes->addTab(abaParcelas, u("Comissão no recebimento"));
    v->addWidget(pcComissoes, 1);

    auto *rodape = new QHBoxLayout;
    edComissoesVendas = totalSomenteLeitura(this, "edComissoesVendas");
    edComissoesParcelas = totalSomenteLeitura(this, "edComissoesParcelas");
    edTotalComissoes = totalSomenteLeitura(this, "edTotalComissoes");
    for (auto [rotulo, campo] : {std::pair{"Comissões das vendas:", edComissoesVendas},
                                 std::pair{"Comissões das parcelas:", edComissoesParcelas},
                                 std::pair{"Total das Comissões:", edTotalComissoes}}) {
        rodape->addWidget(new QLabel(u(rotulo), this));
        rodape->addWidget(campo);
    }
    rodape->addStretch(1);
    btDetalhes = botaoNomeado(this, u("Detalhes &Venda"), "btDetalhes");
    btFechar = botaoNomeado(this, u("&Fechar"), "btFechar");
    rodape->addWidget(btDetalhes);
    rodape->addWidget(btFechar);
    v->addLayout(rodape);

    barraDeStatus(this, v, u("pressione F3 para pesquisar vendedor..."));

    connect(btPesquisar, &QPushButton::clicked, this, &TfrmConsultaComissoes::btPesquisarClick);
    connect(btAplicar, &QPushButton::clicked, this, &TfrmConsultaComissoes::btAplicarClick);
    connect(btDetalhes, &QPushButton::clicked, this, &TfrmConsultaComissoes::btDetalhesClick);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::close);
    // Kept in a replaceable function, so that btDetalhesClick can be run without opening the real
    // window. The lambda holds this, so it must not be called after the window is gone.
    abrirDetalhe = [this](const QString &venda) { abrirDetalhesVenda(m_conexao, venda, this); };
    resize(900, 560);
}

QString TfrmConsultaComissoes::vendedor() const { return edVendedor->text().trimmed(); }

// Runs with the seller and period stored in the members; a change in the controls has no effect
// here until btAplicarClick has copied it.
void TfrmConsultaComissoes::abrirVendas()
{
    m_vendas->abrir(m_conexao, SqlComissoesVenda, parametrosComissoes(m_vendedor, m_inicio, m_fim));
}

void TfrmConsultaComissoes::abrirParcelas()
{
    QVariantHash p = parametrosComissoes(m_vendedor, m_inicio, m_fim);
    // The instalments take one parameter more than the sale lines, the rate, which FormShow reads.
    // Opened before the first showing, the list runs with a default-constructed rate, and FormShow
    // runs it again with the one it read.
    p.insert(QStringLiteral("TAXA"), QVariant::fromValue(m_taxaAPrazo));
    m_parcelas->abrir(m_conexao, SqlComissoesParcelas, p);
}

void TfrmConsultaComissoes::abrirTotal()
{
    const auto total = totalVendasVendedor(m_conexao, m_vendedor, m_inicio, m_fim);
    // When the query gives no total, a default Decimal is shown, so the label does not keep the
    // figure of an earlier period.
    lbTotalVendas->setText(rel::formatarNumero(total.value_or(Decimal()), MascaraTotalComissoes));
}

// Counts the sale lines alone and leaves the two partial totals untouched. It writes the same
// member and field as calculartotal, whose name differs by two letters, so whichever ran last
// decides what the grand total means.
void TfrmConsultaComissoes::calcaulartotal()
{
    m_totalComissoes = somar(m_vendas, QStringLiteral("VALCOMISSAO"));
    edTotalComissoes->setText(rel::formatarNumero(m_totalComissoes, MascaraTotalComissoes));
}

void TfrmConsultaComissoes::calculartotal()
{
    m_comissoesParcelas = somar(m_parcelas, QStringLiteral("COMISS"));
    edComissoesParcelas->setText(rel::formatarNumero(m_comissoesParcelas, MascaraTotalComissoes));
    m_comissoesVendas = somar(m_vendas, QStringLiteral("VALCOMISSAO"));
    edComissoesVendas->setText(rel::formatarNumero(m_comissoesVendas, MascaraTotalComissoes));
    m_totalComissoes = m_comissoesParcelas + m_comissoesVendas;
    edTotalComissoes->setText(rel::formatarNumero(m_totalComissoes, MascaraTotalComissoes));
}

void TfrmConsultaComissoes::btAplicarClick()
{
    // The members are set before any query runs, so that the three queries work on the same seller
    // and period.
    m_inicio = dtDe->date();
    m_fim = dtA->date();
    m_vendedor = vendedor();
    try {
        abrirVendas();
        abrirParcelas();
        abrirTotal();
    } catch (const std::exception &e) {
        avisarErro(u("Erro ao consultar as comissões"), e);
        // Leaves before the totals are worked out; lists opened before the failure stay open with
        // their new rows.
        return;
    }
    calculartotal();
}

void TfrmConsultaComissoes::FormShow()
{
    try {
        // The rate has to be read before the instalments are opened, because abrirParcelas passes
        // it as a parameter.
        m_taxaAPrazo = taxaComissaoAPrazo(m_conexao);
        abrirParcelas();
    } catch (const std::exception &e) {
        avisarErro(u("Erro ao consultar as comissões"), e);
    }
    // Runs even when the block above failed. It takes seller and period from the fields, so it
    // opens the instalments a second time, now with those values.
    btAplicarClick();
    // btAplicarClick skips the totals when a query fails; this call fills them in any case, from
    // the lists that are open.
    calculartotal();
}

void TfrmConsultaComissoes::btPesquisarClick()
{
    EscolhaPesquisa escolha;
    try {
        escolha = PesquisarSimples(CadastroSimples::Vendedores);
    } catch (const std::exception &e) {
        avisarErro(u("Erro ao pesquisar o vendedor"), e);
        return;
    }
    // A cancelled pick leaves the seller, the lists and the totals as they were.
    if (!escolha)
        return;
    edVendedor->setText(escolha->value(QStringLiteral("COD")).toString().trimmed());
    edNome->setText(escolha->value(QStringLiteral("NOME")).toString().trimmed());
    // The new seller takes effect at once, together with the dates the two date fields hold at
    // that moment, applied or not.
    btAplicarClick();
}

void TfrmConsultaComissoes::btDetalhesClick()
{
    // This is the current row of the sales grid, whichever tab is in front; with no current row
    // nothing opens.
    const QModelIndex i = grdVendas->currentIndex();
    if (!m_vendas->aberto() || !i.isValid())
        return;
    abrirDetalhe(m_vendas->valor(i.row(), QStringLiteral("VENDA")).toString().trimmed());
}

void TfrmConsultaComissoes::definirParametro(const QString &, const QString &nome, fb::Comando::Valor valor)
{
    // The three queries share the seller and the period.
    const QString n = nome.toUpper();
    // A parameter is taken only when both name and type fit: "di" with a date sets the start,
    // while "VEND" with a date goes on to the base class. The value is moved only in that last
    // branch, so the tests before it see it whole.
    if (n == QLatin1String("DI") && std::holds_alternative<QDate>(valor))
        m_inicio = std::get<QDate>(valor);
    else if (n == QLatin1String("DF") && std::holds_alternative<QDate>(valor))
        m_fim = std::get<QDate>(valor);
    else if (n == QLatin1String("VEND") && std::holds_alternative<QString>(valor))
        m_vendedor = std::get<QString>(valor);
    else
        JanelaLancada::definirParametro(QString(), nome, std::move(valor));
}

// Edit1 and Edit2 are the names launchers use for seller code and name. The code set here is what
// the first showing searches with.
void TfrmConsultaComissoes::definirTexto(const QString &componente, const QString &texto)
{
    if (componente == QLatin1String("Edit1"))
        edVendedor->setText(texto);
    else if (componente == QLatin1String("Edit2"))
        edNome->setText(texto);
    else
        JanelaLancada::definirTexto(componente, texto);
}

QString TfrmConsultaComissoes::texto(const QString &componente) const
{
    if (componente == QLatin1String("Edit1"))
        return edVendedor->text();
    if (componente == QLatin1String("Edit2"))
        return edNome->text();
    return JanelaLancada::texto(componente);
}

// Sets the control only; the period of the queries follows when btAplicarClick reads the date
// fields.
void TfrmConsultaComissoes::definirData(const QString &componente, const QDate &data)
{
    if (componente == QLatin1String("DateEdit1"))
        dtDe->setDate(data);
    else if (componente == QLatin1String("DateEdit2"))
        dtA->setDate(data);
    else
        JanelaLancada::definirData(componente, data);
}

// Runs one query with the members as they stand, so its parameters must be set first. Exceptions
// are not caught here and reach the caller.
void TfrmConsultaComissoes::abrir(const QString &consulta)
{
    if (consulta == QLatin1String("qrPadrao"))
        abrirVendas();
    else if (consulta == QLatin1String("qrTotal"))
        abrirTotal();
    else if (consulta == QLatin1String("qrParcelas"))
        abrirParcelas();
    else
        JanelaLancada::abrir(consulta);
}

void TfrmConsultaComissoes::chamar(const QString &rotina)
{
    if (rotina == QLatin1String("calcaulartotal"))
        calcaulartotal();
    else if (rotina == QLatin1String("calculartotal"))
        calculartotal();
    else
        JanelaLancada::chamar(rotina);
}

// Returns when the window is closed; the first show event inside exec() loads the data.
void TfrmConsultaComissoes::visualizar() { exec(); }

void TfrmConsultaComissoes::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Qt can send show events again, for instance after the window was hidden, and a reload would
    // discard the chosen state. The flag is set before FormShow, so a show event arriving during
    // it does not start it twice.
    if (!m_mostrada) {
        m_mostrada = true;
        FormShow();
    }
}

void TfrmConsultaComissoes::keyPressEvent(QKeyEvent *e)
{
    // Only the bare key opens the pick list; F3 with Shift, Ctrl or Alt goes on to QDialog, as do
    // the other keys.
    if (e->modifiers() == Qt::NoModifier && e->key() == Qt::Key_F3) {
        btPesquisarClick();
        return;
    }
    QDialog::keyPressEvent(e);
}
