#pragma once

// Seven small code tables of the shop (sellers, card operators, cost centres, balance centres,
// expense types, production expense types, cash boxes): one register family and one pick-list family, each
// member one row of data.

#include "masterdata/regras/LinhaConferida.h"
#include "platform/ModeloConsulta.h"

#include <QList>
#include <QPair>

#include <optional>

enum class CadastroSimples { Vendedores, Cartoes, CentroCustos, CentroSaldos, TipoDespesa, PrdTipos, Caixas };

enum class TipoCampoSimples {
    Texto,      // upper case
    Inteiro,    // days: "00 Dias"
    Percentual, // NUMERIC(18,3): "0.00%"
    Marca,      // check box, "S" ticked, "N" clear
};

// One editable field of a member: the column, its caption, what it holds, its width in
// characters, its hint and the title bar it stands under (index into `titulos`).
struct CampoSimples {
    QString coluna;
    QString rotulo;
    TipoCampoSimples tipo = TipoCampoSimples::Texto;
    int largura = 20;
    QString dica;
    int painel = 0;
};

struct MembroSimples {
    // The register.
    QString classe;           // "TfrmCadCartoes"
    QString tabela;           // "TBCARTOES"
    QString contador;         // counter of TBCODIGOS2 for new codes
    QString caption;
    QString ordem;            // ORDER BY of the register
    QStringList titulos;      // the title bars, top to bottom
    QList<CampoSimples> campos; // the editable fields, in tab order (the key is not among them)
    QString colunaNome;       // the description (name): first field, and the one check
    QString mensagemNome = QStringLiteral("Informe o nome do Solicitante"); // when it is empty
    // The pick list (none when empty).
    QString classePesquisa;   // "TfrmPesCartao"
    QString captionPesquisa;
    QString filtro;           // WHERE of the pick list (sellers: active only)
    QList<QPair<QString, QString>> colunasGrade; // column, title
    QString colunaBusca;      // where a typed answer is looked for first
};

const MembroSimples &membroSimples(CadastroSimples qual);
const QList<CadastroSimples> &todosSimples();

// The columns a member's register writes: its editable fields (never SALDO).
QStringList colunasGravadas(const MembroSimples &m);

// An empty description (name): the member's message.
std::optional<FalhaCadastro> criticarSimples(const MembroSimples &m, const QVariantHash &linha);

// Inserts the new row (key and editable columns) or writes the editable columns of the row of
// `antiga`'s key; committed at once. ErroRegistroAlterado when that row is gone.
void gravarSimples(fb::Conexao &conexao, const MembroSimples &m, const std::optional<QVariantHash> &antiga,
                   const QVariantHash &nova);
// Deletes the row, committed at once; ErroRegistroAlterado when it is already gone.
void excluirSimples(fb::Conexao &conexao, const MembroSimples &m, const QString &cod);

// A cost-centre code as typed in the expense type: filled with "0" on the left to 8; empty stays empty.
QString completarCentro(const QString &codigo);
// The description of a cost centre (empty when there is none with that code).
QString descricaoCentro(fb::Conexao &conexao, const QString &codigo);

// The pick list's query with its parameters: the card list gives each operator its POS at
// this cash box (`caixa`).
QString sqlPesquisaSimples(const MembroSimples &m);
QVariantHash parametrosPesquisaSimples(const MembroSimples &m, const QString &caixa);
