/*
 * Edits one purchase order in memory and writes it whole on saving. The shared state is m_pedido:
 * while it holds a value an order is being typed, and the buttons, the field exits and the closing
 * question all depend on it. eventFilter turns the loss of focus into steps: leaving the supplier
 * resolves its name, leaving the product loads the item, and leaving cbIncluir adds the item and
 * goes back to the product. Saving fills a copy of the order from the header fields and empties
 * the window only after gravarPedido succeeds; cancelling or closing discards the order after a
 * question.
 */
#include "stock/untPedidos.h"

#include "masterdata/untCadFornecedores.h"
#include "masterdata/untPesForn.h"
#include "platform/Ambiente.h"
#include "platform/FormatoBR.h"
#include "shell/Controles.h"
#include "shell/regras/ValorDigitado.h"
#include "shell/untAppException.h"
#include "shell/untDados.h"
#include "shell/untInfData.h"
#include "shell/untMenu.h"
#include "shell/untRotinas.h"
#include "masterdata/regras/Produtos.h"
#include "stock/untPesProdPed.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The focused edit of this window is light green ($BFE7C1).
const QColor FocoPedido = corDeWindows(0xBFE7C1);

QString dinheiro(Decimal v) { return formatarN(v, 0, 2).trimmed(); }

// Text that gives no value counts as zero instead of raising an error. Rounding happens here,
// before any total is worked out: 1.239 enters the item as 1.24.
Decimal valorDe(const QLineEdit *e) { return valorDigitado(e->text()).value_or(Decimal()).arredondado(2); }

// A field that is not editable also refuses focus, so Tab and the mouse pass over it and only code
// fills it.
QLineEdit *campo(QWidget *pai, const char *nome, bool editavel = true)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    if (editavel) {
        corAoFocar(e, FocoPedido, Cores::infoTip());
    } else {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    return e;
}

QPushButton *botaoPedido(QWidget *pai, const QString &texto, const char *nome)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

} // namespace

