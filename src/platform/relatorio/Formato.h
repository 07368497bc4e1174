#pragma once

// Display formats of report fields, written as the layouts write them: "R$ 0.00",
// "R$ #,##0.00", "0.00%", "000 dias" for numbers, "dd/mm/yyyy" for dates, "hh:mm:ss" for times.
// Numbers print with the Brazilian separators (1.234,50), rounded half away from zero.

#include "platform/Decimal.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

namespace rel {

// A number mask: text before and after one run of the placeholders "#", "0", "," and ".".
// "0" forces a digit, "," asks for thousands separators, "." starts the decimal places.
// An empty mask prints the plain value ("1234,5" keeps its own places).
QString formatarNumero(Decimal valor, const QString &mascara);
// Dates and times: "dd/mm/yyyy" (the default), "hh:mm:ss", "dd/mm/yyyy hh:mm:ss".
QString formatarData(const QDate &data, const QString &mascara = QStringLiteral("dd/mm/yyyy"));
// Any value of a row: numbers with the number mask, dates and times with theirs, texts as they are.
// Null prints empty. The masks "fone", "cep", "cpf", "cnpj" and "cpf/cnpj" print a document's
// digits with its marks (FormatoBR's comMascara).
inline const QString MascaraFone = QStringLiteral("fone");
inline const QString MascaraCep = QStringLiteral("cep");
inline const QString MascaraCpf = QStringLiteral("cpf");
inline const QString MascaraCnpj = QStringLiteral("cnpj");
inline const QString MascaraCpfCnpj = QStringLiteral("cpf/cnpj");
QString formatarValor(const QVariant &valor, const QString &mascara = {});
// The exact number behind a value (Decimal, integers, floating point, numeric text); none for
// null, dates and texts that are not numbers.
std::optional<Decimal> valorDecimal(const QVariant &valor);
// The long Brazilian date: "sábado, 12 de dezembro de 2026".
QString dataPorExtenso(const QDate &data);

} // namespace rel
