#pragma once

// Undoing the receipt of an instalment after the fact: by its code, or from the maintenance list
// (a whole payment or the newest part payment). Both post a cash-box debit of what is given back
// and mark the receipt behind it reversed (marcarEstorno). Neither runs inside a receipt, so the
// credit triggers keep no copy and count no part payment. Each reversal is one transaction,
// committed at once.

#include "platform/Decimal.h"
#include "platform/Firebird.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <functional>

#include <optional>

// An instalment as the reversal windows read it from TBCREDIARIO.
struct ParcelaPaga {
    QString cod;
    QString cliente;
    QString documento, historico, pago, parcial;
    std::optional<QDate> data, vencimento, dataPagamento;
    std::optional<int> atrazo, baixas;
    std::optional<Decimal> juros, valor, valJuros, valorPago, valorPrincipal, desconto, valorAntes;
};

// The instalment from a row's columns by name (a query's or a list's; Decimal, QDate, text).
ParcelaPaga parcelaDaLinha(const std::function<QVariant(const QString &)> &campo);

// The typed code left-padded with '0' to 8 characters.
QString codigoEstorno(const QString &digitado);

// The fully paid instalment (PAGO "S") of that code, or none.
std::optional<ParcelaPaga> buscarParcelaPaga(fb::Conexao &conexao, const QString &cod);

enum class ResultadoEstornoParcela {
    Estornada,
    NaoEncontrada,  // "Conta não encontrada": no longer paid, or paid with another amount
    Alterada,       // "O registro foi alterado ou excluído em outra estação."
    SemParcial,     // "Não há pagamento parcial a estornar"
};
// The message for the user of a result other than Estornada.
QString mensagemEstorno(ResultadoEstornoParcela r);

// The reversal by code: the instalment back to open (PAGO "N", VALORPAGO 0, its payment date
// kept), its receipt marked reversed and the debit "ESTORNO CNT - " + code for the amount shown,
// in one transaction. The instalment must still be paid with the amount read, so two stations
// never debit twice.
ResultadoEstornoParcela estornarPorCodigo(fb::Conexao &conexao, const ParcelaPaga &lida,
                                          const QString &caixaConfig, const QString &usuario);

// A customer's instalments paid or partly paid with a payment date in the period. The plan keeps
// to the customer's payments whatever the index statistics say (walking the due-date index for
// the order reads every instalment of the shop); the last line is the order a title click sets.
inline constexpr const char *kSqlManutencao =
    "select * from  TBCREDIARIO\n"
    "where (CLIENTE = :COD and datapagamento between :DI and :DF)\n"
    "AND (PAGO = 'S' OR PARCIAL = 'S')\n"
    "PLAN (TBCREDIARIO INDEX (IX_TBCREDIARIO_CLIENTE_PAG))\n"
    "order by vencimento";

// The maintenance reversal of the instalment as read. A settled instalment (PAGO "S", whatever
// part payments came before) is a whole payment: the receipt that settled it is given back and
// the instalment stands again as before that receipt (without such a receipt it just opens again).
// An open one paid in part loses its newest part payment and that TBPARCIALDETS row. In the same
// transaction the receipt behind what was undone is marked reversed and the debit "ESTORNO CNT - "
// + the customer's name ("DINHEIRO") gives back what that receipt took for the instalment.
ResultadoEstornoParcela estornarManutencao(fb::Conexao &conexao, const ParcelaPaga &lida,
                                           const QString &nomeCliente, const QString &caixaConfig,
                                           const QString &usuario);

// The instalment of that code, whatever its state (the maintenance list's row as read).
std::optional<ParcelaPaga> lerParcelaEstorno(fb::Conexao &conexao, const QString &cod);
