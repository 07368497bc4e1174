#pragma once

#include "shell/untRelatorioBase.h"

#include <QDate>
#include <QTime>

// The conference note of a sale ("VENDA AO CLIENTE - 2ª VIA DA NOTA DE CONFERÊNCIA"): the store
// block, the sale's customer and moment, its items, the sale's values and the footer texts, and
// the closing line with the seller after the summary (FLUTUANTE "S") or as the page footer. The
// page follows rule A of the small layouts.
class TfrmRelCompVenda : public TfrmRelatorioBase {
public:
    TfrmRelCompVenda(fb::Conexao &conexao, const QString &caixa);

    // :VEND, the sale; reads the sale with its customer and seller.
    void definirVenda(const QString &venda);

    // Read with the note (empty when the sale cannot be read).
    QString venda, cliente, nomeCliente, endereco, vendedor, rdp3;
    std::optional<QDate> data;
    std::optional<QTime> hora;
    Decimal valorBruto, entrada, desconto, valorLiquido;

    // "CLIENTE AVULSO " before the name of the walk-in customer.
    QString textoNomeCliente() const;

protected:
    void montarBandas(rel::Relatorio &relatorio) override;
};

// The review's second copy as a note: made, the sale set, shown in the preview and freed.
void ImprimirNotaConferencia(fb::Conexao &conexao, const QString &caixa, const QString &venda);
