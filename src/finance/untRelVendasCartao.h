#pragma once

#include "shell/untRelatorioBase.h"

// "RELATÓRIO DE VENDAS EM CARTÃO": what one card operator owes for the card sales due in a
// period, with the sum. Lines always shaded.
class TfrmRelVendasCartao : public TfrmRelatorioBase {
public:
    TfrmRelVendasCartao();
    TfrmRelVendasCartao(fb::Conexao &conexao, QString caixa);

    // "CARTÃO: - " + the operator's name and "PERÍODO: - " + start + " à " + end as shown.
    void definirRotulos(const QString &nomeCartao, const QString &inicio, const QString &fim);
    // The receivables of that operator in that period.
    void definirConsulta(const QString &cartao, const QDate &inicio, const QDate &fim);
};
