#pragma once

// A seller's commissions in a period: on each payment line of his sales at the line's own rate,
// and on each of his sales' instalments paid in the period at the general instalment rate
// (COMISSAOAPRAZO). Each amount is rounded to the cent where it is computed, and every total is
// the sum of the amounts shown: what is paid to the seller is what he reads line by line. A line
// whose amount or rate is empty earns 0. No widgets here; nothing is written.

#include "platform/Decimal.h"
#include "platform/Firebird.h"

#include <QDate>
#include <QString>
#include <QVariantHash>

#include <optional>

// The payment lines that earn commission, newest first, with VALCOMISSAO. :DI, :DF, :VEND
extern const QString SqlComissoesVenda;
// The seller's instalments paid in the period, the customer's NOME and COMISS. :DI, :DF, :VEND, :TAXA
extern const QString SqlComissoesParcelas;
// The seller's net sales, credit sales and DAV rows apart. :DI, :DF, :VEND
extern const QString SqlTotalVendasVendedor;

QVariantHash parametrosComissoes(const QString &vendedor, const QDate &inicio, const QDate &fim);

// COMISSAOAPRAZO of the general options (0 when there is no row or it is empty).
Decimal taxaComissaoAPrazo(fb::Conexao &conexao);

std::optional<Decimal> totalVendasVendedor(fb::Conexao &conexao, const QString &vendedor, const QDate &inicio,
                                           const QDate &fim);
