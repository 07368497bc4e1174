#pragma once

// Producing the receipt after a payment is committed, as the options choose: a text file for the
// receipt printer (its folder told when there is none), a graphic report (optionally saved as PDF
// and mailed behind the wait window), or a dot-matrix report.

#include "credit/regras/RecebimentoParcela.h"
#include "credit/regras/Recibos.h"

#include <QString>

// Where text receipts go when the cash box names no folder (the product folder).
QString pastaPadraoRecibosTexto();
// The text receipt's path (caminhoPrt) with the product folder as the default; the message of an
// empty LOCAL_CARACTER is shown here.
QString MontarCaminhoPrt(const QString &localCaracter, const QString &prefixo, const QDateTime &agora);

// SalvarReciboTexto of one instalment and of several: path and lines together.
QString SalvarReciboTexto(const OpcoesRecibo &opcoes, const ClienteRecibo &cliente, const Tb010 &recibo,
                          const QDateTime &agora);
QString SalvarReciboTexto(const OpcoesRecibo &opcoes, const ClienteRecibo &cliente, const Tb009 &totais,
                          const QDateTime &agora);

// Mails the PDF to the customer (TBCLIENTES.EMAIL) with the receipt options, behind the wait
// window "Enviando e-mail, aguarde...". A customer without an address gets nothing. Returns
// whether a message went; a mail error goes up (email::ErroEmail).
bool enviarReciboPorEmail(fb::Conexao &conexao, const OpcoesRecibo &opcoes, const QString &cliente,
                          const QString &arquivoPdf);

struct SaidaRecibo {
    enum class Tipo { Nenhum, Texto, Grafico, Matricial };
    Tipo tipo = Tipo::Nenhum;
    QString arquivoTexto;      // the ".prt" written
    bool pdfSalvo = false;     // the PDF path received now holds the receipt
    bool emailEnviado = false;
};

// The receipt of one instalment. A failure in saving the PDF or sending the mail is shown and
// logged and the rest goes on; a failure in the text file or the report goes up to the caller
// (the payment is already committed).
SaidaRecibo ImprimirRecibo(fb::Conexao &conexao, const QString &caixa, const OpcoesRecibo &opcoes,
                           const ClienteRecibo &cliente, const Tb010 &recibo, const QString &caminhoPdf);

// The receipt of several instalments (its totals and lines given by the receiving window).
SaidaRecibo ImprimirReciboMultiplo(fb::Conexao &conexao, const QString &caixa, const OpcoesRecibo &opcoes,
                                   const ClienteRecibo &cliente, const Tb009 &totais,
                                   const std::vector<LinhaReciboParcial> &linhas, const QString &caminhoPdf);
