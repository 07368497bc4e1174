#pragma once

#include "platform/Firebird.h"

#include <QDialog>
#include <QStringList>

class QPushButton;
class QTableWidget;
class TGradientGauge;

// "Corvantel - Autorização de limite": the cash boxes of TBOPCOES by their description; "&Autorizar"
// records that the selected box may sell above the customers' limits today (TB_AUT_LIMITE, one
// row per press, committed at once in its own transaction) and closes.
class TfrmAutorizaLimite : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAutorizaLimite(fb::Conexao &conexao, QWidget *parent = nullptr);

    TGradientGauge *titulo;
    QTableWidget *grade;
    QPushButton *btAutorizar, *btCancelar;

    // Reads the cash boxes again.
    void abrirCaixas();
    void btAutorizarClick();

protected:
    void showEvent(QShowEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    fb::Conexao &m_conexao;
    QStringList m_caixas; // CAIXA of each grid row
    bool m_aberta = false;
};

// The one made at start-up.
extern TfrmAutorizaLimite *frmAutorizaLimite;
