#pragma once

#include "finance/regras/Caixas.h"
#include "shell/untRelatorioBase.h"

// The printed daily cash: the day's entries of a cash box (every box for "TODOS") by COD, change
// given back left out, under the title "CAIXA DIÁRIO - " and the day shown; credits, debits and
// balance of PCCXSALDO in the summary. Lines shaded unless ZEBRADO is "N".
class TfrmRelCaixaDiario : public TfrmRelatorioBase {
public:
    TfrmRelCaixaDiario();
    TfrmRelCaixaDiario(fb::Conexao &conexao, QString caixaEstacao);

    // The cash box and day of the view; reads the entries and the balance.
    void abrirCaixa(const QString &caixa, const QDate &dia);
    const SaldoDoDia &saldo() const { return m_saldo; }

protected:
    void montarBandas(rel::Relatorio &relatorio) override;

private:
    SaldoDoDia m_saldo;
};
