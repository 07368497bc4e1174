/*
 * Runs the exchange of sold goods in two dialogs: one lists the sales of a day, the other builds
 * the exchange. A search finds the sale and loads its items into m_itensVenda; including or
 * removing an item changes both that list and m_troca, and the two grids are then rebuilt from
 * them. Nothing reaches the database until gravar passes m_troca to gravarTroca. The state
 * (Parado, Digitando, Aberta) decides which controls respond, and since shortcuts call the same
 * handlers as the buttons, the handlers test their button before acting. Closing the window with
 * items in the exchange also records it.
 */
#include "finance/untTroca.h"

#include "credit/GradeCobranca.h"
#include "finance/untDetVendas.h"
#include "platform/Ambiente.h"
#include "platform/relatorio/Formato.h"
#include "shell/Controles.h"
#include "shell/GradeSombreada.h"
#include "shell/untAppException.h"
#include "shell/untMenu.h"
#include "shell/untRotinas.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QString reais(Decimal v) { return rel::formatarNumero(v, QStringLiteral("R$ #,##0.00")); }

// The view does not own the model passed to it, so the callers give both models the dialog as
// parent and keep pointers to refill them later. The name becomes the objectName.
QTableView *gradeItens(QWidget *pai, QStandardItemModel *modelo, const char *nome)
{
    auto *g = new QTableView(pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setModel(modelo);
    prepararGradeLista(g);
    sombrearLinhas(g, QColor(233, 231, 191));
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// The item is returned without an owner; it belongs to the model once appendRow takes it, so a
// cell that is created must end up in a row.
QStandardItem *celula(const QString &texto, bool direita = false)
{
    auto *i = new QStandardItem(texto);
    if (direita)
        i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return i;
}

} // namespace

// ---- the day's sales ----------------------------------------------------------------------------

const QString TfrmVendasNaData::Sql = QStringLiteral(
    "select V.*, C.NOME AS NOMECLIENTE from TBVENDAS V left join TBCLIENTES C on C.COD = V.CLIENTE\n"
    "where (V.data = :DI) and V.cancelada = 'N' and V.DOC_TIPO is distinct from 'D' order by V.data desc, V.hora desc");

// The constructor builds an empty list; no sale is read until definirData runs, so call that
// before showing the dialog.
TfrmVendasNaData::TfrmVendasNaData(fb::Conexao &conexao, QWidget *parent) : QDialog(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("frmVendasNaData"));
    setWindowTitle(QStringLiteral("Corvantel - Consulta de vendas na data"));
    auto *v = new QVBoxLayout(this);
    // The field names must match the columns Sql returns: NOMECLIENTE is the alias it gives to the
    // customer's NOME, and stays null for a sale whose customer is not found, since the join is a
    // left one.
    m_lista = new ModeloColunas({{QStringLiteral("DATA"), QStringLiteral("DATA"), 80, {}},
                                 {QStringLiteral("HORA"), QStringLiteral("HORA"), 65, {}},
                                 {QStringLiteral("NOMECLIENTE"), QStringLiteral("CLIENTE"), 230, {}},
                                 {QStringLiteral("VALORBRUTO"), QStringLiteral("VAL. BRUTO"), 85, QStringLiteral("#,##0.00")},
                                 {QStringLiteral("DESCONTO"), QStringLiteral("DESC."), 70, QStringLiteral("#,##0.00")},
                                 {QStringLiteral("ENTRADA"), QStringLiteral("ENTRADA"), 75, QStringLiteral("#,##0.00")},
                                 {QStringLiteral("VALORLIQUIDO"), QStringLiteral("TOTAL"), 85, QStringLiteral("#,##0.00")}},
                                this);
    grdVendas = criarGradeColunas(this, m_lista);
    grdVendas->setObjectName(QStringLiteral("grdVendas"));
    v->addWidget(grdVendas, 1);
    auto *b = new QHBoxLayout;
    btDetalhes = new QPushButton(QStringLiteral("Detalhes da &venda"), this);
    btRealizar = new QPushButton(QStringLiteral("&Realizar troca"), this);
    btCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btRealizar->setDefault(true);
    b->addWidget(btDetalhes);
    b->addStretch(1);
    b->addWidget(btRealizar);
    b->addWidget(btCancelar);
    v->addLayout(b);
    // Without a current row vendaAtual is empty and the click does nothing, so the details window
    // is not opened for a sale that does not exist.
    connect(btDetalhes, &QPushButton::clicked, this, [this] {
        const QString venda = vendaAtual();
        if (!venda.isEmpty())
            abrirDetalhesVenda(m_conexao, venda, this);
    });
    // The button and the double click end the same way. Neither checks that a row is chosen, so
    // whoever opened the dialog must test vendaAtual for empty after it is accepted.
    connect(btRealizar, &QPushButton::clicked, this, &QDialog::accept);
    connect(grdVendas, &QTableView::doubleClicked, this, &QDialog::accept);
    connect(btCancelar, &QPushButton::clicked, this, &QDialog::reject);
    resize(760, 420);
}

