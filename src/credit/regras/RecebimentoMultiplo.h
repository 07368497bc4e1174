#pragma once

// Receiving one amount over a customer's open instalments in due-date order: the interest rules,
// the walk that settles what the amount covers and pays the next one in part, the discount
// suggestion, and the one transaction that records the payment and its receipt.
//
// The walk computes in floating point as the shop's rules were always reckoned: what is left of an
// instalment is cut to cents (ArredondarValor), the interest contained in a part payment is
// rounded to cents with a half going to the even cent, the interest on top is not rounded.

#include "credit/regras/Recibos.h"
#include "platform/Aviso.h"
#include "platform/Decimal.h"
#include "platform/Firebird.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <exception>
#include <optional>
#include <vector>

// The options the window reads (TBOPCOESGERAIS and this cash box's TBOPCOES row).
struct OpcoesPagParcial {
    double jurosDiario = 0;          // JUROSDIARIO, percent a day
    bool senhaDispJuros = false;     // SENHA_DISP_JUROS = "S": waiver and large discounts need approval
    Decimal descontoMaximo;          // DESC_MAX_SUG
    bool sugerirDesconto = false;    // SUGERIR_DESCONTO = "S"
    bool salvarRecibo = false;       // SALVAR_RECIBO = "S"
    QString pastaRecibos;            // REC_PASTA_PATH
    bool perguntarRecibo = false;    // TBOPCOES.PERGUNTARECIBO = "S"
};
OpcoesPagParcial lerOpcoesPagParcial(fb::Conexao &conexao, const QString &caixaConfig);

// An open instalment as the walk reads it.
struct ParcelaAberta {
    QString COD, CLIENTE;
    std::optional<QDate> VENCIMENTO;
    Decimal VALOR;          // TBCREDIARIO, three places
    Decimal VCJ;            // amount with interest at today (PCCREDIARIO)
    QString NEGATIVADO;
};
// The customer's open instalments by due date, then code, with their VCJ; one read-only transaction.
std::vector<ParcelaAberta> lerParcelasAbertas(fb::Conexao &conexao, const QString &cliente, QDate hoje);

// Interest of an amount: kind 1 on top of it (not rounded), kind 2 contained in it (to cents, a
// half to the even cent); 0 when not late and for any other kind.
double calcularJuros(int tipo, const std::optional<QDate> &vencimento, double valor, double taxa, QDate hoje);
// Half to the even cent.
double arredondarCentavoPar(double valor);

// The interest preview of an amount: full interest of what it covers, the contained interest of
// the first instalment it does not exceed.
double calcularJurosSobreValor(const std::vector<ParcelaAberta> &parcelas, double valor, double taxa, QDate hoje);

struct EntradaCalculo {
    double valor = 0;            // ceVp: the amount received
    double desconto = 0;         // ceDesconto
    bool cobrarJuros = true;     // the interest box ticked
    double taxa = 0;             // JUROSDIARIO
    QDate hoje;
    double saldoDevedor = 0;     // ceSD as shown
    double saldoSemJuros = 0;    // ceSemJuros as shown
    bool simulacao = false;      // the suggestion's dry run: no tolerance at the end
};

// The walk's columns of one reached instalment, and what it was when read (the update requires it).
struct ParcelaCalculada {
    QString COD, CLIENTE, NEGATIVADO;
    std::optional<QDate> VENCIMENTO;
    Decimal valorLido;
    double VALOR = 0, VALORPAGO = 0, VALJUROS = 0, DESCONTO = 0, JUROS = 0;
    int ATRAZO = 0;              // days late, 0 when not late
    int atraso = 0;              // days from the due date, negative when not yet due (receipt line)
    QString PARCIAL, PAGO;
};

struct ResultadoCalculo {
    std::vector<ParcelaCalculada> parcelas;
    std::vector<Tb008> pagamento;        // one line per reached instalment
    std::vector<Tb007> regularizar;      // the reached negative-listed ones
    double juros = 0;                    // ceJuros
    double restante = 0;                 // ceVr
    QString ultimaParcela;
    double sobra = 0;                    // what the last open instalment left of the amount
    bool descontoMaiorQueParcela = false; // the discount exceeds what is left on the last one
};

// The walk: from the first open instalment while the amount lasts. Writes nothing.
ResultadoCalculo calcularPagamento(const std::vector<ParcelaAberta> &parcelas, const EntradaCalculo &entrada);

// The suggestion: what the amount leaves unpaid on the last instalment reached (0 above the
// shop's maximum), with the interest of that dry run.
struct SugestaoDesconto {
    bool descontoMaiorQueParcela = false;
    double desconto = 0;
    double juros = 0;
    bool descontoAplicado = false;       // a discount already typed was applied in the dry run
};
SugestaoDesconto CalcularValorDesconto(const std::vector<ParcelaAberta> &parcelas, EntradaCalculo entrada,
                                       Decimal descontoMaximo);

// The receipt summary (Tb009) of a calculated payment.
Tb009 tb009DoPagamento(bool cobrarJuros, double valorPago, double juros, double restante, double saldoDevedor,
                       double saldoSemJuros);

// Everything the confirmation writes.
struct DadosPagParcial {
    QString cliente, nomeCliente, formaPagamento;
    ResultadoCalculo calculo;
    bool cobrarJuros = true;
    double valorPago = 0;           // ceVp
    double juros = 0;               // ceJuros
    double desconto = 0;            // ceDesconto
    double saldoDevedor = 0;        // ceSD as shown now
    double saldoSemJuros = 0;       // ceSemJuros as shown now
    double restante = 0;            // ceVr
    double saldoAbertura = 0;       // SaldoAbertura
    double saldoAnteriorAbertura = 0; // SaldoAnteriorAbertura
};

enum class SituacaoConfirmacao { Confirmado, CaixaInvalido, ContasAlteradas, SaldoNaoBaixou, Falhou };
struct ResultadoPagParcial {
    SituacaoConfirmacao situacao = SituacaoConfirmacao::Falhou;
    QString recibo;                 // TBRECIBOS.COD
    QString arquivoPdf;             // TBRECIBOS.PDF
    QString lancamentoCaixa;        // TBCAIXA.COD
    Tb009 totais;                   // the receipt's totals as its header keeps them
    std::optional<Aviso> aviso;     // why it was not confirmed, for the window to show
    std::exception_ptr erro;        // a database error, for the window to log before the aviso
    bool confirmado() const { return situacao == SituacaoConfirmacao::Confirmado; }
};

// One transaction: the receipt number named in it (the database keeps the copies and the part
// payments), each reached instalment updated once while it is still open as read, the receipt
// lines, the cash entry, the receipt header and the check that the customer's debt went down;
// committed once. Every failure rolls back and leaves nothing written; its message comes back in
// `aviso` for the window to show, a database error in `erro` for it to log first.
ResultadoPagParcial confirmarPagamento(fb::Conexao &conexao, const DadosPagParcial &dados, const QString &caixaConfig,
                                       const QString &usuario);

// A regularised instalment as its credit-bureau form shows it.
struct ParcelaRegularizada {
    QString COD, CLIENTE;
    std::optional<QDate> VENCIMENTO, DATAPAGAMENTO;
    Decimal VALOR;                  // what is left after the payment
};
// The instalments lose their negative listing, committed at once; then each is read again.
std::vector<ParcelaRegularizada> regularizarParcelas(fb::Conexao &conexao, const std::vector<Tb007> &parcelas);
