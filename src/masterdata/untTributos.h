#pragma once

#include <QDialog>
#include <QPixmap>

class QLabel;

// The tax-table pictures that the tax fields' "?" opens: borderless, one picture filling the
// window, Esc closes.
class TfrmTributosBase : public QDialog {
    Q_OBJECT
public:
    QLabel *Image1;
    const QPixmap &figura() const { return m_figura; }

protected:
    TfrmTributosBase(const QPixmap &figura, QWidget *parent);

private:
    QPixmap m_figura;
};

// The ICMS tax situation codes of goods of national origin.
class TfrmTributos : public TfrmTributosBase {
    Q_OBJECT
public:
    explicit TfrmTributos(QWidget *parent = nullptr);
    static QPixmap desenhar();
};

// Simples Nacional: CST against CSOSN and the entry and sale CFOPs, returns and losses.
class TfrmTributosSN : public TfrmTributosBase {
    Q_OBJECT
public:
    explicit TfrmTributosSN(QWidget *parent = nullptr);
    static QPixmap desenhar();
};

// Creates the picture (the Simples Nacional one when `simplesNacional`), places it 55 pixels
// below and 100 pixels right of the opener's top-left corner, shows it modally and frees it.
void mostrarTributos(QWidget *abridor, bool simplesNacional);
