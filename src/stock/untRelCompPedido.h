#pragma once

#include "shell/untRelatorioBase.h"

// The checking note of an order ("PEDIDO - NOTA DE CONFERÊNCIA "): 210 mm wide, FOLHA mm high
// (140 when unreadable); the items, the order's value, a signature line, and the closing line
// after the summary (FLUTUANTE "S") or as the page footer.
class TfrmRelCompPedido : public TfrmRelatorioBase {
public:
    TfrmRelCompPedido(fb::Conexao &conexao, const QString &pedido, const QString &caixa = {});

    QString pedido;
    // Read with the note (empty when the order or its supplier cannot be read).
    QString fornecedor, nomeFornecedor, endereco;
    std::optional<QDate> data;
    Decimal valor;

protected:
    void montarBandas(rel::Relatorio &relatorio) override;
};
