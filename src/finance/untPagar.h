#pragma once

#include "finance/regras/ContasPagar.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

// "Corvantel - Pagamento de Conta": one open instalment with its data; the payment date and the
// amount paid are typed (the other data may be corrected), "Pagar [F10]" records the payment.
// No cash-box entry is written.
class TfrmPagar : public QDialog {
    Q_OBJECT
public:
    // `conta` as read from the open list.
    TfrmPagar(fb::Conexao &conexao, const ContaPagar &conta, QWidget *parent = nullptr);

    QLineEdit *edDocumento;
    QComboBox *cbTipo;
    QLineEdit *edHistorico;
    QLineEdit *edVencimento;
    QLineEdit *edValor;
    QLineEdit *edFornecedor, *edNomeFornecedor;
    QLineEdit *edCCusto, *edNomeCCusto;
    QLineEdit *edTDespesa, *edNomeTDespesa;
    QLineEdit *edParcela;
    QLineEdit *edCSaldo, *edNomeCSaldo;
    QLineEdit *edPagamento;
    QLineEdit *edVariacao;
    QLineEdit *edValorPago;
    QPushButton *btPagar;
    QPushButton *btCancelar;

    const ContaPagar &conta() const { return m_conta; }

    // Leaving "Valor Pago:": VARIACAO = VALORPAGO - VALOR.
    void sairValorPago();
    void btPagarClick();
    void btCancelarClick();

public slots:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    fb::Conexao &m_conexao;
    ContaPagar m_conta;
};
