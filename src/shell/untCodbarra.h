#pragma once

#include "shell/regras/CodigoBarras.h"

#include <QColor>
#include <QString>
#include <QWidget>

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
