#pragma once

// What the stock windows' labels read: an entry's items and a product's label columns.

#include "masterdata/regras/Etiquetas.h"

#include <QString>

#include <optional>
#include <utility>

// One item of a stock entry to label: its product and quantity.
struct ItemEtiqueta {
    QString produto;
    Decimal quant;
};

// The label columns of a product; none when the code is not there.
std::optional<ProdutoEtiqueta> produtoEtiqueta(fb::Conexao &conexao, const QString &cod);
// The double layout's description lines: 19 characters and the next 19, each filled to 19, when
// it has 20 or more; else the whole description and an empty line.
std::pair<QString, QString> linhas19(const QString &descricao);
