/*
 * Turns the operation-type form's values into TBCCOPERACAO rows and back. The kind is stored as
 * one letter through tipoGravado and shown again as a word through tipoMostrado. Nothing in
 * gravarOperacao checks the description, so criticarOperacao has to be asked first. Writing and
 * deleting go through the shared row helpers, keyed on COD.
 */
#include "credit/regras/CCOperacoes.h"

#include "shell/regras/untStringCollection.h"

// Spaces and letter case are dropped: " debito" gives "D", and blank text gives an empty string.
QString tipoGravado(const QString &mostrado)
{
    return mostrado.trimmed().left(1).toUpper();
}

// Blank stays blank, so a row without a kind is not shown as a credit.
QString tipoMostrado(const QString &gravado)
{
    if (gravado.trimmed().isEmpty())
        return {};
    return gravado.trimmed() == QLatin1String("D") ? QStringLiteral("DEBITO") : QStringLiteral("CREDITO");
}

const QStringList &tiposOperacao()
{
    static const QStringList t{QStringLiteral("CREDITO"), QStringLiteral("DEBITO")};
    return t;
}

const QStringList &formasOperacao()
{
    static const QStringList f{QStringLiteral("DINHEIRO"), QStringLiteral("CHEQUE"), QString()};
    return f;
}

// COD is left out because an insert puts it in front of this list, while a change uses it as the
// key.
const QStringList &colunasOperacao()
{
    static const QStringList c{QStringLiteral("DESCRICAO"), QStringLiteral("TIPO"), QStringLiteral("CAIXA"),
                               QStringLiteral("FORMA")};
    return c;
}

std::optional<FalhaCadastro> criticarOperacao(const QVariantHash &linha)
{
    if (linha.value(QStringLiteral("DESCRICAO")).toString().trimmed().isEmpty())
        return FalhaCadastro{QStringLiteral("DESCRICAO"), QStringLiteral("Informe o nome do Solicitante"), {}};
    return std::nullopt;
}

void gravarOperacao(fb::Conexao &conexao, const std::optional<QVariantHash> &antiga, const QVariantHash &nova)
{
    if (!antiga)
        inserirLinha(conexao, QStringLiteral("TBCCOPERACAO"), QStringList{QStringLiteral("COD")} + colunasOperacao(), nova);
    else
        alterarConferindo(conexao, QStringLiteral("TBCCOPERACAO"), QStringLiteral("COD"), colunasOperacao(), {}, *antiga,
                          nova);
}

void excluirOperacao(fb::Conexao &conexao, const QString &cod)
{
    excluirConferindo(conexao, QStringLiteral("TBCCOPERACAO"), QStringLiteral("COD"), {}, {{QStringLiteral("COD"), cod}});
}

QString sqlPesquisaOperacoes()
{
    return QStringLiteral("select * from TBCCOPERACAO order by COD");
}

// Both sides are put in capitals before comparing. An empty answer is a prefix of everything, so
// it finds row 0.
int localizarOperacao(const ModeloConsulta &lista, const QString &resposta)
{
    const QString procurado = StringCollection.ConverterMaiusculas(resposta);
    const int n = lista.rowCount();
    for (int i = 0; i < n; ++i)
        if (StringCollection.ConverterMaiusculas(lista.valor(i, QStringLiteral("DESCRICAO")).toString()).startsWith(procurado))
            return i;
    return -1;
}
