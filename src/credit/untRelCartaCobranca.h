#pragma once

#include "credit/untRelCarta.h"

// The instalment letter: one page per row of PC_COBRANCA, in the procedure's order.
class TfrmRelCartaCobranca : public RelatorioCarta {
public:
    TfrmRelCartaCobranca(fb::Conexao &conexao, QString caixa);

    // The note of a row: the daily rate as stored, two decimals and "%" ("0.00%" when absent).
    static QString nota(const QVariant &comJuros, const QVariant &txJuros);

protected:
    QStringList figuras(const rel::Contexto &ctx) const override;
    QString observacao(const rel::Contexto &ctx) const override;
};
