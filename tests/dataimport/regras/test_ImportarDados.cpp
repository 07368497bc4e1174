/*
 * Tests the import of an older program's Paradox tables into the new database. The tests write
 * small source tables into the fixture's folder with escreverParadox, run an ImportarDados routine
 * over that folder, and check the returned counts, the stored rows and the log lines. Rows carry
 * no column names: their values pair with the column list by position, so a list and the rows
 * built for it must change together. Stored rows are read back through valor as text, often
 * several columns joined into one string. Several tests end with gerarCodigo, which must give the
 * code right after the highest one imported.
 */
#include "support/TabelasFonte.h"

#include "dataimport/regras/ImportarDados.h"
#include "masterdata/regras/Clientes.h"
#include "shell/regras/Codigos.h"
#include "support/BancoTeste.h"

#include "ApoioImportarDados.h"

#include <QDir>
#include <QFile>

namespace {

// Each entry is a column name, a Paradox type letter and, for 'A' text, a width. The order must
// match the values returned by produto, since nothing else ties a value to its column.
const std::vector<CampoFonte> CamposProdutos = {
    {"COD_PROD", 'A', 14}, {"DESCRICAO", 'A', 50}, {"UND_VEND", 'A', 6}, {"EST_UND_VEND", 'N'}, {"EST_BAIXO", 'N'},
    {"PRECO_COMP", '$'},   {"PRECO_VENDA", '$'},   {"DESC_ABREV", 'A', 33}, {"LUCRO", 'N'}, {"BARCODE", 'A', 14},
    {"REFERENCIA", 'A', 15}, {"NFAB", 'A', 25},    {"GRUPO", 'A', 20}};

// The defaults describe a product with zero stock and no group. Tests that need an opening
// movement or a group pass their own values.
LinhaFonte produto(const QString &cod, const QString &descricao, QVariant estoque = 0, QVariant grupo = QVariant())
{
    // The fixed values differ from each other so that a swapped column shows up in the result:
    // cost 2.675, price 19.99, margin 35.5. The cost has three decimals, so rounding to cents
    // would be noticed. DESC_ABREV gets its own prefix to tell it apart from the description.
    return {cod, descricao, "UN", estoque, 2, 2.675, 19.99, QStringLiteral("APLICACAO ") + descricao, 35.5,
            "7891000100103", "REF-" + cod.right(3), "FAB1", grupo};
}

// Some source names do not match the target column they feed: TIPO ends up in PESSOA, CREDIARIO in
// TIPO and FILIACAO in MAE. The order here must match the values in cliente.
const std::vector<CampoFonte> CamposClientes = {
    {"COD_CLI", 'A', 6},   {"NOME", 'A', 40},      {"ENDERECO", 'A', 40},   {"BAIRRO", 'A', 40},
    {"CIDADE", 'A', 20},   {"UF", 'A', 15},        {"CEP", 'A', 8},         {"RG", 'A', 15},
    {"CPF_CGC", 'A', 14},  {"TIPO", 'A', 10},      {"FILIACAO", 'A', 60},   {"NASCIMENTO", 'D'},
    {"D_CADASTRO", 'D'},   {"PROFISSAO", 'A', 30}, {"LOCAL_TRAB", 'A', 30}, {"REF_PES", 'A', 40},
    {"FONE_RES", 'A', 11}, {"FONE_CEL", 'A', 11},  {"FONE_TRAB", 'A', 11},  {"OBS", 'M'},
    {"ORG_EMIS", 'A', 10}, {"DATA_EMIS", 'D'},     {"SITUACAO", 'A', 15},   {"LIM_CREDITO", '$'},
    {"APELIDO", 'A', 15},  {"CREDIARIO", 'A', 20}, {"NAURALIDADE", 'A', 20}};

// Only the code and the name, which ends in the code, vary between customers. A stored name
// therefore shows which source row it came from.
LinhaFonte cliente(const QString &cod)
{
    // The accents, the semicolon and the quotes must come through the import unchanged. The
    // district is longer than 20 characters on purpose, though its source column holds 40, to show
    // the cut made on the way to the target. The null work phone covers an empty optional field.
    return {cod, QStringLiteral("Conceição Ñandú ") + cod, "RUA DAS FLORES, 10", QStringLiteral("JARDIM DAS ACÁCIAS DO NORTE"),
            "ARACAJU", "SE", "49000000", "1234567", "12345678901", "FISICA", "MARIA", QDate(1980, 5, 17),
            QDate(2001, 2, 3), "PROFESSORA", "ESCOLA", "VIZINHA", "7932110000", "79999990000", QVariant(),
            QStringLiteral("Cliente desde 2001; \"boa pagadora\""), "SSP", QDate(1998, 1, 1), "NORMAL", 500.0, "CEÇA",
            "CREDIARIO", "ARACAJU"};
}

} // namespace

