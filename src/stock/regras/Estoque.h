#pragma once

// Stock postings and reads of the stock windows: the manual posting of one product, the initial
// stock of the implantation, a product's history, the estimated stock value, and the stock
// entries list with its deletion. Every movement is a new row of TBESTOQUESDET; its balances are
// the database's (trigger TG_TBESTOQUESDET_SALDO), never ours.

#include "platform/Decimal.h"
#include "platform/Firebird.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariantHash>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace Estoque {

// How the manual posting finds its product (TBOPCOESGERAIS.PADRAO_EE: 1 description, 2 barcode,
// 3 code, 4 reference; anything else barcode).
enum class ModoBusca { Descricao, Barras, Codigo, Referencia };
ModoBusca modoDoPadrao(std::optional<int> padraoEE);
// PADRAO_EE read in a short read-only transaction; none when it cannot be read.
std::optional<int> lerPadraoEE(fb::Conexao &conexao);

struct ProdutoEstoque {
    QString cod, descricao, barras, referencia;
    bool temReferencia = false;
    Decimal preco;
    std::optional<Decimal> estoqueAtual; // the newest movement's balance; none without movements
};

// The current stock of a product: the balance of its newest movement, with the three places of
// SALDO (a weighed product's grams); none without movements.
std::optional<Decimal> estoqueAtual(fb::Conexao &conexao, const QString &cod);
// The product by the mode's column (the code filled with "0" to 8) with its current stock;
// none when no product matches (the description mode finds nothing by typing).
std::optional<ProdutoEstoque> localizar(fb::Conexao &conexao, ModoBusca modo, const QString &texto);
std::optional<ProdutoEstoque> porCodigo(fb::Conexao &conexao, const QString &cod);

// The decimal places a movement's quantities hold (ENTRADA, SAIDA: grams of a weighed product).
constexpr int CasasQuantidade = 3;
// A quantity as typed ("1.234,567"; empty is 0). `valor` is none when the text is no number or
// has more decimal places than a movement holds (`casasDemais`): 0,0005 kg is refused, never
// posted as 0 or as 0,001.
struct QuantidadeDigitada {
    std::optional<Decimal> valor;
    bool casasDemais = false;
};
QuantidadeDigitada lerQuantidade(const QString &texto);
// The third line of the "Atenção" message for a quantity with too many places; `campo` is "A
// entrada" or "A saída".
QString msgCasasDemais(const QString &campo);

// "Novo estoque :": entry − exit + current stock (none counts as 0).
Decimal novoEstoque(Decimal entrada, Decimal saida, std::optional<Decimal> atual);
// Gravar's checks: empty when the posting may be asked for; else the third line of the "Atenção"
// message. `nada` is set when both quantities are 0 (nothing happens).
QString criticarLancamento(Decimal entrada, Decimal saida, bool &nada);
// "LANCAMENTO MANUAL", or "LANCAMENTO MANUAL - " and the typed text (at most 20 characters).
QString historicoManual(const QString &texto);

// One manual movement in a transaction of its own, committed. The database balances it from the
// product's newest movement at that moment (a sale meanwhile is counted). Raises fb::ErroBloqueio
// while another workstation posts the same product.
void lancarManual(fb::Conexao &conexao, const QString &cod, Decimal entrada, Decimal saida, const QString &historico);

// The initial stock posting of one product: its columns as read and as edited.
struct ProdutoInicial {
    QVariantHash antiga, nova; // COD, DESCRICAO, ESTUSO, PRECO, UND, UNIDADE, UNDC, UNIDADE_C, RELACAO, ESTOQUE
};
// The product by code (filled with "0" to 8), "UN"/"UNIDADE" set where empty; none when absent.
std::optional<ProdutoInicial> lerProdutoInicial(fb::Conexao &conexao, const QString &cod);
// Why the posting cannot be written; empty when it can (a RELACAO of 0 cannot be divided).
QString criticarInicial(const ProdutoInicial &p);
// UNDC = UND, UNIDADE_C = UNIDADE, ESTOQUE = ESTUSO / RELACAO; writes only the columns this
// posting changed or set, and, when ESTUSO is not 0, the "LANCAMENTO ESTOQUE - GRADE" movement
// (an entry, or an exit of the absolute value), in one transaction, committed.
void gravarInicial(fb::Conexao &conexao, ProdutoInicial &p);

