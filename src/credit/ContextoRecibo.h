#pragma once

#include "platform/Firebird.h"

#include <QString>

// Names the receipt that the transaction is making. From then on the database keeps, for each
// instalment the transaction updates, a copy as it stood before the receipt (TBCREDIARIO_EST,
// RECIBO = this code) and the part-payment bookkeeping. The name ends with the transaction.
void definirReciboDaTransacao(fb::Transacao &transacao, const QString &recibo);
