/*
 * Lists the products whose USUARIO matches the chosen user's COD and counts them on request. Each
 * showing of the window refills the user list and then the grid, while a later change of user
 * refreshes the grid alone. The count comes from the grid's own model, not from a second query, so
 * it always refers to the list last opened.
 */
#include "shell/untContaCadastros.h"

#include "platform/ModeloConsulta.h"
#include "shell/untDados.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
const QString SqlProdutos = QStringLiteral(
    "SELECT COD, DESCRICAO, USUARIO FROM TBPRODUTOS WHERE USUARIO = :COD ORDER BY DESCRICAO");
} // namespace

// Builds controls and connections without touching the database; the data waits for showEvent.
TfrmContaCadastros::TfrmContaCadastros(QWidget *parent) : QDialog(parent), m_produtos(new ModeloConsulta(this))
{
    setObjectName(QStringLiteral("frmContaCadastros"));
    setWindowTitle(QStringLiteral("Contagem de cadastro "));
    resize(560, 420);
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    cbUsuario = new QComboBox(this);
    form->addRow(QStringLiteral("Usuário"), cbUsuario);
    layout->addLayout(form);
    DBGrid1 = new QTableView(this);
    DBGrid1->setModel(m_produtos);
    DBGrid1->setAlternatingRowColors(true);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(DBGrid1, 1);
    auto *rodape = new QFormLayout;
    edNumero = new QLineEdit(this);
    edNumero->setReadOnly(true);
    edNumero->setAlignment(Qt::AlignRight);
    btContar = new QPushButton(QStringLiteral("&Contar"), this);
    rodape->addRow(btContar, edNumero);
    layout->addLayout(rodape);
    connect(btContar, &QPushButton::clicked, this, &TfrmContaCadastros::Contar);
    connect(cbUsuario, &QComboBox::currentIndexChanged, this, [this] { abrirProdutos(); });
}

void TfrmContaCadastros::showEvent(QShowEvent *e)
{
    abrir();
    QDialog::showEvent(e);
}

void TfrmContaCadastros::abrir()
{
    // Clearing the list and adding its first user both change the current index, which would run
    // the product query in mid-refill. Signals stay blocked until the method returns, hence the
    // explicit abrirProdutos at the end.
    const QSignalBlocker bloqueio(cbUsuario);
    cbUsuario->clear();
    fb::Transacao t(dmDados->BDCorvantel, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("SELECT COD, NOME FROM TBUSER ORDER BY NOME"));
    c.executar();
    while (c.proximo())
        cbUsuario->addItem(c.campo(1).texto(), c.campo(0).texto());
    t.commit();
    abrirProdutos();
}

void TfrmContaCadastros::abrirProdutos()
{
    m_produtos->abrir(dmDados->BDCorvantel, SqlProdutos, {{QStringLiteral("COD"), cbUsuario->currentData().toString()}});
}

void TfrmContaCadastros::Contar()
{
    edNumero->setText(QStringLiteral("0,00"));
    // rowCount sees just the rows the model holds, so fetching comes first; 37 rows show as
    // "37,00".
    m_produtos->buscarTudo();
    edNumero->setText(QString::number(m_produtos->rowCount()) + QStringLiteral(",00"));
}
