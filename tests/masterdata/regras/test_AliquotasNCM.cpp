/*
 * Checks the path from a user's filter text to the listed products, and the check of a typed NCM
 * against its table. The plain tests cover padding, word splitting and the built statement without
 * a database. The fixture tests run that statement, or conferirNCM, on the rows that
 * AliquotasNCMTeste sets up.
 */
#include "masterdata/regras/AliquotasNCM.h"
#include "support/BancoTeste.h"

#include "ApoioAliquotasNCM.h"

namespace {

TEST(CompletarSituacao, ZerosAEsquerdaAteTres)
{
    const std::pair<const char *, const char *> casos[] = {{"0", "000"}, {"40", "040"}, {"040", "040"}, {"", "000"}, {"101", "101"}};
    for (const auto &[entrada, saida] : casos)
        EXPECT_EQ(completarSituacao(QString::fromUtf8(entrada)), QString::fromUtf8(saida)) << entrada;
}

TEST(ConsultaNCM, PalavrasDemaisOuNenhuma)
{
    // Semicolon, tab and blank all separate words, and the two blanks between C and D give no
    // empty word.
    EXPECT_EQ(palavrasDoFiltro(QStringLiteral("A;B\tC  D")), (QStringList{"A", "B", "C", "D"}));
    FiltroNCM f{QStringLiteral("UM DOIS TRES QUATRO CINCO"), false, true, false};
    EXPECT_EQ(montarConsultaNCM(f).estado, ConsultaNCM::PalavrasDemais);
    f.texto = QStringLiteral(" ;\t ");
    EXPECT_EQ(montarConsultaNCM(f).estado, ConsultaNCM::SemPalavras);
    // The user's text never enters the statement.
    f = {QStringLiteral("D'AGUA"), false, false, false};
    const ConsultaNCM c = montarConsultaNCM(f);
    EXPECT_FALSE(c.sql.contains(QStringLiteral("AGUA")));
    // This mode matches anywhere in the text, hence % on both sides; the apostrophe stays single
    // because the value is bound, not quoted.
    EXPECT_EQ(c.parametros.value(QStringLiteral("P1")).toString(), QStringLiteral("%D'AGUA%"));
}

TEST_F(AliquotasNCMTeste, FiltroListaApenasComEstoque)
{
    struct Caso {
        const char *nome;
        FiltroNCM filtro;
        Codigos esperados;
    };
    // The three flags ask, in order, for a match at the start, a search by words, and products
    // whose NCM is null or empty. In a word search the plain words must all match and those with a
    // minus must not: CALCA;JEANS drops product 7, which has only CALCA.
    const Caso casos[] = {
        {"contem", {"CAMISA", false, false, false}, {"1", "2", "3"}},
        {"comeca", {"CAMISA", true, false, false}, {"1", "2"}},
        {"palavra e exclusao", {"CAMISA -AZUL", false, true, false}, {"2", "3"}},
        {"so exclusao", {"-AZUL", false, true, false}, {"2", "3", "6", "7", "8"}},
        {"ponto e virgula", {"CALCA;JEANS", false, true, false}, {"6"}},
        {"aspas sao dados", {"D'AGUA", false, false, false}, {"8"}},
        {"sem ncm nulo ou branco", {"CAMISA", false, false, true}, {"1", "3"}},
        {"sem ncm por palavras", {"CALCA", false, true, true}, {"6"}},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(listar(c.filtro), c.esperados) << c.nome;
}

TEST_F(AliquotasNCMTeste, NcmConferidoAntesDeAplicar)
{
    EXPECT_EQ(conferirNCM(*db, QString()), QStringLiteral("O NCM não pode ser vazio"));
    EXPECT_EQ(conferirNCM(*db, QStringLiteral("  ")), QStringLiteral("O NCM não pode ser vazio"));
    EXPECT_EQ(conferirNCM(*db, QStringLiteral("99999999")), QStringLiteral("O NCM não é válido"));
    // An empty result means accepted: 62052000 passes because it is in the NCM table, though no
    // product uses it.
    EXPECT_EQ(conferirNCM(*db, QStringLiteral("62052000")), QString());
}

} // namespace
