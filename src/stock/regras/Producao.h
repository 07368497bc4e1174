#pragma once

// The production orders as they stand: each order (product, planned and produced quantity,
// costs) and its cost lines. Orders are read only: no window of the program writes them.

#include "platform/Decimal.h"
#include "platform/Firebird.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

struct OrdemProducao {
    QString cod, produto, descricaoProduto;
    std::optional<QDate> data;
    std::optional<Decimal> previsao, producao, custo, custoUnitario;
    bool finalizada = false;
};

struct CustoProducao {
    QString tipo; // the expense type's description
    std::optional<Decimal> valor, quant, total;
};

std::vector<OrdemProducao> lerOrdensProducao(fb::Conexao &conexao);
std::vector<CustoProducao> lerCustosProducao(fb::Conexao &conexao, const QString &ordem);
