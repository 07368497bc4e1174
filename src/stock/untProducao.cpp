/*
 * Shows production orders in a list, with the figures and expenses of the selected one below. The
 * constructor reads the orders once into m_ordens and fills the list in the same order, so a row
 * number is also an index into that vector. Moving through the list calls mostrarOrdem, which
 * takes the order's figures from memory and reads its cost lines from the database. Both reads
 * report a failure in a message and leave the window open.
 */
#include "stock/untProducao.h"

#include "platform/relatorio/Formato.h"
#include "shell/untAppException.h"
#include "stock/GradeLista.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// A missing value gives an empty text, while a real zero is printed with two decimals, so the two
// can be told apart on screen.
QString numeroProducao(const std::optional<Decimal> &v)
{
    return v ? rel::formatarNumero(*v, QStringLiteral("#,##0.00")) : QString();
}

} // namespace

TfrmProducao::TfrmProducao(fb::Conexao &conexao, QWidget *parent) : QDialog(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("frmProducao"));
    setWindowTitle(QStringLiteral("Corvantel - Controle de produção"));
    resize(680, 600);
    auto *v = new QVBoxLayout(this);
    gradeOrdens = novaGrade(this, {QStringLiteral("Código"), QStringLiteral("Data"), QStringLiteral("Produto")});
    v->addWidget(gradeOrdens, 1);

    auto *form = new QFormLayout;
    // Builds a read-only field on a form row of its own. edProduto and edDescricao are built by
    // hand below because they share one row.
    const auto campo = [this, form](const QString &rotulo) {
        auto *e = new QLineEdit(this);
        e->setReadOnly(true);
        form->addRow(rotulo, e);
        return e;
    };
    edCodigo = campo(QStringLiteral("Código"));
    edData = campo(QStringLiteral("Data"));
    edProduto = new QLineEdit(this);
    edProduto->setReadOnly(true);
    edProduto->setMaximumWidth(110);
    edDescricao = new QLineEdit(this);
    edDescricao->setReadOnly(true);
    auto *produto = new QHBoxLayout;
    produto->addWidget(edProduto);
    produto->addWidget(edDescricao, 1);
    form->addRow(QStringLiteral("Produto"), produto);
    edPrevisao = campo(QStringLiteral("Previsão:"));
    edProducao = campo(QStringLiteral("Produção:"));
    edCusto = campo(QStringLiteral("Custo total:"));
    edCustoUnitario = campo(QStringLiteral("Custo Unitário:"));
    v->addLayout(form);

    gradeCustos = novaGrade(this, {QStringLiteral("Despesa"), QStringLiteral("VALOR"), QStringLiteral("QNT"),
                                   QStringLiteral("TOTAL")});
    v->addWidget(gradeCustos, 1);

    auto *h = new QHBoxLayout;
    btNovo = new QPushButton(QStringLiteral("&Novo"), this);
    btGravar = new QPushButton(QStringLiteral("&Gravar"), this);
    btCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btLancarDespesa = new QPushButton(QStringLiteral("&Lancar despesa"), this);
    btFinalizar = new QPushButton(QStringLiteral("&Finalizar produção"), this);
    btFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    // btFechar is left out of this loop, which keeps it enabled and lets it sit alone after the
    // stretch.
    for (QPushButton *b : {btNovo, btGravar, btCancelar, btLancarDespesa, btFinalizar}) {
        b->setEnabled(false);
        h->addWidget(b);
    }
    h->addStretch();
    h->addWidget(btFechar);
    v->addLayout(h);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::close);
    // Connected before the list is filled, so that selecting the first row at the end of the
    // constructor already shows its order. The signal also fires on a move to another column of
    // the same row, and the costs are then read again.
    connect(gradeOrdens, &QTableWidget::currentCellChanged, this, [this](int linha) { mostrarOrdem(linha); });

    try {
        // If this throws, m_ordens stays empty; the code below then sets zero rows and selects
        // nothing.
        m_ordens = lerOrdensProducao(conexao);
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível ler as ordens de produção"), e);
    }
    gradeOrdens->setRowCount(int(m_ordens.size()));
    for (int r = 0; r < int(m_ordens.size()); ++r) {
        // Row r must keep showing element r, since mostrarOrdem looks the order up by row number.
        // Sorting the grid without reordering m_ordens would show the wrong order.
        const OrdemProducao &o = m_ordens[size_t(r)];
        celula(gradeOrdens, r, 0, o.cod);
        celula(gradeOrdens, r, 1, o.data ? o.data->toString(QStringLiteral("dd/MM/yyyy")) : QString());
        celula(gradeOrdens, r, 2, o.descricaoProduto);
    }
    if (!m_ordens.empty())
        gradeOrdens->setCurrentCell(0, 0);
}

void TfrmProducao::mostrarOrdem(int linha)
{
    // Emptied before anything else, so that neither an invalid row nor a failed read leaves the
    // previous order's expenses under the new one.
    gradeCustos->setRowCount(0);
    // Qt passes -1 when there is no current cell; the fields are then cleared instead of indexing
    // outside m_ordens.
    if (linha < 0 || linha >= int(m_ordens.size())) {
        for (QLineEdit *e : {edCodigo, edData, edProduto, edDescricao, edPrevisao, edProducao, edCusto, edCustoUnitario})
            e->clear();
        return;
    }
    const OrdemProducao &o = m_ordens[size_t(linha)];
    edCodigo->setText(o.cod);
    edData->setText(o.data ? o.data->toString(QStringLiteral("dd/MM/yyyy")) : QString());
    edProduto->setText(o.produto);
    edDescricao->setText(o.descricaoProduto);
    edPrevisao->setText(numeroProducao(o.previsao));
    edProducao->setText(numeroProducao(o.producao));
    edCusto->setText(numeroProducao(o.custo));
    edCustoUnitario->setText(numeroProducao(o.custoUnitario));
    try {
        // Read at each selection and not kept. By now the order's own fields are filled, so a
        // failure costs only the expense lines.
        const auto custos = lerCustosProducao(m_conexao, o.cod);
        gradeCustos->setRowCount(int(custos.size()));
        for (int r = 0; r < int(custos.size()); ++r) {
            const CustoProducao &c = custos[size_t(r)];
            celula(gradeCustos, r, 0, c.tipo);
            celula(gradeCustos, r, 1, numeroProducao(c.valor), true);
            celula(gradeCustos, r, 2, numeroProducao(c.quant), true);
            celula(gradeCustos, r, 3, numeroProducao(c.total), true);
        }
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível ler as despesas da produção"), e);
    }
}
