/*
 * Shows one recorded sale, read only. abrirDetalhesVenda drives the window: it stores the code
 * with definirVenda, has abrirVenda read the sale's heading and items, and only then shows it, at
 * which point showEvent reads the payments. The stored code is bound to all three queries, so it
 * has to be set before the first of them runs.
 */
#include "finance/untDetVendas.h"

#include "platform/Decimal.h"
#include "platform/relatorio/Formato.h"
#include "shell/untAppException.h"
#include "shell/untDados.h"
#include "shell/untMenu.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// The left join keeps a sale whose customer code has no match in TBCLIENTES; the name is then
// null.
const QString TfrmDetVendas::SqlVenda = QStringLiteral(
    "select V.*, C.NOME AS NOMECLIENTE from TBVENDAS V\n"
    "left join TBCLIENTES C on C.COD = V.CLIENTE\n"
    "where V.cod = :Venda");
const QString TfrmDetVendas::SqlItens = QStringLiteral("select * from pc_produtos_venda(:cod) order by id");
const QString TfrmDetVendas::SqlPagamentos = QStringLiteral("select * from pc_vendas_pag(:cod) ORDER BY DESCRICAO DESC");

TfrmDetVendas::TfrmDetVendas(fb::Conexao &conexao, QWidget *parent) : QDialog(parent), m_conexao(conexao)
{
    setObjectName(QStringLiteral("frmDetVendas"));
    setWindowTitle(QStringLiteral("Corvantel - Detalhe das vendas"));
    auto *v = new QVBoxLayout(this);

    auto *cab = new QGridLayout;
    lbCliente = new QLabel(this);
    lbCliente->setObjectName(QStringLiteral("lbCliente"));
    lbData = new QLabel(this);
    lbData->setObjectName(QStringLiteral("lbData"));
    lbHora = new QLabel(this);
    lbHora->setObjectName(QStringLiteral("lbHora"));
    lbTotal = new QLabel(this);
    lbTotal->setObjectName(QStringLiteral("lbTotal"));
    QFont negrito = lbTotal->font();
    negrito.setBold(true);
    for (QLabel *l : {lbCliente, lbData, lbHora, lbTotal})
        l->setFont(negrito);
    auto *rotCliente = new QLabel(QStringLiteral("&Cliente:"), this);
    cab->addWidget(rotCliente, 0, 0);
    cab->addWidget(lbCliente, 0, 1, 1, 5);
    cab->addWidget(new QLabel(QStringLiteral("Data:"), this), 1, 0);
    cab->addWidget(lbData, 1, 1);
    cab->addWidget(lbHora, 1, 2);
    cab->addWidget(new QLabel(QStringLiteral("Total:"), this), 1, 4, Qt::AlignRight);
    cab->addWidget(lbTotal, 1, 5);
    cab->setColumnStretch(3, 1);
    v->addLayout(cab);

    // The last # of the quantity format shows a third decimal only where there is one: 1.5 gets
    // two decimals, 1.125 gets three.
    m_itens = new ModeloColunas({{QStringLiteral("COD"), QStringLiteral("PRODUTO"), 110, {}},
                                 {QStringLiteral("DESCRICAO"), QStringLiteral("DESCRIÇÃO"), 300, {}},
                                 {QStringLiteral("PRECO"), QStringLiteral("PREÇO"), 80, QStringLiteral("#,##0.00")},
                                 {QStringLiteral("QUANTIDADE"), QStringLiteral("QNT"), 70, QStringLiteral("#,##0.00#")},
                                 {QStringLiteral("TOTAL"), QStringLiteral("TOTAL"), 90, QStringLiteral("#,##0.00")}},
                                this);
    grdItens = criarGradeColunas(this, m_itens);
    grdItens->setObjectName(QStringLiteral("grdItens"));
    // The customer label is plain text and takes no focus, so Alt+C leads to the items grid
    // instead.
    rotCliente->setBuddy(grdItens);
    v->addWidget(grdItens, 3);

    m_pagamentos = new ModeloColunas({{QStringLiteral("DESCRICAO"), QStringLiteral("FORMA DE PAGAMENTO"), 250, {}},
                                      {QStringLiteral("TOTAL"), QStringLiteral("VALOR"), 110, QStringLiteral("R$ #,##0.00")}},
                                     this);
    grdPagamentos = criarGradeColunas(this, m_pagamentos);
    grdPagamentos->setObjectName(QStringLiteral("grdPagamentos"));
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(grdPagamentos, 1);
    btFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    btFechar->setObjectName(QStringLiteral("btFechar"));
    btFechar->setDefault(true);
    rodape->addWidget(btFechar, 0, Qt::AlignBottom);
    v->addLayout(rodape, 1);

    connect(btFechar, &QPushButton::clicked, this, &QDialog::accept);
    resize(720, 480);
}

