#pragma once

#include "platform/Firebird.h"

#include <QDialog>

class ModeloColunas;
class QDateEdit;
class QLabel;
class QPushButton;
class QTableView;

// "Tarqo - Abrir DAV": the finished DAV pre-sale documents of a period with their items; one of
// them goes back to DAV_STATUS "P" so that the till can take it up again. The reopening is its
// own short transaction: nothing of other windows is committed or rolled back with it.
class TfrmRecuperarDAV : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRecuperarDAV(fb::Conexao &conexao, QWidget *parent = nullptr);

    QDateEdit *dtInicio;
    QDateEdit *dtFim;
    QPushButton *btOk;
    QTableView *grdDAV;
    QTableView *grdItens;
    QPushButton *btRecuperar;
    QPushButton *btFechar;
    QLabel *lbStatus;

    ModeloColunas *qrDAV() const { return m_davs; }
    ModeloColunas *qrItens() const { return m_itens; }

    void FormShow();
    // Runs the list for the two dates and goes to its last row.
    void btOkClick();
    void btRecuperarClick();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void listar();
    void davAtual(int linha);

    fb::Conexao &m_conexao;
    ModeloColunas *m_davs;
    ModeloColunas *m_itens;
    bool m_mostrada = false;
};
