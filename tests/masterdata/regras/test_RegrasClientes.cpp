/*
 * Checks the customer rules: the CPF digits, the limits worked out from an income and the code
 * typed to confirm a deletion run as plain functions. The rest run on a test database, where each
 * case prepares its rows with direct SQL and then calls the rule under test.
 */
#include "masterdata/regras/Clientes.h"
#include "platform/Ambiente.h"
#include "support/BancoTeste.h"

#include <QDir>

TEST(RegrasCliente, CPF)
{
    struct Caso {
        const char *cpf;
        bool valido;
    };
    // 12345678909 is right because the first weighted sum, 210, leaves 1 by 11, and a remainder
    // below 2 gives digit 0; the second, 255, leaves 2 and gives 9. A blank among the digits is
    // refused even though the length is eleven.
    const Caso casos[] = {
        {"12345678909", true},  {"12345678900", false}, {"00000000000", true}, {"1234567890", false},
        {"123456789091", false}, {"123 5678909", false}, {"", false},          {"52998224725", true},
        {"52998224726", false},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(CPF(QString::fromLatin1(c.cpf)), c.valido) << c.cpf;
}

TEST(RegrasCliente, LimitesDaRenda)
{
    struct Caso {
        const char *renda, *limite, *prestacao;
    };
    // The limit is 75% of the income to three places and the largest instalment 20% to two:
    // 1234.56 gives 925.920 and 246.912, cut to 246.91.
    const Caso casos[] = {
        {"1000", "750.000", "200.00"},
        {"1234.56", "925.920", "246.91"},
        {"1.125", "0.844", "0.22"},  // 0.225: the tie goes to the even cent
        {"1.175", "0.881", "0.24"},  // 0.235 goes up to the even cent
        {"0", "0.000", "0.00"},
    };
    for (const Caso &c : casos) {
        const auto l = limitesDaRenda(Decimal::deTexto(QString::fromLatin1(c.renda)));
        ASSERT_TRUE(l) << c.renda;
        EXPECT_EQ(l->limite.texto(3), QString::fromLatin1(c.limite)) << c.renda;
        EXPECT_EQ(l->prestacaoMax.texto(2), QString::fromLatin1(c.prestacao)) << c.renda;
    }
    // An emptied income leaves the limits as they are.
    EXPECT_FALSE(limitesDaRenda(std::nullopt));
}

TEST(RegrasCliente, CodigoDigitadoParaExcluir)
{
    EXPECT_TRUE(codigoConfirmaExclusao(QStringLiteral("4140"), QStringLiteral("00004140")));
    EXPECT_TRUE(codigoConfirmaExclusao(QStringLiteral("00004140"), QStringLiteral("00004140")));
    EXPECT_FALSE(codigoConfirmaExclusao(QStringLiteral("4141"), QStringLiteral("00004140")));
    // Filling an empty answer with zeros would make it equal 00000000, so an empty answer must be
    // refused on its own.
    EXPECT_FALSE(codigoConfirmaExclusao(QString(), QStringLiteral("00000000")));
}

class ClientesBanco : public BancoTeste {};

TEST_F(ClientesBanco, HomonimoECpfRepetido)
{
    executar(QStringLiteral("INSERT INTO TBCLIENTES (COD, NOME, ENDERECO, CPF) VALUES ('00000001', 'JOSE D''ARC', 'RUA A, 1', '12345678909')"));
    executar(QStringLiteral("INSERT INTO TBCLIENTES (COD, NOME, ENDERECO) VALUES ('00000002', 'JOSE D''ARC', 'RUA B, 2')"));
    // Of two customers with this name, the address expected is that of 00000002.
    EXPECT_EQ(enderecoDoHomonimo(*db, QStringLiteral("JOSE D'ARC")), QStringLiteral("RUA B, 2"));
    EXPECT_FALSE(enderecoDoHomonimo(*db, QStringLiteral("JOSE D'AR")));
    // The name must match whole, and "%" is not a wildcard.
    EXPECT_FALSE(enderecoDoHomonimo(*db, QStringLiteral("JOSE D'ARC%")));
    EXPECT_TRUE(cpfCadastrado(*db, QStringLiteral("12345678909")));
    EXPECT_FALSE(cpfCadastrado(*db, QStringLiteral("12345678900")));
}

TEST_F(ClientesBanco, ExcluirRecusadoComParcelaEmAberto)
{
    executar(QStringLiteral("INSERT INTO TBCLIENTES (COD, NOME) VALUES ('00004140', 'ANA')"));
    executar(QStringLiteral("INSERT INTO TBCREDIARIO (COD, CLIENTE, VALOR, PAGO) VALUES ('00000001', '00004140', 10, 'N')"));
    // One unpaid instalment is enough to block the deletion; once PAGO is 'S' the same call
    // succeeds.
    EXPECT_THROW(excluirCliente(*db, QStringLiteral("00004140")), fb::Erro);
    executar(QStringLiteral("UPDATE TBCREDIARIO SET PAGO = 'S'"));
    excluirCliente(*db, QStringLiteral("00004140"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBCLIENTES")), QStringLiteral("0"));
}

TEST_F(ClientesBanco, OpcoesDaCidadePadrao)
{
    EXPECT_FALSE(lerOpcoesCliente(*db).temCidadePadrao());
    // An UPDATE is enough because the options row already exists in the test database.
    executar(QStringLiteral("UPDATE TBOPCOESGERAIS SET PADRAO_CIDADE = 'FORTALEZA', PADRAO_UF = 'CE', PADRAO_CEP = '60000000', "
                            "IBGEUF = '23', IBGECIDADE = '2304400', PATBIN = '/opt/fotos'"));
    const OpcoesCliente o = lerOpcoesCliente(*db);
    EXPECT_TRUE(o.temCidadePadrao());
    EXPECT_EQ(o.cidade, QStringLiteral("FORTALEZA"));
    EXPECT_EQ(o.ibgeCidade, QStringLiteral("2304400"));
    // The result is the folder plus "F" and the code, without an extension. An empty folder falls
    // back to the program's own.
    EXPECT_EQ(baseCapturaFoto(o.pastaFotos, QStringLiteral("00000042")), QStringLiteral("/opt/fotos/F00000042"));
    EXPECT_EQ(baseCapturaFoto(QString(), QStringLiteral("00000042")),
              QDir(Ambiente::pastaPrograma()).filePath(QStringLiteral("F00000042")));
}
