/*
 * Declares a window of four stock totals that reads them on its first display, over a connection
 * that must outlive it.
 */
#pragma once

#include "platform/Firebird.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// "Corvantel - Inventário": the estimated value of the stock (pc_inventario).
class TfrmInventario : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInventario(fb::Conexao &conexao, QWidget *parent = nullptr);
    QLineEdit *edTotal, *edTotalC, *edProds, *edEstoque;
    QPushButton *btFechar;
    void ler();

protected:
    void showEvent(QShowEvent *e) override;

private:
    fb::Conexao &m_conexao;
    // Set by ler() even when the read fails.
    bool m_lido = false;
};
