/*
 * Computes prices and margins on exact fractions and rounds them once, when a Decimal leaves the
 * fraction. The operators cancel common factors before they multiply and check each product and
 * sum, so a result too wide for 128 bits is thrown and not wrapped. The price and margin formulas
 * are built on those operators, and their Decimal arguments become fractions by implicit
 * conversion. ArredondarPreco rounds on Decimals and needs the fraction for the margin alone.
 */
#include "stock/regras/PrecoImportacao.h"

#include "masterdata/regras/Produtos.h"

#include <QLocale>
#include <QStringList>

#include <cstdint>
#include <numeric>
#include <stdexcept>

namespace estoque {

namespace {

// The greatest common divisor of the absolute values, and 1 when both are zero, so callers can
// divide by it without a test. When one is zero the other comes back: mdc(0, 5) is 5, which turns
// 0/5 into 0/1.
__int128 mdc(__int128 a, __int128 b)
{
    if (a < 0)
        a = -a;
    if (b < 0)
        b = -b;
    // The common case fits 64 bits, where the binary algorithm avoids 128-bit divisions.
    if (a <= INT64_MAX && b <= INT64_MAX) {
        const std::uint64_t g = std::gcd(static_cast<std::uint64_t>(a), static_cast<std::uint64_t>(b));
        return g == 0 ? 1 : static_cast<__int128>(g);
    }
    while (b != 0) {
        const __int128 r = a % b;
        a = b;
        b = r;
    }
    return a == 0 ? 1 : a;
}

__int128 vezes(__int128 a, __int128 b)
{
    __int128 r = 0;
    if (__builtin_mul_overflow(a, b, &r))
        throw ErroForaDoLimite();
    return r;
}

__int128 mais(__int128 a, __int128 b)
{
    __int128 r = 0;
    if (__builtin_add_overflow(a, b, &r))
        throw ErroForaDoLimite();
    return r;
}

// Has no overflow check: deDouble asks for at most 36 places and `arredondado` for at most 4,
// while 10 to the 38th still fits a signed 128-bit number.
__int128 potencia10(int n)
{
    __int128 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

} // namespace

// Keeps the denominator positive and the pair in lowest terms: 6/-4 becomes -3/2. The sign tests
// read the numerator alone and `arredondado` compares remainders with m_d, so both depend on this.
Razao::Razao(__int128 n, __int128 d)
{
    if (d == 0)
        throw std::domain_error("divisão por zero");
    if (d < 0) {
        n = -n;
        d = -d;
    }
    const __int128 g = mdc(n, d);
    m_n = g == 1 ? n : n / g;
    m_d = g == 1 ? d : d / g;
}

Razao::Razao(Decimal d) : Razao(d.bruto(), Decimal::Escala) {}

Razao Razao::inteiro(std::int64_t n) { return Razao(n, 1); }

// Turns the printed digits into an integer over a power of ten: "12.5" gives n = 125 with one
// place, stored as 25/2. Going through the text keeps 0.1 as 1/10 and not as its binary expansion.
Razao Razao::deDouble(double v)
{
    const QString texto = QString::number(v, 'f', QLocale::FloatingPointShortest);
    bool negativo = false;
    __int128 n = 0;
    int casas = 0;
    bool fracao = false;
    int digitos = 0;
    for (const QChar c : texto) {
        if (c == u'-') {
            negativo = true;
        } else if (c == u'.') {
            fracao = true;
        } else if (c.isDigit()) {
            if (++digitos > 36) // beyond any note's value: the Decimal's four places suffice
                return Razao(Decimal::deDouble(v));
            n = n * 10 + c.digitValue();
            if (fracao)
                ++casas;
        }
    }
    return Razao(negativo ? -n : n, potencia10(casas));
}

// Works over the least common denominator to keep the products small: for 1/4 + 1/6, g is 2, d is
// 2 x 6 = 12 and the sum is 3 + 2, so 5/12.
Razao Razao::operator+(const Razao &o) const
{
    const __int128 g = mdc(m_d, o.m_d);
    const __int128 d = vezes(m_d / g, o.m_d);
    return Razao(mais(vezes(m_n, o.m_d / g), vezes(o.m_n, m_d / g)), d);
}

Razao Razao::operator-(const Razao &o) const { return *this + Razao(-o.m_n, o.m_d); }

// Cancels crosswise before multiplying, which avoids overflow in products that reduce anyway: 3/4
// x 2/9 has g1 = 3 and g2 = 2 and becomes 1/6.
Razao Razao::operator*(const Razao &o) const
{
    const __int128 g1 = mdc(m_n, o.m_d), g2 = mdc(o.m_n, m_d);
    return Razao(vezes(m_n / g1, o.m_n / g2), vezes(m_d / g2, o.m_d / g1));
}

Razao Razao::operator/(const Razao &o) const
{
    if (o.m_n == 0)
        throw std::domain_error("divisão por zero");
    return *this * Razao(o.m_d, o.m_n);
}

// Scales, divides and then decides by the remainder. For 2.345 to two places the fraction is
// 469/200, n is 46900, q is 234 and the remainder 100 is an exact half: MeioParaCima gives 2.35,
// MeioParaPar keeps the even 2.34.
Decimal Razao::arredondado(int casas, Arredondamento modo) const
{
    const __int128 n = vezes(m_n, potencia10(casas));
    __int128 q = n / m_d;
    const __int128 r = n % m_d;
    if (r != 0 && modo != Arredondamento::Truncar) {
        // The direction is taken from n because q may already be 0: -0.005 to two places has q =
        // 0, yet MeioParaCima must give -0.01.
        const __int128 resto = r < 0 ? -r : r;
        if (resto * 2 > m_d || (resto * 2 == m_d && (modo == Arredondamento::MeioParaCima || q % 2 != 0)))
            q += n < 0 ? -1 : 1;
    }
    if (q > INT64_MAX || q < INT64_MIN)
        throw ErroForaDoLimite();
    return Decimal::deEscalado(static_cast<std::int64_t>(q), casas);
}

const QStringList &textosArredondamento()
{
    static const QStringList textos{QStringLiteral("Não Arredondar"), QStringLiteral("Interiro regra ABNT"),
                                    QStringLiteral("Inteiro superior"), QStringLiteral("Inteiro Inferior"),
                                    QStringLiteral("x.99"), QStringLiteral("Decimal ABNT"), QStringLiteral("x.x9")};
    return textos;
}

PrecoArredondado ArredondarPreco(Decimal preco, Decimal custo, EscolhaArredondamento escolha)
{
    const Decimal inteira = preco.arredondado(0, Arredondamento::Truncar);
    Decimal novo = preco;
    switch (escolha) {
    case EscolhaArredondamento::NaoArredondar:
        // Returns before the margin is computed, so a zero cost does not throw for this choice.
        return {preco, std::nullopt};
    case EscolhaArredondamento::InteiroABNT:
        // Halves go to the even integer: 12.50 becomes 12 and 13.50 becomes 14.
        novo = preco.arredondado(0, Arredondamento::MeioParaPar);
        break;
    case EscolhaArredondamento::InteiroSuperior:
        novo = inteira + Decimal::deInteiro(1);
        break;
    case EscolhaArredondamento::InteiroInferior:
        novo = inteira;
        break;
    case EscolhaArredondamento::X99:
        novo = inteira + Decimal::deEscalado(99, 2);
        break;
    case EscolhaArredondamento::DecimalABNT:
        novo = preco.arredondado(1, Arredondamento::MeioParaPar);
        break;
    case EscolhaArredondamento::XX9:
        // Cuts to one place and sets the second to 9: 12.34 becomes 12.3 + 0.09 = 12.39.
        novo = preco.arredondado(1, Arredondamento::Truncar) + Decimal::deEscalado(9, 2);
        break;
    }
    return {novo, margemSobreCusto(novo, custo)};
}

Decimal precoPelaMargem(const Razao &custo, const Razao &margem, int casas, Arredondamento modo)
{
    return (custo + custo * margem / Razao::inteiro(100)).arredondado(casas, modo);
}

Decimal margemSobreCusto(const Razao &preco, const Razao &custo)
{
    // A price of 15 over a cost of 12 is 1500 / 12 - 100 = 25.00. The zero cost is caught by the
    // division operator.
    return (preco * Razao::inteiro(100) / custo - Razao::inteiro(100)).arredondado(2);
}

Decimal truncar(const Razao &x) { return x.arredondado(2, Arredondamento::MeioParaPar); }

bool UnidadeValida(const QString &unidade)
{
    for (const QString &nome : nomesUnidades())
        if (unidade.contains(nome))
            return true;
    return false;
}

} // namespace estoque
