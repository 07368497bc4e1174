#pragma once

#include "platform/Decimal.h"
#include "platform/Firebird.h"

#include <QString>

#include <optional>

// Names the receipt that the transaction is making. From then on the database keeps, for each
// instalment the transaction updates, a copy as it stood before the receipt (TBCREDIARIO_EST,
// RECIBO = this code) and the part-payment bookkeeping. The name ends with the transaction.
void definirReciboDaTransacao(fb::Transacao &transacao, const QString &recibo);

// What a reversal marked on the receipt copies.
struct MarcaEstorno {
    int copias = 0;               // copies marked reversed
    QString recibo;               // their receipt; empty when no receipt of the program is behind it
    std::optional<Decimal> valor; // one instalment: the money that receipt took for it
};

// Every reversal marks what it undid, inside its own transaction, so that the statement, the
// history and the received-accounts report read the receipt as reversed whichever window
// reversed it. A whole receipt (`parcela` empty): every copy still standing, and the database
// puts each instalment back as it stood before the receipt, or refuses the whole
// (EX_ESTORNO_RECUSADO) when a later change stands. One instalment the caller has already put
// back (`recibo` empty): its newest standing copy only, and the database restores nothing; with
// `restaurar` the database puts the instalment back from that copy, as it stood before that receipt.
MarcaEstorno marcarEstorno(fb::Transacao &transacao, const QString &recibo, const QString &parcela = {},
                           bool restaurar = false);

// The database refused a reversal: a later change of the instalment stands (EX_ESTORNO_RECUSADO).
bool estornoRecusado(const fb::Erro &erro);
