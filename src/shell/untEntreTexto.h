#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TGradientGauge;

// The one-line text prompt of PedirTexto: "&Ok" (and Enter) answers 1, "&Cancelar" (and Esc) 2.
// What is typed becomes upper case.
class TFrmEntreTexto : public QDialog {
    Q_OBJECT
public:
    explicit TFrmEntreTexto(QWidget *parent = nullptr);

    // Title bar, caption, prompt and the text to start from (caret after it). A title holding
    // the word BARRAS takes at most 13 characters.
    void preparar(const QString &titulo, const QString &texto, const QString &padrao, const QString &caption);

    TGradientGauge *lbTitulo;
    QLabel *lbTexto;
    QLineEdit *edTexto;
    QPushButton *btOk;
    QPushButton *btCancelar;

public slots:
    void reject() override;
};

extern TFrmEntreTexto *FrmEntreTexto;
