#pragma once

#include "finance/regras/Caixas.h"

#include <QDialog>

class ModeloColunas;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableView;

// "Corvantel - Resumo de Caixas": credits, debits and balance of every day of a period with
// entries (every cash box), and their sums; "Saldo total:" is the sum of the daily balances.
class TfrmResumoDeCaixa : public QDialog {
    Q_OBJECT
public:
    explicit TfrmResumoDeCaixa(fb::Conexao &conexao, QWidget *parent = nullptr);

    QDateEdit *dtInicial;
    QDateEdit *dtFinal;
    QPushButton *btAplicar;
    QTableView *grdResumo;
    QLabel *lbCreditos;
    QLabel *lbDebitos;
    QLabel *lbSaldo;
    QPushButton *btImprimir;
    QPushButton *btFechar;

    ModeloColunas *qrResumo() const { return m_resumo; }

    void FormShow();
    void btAplicarClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    fb::Conexao &m_conexao;
    ModeloColunas *m_resumo;
    bool m_mostrada = false;
};
