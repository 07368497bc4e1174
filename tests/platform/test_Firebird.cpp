/*
 * Exercises the database layer against a real Firebird database, from binding parameters and
 * fetching fields up to the list model that grids read. A test usually writes through a Comando
 * inside a Transacao, commits, and reads back in a second transaction, so what it compares has
 * been through the server. Failures are expected as typed exceptions, and several tests then go on
 * working to show that the connection survived. The last part follows statements kept prepared
 * across transactions and counts them in the server's own monitoring tables.
 */
#include "platform/Firebird.h"
#include "platform/ModeloConsulta.h"
#include "support/BancoTeste.h"
#include "support/Consultas.h"

#include <ibase.h> // the server's codes by the client library's own names

namespace {

// The fixture gives each test a table T whose columns cover the field kinds the layer converts:
// integer, padded and variable text, two numeric scales, date, time, timestamp, and binary and
// text BLOBs. Only ID is required, so a test can fill just the columns it is about.
class Firebird : public BancoTeste {
protected:
    void SetUp() override
    {
        // The base set-up has to come first, because the CREATE TABLE below runs on the database
        // it prepares.
        BancoTeste::SetUp();
        executar(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, CODIGO CHAR(8), NOME VARCHAR(60), "
                                "V2 NUMERIC(18,2), V3 NUMERIC(18,3), DT DATE, HR TIME, MOMENTO TIMESTAMP, "
                                "ARQUIVO BLOB SUB_TYPE 0, MEMO BLOB SUB_TYPE 1)"));
    }

    // Inserts one row in a transaction of its own and commits it, so other transactions and
    // connections can see it. If executar throws, t is destroyed without a commit and the row is
    // undone, which lets a test expect a failure here and carry on.
    void inserir(int id, const QString &nome)
    {
        fb::Transacao t(*db);
        fb::Comando c(t, QStringLiteral("INSERT INTO T (ID, NOME) VALUES (:ID, :NOME)"));
        c.definir(QStringLiteral("ID"), id).definir(QStringLiteral("NOME"), nome);
        c.executar();
        t.commit();
    }
};

} // namespace

TEST_F(Firebird, ValoresVoltamExatos)
{
    const Decimal v2 = *Decimal::deTexto(QStringLiteral("19.99"));
    const Decimal v3 = *Decimal::deTexto(QStringLiteral("0.005"));
    // The length is given because the data has a zero byte in the middle: 8 characters, the bytes
    // 00, 01 and FF, then 4 more make 15. Built without it, the array would end at the zero and
    // the test would lose its point.
    const QByteArray binario("%PDF-1.4\0\x01\xff fim", 15);
    {
        fb::Transacao t(*db);
        fb::Comando c(t, QStringLiteral("INSERT INTO T (ID, CODIGO, NOME, V2, V3, DT, HR, MOMENTO, ARQUIVO, MEMO) "
                                        "VALUES (1, :COD, :NOME, :V2, :V3, :DT, :HR, :M, :ARQ, :MEMO)"));
        c.definir(QStringLiteral("COD"), QStringLiteral("0042"))
            .definir(QStringLiteral("NOME"), QStringLiteral("JOÃO D'ÁVILA"))
            .definir(QStringLiteral("V2"), v2)
            .definir(QStringLiteral("V3"), v3)
            .definir(QStringLiteral("DT"), QDate(2024, 2, 29))
            .definir(QStringLiteral("HR"), QTime(23, 59, 58))
            .definir(QStringLiteral("M"), QDateTime(QDate(1999, 12, 31), QTime(8, 0, 1)))
            .definir(QStringLiteral("ARQ"), binario)
            .definir(QStringLiteral("MEMO"), QStringLiteral("linha 1\nação"));
        c.executar();
        t.commit();
    }
    // This reading transaction starts after the block above has committed, so the values compared
    // are stored ones and not those still held by the inserting statement.
    fb::Transacao t(*db, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("SELECT * FROM T WHERE ID = 1"));
    ASSERT_TRUE(c.executarUmaLinha());
    EXPECT_EQ(c[QStringLiteral("CODIGO")].texto(), QStringLiteral("0042")); // CHAR(8) comes back unpadded
    EXPECT_EQ(c[QStringLiteral("NOME")].texto(), QStringLiteral("JOÃO D'ÁVILA"));
    EXPECT_EQ(c[QStringLiteral("V2")].decimal(), v2);
    EXPECT_EQ(c[QStringLiteral("V3")].decimal(), v3);
    EXPECT_EQ(c[QStringLiteral("V2")].texto(), QStringLiteral("19.99"));
    EXPECT_EQ(c[QStringLiteral("V3")].texto(), QStringLiteral("0.005"));
    EXPECT_EQ(c[QStringLiteral("DT")].data(), QDate(2024, 2, 29));
    EXPECT_EQ(c[QStringLiteral("HR")].hora(), QTime(23, 59, 58));
    EXPECT_EQ(c[QStringLiteral("MOMENTO")].dataHora(), QDateTime(QDate(1999, 12, 31), QTime(8, 0, 1)));
    EXPECT_EQ(c[QStringLiteral("ARQUIVO")].bytes(), binario);
    EXPECT_EQ(c[QStringLiteral("MEMO")].texto(), QStringLiteral("linha 1\nação"));
    // executarUmaLinha has already taken the row, and ID is the primary key, so there is no second
    // one.
    EXPECT_FALSE(c.proximo());
}

