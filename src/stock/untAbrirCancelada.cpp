/*
 * Lets the user pick one pending entry and returns its code. The date field drives the upper grid,
 * and the row selected there drives the lower grid and the state of "&Abrir ". The choice is not
 * kept in a member: it is the current row of the upper grid, read for the item list, for the
 * button and for the caller once the window has closed. Enter in the grid and a click on the
 * button end in the same handler.
 */
#include "stock/untAbrirCancelada.h"

#include "platform/Ambiente.h"
#include "platform/FormatoBR.h"
#include "shell/Controles.h"
#include "shell/GradeSombreada.h"
#include "shell/untGradientGauge.h"
#include "shell/untAppException.h"
#include "shell/untPesquisa.h"
#include "shell/untRotinas.h"
#include "stock/GradeLista.h"
#include "stock/regras/EntradaProdutos.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

PontoModal<std::optional<QString>(fb::Conexao *, QStringList)> pontoAbrirCancelada{"AbrirCancelada",
                                                                                   abrirEntradaPendenteJanela};

namespace {

const QString DicaLista = QStringLiteral("Selecione o Orçamento desejado e pressione ENTER...");

// Both grids are read-only and select one whole row at a time, which lets the current row of
// grdEntradas stand for one entry.
QTableWidget *lista(QWidget *pai, const char *nome, const QStringList &titulos)
{
    auto *g = new QTableWidget(0, int(titulos.size()), pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setHorizontalHeaderLabels(titulos);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(20);
    g->horizontalHeader()->setStretchLastSection(true);
    sombrearLinhas(g, CorCreme);
    return g;
}

// A reading that fails is logged and shown; the window stays open.
template <typename F>
void lendo(F f)
{
    // The callers are slots and the constructor. An exception must not leave a slot and pass
    // through Qt's event loop, and in the constructor it would keep the window from being created.
    try {
        f();
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Erro ao ler as entradas pendentes"), e);
    }
}

} // namespace

TfrmAbrirCancelada::TfrmAbrirCancelada(fb::Conexao &conexao, QStringList exceto, QWidget *parent)
    : QDialog(parent), m_conexao(conexao), m_exceto(std::move(exceto))
{
    setObjectName(QStringLiteral("frmAbrirCancelada"));
    setWindowTitle(QStringLiteral("Corvantel - Entradas pendentes"));
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 0);
    v->addWidget(criarTitulo(this, QStringLiteral("Selecione a entrada pendente"), QColor(0, 0, 255), QColor(0, 0, 128)));
    grdEntradas = lista(this, "grdEntradas", {QStringLiteral("COD"), QStringLiteral("DATA"), QStringLiteral("FORNECEDOR")});
    grdEntradas->setColumnWidth(0, 70);
    grdEntradas->setColumnWidth(1, 90);
    v->addWidget(grdEntradas, 3);
    v->addWidget(criarTitulo(this, QStringLiteral("Detalhes da entrada"), QColor(0, 0, 255), QColor(0, 0, 128)));
    grdItens = lista(this, "grdItens", {QStringLiteral("PRODUTO"), QStringLiteral("DESCRIÇÃO"), QStringLiteral("QNT")});
    grdItens->setFocusPolicy(Qt::NoFocus);
    grdItens->setColumnWidth(0, 80);
    grdItens->setColumnWidth(1, 300);
    v->addWidget(grdItens, 2);

    auto *rodape = new QHBoxLayout;
    rodape->addWidget(new QLabel(QStringLiteral("Data inicial"), this));
    edData = new QDateEdit(this);
    edData->setObjectName(QStringLiteral("edData"));
    edData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edData->setCalendarPopup(true);
    rodape->addWidget(edData);
    rodape->addStretch(1);
    btAbrir = new QPushButton(QStringLiteral("&Abrir "), this);
    btAbrir->setObjectName(QStringLiteral("btAbrir"));
    btCancelar = new QPushButton(QStringLiteral("&Cancelar [ESC]"), this);
    btCancelar->setObjectName(QStringLiteral("btCancelar"));
    for (QPushButton *b : {btAbrir, btCancelar}) {
        // Otherwise Qt could make one of these the dialog's default button and Enter would press
        // it; Enter in the list is handled by eventFilter.
        b->setAutoDefault(false);
        b->setMinimumSize(120, 30);
        rodape->addWidget(b);
    }
    v->addLayout(rodape);
    StatusBar1 = new QStatusBar(this);
    v->addWidget(StatusBar1);
    resize(620, 520);

