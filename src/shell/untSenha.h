#pragma once

#include "shell/untSeams.h"

#include <QDialog>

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

private:
    bool m_aceito = false;
};

// Shows the login; true when a user was accepted, false when the user gave up ("&Desistir", Esc
// or closing the window): the caller then ends the program.
bool ExecutarLogin();
extern PontoModal<bool()> pontoLogin;
bool executarLoginJanela();