TEST_F(Firebird, NulosEParametroRepetido)
{
    fb::Transacao t(*db);
    fb::Comando ins(t, QStringLiteral("INSERT INTO T (ID, NOME, V2, DT) VALUES (:ID, :NOME, :V, :DT)"));
    // Three ways to bind a null: an explicit definirNulo, an empty optional and an invalid QDate.
    // The reads below show that they end up the same in the database.
    ins.definir(QStringLiteral("ID"), 7).definirNulo(QStringLiteral("NOME"))
        .definir(QStringLiteral("V"), std::optional<Decimal>{}).definir(QStringLiteral("DT"), QDate());
    ins.executar();
    // One definir fills both places where :ID stands, so this looks for 7 or 1007. The name is
    // given in lower case on the next line, as parameter names match without regard to case. The
    // row is not committed yet, but the same transaction sees it.
    fb::Comando sel(t, QStringLiteral("SELECT NOME, V2, DT FROM T WHERE ID = :ID OR ID = :ID + 1000"));
    sel.definir(QStringLiteral("id"), 7);
    ASSERT_TRUE(sel.executarUmaLinha());
    EXPECT_TRUE(sel.campo(0).nulo());
    EXPECT_FALSE(sel.campo(1).decimalOpt());
    EXPECT_FALSE(sel.campo(2).data().isValid());
}

// Text is read straight from the fetch buffer: CHAR loses only its padding, VARCHAR keeps its own
// spaces, octets keep every byte, and a null reads as empty; a column that is not there is an error.
TEST_F(Firebird, TextoLidoDoBufferDaLinha)
{
    fb::Transacao t(*db, fb::OpcoesTransacao::leitura());
    // The server pads CHAR with spaces, so the two spaces typed after ÁÇÃ cannot be told from
    // padding and go too. For OCTETS the padding is zero bytes, and these count as data: ab in
    // four places reads as ab and two zeros.
    fb::Comando c(t, QStringLiteral("SELECT CAST('ÁÇÃ  ' AS CHAR(6)), CAST(' x  ' AS VARCHAR(10)), CAST('' AS CHAR(3)), "
                                    "CAST('ab' AS CHAR(4) CHARACTER SET OCTETS), CAST(NULL AS CHAR(5)), "
                                    "CAST(NULL AS VARCHAR(5)) FROM RDB$DATABASE"));
    ASSERT_TRUE(c.executarUmaLinha());
    EXPECT_EQ(c.campo(0).texto(), QStringLiteral("ÁÇÃ"));
    EXPECT_EQ(c.campo(1).texto(), QStringLiteral(" x  "));
    EXPECT_EQ(c.campo(2).texto(), QString());
    EXPECT_EQ(c.campo(3).bytes(), QByteArray("ab\0\0", 4));
    for (int i : {4, 5}) {
        EXPECT_TRUE(c.campo(i).nulo());
        EXPECT_TRUE(c.campo(i).texto().isEmpty());
        // texto gives an empty string for a null as well as for an empty value; textoOpt is the
        // call that tells them apart.
        EXPECT_FALSE(c.campo(i).textoOpt());
    }
    // The query has six columns, 0 to 5, so 6 is the first index past the end.
    EXPECT_THROW(c.campo(6), fb::Erro);
    EXPECT_THROW(c.campo(-1), fb::Erro);
}

TEST_F(Firebird, TextoComAspasContinuaDado)
{
    // The text holds a quote, a statement end, a comment opener and LIKE wildcards. Bound as a
    // parameter it is plain data both when stored and when searched, so the count is 1, and the
    // table is still there to be counted.
    const QString malicioso = QStringLiteral("x'; DROP TABLE T; --\"%_");
    inserir(1, malicioso);
    fb::Transacao t(*db, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("SELECT COUNT(*) FROM T WHERE NOME = :N"));
    c.definir(QStringLiteral("N"), malicioso);
    ASSERT_TRUE(c.executarUmaLinha());
    EXPECT_EQ(c.campo(0).inteiro(), 1);
    // A colon inside a literal or comment is no parameter.
    fb::Comando d(t, QStringLiteral("SELECT ':NAO' /* :NEM */ FROM RDB$DATABASE -- :TAMPOUCO\n"));
    // Nothing is bound before this run. Had one of the three names been taken for a parameter, the
    // execution would fail as an unbound one does in the next test.
    ASSERT_TRUE(d.executarUmaLinha());
    EXPECT_EQ(d.campo(0).texto(), QStringLiteral(":NAO"));
}

