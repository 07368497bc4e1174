#pragma once

// What the customer history window reads and shows: the history of PC_HISTORICO over the last
// 120 days, the three totals, the payment's split into principal and interest, and the colours
// of a history line.

#include "platform/Decimal.h"
#include "platform/Firebird.h"

#include <QColor>
#include <QDate>
#include <QString>
#include <QVariantHash>

#include <optional>

struct HistoricoCliente {
    static const QString SqlHistorico;      // "select * from pc_historico(:CLI,:DI,:DF)" / "order by data, hora"
    static constexpr int DiasHistorico = 120;

    // :CLI, :DI = today - 120 days, :DF = today.
    static QVariantHash parametros(const QString &cliente, const QDate &hoje);
};

// "Saldo devedor:", "Maior atraso:" and "Maior parcela paga:"; none when there is nothing to sum.
struct TotaisHistorico {
    std::optional<Decimal> saldoDevedor;
    std::optional<int> maiorAtraso;
    std::optional<Decimal> maiorParcela;
};
// The three totals in one read-only transaction; the received instalments as paid up to `hoje`.
TotaisHistorico lerTotaisHistorico(fb::Conexao &conexao, const QString &cliente, const QDate &hoje);

// The status line of a history line: "COMPOSIÇÃO DO PAGAMENTO: PRINCIPAL R$" + "%8.2f" +
// " + JUROS R$" + "%8.2f"; empty when the line has no interest (it is no payment).
QString composicaoPagamento(const std::optional<Decimal> &principal, const std::optional<Decimal> &juros);

// The texts of a credit line: "COMPRA EM CREDIARIO", "ADIANTAMENTO EM DINHEIRO", "LANCAMENTO MANUAL".
bool historicoDeCredito(const QString &historico);
// A line's text: red for a credit line, the grid's own otherwise; the highlighted line is bold,
// and yellow when it is a credit line.
struct EstiloHistorico {
    std::optional<QColor> cor;
    bool negrito = false;
};
EstiloHistorico estiloHistorico(const QString &historico, bool destacada);
