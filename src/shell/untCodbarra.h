#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// Symbologies the barcode control draws; the program itself uses EAN-13.
enum class TTipo { cdEAN13, cdEAN8, cdUPC, cd2de5, cd3x9 };

// One encoded barcode: the modules ("1" bar, "0" space) and the check digit (" " for the kinds
// without one). A code that cannot be encoded gives modulos "Erro" and digito " ".
struct BarrasCodificadas {
    QString modulos;
    QString digito = QStringLiteral(" ");
    bool valido() const { return modulos != QLatin1String("Erro"); }
};

// Modulo-10 check digit of EAN-13, EAN-8 and UPC-A: the digit next to the check digit weighs 3.
// `digitos` holds only digits.
QChar digitoModulo10(const QString &digitos);

BarrasCodificadas codificarEAN13(const QString &codigo);   // exactly 12 digits
BarrasCodificadas codificarEAN8(const QString &codigo);    // exactly 7 digits
BarrasCodificadas codificarUPC(const QString &codigo);     // exactly 11 digits
BarrasCodificadas codificar2de5(const QString &codigo);    // 1 to 13 digits, industrial 2 of 5
BarrasCodificadas codificar3x9(const QString &codigo);     // 1 to 17 characters of Code 39
BarrasCodificadas codificarBarras(TTipo tipo, const QString &codigo);

// The barcode control: vertical lines, Largura pixels per module, as high as the control. Every
// setter encodes at once, so Digito can be read right after Codigo or Tipo is set; the control's
// width follows the drawing (modules × Largura + 1, or 30 for "Erro").
class TCodbarra : public QWidget {
    Q_OBJECT
public:
    explicit TCodbarra(QWidget *parent = nullptr);

    TTipo Tipo() const { return m_tipo; }
    QString Codigo() const { return m_codigo; }
    QString Digito() const { return m_codificado.digito; }
    int Largura() const { return m_largura; }
    QColor CorBarra() const { return m_corBarra; }
    QColor CorEspaco() const { return m_corEspaco; }
    // The modules last encoded, or "Erro".
    const QString &Modulos() const { return m_codificado.modulos; }

    void setTipo(TTipo tipo);
    void setCodigo(const QString &codigo);
    // 0 or less counts as 1.
    void setLargura(int largura);
    void setCorBarra(const QColor &cor);
    void setCorEspaco(const QColor &cor);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void codificar();

    TTipo m_tipo = TTipo::cdEAN13;
    QString m_codigo = QStringLiteral("123456789123");
    int m_largura = 1;
    QColor m_corBarra = Qt::black;
    QColor m_corEspaco = Qt::white;
    BarrasCodificadas m_codificado;
};