TEST_F(Firebird, ParametroSemValorEhErro)
{
    fb::Transacao t(*db);
    fb::Comando c(t, QStringLiteral("SELECT * FROM T WHERE ID = :ID"));
    // A forgotten value is an error and not a null: ID = NULL matches no row, so the mistake would
    // look like an empty answer.
    EXPECT_THROW(c.executar(), fb::Erro);
}

// A statement run for many rows binds by handles looked up once: a name used twice is one
// handle, a value stays bound for the next execution, a name the statement lacks gives a handle
// that binds nothing; a statement taken again from the kept ones has its handles too.
TEST_F(Firebird, ParametrosPorHandleEntreExecucoes)
{
    // Declared outside the loop so that it outlives both rounds: the second Comando has the same
    // text and can take the statement the first one left.
    const fb::ReusoComandos reuso(*db);
    const QString sql = QStringLiteral("INSERT INTO T (ID, NOME, V2, V3) VALUES (:ID, :NOME, :V, :V * 2)");
    for (int rodada = 0; rodada < 2; ++rodada) {
        fb::Transacao t(*db);
        fb::Comando c(t, sql);
        // Handles are found by name in another case and with a leading colon. An unknown name is
        // not an error, just a handle whose valido() is false.
        const fb::Comando::Parametro id = c.parametro(QStringLiteral("id")), nome = c.parametro(QStringLiteral(":NOME")),
                                     v = c.parametro(QStringLiteral("V")), nenhum = c.parametro(QStringLiteral("OUTRO"));
        EXPECT_TRUE(id.valido() && nome.valido() && v.valido());
        EXPECT_FALSE(nenhum.valido());
        // This must throw in the second round too, when the statement is a kept one: values bound
        // in the first round must not carry over to a new Comando.
        EXPECT_THROW(c.executar(), fb::Erro); // nothing bound yet
        // V is bound once and serves the three executions below. Its single handle fills both
        // places in the statement, giving 1.25 in V2 and 1.25 * 2 = 2.500 in V3. The binding to
        // the unknown name is ignored.
        c.definir(v, QVariant::fromValue(*Decimal::deTexto(QStringLiteral("1.25")))).definir(nenhum, 99);
        for (int i = 1; i <= 3; ++i) {
            c.definir(id, rodada * 10 + i);
            // The middle row gets a null between two texts, so a null has to replace the earlier
            // value and the next text has to replace the null.
            if (i == 2)
                c.definirNulo(nome);
            else
                c.definir(nome, QStringLiteral("ITEM %1").arg(i));
            c.executar();
        }
        t.commit();
    }
    EXPECT_EQ(linhasDaConsulta(*db, QStringLiteral("SELECT ID, COALESCE(NOME, '-'), V2, V3 FROM T ORDER BY ID")),
              (QStringList{"1|ITEM 1|1.25|2.500", "2|-|1.25|2.500", "3|ITEM 3|1.25|2.500",
                           "11|ITEM 1|1.25|2.500", "12|-|1.25|2.500", "13|ITEM 3|1.25|2.500"}));
}

TEST_F(Firebird, ErroDePreparoGuardaAMotivoDoServidor)
{
    fb::Transacao t(*db);
    try {
        fb::Comando c(t, QStringLiteral("SELECT COLUNA_QUE_NAO_EXISTE FROM T"));
        FAIL() << "esperava erro de preparo";
    } catch (const fb::Erro &e) {
        EXPECT_TRUE(e.mensagem().contains(QStringLiteral("COLUNA_QUE_NAO_EXISTE"))) << qPrintable(e.mensagem());
        EXPECT_FALSE(e.mensagem().contains(QStringLiteral("unknown ISC error"))) << qPrintable(e.mensagem());
        // The code is compared with the constant from ibase.h, so callers can test an error by
        // number without searching its message.
        EXPECT_EQ(e.codigo(), isc_dsql_error);
        EXPECT_EQ(e.sqlcode(), -206);
    }
    // The transaction stays usable after the refusal.
    fb::Comando ok(t, QStringLiteral("SELECT COUNT(*) FROM T"));
    // Run in the same transaction t, so a failed prepare must not have ended it.
    ASSERT_TRUE(ok.executarUmaLinha());
}

