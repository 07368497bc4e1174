#pragma once

// What the ShopCash and SIC imports write: the target values of their source fields.

#include <QString>

#include <optional>

// SIT_TRIBUTARIA of a ShopCash product: "040" (exempt) for the rate legend "I", else "060".
QString situacaoTributariaShopCash(const std::optional<QString> &legenda);

// The digits of a masked postal code or telephone, cut to the column's width: the mask goes
// before the cut, so "12345-678" keeps all eight digits.
QString digitosAte(const QString &texto, int largura);

// ENDERECO of a SIC customer: the street, ", " and the number.
QString enderecoSic(const QString &endereco, const QString &numero);

// PESSOA of a SIC customer from TagFisica.
QString pessoaSic(bool fisica);