TfrmPedidos::TfrmPedidos(fb::Conexao &conexao, QWidget *parent) : QDialog(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("frmPedidos"));
    setWindowTitle(QStringLiteral("Corvantel - Controle de Pedidos"));
    auto *v = new QVBoxLayout(this);

    auto *cab = new QGroupBox(QStringLiteral("Pedido"), this);
    auto *g = new QGridLayout(cab);
    edFornecedor = campo(cab, "edFornecedor");
    // The same width to which fornecedorSaiu completes the code with zeros.
    edFornecedor->setMaxLength(8);
    lbNomeFornecedor = new QLabel(cab);
    lbNomeFornecedor->setObjectName(QStringLiteral("lbNomeFornecedor"));
    btCadFornecedor = botaoPedido(cab, QStringLiteral("Cad."), "btCadFornecedor");
    btCadFornecedor->setToolTip(QStringLiteral("Cadastro de fornecedores"));
    btPesFornecedor = botaoPedido(cab, QStringLiteral("..."), "btPesFornecedor");
    btPesFornecedor->setToolTip(QStringLiteral("Pesquisar fornecedor"));
    edData = campo(cab, "edData");
    // With a mask, text() keeps the slashes even when nothing was typed, so isEmpty() does not
    // tell a blank date; converterData decides on saving.
    edData->setInputMask(QStringLiteral("99/99/9999"));
    edPrevisao = campo(cab, "edPrevisao");
    edPrevisao->setInputMask(QStringLiteral("99/99/9999"));
    edValor = campo(cab, "edValor");
    g->addWidget(new QLabel(QStringLiteral("Fornecedor:"), cab), 0, 0);
    g->addWidget(edFornecedor, 0, 1);
    g->addWidget(lbNomeFornecedor, 0, 2, 1, 3);
    g->addWidget(btCadFornecedor, 0, 5);
    g->addWidget(btPesFornecedor, 0, 6);
    g->addWidget(new QLabel(QStringLiteral("Data Pedido:"), cab), 1, 0);
    g->addWidget(edData, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Previsão:"), cab), 1, 2);
    g->addWidget(edPrevisao, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Valor:"), cab), 1, 4);
    g->addWidget(edValor, 1, 5, 1, 2);
    v->addWidget(cab);

    auto *item = new QGroupBox(QStringLiteral("Item"), this);
    auto *gi = new QGridLayout(item);
    edProduto = campo(item, "edProduto");
    edProduto->setMaxLength(14);
    edDescricao = campo(item, "edDescricao", false);
    edQuant = campo(item, "edQuant");
    edValorItem = campo(item, "edValorItem");
    edTotal = campo(item, "edTotal", false);
    cbIncluir = new QComboBox(item);
    cbIncluir->setObjectName(QStringLiteral("cbIncluir"));
    cbIncluir->addItems({QStringLiteral("SIM"), QStringLiteral("NÃO")});
    edUnidade = campo(item, "edUnidade", false);
    edRef = campo(item, "edRef", false);
    edPreco = campo(item, "edPreco", false);
    const QStringList titulos{QStringLiteral("Produto"),        QStringLiteral("Descrição"), QStringLiteral("Quantidade"),
                              QStringLiteral("Preço de Custo"), QStringLiteral("Total R$"),  QStringLiteral("Incluir")};
    // Must stay in the order of titulos: index i places a caption and its field in the same
    // column.
    QWidget *campos[] = {edProduto, edDescricao, edQuant, edValorItem, edTotal, cbIncluir};
    for (int i = 0; i < 6; ++i) {
        gi->addWidget(new QLabel(titulos[i], item), 0, i);
        gi->addWidget(campos[i], 1, i);
    }
    gi->setColumnStretch(1, 3);
    gi->addWidget(new QLabel(QStringLiteral("Unidade de Compra"), item), 2, 0);
    gi->addWidget(edUnidade, 3, 0);
    gi->addWidget(new QLabel(QStringLiteral("Ref"), item), 2, 1);
    gi->addWidget(edRef, 3, 1);
    gi->addWidget(new QLabel(QStringLiteral("Preço"), item), 2, 2);
    gi->addWidget(edPreco, 3, 2);
    v->addWidget(item);

    grade = new QTableWidget(0, 5, this);
    grade->setObjectName(QStringLiteral("grade"));
    grade->setHorizontalHeaderLabels({QStringLiteral("Produto"), QStringLiteral("Descrição"), QStringLiteral("QNT"),
                                      QStringLiteral("Valor"), QStringLiteral("Total")});
    grade->setAlternatingRowColors(true);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The grid only displays the items. Without focus, a click on it does not take the user out of
    // the field being typed, which would run that field's exit.
    grade->setFocusPolicy(Qt::NoFocus);
    grade->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    grade->verticalHeader()->hide();
    v->addWidget(grade, 1);

    auto *rodape = new QHBoxLayout;
    btNovo = botaoPedido(this, QStringLiteral("&Novo"), "btNovo");
    btCancelar = botaoPedido(this, QStringLiteral("&Cancelar"), "btCancelar");
    btGravar = botaoPedido(this, QStringLiteral("&Gravar"), "btGravar");
    btFechar = botaoPedido(this, QStringLiteral("&Fechar"), "btFechar");
    for (QPushButton *b : {btNovo, btCancelar, btGravar, btFechar}) {
        // Push buttons in a QDialog are autoDefault, so Enter in a field could click one of these;
        // here Enter is left to enterAvanca.
        b->setAutoDefault(false);
        rodape->addWidget(b);
    }
    rodape->addStretch(1);
    rodape->addWidget(new QLabel(QStringLiteral("Total:"), this));
    lbTotal = new QLabel(this);
    lbTotal->setObjectName(QStringLiteral("lbTotal"));
    lbTotal->setMinimumWidth(110);
    lbTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rodape->addWidget(lbTotal);
    v->addLayout(rodape);
    lbStatus = barraDeStatus(this, v);
    resize(860, 560);

    connect(btNovo, &QPushButton::clicked, this, &TfrmPedidos::btNovoClick);
    connect(btCancelar, &QPushButton::clicked, this, &TfrmPedidos::btCancelarClick);
    connect(btGravar, &QPushButton::clicked, this, &TfrmPedidos::btGravarClick);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::close);
    connect(btCadFornecedor, &QPushButton::clicked, this, [this] {
        TfrmCadFornecedores cadastro(m_conexao, this);
        ExibirModal(cadastro);
    });
    connect(btPesFornecedor, &QPushButton::clicked, this, [this] {
        // A row chosen in the list counts only while an order is open. Setting the text does not
        // look up the name, so the exit routine is called to do it.
        if (const auto f = pontoPesquisarFornecedor(); f && editando()) {
            edFornecedor->setText(f->value(QStringLiteral("COD")).toString().trimmed());
            fornecedorSaiu();
        }
    });
    // textEdited fires on typing only, not on setText(), which is why mostrarProduto refreshes the
    // total itself.
    connect(edQuant, &QLineEdit::textEdited, this, &TfrmPedidos::atualizarTotalItem);
    connect(edValorItem, &QLineEdit::textEdited, this, &TfrmPedidos::atualizarTotalItem);
    // The fields whose exit does some work. eventFilter compares against these same pointers, so a
    // new one has to be added in both places.
    for (QWidget *w : {static_cast<QWidget *>(edFornecedor), static_cast<QWidget *>(edProduto),
                       static_cast<QWidget *>(cbIncluir)})
        w->installEventFilter(this);
    enterAvanca(this);
    // Comes last because it touches buttons and edits that must already exist. With no order yet,
    // it leaves "&Novo" and "&Fechar" enabled.
    controlarBotoes();
}