// A text parameter's length travels in 16 bits: past the widest VARCHAR it is refused by name,
// never cut or crashed on; a text wider than its column gives the database's truncation as a typed
// error. Nothing is stored in either case.
TEST_F(Firebird, TextoLongoDemaisEhRecusadoSemCortar)
{
    executar(QStringLiteral("CREATE TABLE LONGO (ID INTEGER NOT NULL PRIMARY KEY, "
                            "LARGO VARCHAR(32765) CHARACTER SET NONE, CURTO VARCHAR(60))"));
    // One text to store and the result expected. aceito means it must come back whole; otherwise
    // dizOParametro picks which of the two refusal messages is checked, and informado matters just
    // for the one about the column's width.
    struct Caso {
        const char *nome;
        QString coluna;
        QString texto;
        bool aceito;
        bool dizOParametro; // refused by the access layer, before the server
        int informado = 61; // characters the refusal counts
    };
    const QString c = QStringLiteral("ç");
    // Two limits are tried. The parameter limit counts bytes: 16384 ç take 32768 bytes in UTF-8,
    // over 32765, although there are far fewer characters. Sizes 65536 and 65537 would become 0
    // and 1 if cut to 16 bits, and so pass as short texts. The column limit counts characters: 60
    // ç fit in 60 despite their 120 bytes.
    const Caso casos[] = {
        {"32765 bytes", QStringLiteral("LARGO"), QString(32765, u'a'), true, false},
        {"32766 bytes", QStringLiteral("LARGO"), QString(32766, u'a'), false, true},
        {"32768 bytes", QStringLiteral("LARGO"), QString(32768, u'a'), false, true},
        {"65536 bytes", QStringLiteral("LARGO"), QString(65536, u'a'), false, true},
        {"65537 bytes", QStringLiteral("LARGO"), QString(65537, u'a'), false, true},
        {"16384 ç", QStringLiteral("LARGO"), c.repeated(16384), false, true},
        {"coluna de 60", QStringLiteral("CURTO"), QString(60, u'a'), true, false},
        {"60 ç em 60", QStringLiteral("CURTO"), c.repeated(60), true, false},
        {"coluna de 60 + 1", QStringLiteral("CURTO"), QString(61, u'a'), false, false},
        {"500 ç (1000 bytes) em 60", QStringLiteral("CURTO"), c.repeated(500), false, false, 500},
    };
    int id = 0;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        ++id;
        fb::Transacao t(*db);
        // The column name is put into the text because SQL takes parameters for values, not for
        // identifiers. It comes from the table above.
        fb::Comando ins(t, QStringLiteral("INSERT INTO LONGO (ID, %1) VALUES (:ID, :TEXTO_LONGO)").arg(caso.coluna));
        // Binding stands outside the try, so even an overlong text is accepted here and the
        // refusal has to come from executar.
        ins.definir(QStringLiteral("ID"), id).definir(QStringLiteral("TEXTO_LONGO"), caso.texto);
        if (caso.aceito) {
            ins.executar();
            t.commit();
            EXPECT_EQ(valor(QStringLiteral("SELECT %1 FROM LONGO WHERE ID = %2").arg(caso.coluna).arg(id)), caso.texto);
            continue;
        }
        try {
            ins.executar();
            ADD_FAILURE() << "esperava texto recusado";
        } catch (const fb::ErroTextoLongo &e) {
            // The two expectations are a pair: the condition after each || switches it off for the
            // cases that belong to the other message.
            EXPECT_TRUE(e.mensagem().startsWith(QStringLiteral("O texto do parâmetro TEXTO_LONGO"))
                        || !caso.dizOParametro)
                << qPrintable(e.mensagem());
            EXPECT_TRUE(e.mensagem().startsWith(QStringLiteral("Texto maior do que o campo do banco de dados permite "
                                                               "(limite 60, informado %1).").arg(caso.informado))
                        || caso.dizOParametro)
                << qPrintable(e.mensagem());
        }
        // Ends the transaction before counting, so the count reflects what was left in the
        // database after the refusal.
        t.rollback();
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM LONGO WHERE ID = %1").arg(id)), QStringLiteral("0"));
    }
}

// The widest money value the program carries goes into NUMERIC(18,2) and comes back exact; a stored
// value beyond it is refused on reading instead of wrapping into another amount.
TEST_F(Firebird, MaiorValorDeDinheiroVoltaExato)
{
    // NUMERIC(18,2) reaches further than Decimal does, so the column can hold amounts the program
    // cannot. This is the largest value with two places that Decimal accepts.
    const Decimal maximo = *Decimal::deTexto(QStringLiteral("922337203685477.58"));
    {
        fb::Transacao t(*db);
        fb::Comando c(t, QStringLiteral("INSERT INTO T (ID, V2, V3) VALUES (:ID, :V, :V)"));
        c.definir(QStringLiteral("ID"), 1).definir(QStringLiteral("V"), maximo).executar();
        c.definir(QStringLiteral("ID"), 2).definir(QStringLiteral("V"), -maximo).executar();
        t.commit();
    }
    // Written as SQL literals because Decimal cannot carry them: the first is one cent over its
    // maximum, the second fills the 18 digits of the column.
    executar(QStringLiteral("INSERT INTO T (ID, V2) VALUES (3, 922337203685477.59)"));
    executar(QStringLiteral("INSERT INTO T (ID, V2) VALUES (4, 9999999999999999.99)"));
    fb::Transacao t(*db, fb::OpcoesTransacao::leitura());
    // The text cast lets the test see the stored amount without passing through Decimal, which
    // matters for the last two rows.
    fb::Comando c(t, QStringLiteral("SELECT V2, V3, CAST(V2 AS VARCHAR(30)) FROM T ORDER BY ID"));
    c.executar();
    ASSERT_TRUE(c.proximo());
    EXPECT_EQ(c.campo(0).decimal(), maximo);
    EXPECT_EQ(c.campo(1).decimal(), maximo);
    EXPECT_EQ(c.campo(2).texto(), QStringLiteral("922337203685477.58"));
    ASSERT_TRUE(c.proximo());
    EXPECT_EQ(c.campo(0).decimal(), -maximo);
    for (const char *alem : {"922337203685477.59", "9999999999999999.99"}) {
        ASSERT_TRUE(c.proximo());
        EXPECT_EQ(c.campo(2).texto(), QString::fromLatin1(alem));
        // The refusal belongs to this read alone: the text column of the same row is still
        // readable, and the cursor moves on to the next row.
        EXPECT_THROW(c.campo(0).decimal(), ErroForaDoLimite) << alem;
    }
}