// Codes from characters 6 to 13; a code that gives no key and a repeated code are refused and
// named, the rest goes in; stock arrives as the opening movement; the counter follows the codes.
TEST_F(ImportarDadosTeste, ProdutosDoParadox)
{
    const QString longa = QStringLiteral("CHOCOLATE EM PO SOLUVEL 400 GRAMAS PACOTE"); // 41 characters
    // The key drops the first five characters and the last one: 00000123456789 gives 12345678 and
    // 00000200000029 gives 20000002. Row 2 is too short to reach character 6. Row 7 differs from
    // row 1 only in the dropped prefix, so it yields 12345678 again. The row order matters because
    // the log names refused rows by position.
    escreverParadox(pasta.path(), QStringLiteral("Produtos.DB"), CamposProdutos,
                    {produto("00000123456789", QStringLiteral("CAFÉ TORRADO"), 12),
                     produto("12345", QStringLiteral("SEM CODIGO")),
                     produto("00000200000029", longa),
                     produto("00000200000039", QStringLiteral("ARROZ"), -2),
                     produto("00000200000049", QStringLiteral("FEIJAO")),
                     produto("00000200000059", QStringLiteral("MILHO")),
                     produto("99999123456789", QStringLiteral("REPETIDO"), 5),
                     produto("00000200000089", QStringLiteral("SAL"))});
    const ResultadoImportacao r = ImportarDados::produtos(*db, pasta.path(), registrar());
    // Refused rows do not make the import incomplete; completa stays true as long as the source
    // was read through.
    EXPECT_TRUE(r.completa) << qPrintable(texto());
    EXPECT_EQ(r.importados, 6) << qPrintable(texto());
    EXPECT_EQ(r.rejeitados, 2);
    EXPECT_TEXTO(valor(QStringLiteral("SELECT COUNT(*) FROM TBPRODUTOS")), QStringLiteral("6"));
    EXPECT_TEXTO(valor(QStringLiteral("SELECT DESCRICAO FROM TBPRODUTOS WHERE COD = '12345678'")), QStringLiteral("CAFÉ TORRADO"));
    // The stock of 12 must agree in three places: ESTUSO, ESTOQUE and the sum of ENTRADA over the
    // movements. The repeated row carried a stock of 5, so 17 here would mean it had been added to
    // the first product.
    EXPECT_TEXTO(valor(QStringLiteral("SELECT ESTUSO FROM TBPRODUTOS WHERE COD = '12345678'")), QStringLiteral("12.000"));
    EXPECT_TEXTO(valor(QStringLiteral("SELECT ESTOQUE FROM TBPRODUTOS WHERE COD = '12345678'")), QStringLiteral("12.000"));
    EXPECT_TEXTO(valor(QStringLiteral("SELECT SUM(ENTRADA) FROM TBESTOQUESDET WHERE PRODUTO = '12345678'")), QStringLiteral("12.000"));
    // Negative stock is kept as it comes, not raised to zero.
    EXPECT_TEXTO(valor(QStringLiteral("SELECT ESTUSO FROM TBPRODUTOS WHERE COD = '20000003'")), QStringLiteral("-2.000"));
    // Zero stock writes no opening movement at all, rather than one with quantity 0.
    EXPECT_TEXTO(valor(QStringLiteral("SELECT COUNT(*) FROM TBESTOQUESDET WHERE PRODUTO = '20000004'")), QStringLiteral("0"));
    // The refused repeat left nothing of its own, not even its stock movement.
    EXPECT_TEXTO(valor(QStringLiteral("SELECT COUNT(*) FROM TBESTOQUESDET WHERE PRODUTO = '12345678'")), QStringLiteral("1"));
    // The short description is derived from the 41-character description by cutting words:
    // CHOCOLATE becomes CHOC, SOLUVEL becomes SOL, GRAMAS becomes GRA and PACOTE becomes PACOT,
    // while the short words and the number stay whole. The result has 28 characters.
    EXPECT_TEXTO(valor(QStringLiteral("SELECT DESCABREV FROM TBPRODUTOS WHERE COD = '20000002'")),
              QStringLiteral("CHOC EM PO SOL 400 GRA PACOT"));
    // A description that is already short is taken over unchanged.
    EXPECT_TEXTO(valor(QStringLiteral("SELECT DESCABREV FROM TBPRODUTOS WHERE COD = '20000004'")), QStringLiteral("FEIJAO"));
    // The source's own DESC_ABREV goes to APLICACAO, not to DESCABREV, which is built from the
    // description.
    EXPECT_TEXTO(valor(QStringLiteral("SELECT APLICACAO FROM TBPRODUTOS WHERE COD = '20000004'")), QStringLiteral("APLICACAO FEIJAO"));
    // The sale price 19.99 fills both PRECO and PRECOPOM, and the cost keeps its third decimal.
    // RELACAO, COMPOSTO and SIT_TRIBUTARIA have no source column and get fixed values. Joining
    // with || also proves that none of these columns is null, because a single null would make the
    // whole text null.
    EXPECT_TEXTO(valor(QStringLiteral("SELECT CUSTO || '|' || PRECO || '|' || PRECOPOM || '|' || MARGEM || '|' || RELACAO "
                                   "|| '|' || UND || '|' || COMPOSTO || '|' || SIT_TRIBUTARIA FROM TBPRODUTOS WHERE COD = '20000005'")),
              QStringLiteral("2.675|19.990|19.990|35.500|1.000|UN|NAO|000"));
    // Refusals quote the source code as it was written, not the derived key, so the user can find
    // the row in the old table. Lines count from 1.
    EXPECT_TRUE(texto().contains(QStringLiteral("linha 2, código \"12345\""))) << qPrintable(texto());
    EXPECT_TRUE(texto().contains(QStringLiteral("linha 7, código \"99999123456789\""))) << qPrintable(texto());
    EXPECT_TEXTO(log.first(), QStringLiteral("Inicio de Importação de produtos"));
    EXPECT_TRUE(log.contains(QStringLiteral("Importação de produtos completada")));
    EXPECT_TEXTO(log.last(), QStringLiteral("6 registros importados, 2 rejeitados"));
    // The highest imported key is 20000008, from 00000200000089, so the next product code is
    // 20000009.
    EXPECT_TEXTO(gerarCodigo(*db, QStringLiteral("produtos"), 8), QStringLiteral("20000009"));
    // Active, as the register writes a new product.
    EXPECT_TEXTO(valor(QStringLiteral("SELECT COUNT(*) FROM TBPRODUTOS WHERE ATIVO = 'S'")), QStringLiteral("6"));
}

