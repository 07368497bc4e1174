#pragma once

#include "platform/Decimal.h"

#include <QString>

// A value the test writes as text ("12.34"): the tests' one spelling of a decimal.
inline Decimal dec(const char *texto) { return *Decimal::deTexto(QString::fromLatin1(texto)); }
