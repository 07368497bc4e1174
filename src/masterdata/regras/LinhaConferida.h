#pragma once

// Writes of one register row, each in its own transaction committed at once, that never
// overwrite unseen what another workstation changed since the row was read.

#include "masterdata/regras/RegrasCadastro.h"
#include "platform/Firebird.h"

#include <QString>
#include <QStringList>
#include <QVariantHash>

// What the shop is told when a row changed or vanished under its edit.
inline const QString MensagemRegistroAlterado = QStringLiteral("O registro foi alterado ou excluído em outra estação.");

// The row was changed or removed by another workstation since it was read: nothing was written.
class ErroRegistroAlterado : public fb::Erro {
public:
    ErroRegistroAlterado() : fb::Erro(MensagemRegistroAlterado) {}
};

// Two values of one column are the same: NULL and an empty text are; texts ignore trailing
// blanks (CHAR columns); decimals and dates by value.
bool mesmoValor(const QVariant &a, const QVariant &b);

// Inserts the row with `colunas` (the key among them) and commits.
void inserirLinha(fb::Conexao &conexao, const QString &tabela, const QStringList &colunas, const QVariantHash &linha);

// Sets `colunas` to their values in `nova` on the row whose key and every column of
// `conferidas` still hold their values in `antiga`, and commits. ErroRegistroAlterado when no
// such row is left.
void alterarConferindo(fb::Conexao &conexao, const QString &tabela, const QString &chave, const QStringList &colunas,
                       const QStringList &conferidas, const QVariantHash &antiga, const QVariantHash &nova);

// Deletes the row whose key and every column of `conferidas` still hold their values in
// `antiga`, and commits. ErroRegistroAlterado when no such row is left.
void excluirConferindo(fb::Conexao &conexao, const QString &tabela, const QString &chave, const QStringList &conferidas,
                       const QVariantHash &antiga);

// Writes only those of `colunas` whose value in `nova` differs from `antiga` (what this edit
// changed), on the row of the key, and commits; the other columns keep whatever another
// workstation wrote meanwhile. ErroRegistroAlterado when the row is gone. Returns the columns
// written.
QStringList alterarMudadas(fb::Conexao &conexao, const QString &tabela, const QString &chave, const QStringList &colunas,
                           const QVariantHash &antiga, const QVariantHash &nova);
// The same two on the caller's transaction: the caller commits.
void alterarConferindo(fb::Transacao &t, const QString &tabela, const QString &chave, const QStringList &colunas,
                       const QStringList &conferidas, const QVariantHash &antiga, const QVariantHash &nova);
QStringList alterarMudadas(fb::Transacao &t, const QString &tabela, const QString &chave, const QStringList &colunas,
                           const QVariantHash &antiga, const QVariantHash &nova);
