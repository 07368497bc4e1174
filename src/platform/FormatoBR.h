#pragma once

// Brazilian number and date texts on any machine: the formats the receipts and labels print
// ("%15.2n" is 1.234,56 right-aligned in 15 columns, "%8.2f" is 1234,56 in 8), the long date
// ('dddd, dd" de "mmmm" de "yyyy') and the amount in words in reais.

#include "platform/Decimal.h"

#include <QDate>
#include <QString>

// The one home of money as the program shows it: "1.234,56" with `milhar` (a mask "#,##0.00"),
// "1234,56" without (a mask "0.00"), `casas` places rounded half away from zero, "-" before a
// negative value. What a typed-in field shows is this same text, and `valorDigitado` reads it back.
QString numeroBR(Decimal valor, int casas = 2, bool milhar = true);
// Quantities and unit costs: up to `casas` places, the ones beyond the second shown only when they
// are not zero ("5,71" for 5.710, "5,715" for 5.715), thousands separated.
QString numeroBRAte(Decimal valor, int casas);
// Phones, CEPs, CPFs and CNPJs with their masks: "(11) 98765-4321", "(11) 3456-7890", "01310-100",
// "123.456.789-09", "12.345.678/0001-95". A text whose digits do not make one is shown as it is.
enum class TipoDocumento { Fone, Cep, Cpf, Cnpj, CpfOuCnpj };
QString comMascara(const QString &texto, TipoDocumento tipo);
// Digits in groups of three from the right: "1234567" -> "1.234.567".
QString agruparMilhares(const QString &digitos);

// "%<largura>.<casas>n": thousands separated by ".", decimals by ",", rounded half away from
// zero, right-aligned in `largura` columns (a longer text is never cut).
QString formatarN(Decimal valor, int largura, int casas = 2);
// "%<largura>.<casas>f": no thousands separator, decimals by ",".
QString formatarF(Decimal valor, int largura, int casas = 2);
// "sábado, 05 de dezembro de 2026".
QString dataLongaBR(const QDate &data);

// The amount in words, in lower case: "um centavo", "dois reais e cinquenta centavos",
// "vinte e um reais", "um milhão de reais", "mil duzentos e trinta e quatro reais e dez centavos".
// Cents beyond the second place are rounded half up; negative amounts are said as their size.
QString valorPorExtenso(Decimal valor);
