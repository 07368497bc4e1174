#pragma once

// In-store barcodes: "2220" + the 8-digit product code + its EAN-13 check digit, for products
// without one, and the assignment of a scanned barcode to a chosen product.

#include "platform/Firebird.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>
#include <vector>

// The generation window's three views, in its order.
enum class VisaoBarras { Todos, SemCodigo, Gerados };
QString sqlVisaoBarras(VisaoBarras visao);

struct ResultadoGeracao {
    int gerados = 0;
    // Products left without a code: a code that is not 8 digits, or a generated code another
    // product already holds ("COD - DESCRICAO").
    QStringList listados;
};
// For every product of the view with an empty BARRAS (null or ''; blanks are kept), writes the
// generated code, in one transaction committed at once. `mostrar` is told each code as
// "2220CCCCCCCC-D".
ResultadoGeracao gerarCodigosBarras(fb::Conexao &conexao, VisaoBarras visao,
                                    const std::function<void(const QString &)> &mostrar = {});

// The description of the product that already holds the barcode; empty when none.
QString descricaoDoDono(fb::Conexao &conexao, const QString &barras);
// Gives `cod` the barcode, checking again inside the write that no product holds it; commits.
// Throws ErroBarras with the holder's description when one does.
void atribuirCodigoBarras(fb::Conexao &conexao, const QString &cod, const QString &barras);

class ErroBarras : public std::runtime_error {
public:
    explicit ErroBarras(const QString &dono) : std::runtime_error("Cod de Barras ja Cadastrado"), descricaoDono(dono) {}
    QString descricaoDono;
};
