/*
 * Turns the raw text of NF-e values into decoded strings, decimals, doubles, dates and times, and
 * keeps characters within Windows-1252. The private helpers do the low-level reading and tell a
 * failure by -1, false or an empty optional, which the public functions turn into a literal "&" or
 * a result without a value. Both number readers share one syntax pass, analisarNumero, and differ
 * in how they build the result from the digits, places and exponent it leaves. The date and time
 * readers go through digitos, which counts positions from 1. Nothing is kept between calls.
 */
#include "nfe/regras/TextoNFe.h"

#include <charconv>
#include <cstring>
#include <string>

namespace nfe {

namespace {

// Bytes 0x80 to 0x9F of Windows-1252; 0 where the code page defines none.
constexpr char16_t cp1252Alto[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

struct EntidadeNomeada {
    const char *nome; // without "&" and ";"
    char16_t caractere;
};

// Names are compared with their case, so "Aacute" and "aacute" are two entries. The longest have
// six letters; a longer name would also need a wider window in decodificarReferencia, or it would
// never match.
constexpr EntidadeNomeada entidades[] = {
    {"amp", u'&'},       {"lt", u'<'},        {"gt", u'>'},        {"quot", u'"'},      {"apos", u'\''},
    {"aacute", 0xE1},    {"Aacute", 0xC1},    {"acirc", 0xE2},     {"Acirc", 0xC2},     {"atilde", 0xE3},
    {"Atilde", 0xC3},    {"agrave", 0xE0},    {"Agrave", 0xC0},    {"eacute", 0xE9},    {"Eacute", 0xC9},
    {"ecirc", 0xEA},     {"Ecirc", 0xCA},     {"iacute", 0xED},    {"Iacute", 0xCD},    {"oacute", 0xF3},
    {"Oacute", 0xD3},    {"otilde", 0xF5},    {"Otilde", 0xD5},    {"ocirc", 0xF4},     {"Ocirc", 0xD4},
    {"uacute", 0xFA},    {"Uacute", 0xDA},    {"uuml", 0xFC},      {"Uuml", 0xDC},      {"ccedil", 0xE7},
    {"Ccedil", 0xC7}};

// Gives 0 to 15, or -1 for a character that is not a hexadecimal digit; the caller relies on the
// sign to stop.
int valorHex(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// Numeric references pass through paraWindows1252 here, so code 0 or one outside the code page
// ends as "?" and not as the raw character.
void anexarCodigo(QString &r, char32_t codigo)
{
    r.append(paraWindows1252(codigo));
}

// Decodes one reference that starts at s[i] == '&'; appends its text and returns the index after
// it, or -1 when it is not a reference this decoder knows.
qsizetype decodificarReferencia(QStringView s, qsizetype i, QString &r)
{
    const qsizetype n = s.size();
    // Only a lower-case "x" marks hexadecimal, as in XML. "&#X41;" goes to the decimal branch,
    // finds no digit there and is left as plain text.
    if (i + 1 < n && s[i + 1] == u'#') {
        if (i + 2 < n && s[i + 2] == u'x') {
            // Hexadecimal: runs to the first ";", or to the end of the text without one.
            qsizetype fim = s.indexOf(u';', i + 3);
            const qsizetype depois = fim < 0 ? n : fim + 1;
            if (fim < 0)
                fim = n;
            const QStringView digitos = aparado(s.mid(i + 3, fim - (i + 3)));
            // "&#x;" is consumed and leaves nothing in the result.
            if (digitos.isEmpty())
                return depois;
            char32_t codigo = 0;
            bool ok = true;
            for (QChar c : digitos) {
                const int v = valorHex(c);
                if (v < 0) {
                    ok = false;
                    break;
                }
                // Once past 0x10FFFF the value stops growing, so a long run of digits cannot wrap
                // around 32 bits and come back as a valid character; it ends as "?".
                codigo = codigo > 0x10FFFF ? codigo : codigo * 16 + char32_t(v);
            }
            if (ok)
                anexarCodigo(r, codigo);
            else
                r.append(digitos); // not hexadecimal: the digits stay
            return depois;
        }
        // Decimal: digits and ";".
        qsizetype j = i + 2;
        char32_t codigo = 0;
        while (j < n && s[j] >= u'0' && s[j] <= u'9') {
            codigo = codigo > 0x10FFFF ? codigo : codigo * 10 + char32_t(s[j].unicode() - u'0');
            ++j;
        }
        // At least one digit and the ";" are required. "&#233" without it returns -1, and
        // DecodeXMLText then keeps the "&" and reads on from the "#".
        if (j == i + 2 || j >= n || s[j] != u';')
            return -1;
        anexarCodigo(r, codigo);
        return j + 1;
    }
    // Named entities are at most six letters: the ";" is looked for that far only, so a text full
    // of "&" is still read in one pass.
    const qsizetype fim = s.mid(i + 1, 7).indexOf(u';');
    if (fim < 0)
        return -1;
    const QStringView nome = s.mid(i + 1, fim);
    for (const auto &e : entidades) {
        if (nome == QLatin1StringView(e.nome)) {
            r.append(QChar(e.caractere));
            // fim counts from the character after "&", hence the two additions: for "&lt;" at 0
            // the window is "lt;", fim is 2 and reading goes on at 4.
            return i + 1 + fim + 1;
        }
    }
    return -1;
}

// Reads exactly tamanho digits from the 1-based position pos1, which must be 1 or more.
// digitos("2024-05-06", 6, 2) looks at indexes 5 and 6 and gives 5; a text that ends too early
// gives no value.
std::optional<int> digitos(QStringView s, int pos1, int tamanho)
{
    if (pos1 - 1 + tamanho > s.size())
        return std::nullopt;
    int v = 0;
    for (int i = 0; i < tamanho; ++i) {
        const QChar c = s[pos1 - 1 + i];
        if (c < u'0' || c > u'9')
            return std::nullopt;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

std::optional<QDate> data(QStringView s, int pa, int pm, int pd)
{
    const auto a = digitos(s, pa, 4), m = digitos(s, pm, 2), d = digitos(s, pd, 2);
    if (!a || !m || !d)
        return std::nullopt;
    // QDate does the calendar check, so digits that form no real day, such as 31 of February, are
    // refused here.
    const QDate r(*a, *m, *d);
    if (!r.isValid())
        return std::nullopt;
    return r;
}

std::optional<QTime> hora(QStringView s, int ph, int pm, int ps)
{
    const auto h = digitos(s, ph, 2), m = digitos(s, pm, 2), sg = digitos(s, ps, 2);
    if (!h || !m || !sg)
        return std::nullopt;
    // QTime accepts hours 0 to 23 and seconds 0 to 59, so 24:00:00 gives no value.
    const QTime r(*h, *m, *sg);
    if (!r.isValid())
        return std::nullopt;
    return r;
}

// Syntax of the layout's numbers; fills the mantissa digits, the place of the separator and the
// exponent.
struct FormaNumero {
    bool negativo = false;
    std::string digitos; // mantissa without separator
    int casas = 0;       // digits after the separator
    long expoente = 0;
};

// Appends to f, so each call needs a fresh FormaNumero, and after false its content is partial.
// "12,50" leaves digitos "1250" and casas 2; ",5" and "5," are accepted too.
bool analisarNumero(QStringView s, FormaNumero &f)
{
    s = aparado(s);
    qsizetype i = 0;
    const qsizetype n = s.size();
    if (i < n && (s[i] == u'+' || s[i] == u'-')) {
        f.negativo = s[i] == u'-';
        ++i;
    }
    bool separou = false;
    for (; i < n; ++i) {
        const QChar c = s[i];
        if (c >= u'0' && c <= u'9') {
            f.digitos.push_back(char(c.unicode()));
            if (separou)
                ++f.casas;
        } else if (c == u'.' || c == u',') {
            // A second separator ends the reading, so "1.234,50" is refused and not taken as
            // 1.234.
            if (separou)
                return false;
            separou = true;
        } else {
            break;
        }
    }
    if (f.digitos.empty())
        return false;
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        ++i;
        bool negExp = false;
        if (i < n && (s[i] == u'+' || s[i] == u'-')) {
            negExp = s[i] == u'-';
            ++i;
        }
        if (i >= n)
            return false;
        long e = 0;
        for (; i < n; ++i) {
            const QChar c = s[i];
            if (c < u'0' || c > u'9')
                return false;
            // The exponent stops growing at six digits, which keeps it within a long, while the
            // loop goes on checking that the remaining characters are digits.
            if (e < 100000)
                e = e * 10 + (c.unicode() - u'0');
        }
        f.expoente = negExp ? -e : e;
    }
    // Whatever is left over, as the " kg" of "10 kg", makes the text invalid.
    return i == n;
}

} // namespace

// The result is a view into the caller's characters, so it must not outlive them.
QStringView aparado(QStringView s)
{
    qsizetype a = 0, b = s.size();
    while (a < b && s[a].unicode() <= 32)
        ++a;
    while (b > a && s[b - 1].unicode() <= 32)
        --b;
    return s.mid(a, b - a);
}

// Code points 0x80 to 0x9F are not in the table's values and give "?"; the characters those bytes
// stand for are reached by their Unicode code, as 0x20AC for the euro sign.
QChar paraWindows1252(char32_t codigo)
{
    if (codigo == 0)
        return u'?';
    if (codigo < 0x80 || (codigo >= 0xA0 && codigo <= 0xFF))
        return QChar(char16_t(codigo));
    for (char16_t c : cp1252Alto)
        if (c != 0 && c == codigo)
            return QChar(c);
    return u'?';
}

QString deWindows1252(QByteArrayView bytes)
{
    // One byte gives one QChar, so the size is known beforehand and the loop fills each position
    // left uninitialized here.
    QString r(bytes.size(), Qt::Uninitialized);
    QChar *d = r.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        char16_t c = b;
        // The five bytes the code page leaves undefined keep their own number as the character
        // code; limitarAWindows1252 would turn them into "?".
        if (b >= 0x80 && b <= 0x9F && cp1252Alto[b - 0x80] != 0)
            c = cp1252Alto[b - 0x80];
        d[i] = QChar(c);
    }
    return r;
}

void limitarAWindows1252(QString &texto)
{
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = texto[i].unicode();
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
            continue;
        // A surrogate pair is one character for the reader, so it becomes a single "?" and the
        // text shrinks by one. The size is read again at each turn for that reason. A lone
        // surrogate falls to the line below and also gives "?".
        if (QChar::isHighSurrogate(c) && i + 1 < texto.size() && texto[i + 1].isLowSurrogate()) {
            texto.replace(i, 2, u'?');
            continue;
        }
        texto[i] = paraWindows1252(c);
    }
}

QString DecodeXMLText(QStringView texto)
{
    static constexpr QStringView abreCDATA = u"<![CDATA[";
    const qsizetype cdata = texto.indexOf(abreCDATA);
    if (cdata >= 0) {
        QString r = texto.toString();
        // The opening mark is removed first, then the first "]]>" found. Text around the wrapper
        // stays, and so do the marks of a second section.
        r.remove(cdata, abreCDATA.size());
        const qsizetype fecha = r.indexOf(u"]]>");
        if (fecha >= 0)
            r.remove(fecha, 3);
        r.replace(QChar(u'\0'), u'?');
        return aparado(r).toString();
    }
    texto = aparado(texto);
    QString r;
    r.reserve(texto.size());
    qsizetype i = 0;
    const qsizetype n = texto.size();
    while (i < n) {
        const qsizetype amp = texto.indexOf(u'&', i);
        const qsizetype ate = amp < 0 ? n : amp;
        for (qsizetype j = i; j < ate; ++j)
            r.append(texto[j].unicode() == 0 ? QChar(u'?') : texto[j]);
        if (amp < 0)
            break;
        // The decoded character goes straight to r and is not read again: "&amp;lt;" gives "&lt;",
        // not "<".
        const qsizetype depois = decodificarReferencia(texto, amp, r);
        if (depois < 0) {
            r.append(u'&');
            i = amp + 1;
        } else {
            i = depois;
        }
    }
    // Trimmed again because a reference such as "&#32;" or "&#10;" may have put a blank at either
    // end.
    return aparado(r).toString();
}

int PosicaoAPartirDe(QStringView procurado, QStringView texto, int aPartirDe)
{
    if (procurado.isEmpty() || aPartirDe < 1)
        return 0;
    const qsizetype p = texto.indexOf(procurado, aPartirDe - 1);
    return p < 0 ? 0 : int(p + 1);
}

// Works on whole ten-thousandths in 128 bits, without floating point. "9,19205" gives mantissa
// 919205 and k = -5 + 4 = -1: divided by 10 it is 91920 with remainder 5, an exact half, and the
// even 91920 stays. The value is 9.1920 and alemDeQuatro is true. On overflow valido stays true
// and valor keeps its default.
NumeroLido lerNumeroDecimal(QStringView texto)
{
    NumeroLido r;
    FormaNumero f;
    if (!analisarNumero(texto, f))
        return r;
    r.valido = true;
    // Significant digits: leading zeros dropped; digits beyond 36 only move the exponent.
    std::size_t a = 0;
    while (a < f.digitos.size() && f.digitos[a] == '0')
        ++a;
    __int128 mantissa = 0;
    long expoente = f.expoente - f.casas;
    bool restoNaoZero = false;
    for (std::size_t i = a; i < f.digitos.size(); ++i) {
        // 36 digits leave room in 128 bits for one more multiplication by ten. A digit after them
        // adds one to the exponent, and restoNaoZero remembers that something was lost.
        if (i - a < 36) {
            mantissa = mantissa * 10 + (f.digitos[i] - '0');
        } else {
            ++expoente;
            restoNaoZero = restoNaoZero || f.digitos[i] != '0';
        }
    }
    // bruto = mantissa * 10^(expoente + 4), halves to the even one.
    const long k = expoente + Decimal::Casas;
    constexpr __int128 limite = INT64_MAX;
    __int128 bruto = 0;
    if (mantissa != 0) {
        if (k >= 0) {
            if (k > 19) {
                r.estouro = true;
                return r;
            }
            bruto = mantissa;
            for (long i = 0; i < k; ++i) {
                bruto *= 10;
                // Tested after each step, so bruto never gets far enough above the limit to
                // overflow the 128 bits.
                if (bruto > limite) {
                    r.estouro = true;
                    return r;
                }
            }
        } else if (-k <= 37) {
            __int128 divisor = 1;
            for (long i = 0; i < -k; ++i)
                divisor *= 10;
            bruto = mantissa / divisor;
            const __int128 resto = mantissa % divisor;
            const __int128 dobro = resto * 2;
            // Comparing twice the remainder avoids a fraction. Nonzero digits dropped earlier turn
            // an apparent half into more than a half, so it rounds up.
            if (dobro > divisor || (dobro == divisor && (restoNaoZero || (bruto & 1))))
                ++bruto;
            r.alemDeQuatro = resto != 0 || restoNaoZero;
        }
    }
    if (bruto > limite) {
        r.estouro = true;
        return r;
    }
    r.valor = Decimal::deBruto(static_cast<std::int64_t>(f.negativo ? -bruto : bruto));
    return r;
}

QString msgQuantidadeCasas(int item, const QString &descricao, QStringView quantidade)
{
    // The last two texts go in one arg call, so a "%3" inside the description is not taken for the
    // quantity's place.
    return QStringLiteral("Item %1 (%2): a quantidade %3 tem mais de 4 casas decimais, "
                          "mais do que uma NF-e traz e do que a entrada no estoque guarda")
        .arg(item)
        .arg(descricao.trimmed().left(50), quantidade.toString().replace(u'.', u','));
}

std::optional<double> lerNumeroDouble(QStringView texto)
{
    FormaNumero f;
    if (!analisarNumero(texto, f))
        return std::nullopt;
    // The text is rebuilt with "." and without a plus sign, the form std::from_chars reads
    // whatever the locale: "+1,5e3" becomes "1.5e3", that is 1500.
    std::string s = f.negativo ? "-" : "";
    s += f.digitos.substr(0, f.digitos.size() - std::size_t(f.casas));
    if (f.casas > 0) {
        s += '.';
        s += f.digitos.substr(f.digitos.size() - std::size_t(f.casas));
    }
    if (f.expoente != 0) {
        s += 'e';
        s += std::to_string(f.expoente);
    }
    double v = 0;
    const auto res = std::from_chars(s.data(), s.data() + s.size(), v);
    if (res.ec == std::errc::result_out_of_range)
        return std::nullopt;
    if (res.ec != std::errc())
        return std::nullopt;
    return v;
}

QDateTime dataHoraSemFuso(QDate data, QTime hora)
{
    // UTC has no daylight-saving jumps, so each time of day exists and is kept as read.
    return QDateTime(data, hora, Qt::UTC);
}

std::optional<QDateTime> lerDataHora(int codigo, QStringView s)
{
    std::optional<QDate> d;
    // Midnight serves the forms with a date alone. The forms with a time overwrite it, and a bad
    // time then refuses the whole value.
    std::optional<QTime> h = QTime(0, 0);
    switch (codigo) {
    case 2: // yyyy-mm-dd
        d = data(s, 1, 6, 9);
        break;
    case 3:
        if (s.contains(u'/')) { // dd/mm/yyyy hh:nn:ss
            d = data(s, 7, 4, 1);
            h = hora(s, 12, 15, 18);
        } else { // yyyy-mm-ddThh:nn:ss, an offset after the seconds ignored
            d = data(s, 1, 6, 9);
            h = hora(s, 12, 15, 18);
        }
        break;
    case 11: // yyyymmdd
        d = data(s, 1, 5, 7);
        break;
    case 13: // dd/mm/yyyy
        d = data(s, 7, 4, 1);
        break;
    case 14: // yyyymmddhhnnss
        d = data(s, 1, 5, 7);
        h = hora(s, 9, 11, 13);
        break;
    case 9:
    case 12:
        // These two forms carry a time alone; the date put with it is the day zero of Delphi's
        // TDateTime.
        if (const auto t = lerHora(codigo, s))
            return dataHoraSemFuso(QDate(1899, 12, 30), *t);
        return std::nullopt;
    default:
        return std::nullopt;
    }
    if (!d || !h)
        return std::nullopt;
    return dataHoraSemFuso(*d, *h);
}

std::optional<QDateTime> lerDataPosicional(QStringView s, bool comHora)
{
    const auto d = data(s, 1, 6, 9);
    if (!d)
        return std::nullopt;
    if (!comHora)
        return dataHoraSemFuso(*d);
    const auto h = hora(s, 12, 15, 18);
    if (!h)
        return std::nullopt;
    return dataHoraSemFuso(*d, *h);
}

// Code 9 has a character between the parts, as in "10:20:30"; code 12 has none, as in "102030".
std::optional<QTime> lerHora(int codigo, QStringView s)
{
    if (codigo == 9)
        return hora(s, 1, 4, 7);
    if (codigo == 12)
        return hora(s, 1, 3, 5);
    return std::nullopt;
}

} // namespace nfe
