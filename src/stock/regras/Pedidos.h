#pragma once

// Purchase orders to suppliers: the order typed in the window stays in memory until it is saved,
// header and items in one transaction. Orders never touch stock.

#include "platform/Decimal.h"
#include "platform/Firebird.h"
#include "platform/ModeloChaveado.h"

#include <QDate>
#include <QString>

#include <optional>
#include <stdexcept>
#include <vector>

// One item of the order being typed.
struct ItemPedido {
    QString produto;     // TBPRODUTOS.COD
    QString descricao;   // for the grid
    Decimal quantidade;  // two places
    Decimal preco;       // unit cost of the purchase unit, two places
    Decimal total() const; // quantity x price to the cent, half away from zero
};

struct Pedido {
    QString cod;         // counter "pedido", drawn at "&Novo"
    QString fornecedor;  // zero-filled to 8
    QDate data;
    std::optional<QDate> previsao;
    Decimal valor;       // as typed; never recomputed from the items
    std::vector<ItemPedido> itens;
    // "Total:" below the grid: the items' totals.
    Decimal totalItens() const;
};

// A product found for an order line: its code, description and purchase cost (CUSTO_C), and what
// the item row shows of it (purchase unit, retail price, reference).
struct ProdutoPedido {
    QString cod, descricao;
    Decimal custo;
    QString unidade;
    Decimal preco;
    QString referencia;
};
// The product whose COD is the text zero-filled to 8, else whose BARRAS is the text, else whose
// REFERENCIA is it; none when nothing matches.
std::optional<ProdutoPedido> localizarProdutoPedido(fb::Conexao &conexao, const QString &texto);
std::optional<ProdutoPedido> produtoPedido(fb::Conexao &conexao, const QString &cod);

// The supplier's name, none when no TBFORN row has the code.
std::optional<QString> nomeFornecedor(fb::Conexao &conexao, const QString &cod);

// Why an item cannot be added; none when it can.
enum class RecusaItem { QuantidadeZero };
std::optional<RecusaItem> criticarItem(const ItemPedido &item);

// Writes header (ENTREGUE "N") and items (counter "PEDETE" each; supplier and delivery date from
// the header, DATA today) in one transaction committed at once. Nothing is written on failure.
// Throws ErroPedido("Fornecedor não cadastrado") for an unknown supplier.
void gravarPedido(fb::Conexao &conexao, const Pedido &pedido);

class ErroPedido : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The order pick list: every product by description (unique key description + code).
ConsultaChaveada consultaProdutosPedido();
// Where a typed answer stands in the pick list: the start of the description (any case), of the
// barcode, of the reference, then the code zero-filled to 8.
std::optional<QString> localizarNaListaPedido(const ModeloChaveado &lista, const QString &resposta);
// A scanned code (digits only) as the start of a barcode.
std::optional<QString> localizarBarrasNaListaPedido(const ModeloChaveado &lista, const QString &lido);

// The list of orders by period and delivery status: "S" open ones (not delivered), "N" delivered
// ones (not open), "A" every one that is not "A".
inline constexpr const char *SqlListaPedidos =
    "select * from TBPEDIDOS\nwhere data between :DI and :DF\nand entregue <> :STATUS";
