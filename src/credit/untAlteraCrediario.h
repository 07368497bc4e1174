#pragma once

#include "credit/regras/ManutencaoParcela.h"
#include "platform/Firebird.h"

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

// "Corvantel - Manutenção de Parcela": one open instalment's due date, value and document type,
// or its removal from the account. Opens viewing (Alterar, Excluir, Fechar); Alterar turns to
// editing (Gravar, Cancelar) and each change of mode flips the five buttons. Each save commits at
// once, and only on the row as it was read.
class TfrmAlteraCrediario : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAlteraCrediario(fb::Conexao &conexao, QWidget *parent = nullptr);

    // "Informações da Parcela"
    QLineEdit *edCodigo, *edVencimento, *edValor, *edDocumento;
    // "Informações do Titular da Conta": code, name, address (filled by the console)
    QLineEdit *Edit1, *Edit2, *Edit3;
    QPushButton *btAlterar, *btExcluir, *btGravar, *btCancelar, *btFechar;
    QLabel *lbStatus; // the status bar's text

    // Reads the instalment; false when there is none.
    bool abrirParcela(const QString &cod);
    bool editando() const { return m_editando; }
    // The instalment shown (none after its removal).
    const std::optional<ParcelaEditavel> &parcela() const { return m_parcela; }

    void alterar();   // F5
    void gravar();    // F10
    void cancelar();  // Esc
    void excluir();

public slots:
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;

private:
    void mostrar();
    void modo(bool editando);
    void reler();

    fb::Conexao &m_conexao;
    std::optional<ParcelaEditavel> m_parcela;
    bool m_editando = false;
};
