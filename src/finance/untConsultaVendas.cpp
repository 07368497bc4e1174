/*
 * Lists the sales of a period for one payment type and lets the user open, cancel or print the
 * current one. A launcher may first replace the query text and set the period and client; nothing
 * runs until the first show event, which selects DINHEIRO and calls listar. From then on a click
 * on a type, a finished date edit or a cancellation attempt that got past its question runs listar
 * again. The date controls themselves hold the period, and the button actions find their sale
 * through vendaAtual.
 */
#include "finance/untConsultaVendas.h"

#include "credit/GradeCobranca.h"
#include "credit/untRelCarne.h"
#include "finance/untDetVendas.h"
#include "finance/untRelCompVenda.h"
#include "platform/Ambiente.h"
#include "shell/Controles.h"
#include "shell/regras/Usuarios.h"
#include "shell/untAppException.h"
#include "shell/untMenu.h"
#include "shell/untRotinas.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include <stdexcept>

namespace {

QDateEdit *novaData(QWidget *pai, const char *nome)
{
    auto *d = new QDateEdit(pai);
    d->setObjectName(QString::fromLatin1(nome));
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    return d;
}

} // namespace

// Static, so a replacement applies to all windows of this class. ImprimirCupom sends its text
// through it, which lets the coupon be captured instead of printed.
std::function<void(const ImpressoraTexto &)> TfrmConsultaVendas::enviarTexto = [](const ImpressoraTexto &p) {
    p.enviarParaFila();
};

