/*
 * Checks, saves and deletes the rows of TBGRUPO and TBSUBGRUPO, which differ here only in table
 * name and column list. Both saves go through gravar, which inserts when there is no earlier row
 * and otherwise updates against the row as it was read. The caller runs criticarGrupo beforehand,
 * as no save calls it.
 */
#include "masterdata/regras/Grupos.h"

namespace {

const QString CodGrupo = QStringLiteral("COD");

// The column list must begin with COD: mid(1) drops that first entry so that an update never
// writes the key, while the full list is still handed over with the old row.
void gravar(fb::Conexao &conexao, const QString &tabela, const QStringList &colunas,
            const std::optional<QVariantHash> &antiga, const QVariantHash &nova)
{
    if (!antiga)
        inserirLinha(conexao, tabela, colunas, nova);
    else
        alterarConferindo(conexao, tabela, CodGrupo, colunas.mid(1), colunas, *antiga, nova);
}

} // namespace

const QStringList &colunasGrupo()
{
    static const QStringList c{QStringLiteral("COD"), QStringLiteral("DESCRICAO")};
    return c;
}

const QStringList &colunasSubGrupo()
{
    // COD stays first because gravar relies on it; GRUPO is written like any other column, so an
    // edit can move a subgroup to another group.
    static const QStringList c{QStringLiteral("COD"), QStringLiteral("GRUPO"), QStringLiteral("DESCRICAO")};
    return c;
}

std::optional<FalhaCadastro> criticarGrupo(const QVariantHash &linha)
{
    // A description of blanks only is refused like a missing one.
    if (linha.value(QStringLiteral("DESCRICAO")).toString().trimmed().isEmpty())
        return FalhaCadastro{QStringLiteral("DESCRICAO"), QStringLiteral("Informe o nome do Solicitante"), {}};
    return std::nullopt;
}

void gravarGrupo(fb::Conexao &conexao, const std::optional<QVariantHash> &antiga, const QVariantHash &nova)
{
    gravar(conexao, QStringLiteral("TBGRUPO"), colunasGrupo(), antiga, nova);
}

void excluirGrupo(fb::Conexao &conexao, const QVariantHash &antiga)
{
    // Takes the whole row as it was read, not just its code, so antiga must hold every column of
    // the list.
    excluirConferindo(conexao, QStringLiteral("TBGRUPO"), CodGrupo, colunasGrupo(), antiga);
}

void gravarSubGrupo(fb::Conexao &conexao, const std::optional<QVariantHash> &antiga, const QVariantHash &nova)
{
    gravar(conexao, QStringLiteral("TBSUBGRUPO"), colunasSubGrupo(), antiga, nova);
}

void excluirSubGrupo(fb::Conexao &conexao, const QVariantHash &antiga)
{
    excluirConferindo(conexao, QStringLiteral("TBSUBGRUPO"), CodGrupo, colunasSubGrupo(), antiga);
}
