#pragma once

#include "shell/JanelaMensagem.h"

class QLabel;
class QPushButton;

// Height of the information window for its third line: 183 up to 180 characters, else
// (length div 60) * 14 + 155, never more than the screen height - 50.
int alturaInformacao(const QString &linha3, int alturaTela);

// The information window of MostrarMensagem: three lines, "&OK" (also Esc) or the close button
// closes it with result 2.
class TfrmInformacao : public TJanelaMensagem {
    Q_OBJECT
public:
    explicit TfrmInformacao(QWidget *parent = nullptr);

    // Fills the three lines and sets the height for the third one.
    void preparar(const QString &linha1, const QString &linha2, const QString &linha3);

    QPushButton *btFecharTitulo;
    QPushButton *btOk;

public slots:
    void reject() override;
};

// Created at start-up, freed at shutdown.
extern TfrmInformacao *frmInformacao;
