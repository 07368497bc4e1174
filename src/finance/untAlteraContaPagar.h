#pragma once

#include "finance/regras/ContasPagar.h"

#include <QDialog>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Corvantel - Manutenção de Parcela": corrects the due date, value, document and type of one
// open instalment, or removes it (PAGO "E"). Each change is committed at once.
class TfrmAlteraContaPagar : public QDialog {
    Q_OBJECT
public:
    TfrmAlteraContaPagar(fb::Conexao &conexao, const QString &cod, QWidget *parent = nullptr);

    QLineEdit *edCodigo;
    QLineEdit *edVencimento;
    QLineEdit *edValor;
    QLineEdit *edDocumento;
    QComboBox *cbTipo;
    QPushButton *btAlterar;
    QPushButton *btExcluir;
    QPushButton *btGravar;
    QLabel *lbStatus; // the status bar's text
    QPushButton *btCancelar;
    QPushButton *btFechar;

    bool editando() const { return m_editando; }
    // The instalment as last read; none once removed or gone.
    const std::optional<ContaPagar> &conta() const { return m_conta; }

    void btAlterarClick();
    void btExcluirClick();
    void btGravarClick();
    void btCancelarClick();
    void btFecharClick();

public slots:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void mostrar();
    void ControlarBotoes();

    fb::Conexao &m_conexao;
    std::optional<ContaPagar> m_conta;
    bool m_editando = false;
};