// Starts with the period query; definirSql can replace it before the window shows. No query runs
// here, and the dates stay at the controls' defaults until definirParametro or the user sets them.
TfrmConsultaVendas::TfrmConsultaVendas(fb::Conexao &conexao, QString caixa, QWidget *parent)
    : QDialog(parent), m_conexao(conexao), m_caixa(std::move(caixa)), m_sql(ListaVendas::SqlPeriodo)
{
    setObjectName(QStringLiteral("frmConsultaVendas"));
    setWindowTitle(QStringLiteral("Corvantel - Consulta de Vendas"));
    auto *v = new QVBoxLayout(this);

    auto *topo = new QHBoxLayout;
    auto *gbPeriodo = new QGroupBox(QStringLiteral("Período"), this);
    auto *lp = new QHBoxLayout(gbPeriodo);
    edDe = novaData(gbPeriodo, "edDe");
    edAte = novaData(gbPeriodo, "edAte");
    lp->addWidget(new QLabel(QStringLiteral("De"), gbPeriodo));
    lp->addWidget(edDe);
    lp->addWidget(new QLabel(QStringLiteral("à"), gbPeriodo));
    lp->addWidget(edAte);
    topo->addWidget(gbPeriodo);
    auto *gbTipo = new QGroupBox(QStringLiteral("Tipo de pagamento"), this);
    auto *lt = new QHBoxLayout(gbTipo);
    // The group makes the four buttons exclusive, so the checked one can stand for m_tipo.
    auto *grupo = new QButtonGroup(this);
    rbDinheiro = new QRadioButton(QStringLiteral("DINHEIRO"), gbTipo);
    rbCartao = new QRadioButton(QStringLiteral("CARTAO"), gbTipo);
    rbCheque = new QRadioButton(QStringLiteral("CHEQUE"), gbTipo);
    rbConta = new QRadioButton(QStringLiteral("CONTA"), gbTipo);
    // Ties each button to its type in one place; a further type needs a button, an entry here and
    // a pattern from ListaVendas::padrao.
    const std::pair<QRadioButton *, ListaVendas::Tipo> tipos[] = {{rbDinheiro, ListaVendas::Tipo::Dinheiro},
                                                                   {rbCartao, ListaVendas::Tipo::Cartao},
                                                                   {rbCheque, ListaVendas::Tipo::Cheque},
                                                                   {rbConta, ListaVendas::Tipo::Conta}};
    for (const auto &[rb, tipo] : tipos) {
        grupo->addButton(rb);
        lt->addWidget(rb);
        // clicked comes from a user's click and not from setChecked, so checking a button in code
        // runs no query. Clicking the button already checked does emit it and reads the list
        // again. The type is copied into the lambda, which outlives the loop variable.
        connect(rb, &QRadioButton::clicked, this, [this, t = tipo] { escolherTipo(t); });
    }
    rbDinheiro->setChecked(true);
    topo->addWidget(gbTipo);
    topo->addStretch(1);
    v->addLayout(topo);

    // The sale code is read by the name COD though its heading says VENDA; vendaAtual depends on
    // that name.
    m_lista = new ModeloColunas({{QStringLiteral("COD"), QStringLiteral("VENDA"), 75, {}},
                                 {QStringLiteral("DATA"), QStringLiteral("DATA"), 80, {}},
                                 {QStringLiteral("HORA"), QStringLiteral("HORA"), 65, {}},
                                 {QStringLiteral("CLIENTE"), QStringLiteral("CLIENTE"), 70, {}},
                                 {QStringLiteral("NOMECLIENTE"), QStringLiteral("NOME"), 230, {}},
                                 {QStringLiteral("VALORBRUTO"), QStringLiteral("VAL. BRUTO"), 85, QStringLiteral("#,##0.00")},
                                 {QStringLiteral("DESCONTO"), QStringLiteral("DESC."), 70, QStringLiteral("#,##0.00")},
                                 {QStringLiteral("ENTRADA"), QStringLiteral("ENTRADA"), 75, QStringLiteral("#,##0.00")},
                                 {QStringLiteral("VALORLIQUIDO"), QStringLiteral("TOTAL"), 85, QStringLiteral("#,##0.00")}},
                                this);
    grdVendas = criarGradeColunas(this, m_lista);
    grdVendas->setObjectName(QStringLiteral("grdVendas"));
    v->addWidget(grdVendas, 1);

    auto *botoes = new QHBoxLayout;
    btDetalhes = botaoNomeado(this, QStringLiteral("Detalhes &Venda"), "btDetalhes");
    btCancelarVenda = botaoNomeado(this, QStringLiteral("&Cancelar Venda"), "btCancelarVenda");
    btSegundaVia = botaoNomeado(this, QStringLiteral("&Imprimir 2ª Via"), "btSegundaVia");
    ckCupom = new QCheckBox(QStringLiteral("Formato Cupom"), this);
    btCarnes = botaoNomeado(this, QStringLiteral("&Imprimir Carnês"), "btCarnes");
    btFechar = botaoNomeado(this, QStringLiteral("&Fechar"), "btFechar");
    ckCupom->setObjectName(QStringLiteral("ckCupom"));
    // The carnês belong to the CONTA type only; escolherTipo switches the button from here on.
    btCarnes->setEnabled(false);
    botoes->addWidget(btDetalhes);
    botoes->addWidget(btCancelarVenda);
    botoes->addWidget(btSegundaVia);
    botoes->addWidget(ckCupom);
    botoes->addWidget(btCarnes);
    botoes->addStretch(1);
    botoes->addWidget(btFechar);
    v->addLayout(botoes);
    lbStatus = barraDeStatus(this, v);

    // editingFinished comes when the field loses focus or Enter is pressed, so the query does not
    // run for each digit typed. setDate does not emit it, so a launcher can set both dates without
    // starting a query.
    connect(edDe, &QDateEdit::editingFinished, this, &TfrmConsultaVendas::listar);
    connect(edAte, &QDateEdit::editingFinished, this, &TfrmConsultaVendas::listar);
    connect(btDetalhes, &QPushButton::clicked, this, &TfrmConsultaVendas::DetalhesVenda);
    connect(btCancelarVenda, &QPushButton::clicked, this, &TfrmConsultaVendas::CancelarVenda);
    connect(btSegundaVia, &QPushButton::clicked, this, &TfrmConsultaVendas::ImprimirSegundaVia);
    connect(btCarnes, &QPushButton::clicked, this, &TfrmConsultaVendas::ImprimirCarnes);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::accept);
    resize(900, 520);
}

// ---- the launcher's view ------------------------------------------------------------------------

void TfrmConsultaVendas::definirSql(const QString &consulta, const QString &sql)
{
    // Query names are compared without case, so "QRPADRAO" fits as well. The text is only stored
    // here; listar runs it and looks in it to see whether the client is needed.
    if (consulta.compare(QLatin1String("qrPadrao"), Qt::CaseInsensitive) == 0)
        m_sql = sql;
    else if (consulta.compare(QLatin1String("qrTotal"), Qt::CaseInsensitive) != 0)
        JanelaLancada::definirSql(consulta, sql);
    // No control of the window shows the total: its text is accepted and never run.
}

