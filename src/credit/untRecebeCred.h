#pragma once

#include "credit/ImprimirRecibo.h"
#include "credit/regras/RecebimentoParcela.h"
#include "credit/regras/Recibos.h"
#include "platform/Firebird.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class TGradientGauge;

// "Corvantel - Recebimento de Conta": the payment of one whole instalment chosen in the credit
// console. Only the discount is typed; confirming writes the payment in one transaction and
// produces the receipt.
class TfrmRecebCred : public QDialog {
    Q_OBJECT
public:
    TfrmRecebCred(fb::Conexao &conexao, QString caixa, QString usuario, QWidget *parent = nullptr);

    // Handed over by the console.
    Decimal SaldoAnterior;
    QLineEdit *Edit1, *Edit2, *Edit3; // customer code, name, address

    // Opens the instalment (qrContas, ND = the code filled to 8) and puts the payment values in.
    // False when the instalment is no longer there.
    bool abrirParcela(const QString &nd, const LinhaCrediario &linha);

    TGradientGauge *GradientGauge1;
    QLineEdit *edCod, *edDocumento, *edHistorico, *edVencimento, *edAtraso, *edJuros, *edValor, *edValJuros;
    QLineEdit *ceVC, *edDesconto, *edValorPago;
    QComboBox *ComboBox1;
    QPushButton *btRecebe, *btCancelar;

    // Leaving the discount field: true when the discount is accepted (the confirm button opens).
    bool sairDesconto();
    // Leaving the payment-form list: false (with its message) when nothing is chosen.
    bool sairFormaPagamento();
    // "&Confirmar &Recebimento".
    void btRecebeClick();

    const ParcelaAReceber &parcela() const { return m_parcela; }
    const ResultadoRecebimento &resultado() const { return m_resultado; }
    const SaidaRecibo &saida() const { return m_saida; }
    bool regularizacaoVisualizada() const { return m_regularizou; }

    // Archives a saved PDF (the data module's GravarRecibo; tests replace it).
    std::function<bool(const QString &, const QString &, const QString &, Decimal)> arquivarRecibo;

public slots:
    // "&Cancelar [ESC]", Esc and the close box: "Desistiu do recebimento?"; Yes closes without saving.
    void reject() override;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void mostrarParcela();
    bool desistir();

    fb::Conexao &m_conexao;
    QString m_caixa, m_usuario;
    OpcoesRecebimento m_opcoes;
    ParcelaAReceber m_parcela;
    ResultadoRecebimento m_resultado;
    SaidaRecibo m_saida;
    bool m_editando = false;
    bool m_conferindo = false;
    bool m_regularizou = false;
    QString m_descontoAceito; // the discount's text when it was last accepted
};
