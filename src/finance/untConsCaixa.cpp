/*
 * Searches the cash entries by description within a period and shows the rows with their sum.
 * Enter in the description and leaving a date field both lead to pesquisar, which reads the three
 * fields, opens the list and then asks for the total with the same values. Blank text stops it
 * before the database is touched, so the window opens empty and changing dates alone queries
 * nothing.
 */
#include "finance/untConsCaixa.h"
#include "platform/TextoUtf8.h"

#include "credit/GradeCobranca.h"
#include "finance/ControlesFinanceiro.h"
#include "platform/Ambiente.h"
#include "platform/relatorio/Formato.h"
#include "shell/Controles.h"
#include "shell/untAppException.h"

#include <QApplication>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString MascaraCaixa = QStringLiteral("R$ #,##0.00");

} // namespace

TfrmConsCaixa::TfrmConsCaixa(fb::Conexao &conexao, QWidget *parent) : QDialog(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("frmConsCaixa"));
    setWindowTitle(u("Corvantel - Consulta de Caixa"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 0);

    auto *filtro = new QHBoxLayout;
    edDescricao = new QLineEdit(this);
    edDescricao->setObjectName(QStringLiteral("edDescricao"));
    const QString dica = u("Digita a informação desejata e tecle ENTER para pesquisar...");
    edDescricao->setToolTip(dica);
    edDescricao->setStatusTip(dica);
    auto *rotulo = new QLabel(u("Descriçãoo do Caixa"), this);
    rotulo->setBuddy(edDescricao);
    dtDe = new QDateEdit(this);
    dtDe->setObjectName(QStringLiteral("dtDe"));
    dtA = new QDateEdit(this);
    dtA->setObjectName(QStringLiteral("dtA"));
    const QDate hoje = Ambiente::hoje();
    // The period starts 30 days back and ends today: opened on 31 March, it runs from 1 March to
    // 31 March.
    dtDe->setDate(hoje.addDays(-30));
    dtA->setDate(hoje);
    for (QDateEdit *d : {dtDe, dtA}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
        // editingFinished fires on Enter and when focus leaves, so a search may repeat with
        // unchanged dates.
        connect(d, &QDateEdit::editingFinished, this, &TfrmConsCaixa::pesquisar);
    }
    auto *de = new QLabel(u("&De"), this);
    de->setBuddy(dtDe);
    filtro->addWidget(rotulo);
    filtro->addWidget(edDescricao, 1);
    filtro->addWidget(de);
    filtro->addWidget(dtDe);
    filtro->addWidget(new QLabel(u("a"), this));
    filtro->addWidget(dtA);
    v->addLayout(filtro);

    m_lista = new ModeloColunas({{u("CAIXA"), u("CAIXA"), 80, {}},
                                 {u("DESCRICAO"), u("DESCRICAO"), 280, {}},
                                 {u("DATA"), u("DATA"), 80, {}},
                                 {u("HORA"), u("HORA"), 65, {}},
                                 {u("TIPO"), u("TIPO"), 100, {}},
                                 {u("CONTA"), u("CONTA"), 75, {}},
                                 {u("VALOR"), u("VALOR"), 90, MascaraCaixa}},
                                this);
    grdCaixa = criarGradeColunas(this, m_lista);
    grdCaixa->setObjectName(QStringLiteral("grdCaixa"));
    v->addWidget(grdCaixa, 1);

    auto *rodape = new QHBoxLayout;
    edTotal = campoTotal(this);
    auto *total = new QLabel(u("&Total"), this);
    total->setBuddy(edTotal);
    btImprimir = botaoNomeado(this, u("&Imprimir"), "btImprimir");
    btImprimir->setEnabled(false); // this search prints nothing
    btFechar = botaoNomeado(this, u("&Fechar"), "btFechar");
    rodape->addWidget(total);
    rodape->addWidget(edTotal);
    rodape->addStretch(1);
    rodape->addWidget(btImprimir);
    rodape->addWidget(btFechar);
    v->addLayout(rodape);

    QLabel *lbDica = barraDeStatus(this, v);
    // The signal covers the whole application, so focus moving to another window clears the hint
    // as well; agora may be null and is only compared. Giving this as context drops the connection
    // along with the dialog.
    connect(qApp, &QApplication::focusChanged, this, [this, lbDica](QWidget *, QWidget *agora) {
        lbDica->setText(agora == edDescricao ? edDescricao->statusTip() : QString());
    });

    connect(edDescricao, &QLineEdit::returnPressed, this, &TfrmConsCaixa::pesquisar);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::close);
    resize(900, 520);
}

void TfrmConsCaixa::pesquisar()
{
    // Trimmed, so spaces alone count as blank and the text bound to DESC has none at its ends.
    const QString texto = edDescricao->text().trimmed();
    if (texto.isEmpty())
        return;
    const QDate inicio = dtDe->date();
    const QDate fim = dtA->date();
    try {
        m_lista->abrir(m_conexao, SqlBuscaCaixa,
                       {{QStringLiteral("DESC"), texto}, {QStringLiteral("DI"), inicio}, {QStringLiteral("DF"), fim}});
        // The sum comes from its own query, not from the grid's rows; a missing value counts as
        // zero.
        edTotal->setText(rel::formatarNumero(totalBuscaCaixa(m_conexao, texto, inicio, fim).value_or(Decimal()), MascaraCaixa));
    } catch (const std::exception &e) {
        avisarErro(u("Erro ao consultar o caixa"), e);
    }
}

void TfrmConsCaixa::keyPressEvent(QKeyEvent *e)
{
    // QLineEdit passes Enter on after emitting returnPressed, and QDialog would then click a
    // default or auto-default button such as Fechar.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return; // the description's Enter searches; no default button
    // Takes the same close() path as the Fechar button.
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}