TEST_F(Firebird, LinhaBloqueadaPorOutraEstacaoDaErroTipado)
{
    inserir(1, QStringLiteral("A"));
    auto outra = novaConexao();
    // ta stays open with its update uncommitted, and so holds the row while the other connection
    // tries to change it.
    fb::Transacao ta(*db);
    fb::Comando ua(ta, QStringLiteral("UPDATE T SET NOME = 'B' WHERE ID = 1"));
    ua.executar();

    // Not waiting is essential here. Both transactions live in one thread, so a waiting update
    // would block for a lock that only this same test could release.
    fb::Transacao tb(*outra); // nowait
    fb::Comando ub(tb, QStringLiteral("UPDATE T SET NOME = 'C' WHERE ID = 1"));
    try {
        ub.executar();
        FAIL() << "esperava conflito de bloqueio";
    } catch (const fb::ErroBloqueio &e) {
        EXPECT_FALSE(e.mensagem().isEmpty());
    }
}

TEST_F(Firebird, ChaveDuplicadaDaErroTipado)
{
    inserir(1, QStringLiteral("A"));
    // The first row was committed, so the second insert meets the primary key. Its own transaction
    // is undone, and the first row stays as the parent table's single row.
    EXPECT_THROW(inserir(1, QStringLiteral("B")), fb::ErroChaveDuplicada);

    executar(QStringLiteral("CREATE TABLE FILHA (ID INTEGER NOT NULL PRIMARY KEY, PAI INTEGER REFERENCES T (ID))"));
    fb::Transacao t(*db);
    fb::Comando c(t, QStringLiteral("INSERT INTO FILHA (ID, PAI) VALUES (1, :PAI)"));
    // No row of T has ID 99, so the insert breaks the reference and not the primary key, and must
    // arrive as a different exception type.
    c.definir(QStringLiteral("PAI"), 99);
    try {
        c.executar();
        ADD_FAILURE() << "esperava a chave estrangeira";
    } catch (const fb::ErroChaveEstrangeira &e) {
        EXPECT_TRUE(e.mensagem().contains(QStringLiteral("FILHA"))) << qPrintable(e.mensagem());
    }
}

