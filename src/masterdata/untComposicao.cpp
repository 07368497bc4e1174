/*
 * Shows the composition of one product in a grid and lets the user add or delete its item. New
 * takes a code from the counter into m_cod and opens the entry; leaving the component field looks
 * the product up; Include checks the entry again and stores it under m_cod; Cancel drops it
 * without writing. incluindo() tells entry from browsing, and the handlers of New, Include and the
 * field exit test it first. After an include or a confirmed delete the grid is read again from the
 * database.
 */
#include "masterdata/untComposicao.h"

#include "masterdata/regras/Produtos.h"
#include "shell/Controles.h"
#include "shell/regras/ValorDigitado.h"
#include "shell/untAppException.h"
#include "shell/untDados.h"
#include "shell/untPesProd.h"
#include "shell/untRotinas.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

// The four line edits must exist before anything calls camposEditaveis, which dereferences them
// without a check, so they are created first and the mode is set near the end.
TfrmComposicao::TfrmComposicao(fb::Conexao &conexao, const QString &produto, QWidget *parent)
    : TfrmItensProduto(conexao, produto, QStringLiteral("Corvantel - Composição de produto"),
                       QStringLiteral("Incluir itém à composição"), QStringLiteral("Composição"),
                       QStringLiteral("&Excluir"), parent)
{
    setObjectName(QStringLiteral("frmComposicao"));
    edComponente = campoDeFormulario(this, false);
    edComponente->setObjectName(QStringLiteral("edComponente"));
    edComponente->setMaxLength(8);
    edDescricao = campoDeFormulario(this, false);
    edDescricao->setObjectName(QStringLiteral("edDescricao"));
    edDescricao->setMaxLength(45);
    edUnidade = campoDeFormulario(this, false);
    edUnidade->setObjectName(QStringLiteral("edUnidade"));
    edUnidade->setMaxLength(25);
    edQuant = campoDeFormulario(this, false);
    edQuant->setObjectName(QStringLiteral("edQuant"));
    edQuant->setAlignment(Qt::AlignRight);
    QGridLayout *g = gradeEntrada();
    g->addWidget(new QLabel(QStringLiteral("Código"), this), 0, 0);
    g->addWidget(new QLabel(QStringLiteral("Descrição"), this), 0, 1);
    g->addWidget(edComponente, 1, 0);
    g->addWidget(edDescricao, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Unidade"), this), 2, 0);
    g->addWidget(new QLabel(QStringLiteral("Quantidade"), this), 2, 1);
    g->addWidget(edUnidade, 3, 0);
    g->addWidget(edQuant, 3, 1);
    g->setColumnStretch(1, 1);
    g->setRowStretch(4, 1);
    definirColunas({QStringLiteral("CÓDIGO"), QStringLiteral("DESCRIÇÃO"), QStringLiteral("QUANTIDADE")});
    edComponente->installEventFilter(this);

    connect(btNovo, &QPushButton::clicked, this, &TfrmComposicao::btNovoClick);
    connect(btIncluir, &QPushButton::clicked, this, &TfrmComposicao::btIncluirClick);
    connect(btCancelar, &QPushButton::clicked, this, &TfrmComposicao::btCancelarClick);
    connect(btExcluir, &QPushButton::clicked, this, &TfrmComposicao::btExcluirClick);

    edCodigo->setText(produto);
    // A failed read is reported and the window still opens; a product that is not found just
    // leaves edProduto unfilled.
    try {
        if (const auto p = Composicao::produto(conexao, produto))
            edProduto->setText(p->descricao);
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível ler o produto"), e);
    }
    abrirDetalhes();
    definirIncluindo(false);
    enterAvanca(this);
}

// Switches only the code and the quantity, because description and unit are filled by
// mostrarComponente. NoFocus keeps Tab and clicks away from the locked fields. Locking also blanks
// all four, so whatever is needed from them has to be read before the entry is closed.
void TfrmComposicao::camposEditaveis(bool editaveis)
{
    for (QLineEdit *e : {edComponente, edQuant}) {
        e->setReadOnly(!editaveis);
        e->setFocusPolicy(editaveis ? Qt::StrongFocus : Qt::NoFocus);
    }
    if (!editaveis)
        for (QLineEdit *e : {edComponente, edDescricao, edUnidade, edQuant})
            e->clear();
}

// The old rows go before the read, so a failed read leaves an empty grid and not the rows of an
// earlier state.
void TfrmComposicao::abrirDetalhes()
{
    qrDetalhes->removeRows(0, qrDetalhes->rowCount());
    try {
        for (const ItemComposicao &i : Composicao::itens(m_conexao, produto())) {
            auto *q = new QStandardItem(i.quant.texto(2, u','));
            q->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            qrDetalhes->appendRow({new QStandardItem(i.cod), new QStandardItem(i.descricao.left(60)), q});
            // Keeps the item's `produto` with the row without showing it; the visible text of this
            // column is `cod`.
            qrDetalhes->item(qrDetalhes->rowCount() - 1, 0)->setData(i.produto, Qt::UserRole);
        }
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível ler a composição"), e);
    }
    if (qrDetalhes->rowCount() > 0)
        DBGrid1->setCurrentIndex(qrDetalhes->index(0, 0));
}

void TfrmComposicao::btNovoClick()
{
    // A composition holds one component at most.
    if (incluindo() || qrDetalhes->rowCount() > 0)
        return;
    // The code is obtained before the entry opens: if the counter fails, the window stays in
    // browsing and m_cod keeps its former value.
    try {
        m_cod = gerarCodigo(m_conexao, QStringLiteral("PRODCOMP"), 8);
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível gerar o código da composição"), e);
        return;
    }
    definirIncluindo(true);
    edComponente->setFocus(Qt::OtherFocusReason);
}

// Description and unit are cleared first, so an unknown code stands alone and not beside the data
// of the previous product. Read errors pass to the caller, which reports them.
void TfrmComposicao::mostrarComponente(const QString &cod)
{
    edComponente->setText(cod);
    edDescricao->clear();
    edUnidade->clear();
    if (const auto p = Composicao::produto(m_conexao, cod)) {
        edDescricao->setText(p->descricao.left(45));
        edUnidade->setText(p->unidade.left(25));
    }
}

void TfrmComposicao::edComponenteExit()
{
    if (!incluindo())
        return;
    const QString t = edComponente->text().trimmed();
    if (t.isEmpty())
        return;
    try {
        const QString cod = completarZeros(t, 8);
        if (Composicao::produto(m_conexao, cod)) {
            mostrarComponente(cod);
            return;
        }
        // Not a product's code: the list of every product, those without stock included.
        const EscolhaPesquisa e = PesquisarProduto(true);
        // Dismissing the list keeps the typed code, zero-filled, with a blank description. The
        // field can therefore hold a code that no product has, which is why btIncluirClick looks
        // it up again.
        if (e)
            mostrarComponente(e->value(QStringLiteral("COD")).toString().trimmed());
        else
            mostrarComponente(cod);
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível ler o produto"), e);
    }
}

bool TfrmComposicao::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == edComponente && evento->type() == QEvent::FocusOut) {
        const auto razao = static_cast<QFocusEvent *>(evento)->reason();
        // Switching to another window or opening a popup such as the context menu also takes the
        // focus, but the user has not finished with the field; without this test the product list
        // could open at that moment.
        if (razao != Qt::ActiveWindowFocusReason && razao != Qt::PopupFocusReason)
            edComponenteExit();
    }
    return TfrmItensProduto::eventFilter(objeto, evento);
}

