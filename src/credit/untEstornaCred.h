#pragma once

#include "credit/regras/EstornoParcela.h"

#include <QDialog>

#include <optional>

class QLineEdit;
class QPushButton;
class QStatusBar;

// "Corvantel - Estorno de Conta": a fully paid instalment found by its code goes back to open,
// and what had been received leaves the cash box as a debit, both in one transaction. The window
// then says what it reversed and what left the cash box, and takes the next code.
class TfrmEstornaCred : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEstornaCred(QWidget *parent = nullptr);
    TfrmEstornaCred(fb::Conexao &conexao, QString caixa, QString usuario, QWidget *parent = nullptr);

    QLineEdit *Edit4; // the instalment's code; Enter searches
    QLineEdit *edDocumento, *edHistorico, *edVencimento, *edAtrazo, *edJuros, *edValor, *edValJuros, *edValorPago;
    QPushButton *btRecebe, *btCancela;
    QStatusBar *StatusBar1; // the prompt, and what a reversal did

    // The instalment found and shown (none after a failed search).
    const std::optional<ParcelaPaga> &parcela() const { return m_parcela; }

    void SpeedButton1Click();
    void btRecebeClick();
    void btCancelaClick();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void closeEvent(QCloseEvent *e) override;
    void reject() override;

private:
    void mostrar();

    fb::Conexao &m_conexao;
    QString m_caixa, m_usuario;
    std::optional<ParcelaPaga> m_parcela;
    bool m_podeFechar = false;
    bool m_estornou = false; // a reversal was done and nothing else has been found since
};
