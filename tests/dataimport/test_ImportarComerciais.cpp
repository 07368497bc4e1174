/*
 * Imports products from the dBase file ESTOQUE.DBF in the "Comerciais" folder beside the data
 * folder. The one test runs the import twice, first without the file and then with four rows that
 * cover a normal product, a code collision, a rounding case and a deleted record. It then checks
 * the stored rows, the log and the position of the code counter.
 */
#include "support/TabelasFonte.h"

#include "dataimport/regras/ImportarDados.h"
#include "dataimport/untImportarQuirno.h"
#include "shell/untPrincipal.h"
#include "support/BancoTeste.h"

#include "dataimport/regras/ApoioImportarDados.h"

#include <QDir>

// New codes from the counter, one per row even for a refused row; accents taken out; stock as
// the opening movement.
TEST_F(ImportarDadosTeste, EstoqueDbaseDosComerciais)
{
    // PastaDadosFixa is static and outlives the test, so its value is kept here and put back after
    // the second import. Pointing it to "Data" makes pastaComerciais() yield the sibling folder.
    const QString anterior = TfrmPrincipal::PastaDadosFixa;
    TfrmPrincipal::PastaDadosFixa = QDir(pasta.path()).filePath(QStringLiteral("Data"));
    const QString comerciais = pastaComerciais();
    EXPECT_TEXTO(comerciais, QDir(pasta.path()).filePath(QStringLiteral("Comerciais")));
    const ResultadoImportacao ausente = ImportarDados::produtosComerciais(*db, comerciais, registrar());
    EXPECT_FALSE(ausente.completa);
    EXPECT_TRUE(texto().contains(QStringLiteral("Arquivo não encontrado: ESTOQUE.DBF"))) << qPrintable(texto());
    // A missing file must not use up a code: the counter is still at 0.
    EXPECT_TEXTO(valor(QStringLiteral("SELECT COD FROM TBCODIGOS2 WHERE TABELA = 'PRODUTOS'")), QStringLiteral("0"));

    ASSERT_TRUE(QDir(pasta.path()).mkdir(QStringLiteral("Comerciais")));
    // The file name is in lower case although the message above spells it in capitals, so the
    // lookup must not depend on case. The final {3} is a zero-based index that marks the fourth
    // row, APAGADO, as deleted.
    escreverDbase(comerciais, QStringLiteral("estoque.dbf"),
                  {{"CODIGO", 'C', 5}, {"REFERENCIA", 'C', 14}, {"DESCRICAO", 'C', 45}, {"PRECO", 'N', 12, 2},
                   {"CUSTOCOMPR", 'N', 12, 4}, {"QTD_ATUAL", 'N', 10, 3}, {"QTD_MINIM", 'N', 10, 0}},
                  {{"1", "7891000000011", QStringLiteral("CAFÉ TORRADO"), "12.90", "8.1255", "12", "2"},
                   {"2", "7891000000022", QStringLiteral("OCUPA O CÓDIGO 2"), "1", "1", "0", "0"},
                   {"3", "7891000000033", QStringLiteral("CAFÉ TORRADO"), "12.90", "8.1245", "0", "2"},
                   {"4", "7891000000044", QStringLiteral("APAGADO"), "1", "1", "1", "0"}},
                  QStringLiteral("LDID/87"), {3});
    // Occupies the code that row 2 will draw, which forces that row to be refused.
    executar(QStringLiteral("INSERT INTO TBPRODUTOS (COD, DESCRICAO) VALUES ('00000002', 'JA EXISTIA')"));
    log.clear();
    const ResultadoImportacao r = ImportarDados::produtosComerciais(*db, comerciais, registrar());
    TfrmPrincipal::PastaDadosFixa = anterior;
    EXPECT_TRUE(r.completa) << qPrintable(texto());
    EXPECT_EQ(r.importados, 2);
    EXPECT_EQ(r.rejeitados, 1);
    // The cost is cut to three decimals with the half going up: 8.1255 gives 8.126, and 8.1245 in
    // the next check gives 8.125, where rounding to even would give 8.124.
    EXPECT_TEXTO(valor(QStringLiteral("SELECT DESCRICAO || '|' || DESCABREV || '|' || BARRAS || '|' || PRECO || '|' || CUSTO || '|' "
                                   "|| ESTUSO || '|' || ESTOQUEMIN || '|' || UNIDADE FROM TBPRODUTOS WHERE COD = '00000001'")),
              QStringLiteral("CAFE TORRADO|CAFE TORRADO|7891000000011|12.900|8.126|12.000|2.000|UNIDADE"));
    EXPECT_TEXTO(valor(QStringLiteral("SELECT DESCRICAO || '|' || CUSTO FROM TBPRODUTOS WHERE COD = '00000003'")),
              QStringLiteral("CAFE TORRADO|8.125"));
    EXPECT_TEXTO(valor(QStringLiteral("SELECT DESCRICAO FROM TBPRODUTOS WHERE COD = '00000002'")), QStringLiteral("JA EXISTIA"));
    EXPECT_TRUE(texto().contains(QStringLiteral("linha 2, código \"7891000000022\""))) << qPrintable(texto());
    // Row 2 used up its code despite being refused, while the deleted row drew none, hence 3.
    EXPECT_TEXTO(valor(QStringLiteral("SELECT COD FROM TBCODIGOS2 WHERE TABELA = 'PRODUTOS'")), QStringLiteral("3"));
    // 00000002 is absent because the row inserted by hand was given no ATIVO.
    EXPECT_TEXTO(valor(QStringLiteral("SELECT LIST(COD) FROM (SELECT COD FROM TBPRODUTOS WHERE ATIVO = 'S' ORDER BY COD)")),
                 QStringLiteral("00000001,00000003"));
}
