/*
 * Encodes text one code point at a time: ASCII and 0xA0..0xFF keep their value, 0x80..0x9F come
 * from a table search, and the rest becomes "?".
 */
#include "platform/TextoWindows.h"

#include <QList>

namespace {

// The code page's characters at 0x80..0x9F; 0 where it has none.
constexpr char16_t kFaixa80[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char byteDe(uint c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return static_cast<char>(c);
    for (int i = 0; i < 32; ++i)
        if (kFaixa80[i] != 0 && kFaixa80[i] == c)
            return static_cast<char>(0x80 + i);
    return '?';
}

} // namespace

QByteArray codificarWindows1252(const QString &texto)
{
    QByteArray saida;
    saida.reserve(texto.size());
    // toUcs4 joins surrogate pairs, so a character above U+FFFF gives one "?" instead of two.
    for (uint c : texto.toUcs4())
        saida.append(byteDe(c));
    return saida;
}
