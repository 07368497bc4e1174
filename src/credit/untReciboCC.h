#pragma once

#include "credit/LayoutRecibo.h"

// The receipt of a current-account payment: 210 mm wide, FOLHA mm high (140 when it cannot be
// read), the movement's description and the balance before and after it.
class TfrmReciboCC : public TLayoutRecibo {
public:
    using TLayoutRecibo::TLayoutRecibo;

    // Tb010 of the movement: COD, CLIENTE, DATA, VALOR, NUMERODOC, VLANTES, VLTT, VALORPAGO.
    QString COD, CLIENTE, NUMERODOC;
    QDate DATA;
    Decimal VALOR, VLANTES, VLTT, VALORPAGO;
    QString historico;   // "Referente a:"

protected:
    void montarCorpo(rel::Relatorio &relatorio) override;
    void ajustarPapel(rel::Papel &p) override;
    QString numeroRecibo() const override { return COD; }
    Decimal valorRecibo() const override { return VALORPAGO; }
};
