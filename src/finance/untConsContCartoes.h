#pragma once

#include "finance/regras/Caixas.h"

#include <QDialog>

class ModeloColunas;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableView;

// "Corvantel - Contas a receber das operadoras de cartão": what one card operator owes for the
// card sales due in a period, and the sum; receivables of cancelled sales never show. Showing
// the window asks for the operator first; without one the window closes.
class TfrmConsContCartoes : public QDialog {
    Q_OBJECT
public:
    explicit TfrmConsContCartoes(fb::Conexao &conexao, QWidget *parent = nullptr);

    QLineEdit *edCod;
    QLineEdit *edNome;
    QPushButton *btPesquisar;
    QDateEdit *dtDe;
    QDateEdit *dtA;
    QPushButton *btAplicar;
    QTableView *grdContas;
    QLineEdit *edTotal;
    QPushButton *btImprimir;
    QPushButton *btFechar;

    ModeloColunas *qrContas() const { return m_lista; }

    // Showing: the period today to today + 30 and the operator pick list; false (the window is
    // closing) when the pick was cancelled.
    bool FormShow();
    // The pick list; on OK the list and total run for the chosen operator. False when cancelled.
    bool btPesquisarClick();
    void btAplicarClick();
    // A date accepted: the list is read again with the parameters last applied.
    void dataAceita();
    void btImprimirClick();

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    void aplicar();

    fb::Conexao &m_conexao;
    ModeloColunas *m_lista;
    QString m_cartao;
    QDate m_inicio, m_fim; // as last applied
    bool m_mostrada = false;
};
