#pragma once

#include "credit/GradeCobranca.h"
#include "platform/Firebird.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableView;

// "Corvantel - Detalhe das vendas": one sale as the till recorded it: customer, moment and net
// total, the items not cancelled and the payment totals per form. Read only.
class TfrmDetVendas : public QDialog {
    Q_OBJECT
public:
    TfrmDetVendas(fb::Conexao &conexao, QWidget *parent = nullptr);

    static const QString SqlVenda;      // "select * from TBVENDAS where cod = :Venda", with the name
    static const QString SqlItens;      // pc_produtos_venda(:cod) by ID
    static const QString SqlPagamentos; // pc_vendas_pag(:cod), forms in descending order

    // The sale query's parameter "venda".
    void definirVenda(const QString &venda);
    // The sale and its items (the payments are read when the window shows). A code that finds
    // no sale leaves everything empty.
    void abrirVenda();
    void abrirPagamentos();

    QLabel *lbCliente;
    QLabel *lbData;
    QLabel *lbHora;
    QLabel *lbTotal;
    QTableView *grdItens;
    QTableView *grdPagamentos;
    QPushButton *btFechar;

    ModeloColunas *itens() const { return m_itens; }
    ModeloColunas *pagamentos() const { return m_pagamentos; }

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    fb::Conexao &m_conexao;
    QString m_venda;
    ModeloColunas *m_itens;
    ModeloColunas *m_pagamentos;
};

// Opens the detail of one sale, the same way for every caller: the window made, the sale and
// its items read, shown modally and freed. Database errors are shown and logged.
void abrirDetalhesVenda(fb::Conexao &conexao, const QString &codigoVenda, QWidget *pai);
// On the data module's main connection.
void abrirDetalhesVenda(const QString &codigoVenda, QWidget *pai);
