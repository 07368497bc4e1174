#pragma once

#include "credit/LayoutRecibo.h"

// The graphic receipt of one instalment: A4, page rule A, the payment's details at the foot.
class TfrmRelRecibo : public TLayoutRecibo {
public:
    using TLayoutRecibo::TLayoutRecibo;

    Tb010 tb010;
    // The reprint's labels: "Segunda via do recibo." and "Recibo original emitido em: " + date.
    bool segundaVia = false;
    QString emitidoEm;

protected:
    void montarCorpo(rel::Relatorio &relatorio) override;
    void ajustarPapel(rel::Papel &p) override { aplicarRegraA(p, opcoes); }
    QString numeroRecibo() const override { return tb010.COD; }
    Decimal valorRecibo() const override { return tb010.VALORPAGO; }
};

// The lines "Detalhes do pagamento" of a receipt of one instalment, label and text.
std::vector<std::pair<QString, QString>> detalhesPagamento(const Tb010 &r, bool matricial);
