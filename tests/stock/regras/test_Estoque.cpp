/*
 * Runs the stock operations against a test database: manual postings, history, stock value,
 * deletion of entries and the entries list. Movements go into TBESTOQUESDET through Estoque's
 * methods, the fixture's helpers or a plain INSERT that gives no balance; the database chains each
 * balance from the one before, and the tests read the result back with atual, valor or movimentos.
 * Where two workstations matter, a second connection from novaConexao keeps a transaction open
 * while the first one tries the same rows, so its commit or rollback has to come after the refused
 * call.
 */
#include "stock/regras/EstoqueTeste.h"
#include "support/Decimais.h"

#include <tuple>

TEST_F(EstoqueTeste, ManualPostingChecksAndHistory)
{
    // Two zeros are no error: the message stays empty and nada tells the caller that there is
    // nothing to post. In the other cases nada must stay false, whether the values are refused or
    // accepted.
    struct Caso {
        const char *entrada, *saida, *mensagem;
        bool nada;
    } casos[] = {
        {"0", "0", "", true},
        {"-1", "0", "Esses valores devem ser maior que zero", false},
        {"0", "-1", "Esses valores devem ser maior que zero", false},
        {"2", "3", "Informe apenas a entrada OU a saída do estoque", false},
        {"5", "0", "", false},
    };
    for (const Caso &c : casos) {
        bool nada = false;
        EXPECT_EQ(Estoque::criticarLancamento(dec(c.entrada), dec(c.saida), nada), QString::fromUtf8(c.mensagem))
            << c.entrada << "/" << c.saida;
        EXPECT_EQ(nada, c.nada) << c.entrada << "/" << c.saida;
    }
    EXPECT_EQ(Estoque::historicoManual(""), "LANCAMENTO MANUAL");
    EXPECT_EQ(Estoque::historicoManual("   "), "LANCAMENTO MANUAL");
    const QString h = Estoque::historicoManual("12345678901234567890");
    EXPECT_EQ(h, "LANCAMENTO MANUAL - 12345678901234567890");
    // 17 characters of fixed text, 3 of separator and 20 of the note make 40, with none of the
    // note cut.
    EXPECT_EQ(h.size(), 40);
    EXPECT_EQ(Estoque::modoDoPadrao(1), Estoque::ModoBusca::Descricao);
    EXPECT_EQ(Estoque::modoDoPadrao(3), Estoque::ModoBusca::Codigo);
    EXPECT_EQ(Estoque::modoDoPadrao(4), Estoque::ModoBusca::Referencia);
    EXPECT_EQ(Estoque::modoDoPadrao(9), Estoque::ModoBusca::Barras);
    // An unlisted code such as 9 and a missing one both fall back to the barcode search.
    EXPECT_EQ(Estoque::modoDoPadrao(std::nullopt), Estoque::ModoBusca::Barras);

    // No movements: no current stock, counted as 0; +5 gives 5.
    EXPECT_EQ(atual("00000001"), "nenhum");
    Estoque::lancarManual(*db, "00000001", dec("5"), dec("0"), h);
    EXPECT_EQ(atual("00000001"), "5.00");
    EXPECT_EQ(valor("SELECT HISTORICO FROM TBESTOQUESDET"), h);
}

