#pragma once

// Barcodes as modules of bars and spaces, and their check digits.

#include <QString>

// Symbologies the barcode control draws; the program itself uses EAN-13.
enum class TTipo { cdEAN13, cdEAN8, cdUPC, cd2de5, cd3x9 };

// One encoded barcode: the modules ("1" bar, "0" space) and the check digit (" " for the kinds
// without one). A code that cannot be encoded gives modulos "Erro" and digito " ".
struct BarrasCodificadas {
    QString modulos;
    QString digito = QStringLiteral(" ");
    bool valido() const { return modulos != QLatin1String("Erro"); }
};

// Modulo-10 check digit of EAN-13, EAN-8 and UPC-A: the digit next to the check digit weighs 3.
// `digitos` holds only digits.
QChar digitoModulo10(const QString &digitos);

BarrasCodificadas codificarEAN13(const QString &codigo);   // exactly 12 digits
BarrasCodificadas codificarEAN8(const QString &codigo);    // exactly 7 digits
BarrasCodificadas codificarUPC(const QString &codigo);     // exactly 11 digits
BarrasCodificadas codificar2de5(const QString &codigo);    // 1 to 13 digits, industrial 2 of 5
BarrasCodificadas codificar3x9(const QString &codigo);     // 1 to 17 characters of Code 39
BarrasCodificadas codificarBarras(TTipo tipo, const QString &codigo);
