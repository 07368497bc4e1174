#include "shell/regras/CriarBanco.h"
#include "support/BancoTeste.h"

#include <QDir>

// The creation command fills the public code tables from the reference files, so a new
// installation can pick a municipality, an NCM, a CFOP or a CST on its first day.
class Referencias : public BancoTeste {};

TEST_F(Referencias, CarregaOsArquivosReais)
{
    const QString pastaRef = QDir(pastaShared()).filePath(QStringLiteral("refdata"));
    const auto carregadas = carregarRefdata(*db, pastaRef);
    QHash<QString, int> porTabela;
    for (const auto &[tabela, linhas] : carregadas)
        porTabela.insert(tabela, linhas);
    EXPECT_EQ(porTabela.value(QStringLiteral("IBGE_UF_ESTADO")), 27);
    EXPECT_EQ(porTabela.value(QStringLiteral("IBGE_MUNICIPIOS")), 5571);
    EXPECT_EQ(porTabela.value(QStringLiteral("NCM")), 10515);
    EXPECT_EQ(porTabela.value(QStringLiteral("CFOP")), 619);
    EXPECT_EQ(porTabela.value(QStringLiteral("CST_PIS_COFINS")), 33);

    // Codes keep their leading zeros; the longest NCM descriptions fit; ids are given.
    EXPECT_EQ(valor(QStringLiteral("SELECT MIN(ID) FROM NCM WHERE NCMCOD = '01012100'")).isEmpty(), false);
    EXPECT_EQ(valor(QStringLiteral("SELECT MAX(CHAR_LENGTH(DESCRICAO)) FROM NCM")).toInt(), 500);
    EXPECT_EQ(valor(QStringLiteral("SELECT DESCRICAO FROM CST_PIS_COFINS WHERE ID = '01'")),
              QStringLiteral("Operação Tributável com Alíquota Básica"));
    EXPECT_EQ(valor(QStringLiteral("SELECT ESTORNO FROM CFOP WHERE CFOP = '5102'")), QStringLiteral("S"));
    EXPECT_EQ(valor(QStringLiteral("SELECT E.UF FROM IBGE_MUNICIPIOS M JOIN IBGE_UF_ESTADO E "
                                   "ON E.CODIGO_UF_IBGE = M.COD_UF_IBGE WHERE M.COD_MUN_IBGE = '5208707'")),
              QStringLiteral("GO"));
}