// A looks the product up at 10; B (a till) takes 3 out; A's +5 chains from 7, not from 10.
TEST_F(EstoqueTeste, ManualPostingNeverOverwritesAnotherWorkstationsMovement)
{
    mover("00000001", "10");
    const auto visto = Estoque::localizar(*db, Estoque::ModoBusca::Barras, "7891000000011");
    ASSERT_TRUE(visto);
    EXPECT_EQ(*visto->estoqueAtual, dec("10"));
    auto b = novaConexao();
    Estoque::lancarManual(*b, "00000001", dec("0"), dec("3"), "VENDA");
    Estoque::lancarManual(*db, "00000001", dec("5"), dec("0"), "LANCAMENTO MANUAL");
    // The posting has to read the balance again when it writes: 10 - 3 = 7, then 7 + 5 = 12.
    // Chained from the 10 seen earlier it would end at 15 and lose the till's 3.
    EXPECT_EQ(valor("SELECT SALDOANTES || '>' || SALDO FROM TBESTOQUESDET WHERE HISTORICO = 'LANCAMENTO MANUAL'"),
              "7.000>12.000");
    EXPECT_EQ(atual("00000001"), "12.00");
    EXPECT_EQ(valor("SELECT ESTUSO FROM TBPRODUTOS WHERE COD = '00000001'"), "12.000");

    // While B's posting is open, A's is refused at once and writes nothing.
    fb::Transacao tb(*b);
    // The uncommitted insert holds the product, so A gets ErroBloqueio instead of waiting. After
    // B's commit the stock is 12 - 1 = 11; had A's 1 been written as well, it would be 12.
    fb::Comando(tb, "INSERT INTO TBESTOQUESDET (LOJA, PRODUTO, MOVIMENTO, ENTRADA, SAIDA, HISTORICO) VALUES "
                    "('00000000', '00000001', '00000000', 0, 1, 'B')")
        .executar();
    EXPECT_THROW(Estoque::lancarManual(*db, "00000001", dec("1"), dec("0"), "A"), fb::ErroBloqueio);
    tb.commit();
    EXPECT_EQ(atual("00000001"), "11.00");
}

TEST_F(EstoqueTeste, ThousandMovementsOfAThirdKeepExactBalances)
{
    {
        fb::Transacao t(*db);
        // One command is executed a thousand times in one transaction, each balance chaining from
        // the row written just before. 1000 × 0.333 must give exactly 333.000, where a binary
        // floating-point sum could drift.
        fb::Comando c(t, "INSERT INTO TBESTOQUESDET (LOJA, PRODUTO, MOVIMENTO, ENTRADA, SAIDA, HISTORICO) VALUES "
                         "('00000000', '00000001', '00000000', 0.333, 0, 'X')");
        for (int i = 0; i < 1000; ++i)
            c.executar();
        t.commit();
    }
    EXPECT_EQ(valor("SELECT FIRST 1 SALDO FROM TBESTOQUESDET ORDER BY ID DESC"), "333.000");
    EXPECT_EQ(atual("00000001"), "333.00");
}

TEST_F(EstoqueTeste, HistoryAndStockValue)
{
    mover("00000001", "10");
    mover("00000001", "0", "4");
    mover("00000002", "3");
    mover("00000003", "0", "2"); // below 0: left out
    const auto h = Estoque::historico(*db, "00000001", QDate(2026, 2, 1), QDate(2026, 3, 31));
    ASSERT_EQ(h.size(), 2);
    // The history runs oldest first, so h[1] is the withdrawal of 4 that takes 10 down to 6.
    EXPECT_EQ(h[1].saldoAntes, dec("10"));
    EXPECT_EQ(h[1].saldo, dec("6"));
    EXPECT_TRUE(Estoque::historico(*db, "00000001", QDate(2026, 3, 2), QDate(2026, 3, 31)).isEmpty());
    const Estoque::Inventario i = Estoque::inventario(*db);
    EXPECT_EQ(i.total, dec("73.5"));  // 6 × 10 + 3 × 4.5
    EXPECT_EQ(i.totalC, dec("45"));   // 6 × 6 + 3 × 3
    EXPECT_EQ(i.prods, 2);
    EXPECT_EQ(i.estoque, dec("9"));
}

