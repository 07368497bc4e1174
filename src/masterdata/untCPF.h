#pragma once

#include "platform/Firebird.h"

#include <QDialog>

class QPushButton;
class QStatusBar;

// "CPF": the implantation tool that sets the customers' CPFs that are not numbers to digits or
// zeros, and takes the accents out of their names. Each button runs once per opening.
class TfrmCPF : public QDialog {
    Q_OBJECT
public:
    explicit TfrmCPF(fb::Conexao &conexao, QWidget *parent = nullptr);

    QPushButton *btAjustarCpf;
    QPushButton *btRemoverAcentos;
    QStatusBar *StatusBar1;

    void btAjustarCpfClick();
    void btRemoverAcentosClick();

private:
    fb::Conexao &m_conexao;
};
