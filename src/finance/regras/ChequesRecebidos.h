#pragma once

// Cheques received from customers (TBCHEQUESR): the register's table, the lists of the cheques
// still in hand and their totals, and cashing one. No widgets here.

#include "masterdata/regras/RegrasCadastro.h"
#include "platform/Decimal.h"
#include "platform/Firebird.h"

#include <QDate>
#include <QString>

#include <optional>

// The table as the cheque register reads and writes it; a new cheque is in hand ("N").
TabelaCadastro tabelaChequesRecebidos();

// The consultation's three lists of cheques in hand, by the date they may be cashed; the
// customer's NOME beside each.
enum class ListaCheques { Vencidos, Periodo, Todos };
QString sqlListaCheques(ListaCheques lista);
// :DT and :DF as each list needs them.
QVariantHash parametrosCheques(ListaCheques lista, const QDate &hoje, const QDate &inicio, const QDate &fim);

// "Total Geral:" and "Total dos cheques vencidos:" (in hand, due up to today).
struct TotaisCheques {
    std::optional<Decimal> geral;
    std::optional<Decimal> vencidos;
};
TotaisCheques totaisCheques(fb::Conexao &conexao, const QDate &hoje);

// The cheque left the shop's hands: DESCONTADO "S" if it was still "N", committed at once.
// False when it was already cashed (or is gone): nothing was written.
bool descontarCheque(fb::Conexao &conexao, const QString &cod);

// The first cheque of a customer (by code); none when the customer has none.
std::optional<QString> primeiroChequeDoCliente(fb::Conexao &conexao, const QString &cliente);