TEST_F(EstoqueTeste, EntryDeletionTakesItsStockBackOnce)
{
    mover("00000001", "2");
    // Product 1 stands on two lines of this entry. The deletion writes one counter-movement per
    // line, not per product, hence the three extra rows below, and 6 - 3 - 1 leaves the 2 from
    // before the entry.
    entrada("000010", "100", {{"00000001", "3"}, {"00000002", "5"}, {"00000001", "1"}});
    EXPECT_EQ(atual("00000001"), "6.00");
    // This movement comes after the entry's 5, so the deletion cannot simply restore an old
    // balance: it must take 5 from 6 and leave 1.
    Estoque::lancarManual(*db, "00000002", dec("1"), dec("0"), "LANCAMENTO MANUAL");
    const QStringList antes = movimentos();

    Estoque::removerEntrada(*db, "000010");
    EXPECT_EQ(atual("00000001"), "2.00");
    EXPECT_EQ(atual("00000002"), "1.00");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TBENTRADAS"), "0");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TBENTRADASDET"), "0");
    const QStringList depois = movimentos();
    ASSERT_EQ(depois.size(), antes.size() + 3);
    EXPECT_EQ(depois.mid(0, antes.size()), antes); // earlier movements unchanged
    EXPECT_TRUE(depois.last().endsWith("|EXCLUSAO DA ENTRADA 000010"));

    // The code is free again; deleting the new entry takes back only its own movements.
    entrada("000010", "7", {{"00000001", "7"}});
    Estoque::removerEntrada(*db, "000010");
    EXPECT_EQ(atual("00000001"), "2.00");

    // Posted with the entry trigger off: no movement, nothing taken back.
    executar("ALTER TRIGGER TG_ESTOQUE_ENTRADA INACTIVE");
    entrada("000011", "5", {{"00000001", "5"}});
    executar("ALTER TRIGGER TG_ESTOQUE_ENTRADA ACTIVE");
    Estoque::removerEntrada(*db, "000011");
    EXPECT_EQ(atual("00000001"), "2.00");

    try {
        Estoque::removerEntrada(*db, "000099");
        ADD_FAILURE() << "an unknown entry was deleted";
    } catch (const fb::Erro &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains("000099"));
    }
}

TEST_F(EstoqueTeste, EntryDeletionRefusedWhileAnotherWorkstationHoldsItChangesNothing)
{
    entrada("000010", "100", {{"00000001", "3"}, {"00000002", "5"}});
    const QStringList antes = movimentos();
    auto b = novaConexao();
    {
        // B posts product 2 and has not committed yet.
        fb::Transacao tb(*b);
        fb::Comando(tb, "INSERT INTO TBESTOQUESDET (LOJA, PRODUTO, MOVIMENTO, ENTRADA, SAIDA, HISTORICO) VALUES "
                        "('00000000', '00000002', '00000000', 0, 1, 'B')")
            .executar();
        // Product 2 is held by B, but nobody holds product 1. Its stock must stay unchanged too,
        // because the deletion is all or nothing.
        EXPECT_THROW(Estoque::removerEntrada(*db, "000010"), fb::Erro);
        tb.rollback();
    }
    EXPECT_EQ(movimentos(), antes);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TBENTRADASDET"), "2");
    {
        // B deletes the same entry at once: the header lock lets one through.
        fb::Transacao tb(*b);
        // B runs the database procedure directly and leaves it uncommitted. A is refused during
        // that time and again after the commit, so the stock is taken back once: 3 and 5 become 0,
        // not -3 and -5.
        fb::Comando(tb, "EXECUTE PROCEDURE PC_REMOVE_ESTOQUE_NOTA('000010')").executar();
        EXPECT_THROW(Estoque::removerEntrada(*db, "000010"), fb::Erro);
        tb.commit();
    }
    EXPECT_THROW(Estoque::removerEntrada(*db, "000010"), fb::Erro);
    EXPECT_EQ(atual("00000001"), "0.00");
    EXPECT_EQ(atual("00000002"), "0.00");
}

TEST_F(EstoqueTeste, ConfirmedValues)
{
    // A comma or a dot may be the decimal mark, so "1.234" is a little over one, not over a
    // thousand. Text with both marks is refused rather than interpreted. A leading R$ is dropped,
    // and ",5" counts as 0.5.
    struct Caso {
        const char *digitado;
        const char *valor; // nullptr: not valid
    } casos[] = {{"100", "100"}, {"99,99", "99.99"}, {"R$ 99.99", "99.99"}, {"1.234,56", nullptr},
                 {"", nullptr},  {"abc", nullptr},   {"1.234", "1.234"},    {",5", "0.5"}};
    for (const Caso &c : casos) {
        const auto v = Estoque::valorConfirmado(QString::fromUtf8(c.digitado));
        if (c.valor)
            EXPECT_EQ(v, dec(c.valor)) << c.digitado;
        else
            EXPECT_FALSE(v) << c.digitado;
    }
}

