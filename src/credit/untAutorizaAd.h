#pragma once

#include "shell/untAutoriza.h"

// "Tarqo - Autenticação" for a cash advance: the password of a user with the advance right
// (TBUSER.ADIANTAMENTO "S"; no day's code) closes it with 1; a refusal says "Não autorizado" and
// leaves it open; "&Cancelar" answers 2 without checks. The logged-in user stays as it was.
class TfrmAutorizaAd : public TfrmAutoriza {
    Q_OBJECT
public:
    explicit TfrmAutorizaAd(fb::Conexao &conexao, QWidget *parent = nullptr);
};

// The one instance, created at start-up (the advance creates one when absent).
extern TfrmAutorizaAd *frmAutorizaAd;
