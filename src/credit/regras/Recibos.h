#pragma once

// The receipts of instalment payments: the options that choose the output, the buffer rows that
// feed the layouts (in memory) and the 48-column text receipts for receipt printers.

#include "platform/Aviso.h"
#include "platform/Decimal.h"
#include "platform/Firebird.h"
#include "platform/relatorio/Relatorio.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// What decides the output, from this cash box's TBOPCOES row and TBOPCOESGERAIS.
struct OpcoesRecibo {
    bool extratoCupom = false;     // EXTRATOCUPON = "S": text receipt file
    bool impGrafica = false;       // IMPGRAFICA = "S": graphic layout, else dot-matrix
    bool perguntaRecibo = false;   // PERGUNTARECIBO = "S": "Imprimir Recibo?" before a text receipt
    bool salvarRecibo = false;     // SALVAR_RECIBO = "S": graphic receipts saved as PDF
    bool emailRecibo = false;      // EMAIL_RECIBO = "S": a saved PDF is mailed
    QString localCaracter;         // folder of the text receipts
    bool opcoesLidas = false;      // the cash box's row was read
    std::optional<Decimal> folha;  // FOLHA, mm
    QString portaNaoFiscal;        // PORTANAOFISCAL, trimmed
    // The store block, blank when empty or when the cash box has no row; a header line that
    // cannot be read (a column the row lacks) is none and left out.
    std::optional<QString> loja = QString(), cab1 = QString(), cab2 = QString(), cab3 = QString();
    // The receipt e-mail.
    QString smtp, porta, usuario, senha, remetente, assunto;
    QString mensagem;
};
OpcoesRecibo lerOpcoesRecibo(fb::Transacao &transacao, const QString &caixaConfig);

// Tb010: the receipt of one instalment (its first 21 columns, then the balances).
struct Tb010 {
    QString COD, CLIENTE;
    std::optional<QDate> DATA;
    Decimal VALOR;
    std::optional<QDate> VENCIMENTO;
    Decimal VALORPAGO, JUROS;
    std::optional<QDate> DATAPAGAME;
    QString DOCUMENTO, NUMERODOC, CCUSTO, HISTORICO, VENDEDOR;
    Decimal COMISSAO;
    QString COMISSAOPA, PARCIAL, PAGO;
    Decimal VALJUROS, DESCONTO;
    QString NEGATIVADO;
    int ATRAZO = 0;
    Decimal VLTT;      // balance after
    Decimal VLANTES;   // balance before
    Decimal VLCORRG;   // amount due with interest
};

// Tb009: the totals of a receipt of several instalments.
struct Tb009 {
    Decimal VLANTES, VLPAGO, VLRESTANTE, TOTALJUROS, VALJUROS;
};

// Tb008: one line of a receipt of several instalments.
struct Tb008 {
    QString DOC;
    Decimal VALOR, RESTANTE;
};

// Tb007: a negative-listed instalment reached by a receipt of several instalments.
struct Tb007 {
    QString COD, CLIENTE;
};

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

// The customer named on a receipt.
struct ClienteRecibo {
    QString codigo, nome;
};

// The instalment code as shown: the mask "000000-00" ("00000123" is "000001-23").
QString codigoParcelaMascarado(const QString &cod);


// The text receipt's path: LOCAL_CARACTER, else `pastaPadrao` with "Salvo em <pastaPadrao>" /
// "configure a pasta compartilhada" for the window to show before the file is written; then a
// separator, the prefix, the digits of the time (hh:mm:ss) and of the date (dd/mm/yyyy), ".prt".
struct CaminhoPrt {
    QString caminho;
    std::optional<Aviso> aviso;
};
CaminhoPrt caminhoPrt(const QString &localCaracter, const QString &pastaPadrao, const QString &prefixo,
                      const QDateTime &agora);

// The 48-column lines of the text receipts.
QStringList linhasReciboTexto(const OpcoesRecibo &opcoes, const ClienteRecibo &cliente, const Tb010 &recibo,
                              const QString &extenso, const QDate &hoje);
QStringList linhasReciboTextoMultiplo(const OpcoesRecibo &opcoes, const ClienteRecibo &cliente, const Tb009 &totais,
                                      const QString &extenso, const QDate &hoje);
// Windows-1252, each line ending in CR LF.
QByteArray bytesReciboTexto(const QStringList &linhas);
// Writes the file, never over another: a taken name gets "-2", "-3", ... before ".prt", each tried
// with an exclusive create. Returns the path written; raises rel::ErroRelatorio when it cannot.
QString gravarReciboTexto(const QString &caminho, const QStringList &linhas);

// The customer's e-mail address (TBCLIENTES.EMAIL, trimmed), read in a short read-only transaction;
// empty when there is none.
QString emailDoCliente(fb::Conexao &conexao, const QString &cliente);
// Mails the PDF to `destino` with the receipt options' server, subject and message. A mail error
// goes up (email::ErroEmail).
void enviarRecibo(const OpcoesRecibo &opcoes, const QString &destino, const QString &arquivoPdf);