// Runs Sql for a single day. Its "is distinct from 'D'" also keeps sales whose DOC_TIPO is null,
// which a plain "<>" would drop; a null cancelada, on the other hand, fails the "= 'N'" test and
// leaves the sale out.
void TfrmVendasNaData::definirData(const QDate &data) { m_lista->abrir(m_conexao, Sql, {{QStringLiteral("DI"), data}}); }

// COD is not a visible column; it is read from the V.* part of the query. Narrowing that select to
// the displayed fields would leave this without a value. The trim removes any padding around the
// code.
QString TfrmVendasNaData::vendaAtual() const
{
    const QModelIndex atual = grdVendas->currentIndex();
    if (!atual.isValid())
        return {};
    return m_lista->valor(atual.row(), QStringLiteral("COD")).toString().trimmed();
}

// ---- the exchange -------------------------------------------------------------------------------

TfrmTroca::TfrmTroca(fb::Conexao &conexao, QWidget *parent) : QDialog(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("frmTroca"));
    setWindowTitle(QStringLiteral("Corvantel - Troca de Mercadorias"));
    auto *v = new QVBoxLayout(this);

    auto *busca = new QGridLayout;
    edData = new QDateEdit(this);
    edData->setObjectName(QStringLiteral("edData"));
    edData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edData->setCalendarPopup(true);
    edData->setDate(Ambiente::hoje());
    lbNumero = new QLabel(QStringLiteral("Num da venda"), this);
    edNumero = new QLineEdit(this);
    edNumero->setObjectName(QStringLiteral("edNumero"));
    edNumero->setMaxLength(10);
    btPesquisar = botaoNomeado(this, QStringLiteral("Pesquisar"), "btPesquisar");
    lbResultado = new QLabel(this);
    lbResultado->setObjectName(QStringLiteral("lbResultado"));
    busca->addWidget(new QLabel(QStringLiteral("Data"), this), 0, 0);
    busca->addWidget(lbNumero, 0, 1);
    busca->addWidget(edData, 1, 0);
    busca->addWidget(edNumero, 1, 1);
    busca->addWidget(btPesquisar, 1, 2);
    busca->addWidget(lbResultado, 1, 3);
    busca->setColumnStretch(3, 1);
    v->addLayout(busca);
    for (QWidget *campo : {static_cast<QWidget *>(edData), static_cast<QWidget *>(edNumero)})
        corAoFocar(campo, Cores::FocoRegistro, Cores::infoTip());

    auto *gbVenda = new QGroupBox(QStringLiteral("Itens da venda"), this);
    auto *lv = new QVBoxLayout(gbVenda);
    // The column order here must match the order of the cells in mostrarItensVenda, which also
    // sets widths by column number.
    m_modeloVenda = new QStandardItemModel(0, 5, this);
    m_modeloVenda->setHorizontalHeaderLabels({QStringLiteral("PRODUTO"), QStringLiteral("DESCRIÇÃO"),
                                              QStringLiteral("QUANT"), QStringLiteral("PREÇO"), QStringLiteral("TOTAL")});
    grdItensVenda = gradeItens(gbVenda, m_modeloVenda, "grdItensVenda");
    btIncluir = botaoNomeado(gbVenda, QStringLiteral("Incluir Item na troca"), "btIncluir");
    lv->addWidget(grdItensVenda, 1);
    lv->addWidget(btIncluir, 0, Qt::AlignRight);
    v->addWidget(gbVenda, 1);

    auto *gbTroca = new QGroupBox(QStringLiteral("Itens da troca"), this);
    auto *lt = new QVBoxLayout(gbTroca);
    m_modeloTroca = new QStandardItemModel(0, 4, this);
    m_modeloTroca->setHorizontalHeaderLabels(
        {QStringLiteral("PRODUTO"), QStringLiteral("DESCRIÇÃO"), QStringLiteral("QUANT"), QStringLiteral("TOTAL")});
    grdItensTroca = gradeItens(gbTroca, m_modeloTroca, "grdItensTroca");
    auto *lTotal = new QHBoxLayout;
    btExcluir = botaoNomeado(gbTroca, QStringLiteral("Excluir Item"), "btExcluir");
    lbTotal = new QLabel(gbTroca);
    lbTotal->setObjectName(QStringLiteral("lbTotal"));
    QFont negrito = lbTotal->font();
    negrito.setBold(true);
    negrito.setPointSize(negrito.pointSize() + 2);
    lbTotal->setFont(negrito);
    lbTotal->setMinimumWidth(140);
    lbTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lTotal->addWidget(btExcluir);
    lTotal->addStretch(1);
    lTotal->addWidget(new QLabel(QStringLiteral("Total da troca:"), gbTroca));
    lTotal->addWidget(lbTotal);
    lt->addWidget(grdItensTroca, 1);
    lt->addLayout(lTotal);
    v->addWidget(gbTroca, 1);

    auto *botoes = new QHBoxLayout;
    btNovo = botaoNomeado(this, QStringLiteral("&Novo [F2]"), "btNovo");
    btGravar = botaoNomeado(this, QStringLiteral("&Gravar [F10]"), "btGravar");
    btCancelar = botaoNomeado(this, QStringLiteral("&Cancelar [ESC]"), "btCancelar");
    btFechar = botaoNomeado(this, QStringLiteral("&Fechar [ESC]"), "btFechar");
    botoes->addWidget(btNovo);
    botoes->addWidget(btGravar);
    botoes->addWidget(btCancelar);
    botoes->addStretch(1);
    botoes->addWidget(btFechar);
    v->addLayout(botoes);

    lbStatus = barraDeStatus(this, v);

    // The casts give the list one element type, as the four pointers differ. Just these objects
    // pass through eventFilter; the hints and the Enter, Space and Delete handling depend on it.
    for (QObject *o : {static_cast<QObject *>(edData), static_cast<QObject *>(edNumero),
                       static_cast<QObject *>(grdItensVenda), static_cast<QObject *>(grdItensTroca)})
        o->installEventFilter(this);

    connect(btNovo, &QPushButton::clicked, this, &TfrmTroca::btNovoClick);
    connect(btPesquisar, &QPushButton::clicked, this, &TfrmTroca::btPesquisarClick);
    connect(btIncluir, &QPushButton::clicked, this, &TfrmTroca::btIncluirClick);
    connect(btExcluir, &QPushButton::clicked, this, &TfrmTroca::btExcluirClick);
    connect(btGravar, &QPushButton::clicked, this, &TfrmTroca::btGravarClick);
    connect(btCancelar, &QPushButton::clicked, this, &TfrmTroca::btCancelarClick);
    connect(btFechar, &QPushButton::clicked, this, &TfrmTroca::btFecharClick);
    // Comes after all the widgets exist, because definirEstado and mostrarTroca dereference the
    // edits, buttons, grid and label. m_troca is still null here, and both accept that.
    definirEstado(Estado::Parado);
    mostrarTroca();
    resize(760, 600);
}

