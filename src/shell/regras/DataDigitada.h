#pragma once

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

// Converts "dd/mm/yyyy" as typed in a date mask; no value for an impossible date (31/02/2024,
// 99/99/9999) or an incomplete one.
std::optional<QDate> converterData(const QString &texto);
// Converts "hh:nn:ss"; no value for an impossible time.
std::optional<QTime> converterHora(const QString &texto);