// Derives the state of the buttons and header from editando(), so it has to run after every change
// of m_pedido that leaves the window open.
void TfrmPedidos::controlarBotoes()
{
    const bool e = editando();
    btNovo->setEnabled(!e);
    btFechar->setEnabled(!e);
    btCancelar->setEnabled(e);
    btGravar->setEnabled(e);
    btPesFornecedor->setEnabled(e);
    for (QLineEdit *c : {edFornecedor, edData, edPrevisao, edValor})
        c->setReadOnly(!e);
}

void TfrmPedidos::limparItem()
{
    // Forgetting the product along with the fields makes the same code be looked up again for the
    // next item; otherwise produtoSaiu would take it as already loaded.
    m_produto.clear();
    for (QLineEdit *c : {edProduto, edDescricao, edQuant, edValorItem, edTotal, edUnidade, edRef, edPreco})
        c->clear();
    // Index 0 is "SIM", so each new item starts out as one to include.
    cbIncluir->setCurrentIndex(0);
}

void TfrmPedidos::btNovoClick()
{
    try {
        // Built apart and assigned only once the code has been generated: if that fails,
        // editando() stays false and the screen is untouched.
        Pedido p;
        p.cod = gerarCodigo(m_conexao, QStringLiteral("pedido"), 8);
        p.data = Ambiente::hoje();
        m_pedido = p;
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Erro ao iniciar o pedido"), e);
        return;
    }
    edFornecedor->clear();
    lbNomeFornecedor->clear();
    edData->setText(m_pedido->data.toString(QStringLiteral("dd/MM/yyyy")));
    edPrevisao->clear();
    edValor->clear();
    limparItem();
    mostrarItens();
    controlarBotoes();
    edFornecedor->setFocus();
}

// Completes the supplier's code with zeros to 8 characters and shows the name, opening the search
// list when the code is not found. Besides the focus change, the search button and btGravarClick
// call it.
void TfrmPedidos::fornecedorSaiu()
{
    if (!editando())
        return;
    const QString texto = edFornecedor->text().trimmed();
    if (texto.isEmpty()) {
        lbNomeFornecedor->clear();
        return;
    }
    const QString cod = completarZeros(texto, 8);
    edFornecedor->setText(cod);
    if (const auto nome = nomeFornecedor(m_conexao, cod)) {
        lbNomeFornecedor->setText(*nome);
        return;
    }
    if (const auto f = pontoPesquisarFornecedor()) {
        edFornecedor->setText(f->value(QStringLiteral("COD")).toString().trimmed());
        lbNomeFornecedor->setText(f->value(QStringLiteral("NOME")).toString().trimmed());
        edFornecedor->setFocus();
    }
}