// Reads the PAF option on the first show of this object only; later shows keep the value, so a
// changed option is seen by a new window.
void TfrmTroca::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (m_mostrada)
        return;
    // Set before the read, so a failure is reported once and not tried again on the next show.
    // m_fiscal then stays false and the sale is picked from the day's list.
    m_mostrada = true;
    try {
        fb::Transacao t(m_conexao, fb::OpcoesTransacao::leitura());
        fb::Comando c(t, QStringLiteral("SELECT FIRST 1 PAF FROM TBOPCOESGERAIS ORDER BY ID"));
        // A table without rows gives false too: the field is read only when a row came back.
        m_fiscal = c.executarUmaLinha() && c.campo(0).texto() == QLatin1String("S");
        t.commit();
    } catch (const std::exception &erro) {
        avisarErro(QStringLiteral("Erro ao ler as opções gerais"), erro);
    }
    lbNumero->setText(m_fiscal ? QStringLiteral("COO/ CFe") : QStringLiteral("Num da venda"));
    // The constructor applied the state with m_fiscal still false; applying it again lets edNumero
    // follow the value just read.
    definirEstado(m_estado);
}

// The one place that changes m_estado. Set m_troca first, because the state of btExcluir is worked
// out from it. For example, Digitando turns Novo off, Pesquisar, Gravar and Cancelar on, and
// leaves Incluir off until a sale is found.
void TfrmTroca::definirEstado(Estado estado)
{
    m_estado = estado;
    const bool parado = estado == Estado::Parado;
    edData->setReadOnly(parado);
    // Without the fiscal option the number is read-only in each state, as it is filled from the
    // sale picked in the list.
    edNumero->setReadOnly(parado || !m_fiscal);
    btPesquisar->setEnabled(!parado);
    btNovo->setEnabled(parado);
    btGravar->setEnabled(!parado);
    btCancelar->setEnabled(!parado);
    btIncluir->setEnabled(estado == Estado::Aberta);
    btExcluir->setEnabled(estado == Estado::Aberta && m_troca && !m_troca->vazia());
}

