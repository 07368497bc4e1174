/*
 * Lets the user pick a finished DAV from a date range, see its items and reopen it. The first show
 * sets the dates and runs listar, which fills m_davs and hands a row to davAtual; from then on
 * each change of current row in grdDAV goes to davAtual too. davAtual loads that row's items and
 * decides whether btRecuperar is enabled, and btRecuperarClick relies on that state as its
 * permission to act.
 */
#include "finance/untRecuperarDAV.h"
#include "platform/TextoUtf8.h"

#include "credit/GradeCobranca.h"
#include "finance/regras/RecuperarDAV.h"
#include "platform/Ambiente.h"
#include "shell/Controles.h"
#include "shell/untAppException.h"
#include "shell/untRotinas.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// Builds widgets and connections only; no query runs before the window is shown. The connection is
// held by reference, so it must outlive the dialog.
TfrmRecuperarDAV::TfrmRecuperarDAV(fb::Conexao &conexao, QWidget *parent) : QDialog(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("frmRecuperarDAV"));
    setWindowTitle(u("Tarqo - Abrir DAV"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 0);

    auto *filtro = new QHBoxLayout;
    dtInicio = new QDateEdit(this);
    dtInicio->setObjectName(QStringLiteral("dtInicio"));
    dtFim = new QDateEdit(this);
    dtFim->setObjectName(QStringLiteral("dtFim"));
    for (QDateEdit *d : {dtInicio, dtFim}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
    }
    btOk = botaoNomeado(this, u("O&k"), "btOk");
    filtro->addWidget(new QLabel(u("Período:"), this));
    filtro->addWidget(dtInicio);
    filtro->addWidget(dtFim);
    filtro->addWidget(btOk);
    filtro->addStretch(1);
    v->addLayout(filtro);

    // The COD that davAtual and btRecuperarClick read from this model has no column here, so
    // SqlDAVsFinalizados must keep returning it.
    m_davs = new ModeloColunas({{u("DAV_NUM"), u("NUM. DAV"), 110, {}},
                                {u("DATA"), u("DATA"), 85, {}},
                                {u("HORA"), u("HORA"), 70, {}},
                                {u("NOMECLIENTE"), u("NOME"), 320, {}}},
                               this);
    grdDAV = criarGradeColunas(this, m_davs);
    grdDAV->setObjectName(QStringLiteral("grdDAV"));
    grdDAV->installEventFilter(this);
    v->addWidget(grdDAV, 1);

    m_itens = new ModeloColunas({{u("PRODUTO"), u("PRODUTO"), 110, {}},
                                 {u("DESCRICAO"), u("DESCRIÇÃO"), 260, {}},
                                 {u("QUANTIDADE"), u("QNT"), 70, u("#,##0.00#")},
                                 {u("PRECO"), u("PREÇO"), 80, u("R$ #,##0.00")},
                                 {u("UND"), u("UND"), 45, {}},
                                 {u("CANCELADO"), u("CANCELADO"), 90, {}}},
                                this);
    grdItens = criarGradeColunas(this, m_itens);
    grdItens->setObjectName(QStringLiteral("grdItens"));
    v->addWidget(grdItens, 1);

    auto *botoes = new QHBoxLayout;
    btRecuperar = botaoNomeado(this, u("&Recuperar DAV"), "btRecuperar");
    btRecuperar->setEnabled(false);
    btFechar = botaoNomeado(this, u("&Fechar [ESC]"), "btFechar");
    botoes->addStretch(1);
    botoes->addWidget(btRecuperar);
    botoes->addWidget(btFechar);
    v->addLayout(botoes);

    lbStatus = barraDeStatus(this, v);

    // A view gets a new selection model whenever its model is replaced, so this connection holds
    // only while m_davs stays the grid's model. An invalid current index becomes -1, which clears
    // the items.
    connect(grdDAV->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &atual, const QModelIndex &) { davAtual(atual.isValid() ? atual.row() : -1); });
    connect(btOk, &QPushButton::clicked, this, &TfrmRecuperarDAV::btOkClick);
    connect(btRecuperar, &QPushButton::clicked, this, &TfrmRecuperarDAV::btRecuperarClick);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::close);
    resize(760, 560);
}

