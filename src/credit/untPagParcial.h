#pragma once

#include "credit/ImprimirRecibo.h"
#include "credit/regras/RecebimentoMultiplo.h"
#include "credit/regras/Recibos.h"
#include "platform/Firebird.h"

#include <QDialog>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "Corvantel - Recebimento de contas": one amount received from a customer spread over the open
// instalments in due-date order. "Calcular Pagamento" works the payment out without writing;
// "&Confirmar &Recebimento" records it in one transaction and produces the receipt.
class TfrmPagParcial : public QDialog {
    Q_OBJECT
public:
    TfrmPagParcial(fb::Conexao &conexao, QString caixa, QString usuario, QWidget *parent = nullptr);

    // The console's hand-over: the customer, the balance with interest and the principal; then the
    // options are read (the window's show step).
    void abrir(const QString &cliente, const QString &nome, const QString &endereco, Decimal saldoDevedor,
               Decimal saldoSemJuros);

    QLineEdit *Edit1, *Edit2, *Edit3;         // customer code, name, address
    QCheckBox *CheckBox1;                     // "Cobrar &Juros"
    QLineEdit *ceJuros, *ceSD, *ceSemJuros, *ceVp, *ceDesconto, *ceVr;
    QPushButton *BitBtn1;                     // "Calcular Pagamento"
    QComboBox *ComboBox1;                     // "Pago com:"
    QPushButton *btRecebe, *btCancela;
    QTableWidget *DBGrid1;                    // "Demonstrativo do pagamento"

    // The window's state.
    bool PodeFechar = true;
    QString UltimaParcela;
    double SaldoAbertura = 0;
    double SaldoAnteriorAbertura = 0;
    bool SaldosTrocados = false;
    bool PerguntarRecibo = false;
    std::vector<Tb008> tbPagamento;           // the payment lines
    std::vector<Tb007> tbReg;                 // the reached negative-listed instalments

    // The figures behind the money fields.
    double saldoDevedor() const { return m_sd; }
    double saldoSemJuros() const { return m_semJuros; }
    double juros() const { return m_juros; }
    double restante() const { return m_vr; }
    const ResultadoCalculo &calculo() const { return m_calculo; }
    const ResultadoPagParcial &resultado() const { return m_resultado; }
    const SaidaRecibo &saida() const { return m_saida; }
    int regularizacoesVisualizadas() const { return m_regularizacoes; }

    // The handlers.
    void ceVpExit();
    void CheckBox1Click();
    bool ceDescontoExit();
    void BitBtn1Click();
    void ComboBox1Enter();
    bool ComboBox1Exit();
    void btCancelaClick();
    void btRecebeClick();
    // Closes without the question.
    void cancelar();

    // Archives a saved PDF (the data module's GravarRecibo; tests replace it).
    std::function<bool(const QString &, const QString &, const QString &, Decimal)> arquivarRecibo;

public slots:
    // The close box: refused between "Calcular Pagamento" and the confirmation or cancellation.
    void reject() override;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    EntradaCalculo entrada(double valor, double desconto) const;
    std::optional<double> valorDigitado(const QLineEdit *campo) const;
    void mostrarSaldos();
    void mostrarPagamento();
    void imprimirRecibo();
    void imprimirRegularizacao();
    void fechar();

    fb::Conexao &m_conexao;
    QString m_caixa, m_usuario;
    OpcoesPagParcial m_opcoes;
    double m_sd = 0, m_semJuros = 0, m_juros = 0, m_vr = 0;
    QString m_descontoAceito;
    ResultadoCalculo m_calculo;
    ResultadoPagParcial m_resultado;
    SaidaRecibo m_saida;
    int m_regularizacoes = 0;
    bool m_conferindo = false;
};