TEST_F(Firebird, TransacaoNaoConfirmadaDesfazAoSair)
{
    {
        fb::Transacao t(*db);
        fb::Comando c(t, QStringLiteral("INSERT INTO T (ID) VALUES (5)"));
        c.executar();
        // The row was really inserted inside the transaction, so the zero counted below comes from
        // the undo and not from an insert that did nothing.
        EXPECT_EQ(c.linhasAfetadas(), 1);
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM T")), QStringLiteral("0"));
}

TEST_F(Firebird, ProcedimentoExecutavelESelecionavel)
{
    // SUSPEND hands a row to the caller, which is what lets the same procedure be read with SELECT
    // as well as run with EXECUTE PROCEDURE.
    executar(QStringLiteral("CREATE PROCEDURE P_DOBRO (X NUMERIC(18,2)) RETURNS (Y NUMERIC(18,2)) AS "
                            "BEGIN Y = X * 2; SUSPEND; END"));
    fb::Transacao t(*db);
    fb::Comando e(t, QStringLiteral("EXECUTE PROCEDURE P_DOBRO(:X)"));
    e.definir(QStringLiteral("X"), *Decimal::deTexto(QStringLiteral("1.25")));
    ASSERT_TRUE(e.executarUmaLinha());
    EXPECT_EQ(e.campo(QStringLiteral("Y")).texto(), QStringLiteral("2.50"));
    fb::Comando s(t, QStringLiteral("SELECT Y FROM P_DOBRO(:X)"));
    // The value is bound as text and converted to the parameter's numeric type: 3.10 doubled gives
    // 6.20.
    s.definir(QStringLiteral("X"), QStringLiteral("3.10"));
    ASSERT_TRUE(s.executarUmaLinha());
    EXPECT_EQ(s.campo(0).decimal().texto(2), QStringLiteral("6.20"));
}

TEST_F(Firebird, CaminhoInexistenteNomeiaOArquivo)
{
    fb::Conexao c;
    const QString caminho = pasta.filePath(QStringLiteral("nao-existe.fdb"));
    try {
        c.conectar(caminho);
        FAIL();
    } catch (const fb::ErroConexao &e) {
        EXPECT_TRUE(e.mensagem().contains(caminho)) << qPrintable(e.mensagem());
    }
}

TEST_F(Firebird, ModeloBuscaPorBlocosEEncerraLeitura)
{
    {
        fb::Transacao t(*db);
        fb::Comando c(t, QStringLiteral("INSERT INTO T (ID, NOME, V2, DT) VALUES (:ID, :N, :V, :DT)"));
        // Amounts are built from whole cents so they can be checked by eye: row 3 gets 303 cents,
        // shown further down as 3,03.
        for (int i = 1; i <= 25; ++i) {
            c.definir(QStringLiteral("ID"), i).definir(QStringLiteral("N"), QStringLiteral("ITEM %1").arg(i))
                .definir(QStringLiteral("V"), Decimal::deEscalado(i * 101, 2)).definir(QStringLiteral("DT"), QDate(2026, 1, i));
            c.executar();
        }
        t.commit();
    }
    ModeloConsulta m;
    m.definirTamanhoBloco(10);
    // Opening already fetches the first block, 10 of the 25 rows. buscarTudo then brings the other
    // 15, after which canFetchMore is false.
    m.abrir(*db, QStringLiteral("SELECT ID, NOME, V2, DT FROM T WHERE ID > :MIN ORDER BY ID"), {{QStringLiteral("MIN"), 0}});
    EXPECT_EQ(m.rowCount(), 10);
    EXPECT_TRUE(m.canFetchMore());
    m.buscarTudo();
    EXPECT_EQ(m.rowCount(), 25);
    EXPECT_FALSE(m.canFetchMore());
    // Model rows count from 0, so row 2 is ID 3. data gives the text for display, with a decimal
    // comma and the day first, while valor looks up a cell by column name.
    EXPECT_EQ(m.data(m.index(2, 2)).toString(), QStringLiteral("3,03"));
    EXPECT_EQ(m.data(m.index(2, 3)).toString(), QStringLiteral("03/01/2026"));
    EXPECT_EQ(m.valor(24, QStringLiteral("NOME")).toString(), QStringLiteral("ITEM 25"));
}

// The list keeps rows as fetched and decodes a cell when it is read: every type, nulls, CHAR
// padding and BLOBs (read while the cursor was open) come out as a direct read gives them, over
// more rows than one block of storage holds and after the list's transaction has ended.
TEST_F(Firebird, ModeloLeCelulasComoOCursor)
{
    {
        fb::Transacao t(*db);
        fb::Comando c(t, QStringLiteral("INSERT INTO T (ID, CODIGO, NOME, V2, V3, DT, HR, MOMENTO, ARQUIVO, MEMO) "
                                        "VALUES (:ID, :C, :N, :V2, :V3, :DT, :HR, :M, :A, :ME)"));
        // With blocks of 64, the 300 rows take four full blocks and one of 44, so rows are
        // compared on both sides of several block edges.
        for (int i = 1; i <= 300; ++i) {
            // Each seventh row is null in all columns but ID, which mixes nulls with filled cells
            // throughout the blocks.
            const bool nulos = i % 7 == 0;
            c.definir(QStringLiteral("ID"), i);
            if (nulos) {
                for (const char *n : {"C", "N", "V2", "V3", "DT", "HR", "M", "A", "ME"})
                    c.definirNulo(QString::fromLatin1(n));
            } else {
                // The values vary with the row so that a cell read from the wrong place shows up.
                // NOME ends in two spaces that VARCHAR must keep, V2 is negative, and the BLOB
                // grows by a byte per row; row 256 holds 256 zero bytes, since char(256) wraps to
                // 0.
                c.definir(QStringLiteral("C"), QStringLiteral("C%1").arg(i))
                    .definir(QStringLiteral("N"), QStringLiteral("ÁGUA %1  ").arg(i))
                    .definir(QStringLiteral("V2"), Decimal::deEscalado(-i * 1234, 2))
                    .definir(QStringLiteral("V3"), Decimal::deEscalado(i * 1001, 3))
                    .definir(QStringLiteral("DT"), QDate(2026, 1, 1).addDays(i))
                    .definir(QStringLiteral("HR"), QTime(10, 0).addSecs(i))
                    .definir(QStringLiteral("M"), QDateTime(QDate(2025, 5, 5), QTime(8, 0)).addSecs(i * 60))
                    .definir(QStringLiteral("A"), QByteArray(i, char(i)))
                    .definir(QStringLiteral("ME"), QStringLiteral("nota %1").arg(i).repeated(i % 5 + 1));
            }
            c.executar();
        }
        t.commit();
    }
    const QString sql = QStringLiteral("SELECT ID, CODIGO, NOME, V2, V3, DT, HR, MOMENTO, ARQUIVO, MEMO FROM T ORDER BY ID");
    // The reference copy, read field by field through a plain cursor. The model is compared with
    // it and not with the values inserted, so both ways of reading must agree even on the type
    // inside the variant.
    std::vector<std::vector<QVariant>> diretas;
    {
        fb::Transacao t(*db, fb::OpcoesTransacao::leitura());
        fb::Comando c(t, sql);
        c.executar();
        while (c.proximo()) {
            diretas.emplace_back();
            for (int col = 0; col < c.colunas(); ++col)
                diretas.back().push_back(c.campo(col).variante());
        }
        t.commit();
    }
    ModeloConsulta m;
    m.definirTamanhoBloco(64);
    m.abrir(*db, sql, {});
    m.buscarTudo();
    // ASSERT and not EXPECT, because the loops below index 300 rows in diretas.
    ASSERT_EQ(m.rowCount(), 300);
    for (int l = 0; l < 300; ++l)
        for (int col = 0; col < 10; ++col)
            ASSERT_EQ(m.valor(l, col), diretas[std::size_t(l)][std::size_t(col)]) << l << "," << col;
    // Row 6 is ID 7, the first of the null rows.
    EXPECT_FALSE(m.valor(6, QStringLiteral("V2")).isValid());
    EXPECT_EQ(m.valor(0, QStringLiteral("CODIGO")).toString(), QStringLiteral("C1"));
    EXPECT_EQ(m.valor(0, QStringLiteral("V2")).value<Decimal>(), Decimal::deEscalado(-1234, 2));
    // The last row is 299; one past it gives an invalid variant, the same as a null cell, and no
    // exception.
    EXPECT_FALSE(m.valor(300, 0).isValid());
}

// Grids show amounts the Brazilian way: thousands separated, a scale-3 column without its zeros
// past the second place (a price of 5.710 reads "5,71"), what is stored left as it is.
TEST_F(Firebird, GradeMostraValoresBrasileiros)
{
    executar(QStringLiteral("INSERT INTO T (ID, V2, V3) VALUES (1, 1000, 5.71)"));
    executar(QStringLiteral("INSERT INTO T (ID, V2, V3) VALUES (2, 0, 1234.567)"));
    ModeloConsulta m;
    m.abrir(*db, QStringLiteral("SELECT V2, V3 FROM T ORDER BY ID"), {});
    m.buscarTudo();
    // Two places are the minimum and further zeros are dropped: 5.710 shows as 5,71 and 0 as 0,00,
    // but 1234.567 keeps its third digit.
    const QString esperado[][2] = {{"1.000,00", "5,71"}, {"0,00", "1.234,567"}};
    for (int l = 0; l < 2; ++l)
        for (int c = 0; c < 2; ++c)
            EXPECT_EQ(m.data(m.index(l, c)).toString(), esperado[l][c]) << l << "," << c;
    // EditRole returns the number itself, so code that calculates must read this role and not the
    // formatted text.
    EXPECT_EQ(m.data(m.index(0, 1), Qt::EditRole).value<Decimal>(), *Decimal::deTexto(QStringLiteral("5.710")));
}

namespace {

// How many statements of this text the test's own attachment holds prepared.
int preparadosDoTexto(fb::Conexao &c, const QString &sql)
{
    // A new transaction for each call, because Firebird freezes its monitoring tables at the first
    // read in a transaction and an older one would go on giving the same count.
    fb::Transacao t(c, fb::OpcoesTransacao::leitura());
    fb::Comando q(t, QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION "
                                    "AND MON$SQL_TEXT = :S"));
    q.definir(QStringLiteral("S"), sql);
    // The counting query has a text of its own, so it does not count itself. The -1 for a missing
    // row cannot be taken for a real count.
    return q.executarUmaLinha() ? int(q.campo(0).inteiro()) : -1;
}

} // namespace

