#pragma once

#include "platform/Firebird.h"

#include <QVariant>
#include <QVariantHash>

#include <optional>

// The first column of the first row of a query, in a short read-only transaction: none when no
// row comes back, a null QVariant when the value is null (Decimal as a QVariant of Decimal).
std::optional<QVariant> lerValor(fb::Conexao &conexao, const QString &sql, const QVariantHash &parametros = {});
