#pragma once

#include "platform/Firebird.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TGradientGauge;

// "Tarqo - Autenticação" for a cash advance: the password of a user with the advance right
// (TBUSER.ADIANTAMENTO "S") closes it with 1; a refusal says "Não autorizado" and leaves it open;
// "&Cancelar" answers 2 without checks. The logged-in user stays as it was.
class TfrmAutorizaAd : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAutorizaAd(fb::Conexao &conexao, QWidget *parent = nullptr);

    TGradientGauge *GradientGauge1;   // "Autorizar manutenção de parcela"
    QLabel *lbInforme;
    QLineEdit *edSenha;
    QPushButton *btAutorizar, *btCancelar;

    void btAutorizarClick();

    // The button pressed last in any instance (1 Autorizar, 2 Cancelar; 0 before any).
    static int ultimoBotao;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *e) override;

private:
    fb::Conexao &m_conexao;
};

// The one instance, created at start-up (the advance creates one when absent).
extern TfrmAutorizaAd *frmAutorizaAd;
