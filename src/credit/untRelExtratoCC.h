#pragma once

#include "shell/untRelatorioBase.h"

#include <QDate>

// "HISTÓRICO DA CONTA DO CLIENTE": every line of the customer's statement (the zero lines the
// window hides too), credits in italic, the balances in bold, the rests in bold italic.
class TfrmRelExtratoCC : public TfrmRelatorioBase {
public:
    TfrmRelExtratoCC(fb::Conexao &conexao, QString caixa);

    // "CLIENTE: " + code + " - " + name and "MOVIMENTO ENTRE OS DIAS: " + start + " E " + end.
    void definirExtrato(const QString &cliente, const QString &nome, const QDate &di, const QDate &df);
    QString lbCliente, lbPeriodo;

protected:
    void montarBandas(rel::Relatorio &r) override;
};
