#pragma once

// What the statement does with the receipt behind one of its lines: find it, find its archived
// PDF, rebuild a second copy, and reverse the payment.

#include "credit/regras/LancarNoCaixa.h"
#include "credit/regras/Recibos.h"
#include "platform/Decimal.h"
#include "platform/Firebird.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>
#include <vector>

// A receipt header (TBRECIBOS of the main database).
struct ReciboExtrato {
    int id = 0;
    QString cod, cliente, documento, tipoDoc, pdf;
    Decimal valor, juros, desconto, total, saldoAntes, saldoDepois, saldoAntesJuros;
    std::optional<QDate> vencimento;
    bool multiplo = false;
};

// The receipt whose ID is the statement line's DOCUMENTO; none when the text is no whole number or
// names no receipt.
std::optional<ReciboExtrato> lerReciboExtrato(fb::Conexao &conexao, const QString &documento);

// The newest archived copy of the PDF `nomePdf` (auxiliary database); none when not archived.
std::optional<QByteArray> reciboArquivado(fb::Conexao &auxiliar, const QString &nomePdf);

// The daily rate in force when the single receipt was made: the one its instalment (the receipt's
// DOCUMENTO) was paid with, kept in TBCREDIARIO.JUROS; none when the instalment is gone or has none.
std::optional<Decimal> jurosDoPagamento(fb::Transacao &t, const ReciboExtrato &r);
// The single receipt's second copy: what was paid is TOTAL - DESCONTO, the amount due TOTAL;
// the days late run from the due date to the original receipt's date.
Tb010 tb010SegundaVia(const ReciboExtrato &r, const QDate &dataRecibo, Decimal jurosDiario);
Tb009 tb009SegundaVia(const ReciboExtrato &r);
// The first ten lines of a several-instalment receipt, in their order, with the interest each printed.
std::vector<LinhaReciboParcial> linhasSegundaVia(fb::Conexao &conexao, const QString &recibo);

enum class ResultadoEstornoRecibo {
    Estornado,   // copies marked, instalments restored, cash debit posted, committed
    JaEstornado, // no copy left to mark: nothing written
    Recusado,    // an instalment changed after the receipt: nothing written
};
// One transaction: marks the receipt's copies reversed (the database restores their instalments)
// and posts the cash-box debit. Any failure rolls back the whole and raises.
ResultadoEstornoRecibo estornarRecebimento(fb::Conexao &conexao, const QString &recibo,
                                           const LancamentoCaixa &debito, const QString &caixaConfig,
                                           const QString &usuario);
// The debit's description: "ESTORNO - " code "-" name.
QString descricaoEstorno(const QString &cliente, const QString &nome);
