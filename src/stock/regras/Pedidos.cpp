/*
 * Reads and writes behind a purchase order to a supplier: looking up its products and supplier,
 * totalling and checking its items, storing it, and finding rows in the product list it is filled
 * from. The look-ups each run in a short read-only transaction of their own, and an absent row
 * comes back as an empty optional. The save draws its item codes first and then writes header and
 * items in one transaction. The list searches return a row's key, trying prefix conditions one
 * after another.
 */
#include "stock/regras/Pedidos.h"

#include "masterdata/regras/Produtos.h"
#include "platform/Ambiente.h"
#include "shell/regras/Codigos.h"
#include "shell/regras/untStringCollection.h"

namespace {

// The text travels as the parameter VALOR__, which each condition passed in must name; it is never
// pasted into the SQL.
std::optional<QString> primeiro(const ModeloChaveado &lista, const QString &condicao, const QString &valor)
{
    return lista.localizar(condicao, {{QStringLiteral("VALOR__"), valor}});
}

} // namespace

// Rounded per item, so the order's sum matches the printed lines: three items of 1 × 0,333 give
// 0,33 each and 0,99 together, not 1,00.
Decimal ItemPedido::total() const { return (quantidade * preco).arredondado(2); }

Decimal Pedido::totalItens() const
{
    Decimal soma;
    for (const ItemPedido &i : itens)
        soma = soma + i.total();
    return soma;
}

// A NULL cost or price becomes a default Decimal; only a missing row gives no product.
std::optional<ProdutoPedido> produtoPedido(fb::Conexao &conexao, const QString &cod)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("SELECT COD, DESCRICAO, CUSTO_C, UNIDADE_C, PRECO, REFERENCIA FROM TBPRODUTOS "
                                    "WHERE COD = :COD"));
    c.definir(QStringLiteral("COD"), cod);
    std::optional<ProdutoPedido> p;
    if (c.executarUmaLinha())
        p = ProdutoPedido{c.campo(0).texto(), c.campo(1).texto(), c.campo(2).decimalOpt().value_or(Decimal()),
                          c.campo(3).texto(), c.campo(4).decimalOpt().value_or(Decimal()), c.campo(5).texto()};
    c.fecharCursor();
    t.commit();
    return p;
}

// The search yields just a code and the row is read afterwards in another transaction, so a
// product deleted in between also comes back as none.
std::optional<ProdutoPedido> localizarProdutoPedido(fb::Conexao &conexao, const QString &texto)
{
    const QString cod = Produtos::localizar(conexao, texto, Produtos::OrdemBusca::BarrasEReferencia);
    if (cod.isEmpty())
        return std::nullopt;
    return produtoPedido(conexao, cod);
}

// A supplier whose row has no name still gives a value, which is why the save can use this as its
// existence test.
std::optional<QString> nomeFornecedor(fb::Conexao &conexao, const QString &cod)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("SELECT NOME FROM TBFORN WHERE COD = :COD"));
    c.definir(QStringLiteral("COD"), cod);
    std::optional<QString> nome;
    if (c.executarUmaLinha())
        nome = c.campo(0).texto();
    c.fecharCursor();
    t.commit();
    return nome;
}

std::optional<RecusaItem> criticarItem(const ItemPedido &item)
{
    // A negative quantity goes in (a return to the supplier); only nothing is refused.
    if (item.quantidade.zero())
        return RecusaItem::QuantidadeZero;
    return std::nullopt;
}

