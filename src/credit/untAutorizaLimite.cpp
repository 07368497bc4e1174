/*
 * Lists the cash boxes and records a limit authorisation for the chosen one. The first showing
 * loads the grid, and m_caixas keeps, in the same order, the code behind each description. Clicks
 * and the grid's Enter and Esc end in the same two buttons. The dialog is accepted only once the
 * new row is committed.
 */
#include "credit/untAutorizaLimite.h"

#include "platform/Ambiente.h"
#include "shell/Controles.h"
#include "shell/JanelaSemBorda.h"
#include "shell/untAppException.h"
#include "shell/untGradientGauge.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TfrmAutorizaLimite *frmAutorizaLimite = nullptr;

TfrmAutorizaLimite::TfrmAutorizaLimite(fb::Conexao &conexao, QWidget *parent)
    : QDialog(parent ? parent : janelaPrincipal(), Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_conexao(conexao)
{
    setObjectName(QStringLiteral("frmAutorizaLimite"));
    setWindowTitle(QStringLiteral("Corvantel - Autorização de limite"));
    QFont f(QStringLiteral("Verdana"));
    f.setPixelSize(12);
    setFont(f);

    auto *v = new QVBoxLayout(this);
    titulo = criarTitulo(this, QStringLiteral("Selecione o caixa para autorizar limite"), QColor(0, 0, 128),
                         QColor(90, 120, 200));
    v->addWidget(titulo);
    grade = new QTableWidget(0, 1, this);
    grade->setHorizontalHeaderLabels({QStringLiteral("CAIXA")});
    grade->horizontalHeader()->setStretchLastSection(true);
    grade->verticalHeader()->hide();
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The grid holds the focus and would receive Enter and Esc first, so its keys are watched in
    // eventFilter.
    grade->installEventFilter(this);
    v->addWidget(grade);
    auto *lb = new QHBoxLayout;
    btAutorizar = new QPushButton(QStringLiteral("&Autorizar"), this);
    btCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    lb->addStretch(1);
    lb->addWidget(btAutorizar);
    lb->addWidget(btCancelar);
    v->addLayout(lb);
    for (QPushButton *b : {btAutorizar, btCancelar})
        b->setAutoDefault(false);
    connect(btAutorizar, &QPushButton::clicked, this, &TfrmAutorizaLimite::btAutorizarClick);
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);
    resize(420, 300);
}

void TfrmAutorizaLimite::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A window can be shown many times; only the first showing reads the boxes. Later ones keep
    // the rows and the selection, and a fresh list needs a call to abrirCaixas().
    if (m_aberta)
        return;
    m_aberta = true;
    abrirCaixas();
    grade->setFocus();
}

void TfrmAutorizaLimite::abrirCaixas()
{
    // Emptied together with the grid, because row n of the grid must match entry n of m_caixas.
    // The loop below adds to both for each box read, so sorting or removing grid rows alone would
    // authorise the wrong box.
    m_caixas.clear();
    grade->setRowCount(0);
    try {
        fb::Transacao t(m_conexao, fb::OpcoesTransacao::leitura());
        fb::Comando q(t, QStringLiteral("select CAIXA, DESCRICAO from TBOPCOES"));
        q.executar();
        while (q.proximo()) {
            const int linha = grade->rowCount();
            grade->insertRow(linha);
            grade->setItem(linha, 0, new QTableWidgetItem(q[QStringLiteral("DESCRICAO")].texto()));
            m_caixas << q[QStringLiteral("CAIXA")].texto();
        }
        t.commit();
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Erro ao ler os caixas"), e);
    }
    // The first box is selected at once, so Enter works without moving through the grid.
    if (grade->rowCount() > 0)
        grade->setCurrentCell(0, 0);
}

void TfrmAutorizaLimite::btAutorizarClick()
{
    const int linha = grade->currentRow();
    // The current row is -1 when nothing is selected, as with an empty grid.
    if (linha < 0 || linha >= m_caixas.size())
        return; // no cash box chosen
    try {
        // Its own transaction: the authorisation is committed alone, whatever else is pending.
        fb::Transacao t(m_conexao);
        fb::Comando c(t, QStringLiteral(
            "insert into TB_AUT_LIMITE (CAIXA, DATA, AUTORIZADO) values (:CAIXA, :DATA, 'S')"));
        c.definir(QStringLiteral("CAIXA"), m_caixas.at(linha));
        c.definir(QStringLiteral("DATA"), Ambiente::hoje());
        c.executar();
        t.commit();
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Erro ao autorizar o limite"), e);
        // The dialog stays open after an error, with the same box selected, so the user can press
        // again.
        return;
    }
    accept();
}

bool TfrmAutorizaLimite::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == grade && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // Goes through the button's click, so a disabled button would also stop the key.
            // Returning true keeps the grid from handling the key as well.
            btAutorizar->click();
            return true;
        }
        if (tecla == Qt::Key_Escape) {
            btCancelar->click();
            return true;
        }
    }
    // Other keys, such as the arrows that move the selection, go on to the grid.
    return QDialog::eventFilter(objeto, evento);
}
