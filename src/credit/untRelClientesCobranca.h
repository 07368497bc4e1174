#pragma once

// The collection control's list as it stands on the screen, in its order:
// "RELATÓRIO DE CLIENTES PARA COBRANÇA", with the address under each row in the "End" variant.

#include "shell/untRelatorioBase.h"

class TfrmRelClientesCobranca : public TfrmRelatorioBase {
public:
    TfrmRelClientesCobranca(fb::Conexao &conexao, QString caixa);

protected:
    void montarBandas(rel::Relatorio &relatorio) override;
    bool m_endereco = false;
};

class TfrmRelClientesCobrancaEnd : public TfrmRelClientesCobranca {
public:
    TfrmRelClientesCobrancaEnd(fb::Conexao &conexao, QString caixa);
};
