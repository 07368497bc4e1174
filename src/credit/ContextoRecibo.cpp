/*
 * Stores the receipt code in a Firebird context variable scoped to the transaction, where database
 * code can read it.
 */
#include "credit/ContextoRecibo.h"

void definirReciboDaTransacao(fb::Transacao &transacao, const QString &recibo)
{
    fb::Comando c(transacao, QStringLiteral(
        "SELECT RDB$SET_CONTEXT('USER_TRANSACTION', 'RECIBO', :RECIBO) FROM RDB$DATABASE"));
    c.definir(QStringLiteral("RECIBO"), recibo);
    c.executarUmaLinha();
}
