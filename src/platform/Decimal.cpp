/*
 * Does the out-of-line arithmetic, parsing and formatting of a decimal held as a 64-bit count of
 * ten-thousandths. Scale changes, products and quotients run in 128 bits, drop surplus digits
 * through dividir where there are any, and come back to 64 bits through paraInt64, which throws
 * when the result does not fit. Text input reports failure with an empty optional instead of an
 * exception.
 */
#include "platform/Decimal.h"

#include <cmath>
#include <stdexcept>

namespace {

// Zero or a negative n gives 1; 18 is the largest exponent whose power fits in 64 bits.
constexpr std::int64_t potencia10(int n)
{
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Integer division with the rounding of the call.
__int128 dividir(__int128 numerador, __int128 divisor, Arredondamento modo)
{
    // Moving the sign to the numerator leaves a positive divisor, which the half comparisons below
    // rely on.
    if (divisor < 0) {
        numerador = -numerador;
        divisor = -divisor;
    }
    // C++ division truncates toward zero, so Truncar needs no further step. The sign of a
    // correction comes from the numerator because q may be 0: -5 / 10 gives q 0, r -5, and rounds
    // to -1.
    __int128 q = numerador / divisor;
    const __int128 r = numerador % divisor;
    if (modo == Arredondamento::MeioParaCima && r != 0) {
        const __int128 resto = r < 0 ? -r : r;
        if (resto * 2 >= divisor)
            q += numerador < 0 ? -1 : 1;
    } else if (modo == Arredondamento::MeioParaPar && r != 0) {
        // An exact tie moves only an odd quotient: 25000 / 10000 stays at 2, while 35000 / 10000
        // goes from 3 to 4.
        const __int128 resto = r < 0 ? -r : r;
        if (resto * 2 > divisor || (resto * 2 == divisor && q % 2 != 0))
            q += numerador < 0 ? -1 : 1;
    }
    return q;
}

std::int64_t paraInt64(__int128 v)
{
    if (v > INT64_MAX || v < INT64_MIN)
        throw ErroForaDoLimite();
    return static_cast<std::int64_t>(v);
}

} // namespace

Decimal Decimal::deEscalado(std::int64_t valor, int casas, Arredondamento modo)
{
    // Up to four places the value is only multiplied and modo has no effect: 1999 with 2 places
    // becomes 199900. With more it is divided: 123456 with 5 places becomes 12346.
    if (casas <= Casas)
        return deBruto(paraInt64(static_cast<__int128>(valor) * potencia10(Casas - casas)));
    return deBruto(paraInt64(dividir(valor, potencia10(casas - Casas), modo)));
}

std::optional<Decimal> Decimal::deTexto(QStringView texto, QChar separador)
{
    texto = texto.trimmed();
    if (texto.isEmpty())
        return std::nullopt;
    bool negativo = false;
    qsizetype i = 0;
    if (texto[0] == u'-' || texto[0] == u'+') {
        negativo = texto[0] == u'-';
        ++i;
    }
    __int128 inteiro = 0;
    __int128 fracao = 0;
    int casasLidas = 0;
    bool digitos = false;
    bool separou = false;
    int arredonda = 0; // first digit beyond the fourth place
    for (; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c == separador) {
            if (separou)
                return std::nullopt;
            separou = true;
            continue;
        }
        if (c < u'0' || c > u'9')
            return std::nullopt;
        digitos = true;
        const int d = c.unicode() - u'0';
        if (!separou) {
            inteiro = inteiro * 10 + d;
            // Checked at each digit, so a long run of digits cannot overflow the accumulator.
            if (inteiro > static_cast<__int128>(INT64_MAX / Escala))
                return std::nullopt;
        } else if (casasLidas < Casas) {
            fracao = fracao * 10 + d;
            ++casasLidas;
        } else if (casasLidas == Casas) {
            // Only the fifth place decides the rounding. casasLidas then stops at 5, and later
            // digits are still validated but change nothing.
            arredonda = d;
            ++casasLidas;
        }
    }
    if (!digitos)
        return std::nullopt;
    // Pads the places not typed: "1.5" reads fracao 5 with one place, becomes 5000, and bruto is
    // 15000.
    fracao *= potencia10(Casas - std::min(casasLidas, Casas));
    // Rounding acts on the magnitude before the sign is applied, so "-0.00005" becomes -0.0001.
    const __int128 bruto = inteiro * Escala + fracao + (arredonda >= 5 ? 1 : 0);
    if (bruto > INT64_MAX)
        return std::nullopt;
    return deBruto(static_cast<std::int64_t>(negativo ? -bruto : bruto));
}

Decimal Decimal::deDouble(double valor, int casas)
{
    const double p = static_cast<double>(potencia10(casas));
    // The product is already binary floating point, so 1.005 at two places comes to just under
    // 100.5 and yields 1.00.
    const double arredondado = std::round(valor * p);
    // 2^63 is exact in double; anything at or past it (or NaN) has no 64-bit value.
    if (!(arredondado > -9223372036854775808.0 && arredondado < 9223372036854775808.0))
        throw ErroForaDoLimite();
    return deEscalado(static_cast<std::int64_t>(arredondado), casas);
}

std::int64_t Decimal::escalado(int casas, Arredondamento modo) const
{
    if (casas >= Casas)
        return paraInt64(static_cast<__int128>(m_bruto) * potencia10(casas - Casas));
    return paraInt64(dividir(m_bruto, potencia10(Casas - casas), modo));
}

Decimal Decimal::arredondado(int casas, Arredondamento modo) const
{
    if (casas >= Casas)
        return *this;
    // Scaling back up can throw near the limit, when rounding went upward past the largest value.
    return deEscalado(escalado(casas, modo), casas);
}

QString Decimal::texto(int casas, QChar separador) const
{
    const std::int64_t v = escalado(casas);
    // Negating v + 1 and adding 1 afterwards obtains the magnitude of INT64_MIN, which has no
    // positive 64-bit counterpart.
    const std::uint64_t absoluto = v < 0 ? static_cast<std::uint64_t>(-(v + 1)) + 1 : static_cast<std::uint64_t>(v);
    QString digitos = QString::number(absoluto);
    // Guarantees a digit before the separator: -5 at three places pads "5" to "0005" and prints
    // "-0.005".
    if (casas > 0 && digitos.size() <= casas)
        digitos = QString(casas - digitos.size() + 1, u'0') + digitos;
    // The sign follows the rounded value, so -0.004 at two places prints "0.00".
    QString r = v < 0 ? QStringLiteral("-") : QString();
    if (casas > 0) {
        r += digitos.left(digitos.size() - casas);
        r += separador;
        r += digitos.right(casas);
    } else {
        r += digitos;
    }
    return r;
}

Decimal Decimal::operator*(Decimal o) const
{
    // The raw product carries the scale twice, so one factor is divided out: 15000 * 15000 / 10000
    // = 22500, which is 2.25.
    const __int128 p = static_cast<__int128>(m_bruto) * o.m_bruto;
    return deBruto(paraInt64(dividir(p, Escala, Arredondamento::MeioParaCima)));
}

Decimal Decimal::operator/(Decimal o) const
{
    if (o.m_bruto == 0)
        throw std::domain_error("divisão por zero");
    // Scaling the dividend first keeps four places in the quotient: 1 / 3 is 100000000 / 30000,
    // giving 3333.
    const __int128 n = static_cast<__int128>(m_bruto) * Escala;
    return deBruto(paraInt64(dividir(n, o.m_bruto, Arredondamento::MeioParaCima)));
}