// The caller fills in the order's code and value beforehand: VALOR is stored as given, not summed
// from the items here.
void gravarPedido(fb::Conexao &conexao, const Pedido &pedido)
{
    // Checked before any code is drawn, so an unknown supplier uses up no counter numbers.
    if (!nomeFornecedor(conexao, pedido.fornecedor))
        throw ErroPedido("Fornecedor não cadastrado");
    // The item codes are drawn first, each in its own short transaction, so that the order's own
    // write is short and holds no counter.
    std::vector<QString> codigos;
    codigos.reserve(pedido.itens.size());
    for (std::size_t i = 0; i < pedido.itens.size(); ++i)
        codigos.push_back(gerarCodigo(conexao, QStringLiteral("PEDETE"), 8));

    // Header and items share this transaction; the single commit after the last item makes them
    // visible together.
    fb::Transacao t(conexao);
    fb::Comando cab(t, QStringLiteral("INSERT INTO TBPEDIDOS (COD, FORNECEDOR, DATA, PREVISAO, VALOR, ENTREGUE) "
                                      "VALUES (:COD, :FORNECEDOR, :DATA, :PREVISAO, :VALOR, 'N')"));
    cab.definir(QStringLiteral("COD"), pedido.cod);
    cab.definir(QStringLiteral("FORNECEDOR"), pedido.fornecedor);
    cab.definir(QStringLiteral("DATA"), pedido.data);
    if (pedido.previsao)
        cab.definir(QStringLiteral("PREVISAO"), *pedido.previsao);
    else
        cab.definirNulo(QStringLiteral("PREVISAO"));
    cab.definir(QStringLiteral("VALOR"), pedido.valor);
    cab.executar();

    fb::Comando item(t, QStringLiteral("INSERT INTO TBPEDDETALHES (COD, PEDIDO, FORNECEOR, DATA, PREVISAO, PRODUTO, "
                                       "PRECO, QUANTIDADE, TOTAL, ENTREGUE) VALUES (:COD, :PEDIDO, :FORNECEOR, :DATA, "
                                       ":PREVISAO, :PRODUTO, :PRECO, :QUANTIDADE, :TOTAL, 'N')"));
    // Items carry today's date, while the header carries the order's own; read once, it is the
    // same for all items even past midnight.
    const QDate hoje = Ambiente::hoje();
    for (std::size_t i = 0; i < pedido.itens.size(); ++i) {
        const ItemPedido &it = pedido.itens[i];
        item.definir(QStringLiteral("COD"), codigos[i]);
        item.definir(QStringLiteral("PEDIDO"), pedido.cod);
        item.definir(QStringLiteral("FORNECEOR"), pedido.fornecedor);
        item.definir(QStringLiteral("DATA"), hoje);
        if (pedido.previsao)
            item.definir(QStringLiteral("PREVISAO"), *pedido.previsao);
        else
            item.definirNulo(QStringLiteral("PREVISAO"));
        item.definir(QStringLiteral("PRODUTO"), it.produto);
        item.definir(QStringLiteral("PRECO"), it.preco);
        item.definir(QStringLiteral("QUANTIDADE"), it.quantidade);
        item.definir(QStringLiteral("TOTAL"), it.total());
        item.executar();
    }
    t.commit();
}

ConsultaChaveada consultaProdutosPedido()
{
    ConsultaChaveada c;
    // SUGESTAO is what is lacking to the ideal stock, never below 0: ideal 10 with stock 4
    // suggests 6, with stock 12 suggests 0. NULL counts as 0.
    c.colunas = QStringLiteral("COD, DESCRICAO, REFERENCIA, BARRAS, ESTOQUE, UNIDADE_C, ESTOQUEMIN_C, ESTOQUEIDEAL_C, "
                               "CUSTO_C, CASE WHEN COALESCE(ESTOQUEIDEAL_C, 0) - COALESCE(ESTOQUE, 0) > 0 THEN "
                               "COALESCE(ESTOQUEIDEAL_C, 0) - COALESCE(ESTOQUE, 0) ELSE 0 END AS SUGESTAO");
    c.tabela = QStringLiteral("TBPRODUTOS");
    // The code at the end tells apart products with equal descriptions; without COALESCE a NULL
    // description would make the whole key NULL.
    c.chave = QStringLiteral("COALESCE(DESCRICAO, '') || ASCII_CHAR(1) || COD");
    return c;
}

// The first condition with a hit wins, so "12" finds a description beginning with 12 before a
// barcode, a reference or a code. Only the description ignores case.
std::optional<QString> localizarNaListaPedido(const ModeloChaveado &lista, const QString &resposta)
{
    const QString t = resposta.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    if (auto k = primeiro(lista, QStringLiteral("UPPER(DESCRICAO) STARTING WITH :VALOR__"),
                          StringCollection.ConverterMaiusculas(t)))
        return k;
    if (auto k = primeiro(lista, QStringLiteral("BARRAS STARTING WITH :VALOR__"), t))
        return k;
    if (auto k = primeiro(lista, QStringLiteral("REFERENCIA STARTING WITH :VALOR__"), t))
        return k;
    return primeiro(lista, QStringLiteral("COD STARTING WITH :VALOR__"), completarZeros(t, 8));
}

std::optional<QString> localizarBarrasNaListaPedido(const ModeloChaveado &lista, const QString &lido)
{
    QString digitos;
    for (QChar c : lido)
        if (c.isDigit())
            digitos += c;
    // An empty prefix would match every barcode, so a reading without digits ends here.
    if (digitos.isEmpty())
        return std::nullopt;
    return primeiro(lista, QStringLiteral("BARRAS STARTING WITH :VALOR__"), digitos);
}