// Rebuilds the grid so that row n is m_itensVenda[n]. btIncluirClick relies on that match, so call
// this after any change to the vector and do not sort the model alone.
void TfrmTroca::mostrarItensVenda()
{
    // Taken before the rows are removed, since removing them loses the current index.
    const int atual = grdItensVenda->currentIndex().row();
    m_modeloVenda->removeRows(0, m_modeloVenda->rowCount());
    for (const ItemVendaTroca &i : m_itensVenda) {
        QList<QStandardItem *> linha{celula(i.produto), celula(i.descricao),
                                     celula(rel::formatarNumero(i.quantidade, QStringLiteral("#,##0.00#")), true),
                                     celula(reais(i.preco), true), celula(reais(i.total), true)};
        // Items marked as exchanged are shown in red, whether the mark was read with the sale or
        // set by btIncluirClick.
        if (i.troca == QLatin1String("S"))
            for (QStandardItem *c : linha)
                c->setForeground(Qt::red);
        m_modeloVenda->appendRow(linha);
    }
    grdItensVenda->setColumnWidth(0, 100);
    grdItensVenda->setColumnWidth(1, 250);
    for (int c = 2; c < 5; ++c)
        grdItensVenda->setColumnWidth(c, 90);
    // Puts the cursor back where it was, within the new rows. With 3 rows, a former row 5 becomes
    // 2, and -1 (no current row) becomes 0. The test for rows is needed because clamp requires its
    // upper bound not to be below the lower one.
    if (m_modeloVenda->rowCount() > 0)
        grdItensVenda->setCurrentIndex(m_modeloVenda->index(std::clamp(atual, 0, m_modeloVenda->rowCount() - 1), 0));
}

