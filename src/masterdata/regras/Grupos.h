#pragma once

// Product groups (TBGRUPO) and subgroups (TBSUBGRUPO) as their registers write them: a change or
// a deletion names every old value, so a row changed elsewhere since it was read is left alone and
// the register says so.

#include "masterdata/regras/LinhaConferida.h"

#include <optional>

inline const QString ContadorGrupos = QStringLiteral("GRUPOS");
inline const QString ContadorSubGrupos = QStringLiteral("GRUPOSSUB");

// Every column of each table, the key first.
const QStringList &colunasGrupo();     // COD, DESCRICAO
const QStringList &colunasSubGrupo();  // COD, GRUPO, DESCRICAO

// The only check of both registers: a name ("Informe o nome do Solicitante").
std::optional<FalhaCadastro> criticarGrupo(const QVariantHash &linha);

// Inserts the new row (all its columns) or changes the row read as `antiga`; committed at once.
// ErroRegistroAlterado when `antiga` no longer stands in the database.
void gravarGrupo(fb::Conexao &conexao, const std::optional<QVariantHash> &antiga, const QVariantHash &nova);
void excluirGrupo(fb::Conexao &conexao, const QVariantHash &antiga);
void gravarSubGrupo(fb::Conexao &conexao, const std::optional<QVariantHash> &antiga, const QVariantHash &nova);
void excluirSubGrupo(fb::Conexao &conexao, const QVariantHash &antiga);