// The entries list in date and code order, newest first, with each supplier's name (none for an
// unknown supplier), from the window's two texts and from any other text a launcher gives.
TEST_F(EstoqueTeste, EntriesListOrderAndSupplierNames)
{
    executar("INSERT INTO TBFORN (COD, NOME) VALUES ('00000005', 'DISTRIBUIDORA SOL')");
    executar("INSERT INTO TBFORN (COD, NOME) VALUES ('00000006', 'ATACADO LUA')");
    struct Linha {
        const char *cod, *data, *fornecedor, *valor;
    };
    // Entries 1 and 3 share 10 March, so the code decides and 3 comes first. Supplier 00000009 has
    // no TBFORN row, which gives the empty name, and entry 5 falls outside the March period asked
    // for.
    for (const Linha &l : {Linha{"000001", "2026-03-10", "00000005", "10"}, Linha{"000002", "2026-03-12", "00000006", "20"},
                           Linha{"000003", "2026-03-10", "00000006", "30"}, Linha{"000004", "2026-03-11", "00000009", "40"},
                           Linha{"000005", "2026-04-01", "00000005", "50"}})
        executar(QStringLiteral("INSERT INTO TBENTRADAS (COD, DATA, DOCUMENTO, FORNECEDOR, VALOR) VALUES ('%1', '%2', "
                                "'D%1', '%3', %4)")
                     .arg(QLatin1String(l.cod), QLatin1String(l.data), QLatin1String(l.fornecedor), QLatin1String(l.valor)));
    // This text has neither a join nor an ORDER BY, yet the list must show the same order and
    // supplier names as with the window's own text.
    const QString outro = QStringLiteral("select * from TBENTRADAS where data between :DI and :DF and valor > 0");
    struct Caso {
        QString sql, total, fornecedor;
        QStringList esperado;
        const char *soma;
    } casos[] = {
        {QString::fromLatin1(Estoque::SqlEntradasTodos), QString::fromLatin1(Estoque::SqlTotalTodos), {},
         {"000002 ATACADO LUA", "000004 ", "000003 ATACADO LUA", "000001 DISTRIBUIDORA SOL"}, "100"},
        {QString::fromLatin1(Estoque::SqlEntradasFornecedor), QString::fromLatin1(Estoque::SqlTotalFornecedor),
         QStringLiteral("00000006"), {"000002 ATACADO LUA", "000003 ATACADO LUA"}, "50"},
        {outro, QString::fromLatin1(Estoque::SqlTotalTodos), {},
         {"000002 ATACADO LUA", "000004 ", "000003 ATACADO LUA", "000001 DISTRIBUIDORA SOL"}, "100"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.sql.toStdString());
        const auto lista = Estoque::listarEntradas(*db, c.sql, c.total, QDate(2026, 3, 1), QDate(2026, 3, 31), c.fornecedor);
        QStringList obtido;
        for (const auto &e : lista.linhas)
            obtido << e.cod + u' ' + e.nomeFornecedor;
        EXPECT_EQ(obtido, c.esperado);
        EXPECT_EQ(lista.total, dec(c.soma));
        ASSERT_FALSE(lista.linhas.isEmpty());
        EXPECT_EQ(lista.linhas.front().documento, QStringLiteral("D000002"));
        EXPECT_EQ(lista.linhas.front().data, QDate(2026, 3, 12));
        EXPECT_EQ(lista.linhas.front().valor, dec("20"));
    }
}