// A source cut short is refused whole at open: none of its rows goes in.
TEST_F(ImportarDadosTeste, ParadoxCortadoNadaImporta)
{
    std::vector<LinhaFonte> linhas;
    // Adding 10 per row moves the last character kept in the key, since the final digit is
    // dropped: rows 0, 1 and 1999 give 20000000, 20000001 and 20001999. All keys are valid and
    // distinct, so a count of zero can only come from the damaged file.
    for (int i = 0; i < 2000; ++i)
        linhas.push_back(produto(QStringLiteral("00000%1").arg(200000000 + i * 10, 9), QStringLiteral("ITEM %1").arg(i)));
    escreverParadox(pasta.path(), QStringLiteral("Produtos.DB"), CamposProdutos, linhas);
    const QString arquivo = localizarArquivo(pasta.path(), QStringLiteral("Produtos.DB"));
    QFile f(arquivo);
    // The file is cut to half its size only after it was written whole, so it begins like a proper
    // table but lacks the rest. ASSERT stops the test here if the cut fails, because the later
    // checks would mean nothing on an intact file.
    ASSERT_TRUE(f.resize(f.size() / 2));
    const ResultadoImportacao r = ImportarDados::produtos(*db, pasta.path(), registrar());
    EXPECT_FALSE(r.completa);
    EXPECT_EQ(r.importados, 0);
    EXPECT_TEXTO(valor(QStringLiteral("SELECT COUNT(*) FROM TBPRODUTOS")), QStringLiteral("0"));
    // The message shows the path with the platform's own separators, so the expected text has to
    // be converted the same way.
    EXPECT_TRUE(texto().contains(QStringLiteral("Não foi possível ler o arquivo %1").arg(QDir::toNativeSeparators(arquivo))))
        << qPrintable(texto());
}