void TfrmPedidos::mostrarProduto(const ProdutoPedido &p)
{
    // The field receives the same code that m_produto keeps, so leaving it again without a change
    // does not reload the product.
    m_produto = p.cod;
    edProduto->setText(p.cod);
    edDescricao->setText(p.descricao);
    edUnidade->setText(p.unidade);
    edRef->setText(p.referencia);
    edPreco->setText(dinheiro(p.preco));
    // The product's cost is only a proposal: this field can be edited, and what it holds on
    // leaving cbIncluir becomes the item's price.
    edValorItem->setText(dinheiro(p.custo.arredondado(2)));
    atualizarTotalItem();
}

// Three outcomes: an empty field ends the typing of items and moves to "&Gravar", a found product
// fills the item, and one not found opens the search list.
void TfrmPedidos::produtoSaiu()
{
    if (!editando())
        return;
    const QString texto = edProduto->text().trimmed();
    if (texto.isEmpty()) {
        m_produto.clear();
        btGravar->setFocus();
        return;
    }
    // Reloading would overwrite a price already typed. If the cost came as 10.00 and the user
    // changed it to 12.00, going back through this field keeps 12.00.
    if (texto == m_produto)
        return;
    if (const auto p = localizarProdutoPedido(m_conexao, texto)) {
        mostrarProduto(*p);
        return;
    }
    const auto escolha = pontoPesquisarProdutoPedido();
    // The list supplies only the code; the full product is read by it. The result is empty when
    // the list is given up or the product cannot be found.
    const std::optional<ProdutoPedido> p =
        escolha ? produtoPedido(m_conexao, escolha->value(QStringLiteral("COD")).toString().trimmed()) : std::nullopt;
    if (p) {
        mostrarProduto(*p);
        edQuant->setFocus();
    } else {
        // With no product kept, incluirSaiu cannot add an item under a code that was not found.
        m_produto.clear();
        edProduto->setFocus();
    }
}

void TfrmPedidos::atualizarTotalItem()
{
    // The total needs no description, so it is left empty. The grid uses the same
    // ItemPedido::total(), so both show the same figure.
    ItemPedido i{m_produto, {}, valorDe(edQuant), valorDe(edValorItem)};
    edTotal->setText(dinheiro(i.total()));
}

// Ends the typing of one item. The checks run in order: an open order, a product, an accepted
// quantity, then a confirmed zero price; each failure moves the focus to where the user should
// continue and adds nothing.
void TfrmPedidos::incluirSaiu()
{
    if (!editando()) {
        btFechar->setFocus();
        return;
    }
    if (m_produto.isEmpty()) {
        btGravar->setFocus();
        return;
    }
    ItemPedido item{m_produto, edDescricao->text(), valorDe(edQuant), valorDe(edValorItem)};
    if (criticarItem(item)) {
        MostrarMensagem(QStringLiteral("A quantidade tem que ser maior que zero"));
        edQuant->setFocus();
        return;
    }
    // The question appears only for a zero price; an answer other than Sim goes back to the price
    // with the item still on screen.
    if (item.preco.zero()
        && MostrarMensagem(QStringLiteral("Tem certeza que o preço de custo deste produto é zero"), {}, {},
                           TipoMensagem::Pergunta, BotaoPadrao::Sim) != mrSim) {
        edValorItem->setFocus();
        return;
    }
    // "NÃO" drops the item just typed. Items are not merged: the same product entered twice gives
    // two rows.
    if (cbIncluir->currentIndex() == 0) {
        m_pedido->itens.push_back(item);
        mostrarItens();
    }
    limparItem();
    edProduto->setFocus();
}

void TfrmPedidos::mostrarItens()
{
    // Stands in when there is no order, so the grid drops to zero rows by the same path. itens is
    // a reference, so this vector has to live as long as the loop.
    const std::vector<ItemPedido> vazio;
    const auto &itens = m_pedido ? m_pedido->itens : vazio;
    grade->setRowCount(int(itens.size()));
    for (int r = 0; r < int(itens.size()); ++r) {
        const ItemPedido &i = itens[size_t(r)];
        const QString textos[] = {i.produto, i.descricao, dinheiro(i.quantidade), dinheiro(i.preco), dinheiro(i.total())};
        for (int c = 0; c < 5; ++c) {
            auto *cel = new QTableWidgetItem(textos[c]);
            if (c >= 2)
                cel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the cell and deletes the one it replaces, so rebuilding
            // the rows does not leak.
            grade->setItem(r, c, cel);
        }
    }
    // Without an order the total is blank; a new order with no items shows a formatted zero.
    lbTotal->setText(m_pedido ? dinheiro(m_pedido->totalItens()) : QString());
}

