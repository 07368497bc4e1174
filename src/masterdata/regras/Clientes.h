#pragma once

// The customer register's rules apart from its window: the CPF check, the credit limits that
// follow the income, the duplicate checks, the default city and the delete by typed code.

#include "masterdata/regras/RegrasCadastro.h"
#include "platform/Decimal.h"
#include "platform/Firebird.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantHash>

#include <optional>

// CPF: exactly 11 digits whose two check digits match (eleven zeros pass). Anything else,
// a blank inside included, is invalid.
bool CPF(const QString &texto);

// The limits that follow a monthly income: LIMITE = RENDA / 4 x 3 and PRESTACAOMAX = RENDA / 5
// rounded to the cent, a tie going to the even cent. No income gives no limits (they keep theirs).
struct LimitesRenda {
    Decimal limite;
    Decimal prestacaoMax;
};
std::optional<LimitesRenda> limitesDaRenda(std::optional<Decimal> renda);

// The defaults of a new customer (before the income rule is ever run).
inline constexpr int RendaPadrao = 1000;
inline constexpr int LimitePadrao = 500;
inline constexpr int PrestacaoMaxPadrao = 220;

// The general options the register reads: the default city of new customers and the photo folder.
struct OpcoesCliente {
    QString cidade, uf, cep, ibgeUF, ibgeCidade;
    QString pastaFotos;    // PATBIN
    QString tipoCrediario; // TBOPCOES.TIPOCREDIARIO of the workstation's cash box
    bool temCidadePadrao() const { return !ibgeCidade.trimmed().isEmpty(); }
};
// The general options, and the credit model of the cash box `caixa` (Config.dat) when given.
OpcoesCliente lerOpcoesCliente(fb::Conexao &conexao, const QString &caixa = {});

// The address of a customer with exactly this name (the latest registered), or none.
std::optional<QString> enderecoDoHomonimo(fb::Conexao &conexao, const QString &nome);
// Whether a customer already has this CPF (digits as stored).
bool cpfCadastrado(fb::Conexao &conexao, const QString &cpf);

// The columns the register writes. Balances and last-movement dates kept by the database
// (SALDOCC, ULTMOV, ULTMOVCRED, ULTMOVDEB) and DOCNEG are never written back; SALDOCC and TIPO
// are set once, when the customer is created.
QStringList colunasEditadasCliente();
QStringList colunasNovasCliente();

// TBCLIENTES as the register reads it: at most the one customer whose code is `cli` ("00000000"
// when nobody set one), by its key; new codes from the counter "Clientes".
inline const QString SemCliente = QStringLiteral("00000000");
TabelaCadastro tabelaClientes(const QString &cli = SemCliente);

// The till's walk-in customer: the sales documents print "CLIENTE AVULSO" for this code. A new
// database has it registered, so the counter never gives the code to a real customer; the
// register neither deletes it nor renames it.
inline const QString ClienteAvulso = QStringLiteral("00000001");
inline const QString NomeClienteAvulso = QStringLiteral("CLIENTE AVULSO");
// Registers the walk-in customer when its code is free and keeps the counter "Clientes" after it.
void criarClienteAvulso(fb::Conexao &conexao);
// Removes the walk-in row as the creation command made it (name unchanged), so that an imported
// customer 00000001 takes its place in the same transaction; a renamed row stays.
void liberarClienteAvulso(fb::Transacao &t);

// A new customer: registered today, a person, instalment credit, active, the fixed limits
// (not the income rule's), base day "10", no discount, no current-account balance, and the
// default city of the options.
QVariantHash novoCliente(const OpcoesCliente &opcoes, const QDate &hoje);

// The checks before saving, in their order: the name (the only required field), then dates and
// amounts that were typed but are not one. Unreadable input reaches here as its text.
std::optional<FalhaCadastro> criticarCliente(const QVariantHash &linha);

// The phonetic key the customer pick list searches by, from the name as saved.
QString fonemaCliente(const QString &nome);

// A picture file the customer's FOTO can hold: a readable picture whose full path fits the column.
bool fotoAceita(const QString &arquivo);
// The picture shown for a customer without one: branco.bmp in the data folder.
QString fotoPadrao(const QString &pastaDados);

// The typed answer of the delete prompt, filled with "0" on the left to 8 characters, names
// this customer.
bool codigoConfirmaExclusao(const QString &resposta, const QString &cod);
// Deletes the customer and commits. The database refuses a customer with open instalments; the
// walk-in customer is refused here.
void excluirCliente(fb::Conexao &conexao, const QString &cod);

// Photo file of a customer taken by the camera: folder + "/F" + code (".bmp" added by the capture);
// the program's folder when no photo folder is set.
QString baseCapturaFoto(const QString &pastaFotos, const QString &cod);
