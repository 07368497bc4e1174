#pragma once

// Price maintenance outside stock entries: one product's cost and price by hand, a percentage
// readjustment of every price or of one group's, and the rounding of every price to cents.

#include "platform/Decimal.h"
#include "platform/Firebird.h"

#include <QString>
#include <QVariantHash>

#include <functional>
#include <optional>

// The retail margin of a cost and a price: (PRECO - CUSTO) x 100 / CUSTO to three places, 0 when
// the cost is 0 or negative.
Decimal margemManual(Decimal custo, Decimal preco);

// The columns the manual change shows and writes, as read ("select ... WHERE COD = :COD").
std::optional<QVariantHash> lerProdutoPreco(fb::Conexao &conexao, const QString &cod);
// Writes CUSTO, PRECO, SIT_TRIBUTARIA (zero-filled to 3) and the margin they give, only what
// changed against `antiga`, and commits. Returns the row as written.
QVariantHash gravarProdutoPreco(fb::Conexao &conexao, const QVariantHash &antiga, QVariantHash nova);

// The typed percentage of a readjustment: none for an empty text, one that is no number, or one
// below -100 ("Percentual inválido").
std::optional<Decimal> percentualReajuste(const QString &texto);

// PRECO := PRECO + PRECO x pr / 100 for every product, or for one group's, in one transaction
// committed at once. A row locked by another workstation is waited for `esperaSegundos`; past it
// nothing changes and the lock error goes up. Returns the number of products changed.
int reajustarPrecos(fb::Conexao &conexao, Decimal percentual, const std::optional<QString> &grupo,
                    int esperaSegundos = 10);

// PRECO and PRECO_C rounded to the cent by the product register's rule (Truncar), for every
// product in code order, in one transaction committed at once; only rows that change are
// written. `progresso` is told the products read and, every 100, how many are done. Returns the
// number of products changed.
int arredondarPrecos(fb::Conexao &conexao, const std::function<void(int feitos, int total)> &progresso = {});
// The rule alone.
Decimal arredondarPreco(Decimal preco);
