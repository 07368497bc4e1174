/*
 * Builds a dialog for the items that belong to one product, with an entry panel above a grid. The
 * constructor lays out the frame but leaves m_entrada without fields and m_rodape open for more
 * widgets, and of the buttons it connects only btFechar. definirColunas sets the grid headings,
 * and definirIncluindo switches between browsing and adding an item. codigoSelecionado reads the
 * first column of the current row, so whoever fills the grid must put the item's code there.
 */
#include "masterdata/JanelaItensProduto.h"

#include "shell/Controles.h"
#include "shell/GradeSombreada.h"
#include "shell/untGradientGauge.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {

QPushButton *botao(QWidget *pai, const QString &texto, const char *nome)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(QString::fromLatin1(nome));
    // Push buttons in a QDialog are auto-default, so without this Enter in an entry field could
    // press one of them.
    b->setAutoDefault(false);
    return b;
}

// conteudo must not belong to another layout yet: addLayout makes it a child of the panel's
// layout, and Qt moves the widgets already in it under w, though they were created with the dialog
// as parent.
QWidget *painel(QWidget *pai, const QString &titulo, QLayout *conteudo)
{
    auto *w = new QWidget(pai);
    auto *v = new QVBoxLayout(w);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(4);
    v->addWidget(criarTitulo(w, titulo, QColor(0, 0, 255), QColor(0, 0, 128), 22, 13));
    conteudo->setContentsMargins(8, 2, 8, 6);
    v->addLayout(conteudo);
    return w;
}

} // namespace

TfrmItensProduto::TfrmItensProduto(fb::Conexao &conexao, const QString &produto, const QString &caption,
                                   const QString &tituloEntrada, const QString &tituloLista,
                                   const QString &textoExcluir, QWidget *parent)
    : QDialog(parent), m_conexao(conexao), m_produto(produto)
{
    setWindowTitle(caption);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(6, 6, 6, 6);
    // The title bar shows what follows the first " - " of the caption: "Sistema - Itens" gives
    // "Itens". A caption without that separator gives an empty title.
    v->addWidget(criarTitulo(this, caption.section(QStringLiteral(" - "), 1), QColor(0, 0, 255), QColor(0, 0, 128)));

    auto *cab = new QGridLayout;
    edCodigo = campoDeFormulario(this, false);
    edCodigo->setObjectName(QStringLiteral("edCodigo"));
    edProduto = campoDeFormulario(this, false);
    edProduto->setObjectName(QStringLiteral("edProduto"));
    cab->addWidget(new QLabel(QStringLiteral("Código"), this), 0, 0);
    cab->addWidget(new QLabel(QStringLiteral("Descrição do produto"), this), 0, 1);
    cab->addWidget(edCodigo, 1, 0);
    cab->addWidget(edProduto, 1, 1);
    // The description column takes the spare width; the code column keeps its own.
    cab->setColumnStretch(1, 1);
    v->addLayout(cab);

    auto *h = new QHBoxLayout;
    // Left empty here, but already placed to the left of the buttons, so fields added later appear
    // inside the entry panel.
    m_entrada = new QGridLayout;
    h->addLayout(m_entrada, 1);
    auto *botoes = new QVBoxLayout;
    btNovo = botao(this, QStringLiteral("&Novo Item"), "btNovo");
    btIncluir = botao(this, QStringLiteral("&Incluir"), "btIncluir");
    btCancelar = botao(this, QStringLiteral("&Cancelar"), "btCancelar");
    for (QPushButton *b : {btNovo, btIncluir, btCancelar})
        botoes->addWidget(b);
    botoes->addStretch(1);
    h->addLayout(botoes);
    v->addWidget(painel(this, tituloEntrada, h));

    auto *lista = new QVBoxLayout;
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // Whole rows, one at a time and without editing in place: the current index then stands for a
    // single item, and typing in the grid cannot alter the model.
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    qrDetalhes = new QStandardItemModel(this);
    DBGrid1->setModel(qrDetalhes);
    sombrearLinhas(DBGrid1, corDeWindows(12576705));
    lista->addWidget(DBGrid1, 1);
    m_rodape = new QHBoxLayout;
    btExcluir = botao(this, textoExcluir, "btExcluir");
    m_rodape->addWidget(btExcluir);
    // The stretch comes right after btExcluir, so widgets appended to m_rodape later line up on
    // the right.
    m_rodape->addStretch(1);
    lista->addLayout(m_rodape);
    v->addWidget(painel(this, tituloLista, lista), 1);

    auto *fim = new QHBoxLayout;
    fim->addStretch(1);
    btFechar = botao(this, QStringLiteral("&Fechar"), "btFechar");
    fim->addWidget(btFechar);
    v->addLayout(fim);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::close);
    resize(560, 440);
}

void TfrmItensProduto::definirColunas(const QStringList &titulos) { qrDetalhes->setHorizontalHeaderLabels(titulos); }

// Keeps the flag, the three buttons and the entry fields in step, so the mode should change only
// through here. The constructor does not call it, so the starting mode needs a call of its own.
void TfrmItensProduto::definirIncluindo(bool incluindo)
{
    m_incluindo = incluindo;
    btNovo->setEnabled(!incluindo);
    btIncluir->setEnabled(incluindo);
    btCancelar->setEnabled(incluindo);
    camposEditaveis(incluindo);
}

QString TfrmItensProduto::codigoSelecionado() const
{
    // With no current row, as in an empty grid, the answer is an empty string that callers must
    // test for.
    const QModelIndex i = DBGrid1->currentIndex();
    if (!i.isValid())
        return {};
    // The grid shows qrDetalhes directly, without a sorting proxy, so the view's row is also the
    // model's row. Each row needs an item in column 0, since item() returns null for a cell never
    // set.
    return qrDetalhes->item(i.row(), 0)->text();
}