// Rows follow the order of m_troca->itens(), which btExcluirClick relies on. Without an exchange
// the grid is left empty. The cursor goes to the last row, and btExcluir is worked out again
// because the exchange may have just gained its first item or lost its last.
void TfrmTroca::mostrarTroca()
{
    m_modeloTroca->removeRows(0, m_modeloTroca->rowCount());
    if (m_troca)
        for (const ItemVendaTroca &i : m_troca->itens())
            m_modeloTroca->appendRow({celula(i.produto), celula(i.descricao),
                                      celula(rel::formatarNumero(i.quantidade, QStringLiteral("#,##0.00#")), true),
                                      celula(reais(i.total), true)});
    grdItensTroca->setColumnWidth(0, 100);
    grdItensTroca->setColumnWidth(1, 250);
    grdItensTroca->setColumnWidth(2, 90);
    if (m_modeloTroca->rowCount() > 0)
        grdItensTroca->setCurrentIndex(m_modeloTroca->index(m_modeloTroca->rowCount() - 1, 0));
    lbTotal->setText(rel::formatarNumero(m_troca ? m_troca->total() : Decimal(), QStringLiteral("R$ #,##0.00")));
    btExcluir->setEnabled(m_estado == Estado::Aberta && m_troca && !m_troca->vazia());
}

void TfrmTroca::btNovoClick()
{
    // F2 arrives here directly from keyPressEvent, so the disabled button must be tested by hand;
    // otherwise the key would restart the entry in the middle of an exchange.
    if (!btNovo->isEnabled())
        return;
    definirEstado(Estado::Digitando);
    edNumero->clear();
    edData->setFocus(Qt::OtherFocusReason);
}

// Finds the sale and starts a new exchange on it. With the fiscal option the typed number is
// searched; otherwise the number is the COD of the row picked in the day's list, and leaving that
// list without a choice changes nothing in the current exchange.
void TfrmTroca::btPesquisarClick()
{
    if (!btPesquisar->isEnabled())
        return;
    // A new search within an exchange that has items replaces it only when the user lets it go.
    if (m_troca && !m_troca->vazia() &&
        MostrarMensagem(QStringLiteral("Cancelar a troca de produtos?"), {}, {}, TipoMensagem::Pergunta,
                        BotaoPadrao::Nao) != mrSim)
        return;
    const QDate data = edData->date();
    QString numero = edNumero->text().trimmed();
    try {
        if (!m_fiscal) {
            TfrmVendasNaData lista(m_conexao, this);
            lista.definirData(data);
            if (ExibirModal(lista) != QDialog::Accepted)
                return;
            numero = lista.vendaAtual();
            if (numero.isEmpty())
                return;
            edNumero->setText(numero);
        }
        const std::vector<VendaEncontrada> vendas = pesquisarVendasTroca(m_conexao, data, numero, m_fiscal);
        lbResultado->setText(textoResultadoTroca(int(vendas.size())));
        // Dropped only after the search has returned, so a search that throws leaves the previous
        // exchange and its items in place.
        m_troca.reset();
        m_itensVenda.clear();
        if (!vendas.empty()) {
            // Several matches: the first the database gives.
            const VendaEncontrada &v = vendas.front();
            m_troca = std::make_unique<Troca>(v.cod, v.cliente, cooTroca(numero), v.coo, Ambiente::hoje());
            m_itensVenda = lerItensVendaTroca(m_conexao, v.cod);
        }
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Erro ao pesquisar a venda"), e);
        return;
    }
    // No match goes back to Digitando, with Pesquisar still enabled, so another date or number can
    // be tried without pressing Novo again.
    definirEstado(m_troca ? Estado::Aberta : Estado::Digitando);
    mostrarItensVenda();
    mostrarTroca();
    if (m_troca)
        grdItensVenda->setFocus(Qt::OtherFocusReason);
}

