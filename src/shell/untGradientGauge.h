#pragma once

#include <QColor>
#include <QImage>
#include <QString>
#include <QWidget>

enum class TAutoTextStyle { atsPercent, atsPosOfTotal, atsPosBarTotal, atsNone };

// A bar filled from the left up to a percentage, with a vertical colour gradient and a centred
// text. At position 100 it is the coloured title bar of the dialogs (its text is the title, with
// AutoText off); with a moving position it is the progress bar of the wait window.
// The text is drawn in the widget's font and its palette's WindowText colour.
class TGradientGauge : public QWidget {
    Q_OBJECT
public:
    explicit TGradientGauge(QWidget *parent = nullptr);

    int Min() const { return m_min; }
    int Max() const { return m_max; }
    int Position() const { return m_position; }
    bool AutoText() const { return m_autoText; }
    TAutoTextStyle AutoTextStyle() const { return m_autoTextStyle; }
    QString Text() const { return m_text; }
    QColor ColorStart() const { return m_colorStart; }
    QColor ColorEnd() const { return m_colorEnd; }
    QColor ColorBack() const { return m_colorBack; }
    bool ShowBorder() const { return m_showBorder; }
    bool Flat() const { return m_flat; }

    void setMin(int valor);
    void setMax(int valor);
    void setPosition(int valor);
    void setAutoText(bool valor);
    void setAutoTextStyle(TAutoTextStyle valor);
    // Taken only while AutoText is off.
    void setText(const QString &valor);
    void setColorStart(const QColor &cor);
    void setColorEnd(const QColor &cor);
    void setColorBack(const QColor &cor);
    void setShowBorder(bool valor);
    void setFlat(bool valor);

    // (Position - Min) / (Max - Min) * 100, halves to the even neighbour.
    int Percentual() const;
    // The off-screen gradient: the size the control had when it was created, 5 pixels lower.
    const QImage &bitmapGradiente() const { return m_gradiente; }

    QSize sizeHint() const override { return {150, 20}; }

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void desenharGradiente();
    void aplicarPosicao();

    int m_min = 0;
    int m_max = 100;
    int m_position = 0;
    bool m_autoText = true;
    TAutoTextStyle m_autoTextStyle = TAutoTextStyle::atsPercent;
    QString m_text;
    QColor m_colorStart{255, 255, 255};
    QColor m_colorEnd{0, 0, 128};
    QColor m_colorBack{255, 255, 255};
    bool m_showBorder = true;
    bool m_flat = true;
    QImage m_gradiente;
};

