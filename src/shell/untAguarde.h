#pragma once

#include <QDialog>

class QLabel;
class QTimer;
class TGradientGauge;

// "Aguarde...": shown (not modal) around a long task. A key press closes it, and so does its
// close timer when a caller starts it; closing puts the timer back at 2500 ms.
class TfrmAguarde : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAguarde(QWidget *parent = nullptr);
    TGradientGauge *GradientGauge2;
    QTimer *Timer1;

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void hideEvent(QHideEvent *e) override;
};

// A grey panel with the white text "Aguarde..."; no behaviour of its own.
class TfrmMSGAguarde : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMSGAguarde(QWidget *parent = nullptr);
    QLabel *Label1;
};

// The messages pop-up of the main window's "Mensagens" button.
class TfrmMensagem : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMensagem(QWidget *parent = nullptr);
    QLabel *Label1;
};

// The wait window around one task: shows `texto` (creating the window when absent) and, when the
// task ends or fails, closes it and puts back the text it had before.
class AguardeAberto {
public:
    explicit AguardeAberto(const QString &texto);
    ~AguardeAberto();
    AguardeAberto(const AguardeAberto &) = delete;
    AguardeAberto &operator=(const AguardeAberto &) = delete;

private:
    QString m_anterior;
};

extern TfrmAguarde *frmAguarde;
extern TfrmMSGAguarde *frmMSGAguarde;
extern TfrmMensagem *frmMensagem;