// The slot serves purely as a key: asking for DeleteSQL gives the client list and InsertSQL the
// client total. A text handed out here changes nothing in the window until it comes back through
// definirSql.
QString TfrmConsultaVendas::textoSlot(const QString &armazem, SlotSql slot) const
{
    if (armazem.compare(QLatin1String("SQL"), Qt::CaseInsensitive) == 0) {
        if (slot == SlotSql::DeleteSQL)
            return ListaVendas::SqlCliente;
        if (slot == SlotSql::InsertSQL)
            return ListaVendas::SqlTotalCliente;
    }
    return JanelaLancada::textoSlot(armazem, slot);
}

void TfrmConsultaVendas::definirParametro(const QString &consulta, const QString &nome, fb::Comando::Valor valor)
{
    // Parameters of the total are dropped without an error, because its query is not run by this
    // window.
    if (consulta.compare(QLatin1String("qrTotal"), Qt::CaseInsensitive) == 0)
        return;
    if (consulta.compare(QLatin1String("qrPadrao"), Qt::CaseInsensitive) != 0) {
        JanelaLancada::definirParametro(consulta, nome, std::move(valor));
        return;
    }
    const QString n = nome.toUpper();
    if (n == QLatin1String("DI") || n == QLatin1String("DF")) {
        // The period goes straight into the date controls, where listar reads it, so what is shown
        // and what is searched can't differ. A value that is not a date is ignored.
        if (const QDate *d = std::get_if<QDate>(&valor))
            (n == QLatin1String("DI") ? edDe : edAte)->setDate(*d);
    } else if (n == QLatin1String("CLI")) {
        // The client is only remembered; it reaches the query when the text in use contains :CLI.
        if (const QString *c = std::get_if<QString>(&valor))
            m_cliente = *c;
    }
    // TP: the window's own payment type, "DINHEIRO" when it shows.
}

void TfrmConsultaVendas::abrir(const QString &consulta)
{
    // Opening either known query does nothing, so a launcher may call this before or after setting
    // the parameters. Other names go to the base class.
    if (consulta.compare(QLatin1String("qrPadrao"), Qt::CaseInsensitive) != 0 &&
        consulta.compare(QLatin1String("qrTotal"), Qt::CaseInsensitive) != 0)
        JanelaLancada::abrir(consulta);
    // The list runs when the window shows, with the payment type chosen there.
}

void TfrmConsultaVendas::visualizar() { ExibirModal(*this); }

// ---- the window ---------------------------------------------------------------------------------

void TfrmConsultaVendas::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Later show events leave the chosen type and the list alone; only the first one starts the
    // window on DINHEIRO.
    if (m_mostrada)
        return;
    m_mostrada = true;
    rbDinheiro->setChecked(true);
    // Called directly because setChecked above does not emit clicked; without this call the window
    // would open with an empty list.
    escolherTipo(ListaVendas::Tipo::Dinheiro);
}

// The type is stored before listar runs, since listar takes the TP parameter from it. The carnê
// button follows the same value, so it is enabled only while CONTA sales are listed.
void TfrmConsultaVendas::escolherTipo(ListaVendas::Tipo tipo)
{
    m_tipo = tipo;
    btCarnes->setEnabled(tipo == ListaVendas::Tipo::Conta);
    listar();
}

void TfrmConsultaVendas::listar()
{
    // Dates are read from the controls at each run; the payment type is passed as the pattern
    // ListaVendas::padrao gives for it.
    QVariantHash p{{QStringLiteral("DI"), edDe->date()},
                   {QStringLiteral("DF"), edAte->date()},
                   {QStringLiteral("TP"), ListaVendas::padrao(m_tipo)}};
    // The client is bound only when the text has a place for it, so one method serves both the
    // period query and one limited to a client.
    if (m_sql.contains(QLatin1String(":CLI"), Qt::CaseInsensitive))
        p.insert(QStringLiteral("CLI"), m_cliente);
    try {
        m_lista->abrir(m_conexao, m_sql, p);
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Erro ao consultar as vendas"), e);
    }
}

// Gives the sale code of the current row without surrounding blanks, or an empty text when there
// is no current row. The actions below take the empty text as nothing to do.
QString TfrmConsultaVendas::vendaAtual() const
{
    const QModelIndex atual = grdVendas->currentIndex();
    if (!atual.isValid())
        return {};
    return m_lista->valor(atual.row(), QStringLiteral("COD")).toString().trimmed();
}

