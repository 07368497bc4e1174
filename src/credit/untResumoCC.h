#pragma once

#include "credit/regras/ContaCorrente.h"

#include <QDialog>

class QLabel;
class QPushButton;

// "Corvantel - Resumo das contas dos clientes": what the current-account customers owe in all,
// the rests of the last 30 days, and what is owed by customers up to date and by late ones.
class TfrmResumoCC : public QDialog {
    Q_OBJECT
public:
    explicit TfrmResumoCC(fb::Conexao &conexao, QWidget *parent = nullptr);

    QLabel *lbAReceber, *lbRestos, *lbSemAtraso, *lbEmAtraso;   // "R$ #,##0.00"
    QPushButton *btImprimir, *btFechar;

    // Reads the four totals again.
    void lerTotais();

protected:
    void showEvent(QShowEvent *e) override;

private:
    fb::Conexao &m_conexao;
    bool m_mostrada = false;
};
