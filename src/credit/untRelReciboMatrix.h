#pragma once

#include "credit/LayoutRecibo.h"

// The dot-matrix receipt of one instalment: a page 140 mm high (page rule B), dashed separators.
class TfrmRelReciboMatrix : public TLayoutRecibo {
public:
    explicit TfrmRelReciboMatrix(fb::Conexao &conexao, QString caixa)
        : TLayoutRecibo(conexao, std::move(caixa))
    {
        tituloRecibo = QStringLiteral("RECIBO");
    }

    Tb010 tb010;

protected:
    void montarCorpo(rel::Relatorio &relatorio) override;
    void ajustarPapel(rel::Papel &p) override;
    bool matricial() const override { return true; }
    QString numeroRecibo() const override { return tb010.COD; }
    Decimal valorRecibo() const override { return tb010.VALORPAGO; }
};
