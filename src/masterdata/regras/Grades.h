#pragma once

// A product's size and colour grid, apart from its windows: the grid items of TBGRADE with the
// stock adjustment that posts their quantities, and the generator that builds variant lines
// from two attribute lists and registers each line as a new product copied from a model.

#include "platform/Decimal.h"
#include "platform/Firebird.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantHash>

#include <stdexcept>

struct ItemGrade {
    QString id;
    QString descricao;
    Decimal quantidade;
};

// TBGRADE. Reads run in read-only transactions ended at once; each write commits at once.
namespace Grade {

// The items of a product in code order.
QList<ItemGrade> itens(fb::Conexao &conexao, const QString &produto);
// A new item (its code drawn by the caller from the counter "produtos"), quantity 0.
void incluir(fb::Conexao &conexao, const QString &id, const QString &produto, const QString &descricao);
// False when no item has that code.
bool excluir(fb::Conexao &conexao, const QString &id);
void definirQuantidade(fb::Conexao &conexao, const QString &id, Decimal quantidade);
// "Ajustar estoques da grade": every item of the product whose quantity is not 0 becomes a stock
// movement under the item's code (an entry, or an exit of the absolute value) and every quantity
// goes back to 0, in one transaction: a failure (an item locked by another workstation) posts
// nothing and keeps the quantities, so running it again posts each quantity once. Returns how
// many movements were posted.
int ajustarEstoques(fb::Conexao &conexao, const QString &produto);

} // namespace Grade

// The generator's model row: the first 50 product columns of the current product, with the
// product's own types (text, Decimal, dates), whole.
struct Tb006 {
    QVariantHash colunas;
};
// The 50 columns of the model, COD to CODESTOQUE, in the product's order.
const QStringList &colunasTb006();
// The product's model row; empty colunas when no product has that code.
Tb006 lerTb006(fb::Conexao &conexao, const QString &cod);

// One variant line: common part, first attribute, second attribute (swapped with "2 1"), each
// followed by a blank, then "|" and the barcode.
QString linhaVariante(const QString &comum, const QString &primeiro, const QString &segundo, bool ordemInvertida,
                      const QString &barras);

// The selection of both lists after a barcode was entered: the second list varies fastest; past
// its last item it returns to the first and the first list moves on (to -1 past its end).
struct SelecaoGrade {
    int primeira = -1;
    int segunda = -1;
};
SelecaoGrade avancarSelecao(SelecaoGrade atual, int totalPrimeira, int totalSegunda);

// A variant line that cannot be registered (a barcode held by a product or repeated in the list).
class ErroVariante : public std::runtime_error {
public:
    ErroVariante(const QString &mensagem, QString linha)
        : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem), m_linha(std::move(linha))
    {
    }
    const QString &mensagem() const { return m_mensagem; }
    const QString &linha() const { return m_linha; }

private:
    QString m_mensagem;
    QString m_linha;
};

// "Cadastrar Itens": each line becomes a new product copied from the model (DESCRICAO the text
// before "|", BARRAS the text after it, COD from the counter "produtos", USUARIO the user, no
// stock), all in one transaction: a failure creates nothing. Returns the codes created, in order.
QStringList cadastrarVariantes(fb::Conexao &conexao, const Tb006 &modelo, const QStringList &linhas,
                               const QString &usuario);