// The range includes its first code and excludes its last. The three ranges run against the same
// database, so their rows add up, and the totals after the loop depend on all of them.
TEST_F(ImportarDadosTeste, ClientesDaFaixaEContador)
{
    escreverParadox(pasta.path(), QStringLiteral("Clientes.DB"), CamposClientes,
                    {cliente("000099"), cliente("000100"), cliente("000150"), cliente("000199"), cliente("000200"),
                     cliente("005000")});
    struct Caso {
        const char *de, *ate;
        QStringList codigos;
    };
    // An empty range, with both ends equal, imports nothing and still completes. The range 000100
    // to 000200 takes 100, 150 and 199 but leaves 200 for the next case, which starts there; its
    // end of 005001 is what lets 005000 in. Six-digit source codes are stored padded to eight.
    const Caso casos[] = {
        {"002409", "002409", {}},
        {"000100", "000200", {"00000100", "00000150", "00000199"}},
        {"000200", "005001", {"00000200", "00005000"}},
    };
    for (const Caso &c : casos) {
        // Clearing the log leaves only the lines of the current range, so a failure prints just
        // that run and the check after the loop concerns the last one.
        log.clear();
        const ResultadoImportacao r =
            ImportarDados::clientes(*db, pasta.path(), QString::fromLatin1(c.de), QString::fromLatin1(c.ate), registrar());
        EXPECT_TRUE(r.completa) << qPrintable(texto());
        EXPECT_EQ(r.importados, c.codigos.size()) << c.de;
        for (const QString &cod : c.codigos)
            EXPECT_TEXTO(valor(QStringLiteral("SELECT COUNT(*) FROM TBCLIENTES WHERE COD = '%1'").arg(cod)), QStringLiteral("1")) << qPrintable(cod);
    }
    // Three rows from the second range and two from the third. Customer 000099 lies outside every
    // range and must be absent.
    EXPECT_TEXTO(valor(QStringLiteral("SELECT COUNT(*) FROM TBCLIENTES")), QStringLiteral("5"));
    // One row is read as a single joined string. A null in any of these columns would turn the
    // whole text null and fail the comparison.
    const QString linha = valor(QStringLiteral(
        "SELECT NOME || '|' || BAIRRO || '|' || PESSOA || '|' || TIPO || '|' || MAE || '|' || CEL || '|' || LIMITE || '|' "
        "|| RENDA || '|' || ATIVO || '|' || NASCIMENTO || '|' || DATA_RG || '|' || SITUACAO || '|' || DESCONTO || '|' || OBS "
        "FROM TBCLIENTES WHERE COD = '00000150'"));
    // The district is cut to 20 characters, ending in "ACÁCIAS D". RENDA, ATIVO and DESCONTO have
    // no source column and show the values the import fills in by itself. Dates come back in
    // year-month-day form.
    EXPECT_TEXTO(linha, QStringLiteral("Conceição Ñandú 000150|JARDIM DAS ACÁCIAS D|FISICA|CREDIARIO|MARIA|79999990000|"
                                    "500.000|380.000|1|1980-05-17|1998-01-01|NORMAL|0.000|Cliente desde 2001; \"boa pagadora\""));
    EXPECT_TRUE(log.contains(QStringLiteral("Importação de Clientes completada")));
    // The register's next customer follows the imported codes.
    EXPECT_TEXTO(gerarCodigo(*db, QStringLiteral("Clientes"), 8), QStringLiteral("00005001"));
}

