/*
 * Gives a frameless dialog what a system title bar would offer: a place on the screen when shown
 * and dragging with the mouse. The press stores the grab point, each move repositions the window
 * from it, and the release ends the drag.
 */
#include "shell/JanelaSemBorda.h"

#include <QApplication>
#include <QMainWindow>
#include <QMouseEvent>
#include <QScreen>

#include <algorithm>

// Null when there is neither a visible main window nor an active one; the dialog then has no
// parent and showEvent centres it on the screen.
QWidget *janelaPrincipal()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow *>(w) && w->isVisible())
            return w;
    return QApplication::activeWindow();
}

TJanelaSemBorda::TJanelaSemBorda(QWidget *parent)
    : QDialog(parent ? parent : janelaPrincipal(), Qt::Dialog | Qt::FramelessWindowHint)
{
}

void TJanelaSemBorda::showEvent(QShowEvent *e)
{
    QRect area;
    if (QWidget *principal = parentWidget() ? parentWidget()->window() : nullptr)
        area = principal->frameGeometry();
    else if (QScreen *tela = screen())
        area = tela->availableGeometry();
    if (area.isValid()) {
        QRect janela(area.center() - QPoint(width() / 2, height() / 2), size());
        // A small main window (or one near an edge) never pushes the box off the screen.
        if (QScreen *tela = screen()) {
            const QRect visivel = tela->availableGeometry();
            // Right and bottom are corrected first, left and top last, so a box larger than the
            // screen keeps its top left corner in view.
            janela.moveRight(std::min(janela.right(), visivel.right()));
            janela.moveBottom(std::min(janela.bottom(), visivel.bottom()));
            janela.moveLeft(std::max(janela.left(), visivel.left()));
            janela.moveTop(std::max(janela.top(), visivel.top()));
        }
        move(janela.topLeft());
    }
    QDialog::showEvent(e);
}

void TJanelaSemBorda::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton) {
        m_arrastando = true;
        // The distance from the window's corner to the pointer; keeping it constant stops the
        // window from jumping to the pointer at the first move.
        m_origem = e->globalPosition().toPoint() - frameGeometry().topLeft();
        e->accept();
        return;
    }
    QDialog::mousePressEvent(e);
}

void TJanelaSemBorda::mouseMoveEvent(QMouseEvent *e)
{
    if (m_arrastando && (e->buttons() & Qt::LeftButton)) {
        move(e->globalPosition().toPoint() - m_origem);
        e->accept();
        return;
    }
    QDialog::mouseMoveEvent(e);
}

void TJanelaSemBorda::mouseReleaseEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton)
        m_arrastando = false;
    QDialog::mouseReleaseEvent(e);
}
