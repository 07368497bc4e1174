#pragma once

#include <QDialog>
#include <QPoint>

class QWidget;

// The window the message boxes centre on: the main window when there is one, else the active one.
QWidget *janelaPrincipal();

// A borderless dialog that the user drags by any point while the left button is down (the
// message boxes have no system title bar). Centred on the main window when shown.
class TJanelaSemBorda : public QDialog {
    Q_OBJECT
public:
    explicit TJanelaSemBorda(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    bool m_arrastando = false;
    QPoint m_origem;
};
