#pragma once

#include "shell/untSeams.h"

#include <QDialog>
#include <QString>

#include <optional>

class QLineEdit;
class QPushButton;
class TGradientGauge;

// The login window: name and password of a TBUSER row; a success sets the login values and
// status panels 1 and 2.
class TfrmSenha : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSenha(QWidget *parent = nullptr);
    bool aceito() const { return m_aceito; }

    TGradientGauge *GradientGauge1;
    QLineEdit *Edit1; // user
    QLineEdit *Edit2; // password
    QPushButton *btIdentificar;
    QPushButton *btDesistir;

    // "&Identificar-se".
    void Identificar();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    // The first login with the creation command's password: a new one is chosen and saved before
    // the login is accepted. False when the user cancelled or the save failed (already said).
    bool trocarSenhaInicial(const QString &cod);

    bool m_aceito = false;
};

// The new password typed twice; none when the user cancelled.
struct NovaSenha {
    QString senha;
    QString confirmacao;
};
// "Troca de senha": asks user `nome` for a new password; `aviso` says why (empty the first time).
extern PontoModal<std::optional<NovaSenha>(QString nome, QString aviso)> pontoNovaSenha;
std::optional<NovaSenha> pedirNovaSenhaJanela(QString nome, QString aviso);

// Shows the login; true when a user was accepted, false when the user gave up ("&Desistir", Esc
// or closing the window): the caller then ends the program.
bool ExecutarLogin();
extern PontoModal<bool()> pontoLogin;
bool executarLoginJanela();
