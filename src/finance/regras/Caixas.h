#pragma once

// Cash-box entries (TBCAIXA) as the cash windows read them: the daily view and its report, the
// summary of balances by day, the entry search and the period report. No widgets here. The
// balances come from the database (PCCXSALDO, PC_CAIXADIARIO, the view PCCXSALDOS); the cash
// box "TODOS" stands for every cash box.

#include "platform/Decimal.h"
#include "platform/Firebird.h"
#include "platform/ModeloConsulta.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantHash>

#include <optional>
#include <vector>

inline const QString CaixaTodos = QStringLiteral("TODOS");

// The daily view's list: "TODOS", "CAIXA001" ... "CAIXA009", "CAIXA000", then the workstation's
// own cash box and every other code that has entries, so that no entry is out of reach.
QStringList caixasDoCaixaDiario(fb::Conexao &conexao, const QString &caixaEstacao);

// The day's entries of a cash box (every box for "TODOS"), change given back to a customer left
// out; by ID for the view, by COD for the printed report.
enum class OrdemEntradas { PorId, PorCod };
QString sqlEntradasDoDia(const QString &caixa, OrdemEntradas ordem);
QVariantHash parametrosEntradasDoDia(const QString &caixa, const QDate &dia);

// Credits, debits and balance of the day; the types of payment with what each left in the box.
extern const QString SqlSaldoDoDia;   // :CX, :DT
extern const QString SqlTiposDoDia;   // :CX, :DATA
struct SaldoDoDia {
    Decimal CD, DB, SALDO;
};
SaldoDoDia saldoDoDia(fb::Conexao &conexao, const QString &caixa, const QDate &dia);

// The summary of balances: one row per day of the period, and the sums of the period taken from
// those rows (one reading of the view instead of one per sum: the same figures).
extern const QString SqlResumoSaldos; // :DI, :DF
struct TotaisResumo {
    std::optional<Decimal> CD, DB, SALDO;
};
TotaisResumo totaisResumo(ModeloConsulta &resumo);

// Entries whose description holds the words (any case, any position) in a period; the sum.
extern const QString SqlBuscaCaixa;   // :DESC, :DI, :DF
std::optional<Decimal> totalBuscaCaixa(fb::Conexao &conexao, const QString &texto, const QDate &inicio,
                                       const QDate &fim);

// What a card operator owes for the card sales due in a period; cancelled sales (PAGO "C") never.
extern const QString SqlContasCartao; // :DI, :DF, :CARD
std::optional<Decimal> totalContasCartao(fb::Conexao &conexao, const QString &cartao, const QDate &inicio,
                                         const QDate &fim);