void TfrmRecuperarDAV::listar()
{
    try {
        m_davs->abrir(m_conexao, SqlDAVsFinalizados,
                      {{QStringLiteral("DI"), dtInicio->date()}, {QStringLiteral("DF"), dtFim->date()}});
        m_davs->buscarTudo();
    } catch (const std::exception &e) {
        avisarErro(u("Erro ao consultar os DAVs"), e);
        return;
    }
    // Called directly so that items and button match the new list even if the grid reports no row
    // change; -1 stands for an empty list.
    davAtual(m_davs->rowCount() > 0 ? 0 : -1);
}

void TfrmRecuperarDAV::davAtual(int linha)
{
    // Disabled before anything else, so an empty list or a failed query leaves nothing to recover.
    btRecuperar->setEnabled(false);
    if (linha < 0) {
        m_itens->fechar();
        return;
    }
    try {
        m_itens->abrir(m_conexao, SqlItensDAV, {{QStringLiteral("COD"), m_davs->valor(linha, QStringLiteral("COD"))}});
        m_itens->buscarTudo();
    } catch (const std::exception &e) {
        avisarErro(u("Erro ao consultar os itens do DAV"), e);
        return;
    }
    // A DAV without items cannot be recovered from here.
    btRecuperar->setEnabled(m_itens->rowCount() > 0);
}

void TfrmRecuperarDAV::FormShow()
{
    const QDate hoje = Ambiente::hoje();
    // On the 10th the fields run from the 5th to the 10th.
    dtInicio->setDate(hoje.addDays(-5));
    dtFim->setDate(hoje);
    listar();
}

void TfrmRecuperarDAV::btOkClick()
{
    listar();
    // Moving to the last row replaces the items of row 0, loaded by listar, with those of the last
    // one.
    if (m_davs->rowCount() > 0)
        grdDAV->setCurrentIndex(m_davs->index(m_davs->rowCount() - 1, m_davs->coluna(QStringLiteral("DAV_NUM"))));
}

void TfrmRecuperarDAV::btRecuperarClick()
{
    // ENTER in the grid calls this method without going through the button, so the disabled state
    // has to be checked here.
    if (!btRecuperar->isEnabled())
        return;
    const QModelIndex i = grdDAV->currentIndex();
    // With no current row, row 0 is taken, the one whose items listar loaded; on an empty list the
    // next check stops it, as 0 >= 0.
    const int linha = i.isValid() ? i.row() : 0;
    if (linha >= m_davs->rowCount())
        return;
    bool reaberto = false;
    try {
        reaberto = reabrirDAV(m_conexao, m_davs->valor(linha, QStringLiteral("COD")).toString());
    } catch (const std::exception &e) {
        // The exception's detail goes to the log only; the user gets the same message as when
        // reabrirDAV returns false, and the dialog stays open.
        registrarNoLog(e);
    }
    if (!reaberto) {
        MostrarMensagem(u("Erro ao recuperar o DAV"));
        return;
    }
    MostrarMensagem(u("DAV recuperado com sucesso"));
    // Ends with Accepted, while closing by btFechar gives Rejected, so a caller can tell the two
    // apart.
    accept();
}

void TfrmRecuperarDAV::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Show events come again whenever the dialog is reshown; the flag keeps the dates already
    // chosen from being reset.
    if (!m_mostrada) {
        m_mostrada = true;
        FormShow();
    }
}

bool TfrmRecuperarDAV::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == grdDAV) {
        if (evento->type() == QEvent::FocusIn)
            lbStatus->setText(u("Selecione o Orçamento desejado e pressione ENTER..."));
        else if (evento->type() == QEvent::FocusOut)
            lbStatus->clear();
        else if (evento->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent *>(evento)->key();
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                btRecuperarClick();
                // Consumes the key, so that neither the table nor the dialog's default button acts
                // on the same ENTER.
                return true;
            }
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
