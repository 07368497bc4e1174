#pragma once

// Producing the receipt after a payment is committed, as the options choose: a text file for the
// receipt printer, a graphic report (optionally saved as PDF and mailed), or a dot-matrix report.

#include "credit/RecebimentoParcela.h"
#include "credit/Recibos.h"
#include "credit/untRelReciboParcial.h"

#include <QString>

struct SaidaRecibo {
    enum class Tipo { Nenhum, Texto, Grafico, Matricial };
    Tipo tipo = Tipo::Nenhum;
    QString arquivoTexto;      // the ".prt" written
    bool pdfSalvo = false;     // the PDF path received now holds the receipt
    bool emailEnviado = false;
};

// The receipt row of one instalment: its columns after the payment and the balances (before, after
// = before less the instalment's value, and the amount due with interest).
Tb010 tb010DaParcela(const ParcelaAReceber &parcela, Decimal saldoAnterior);

// The receipt of one instalment. A failure in saving the PDF or sending the mail is shown and
// logged and the rest goes on; a failure in the text file or the report goes up to the caller
// (the payment is already committed).
SaidaRecibo ImprimirRecibo(fb::Conexao &conexao, const QString &caixa, const OpcoesRecibo &opcoes,
                           const ClienteRecibo &cliente, const Tb010 &recibo, const QString &caminhoPdf);

// The receipt of several instalments (its totals and lines given by the receiving window).
SaidaRecibo ImprimirReciboMultiplo(fb::Conexao &conexao, const QString &caixa, const OpcoesRecibo &opcoes,
                                   const ClienteRecibo &cliente, const Tb009 &totais,
                                   const std::vector<LinhaReciboParcial> &linhas, const QString &caminhoPdf);
