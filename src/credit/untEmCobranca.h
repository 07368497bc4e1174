#pragma once

#include "platform/Firebird.h"

#include <QDate>
#include <QDialog>

class ModeloColunas;
class QComboBox;
class QDateEdit;
class QPushButton;
class QTableView;

// "Corvantel - Emissão de Cobrança" for the current accounts: the customers who still owe and
// whose last credit movement fell in the period, one letter each.
class TfrmEmCobranca : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEmCobranca(QWidget *parent = nullptr);
    TfrmEmCobranca(fb::Conexao &conexao, QString caixa, QWidget *parent = nullptr);

    QDateEdit *dtInicial, *dtFinal; // "Data Inicial", "Data Final"
    QComboBox *cbCartas;
    QTableView *DBGrid1;
    ModeloColunas *qrPadrao;
    QPushButton *btAplicar, *btEmitir, *btFechar;

    void FormShow();
    void btAplicarClick();
    void btEmitirClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void abrirLista(const QDate &data, const QDate &df);

    fb::Conexao &m_conexao;
    QString m_caixa;
    QDate m_data, m_df;
    bool m_mostrada = false;
};
