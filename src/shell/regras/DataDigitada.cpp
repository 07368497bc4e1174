/*
 * Parses typed dates and times with fixed Qt formats, ignoring outer blanks and turning Qt's
 * invalid values into an empty optional.
 */
#include "shell/regras/DataDigitada.h"

std::optional<QDate> converterData(const QString &texto)
{
    const QDate d = QDate::fromString(texto.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!d.isValid())
        return std::nullopt;
    return d;
}

std::optional<QTime> converterHora(const QString &texto)
{
    const QTime t = QTime::fromString(texto.trimmed(), QStringLiteral("hh:mm:ss"));
    if (!t.isValid())
        return std::nullopt;
    return t;
}
