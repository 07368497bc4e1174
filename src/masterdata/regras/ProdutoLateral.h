#pragma once

// The product register's side features, apart from the widgets: the product's picture in the
// auxiliary database (TBPRODUTOS there), its extra cost items (TBPRODCUSTO) and its last stock
// entries (TBENTRADASDET with their header and supplier).

#include "platform/Decimal.h"
#include "platform/Firebird.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>
#include <stdexcept>
#include <vector>

// ---- Picture -------------------------------------------------------------------------------

// A file that is not a picture Qt can show; what() carries the file's name.
class ErroImagemInvalida : public std::runtime_error {
public:
    explicit ErroImagemInvalida(const QString &arquivo);
    const QString &arquivo() const { return m_arquivo; }

private:
    QString m_arquivo;
};

inline const QString MensagemImagemInvalida = QStringLiteral("O arquivo não é uma imagem válida.");

// The product's picture row, read by PRODUTO (one indexed row, never the whole table).
struct FotoProduto {
    std::int64_t id = 0;
    QByteArray img1; // empty when the row holds no picture
};
std::optional<FotoProduto> lerFotoProduto(fb::Conexao &aux, const QString &produto);

// The bytes of a picture file as they are, when Qt can decode them (BMP, JPEG, PNG, ...).
// Throws ErroImagemInvalida for anything else, and for a file that cannot be read.
QByteArray lerArquivoFoto(const QString &arquivo);

// Replaces IMG1 of the product's row, or inserts the row; committed at once (tsImg).
// Returns the row's ID.
std::int64_t gravarFotoProduto(fb::Conexao &aux, const QString &produto, const QByteArray &imagem);

// Deletes the product's picture row(s); committed at once, or rolled back whole and thrown on
// failure (a lock held by another workstation, a lost connection). False when there was none.
bool removerFotoProduto(fb::Conexao &aux, const QString &produto);

// ---- Cost items ----------------------------------------------------------------------------

// The grid's query: the product's cost items in the order they were added.
inline const QString SqlCustos = QStringLiteral("SELECT ID, PRODUTO, DESCRICAO, VALOR FROM TBPRODCUSTO\n"
                                                "WHERE PRODUTO = :COD\n"
                                                "ORDER BY PRODUTO, ID");

struct ItemCusto {
    std::int64_t id = 0;
    QString produto;
    QString descricao;
    std::optional<Decimal> valor;
};

std::vector<ItemCusto> listarCustos(fb::Conexao &conexao, const QString &produto);

// Each change is its own short transaction (tsCusto), committed at once; changing an item that
// another workstation deleted meanwhile throws ErroRegistroAlterado. Values are cut to the
// column's two places by the database's rounding. Insert returns the ID the database gave.
std::int64_t incluirCusto(fb::Conexao &conexao, const QString &produto, const QString &descricao,
                          const std::optional<Decimal> &valor);
void alterarCusto(fb::Conexao &conexao, std::int64_t id, const QString &descricao, const std::optional<Decimal> &valor);
void excluirCusto(fb::Conexao &conexao, std::int64_t id);

// What the cost page is doing.
enum class ModoCusto { Consulta, Incluindo, Alterando };

// The four cost buttons: enabled states and the captions of the two that turn into "Cancelar".
struct BotoesCusto {
    bool incluir = false, alterar = false, excluir = false, gravar = false;
    QString legendaIncluir = QStringLiteral("Incluir");
    QString legendaAlterar = QStringLiteral("Alterar");
    bool operator==(const BotoesCusto &) const = default;
};

// "Incluir" needs a loaded product; "Alterar" and "Excluir" need a cost item to act on. While a
// row is added or edited only its own button ("Cancelar") and "Gravar" are enabled.
BotoesCusto botoesCusto(bool produtoCarregado, bool temItens, ModoCusto modo);

// ---- Entry history -------------------------------------------------------------------------

// The ten newest entry items of the product with the entry's supplier; an entry whose supplier is
// missing from TBFORN is not listed.
inline const QString SqlEntradas =
    QStringLiteral("SELECT FIRST 10 O.DATA, O.PRODUTO, V.FORNECEDOR, F.NOME FROM TBENTRADASDET O\n"
                   "INNER JOIN TBENTRADAS V ON V.COD = O.ENTRADA\n"
                   "INNER JOIN TBFORN F ON F.COD = V.FORNECEDOR\n"
                   "WHERE O.PRODUTO = :PROD ORDER BY O.ID DESC");

struct EntradaProduto {
    QDate data;
    QString produto;
    QString fornecedor;
    QString nome;
};
std::vector<EntradaProduto> listarEntradas(fb::Conexao &conexao, const QString &produto);
