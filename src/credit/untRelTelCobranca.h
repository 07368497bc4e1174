#pragma once

// The debtor lists of the "Relatórios" menu on the report frame: the store block with "PAG.: " and
// "DE     ", one row per debtor on alternating white and light grey.

#include "shell/LancadorRelatorio.h"

// "RELATÓRIO GERAL DE CLIENTES E CONTAS ATRASADAS": code and name, phone, principal owed, days
// late and the amount with interest.
class TfrmRelTelCobranca : public RelatorioLancado {
public:
    TfrmRelTelCobranca();
    TfrmRelTelCobranca(fb::Conexao &conexao, QString caixa);

protected:
    void montarBandas(rel::Relatorio &relatorio) override;
    void configurar();
    bool m_endereco = false; // "ENDEREÇO: " under each row
};

// The same with each debtor's address and the sums "Principal: " and "Total: ".
class TfrmRelTelCobrancaEnd : public TfrmRelTelCobranca {
public:
    TfrmRelTelCobrancaEnd();
    TfrmRelTelCobrancaEnd(fb::Conexao &conexao, QString caixa);

private:
    void configurarEnd();
};

// "RELAÇÃO DE CONTAS VENCIDAS POR PERÍODO": the debtors of a period, with the address.
class TfrmRelCobrancaPeriodo : public TfrmRelTelCobranca {
public:
    TfrmRelCobrancaPeriodo();
    TfrmRelCobrancaPeriodo(fb::Conexao &conexao, QString caixa);

private:
    void configurarPeriodo();
};

// Gives the detail band a second line: `rotulo` followed by the row's `campo`.
void acrescentarLinhaEndereco(rel::Banda &detalhe, const QString &rotulo, const QString &campo);
