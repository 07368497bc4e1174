#pragma once

#include "finance/regras/Caixas.h"

#include <QDialog>

#include <functional>

class ModeloColunas;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableView;

// "Corvantel - Caixa diário": the day's entries of one cash box (or of every box, "TODOS"),
// change given back left out, debits in red and the selected row in bold; the day's credits,
// debits and balance and what each payment type left in the box. Reads fresh data each time;
// touches no other window's work.
class TfrmCaixaGeral : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCaixaGeral(fb::Conexao &conexao, QWidget *parent = nullptr);

    QComboBox *cbCaixa;
    QDateEdit *dtData;
    QPushButton *btAplicar;
    QTableView *grdCaixa;
    QLabel *lbCreditos;
    QLabel *lbDebitos;
    QLabel *lbSaldo;
    QTableView *grdTipos;
    QPushButton *btDetalhes;
    QPushButton *btImprimir;
    QPushButton *btFechar;

    ModeloColunas *qrCaixa() const { return m_entradas; }
    ModeloColunas *qrTipos() const { return m_tipos; }
    const SaldoDoDia &saldo() const { return m_saldo; }
    // The cash box and day the three queries last ran with.

    void FormShow();
    void btAplicarClick();
    void btDetalhesClick();
    // Opens the detail of a sale (the sale-detail window; tests put their own).
    std::function<void(const QString &)> abrirDetalhe;
    void btImprimirClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void aplicar(const QString &caixa, const QDate &dia);

    fb::Conexao &m_conexao;
    ModeloColunas *m_entradas;
    ModeloColunas *m_tipos;
    SaldoDoDia m_saldo;
    QString m_caixa;
    QDate m_dia;
    bool m_mostrada = false;
};
