#pragma once

// The stock count sheet's listing.

#include <QString>

enum class OrdemContagem { Codigo, Descricao, Preco };
enum class TipoContagem { Todos, EstoqueZero, EstoquePositivo };

// The sheet's query for an order and a kind of listing. "Estoque Zero" takes in negative stock,
// "Estoque Positivo" zero; all products by description are those with stock movements.
QString sqlContagemEstoque(OrdemContagem ordem, TipoContagem tipo);
