#pragma once

#include "credit/LayoutRecibo.h"

#include <vector>

// One printed line of a receipt of several instalments: code, amount applied and remaining
// ("%8.2f"), and on the graphic layout the due date, the days late ("007 Dias") and the interest.
struct LinhaReciboParcial {
    QString doc, valorPago, restante, vencimento, atraso, juros;
};

// The lines of Tb008 in their order, with the instalment's due date, days late and interest read
// from TBCREDIARIO ("select cod, vencimento, ATRAZO, VALJUROS from TBCREDIARIO where cod = :cod").
std::vector<LinhaReciboParcial> linhasReciboParcial(fb::Conexao &conexao, const std::vector<Tb008> &linhas);
// Days late as the receipts print them: below zero "000 Dias", else three digits and " Dias".
QString atrasoEmDias(int dias);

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
