#pragma once

// Text helpers of the NF-e readers: value decoding, the layout's number, date and time forms, and
// the Windows-1252 code page in which the shop's NF-e texts live.

#include "platform/Decimal.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTime>

#include <optional>

namespace nfe {

// A value's text as the user reads it, decoded in one pass: a "<![CDATA[" wrapper is removed (and
// nothing else decoded); otherwise &amp; &lt; &gt; &quot; &apos;, the accented named entities
// (&aacute; ... &Ccedil;) and numeric references (&#233; &#xE9; &#x00E9;) become their characters.
// A reference to a character outside Windows-1252 gives "?"; no NUL reaches the result. The result
// is trimmed of characters up to the blank.
QString DecodeXMLText(QStringView texto);

// 1-based position of `procurado` in `texto` starting at `aPartirDe` (1 or more); 0 when absent.
int PosicaoAPartirDe(QStringView procurado, QStringView texto, int aPartirDe);

// Trims characters up to the blank (code 32 or less) from both ends.
QStringView aparado(QStringView s);

// A number in the layout's form: optional sign, digits with "." or "," as the decimal separator, an
// optional exponent. No value for anything else (a thousands separator, letters, two separators).
struct NumeroLido {
    bool valido = false;
    bool estouro = false; // valid text, but beyond the fixed type's range
    Decimal valor;        // rounded to four places, halves to the even one
    bool alemDeQuatro = false; // a digit other than 0 after the fourth place was rounded away
};
// "Item 2 (CORDA): a quantidade 9,19205 tem mais de 4 casas decimais...": a note's quantity that
// four places cannot hold, refused by its item.
QString msgQuantidadeCasas(int item, const QString &descricao, QStringView quantidade);
NumeroLido lerNumeroDecimal(QStringView texto);
std::optional<double> lerNumeroDouble(QStringView texto);

// The layout's date and time forms by type code (2, 3, 9, 11, 12, 13, 14). No value when a digit
// position holds no digit or the date or time does not exist.
std::optional<QDateTime> lerDataHora(int codigo, QStringView texto);
std::optional<QTime> lerHora(int codigo, QStringView texto);
// Year in characters 1-4, month 6-7, day 9-10 and, with the time, hour 12-13, minute 15-16 and
// second 18-19; the characters between them are not looked at.
std::optional<QDateTime> lerDataPosicional(QStringView texto, bool comHora);

// A date (time 00:00) or date-time with no offset, as the model keeps them.
QDateTime dataHoraSemFuso(QDate data, QTime hora = QTime(0, 0));

// Windows-1252: the character a code point keeps there, or "?" when it has none.
QChar paraWindows1252(char32_t codigo);
// Bytes of Windows-1252, byte for byte.
QString deWindows1252(QByteArrayView bytes);
// Every character without a Windows-1252 form becomes "?".
void limitarAWindows1252(QString &texto);

} // namespace nfe
