/*
 * Maintains the items, such as sizes and colours, that divide one product's stock. Rows travel
 * from Grade::itens into the model qrDetalhes, with the item code in column 0, the description in
 * 1 and the quantity in 2. Adding takes two steps: btNovoClick obtains a code and keeps it in
 * m_id, then btIncluirClick stores the item under it. A quantity typed in the grid comes back
 * through itemChanged and is saved at once, while m_carregando marks changes made by the program
 * itself.
 */
#include "masterdata/untCadGrade.h"

#include "shell/Controles.h"
#include "shell/regras/ValorDigitado.h"
#include "shell/untAppException.h"
#include "shell/untDados.h"
#include "shell/untRotinas.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

// The signals are connected before the first load, so abrirDetalhes already depends on
// m_carregando to keep its own work from being taken for typing.
TfrmCadGrade::TfrmCadGrade(fb::Conexao &conexao, const QString &produto, QWidget *parent)
    : TfrmItensProduto(conexao, produto, QStringLiteral("Corvantel - Cadastro da Grade do produto"),
                       QStringLiteral("Inclusão de item na grade"), QStringLiteral("Relação de itens na grade"),
                       QStringLiteral("&Excluir item da grade"), parent)
{
    setObjectName(QStringLiteral("frmCadGrade"));
    edDescricao = campoDeFormulario(this, false);
    edDescricao->setObjectName(QStringLiteral("edDescricao"));
    edDescricao->setMaxLength(20);
    digitarMaiusculas(edDescricao);
    gradeEntrada()->addWidget(new QLabel(QStringLiteral("Descrição do item (tamanho, cor)"), this), 0, 0);
    gradeEntrada()->addWidget(edDescricao, 1, 0);
    gradeEntrada()->setRowStretch(2, 1);
    btAjustar = new QPushButton(QStringLiteral("Ajustar estoques da grade"), this);
    btAjustar->setObjectName(QStringLiteral("btAjustar"));
    btAjustar->setAutoDefault(false);
    rodapeLista()->addWidget(btAjustar);
    definirColunas({QStringLiteral("CÓD. GRADE"), QStringLiteral("DESCRIÇÃO"), QStringLiteral("QUANTIDADE")});
    // Only the quantity is typed in the grid.
    DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed);

    connect(btNovo, &QPushButton::clicked, this, &TfrmCadGrade::btNovoClick);
    connect(btIncluir, &QPushButton::clicked, this, &TfrmCadGrade::btIncluirClick);
    connect(btCancelar, &QPushButton::clicked, this, &TfrmCadGrade::btCancelarClick);
    connect(btExcluir, &QPushButton::clicked, this, &TfrmCadGrade::btExcluirClick);
    connect(btAjustar, &QPushButton::clicked, this, &TfrmCadGrade::btAjustarClick);
    connect(qrDetalhes, &QStandardItemModel::itemChanged, this, &TfrmCadGrade::quantidadeEditada);

    edCodigo->setText(produto);
    try {
        fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
        fb::Comando c(t, QStringLiteral("SELECT DESCRICAO FROM TBPRODUTOS WHERE COD = :COD"));
        c.definir(QStringLiteral("COD"), produto);
        // A product that is not found leaves its name blank, and a read error is reported; in both
        // cases the form goes on to load the items.
        if (c.executarUmaLinha())
            edProduto->setText(c.campo(0).texto());
        t.commit();
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível ler o produto"), e);
    }
    abrirDetalhes();
    definirIncluindo(false);
    enterAvanca(this);
}

// Locking also empties the description and takes it out of the focus order, so text from one
// insertion does not remain for the next.
void TfrmCadGrade::camposEditaveis(bool editaveis)
{
    edDescricao->setReadOnly(!editaveis);
    edDescricao->setFocusPolicy(editaveis ? Qt::StrongFocus : Qt::NoFocus);
    if (!editaveis)
        edDescricao->clear();
}

// Replaces all rows with what the database holds. The old ones are removed first, so after a
// failed read the grid is empty and shows no outdated quantities.
void TfrmCadGrade::abrirDetalhes()
{
    m_carregando = true;
    qrDetalhes->removeRows(0, qrDetalhes->rowCount());
    try {
        for (const ItemGrade &i : Grade::itens(m_conexao, produto())) {
            auto *id = new QStandardItem(i.id);
            auto *d = new QStandardItem(i.descricao);
            auto *q = new QStandardItem(i.quantidade.texto(2, u','));
            // The edit triggers apply to the whole grid; clearing the flag on the first two cells
            // is what limits typing to the quantity.
            id->setEditable(false);
            d->setEditable(false);
            q->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            qrDetalhes->appendRow({id, d, q});
        }
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível ler os itens da grade"), e);
    }
    m_carregando = false;
    if (qrDetalhes->rowCount() > 0)
        DBGrid1->setCurrentIndex(qrDetalhes->index(0, 2));
}