// A new database starts with the walk-in customer; the older program's customer 1 takes its place
// instead of being refused as a duplicate. A walk-in row renamed by hand is never replaced.
TEST_F(ImportarDadosTeste, ClienteUmDaOrigemTomaOLugarDoAvulso)
{
    escreverParadox(pasta.path(), QStringLiteral("Clientes.DB"), CamposClientes, {cliente("000001"), cliente("000002")});
    // The walk-in row must exist before the import, since the point is that code 00000001 is
    // already taken when the source's customer 1 arrives.
    criarClienteAvulso(*db);
    // The end 000003 is excluded, so the range covers exactly customers 1 and 2.
    ResultadoImportacao r = ImportarDados::clientes(*db, pasta.path(), QStringLiteral("000001"), QStringLiteral("000003"), registrar());
    EXPECT_EQ(r.importados, 2) << qPrintable(texto());
    EXPECT_EQ(r.rejeitados, 0);
    EXPECT_TEXTO(valor(QStringLiteral("SELECT NOME FROM TBCLIENTES WHERE COD = '00000001'")),
                 QStringLiteral("Conceição Ñandú 000001"));

    // Empties the table, then occupies code 1 with a row whose name is not the walk-in's.
    // Replacement depends on more than the code, so this row must survive.
    executar(QStringLiteral("DELETE FROM TBCLIENTES"));
    executar(QStringLiteral("INSERT INTO TBCLIENTES (COD, NOME) VALUES ('00000001', 'BALCAO')"));
    // The end 000002 leaves customer 2 out, so the one refusal counted can only be customer 1.
    r = ImportarDados::clientes(*db, pasta.path(), QStringLiteral("000001"), QStringLiteral("000002"), registrar());
    EXPECT_EQ(r.rejeitados, 1);
    EXPECT_TEXTO(valor(QStringLiteral("SELECT NOME FROM TBCLIENTES WHERE COD = '00000001'")), QStringLiteral("BALCAO"));
}

// An instalment without a customer is refused and named, while the rows before and after it still
// go in.
TEST_F(ImportarDadosTeste, CrediarioParcelaSemClienteRecusada)
{
    // The first row is paid, with interest and a payment date; the third is unpaid with SPF set.
    // Between them they cover both values of PAGO and SPF. The second lacks only its customer, so
    // that alone can explain its refusal. The amount 33.333 checks that three decimals are kept.
    escreverParadox(pasta.path(), QStringLiteral("ContR.DB"),
                    {{"MOV", 'A', 7}, {"COD_CLIENTE", 'A', 6}, {"DATA_MOV", 'D'}, {"VENCIMENTO", 'D'}, {"PAGAMENTO", 'D'},
                     {"VALOR", '$'}, {"TIPO_PROM", 'A', 15}, {"PAGO", 'L'}, {"SPF", 'L'}, {"Vpago", '$'}, {"VJuros", '$'}},
                    {{"0000011", "000001", QDate(2020, 1, 1), QDate(2020, 2, 1), QDate(2020, 2, 3), 50.0, "CARNE", true, false, 50.0, 1.25},
                     {"0000012", QVariant(), QDate(2020, 1, 1), QDate(2020, 3, 1), QVariant(), 50.0, "CARNE", false, true, 0.0, 0.0},
                     {"0000013", "000001", QDate(2020, 1, 1), QDate(2020, 3, 1), QVariant(), 33.333, "CARNE", false, true, 0.0, 0.0}});
    const ResultadoImportacao r = ImportarDados::crediario(*db, pasta.path(), registrar());
    EXPECT_EQ(r.importados, 2) << qPrintable(texto());
    EXPECT_EQ(r.rejeitados, 1);
    EXPECT_TRUE(texto().contains(QStringLiteral("linha 2, código \"0000012\""))) << qPrintable(texto());
    // The seven-character 0000011 is stored as 00000011, and the customer is padded to eight as
    // well. PAGO true becomes S, and SPF false becomes N in NEGATIVADO. HISTORICO and NUMERODOC
    // have no source column and are filled with fixed values.
    EXPECT_TEXTO(valor(QStringLiteral("SELECT CLIENTE || '|' || PAGO || '|' || NEGATIVADO || '|' || VALORPRINCIPAL || '|' || "
                                   "JUROS || '|' || DATAPAGAMENTO || '|' || HISTORICO || '|' || NUMERODOC || '|' || COMISSAOPAGO "
                                   "FROM TBCREDIARIO WHERE COD = '00000011'")),
              QStringLiteral("00000001|S|N|50.000|1.250|2020-02-03|COMPRA PARCELADA|00000000|S"));
    // The opposite case to the row above: unpaid gives N, SPF true gives S, and the amount follows
    // with no separator, hence NS33.333.
    EXPECT_TEXTO(valor(QStringLiteral("SELECT PAGO || NEGATIVADO || VALOR FROM TBCREDIARIO WHERE COD = '00000013'")),
              QStringLiteral("NS33.333"));
    EXPECT_TEXTO(log.first(), QStringLiteral("Inicio de Importação de Crediários"));
    EXPECT_TRUE(log.contains(QStringLiteral("Importação de Crediário completada")));
}

