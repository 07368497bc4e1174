#pragma once

#include <QMetaType>
#include <QString>
#include <QStringView>
#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>

// How a value is brought to fewer decimal places.
enum class Arredondamento {
    Truncar,      // toward zero: the customer never pays a fraction more
    MeioParaCima, // half away from zero, as the database rounds NUMERIC
    MeioParaPar,  // half to the even neighbour (banker's rounding)
};

// A result beyond Decimal's range (about 922 trillion): refused, never wrapped to another value.
class ErroForaDoLimite : public std::overflow_error {
public:
    ErroForaDoLimite() : std::overflow_error("Valor fora do limite permitido.") {}
};

// Exact fixed-point number for money and quantities: a 64-bit integer scaled by 10,000.
// NUMERIC(18,2) and NUMERIC(18,3) values up to 922.337.203.685.477,58 fit without loss; double is
// never used on the way. Every operation that would leave the range throws ErroForaDoLimite.
class Decimal {
public:
    static constexpr int Casas = 4;
    static constexpr std::int64_t Escala = 10000;

    constexpr Decimal() = default;

    static constexpr Decimal deBruto(std::int64_t bruto) { Decimal d; d.m_bruto = bruto; return d; }
    static constexpr Decimal deInteiro(std::int64_t inteiro) { return deBruto(inteiro) * Escala; }
    // A value stored with `casas` decimal places (1999 with 2 places is 19.99).
    static Decimal deEscalado(std::int64_t valor, int casas, Arredondamento modo = Arredondamento::MeioParaCima);
    // Plain decimal text: optional sign, digits, one separator, digits. Places beyond four are rounded
    // half up. Anything else (blanks inside, letters, two separators, a value beyond the range)
    // gives no value.
    static std::optional<Decimal> deTexto(QStringView texto, QChar separador = u'.');
    // Only at the edge where a rule computes in floating point; rounds to `casas` places.
    static Decimal deDouble(double valor, int casas = Casas);

    constexpr std::int64_t bruto() const { return m_bruto; }
    // The value with `casas` decimal places as a scaled integer (for NUMERIC parameters).
    std::int64_t escalado(int casas, Arredondamento modo = Arredondamento::MeioParaCima) const;
    Decimal arredondado(int casas, Arredondamento modo = Arredondamento::MeioParaCima) const;
    // "19.99", "-0.005": always `casas` places, no thousands separator.
    QString texto(int casas = 2, QChar separador = u'.') const;
    // Only where a rule prescribes floating arithmetic; the name says so at every call.
    double paraDouble() const { return static_cast<double>(m_bruto) / Escala; }

    constexpr bool zero() const { return m_bruto == 0; }
    constexpr bool negativo() const { return m_bruto < 0; }

    constexpr auto operator<=>(const Decimal &) const = default;
    constexpr bool operator==(const Decimal &) const = default;

    constexpr Decimal operator-() const
    {
        if (m_bruto == INT64_MIN)
            throw ErroForaDoLimite();
        return deBruto(-m_bruto);
    }
    constexpr Decimal operator+(Decimal o) const
    {
        std::int64_t r = 0;
        const bool transbordou = __builtin_add_overflow(m_bruto, o.m_bruto, &r);
        return deBruto(verificado(transbordou, r));
    }
    constexpr Decimal operator-(Decimal o) const
    {
        std::int64_t r = 0;
        const bool transbordou = __builtin_sub_overflow(m_bruto, o.m_bruto, &r);
        return deBruto(verificado(transbordou, r));
    }
    constexpr Decimal &operator+=(Decimal o) { return *this = *this + o; }
    constexpr Decimal &operator-=(Decimal o) { return *this = *this - o; }
    constexpr Decimal operator*(std::int64_t n) const
    {
        std::int64_t r = 0;
        const bool transbordou = __builtin_mul_overflow(m_bruto, n, &r);
        return deBruto(verificado(transbordou, r));
    }
    // Products and quotients keep four places, rounded half away from zero; they compute through a
    // 128-bit intermediate, so only a result beyond the range throws.
    Decimal operator*(Decimal o) const;
    // Division by zero throws std::domain_error.
    Decimal operator/(Decimal o) const;

private:
    static constexpr std::int64_t verificado(bool transbordou, std::int64_t valor)
    {
        if (transbordou)
            throw ErroForaDoLimite();
        return valor;
    }

    std::int64_t m_bruto = 0;
};

// A Decimal travels in a QVariant (the rows of the access layer, the report models).
Q_DECLARE_METATYPE(Decimal)
