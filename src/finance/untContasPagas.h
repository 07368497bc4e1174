#pragma once

#include "finance/untContasAPagar.h"

// "Corvantel - Consulta de Contas pagas": the paid instalments with the same filters and total.
class TfrmContasPagas : public TfrmListaContas {
    Q_OBJECT
public:
    explicit TfrmContasPagas(fb::Conexao &conexao, QWidget *parent = nullptr);

    void FormShow() override;
};
