#pragma once

#include "credit/untRelReciboParcial.h"

// The dot-matrix receipt of several instalments: a page 210 x 140 mm without page rule, the
// layout's own picture, code, amount paid and remaining of at most ten lines.
class TfrmRelReciboParcialMatrix : public TLayoutRecibo {
public:
    using TLayoutRecibo::TLayoutRecibo;

    Tb009 tb009;
    std::vector<LinhaReciboParcial> linhas;

protected:
    void montarCorpo(rel::Relatorio &relatorio) override;
    void ajustarPapel(rel::Papel &p) override
    {
        p.tamanho = QSizeF(210, 140);
        p.margemSuperior = 5;
        p.margemInferior = 5;
    }
    bool matricial() const override { return true; }
    std::shared_ptr<const QImage> figuraLoja() const override
    {
        return std::make_shared<const QImage>(LogoPadraoRelatorio());
    }
    QString numeroRecibo() const override { return {}; }
    Decimal valorRecibo() const override { return tb009.VLPAGO; }
};
