/*
 * Lists the current-account customers for a period and opens the letter report for that same
 * period. The base window supplies the letter choice, the grid and the emit button, and calls
 * FormShow on first showing. Loads go through abrirLista, which records the period in m_data and
 * m_df; btEmitirClick gives the report those stored dates.
 */
#include "credit/untEmCobranca.h"

#include "credit/untRelCarta.h"
#include "platform/Ambiente.h"
#include "shell/untAppException.h"
#include "shell/untDados.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

TfrmEmCobranca::TfrmEmCobranca(QWidget *parent) : TfrmEmCobranca(dmDados->BDCorvantel, dmDados->caixa(), parent) {}

TfrmEmCobranca::TfrmEmCobranca(fb::Conexao &conexao, QString caixa, QWidget *parent)
    : JanelaEmissaoCartas(conexao, std::move(caixa), QStringLiteral("frmEmCobranca"),
                          {{QStringLiteral("NOME"), QStringLiteral("NOME"), 260, {}},
                           {QStringLiteral("ENDERECO"), QStringLiteral("ENDEREÇO"), 260, {}},
                           {QStringLiteral("ULTMOV"), QStringLiteral("ULT. MOV"), 90, {}},
                           {QStringLiteral("ULTMOVCRED"), QStringLiteral("ULT. CREDITO"), 90, {}},
                           {QStringLiteral("SALDOCC"), QStringLiteral("DÉBITO"), 90, QStringLiteral("#,##0.00")}},
                          parent)
{
    auto data = [this](const char *nome) {
        auto *d = new QDateEdit(this);
        d->setObjectName(QString::fromLatin1(nome));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        return d;
    };
    dtInicial = data("dtInicial");
    dtFinal = data("dtFinal");
    btAplicar = new QPushButton(QStringLiteral("Aplicar"), this);
    // The edits and button take columns 0 to 2 because the base window has already put the letter
    // choice in column 3.
    m_opcoes->addWidget(new QLabel(QStringLiteral("Data Inicial"), this), 0, 0);
    m_opcoes->addWidget(new QLabel(QStringLiteral("Data Final"), this), 0, 1);
    m_opcoes->addWidget(dtInicial, 1, 0);
    m_opcoes->addWidget(dtFinal, 1, 1);
    m_opcoes->addWidget(btAplicar, 1, 2);
    auto *barra = new QStatusBar(this);
    barra->setSizeGripEnabled(false);
    barra->showMessage(QStringLiteral(
        "Emite carta de cobrança ao cliente devedor cujo último pagamento ocorreu no período informado acima..."));
    m_layout->addWidget(barra);
    connect(btAplicar, &QPushButton::clicked, this, &TfrmEmCobranca::btAplicarClick);
}

// The signals are connected last. Connected earlier, each setDate would reopen the list, the first
// time with no end date stored. The period begins 120 days back: on 1 May of a non-leap year it
// starts on 1 January.
void TfrmEmCobranca::FormShow()
{
    const QDate hoje = Ambiente::hoje();
    dtInicial->setDate(hoje.addDays(-120));
    dtFinal->setDate(hoje);
    abrirLista(hoje.addDays(-120), hoje);
    // Picking a date reopens the list with it at once.
    connect(dtInicial, &QDateEdit::dateChanged, this, [this](const QDate &d) { abrirLista(d, m_df); });
    connect(dtFinal, &QDateEdit::dateChanged, this, [this](const QDate &d) { abrirLista(m_data, d); });
}

// Storing both dates lets a change in one edit be combined with the other's current value.
void TfrmEmCobranca::abrirLista(const QDate &data, const QDate &df)
{
    m_data = data;
    m_df = df;
    qrPadrao->abrir(m_conexao, QString::fromLatin1(kSqlEmCobranca),
                    {{QStringLiteral("data"), m_data}, {QStringLiteral("df"), m_df}});
}

// Reruns the query even when neither date changed, which the dateChanged signals can't do.
void TfrmEmCobranca::btAplicarClick()
{
    abrirLista(dtInicial->date(), dtFinal->date());
}

// The report gets the period of the list last requested and the chosen letter's code, empty if
// none was chosen. Errors end in a message and the window stays open.
void TfrmEmCobranca::btEmitirClick()
{
    try {
        TfrmRelCarta carta(m_conexao, m_caixa);
        carta.definirPeriodo(m_data, m_df);
        carta.escolherCarta(cartaEscolhida());
        carta.visualizar();
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível emitir as cobranças"), e);
    }
}
