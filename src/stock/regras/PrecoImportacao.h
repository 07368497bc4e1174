#pragma once

// The price rules of the NF-e import: an exact fraction for the staging formulas, the seven
// rounding choices of the page "Arredondar", `truncar` and the unit-name check.

#include "platform/Decimal.h"

#include <QString>

#include <optional>

namespace estoque {

// An exact fraction: the staging formulas run on the note's own digits and are rounded once, to
// the column's places. A result beyond 128 bits throws ErroForaDoLimite; a division by zero
// throws std::domain_error.
class Razao {
public:
    Razao() = default;
    Razao(Decimal d); // NOLINT: a Decimal is a fraction of 10,000
    static Razao inteiro(std::int64_t n);
    // The decimal digits a double prints as its shortest text (the note's own digits).
    static Razao deDouble(double v);

    Razao operator+(const Razao &o) const;
    Razao operator-(const Razao &o) const;
    Razao operator*(const Razao &o) const;
    Razao operator/(const Razao &o) const;
    bool zero() const { return m_n == 0; }
    bool negativo() const { return m_n < 0; }

    // Rounded to `casas` places (at most 4).
    Decimal arredondado(int casas, Arredondamento modo = Arredondamento::MeioParaCima) const;

private:
    Razao(__int128 n, __int128 d);
    __int128 m_n = 0;
    __int128 m_d = 1;
};

// The rounding choices of the page "Arredondar", in their tab order.
enum class EscolhaArredondamento {
    NaoArredondar,
    InteiroABNT,      // "Interiro regra ABNT"
    InteiroSuperior,
    InteiroInferior,
    X99,              // "x.99"
    DecimalABNT,
    XX9,              // "x.x9"
};
// The captions of the seven choices, in their order.
const QStringList &textosArredondamento();

// `ArredondarPreco` of a staged row: the price by the choice and, for every choice but "Não
// Arredondar", the margin over the cost it gives (none then). A zero cost throws std::domain_error.
struct PrecoArredondado {
    Decimal preco;
    std::optional<Decimal> margem;
};
PrecoArredondado ArredondarPreco(Decimal preco, Decimal custo, EscolhaArredondamento escolha);

// Price from cost and margin: cost + cost × margin ÷ 100, exact until rounded to `casas`.
Decimal precoPelaMargem(const Razao &custo, const Razao &margem, int casas = 2,
                        Arredondamento modo = Arredondamento::MeioParaCima);
// Margin in percent of a price over a cost: price × 100 ÷ cost − 100, two places. A zero cost
// throws std::domain_error.
Decimal margemSobreCusto(const Razao &preco, const Razao &custo);

// Two places, half to even, on the exact value.
Decimal truncar(const Razao &x);

// The text holds one of the 27 unit names, compared character for character.
bool UnidadeValida(const QString &unidade);

} // namespace estoque