// One row of a product's history.
struct Movimento {
    QDate data;
    QTime hora;
    QString historico;
    Decimal saldoAntes, entrada, saida, saldo;
};
// Read through the product's days and sorted, never walked in ID order over the whole table.
inline const char *const SqlHistorico =
    "select * from tbEstoquesDet where produto = :COD and data between :di and :df "
    "plan sort (tbEstoquesDet index (IX_TBESTOQUESDET_PRODUTO_DATA)) order by id";
QList<Movimento> historico(fb::Conexao &conexao, const QString &cod, const QDate &di, const QDate &df);

// One row of pc_inventario.
struct Inventario {
    Decimal total, totalC, estoque;
    qint64 prods = 0;
};
Inventario inventario(fb::Conexao &conexao);

// The entries list: its query and total (the launcher's texts), with DI, DF and, for one supplier,
// VEND.
struct EntradaLista {
    QString cod, documento, fornecedor, nomeFornecedor;
    QDate data;
    Decimal valor;
};
// The list's rows, their texts packed in a few blocks and made into an EntradaLista only when one
// is read: a year of entries takes no allocation a row and a fraction of the memory.
class LinhasEntradas {
public:
    qsizetype size() const { return qsizetype(m_linhas.size()); }
    bool isEmpty() const { return m_linhas.empty(); }
    EntradaLista operator[](qsizetype i) const;
    EntradaLista front() const { return (*this)[0]; }

    struct Iterador {
        const LinhasEntradas *linhas;
        qsizetype i;
        EntradaLista operator*() const { return (*linhas)[i]; }
        Iterador &operator++()
        {
            ++i;
            return *this;
        }
        bool operator!=(const Iterador &o) const { return i != o.i; }
    };
    Iterador begin() const { return {this, 0}; }
    Iterador end() const { return {this, size()}; }

    // The current row of a statement of the columns COD, DOCUMENTO, FORNECEDOR, NOME, DATA, VALOR.
    void guardar(fb::Comando &c);

private:
    struct Linha {
        std::uint32_t bloco, inicio;
        std::uint32_t tamanhos[4];
        qint64 dia; // Julian day; QDate's own for none
        Decimal valor;
    };
    std::deque<Linha> m_linhas;
    std::vector<std::unique_ptr<char16_t[]>> m_blocos;
    std::size_t m_usado = 0; // of the last block
};
struct ListaEntradas {
    LinhasEntradas linhas;
    Decimal total;
};
inline const char *const SqlEntradasFornecedor =
    "select * from  TBENTRADAS\nwhere (data between :DI and :DF)  and (FORNECEDOR = :VEND)\norder by data desc, cod desc";
inline const char *const SqlEntradasTodos =
    "select * from  TBENTRADAS\nwhere (data between :DI and :DF)\norder by data desc, cod desc";
inline const char *const SqlTotalFornecedor =
    "select sum(valor) from  TBENTRADAS\nwhere (data between :DI and :DF)  and (FORNECEDOR = :VEND)";
inline const char *const SqlTotalTodos = "select sum(valor) from  TBENTRADAS\nwhere (data between :DI and :DF) ";
// `fornecedor` empty: all suppliers.
ListaEntradas listarEntradas(fb::Conexao &conexao, const QString &sqlLista, const QString &sqlTotal, const QDate &di,
                             const QDate &df, const QString &fornecedor);

// The value typed to confirm a deletion: characters other than digits, comma and point dropped,
// then digits with at most one separator (comma or point); none when that does not convert.
std::optional<Decimal> valorConfirmado(const QString &digitado);
// PC_REMOVE_ESTOQUE_NOTA of the entry in a short transaction of its own, committed; on any
// failure nothing is changed and the error goes up.
void removerEntrada(fb::Conexao &conexao, const QString &cod);

} // namespace Estoque