// Mov is an autoincrement column, so rows pass a null there and are numbered in the order written.
// The position of SaldoAnterior in this list matters, as a later test replaces that entry by
// index.
const std::vector<CampoFonte> CamposContaCorrente = {
    {"Mov", '+'}, {"Data", 'D'}, {"Cliente", 'A', 6}, {"Operacao", 'A', 3}, {"Descricao", 'A', 40},
    {"Credito", '$'}, {"Debito", '$'}, {"SaldoAnterior", '$'}, {"Doc", 'A', 6}};

// Each posting keeps the old system's balance before it, whatever the customer's balance was; the
// customer ends on the old system's last balance. A debit raises it, a credit lowers it.
TEST_F(ImportarDadosTeste, ContaCorrenteGuardaOSaldoAnteriorDaOrigem)
{
    executar(QStringLiteral("INSERT INTO TBCLIENTES (COD, NOME) VALUES ('00000001', 'ANA')"));
    // BIA starts with a balance of 40 that disagrees with the source's 577.34. The imported
    // postings must ignore the 40 completely.
    executar(QStringLiteral("INSERT INTO TBCLIENTES (COD, NOME, SALDOCC) VALUES ('00000002', 'BIA', 40)"));
    executar(QStringLiteral("INSERT INTO TBCLIENTES (COD, NOME) VALUES ('00000003', 'CIA')"));
    const QString longa = QStringLiteral("PAGAMENTO DE CONTAS DO MES DE JANEIRO 2020"); // 41 characters
    // The postings of customer 2 are split by one of customer 3, so each balance must be kept per
    // customer and not carried from the row before. Operation 1 goes with an amount in Debito,
    // operation 2 with one in Credito.
    escreverParadox(pasta.path(), QStringLiteral("CCCClienteHist.DB"), CamposContaCorrente,
                    {{QVariant(), QDate(2020, 1, 10), "000001", "1", "COMPRA", 0.0, 25.0, 100.0, "123"},
                     {QVariant(), QDate(2020, 1, 11), "000002", "1", "COMPRA", 0.0, 30.0, 577.34, QVariant()},
                     {QVariant(), QDate(2020, 1, 12), "000003", "2", "PAGAMENTO", 25.0, 0.0, 100.0, QVariant()},
                     {QVariant(), QDate(2020, 1, 20), "000002", "2", longa.left(40), 100.0, 0.0, 607.34, QVariant()},
                     {QVariant(), QDate(2020, 1, 25), "000002", "1", "COMPRA", 0.0, 12.5, 507.34, "77"}});
    const ResultadoImportacao r = ImportarDados::contaCorrente(*db, pasta.path(), registrar());
    EXPECT_EQ(r.importados, 5) << qPrintable(texto());
    EXPECT_EQ(r.rejeitados, 0);
    // Fetches one posting by its padded code, with the balances before and after it, so each check
    // below shows the sum: the value is added for DEBITO and taken off for CREDITO.
    const auto postagem = [&](const char *cod) {
        return valor(QStringLiteral("SELECT CLIENTE || '|' || TIPO || '|' || VALOR || '|' || SALDOANTES || '|' || SALDO "
                                    "FROM TBCCHISTORICO WHERE COD = '%1'").arg(QLatin1String(cod)));
    };
    // 100 before plus a debit of 25 gives 125.
    EXPECT_TEXTO(postagem("00000001"), QStringLiteral("00000001|DEBITO|25.000|100.000|125.000"));
    EXPECT_TEXTO(postagem("00000002"), QStringLiteral("00000002|DEBITO|30.000|577.340|607.340"));
    EXPECT_TEXTO(postagem("00000003"), QStringLiteral("00000003|CREDITO|25.000|100.000|75.000"));
    // 607.34 less a credit of 100 gives 507.34, which is just what the source holds as the balance
    // before the next posting of this customer.
    EXPECT_TEXTO(postagem("00000004"), QStringLiteral("00000002|CREDITO|100.000|607.340|507.340"));
    EXPECT_TEXTO(postagem("00000005"), QStringLiteral("00000002|DEBITO|12.500|507.340|519.840"));
    // The inner query sorts by code so that the joined list has a known order. BIA ends on 507.34
    // + 12.50 = 519.84, with nothing left of her initial 40.
    EXPECT_TEXTO(valor(QStringLiteral("SELECT LIST(SALDOCC, ' ') FROM (SELECT SALDOCC FROM TBCLIENTES ORDER BY COD)")),
                 QStringLiteral("125.000 519.840 75.000"));
    EXPECT_TEXTO(valor(QStringLiteral("SELECT OPERACAO || '|' || DOCUMENTO || '|' || NPARCELAMENTO || '|' || VENDA "
                                      "FROM TBCCHISTORICO WHERE COD = '00000001'")),
                 QStringLiteral("00000001|00000123|0000000|F"));
    // An empty document number becomes eight zeros, where 123 became 00000123. The description, 40
    // characters in the source, is stored as its first 30.
    EXPECT_TEXTO(valor(QStringLiteral("SELECT DOCUMENTO || '|' || HISTORICO FROM TBCCHISTORICO WHERE COD = '00000004'")),
                 QStringLiteral("00000000|") + longa.left(30));
    // The last debit and the last credit are dated separately: the debit of the 25th must not
    // overwrite the credit date of the 20th.
    EXPECT_TEXTO(valor(QStringLiteral("SELECT ULTMOVDEB || '|' || ULTMOVCRED FROM TBCLIENTES WHERE COD = '00000002'")),
                 QStringLiteral("2020-01-25|2020-01-20"));
    EXPECT_TRUE(log.contains(QStringLiteral("Importação de Conta Corrente completada")));
    EXPECT_TEXTO(gerarCodigo(*db, QStringLiteral("MOVCC"), 8), QStringLiteral("00000006"));
}

