/*
 * Runs the ShopCash import against a real source database and a real target database and checks
 * what lands in the target. A test seeds source rows with produto() or cliente(), then calls
 * importar(false) for products or importar(true) for customers. Results are judged from three
 * places: the counts in ResultadoImportacao, the lines gathered in log, and columns read back as
 * text from the tables. Because values are compared as text, the number of decimals and the zero
 * padding are part of what is checked. The last two tests provoke a refused row and an interrupted
 * run to pin down what stays committed.
 */
#include "dataimport/regras/ImportarShopCash.h"
#include "shell/regras/Codigos.h"
#include "support/BancoTeste.h"

#include "ApoioImportarShopCash.h"

#include <gtest/gtest.h>


// Three products differ in their tax letter, price and optional fields, so one run covers the
// mapping of given, left-out and null values.
TEST_F(ImportarShopCashTeste, ProductsTakeTheMappingOfTheirFields)
{
    // The one row with a unit and a reference. Its mixed-case description shows that accents go
    // but case stays: "ção" becomes "cao", and the ordinal sign in the reference becomes a plain
    // "A".
    produto(QStringLiteral("7890000000017"), QStringLiteral("CAFÉ TORRADO ção"), 9.99, QStringLiteral("I"),
            QStringLiteral("PCT"), QStringLiteral("REFERÊNCIA ª"));
    produto(QStringLiteral("7890000000024"), QStringLiteral("AÇÚCAR"), 4.5, QStringLiteral("T"));
    // A null tax letter and a price with four decimals. The target keeps three and the half goes
    // up, so 1.0005 is expected as 1.001.
    produto(QStringLiteral("7890000000031"), QStringLiteral("SAL"), 1.0005, QVariant());
    const ResultadoImportacao r = importar(false);
    EXPECT_TRUE(r.completa) << log.join(u'\n').toStdString();
    EXPECT_EQ(r.importados, 3);
    // value(0) gives an empty string on an empty log, so a run that logged nothing fails the
    // comparison instead of reading out of bounds.
    EXPECT_EQ(log.value(0), QStringLiteral("Inicio de Importação de produtos"));
    EXPECT_TRUE(log.contains(QStringLiteral("Importação de produtos completada")));

    struct Caso {
        const char *barras, *coluna, *esperado;
    } casos[] = {
        {"7890000000017", "SIT_TRIBUTARIA", "040"},
        {"7890000000024", "SIT_TRIBUTARIA", "060"},
        {"7890000000031", "SIT_TRIBUTARIA", "060"},
        {"7890000000017", "PRECO", "9.990"},
        {"7890000000017", "PRECOPOM", "9.990"},
        {"7890000000017", "PRECO_C", "9.990"},
        {"7890000000031", "PRECO", "1.001"},
        {"7890000000017", "DESCRICAO", "CAFE TORRADO cao"},
        {"7890000000017", "DESCABREV", "REFERENCIA A"},
        {"7890000000024", "DESCRICAO", "ACUCAR"},
        {"7890000000017", "UNIDADE", "PCT"},
        {"7890000000017", "UNIDADE_C", "PCT"},
        {"7890000000017", "UND", "PC"}, // a two-character column
        {"7890000000017", "RELACAO", "1.000"},
        {"7890000000017", "ESTOQUE", "0.000"},
        {"7890000000017", "ESTUSO", "0.000"},
        {"7890000000017", "CUSTO", "0.000"},
        {"7890000000017", "PESOBRUTO", "0.00"},
        {"7890000000017", "PROMOCAO", "N"},
        {"7890000000017", "ULTFORN", "00000000"},
        {"7890000000017", "USUARIO", "00000001"},
        {"7890000000017", "COMPOSTO", "NAO"},
        {"7890000000024", "ATIVO", "S"},
    };
    // Barcode and column are added to the failure text, since the line number alone would not tell
    // which case of the loop failed.
    for (const Caso &c : casos)
        EXPECT_EQ(produtoPorBarras(QString::fromLatin1(c.barras)).value(QString::fromLatin1(c.coluna)).toString(),
                  QString::fromUtf8(c.esperado))
            << c.barras << " " << c.coluna;

    // Fresh codes of the counter, and no stock movement for a product without stock.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(DISTINCT COD) FROM TBPRODUTOS WHERE BARRAS LIKE '789000000%'")),
              QStringLiteral("3"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBESTOQUESDET")), QStringLiteral("0"));
    // Draws one more code after the import and expects no product to hold it; this fails if the
    // import wrote codes ahead of the counter.
    const QString proximo = gerarCodigo(*db, QStringLiteral("produtos"), 8);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBPRODUTOS WHERE COD = '%1'").arg(proximo)), QStringLiteral("0"));
}


// Follows a customer's debt from the source row to two places that must agree: SALDOCC in the
// customer's row and the posting in the current account.
TEST_F(ImportarShopCashTeste, CustomersCarryTheirDebtIntoTheBalance)
{
    // The postal code is one digit short on purpose. Only its hyphen is removed, giving 6000000
    // with no padding to eight digits. The phone loses brackets, space and hyphen, while the CPF
    // keeps its punctuation. Both dates carry a time of day that must not reach the target.
    cliente(QStringLiteral("JOSÉ ª"), 150.0,
            {{QStringLiteral("ACEP"), QStringLiteral("60000-00")},
             {QStringLiteral("ACELULAR"), QStringLiteral("(85) 99999-8888")},
             {QStringLiteral("AENDERECO"), QStringLiteral("RUA DA CONCEIÇÃO, 10")},
             {QStringLiteral("ACPF"), QStringLiteral("123.456.789-09")},
             {QStringLiteral("DNASCIMENTO"), QDateTime(QDate(1980, 5, 10), QTime(14, 30))},
             {QStringLiteral("DCADASTRO"), QDateTime(QDate(2019, 1, 2), QTime(8, 0))}});
    cliente(QStringLiteral("MARIA"), 0.0);
    // A null debt, as opposed to the 0.0 of the row before; both must end as 0.000.
    cliente(QStringLiteral("ANA"), QVariant());
    const ResultadoImportacao r = importar(true);
    EXPECT_TRUE(r.completa) << log.join(u'\n').toStdString();
    EXPECT_EQ(log.value(0), QStringLiteral("Inicio de Importação de Clientes"));
    EXPECT_TRUE(log.contains(QStringLiteral("Importação de Clientes completada")));

    const QVariantHash jose = clientePorNome(QStringLiteral("JOSE A"));
    // Stops the test here if the customer is missing, because the checks below, including the
    // search for the posting, read from this row.
    ASSERT_FALSE(jose.isEmpty()) << log.join(u'\n').toStdString();
    EXPECT_EQ(jose.value(QStringLiteral("COD")).toString().size(), 8);
    EXPECT_EQ(jose.value(QStringLiteral("SALDOCC")).toString(), QStringLiteral("150.000"));
    EXPECT_EQ(jose.value(QStringLiteral("CEP")).toString(), QStringLiteral("6000000"));
    EXPECT_EQ(jose.value(QStringLiteral("CEL")).toString(), QStringLiteral("85999998888"));
    EXPECT_EQ(jose.value(QStringLiteral("ENDERECO")).toString(), QStringLiteral("RUA DA CONCEICAO, 10"));
    EXPECT_EQ(jose.value(QStringLiteral("CPF")).toString(), QStringLiteral("123.456.789-09"));
    EXPECT_EQ(jose.value(QStringLiteral("NASCIMENTO")).toString(), QStringLiteral("10/05/1980"));
    EXPECT_EQ(jose.value(QStringLiteral("DATA_CAD")).toString(), QStringLiteral("02/01/2019"));
    EXPECT_EQ(jose.value(QStringLiteral("PESSOA")).toString(), QStringLiteral("FISICA"));
    EXPECT_EQ(jose.value(QStringLiteral("LIMITE")).toString(), QStringLiteral("600.000"));
    EXPECT_EQ(jose.value(QStringLiteral("RENDA")).toString(), QStringLiteral("600.000"));
    EXPECT_EQ(jose.value(QStringLiteral("TIPO")).toString(), QStringLiteral("CONTA CORRENTE"));

    // The posting is found through the customer's new code. It opens the account: 0.000 before, a
    // debit of 150.000, and 150.000 after, the same figure as SALDOCC. Its date is HojeShopCash,
    // not the customer's registration date of 2019.
    const QVariantHash debito = postagemDe(jose.value(QStringLiteral("COD")).toString());
    EXPECT_EQ(debito.value(QStringLiteral("HISTORICO")).toString(), QStringLiteral("SALDO DEVEDOR - IMPORTADO"));
    EXPECT_EQ(debito.value(QStringLiteral("TIPO")).toString(), QStringLiteral("DEBITO"));
    EXPECT_EQ(debito.value(QStringLiteral("DATA")).toString(), HojeShopCash.toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(debito.value(QStringLiteral("VALOR")).toString(), QStringLiteral("150.000"));
    EXPECT_EQ(debito.value(QStringLiteral("SALDOANTES")).toString(), QStringLiteral("0.000"));
    EXPECT_EQ(debito.value(QStringLiteral("SALDO")).toString(), QStringLiteral("150.000"));
    EXPECT_EQ(debito.value(QStringLiteral("OPERACAO")).toString(), QStringLiteral("00000000"));
    EXPECT_EQ(debito.value(QStringLiteral("VENDA")).toString(), QStringLiteral("N"));
    EXPECT_EQ(debito.value(QStringLiteral("PAGA")).toString(), QStringLiteral("N"));

    // A balance of 0 (or none) is still posted.
    for (const QString &nome : {QStringLiteral("MARIA"), QStringLiteral("ANA")}) {
        const QVariantHash c = clientePorNome(nome);
        ASSERT_FALSE(c.isEmpty()) << nome.toStdString();
        const QVariantHash p = postagemDe(c.value(QStringLiteral("COD")).toString());
        EXPECT_EQ(p.value(QStringLiteral("VALOR")).toString(), QStringLiteral("0.000")) << nome.toStdString();
        EXPECT_EQ(c.value(QStringLiteral("SALDOCC")).toString(), QStringLiteral("0.000")) << nome.toStdString();
    }
}


// A customer whose posting the database refuses is not imported either; the run goes on.
TEST_F(ImportarShopCashTeste, CustomerAndPostingGoInTogetherOrNotAtAll)
{
    // The refused customer sits between two good ones, so the test sees both that earlier work is
    // kept and that later rows are still tried.
    cliente(QStringLiteral("PRIMEIRO"), 10.0);
    cliente(QStringLiteral("SEGUNDO"), 20.0);
    cliente(QStringLiteral("TERCEIRO"), 30.0);
    // The second posting's code is taken already (a posting typed elsewhere).
    const QString ocupado = QString::number(valor(QStringLiteral("SELECT COD FROM TBCODIGOS2 WHERE TABELA = 'MOVCC'"))
                                                .toLongLong() + 2)
                                .rightJustified(8, u'0');
    // Codes are handed out one per posting, so the counter plus 2 is the code SEGUNDO's posting
    // will ask for: with the counter at 0, PRIMEIRO gets 00000001 and 00000002 is occupied here.
    // The row has no HISTORICO, which keeps it out of the count at the end.
    executar(QStringLiteral("INSERT INTO TBCCHISTORICO (COD, CLIENTE, VALOR, TIPO, DATA) VALUES ('%1', 'X', 1, "
                            "'CREDITO', CURRENT_DATE)")
                 .arg(ocupado));
    const ResultadoImportacao r = importar(true);
    // A refused row does not make the run incomplete; it shows up in rejeitados alone.
    EXPECT_TRUE(r.completa);
    EXPECT_EQ(r.importados, 2);
    EXPECT_EQ(r.rejeitados, 1);
    // The posting is what collided, yet the customer must be absent too, so both inserts have to
    // share one unit of work.
    EXPECT_TRUE(clientePorNome(QStringLiteral("SEGUNDO")).isEmpty());
    EXPECT_FALSE(clientePorNome(QStringLiteral("PRIMEIRO")).isEmpty());
    EXPECT_FALSE(clientePorNome(QStringLiteral("TERCEIRO")).isEmpty());
    EXPECT_TRUE(log.join(u'\n').contains(QStringLiteral("SEGUNDO"))) << log.join(u'\n').toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBCCHISTORICO WHERE HISTORICO = 'SALDO DEVEDOR - IMPORTADO'")),
              QStringLiteral("2"));
}


// Cut short after its first batch, the run keeps what it committed, and the counter has moved past
// every code it wrote.
TEST_F(ImportarShopCashTeste, RunCutShortKeepsItsCommittedBatches)
{
    {
        // Builds 1500 products inside one server-side block, with barcodes B1 to B1500. The commit
        // must come before the import, which reads through its own connection and would not see
        // uncommitted rows.
        fb::Transacao t(*fonteDb);
        t.executar(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 1500) DO BEGIN "
                                  "INSERT INTO PRODUTOS (ACODBARRAS, ADESCRICAO, NPRECOVENDA) VALUES ("
                                  "'B' || :I, 'PRODUTO ' || :I, 1.5); I = I + 1; END END"));
        t.commit();
    }
    FonteShopCash fonte;
    fonte.conectar(arquivoFonte);
    // Calls the importer directly to supply a progress callback. Throwing at row 1200 stands in
    // for a power cut; the importer must turn the exception into a result with completa false.
    const ResultadoImportacao r = importarProdutosShopCash(
        *db, fonte, [this](const QString &l) { log << l; },
        [](int feitas, int) {
            if (feitas == 1200)
                throw std::runtime_error("queda de energia");
        });
    EXPECT_FALSE(r.completa);
    // importados has to count committed rows, not rows read, so it must equal what the table
    // really holds.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBPRODUTOS WHERE DESCRICAO STARTING 'PRODUTO '")),
              QString::number(r.importados));
    // The bounds leave the batch size open: at least one batch was stored, and the rows of the
    // unfinished one were dropped.
    EXPECT_GT(r.importados, 0);
    EXPECT_LT(r.importados, 1200);
    EXPECT_TRUE(log.join(u'\n').contains(QString::number(r.ultimaLinhaGravada))) << log.join(u'\n').toStdString();
    // Both codes are text, so this comparison follows numeric order only as long as they share the
    // same zero-padded width.
    const QString maior = valor(QStringLiteral("SELECT MAX(COD) FROM TBPRODUTOS"));
    EXPECT_GT(gerarCodigo(*db, QStringLiteral("produtos"), 8), maior);
}