    connect(btAbrir, &QPushButton::clicked, this, [this] {
        // The code is tested as well as the button, since closing with mrOk tells the caller that
        // an entry was chosen.
        if (btAbrir->isEnabled() && !entradaEscolhida().isEmpty())
            done(mrOk);
    });
    // abrirEntradaPendenteJanela takes each result other than mrOk as no choice.
    connect(btCancelar, &QPushButton::clicked, this, [this] { done(mrNao); });
    // Serves the row changes the user makes; during a listing the grid's signals are blocked and
    // the items are loaded by a direct call.
    connect(grdEntradas, &QTableWidget::itemSelectionChanged, this, [this] { lendo([this] { mostrarItens(); }); });
    grdEntradas->installEventFilter(this);

    edData->setDate(Ambiente::hoje());
    lendo([this] { listar(); });
    // A new date lists again (set after the first listing: the date above is not a choice).
    connect(edData, &QDateEdit::dateChanged, this, [this] { lendo([this] { listar(); }); });
}

void TfrmAbrirCancelada::listar()
{
    // Read before the grid is touched, so a failed read leaves the previous rows and selection in
    // place.
    const auto entradas = estoque::entradasPendentes(m_conexao, edData->date(), m_exceto);
    // Resizing the grid and selecting a row can both change the selection, and each change would
    // query the items again. With the signals held back, the single call at the end loads them
    // once.
    QSignalBlocker b(grdEntradas);
    grdEntradas->setRowCount(int(entradas.size()));
    for (int r = 0; r < int(entradas.size()); ++r) {
        const auto &e = entradas[size_t(r)];
        celula(grdEntradas, r, 0, e.COD);
        celula(grdEntradas, r, 1, e.DATA.toString(QStringLiteral("dd/MM/yyyy")));
        celula(grdEntradas, r, 2, e.NOME);
    }
    if (!entradas.empty())
        grdEntradas->selectRow(0);
    // Needed for an empty list too: with no current row it clears the lower grid and disables the
    // button, so the items of an earlier listing do not remain.
    mostrarItens();
}

QString TfrmAbrirCancelada::entradaEscolhida() const
{
    // The current row is -1 when there is none. The empty string returned then is what
    // mostrarItens and the button's handler test for.
    const int r = grdEntradas->currentRow();
    const auto *c = r >= 0 ? grdEntradas->item(r, 0) : nullptr;
    return c ? c->text() : QString();
}

void TfrmAbrirCancelada::mostrarItens()
{
    const QString cod = entradaEscolhida();
    // Without a chosen entry the query is skipped and the empty list clears the grid. As in
    // listar, the read comes before any change to the grid.
    const auto itens = cod.isEmpty() ? std::vector<estoque::ItemEstagiado>{} : estoque::itensEstagiados(m_conexao, cod);
    grdItens->setRowCount(int(itens.size()));
    for (int r = 0; r < int(itens.size()); ++r) {
        const auto &i = itens[size_t(r)];
        celula(grdItens, r, 0, i.PRODUTO);
        celula(grdItens, r, 1, i.DESCRICAO);
        celula(grdItens, r, 2, formatarN(i.QUANT, 0, 2).trimmed(), true);
    }
    // Only an entry with items can be opened.
    btAbrir->setEnabled(!itens.empty());
}

bool TfrmAbrirCancelada::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == grdEntradas) {
        if (evento->type() == QEvent::FocusIn)
            StatusBar1->showMessage(DicaLista);
        else if (evento->type() == QEvent::FocusOut)
            StatusBar1->clearMessage();
        else if (evento->type() == QEvent::KeyPress) {
            const int tecla = static_cast<QKeyEvent *>(evento)->key();
            if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
                if (btAbrir->isEnabled())
                    btAbrir->click();
                // Enter is consumed even when the button is disabled, so it goes no further to the
                // table or the dialog. The focus events above are only observed and continue on
                // their way.
                return true;
            }
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// The pointer is dereferenced at once, so it must not be null. The window is a local object that
// outlives exec, which is why its grid can still be read for the chosen code after it closes.
std::optional<QString> abrirEntradaPendenteJanela(fb::Conexao *conexao, QStringList exceto)
{
    TfrmAbrirCancelada janela(*conexao, std::move(exceto));
    if (janela.exec() != mrOk)
        return std::nullopt;
    return janela.entradaEscolhida();
}
