#pragma once

// Receiving one whole instalment: the values the console prepares, the discount rules and the
// one transaction that marks the instalment paid, posts the cash entry and writes the receipt.

#include "credit/regras/Recibos.h"
#include "platform/Aviso.h"
#include "platform/Decimal.h"
#include "platform/Firebird.h"

#include <QDate>
#include <QString>

#include <exception>
#include <functional>
#include <optional>
#include <vector>

// The general options the receipt reads (TBOPCOESGERAIS).
struct OpcoesRecebimento {
    Decimal jurosDiario;          // JUROSDIARIO, percent a day
    bool descontoLivre = false;   // DESCONTO_RECEBIMENTP = "S": no interest or approval check
    bool senhaDesconto = false;   // SENHA_DISP_JUROS = "S": above the limit a supervisor approves
    Decimal descontoMaximo;       // DESC_MAX_SUG
    bool salvarRecibo = false;    // SALVAR_RECIBO = "S": graphic receipts are saved as PDF and archived
    QString pastaRecibos;         // REC_PASTA_PATH
};
OpcoesRecebimento lerOpcoesRecebimento(fb::Transacao &transacao);

// One row of the credit procedure as the console lists it (the figures the receipt charges).
struct LinhaCrediario {
    QString cd;           // instalment code
    Decimal valor;        // owed without interest, cut to the cent
    Decimal juros;        // interest at today
    Decimal vcj;          // VALOR + JUROS
    int ats = 0;          // days late
    QString ntv;          // "S": negative-listed
};

// The instalment row (TBCREDIARIO) with the payment values put in: what the receiving window
// shows and saves, and what the receipt prints.
struct ParcelaAReceber {
    QString COD, CLIENTE;
    std::optional<QDate> DATA, VENCIMENTO;
    Decimal VALOR;                      // as stored (three places): the update requires it unchanged
    QString DOCUMENTO, NUMERODOC, CCUSTO, HISTORICO, VENDEDOR;
    std::optional<Decimal> COMISSAO;
    QString COMISSAOPAGO, PARCIAL, NEGATIVADO;

    // The payment, as the console prepares it and the discount sets it.
    QString PAGO = QStringLiteral("S");
    Decimal VALJUROS;                   // interest of the procedure
    Decimal JUROS;                      // the daily rate in force
    QDate DATAPAGAMENTO;
    int ATRAZO = 0;
    Decimal DESCONTO;
    Decimal VALORPAGO;                  // "Valor Corrigido" less the discount
    Decimal valorCorrigido;             // ceVC: VCJ of the procedure
    Decimal valorLista;                 // VALOR of the procedure (to the cent)
};

// "select * from  TBCREDIARIO where COD = :ND" in a read-only transaction; none when absent.
std::optional<ParcelaAReceber> lerParcela(fb::Conexao &conexao, const QString &cod);
// The console's hand-over: interest, "S", amount with interest, days late, rate, today, no discount.
void prepararPagamento(ParcelaAReceber &parcela, const LinhaCrediario &linha, Decimal jurosDiario, QDate hoje);

// Leaving the discount field. Shows the messages itself:
// "O valor do desconto é inválido" (not a number, below zero, above "Valor Corrigido"),
// "Não pode dar um desconto maior que os Juros", and after a refused approval
// "Desconto não autorizado" / "Desconto máximo autorizado é de: R$ <limit>".
enum class ConferenciaDesconto { Aceito, Invalido, MaiorQueJuros, NaoAutorizado };
struct ResultadoDesconto {
    ConferenciaDesconto conferencia = ConferenciaDesconto::Invalido;
    Decimal desconto;
    Decimal valorPago;
    std::optional<Aviso> aviso;         // why it was not accepted, for the window to show
    bool aceito() const { return conferencia == ConferenciaDesconto::Aceito; }
};
// A discount typed as the user types money: "1,30", "1.30", "R$ 1,30"; none when it is not a number.
std::optional<Decimal> lerValorDigitado(const QString &texto);
// A discount above the shop's maximum asks `autorizar` (the window asks a supervisor, under the
// action "Autorizar desconto"), which answers whether it was approved.
ResultadoDesconto conferirDesconto(const QString &texto, Decimal valJuros, Decimal valorCorrigido,
                                   const OpcoesRecebimento &opcoes,
                                   const std::function<bool(const QString &acao)> &autorizar);

// Everything the receipt transaction writes.
struct DadosRecebimento {
    ParcelaAReceber parcela;            // with DESCONTO and VALORPAGO set by the discount
    QString nomeCliente;
    QString formaPagamento;             // "DINHEIRO", "CHEQUE", "CARTAO", "PIX"
    Decimal saldoAnterior;              // the console's principal total
};

struct ResultadoRecebimento {
    bool recebido = false;
    QString recibo;                     // TBRECIBOS.COD
    QString arquivoPdf;                 // TBRECIBOS.PDF: the file name, no folder
    QString lancamentoCaixa;            // TBCAIXA.COD
    std::vector<Aviso> avisos;          // why it was not received, for the window to show in order
    std::exception_ptr erro;            // a database error, for the window to log before the avisos
};

// The PDF file name of a receipt of one instalment: yyyymmdd + hhnnss + "_" + code + ".pdf".
QString nomePdfRecibo(const QDateTime &agora, const QString &parcela);
// Its full path: REC_PASTA_PATH (with a separator added when it lacks one), or ./recibos/ in the
// working folder when the option is empty.
QString caminhoPdfRecibo(const QString &pastaRecibos, const QString &nomeArquivo);

// One transaction: draws the receipt number, names the receipt in the transaction (the database
// keeps the instalment's copy), marks the instalment paid only while it is still open with the
// value shown, posts the cash entry, inserts the receipt header and commits once. Any failure
// returns "Erro ao receber a conta" / "O Recebimento foi cancelado" (an instalment no longer open:
// "Esta parcela não está mais em aberto") with the database's error to log, and leaves nothing written.
ResultadoRecebimento receberParcela(fb::Conexao &conexao, const DadosRecebimento &dados,
                                    const QString &caixaConfig, const QString &usuario);

// The receipt row of one instalment: its columns after the payment and the balances (before, after
// = before less the instalment's value, and the amount due with interest).
Tb010 tb010DaParcela(const ParcelaAReceber &parcela, Decimal saldoAnterior);