// The list's total summed from its rows is the total statement's own, and each row kept reads back
// as the statement gave it: a supplier of many entries, one without a name, values of three places
// and none, other suppliers, an empty period.
TEST_F(EstoqueTeste, EntriesListTotalIsTheTotalStatements)
{
    executar("INSERT INTO TBFORN (COD, NOME) VALUES ('00000005', 'DISTRIBUIDORA SOL')");
    {
        // A block of rows written inside the database (its variables are no parameters).
        fb::Transacao t(*db);
        // Offsets of 0 to 89 days from 1 January end on 31 March, so each day of the quarter gets
        // three or four entries and the code order within a day is tested too. Every fourth entry
        // goes to supplier 00000006, who has no TBFORN row, every seventeenth has a NULL value,
        // and I × 1.125 gives values with thousandths.
        t.executar("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 300) DO BEGIN "
                   "INSERT INTO TBENTRADAS (COD, DATA, DOCUMENTO, FORNECEDOR, VALOR) VALUES (LPAD(:I, 6, '0'), "
                   "DATEADD(MOD(:I, 90) DAY TO DATE '2026-01-01'), :I, IIF(MOD(:I, 4) = 0, '00000006', '00000005'), "
                   "IIF(MOD(:I, 17) = 0, NULL, :I * 1.125)); I = I + 1; END END");
        t.commit();
    }
    // An empty supplier goes with the list of all entries. Supplier 00000009 has none, so its list
    // is empty in every period.
    for (const auto &[lista, total, fornecedor] :
         {std::tuple{Estoque::SqlEntradasTodos, Estoque::SqlTotalTodos, ""},
          std::tuple{Estoque::SqlEntradasFornecedor, Estoque::SqlTotalFornecedor, "00000005"},
          std::tuple{Estoque::SqlEntradasFornecedor, Estoque::SqlTotalFornecedor, "00000009"}}) {
        for (const auto &[di, df] : {std::pair{QDate(2026, 1, 1), QDate(2026, 3, 31)}, std::pair{QDate(2026, 2, 1), QDate(2026, 2, 28)},
                                     std::pair{QDate(2025, 1, 1), QDate(2025, 12, 31)}}) {
            SCOPED_TRACE(std::string(lista) + " " + fornecedor + " " + di.toString(Qt::ISODate).toStdString());
            // A total text other than the list's own is run as it stands.
            const auto soma = Estoque::listarEntradas(*db, QString::fromLatin1(lista), QString::fromLatin1(total), di, df,
                                                      QString::fromLatin1(fornecedor));
            // The trailing blank changes the text but not the SQL, which sets the two ways of
            // getting the total side by side.
            const auto consulta = Estoque::listarEntradas(*db, QString::fromLatin1(lista), QString::fromLatin1(total) + u' ',
                                                          di, df, QString::fromLatin1(fornecedor));
            EXPECT_EQ(soma.total, consulta.total);
            ASSERT_EQ(soma.linhas.size(), consulta.linhas.size());
            for (qsizetype i = 0; i < soma.linhas.size(); ++i)
                EXPECT_EQ(soma.linhas[i].cod, consulta.linhas[i].cod);

            fb::Transacao t(*db, fb::OpcoesTransacao::leitura());
            // A separate statement gives the expected rows. Rows are compared by position, so its
            // ORDER BY must stay the list's own order. VEND is in the text only when a supplier is
            // given, and is bound under the same condition.
            fb::Comando q(t, QStringLiteral("SELECT E.COD, E.DOCUMENTO, E.FORNECEDOR, F.NOME, E.DATA, E.VALOR FROM TBENTRADAS E "
                                            "LEFT JOIN TBFORN F ON F.COD = E.FORNECEDOR WHERE E.DATA BETWEEN :DI AND :DF%1 "
                                            "ORDER BY E.DATA DESC, E.COD DESC")
                                 .arg(*fornecedor ? QStringLiteral(" AND E.FORNECEDOR = :VEND") : QString()));
            q.definir(QStringLiteral("DI"), di).definir(QStringLiteral("DF"), df);
            if (*fornecedor)
                q.definir(QStringLiteral("VEND"), QString::fromLatin1(fornecedor));
            q.executar();
            qsizetype i = 0;
            for (; q.proximo(); ++i) {
                // Stops before reading past a list that is too short; the comparison of i with the
                // size after the loop catches one that is too long.
                ASSERT_LT(i, soma.linhas.size());
                const Estoque::EntradaLista e = soma.linhas[i];
                // The extra parentheses keep the commas inside the braces from splitting the
                // macro's arguments.
                EXPECT_EQ((QStringList{e.cod, e.documento, e.fornecedor, e.nomeFornecedor}),
                          (QStringList{q.campo(0).texto(), q.campo(1).texto(), q.campo(2).texto(), q.campo(3).texto()}));
                EXPECT_EQ(e.data, q.campo(4).data());
                EXPECT_EQ(e.valor, q.campo(5).decimal());
            }
            EXPECT_EQ(i, soma.linhas.size());
            t.commit();
        }
    }
}