void TfrmConsultaVendas::DetalhesVenda()
{
    const QString venda = vendaAtual();
    if (!venda.isEmpty())
        abrirDetalhesVenda(m_conexao, venda, this);
}

void TfrmConsultaVendas::CancelarVenda()
{
    // Levels above 1 leave without a message: 0 and 1 go on, 2 does not.
    if (NivelAcesso > 1)
        return;
    // The code is taken before the question is asked, so the answer applies to the sale that was
    // current when the button was pressed.
    const QString venda = vendaAtual();
    if (venda.isEmpty())
        return;
    // Any answer other than mrSim ends here, before anything is written and without reading the
    // list again.
    if (MostrarMensagem(QStringLiteral("Tem certeza que deseja cancelar esta venda?"), {}, {}, TipoMensagem::Pergunta,
                        BotaoPadrao::Sim) != mrSim)
        return;
    // Removes the notice of an earlier cancellation, which would otherwise still stand in the bar
    // if this attempt fails.
    retirarAviso(lbStatus);
    try {
        // Only a completed cancellation is reported in the status bar; the other two results open
        // a message, so that they aren't overlooked.
        switch (cancelarVenda(m_conexao, venda, Ambiente::hoje())) {
        case ResultadoCancelamento::Cancelada:
            avisarNaBarra(lbStatus, QStringLiteral("Venda cancelada"));
            break;
        case ResultadoCancelamento::JaCancelada:
            MostrarMensagem(MensagemJaCancelada);
            break;
        case ResultadoCancelamento::NaoEncontrada:
            MostrarMensagem(QStringLiteral("Venda não encontrada"));
            break;
        }
    } catch (const fb::ErroBloqueio &e) {
        // Another workstation is cancelling or changing it right now: nothing was written.
        registrarNoLog(e);
        // The lock error has its own handler ahead of the general one, because C++ takes the first
        // handler that fits. The details go to the log and the user is told to try again.
        MostrarMensagem(QStringLiteral("Erro ao cancelar a venda"), QString(),
                        QStringLiteral("Esta venda está sendo alterada em outra estação. Tente novamente."));
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Erro ao cancelar a venda"), e);
    }
    // Reached after success, refusal and error alike, so the grid shows the sales as the database
    // now has them, including changes from another workstation.
    listar();
}

void TfrmConsultaVendas::ImprimirSegundaVia()
{
    const QString venda = vendaAtual();
    if (venda.isEmpty())
        return;
    // The check box chooses between two prints of the same sale: the coupon through enviarTexto,
    // or the conference note. ImprimirCupom looks up the current sale again itself.
    if (ckCupom->isChecked()) {
        ImprimirCupom();
        return;
    }
    try {
        ImprimirNotaConferencia(m_conexao, m_caixa, venda);
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Erro ao imprimir a nota de conferência"), e);
    }
}

void TfrmConsultaVendas::ImprimirCupom()
{
    const QString venda = vendaAtual();
    if (venda.isEmpty())
        return;
    try {
        const auto dados = lerDadosCupom(m_conexao, venda, m_caixa);
        // Without data for the sale nothing is sent and no message appears.
        if (!dados)
            return;
        // Building the text and sending it are separate steps inside the same try, so a printer
        // failure is reported just like a failed read.
        enviarTexto(cupomVenda(*dados, Ambiente::hoje()));
    } catch (const std::exception &e) { // ErroImpressoraTexto among them
        avisarErro(QStringLiteral("Erro ao imprimir o cupom"), e);
    }
}

void TfrmConsultaVendas::ImprimirCarnes()
{
    const QString venda = vendaAtual();
    // Repeats the condition that enables the button, so a call that does not come from it prints
    // nothing for the other types.
    if (venda.isEmpty() || m_tipo != ListaVendas::Tipo::Conta)
        return;
    try {
        ImprimirCarne(m_conexao, m_caixa, venda);
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Erro ao imprimir os carnês"), e);
    }
}

void TfrmConsultaVendas::keyPressEvent(QKeyEvent *e)
{
    // QDialog would reject on Escape; accepting instead makes the key end the window with the same
    // result as the Fechar button.
    if (e->key() == Qt::Key_Escape) {
        accept();
        return;
    }
    QDialog::keyPressEvent(e);
}