// During a run a statement stays prepared between transactions and serves the next Comando of
// its text with that Comando's own values; a cursor left open by a committed transaction, a
// refused execution and a rolled-back transaction leave it usable; the run's end frees it.
TEST_F(Firebird, ComandoReusadoEntreTransacoesDaCorrida)
{
    const QString ins = QStringLiteral("INSERT INTO T (ID, NOME, V2, DT) VALUES (:ID, :NOME, :V2, :DT)");
    const QString sel = QStringLiteral("SELECT ID, NOME FROM T WHERE ID >= :DE ORDER BY ID");
    // The server sees the statement after the named parameters have been converted, so the
    // monitoring tables must be searched for that text and not for the one written above.
    const QString posicional = fb::converterParametros(ins).sql;
    {
        // The block around this line sets the run's length. reuso is declared first in it and so
        // is destroyed last, after the Comandos and transactions that use the kept statements.
        const fb::ReusoComandos reuso(*db);
        for (int id = 1; id <= 3; ++id) {
            fb::Transacao t(*db);
            fb::Comando c(t, ins);
            c.definir(QStringLiteral("ID"), id).definir(QStringLiteral("NOME"), QStringLiteral("N%1").arg(id));
            // V2 is bound as text here, as null in rows 1 and 3 and as a Decimal in row 4. Row 3
            // would show 1.25 if anything of row 2 stayed in the kept statement.
            if (id == 2) // other types on the same parameters, then none
                c.definir(QStringLiteral("V2"), QStringLiteral("1.25")).definir(QStringLiteral("DT"), QDate(2026, 1, 2));
            else
                c.definirNulo(QStringLiteral("V2")).definirNulo(QStringLiteral("DT"));
            c.executar();
            EXPECT_EQ(preparadosDoTexto(*db, posicional), 1) << id; // the kept one, not one more
            t.commit();
        }
        EXPECT_EQ(preparadosDoTexto(*db, posicional), 1);

        // A duplicate key refused, the transaction rolled back: the next one goes on with it.
        {
            fb::Transacao t(*db);
            fb::Comando c(t, ins);
            c.definir(QStringLiteral("ID"), 2).definir(QStringLiteral("NOME"), QStringLiteral("X"));
            c.definirNulo(QStringLiteral("V2")).definirNulo(QStringLiteral("DT"));
            // ID 2 already exists. t then goes out of scope without a commit, so row 2 keeps its
            // first values in the final list.
            EXPECT_THROW(c.executar(), fb::ErroChaveDuplicada);
        }
        // A kept statement still counts a text's characters against its column's width.
        {
            fb::Transacao t(*db);
            fb::Comando c(t, ins);
            // 61 characters against the 60 of NOME. In UTF-8 they take 122 bytes, so a count of
            // bytes would already have refused 31 of them.
            c.definir(QStringLiteral("ID"), 9).definir(QStringLiteral("NOME"), QString(61, u'Ç'));
            c.definirNulo(QStringLiteral("V2")).definirNulo(QStringLiteral("DT"));
            EXPECT_THROW(c.executar(), fb::ErroTextoLongo);
        }
        {
            fb::Transacao t(*db);
            fb::Comando c(t, ins);
            c.definir(QStringLiteral("ID"), 4).definir(QStringLiteral("NOME"), QStringLiteral("N4"));
            c.definir(QStringLiteral("V2"), *Decimal::deTexto(QStringLiteral("2.50"))).definirNulo(QStringLiteral("DT"));
            // The same kept statement works after the two failures above, which shows that neither
            // left it unusable.
            c.executar();
            t.commit();
        }

        // A refused statement is never kept: the run goes on with the good ones.
        {
            fb::Transacao t(*db);
            // The same bad text is tried twice because the first failure must leave nothing behind
            // that the second Comando could pick up as good.
            EXPECT_THROW(fb::Comando(t, QStringLiteral("SELECT NADA FROM T")), fb::Erro);
            EXPECT_THROW(fb::Comando(t, QStringLiteral("SELECT NADA FROM T")), fb::Erro);
        }

        // One row read and the transaction committed with the cursor open; then two Comandos of
        // the same text at once, each with its own cursor.
        {
            fb::Transacao t(*db, fb::OpcoesTransacao::leitura());
            fb::Comando q(t, sel);
            q.definir(QStringLiteral("DE"), 1);
            // executarUmaLinha takes one row and leaves the cursor open with rows still to come.
            // The commit happens in that state, and the next Comando of this text must still start
            // afresh.
            ASSERT_TRUE(q.executarUmaLinha());
            t.commit();
        }
        fb::Transacao t(*db, fb::OpcoesTransacao::leitura());
        fb::Comando fora(t, sel);
        fora.definir(QStringLiteral("DE"), 3);
        fora.executar();
        QStringList pares;
        while (fora.proximo()) {
            // Made while fora is halfway through its rows. If both shared one prepared statement,
            // executing this one would reset the outer cursor and break the loop.
            fb::Comando dentro(t, sel);
            dentro.definir(QStringLiteral("DE"), int(fora.campo(0).inteiro()));
            ASSERT_TRUE(dentro.executarUmaLinha());
            // Starting at 3, fora gives N3 and N4. dentro starts at the same ID and takes its
            // first row, so each name is paired with itself.
            pares << fora.campo(1).texto() + QLatin1Char('=') + dentro.campo(1).texto();
        }
        EXPECT_EQ(pares, (QStringList{QStringLiteral("N3=N3"), QStringLiteral("N4=N4")}));
    }
    // Puts the whole table on one line, with nulls as empty text. ID 9 is absent and row 2 is
    // still N2, so the refused inserts left no trace.
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(L, ';') FROM (SELECT ID || '|' || NOME || '|' || COALESCE(V2, '') || '|' "
                                   "|| COALESCE(DT, '') AS L FROM T ORDER BY ID)")),
              QStringLiteral("1|N1||;2|N2|1.25|2026-01-02;3|N3||;4|N4|2.50|"));
    // Nothing of the run stays prepared: the table can go.
    EXPECT_EQ(preparadosDoTexto(*db, posicional), 0);
    // Firebird refuses to drop a table that a prepared statement still uses, so this also checks
    // the SELECT of the run, which the count above does not cover.
    executar(QStringLiteral("DROP TABLE T"));
}
