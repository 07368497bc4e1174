#pragma once

// The composition of a composed product (TBPRODCOMP) apart from its window: one component at
// most, with its quantity. Reads run in read-only transactions ended at once; each write commits
// at once.

#include "platform/Decimal.h"
#include "platform/Firebird.h"

#include <QList>
#include <QString>

#include <optional>

struct ItemComposicao {
    QString cod;       // the row's code (counter "PRODCOMP")
    QString produto;   // the component's product code
    QString descricao; // the component's description
    Decimal quant;
};

// What the window shows of a product: its description and sale unit.
struct ProdutoResumo {
    QString descricao;
    QString unidade;
};

namespace Composicao {

// The product of that code; none when no product has it.
std::optional<ProdutoResumo> produto(fb::Conexao &conexao, const QString &cod);
// The components of a composed product (its PRODCOMP), in code order.
QList<ItemComposicao> itens(fb::Conexao &conexao, const QString &prodcomp);
// Adds the component; false (nothing written) when the composition already has one.
bool incluir(fb::Conexao &conexao, const QString &cod, const QString &prodcomp, const QString &produto, Decimal quant);
// False when no row has that code.
bool excluir(fb::Conexao &conexao, const QString &cod);

} // namespace Composicao