// Trimmed once here, so all three queries get the same bare code.
void TfrmDetVendas::definirVenda(const QString &venda) { m_venda = venda.trimmed(); }

void TfrmDetVendas::abrirVenda()
{
    fb::Transacao t(m_conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, SqlVenda);
    c.definir(QStringLiteral("Venda"), m_venda);
    // Without a row the labels stay as they are and the items query still runs with the same code.
    if (c.executarUmaLinha()) {
        lbCliente->setText(c[QStringLiteral("CLIENTE")].texto() + QStringLiteral(" - ") +
                           c[QStringLiteral("NOMECLIENTE")].texto());
        // A null date or time gives an empty label, a null net total the formatted default
        // Decimal.
        const auto data = c[QStringLiteral("DATA")].dataOpt();
        lbData->setText(data ? data->toString(QStringLiteral("dd/MM/yyyy")) : QString());
        lbHora->setText(c[QStringLiteral("HORA")].nulo() ? QString()
                                                         : c[QStringLiteral("HORA")].hora().toString(QStringLiteral("HH:mm:ss")));
        const auto total = c[QStringLiteral("VALORLIQUIDO")].decimalOpt();
        lbTotal->setText(rel::formatarNumero(total.value_or(Decimal()), QStringLiteral("R$ #,##0.00")));
    }
    // The heading's transaction ends before the grid's model opens its own query on the
    // connection.
    t.commit();
    m_itens->abrir(m_conexao, SqlItens, {{QStringLiteral("cod"), m_venda}});
}

void TfrmDetVendas::abrirPagamentos()
{
    m_pagamentos->abrir(m_conexao, SqlPagamentos, {{QStringLiteral("cod"), m_venda}});
}

void TfrmDetVendas::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Once the payments are open, showing the window again does not read them again. An error is
    // reported and the window stays up with the sale and items already read.
    if (!m_pagamentos->aberto()) {
        try {
            abrirPagamentos();
        } catch (const std::exception &erro) {
            avisarErro(QStringLiteral("Erro ao ler os pagamentos da venda"), erro);
        }
    }
}

void TfrmDetVendas::keyPressEvent(QKeyEvent *e)
{
    // Nothing can be edited here, so Enter and Esc both simply close the window.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Escape) {
        accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void abrirDetalhesVenda(fb::Conexao &conexao, const QString &codigoVenda, QWidget *pai)
{
    TfrmDetVendas janela(conexao, pai);
    janela.definirVenda(codigoVenda);
    // Read before showing: if the sale or its items fail, the message is all the user gets and no
    // half-filled window opens.
    try {
        janela.abrirVenda();
    } catch (const std::exception &e) {
        avisarErro(QStringLiteral("Erro ao ler a venda"), e);
        return;
    }
    ExibirModal(janela);
}

void abrirDetalhesVenda(const QString &codigoVenda, QWidget *pai)
{
    // Needs dmDados and its connection to exist already.
    abrirDetalhesVenda(dmDados->BDCorvantel, codigoVenda, pai);
}
