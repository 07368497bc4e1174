#pragma once

#include "credit/regras/ContaCorrente.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// "Corvantel - Movimentar Conta-Corrente": posts one movement of an operation type on a
// customer's current account by hand. Novo opens an entry (a new code, today's date); Gravar
// saves the movement and, when the operation says so, its cash-box entry in one transaction and,
// for a credit, offers the receipt once it is committed; Cancelar forgets the entry. The window
// cannot be closed while an entry is open.
class TfrmCadMovimentoCC : public QDialog {
    Q_OBJECT
public:
    // On the data module's main connection and this workstation's cash box.
    TfrmCadMovimentoCC(fb::Conexao &conexao, QWidget *parent = nullptr);
    TfrmCadMovimentoCC(fb::Conexao &conexao, QString caixa, QWidget *parent = nullptr);
    ~TfrmCadMovimentoCC() override;

    QLineEdit *DATA;        // 99/99/9999
    QLineEdit *CLIENTE;
    QLineEdit *edNome;      // the customer's name, read-only
    QLineEdit *OPERACAO;
    QLineEdit *HISTORICO;   // the operation's description, read-only
    QLabel *lbTipo;         // "C" or "D", bold
    QLabel *lbStatus;       // the status bar's text
    QLineEdit *VALOR;
    QLineEdit *edSaldo;     // "Saldo devedor", hidden
    QPushButton *btNovo, *btGravar, *btCancelar, *btFechar, *SpeedButton1;

    // The code the open entry will be saved under ("" when idle).
    const QString &codigoMovimento() const { return m_cod; }
    bool entrando() const;
    // The last movement saved by this window.

    void btNovoClick();
    void btGravarClick();
    void btCancelarClick();
    void CLIENTEExit();
    void OPERACAOExit();
    void SpeedButton1Click();
    // F2 Novo, F7 Cancelar, F10 Gravar, Esc Fechar, each while its button is enabled.
    bool FormKeyDown(int tecla);

    // The receipt after a credit is committed; production previews TfrmReciboCC.
    static std::function<void(fb::Conexao &, const QString &caixa, const MovimentoDigitado &,
                              const MovimentoGravado &, const ClienteCC &)>
        imprimirRecibo;

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void reject() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    MovimentoDigitado digitado() const;
    void Controlarbotoes(bool entrando);
    void ControlarCampos(bool editaveis);
    void limpar();
    void focar(QWidget *campo);

    fb::Conexao &m_conexao;
    QString m_caixa;
    QString m_cod;
    std::optional<OperacaoCC> m_operacao;
    bool m_mostrada = false;
    bool m_conferindo = false;
};

// Previews the receipt of a committed credit movement.
void imprimirReciboCC(fb::Conexao &conexao, const QString &caixa, const MovimentoDigitado &m,
                      const MovimentoGravado &g, const ClienteCC &cliente);
