#pragma once

#include "shell/LancadorRelatorio.h"

// "RELATÓRIO MOVIMENTAÇÃO DE CAIXA": every entry of a period (every cash box, change given back
// included) with the period line "RLLabel1", and the debits ("qrDebito") and credits
// ("qrCredito") of the period. Lines shaded unless ZEBRADO is "N".
class TfrmRelCaixa : public RelatorioLancado {
public:
    TfrmRelCaixa();
    TfrmRelCaixa(fb::Conexao &conexao, QString caixa);

protected:
    void montarBandas(rel::Relatorio &relatorio) override;
};
