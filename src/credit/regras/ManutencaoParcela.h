#pragma once

// Changing a customer's instalments outside a receipt: the edit of one open instalment (due date,
// value, document type, removal) and the cash advance lent as a new instalment.

#include "platform/Decimal.h"
#include "platform/Firebird.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

// The four fields the edit window shows, as read.
struct ParcelaEditavel {
    QString cod;
    std::optional<QDate> vencimento;
    std::optional<Decimal> valor;
    QString documento;
    QString pago;
};
// The instalment `cod` (none when there is no such row).
std::optional<ParcelaEditavel> lerParcelaEditavel(fb::Conexao &conexao, const QString &cod);

// The checks of a save, in order: no valid date ("Data inválida" / "informe uma data válida"),
// a value not above 0 ("Valor invalído para este lançamento"). None when the fields are good.
struct FalhaEdicao {
    QString linha1, linha2;
};
std::optional<FalhaEdicao> criticarEdicao(const std::optional<QDate> &vencimento, const std::optional<Decimal> &valor);

// Saves the three edited columns, in one transaction committed at once, only on the row as it was
// read and still open; false when it was received, changed or removed meanwhile (nothing saved).
// VALORPRINCIPAL stays: it is the value at posting. A changed value leaves the customer's history
// line "AJUSTE DE PARCELA" + code (TIPO "A") with the difference, in the same transaction.
bool gravarParcelaEditada(fb::Conexao &conexao, const ParcelaEditavel &lida, const ParcelaEditavel &nova);
// Removes the instalment from the account (PAGO "E"), on the same terms, with the history line
// "EXCLUSAO DE PARCELA" + code (TIPO "E") taking off what was still owed on it.
bool excluirParcela(fb::Conexao &conexao, const ParcelaEditavel &lida);

// ---- cash advance ------------------------------------------------------------------------------

inline const QString ContadorAdiantamento = QStringLiteral("CONTASR");
inline const QString DocumentoAdiantamento = QStringLiteral("PROMISSORIA");
inline constexpr int PrazoAdiantamento = 30;

struct AdiantamentoGravado {
    QString cod;   // "9" + counter + "1"
    Decimal saldo; // the customer's open balance with the advance
};
// One transaction: the instalment (today, due in 30 days, "PROMISSORIA", the text cut to 40 as
// its history, flags "N"), the balance read in it, and the customer's history line "D" with that
// balance. Commits; any failure rolls back the whole and raises (a code past 8 characters too).
// No cash-box entry: the money leaves the till by the shop's own hand.
AdiantamentoGravado lancarAdiantamento(fb::Conexao &conexao, const QString &cliente, const QString &texto,
                                       Decimal valor, const QDate &hoje, const QTime &agora);
