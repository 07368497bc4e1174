#pragma once

#include "shell/JanelaMensagem.h"

class QLabel;
class QPushButton;

// Height of the question window for its third line: 173 up to 120 characters, else
// (length div 80) * 14 + 159, never more than the screen height - 50.
int alturaInfo(const QString &linha3, int alturaTela);

// The question window of MostrarMensagem: "&Sim" answers 6, "&Não" (and Esc) 7. The hidden
// label lbbotao says which button takes the focus on show: "1" "&Sim", anything else "&Não".
class TfrmInfo : public TJanelaMensagem {
    Q_OBJECT
public:
    explicit TfrmInfo(QWidget *parent = nullptr);

    void preparar(const QString &linha1, const QString &linha2, const QString &linha3, const QString &botao);

    QLabel *lbbotao;
    QPushButton *btSim;
    QPushButton *btNao;

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent *e) override;
};

extern TfrmInfo *frmInfo;