// Takes the current sale item into the exchange. The row number indexes m_itensVenda directly, and
// is -1 when the grid has no current row.
void TfrmTroca::btIncluirClick()
{
    if (!btIncluir->isEnabled() || !m_troca)
        return;
    const int linha = grdItensVenda->currentIndex().row();
    if (linha < 0 || linha >= int(m_itensVenda.size()))
        return;
    // A reference, so that marking it below changes the element in m_itensVenda and the rebuilt
    // grid shows it in red. When incluir refuses the item, the mark is left as it was.
    ItemVendaTroca &item = m_itensVenda[size_t(linha)];
    if (!m_troca->incluir(item)) {
        MostrarMensagem(MensagemItemJaTrocado);
        return;
    }
    item.troca = QStringLiteral("S");
    mostrarItensVenda();
    mostrarTroca();
}

// Takes an item out of the exchange and clears its mark in the sale. The two lists have different
// rows, so the item is matched by id: row 0 of the exchange may be row 3 of the sale.
void TfrmTroca::btExcluirClick()
{
    if (!btExcluir->isEnabled() || !m_troca || m_troca->vazia())
        return;
    const int linha = grdItensTroca->currentIndex().row();
    if (linha < 0 || linha >= int(m_troca->itens().size()))
        return;
    if (MostrarMensagem(QStringLiteral("Deseja excluir da troca o item selecionado?"), {}, {}, TipoMensagem::Pergunta,
                        BotaoPadrao::Sim) != mrSim)
        return;
    const int id = m_troca->itens()[size_t(linha)].id;
    // Looked up before anything is removed, so an id absent from the sale's items leaves both
    // lists unchanged.
    const auto it = std::find_if(m_itensVenda.begin(), m_itensVenda.end(), [&](const ItemVendaTroca &i) { return i.id == id; });
    if (it == m_itensVenda.end())
        return;
    m_troca->excluir(id);
    it->troca = QStringLiteral("N");
    mostrarItensVenda();
    mostrarTroca();
}

// Needs a non-null m_troca; both callers also check that it has items. On failure the exchange is
// not discarded here, and the sale's items are read again. If that second read throws as well, the
// list already loaded stays, and the user has been told of the first failure.
bool TfrmTroca::gravar()
{
    try {
        gravarTroca(m_conexao, *m_troca);
        return true;
    } catch (const ErroItemJaTrocado &) {
        MostrarMensagem(MensagemItemJaTrocado);
    } catch (const ErroTrocaDeDAV &) {
        MostrarMensagem(MensagemTrocaDeDAV);
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Erro ao gravar a troca"), e);
    }
    // The items as they are now: another workstation may have exchanged some.
    try {
        m_itensVenda = lerItensVendaTroca(m_conexao, m_troca->venda());
        mostrarItensVenda();
    } catch (const std::exception &) {
    }
    return false;
}

// Returns to the idle state without touching the database. m_troca is released before
// definirEstado and the two grid refreshes, which read it and must find no exchange.
void TfrmTroca::descartar()
{
    m_troca.reset();
    m_itensVenda.clear();
    edNumero->clear();
    lbResultado->clear();
    definirEstado(Estado::Parado);
    mostrarItensVenda();
    mostrarTroca();
}

void TfrmTroca::btGravarClick()
{
    if (!btGravar->isEnabled())
        return;
    // Gravar is already enabled in Digitando, before any sale is found, so both a missing and an
    // empty exchange have to be handled here.
    if (!m_troca || m_troca->vazia()) {
        MostrarMensagem(QStringLiteral("Erro ao gravar"), {}, QStringLiteral("Não existem itens na troca"));
        return;
    }
    if (MostrarMensagem(QStringLiteral("Confirmar a troca de produtos?"), {}, {}, TipoMensagem::Pergunta,
                        BotaoPadrao::Sim) != mrSim)
        return;
    // The message is put together now because descartar destroys m_troca, from which the count,
    // sale and total come. One item gives "1 item", two give "2 itens".
    const size_t itens = m_troca->itens().size();
    const QString texto = QStringLiteral("Troca gravada: %1 %2 da venda %3, total de %4")
                              .arg(itens)
                              .arg(itens == 1 ? QStringLiteral("item") : QStringLiteral("itens"))
                              .arg(m_troca->venda().trimmed())
                              .arg(rel::formatarNumero(m_troca->total(), QStringLiteral("R$ #,##0.00")));
    if (!gravar())
        return;
    descartar();
    // Written after descartar: disabling the focused button can move the focus, and eventFilter
    // rewrites lbStatus when one of its objects receives it.
    avisarNaBarra(lbStatus, texto);
}