// A balance before that is no number refuses its posting by name, leaving the customer's balance
// as it was; an empty one chains the posting from the customer's balance.
TEST_F(ImportarDadosTeste, ContaCorrenteSaldoAnteriorQueNaoENumero)
{
    executar(QStringLiteral("INSERT INTO TBCLIENTES (COD, NOME, SALDOCC) VALUES ('00000001', 'ANA', 10)"));
    std::vector<CampoFonte> campos = CamposContaCorrente;
    // Index 7 is SaldoAnterior. It becomes a text column here because a money column could not
    // hold "cem reais". The change is made on a copy, leaving the shared list as it was.
    campos[7] = {"SaldoAnterior", 'A', 12};
    // Three forms of the balance before: words, a number with a decimal comma, and null. Only the
    // first is refused; "100,00" is read as 100.
    escreverParadox(pasta.path(), QStringLiteral("CCCClienteHist.DB"), campos,
                    {{QVariant(), QDate(2020, 1, 10), "000001", "1", "COMPRA", 0.0, 25.0, "cem reais", "1"},
                     {QVariant(), QDate(2020, 1, 11), "000001", "1", "COMPRA", 0.0, 25.0, "100,00", "2"},
                     {QVariant(), QDate(2020, 1, 12), "000001", "2", "PAGAMENTO", 5.0, 0.0, QVariant(), "3"}});
    const ResultadoImportacao r = ImportarDados::contaCorrente(*db, pasta.path(), registrar());
    EXPECT_EQ(r.importados, 2) << qPrintable(texto());
    EXPECT_EQ(r.rejeitados, 1);
    EXPECT_TRUE(log.contains(QStringLiteral("Registro não importado (linha 1, código \"1\"): o valor \"cem reais\" de "
                                            "SaldoAnterior não é um número")))
        << qPrintable(texto());
    // The second posting gives 100 + 25 = 125 from its own balance. The third has none, so it
    // starts from the customer's current 125 and the credit of 5 leaves 120. The refused row still
    // accounts for number 1, so the stored codes start at 00000002.
    EXPECT_TEXTO(valor(QStringLiteral("SELECT LIST(COD || ':' || SALDOANTES || '>' || SALDO, ' ') FROM "
                                      "(SELECT * FROM TBCCHISTORICO ORDER BY COD)")),
                 QStringLiteral("00000002:100.000>125.000 00000003:125.000>120.000"));
    EXPECT_TEXTO(valor(QStringLiteral("SELECT SALDOCC FROM TBCLIENTES")), QStringLiteral("120.000"));
}

