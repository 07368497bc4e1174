#pragma once

#include "credit/LayoutRecibo.h"

#include <vector>

// The graphic receipt of several instalments: A4, page rule A, at most ten lines.
class TfrmRelReciboParcial : public TLayoutRecibo {
public:
    using TLayoutRecibo::TLayoutRecibo;

    Tb009 tb009;
    std::vector<LinhaReciboParcial> linhas; // lines after the tenth are not printed
    // The reprint's note (empty: hidden).
    QString memo;

    void salvarpdf(const QString &caminho) { SalvarPdf(caminho); }

protected:
    void montarCorpo(rel::Relatorio &relatorio) override;
    void ajustarPapel(rel::Papel &p) override { aplicarRegraA(p, opcoes); }
    QString numeroRecibo() const override { return {}; }
    Decimal valorRecibo() const override { return tb009.VLPAGO; }
};

// Lines of the several-instalment layouts.
inline constexpr int LinhasReciboParcial = 10;

// The five balance lines of the several-instalment layouts, label and amount.
std::vector<std::pair<QString, Decimal>> saldosReciboParcial(const Tb009 &tb009);