void TfrmTroca::btCancelarClick()
{
    if (!btCancelar->isEnabled())
        return;
    if (MostrarMensagem(QStringLiteral("Cancelar a troca de produtos?"), {}, {}, TipoMensagem::Pergunta,
                        BotaoPadrao::Sim) != mrSim)
        return;
    descartar();
}

// Asks in any state but Parado, even before a sale is found. After Yes, closeEvent finds no
// exchange and writes nothing; after No, it finds the items still there and records them.
void TfrmTroca::btFecharClick()
{
    if (m_estado != Estado::Parado) {
        // Yes lets the exchange go; No closes and keeps it, as the close box does.
        if (MostrarMensagem(QStringLiteral("Cancelar a troca de produtos?"), {}, {}, TipoMensagem::Pergunta,
                            BotaoPadrao::Sim) == mrSim)
            descartar();
    }
    close();
}

void TfrmTroca::closeEvent(QCloseEvent *e)
{
    // An exchange still open when the window closes is kept (one without items writes nothing).
    if (m_troca && !m_troca->vazia())
        gravar();
    // Leaves the object in Parado with empty grids, so showing it again starts from Novo.
    descartar();
    QDialog::closeEvent(e);
}

void TfrmTroca::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_F2:
        btNovoClick();
        return;
    case Qt::Key_F10:
        btGravarClick();
        return;
    // Escape goes through the Fechar handler and its question, instead of the default of QDialog,
    // which rejects the dialog.
    case Qt::Key_Escape:
        btFecharClick();
        return;
    // Enter moves to the next field instead of pressing a default button as QDialog would. In
    // edNumero it does not get here, because eventFilter consumes it to search.
    case Qt::Key_Return:
    case Qt::Key_Enter:
        focusNextChild();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

// Shows a hint for the object that gains the focus, and handles keys before the widget sees them.
// Focus events are passed on, so the widgets still react to them.
bool TfrmTroca::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::FocusIn) {
        if (objeto == edData)
            lbStatus->setText(QStringLiteral("Informe a data do cupom fiscal..."));
        else if (objeto == edNumero)
            lbStatus->setText(m_fiscal ? QStringLiteral("Informe o número do COO do Cupom Fiscal e pressione ENTER...")
                                       : QStringLiteral("Pressione ENTER ou clique em pesquisar para encontrar a venda"));
        else if (objeto == grdItensVenda)
            lbStatus->setText(QStringLiteral("Use a BARRA DE ESPAÇOS para adcionar o item a troca..."));
        else
            lbStatus->clear();
    } else if (evento->type() == QEvent::KeyPress) {
        // The cast holds only because the type was just checked to be KeyPress.
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if (objeto == edNumero && (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)) {
            if (btPesquisar->isEnabled())
                btPesquisarClick();
            // Consumed even when the search is disabled; otherwise Enter would reach keyPressEvent
            // and move the focus as well.
            return true;
        }
        if (objeto == grdItensVenda && tecla == Qt::Key_Space) {
            btIncluirClick();
            // Keeps Space from also reaching the grid, which has its own use for it in selecting.
            return true;
        }
        if (objeto == grdItensTroca && tecla == Qt::Key_Delete) {
            if (btExcluir->isEnabled())
                btExcluirClick();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}
