#pragma once

#include "credit/untEmCobrancaCred.h"

#include <QDate>

class QDateEdit;

// "Corvantel - Emissão de Cobrança" for the current accounts: the customers who still owe and
// whose last credit movement fell in the period, one letter each.
class TfrmEmCobranca : public JanelaEmissaoCartas {
    Q_OBJECT
public:
    explicit TfrmEmCobranca(QWidget *parent = nullptr);
    TfrmEmCobranca(fb::Conexao &conexao, QString caixa, QWidget *parent = nullptr);

    QDateEdit *dtInicial, *dtFinal; // "Data Inicial", "Data Final"
    QPushButton *btAplicar;

    void FormShow() override;
    void btAplicarClick();
    void btEmitirClick() override;

private:
    void abrirLista(const QDate &data, const QDate &df);

    QDate m_data, m_df;
};