void TfrmPedidos::btGravarClick()
{
    if (!editando())
        return;
    // Run once more so that the code read below is the completed one, or the one chosen in the
    // list.
    fornecedorSaiu();
    // The header goes into a copy, so a failed save leaves m_pedido as it was.
    Pedido p = *m_pedido;
    p.fornecedor = edFornecedor->text().trimmed();
    // A date that does not convert keeps the one given by btNovoClick, while previsao takes the
    // result of the conversion as it comes.
    if (const auto d = converterData(edData->text()))
        p.data = *d;
    p.previsao = converterData(edPrevisao->text());
    p.valor = valorDe(edValor);
    retirarAviso(lbStatus);
    try {
        gravarPedido(m_conexao, p);
    } catch (const ErroPedido &e) {
        // The text of an ErroPedido is meant for the user and shown as it is. Both handlers return
        // before m_pedido is reset, so the window keeps editing.
        MostrarMensagem(QString::fromUtf8(e.what()));
        edFornecedor->setFocus();
        return;
    } catch (const std::exception &e) {
        // Nothing was written; the order stays on screen to be saved again.
        avisarErro(QStringLiteral("Erro ao gravar o pedido"), e);
        return;
    }
    // Reset first, because mostrarItens and controlarBotoes read it. "&Novo" then has to be
    // enabled before it can take the focus.
    m_pedido.reset();
    mostrarItens();
    lbTotal->clear();
    limparItem();
    controlarBotoes();
    btNovo->setFocus();
    avisarNaBarra(lbStatus, QStringLiteral("Pedido gravado"));
}

// Shared by "&Cancelar", closing and Esc; whatever is not mrSim keeps the order.
bool TfrmPedidos::perguntarCancelar()
{
    return MostrarMensagem(QStringLiteral("Cancelar o pedido?"), {}, {}, TipoMensagem::Pergunta, BotaoPadrao::Sim)
           == mrSim;
}

void TfrmPedidos::btCancelarClick()
{
    if (!editando() || !perguntarCancelar())
        return;
    m_pedido.reset();
    mostrarItens();
    lbTotal->clear();
    limparItem();
    controlarBotoes();
    btNovo->setFocus();
}

void TfrmPedidos::closeEvent(QCloseEvent *e)
{
    // An order on screen is not lost by closing: the same question as "&Cancelar".
    if (editando()) {
        if (!perguntarCancelar()) {
            e->ignore();
            return;
        }
        // QDialog::closeEvent calls reject() on a visible dialog. With the order already dropped,
        // the question is not asked a second time.
        m_pedido.reset();
    }
    QDialog::closeEvent(e);
}

// Esc reaches a QDialog here without a close event, so the question is needed in this path too.
void TfrmPedidos::reject()
{
    if (editando()) {
        if (!perguntarCancelar())
            return;
        m_pedido.reset();
    }
    QDialog::reject();
}

bool TfrmPedidos::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::FocusOut) {
        // A message box or a list taking the focus is not the user leaving the field.
        const auto motivo = static_cast<QFocusEvent *>(evento)->reason();
        // Tab and mouse clicks pass this test, and so does setFocus() from code, whose default
        // reason is OtherFocusReason: moving the focus off a watched field by code also runs its
        // exit.
        if (motivo != Qt::PopupFocusReason && motivo != Qt::ActiveWindowFocusReason) {
            if (objeto == edFornecedor)
                fornecedorSaiu();
            else if (objeto == edProduto)
                produtoSaiu();
            else if (objeto == cbIncluir)
                incluirSaiu();
        }
    }
    // The event is never consumed, so the field still handles its own loss of focus.
    return QDialog::eventFilter(objeto, evento);
}
