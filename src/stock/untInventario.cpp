/*
 * Shows four read-only stock figures in a dialog and works them out when it is first displayed,
 * not while it is being built. The constructor lays out blank fields, showEvent triggers ler(),
 * and ler() gets the figures from Estoque::inventario over the borrowed connection and formats
 * them. The m_lido flag links the two, so showing the same dialog again keeps the earlier figures,
 * while a direct call to ler() reads them afresh.
 */
#include "stock/untInventario.h"

#include "platform/relatorio/Formato.h"
#include "shell/untAppException.h"
#include "stock/regras/Estoque.h"
#include "stock/GradeLista.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TfrmInventario::TfrmInventario(fb::Conexao &conexao, QWidget *parent) : QDialog(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("frmInventario"));
    setWindowTitle(QStringLiteral("Corvantel - Inventário"));
    auto *v = new QVBoxLayout(this);
    v->addWidget(barraTitulo(QStringLiteral("Resumo do Estoque"), this));
    auto *f = new QFormLayout;
    edTotal = new QLineEdit(this);
    edTotalC = new QLineEdit(this);
    edProds = new QLineEdit(this);
    edEstoque = new QLineEdit(this);
    for (QLineEdit *e : {edTotal, edTotalC, edProds, edEstoque}) {
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
    }
    f->addRow(QStringLiteral("Valor total do Estoque - Preço de Venda"), edTotal);
    f->addRow(QStringLiteral("Valor total do Estoque - Preço de Compra"), edTotalC);
    f->addRow(QStringLiteral("Total de itens em estoque"), edProds);
    f->addRow(QStringLiteral("Total de Produtos em estoque (item x Quantidade)"), edEstoque);
    v->addLayout(f);
    auto *b = new QHBoxLayout;
    btFechar = new QPushButton(QStringLiteral("Fechar"), this);
    b->addStretch(1);
    b->addWidget(btFechar);
    v->addLayout(b);
    resize(520, 200);
    connect(btFechar, &QPushButton::clicked, this, &QDialog::close);
}

void TfrmInventario::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Qt also sends a show event when a minimised window is restored; the flag keeps that from
    // running the query again.
    if (!m_lido)
        ler();
}

void TfrmInventario::ler()
{
    // Set before the query, so a failed read is reported once and not retried by the next show
    // event. If inventario throws, no field has been written yet.
    m_lido = true;
    try {
        const Estoque::Inventario i = Estoque::inventario(m_conexao);
        const QString moeda = QStringLiteral("R$ #,##0.00");
        edTotal->setText(rel::formatarNumero(i.total, moeda));
        edTotalC->setText(rel::formatarNumero(i.totalC, moeda));
        edProds->setText(QString::number(i.prods));
        edEstoque->setText(rel::formatarNumero(i.estoque, QStringLiteral("#,##0.00#")));
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Não foi possível calcular o valor do estoque"), e);
    }
}
