/*
 * Checks which complaint criticarEmpresa and criticarContador return for a row of column values.
 * Each company case in the table starts from a valid row and replaces one column; the result is
 * empty when the row passes, otherwise it carries the message lines and a column name. The
 * accountant test changes a single row step by step, so its statements depend on their order.
 */
#include "masterdata/regras/CadastrosFiscais.h"

#include <gtest/gtest.h>

namespace {

// The CNPJ has correct check digits: the weighted sums 102 and 120 leave 3 and 10 modulo 11,
// giving 11 - 3 = 8 and 11 - 10 = 1. A replacement must keep this true, or the case that should
// pass is refused.
QVariantHash empresaValida()
{
    return {{QStringLiteral("NOME_EMPRESA"), QStringLiteral("LOJA MODELO LTDA")},
            {QStringLiteral("CNPJ"), QStringLiteral("11222333000181")},
            {QStringLiteral("ENDERECO"), QStringLiteral("RUA A")},
            {QStringLiteral("IE"), QStringLiteral("123456")}};
}

TEST(CriticarEmpresa, CasosNaOrdem)
{
    // A null mensagem marks a row that must pass. Fourteen zeros satisfy the check-digit sums, so
    // that CNPJ needs a refusal of its own.
    struct Caso {
        const char *nome;
        const char *coluna, *valor;
        const char *mensagem, *segunda, *foco;
    } casos[] = {
        {"valida", "IM", "", nullptr, nullptr, nullptr},
        {"sem razao social", "NOME_EMPRESA", "  ", "Informe o Razão Social da empresa", "", "NOME_EMPRESA"},
        {"sem endereco", "ENDERECO", "", "Informe o Endereço da empresa", "", "ENDERECO"},
        {"cnpj curto", "CNPJ", "1122233300018", "CNPJ inválido.", "Informe um CNPJ válido.", "CNPJ"},
        {"cnpj zeros", "CNPJ", "00000000000000", "CNPJ inválido.", "Informe um CNPJ válido.", "CNPJ"},
        {"digito errado", "CNPJ", "11222333000182", "CNPJ inválido.", "Informe um CNPJ válido.", "CNPJ"},
        {"sem inscricao", "IE", " ", "Informe a inscrição estadual", "", "NOME_EMPRESA"},
    };
    for (const Caso &c : casos) {
        QVariantHash l = empresaValida();
        l.insert(QString::fromLatin1(c.coluna), QString::fromUtf8(c.valor));
        const auto falha = criticarEmpresa(l);
        if (!c.mensagem) {
            EXPECT_FALSE(falha) << c.nome;
            continue;
        }
        ASSERT_TRUE(falha) << c.nome;
        EXPECT_EQ(falha->linha1, QString::fromUtf8(c.mensagem)) << c.nome;
        EXPECT_EQ(falha->linha2, QString::fromUtf8(c.segunda)) << c.nome;
        EXPECT_EQ(falha->coluna, QString::fromLatin1(c.foco)) << c.nome;
    }
    // Only a CPF passes the CPF-or-CNPJ check and is refused by the CNPJ check.
    QVariantHash soCpf = empresaValida();
    soCpf.remove(QStringLiteral("CNPJ"));
    soCpf.insert(QStringLiteral("CPF"), QStringLiteral("12345678909"));
    EXPECT_EQ(criticarEmpresa(soCpf)->linha1, QStringLiteral("CNPJ inválido."));
    soCpf.remove(QStringLiteral("CPF"));
    EXPECT_EQ(criticarEmpresa(soCpf)->linha1, QStringLiteral("Informe o CPF ou o CNPJ da empresa"));
}

TEST(CriticarContador, CasosNaOrdem)
{
    QVariantHash l{{QStringLiteral("NOME"), QStringLiteral("JOSE")}, {QStringLiteral("CPF"), QStringLiteral("1")}};
    auto falha = criticarContador(l);
    ASSERT_TRUE(falha);
    EXPECT_EQ(falha->linha1, QStringLiteral("Informe o CRC do contador"));
    EXPECT_EQ(falha->coluna, QStringLiteral("NOME"));
    l.insert(QStringLiteral("CRC"), QStringLiteral("12345"));
    // A CPF of just 1 is enough here: unlike the company's CNPJ, its digits are not checked.
    EXPECT_FALSE(criticarContador(l));
    l.remove(QStringLiteral("CPF"));
    EXPECT_EQ(criticarContador(l)->linha1, QStringLiteral("Informe o CPF ou o CNPJ do contador"));
    // The CPF is still missing at this point, so getting the name message shows that NOME is
    // checked before the document.
    l.insert(QStringLiteral("NOME"), QString());
    EXPECT_EQ(criticarContador(l)->linha1, QStringLiteral("Informe o nome do contador"));
}

} // namespace
