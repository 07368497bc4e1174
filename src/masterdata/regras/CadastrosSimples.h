#pragma once

// Seven small code tables of the shop (sellers, card operators, cost centres, balance centres,
// expense types, production expense types, cash boxes): what each one reads, checks and writes.
// Their register and pick-list windows are described in masterdata/CadastrosSimples.h.

#include "masterdata/regras/LinhaConferida.h"

#include <QList>
#include <QStringList>

#include <optional>

enum class CadastroSimples { Vendedores, Cartoes, CentroCustos, CentroSaldos, TipoDespesa, PrdTipos, Caixas };

// The rules of one member: its table and what is written there.
struct RegraSimples {
    QString tabela;           // "TBCARTOES"
    QString contador;         // counter of TBCODIGOS2 for new codes
    QString ordem;            // ORDER BY of the register
    QStringList colunas;      // the editable columns, in tab order (the key is not among them)
    QString colunaNome;       // the description (name): first field, and the one check
    QString mensagemNome = QStringLiteral("Informe o nome do Solicitante"); // when it is empty
    // The pick list.
    QString filtro;           // WHERE of the pick list (sellers: active only)
    QString colunaBusca;      // where a typed answer is looked for first
};

const RegraSimples &regraSimples(CadastroSimples qual);
const QList<CadastroSimples> &todosSimples();

// The columns a member's register writes: its editable fields (never SALDO).
QStringList colunasGravadas(const RegraSimples &m);

// An empty description (name): the member's message.
std::optional<FalhaCadastro> criticarSimples(const RegraSimples &m, const QVariantHash &linha);

// Inserts the new row (key and editable columns) or writes the editable columns of the row of
// `antiga`'s key; committed at once. ErroRegistroAlterado when that row is gone.
void gravarSimples(fb::Conexao &conexao, const RegraSimples &m, const std::optional<QVariantHash> &antiga,
                   const QVariantHash &nova);
// Deletes the row, committed at once; ErroRegistroAlterado when it is already gone.
void excluirSimples(fb::Conexao &conexao, const RegraSimples &m, const QString &cod);

// A cost-centre code as typed in the expense type: filled with "0" on the left to 8; empty stays empty.
QString completarCentro(const QString &codigo);
// The description of a cost centre (empty when there is none with that code).
QString descricaoCentro(fb::Conexao &conexao, const QString &codigo);

// The pick list's query with its parameters: the card list gives each operator its POS at
// this cash box (`caixa`).
QString sqlPesquisaSimples(const RegraSimples &m);
QVariantHash parametrosPesquisaSimples(const RegraSimples &m, const QString &caixa);