// Every refusal returns before definirIncluindo(false), so the entry stays open with what was
// typed.
void TfrmComposicao::btIncluirClick()
{
    if (!incluindo())
        return;
    const QString cod = completarZeros(edComponente->text().trimmed(), 8);
    // An empty quantity counts as a default Decimal; only text that valorDigitado can't read gives
    // no value and is refused below.
    const std::optional<Decimal> quant =
        edQuant->text().trimmed().isEmpty() ? std::optional(Decimal()) : valorDigitado(edQuant->text());
    if (!quant) {
        MostrarMensagem(QStringLiteral("Quantidade inválida"), QStringLiteral("Digite a quantidade em números"));
        edQuant->setFocus(Qt::OtherFocusReason);
        return;
    }
    try {
        // Emptiness is tested on the typed text, since `cod` has already been through
        // completarZeros.
        if (edComponente->text().trimmed().isEmpty() || !Composicao::produto(m_conexao, cod)) {
            MostrarMensagem(QStringLiteral("Produto não encontrado"));
            edComponente->setFocus(Qt::OtherFocusReason);
            return;
        }
        // m_cod is the code btNovoClick obtained. The quantity is stored with three decimals, so
        // 2,7182 becomes 2,718. A false result is not treated like an exception: after the message
        // the entry closes and the reload shows the item already there.
        if (!Composicao::incluir(m_conexao, m_cod, produto(), cod, quant->arredondado(3)))
            MostrarMensagem(QStringLiteral("Este produto já tem um item na composição"));
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível incluir o item na composição"), e);
        return;
    }
    definirIncluindo(false);
    abrirDetalhes();
    btFechar->setFocus(Qt::OtherFocusReason);
}

// Nothing has to be undone in the composition, as its row is written only by btIncluirClick. m_cod
// keeps the unused code until the next New replaces it.
void TfrmComposicao::btCancelarClick()
{
    definirIncluindo(false);
    btNovo->setFocus(Qt::OtherFocusReason);
}

void TfrmComposicao::btExcluirClick()
{
    const QString cod = codigoSelecionado();
    if (cod.isEmpty()) {
        MostrarMensagem(QStringLiteral("Não existe item a ser excluído"));
        return;
    }
    if (MostrarMensagem(QStringLiteral("Excluir este item da composição?"), {}, {}, TipoMensagem::Pergunta) != mrSim)
        return;
    // False means the item was already gone. The reload below runs after success, false or an
    // exception alike, so the grid follows the database.
    try {
        if (!Composicao::excluir(m_conexao, cod))
            MostrarMensagem(QStringLiteral("Não existe item a ser excluído"));
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível excluir o item da composição"), e);
    }
    abrirDetalhes();
}
