/*
 * Checks a company's or an accountant's row before it is saved and reports the first failure as a
 * column, a message and an optional hint. The tests run from top to bottom and stop at the first
 * one that fails, so their order decides which message the user sees. Nothing is read from or
 * written to the database.
 */
#include "masterdata/regras/CadastrosFiscais.h"

#include "shell/regras/Rotinas.h"

namespace {

const QString CNPJInvalido = QStringLiteral("CNPJ inválido.");
const QString InformeCNPJValido = QStringLiteral("Informe um CNPJ válido.");

// A column that is absent, null or only blanks comes out as empty text, so all three count as not
// filled in.
QString textoAparado(const QVariantHash &l, const char *coluna) { return l.value(QString::fromLatin1(coluna)).toString().trimmed(); }

} // namespace

std::optional<FalhaCadastro> criticarEmpresa(const QVariantHash &l)
{
    const QString nome = QStringLiteral("NOME_EMPRESA"), cnpjCol = QStringLiteral("CNPJ");
    if (textoAparado(l, "NOME_EMPRESA").isEmpty())
        return FalhaCadastro{nome, QStringLiteral("Informe o Razão Social da empresa"), {}};
    if (textoAparado(l, "CNPJ").isEmpty() && textoAparado(l, "CPF").isEmpty())
        return FalhaCadastro{cnpjCol, QStringLiteral("Informe o CPF ou o CNPJ da empresa"), {}};
    if (textoAparado(l, "ENDERECO").isEmpty())
        return FalhaCadastro{QStringLiteral("ENDERECO"), QStringLiteral("Informe o Endereço da empresa"), {}};
    // Every company needs its CNPJ, also one that has an owner's CPF.
    const QString cnpj = somenteDigitos(textoAparado(l, "CNPJ"));
    // The length is tested before ValidarCNPJ is called. Fourteen zeros are refused by name
    // because they satisfy the check-digit arithmetic.
    if (cnpj.size() < 14 || cnpj == QStringLiteral("00000000000000") || !ValidarCNPJ(cnpj))
        return FalhaCadastro{cnpjCol, CNPJInvalido, InformeCNPJValido};
    if (textoAparado(l, "IE").isEmpty())
        return FalhaCadastro{nome, QStringLiteral("Informe a inscrição estadual"), {}};
    return std::nullopt;
}

std::optional<FalhaCadastro> criticarContador(const QVariantHash &l)
{
    const QString nome = QStringLiteral("NOME");
    if (textoAparado(l, "NOME").isEmpty())
        return FalhaCadastro{nome, QStringLiteral("Informe o nome do contador"), {}};
    // Either number is enough here, and its digits are not verified, unlike the company's CNPJ.
    if (textoAparado(l, "CNPJ").isEmpty() && textoAparado(l, "CPF").isEmpty())
        return FalhaCadastro{QStringLiteral("CNPJ"), QStringLiteral("Informe o CPF ou o CNPJ do contador"), {}};
    if (textoAparado(l, "CRC").isEmpty())
        return FalhaCadastro{nome, QStringLiteral("Informe o CRC do contador"), {}};
    return std::nullopt;
}
