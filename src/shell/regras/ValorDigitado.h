#pragma once

#include "platform/Decimal.h"

#include <QString>

#include <optional>

// An amount as the user types it: "1234.5", "1234,50", "1.234,50" or "1.234" (with a comma the
// dots separate thousands; without one, dots in the places of thousands do too), so what
// `numeroBR` shows in a field reads back as the same value. Blanks around it are ignored; anything
// else that is not a number gives none.
std::optional<Decimal> valorDigitado(const QString &texto);