void TfrmCadGrade::btNovoClick()
{
    if (incluindo())
        return;
    try {
        // The code is obtained before the form enters insertion, so a failure here leaves it as it
        // was. Cancelling simply leaves m_id unused until the next call overwrites it.
        m_id = gerarCodigo(m_conexao, QStringLiteral("produtos"), 8);
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível gerar o código do item"), e);
        return;
    }
    definirIncluindo(true);
    edDescricao->setFocus(Qt::OtherFocusReason);
}

void TfrmCadGrade::btIncluirClick()
{
    if (!incluindo())
        return;
    // Trimming comes before the test, so a description of blanks alone is refused; "  p azul " is
    // stored as "P AZUL".
    const QString descricao = edDescricao->text().trimmed().toUpper();
    if (descricao.isEmpty()) {
        MostrarMensagem(QStringLiteral("Informe a descrição do item"));
        edDescricao->setFocus(Qt::OtherFocusReason);
        return;
    }
    try {
        Grade::incluir(m_conexao, m_id, produto(), descricao);
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível incluir o item na grade"), e);
        // Leaves insertion open, with the text and m_id intact, so the user can try again with the
        // same code.
        return;
    }
    definirIncluindo(false);
    abrirDetalhes();
    // The reload has put the cursor on the first row; this moves it to the item just added, found
    // by its code.
    for (int r = 0; r < qrDetalhes->rowCount(); ++r)
        if (qrDetalhes->item(r, 0)->text() == m_id)
            DBGrid1->setCurrentIndex(qrDetalhes->index(r, 2));
    btNovo->setFocus(Qt::OtherFocusReason);
}

void TfrmCadGrade::btCancelarClick()
{
    definirIncluindo(false);
    btNovo->setFocus(Qt::OtherFocusReason);
}

void TfrmCadGrade::btExcluirClick()
{
    const QString id = codigoSelecionado();
    if (id.isEmpty()) {
        MostrarMensagem(QStringLiteral("Não existe item a ser excluído"));
        return;
    }
    // An answer other than mrSim, including a closed message box, keeps the item.
    if (MostrarMensagem(QStringLiteral("Excluir este item da GRADE?"), {}, {}, TipoMensagem::Pergunta) != mrSim)
        return;
    try {
        if (!Grade::excluir(m_conexao, id))
            MostrarMensagem(QStringLiteral("Não existe item a ser excluído"));
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível excluir o item da grade"), e);
    }
    // Runs after success, a missing item or an error, so the grid shows the stored items in each
    // case.
    abrirDetalhes();
}

// Saves a quantity for one row and reports true only when it was written. The item is identified
// by the code in column 0. Whether the save worked or not, the cell is then rewritten from the
// database: an accepted 2,5 shows as 2,50, and a refused text gives way to the stored quantity.
bool TfrmCadGrade::definirQuantidade(int linha, const QString &texto)
{
    if (linha < 0 || linha >= qrDetalhes->rowCount())
        return false;
    const QString id = qrDetalhes->item(linha, 0)->text();
    // Blank text counts as the default Decimal and is saved; text that valorDigitado cannot read
    // gives an empty optional and is refused below.
    const std::optional<Decimal> q = texto.trimmed().isEmpty() ? std::optional(Decimal()) : valorDigitado(texto);
    bool gravado = false;
    if (!q) {
        MostrarMensagem(QStringLiteral("Quantidade inválida"), QStringLiteral("Digite a quantidade em números"));
    } else {
        try {
            Grade::definirQuantidade(m_conexao, id, q->arredondado(2));
            gravado = true;
        } catch (const std::exception &e) {
            avisarErro(QStringLiteral("Não foi possível gravar a quantidade"), e);
        }
    }
    // The grid shows what is stored.
    m_carregando = true;
    Decimal atual;
    try {
        for (const ItemGrade &i : Grade::itens(m_conexao, produto()))
            if (i.id == id)
                atual = i.quantidade;
    } catch (const std::exception &) {
    }
    qrDetalhes->item(linha, 2)->setText(atual.texto(2, u','));
    m_carregando = false;
    return gravado;
}

void TfrmCadGrade::quantidadeEditada(QStandardItem *item)
{
    // Lets through only a user's change to the quantity column.
    if (m_carregando || item->column() != 2)
        return;
    definirQuantidade(item->row(), item->text());
}

void TfrmCadGrade::btAjustarClick()
{
    try {
        // C++ tries handlers in order, so the one for a lock conflict has to stay ahead of the
        // general one to give its own advice. All three outcomes reload the grid, and the success
        // message appears only after the adjustment has returned normally.
        Grade::ajustarEstoques(m_conexao, produto());
    } catch (const fb::ErroBloqueio &e) {
        MostrarMensagem(QStringLiteral("Não foi possível ajustar os estoques da grade"),
                        QStringLiteral("Um item da grade está sendo alterado em outra estação. Nada foi lançado; "
                                       "tente novamente."),
                        e.mensagem());
        abrirDetalhes();
        return;
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível ajustar os estoques da grade"), e);
        abrirDetalhes();
        return;
    }
    abrirDetalhes();
    MostrarMensagem(QStringLiteral("Lançamentos realizados"));
}
