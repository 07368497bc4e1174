/*
 * Shows what a card operator owes within a period, with the total, and prints it. The operator
 * comes from a pick list, which opens on the first show, from the "..." button and on F3; a choice
 * there runs aplicar, which stores operator and dates, opens the list and reads the total.
 * btImprimirClick hands those stored values to the report as its query. If nothing is chosen on
 * the first show, the dialog closes itself.
 */
#include "finance/untConsContCartoes.h"
#include "platform/TextoUtf8.h"

#include "credit/GradeCobranca.h"
#include "finance/ControlesFinanceiro.h"
#include "finance/untRelVendasCartao.h"
#include "masterdata/untPesSimples.h"
#include "platform/Ambiente.h"
#include "platform/relatorio/Formato.h"
#include "shell/Controles.h"
#include "shell/untAppException.h"
#include "shell/untDados.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString Mascara = QStringLiteral("R$ #,##0.00");

} // namespace

TfrmConsContCartoes::TfrmConsContCartoes(fb::Conexao &conexao, QWidget *parent) : QDialog(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("frmConsContCartoes"));
    setWindowTitle(u("Corvantel - Contas a receber das operadoras de cartão"));
    auto *v = new QVBoxLayout(this);

    auto *operadora = new QHBoxLayout;
    edCod = new QLineEdit(this);
    edCod->setObjectName(QStringLiteral("edCod"));
    edCod->setMaximumWidth(90);
    edNome = new QLineEdit(this);
    edNome->setObjectName(QStringLiteral("edNome"));
    // The user cannot type here, so code and name change together, through btPesquisarClick.
    for (QLineEdit *e : {edCod, edNome}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    btPesquisar = botaoNomeado(this, u("..."), "btPesquisar");
    btPesquisar->setToolTip(u("Pesquisar operadora - F3"));
    operadora->addWidget(new QLabel(u("Cod"), this));
    operadora->addWidget(edCod);
    operadora->addWidget(btPesquisar);
    operadora->addWidget(new QLabel(u("Nome"), this));
    operadora->addWidget(edNome, 1);
    v->addLayout(operadora);

    auto *periodo = new QHBoxLayout;
    dtDe = new QDateEdit(this);
    dtDe->setObjectName(QStringLiteral("dtDe"));
    dtA = new QDateEdit(this);
    dtA->setObjectName(QStringLiteral("dtA"));
    for (QDateEdit *d : {dtDe, dtA}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
        connect(d, &QDateEdit::editingFinished, this, &TfrmConsContCartoes::dataAceita);
    }
    btAplicar = botaoNomeado(this, u("&Aplicar"), "btAplicar");
    periodo->addWidget(new QLabel(u("De"), this));
    periodo->addWidget(dtDe);
    periodo->addWidget(new QLabel(u("à"), this));
    periodo->addWidget(dtA);
    periodo->addWidget(btAplicar);
    periodo->addStretch(1);
    v->addLayout(periodo);

    m_lista = new ModeloColunas({{u("COD"), u("DOC"), 90, {}},
                                 {u("VENDA"), u("VENDA"), 90, {}},
                                 {u("DATA"), u("DATA"), 90, {}},
                                 {u("VENCIMENTO"), u("VENCIMENTO"), 90, {}},
                                 {u("VALOR"), u("VALOR"), 100, Mascara}},
                                this);
    grdContas = criarGradeColunas(this, m_lista);
    grdContas->setObjectName(QStringLiteral("grdContas"));
    v->addWidget(grdContas, 1);

    auto *rodape = new QHBoxLayout;
    edTotal = campoTotal(this);
    btImprimir = botaoNomeado(this, u("Imprimir"), "btImprimir");
    btFechar = botaoNomeado(this, u("&Fechar [ESC]"), "btFechar");
    rodape->addWidget(new QLabel(u("Total:"), this));
    rodape->addWidget(edTotal);
    rodape->addStretch(1);
    rodape->addWidget(btImprimir);
    rodape->addWidget(btFechar);
    v->addLayout(rodape);

    connect(btPesquisar, &QPushButton::clicked, this, [this] { btPesquisarClick(); });
    connect(btAplicar, &QPushButton::clicked, this, &TfrmConsContCartoes::btAplicarClick);
    connect(btImprimir, &QPushButton::clicked, this, &TfrmConsContCartoes::btImprimirClick);
    connect(btFechar, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    resize(640, 480);
}

bool TfrmConsContCartoes::FormShow()
{
    const QDate hoje = Ambiente::hoje();
    // The dates must be set before the pick list opens, because a choice runs aplicar at once and
    // that reads them. Opened on 1 March, the period ends on 31 March.
    dtDe->setDate(hoje);
    dtA->setDate(hoje.addDays(30));
    // False covers both a cancelled pick list and an error in it.
    if (btPesquisarClick())
        return true;
    // No operator, nothing to show: the window closes once it is up.
    QTimer::singleShot(0, this, [this] { done(QDialog::Rejected); });
    return false;
}

bool TfrmConsContCartoes::btPesquisarClick()
{
    EscolhaPesquisa escolha;
    try {
        escolha = PesquisarSimples(CadastroSimples::Cartoes);
    } catch (const std::exception &e) {
        avisarErro(u("Erro ao pesquisar a operadora"), e);
        return false;
    }
    // Leaving the pick list without a choice keeps the earlier operator, rows and total.
    if (!escolha)
        return false;
    // Trimmed so the code has no padding; aplicar passes this text as CARD.
    edCod->setText(escolha->value(QStringLiteral("COD")).toString().trimmed());
    edNome->setText(escolha->value(QStringLiteral("DESCRICAO")).toString().trimmed());
    aplicar();
    return true;
}

void TfrmConsContCartoes::btAplicarClick()
{
    if (edCod->text().isEmpty())
        return;
    aplicar();
}

void TfrmConsContCartoes::aplicar()
{
    // Copies of the filter as it was when applied: later edits of the dates do not change the
    // query values the report receives.
    m_cartao = edCod->text();
    m_inicio = dtDe->date();
    m_fim = dtA->date();
    try {
        m_lista->abrir(m_conexao, SqlContasCartao,
                       {{QStringLiteral("DI"), m_inicio}, {QStringLiteral("DF"), m_fim}, {QStringLiteral("CARD"), m_cartao}});
        // The total is a separate query with the same three values; an absent sum is shown as
        // zero.
        edTotal->setText(
            rel::formatarNumero(totalContasCartao(m_conexao, m_cartao, m_inicio, m_fim).value_or(Decimal()), Mascara));
    } catch (const std::exception &e) {
        avisarErro(u("Erro ao consultar as contas da operadora"), e);
    }
}

void TfrmConsContCartoes::dataAceita()
{
    // The date fields also report while no list is open, and there is nothing to refresh then.
    // Past this point only the list is refreshed: the stored period and the total change in
    // aplicar alone.
    if (!m_lista->aberto())
        return;
    try {
        m_lista->atualizar();
    } catch (const std::exception &e) {
        avisarErro(u("Erro ao consultar as contas da operadora"), e);
    }
}

void TfrmConsContCartoes::btImprimirClick()
{
    // Empty until aplicar has run once.
    if (m_cartao.isEmpty())
        return;
    try {
        // The report lives on the stack and is gone when this block ends, so labels and query must
        // be set before visualizar. Without dmDados it gets an empty box name.
        TfrmRelVendasCartao relatorio(m_conexao, dmDados ? dmDados->caixa() : QString());
        relatorio.definirRotulos(edNome->text(), dtDe->text(), dtA->text());
        relatorio.definirConsulta(m_cartao, m_inicio, m_fim);
        relatorio.visualizar();
    } catch (const std::exception &e) {
        avisarErro(u("Erro ao imprimir as contas da operadora"), e);
    }
}

void TfrmConsContCartoes::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // The flag is set before FormShow, since that waits in the pick list and a second show event
    // arriving meanwhile would open another.
    if (!m_mostrada) {
        m_mostrada = true;
        FormShow();
    }
}

void TfrmConsContCartoes::keyPressEvent(QKeyEvent *e)
{
    if (e->modifiers() == Qt::NoModifier && e->key() == Qt::Key_F3) {
        btPesquisarClick();
        return;
    }
    // QDialog's own handler would reject the dialog on Esc, so the key must stop here.
    if (e->key() == Qt::Key_Escape)
        return; // Esc does nothing here: "&Fechar [ESC]" closes when clicked
    QDialog::keyPressEvent(e);
}