// Groups have no table of their own in the source; they are gathered from the GRUPO column of the
// products. The codes follow the order of the names, with SEMGRUPO placed first.
TEST_F(ImportarDadosTeste, GruposDistintosSemGrupoPrimeiro)
{
    // BEBIDAS appears twice and must give one group, and one product has no group. The names are
    // out of alphabetical order, so the sorting can be seen in the result.
    escreverParadox(pasta.path(), QStringLiteral("Produtos.DB"), CamposProdutos,
                    {produto("00000100000019", "A", 0, "BEBIDAS"), produto("000001000000029", "B", 0, QVariant()),
                     produto("00000100000039", "C", 0, "ALIMENTOS"), produto("000001000000049", "D", 0, "BEBIDAS"),
                     produto("00000100000059", "E", 0, "HIGIENE E LIMPEZA PESSOAL")});
    ResultadoImportacao r = ImportarDados::grupos(*db, pasta.path(), registrar());
    EXPECT_EQ(r.importados, 4) << qPrintable(texto());
    // ALIMENTOS comes before BEBIDAS although BEBIDAS was met first. The 25-character name comes
    // out as its first 20, which is also the width of the source column.
    EXPECT_TEXTO(valor(QStringLiteral("SELECT LIST(TRIM(COD) || '=' || DESCRICAO, ';') FROM (SELECT * FROM TBGRUPO ORDER BY COD)")),
              QStringLiteral("00000001=SEMGRUPO;00000002=ALIMENTOS;00000003=BEBIDAS;00000004=HIGIENE E LIMPEZA PE"));
    // Again: every group is already there, each refused and named; nothing doubles.
    log.clear();
    r = ImportarDados::grupos(*db, pasta.path(), registrar());
    EXPECT_EQ(r.importados, 0);
    EXPECT_EQ(r.rejeitados, 4);
    EXPECT_TEXTO(valor(QStringLiteral("SELECT COUNT(*) FROM TBGRUPO")), QStringLiteral("4"));
    // The second run, in which everything was refused, must not push the counter on: four groups
    // exist, so the next code is 5.
    EXPECT_TEXTO(gerarCodigo(*db, QStringLiteral("GRUPOS"), 8), QStringLiteral("00000005"));
}

// Runs the cash import twice, first with no source file and then with one, so the failed first run
// must leave nothing that disturbs the second.
TEST_F(ImportarDadosTeste, CaixaContaSemAcentoEArquivoAusente)
{
    // A missing file is reported through completa and the log, with the name of the expected
    // table.
    const ResultadoImportacao ausente = ImportarDados::caixa(*db, pasta.path(), registrar());
    EXPECT_FALSE(ausente.completa);
    EXPECT_TRUE(texto().contains(QStringLiteral("Arquivo não encontrado: Caixa.DB"))) << qPrintable(texto());
    log.clear();
    escreverParadox(pasta.path(), QStringLiteral("Caixa.DB"),
                    {{"MOVIMENTO", '+'}, {"DATA", 'D'}, {"DESCRICAO", 'A', 40}, {"VALOR", '$'}, {"TIPO", 'A', 10}, {"CONTA", 'A', 10}},
                    {{QVariant(), QDate(2020, 3, 1), "VENDA A VISTA", 10.5, "DINHEIRO", QStringLiteral("CRÉDITO")},
                     {QVariant(), QDate(2020, 3, 2), "SANGRIA", 4.0, "DINHEIRO", QStringLiteral("DÉBITO")}});
    const ResultadoImportacao r = ImportarDados::caixa(*db, pasta.path(), registrar());
    EXPECT_EQ(r.importados, 2) << qPrintable(texto());
    // USER is quoted because it is a reserved word in SQL. It is expected to be null, so COALESCE
    // turns it into a dash; otherwise it would make the whole joined text null. The source has a
    // date but no time, so HORA is midnight, and CRÉDITO is stored without its accent.
    EXPECT_TEXTO(valor(QStringLiteral("SELECT CAIXA || '|' || CONTA || '|' || HORA || '|' || VALOR || '|' || VENDA || '|' || CODVENDA "
                                   "|| '|' || COALESCE(TRIM(\"USER\"), '-') FROM TBCAIXA WHERE COD = '00000001'")),
              QStringLiteral("A0000000|CREDITO|00:00:00.0000|10.500|N|00000000|-"));
    EXPECT_TEXTO(valor(QStringLiteral("SELECT CONTA FROM TBCAIXA WHERE COD = '00000002'")), QStringLiteral("DEBITO"));
    EXPECT_TEXTO(log.last(), QStringLiteral("2 registros importados, 0 rejeitados"));
    EXPECT_TRUE(log.contains(QStringLiteral("Importação de caixa concluída")));
}
