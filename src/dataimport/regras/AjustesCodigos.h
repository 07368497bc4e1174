#pragma once

// The bulk repairs of the maintenance window, apart from it: each one a plain function over the
// connections, run in a transaction of its own that commits at its end or rolls back whole.

#include "platform/Decimal.h"
#include "platform/Firebird.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

// A repair refused or stopped: the message names the row and says that nothing was changed.
class ErroAjuste : public fb::Erro {
public:
    using fb::Erro::Erro;
};

// Called as a repair goes: rows done, rows in all.
using AvisoProgresso = std::function<void(int feitos, int total)>;

// A product whose change was dropped by a repair that goes on (its code and the reason).
struct ProdutoRecusado {
    QString cod;
    QString motivo;
};

struct ResultadoAjuste {
    int alterados = 0;                    // rows changed and committed
    QList<ProdutoRecusado> recusados;     // only the unit and short-description repairs fill it
};

// Where the code repairs look for references: the main database and, when given, the
// auxiliary one (product pictures, archived receipts).
struct BancosAjuste {
    fb::Conexao &principal;
    fb::Conexao *auxiliar = nullptr; // none: the auxiliary database is not looked at
};

// --- rules on plain values ---------------------------------------------------------------------

// The code trimmed and filled with "0" on the left to 8 characters (never cut).
QString completarCodigo(const QString &cod);

// The abbreviation of a product's unit: UND, else the capital consonants of the unit ("UNIDADE"
// when empty), "UN" when nothing is left, two characters, "ND"/"QL"/"KL" mended.
QString abreviarUnidade(const QString &unidade, const QString &und);

// The number n with its two check digits: n filled to 6 digits, then twice the digit
// 11 - (weighted sum mod 11) with weights 2, 3, 4, ... from the right (10 and 11 give 0).
QString comDigitos(std::int64_t n);
// The code without its check digits ("00" + its first 6), or none when the last two digits are
// not the check digits of the first six.
std::optional<QString> semDigitos(const QString &cod);

// TRIBUTOS: aliquota x preco / 100, rounded half away from zero to the cent.
Decimal tributoAproximado(Decimal aliquota, Decimal preco);

// --- the repairs ---------------------------------------------------------------------------------

// Products (highest code first), then customers (by name): every code trimmed and filled to 8.
// The code repairs carry each new code to the columns of TBCOLUNAS_CODIGO (a listed column the
// database lacks refuses the run) and leave the table's counter past its highest code. Products
// and customers are runs of their own: when one is refused the other is still done, and the
// ErroAjuste thrown gives the refusal and what was done.
ResultadoAjuste ajustarCodigosProdutos(BancosAjuste bancos, const AvisoProgresso &aviso = {});

// Unit abbreviations of every product; a product that cannot be saved is listed and skipped.
ResultadoAjuste ajustarUnidades(fb::Conexao &conexao, const AvisoProgresso &aviso = {});

// Every customer's TIPO set to `tipo` (an empty text too).
ResultadoAjuste ajustarTipoCrediario(fb::Conexao &conexao, const QString &tipo);

// Every product's DESCABREV = AbreviaNome(DESCRICAO); a product that cannot be saved is listed.
ResultadoAjuste ajustarDescricoesAbreviadas(fb::Conexao &conexao, const AvisoProgresso &aviso = {});

// Barcodes holding a capital letter A to Z keep their digits only; empty barcodes are skipped.
ResultadoAjuste removerLetrasBarras(fb::Conexao &conexao);

// Cash entries numbered 1, 2, 3, ... by their current ID (empty ones last), then COD; the
// generator GEN_TBCAIXA_ID is left at least at the highest number.
ResultadoAjuste numerarCaixa(fb::Conexao &conexao);

// Check digits appended to every product code, or taken off again.
ResultadoAjuste aplicarDigitosProdutos(BancosAjuste bancos, const AvisoProgresso &aviso = {});
ResultadoAjuste removerDigitosProdutos(BancosAjuste bancos, const AvisoProgresso &aviso = {});

// Every instalment code trimmed and filled to 8.
ResultadoAjuste ajustarCodigosCrediario(BancosAjuste bancos, const AvisoProgresso &aviso = {});

// Every product's TRIBUTOS from the approximate rate of its NCM (the last IMPOSTOS row by ID,
// else 17.4 per cent) and its price.
ResultadoAjuste ajustarTributos(fb::Conexao &conexao, const AvisoProgresso &aviso = {});
