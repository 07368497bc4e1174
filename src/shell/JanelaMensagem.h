#pragma once

#include "shell/JanelaSemBorda.h"

#include <QStyle>

// A message window's height for its third line: `fixa` while the line has at most `limite`
// characters, else (length div `porLinha`) * 14 + `base`; taller than the screen, the screen less 50.
int alturaPelaTerceiraLinha(const QString &linha3, int alturaTela, int limite, int fixa, int porLinha, int base);

class QHBoxLayout;
class QLabel;
class TGradientGauge;

// What the two message windows share: the gradient title bar, the picture at the left, the three
// lines (the first in bold) and an empty row of buttons at the bottom right for each window to fill.
class TJanelaMensagem : public TJanelaSemBorda {
    Q_OBJECT
public:
    TGradientGauge *ggTitulo;
    QLabel *Image1;
    QLabel *Linha1;
    QLabel *Linha2;
    QLabel *Linha3;

protected:
    TJanelaMensagem(QWidget *parent, int largura, int altura, QStyle::StandardPixmap figura);

    // Sets the three lines and the height the window takes for them, at its fixed width.
    void mostrarLinhas(const QString &linha1, const QString &linha2, const QString &linha3,
                       int (*alturaPara)(const QString &linha3, int alturaTela));

    QHBoxLayout *botoes;
};
