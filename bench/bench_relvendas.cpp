// The sales reports, the sales summary, the gross profit and the promotions on a shop's volume:
// 1,000,000 sales over four years (three items each, one payment line each and a second one on
// every fifth sale: 3,000,000 items, 1,200,000 lines), 10,000 NF-e, 10,000 products, 20,000
// customers and 10 sellers. The bare-client baseline sums a month of payment lines.

#include "PelaApi.h"
#include "finance/untRelVendas.h"
#include "finance/untRelatoriosVendas.h"
#include "finance/untVendLB.h"
#include "finance/untVendPromocao.h"

#include <benchmark/benchmark.h>

#include <QRegularExpression>

#include <cstdio>

namespace {

// Builds one synthetic database and times queries and report windows against it. preparar loads
// the data once and leaves the database in g_banco; each benchmark then opens its own connection
// outside the timed loop. The report benchmarks share relatorio, which creates a window, lets a
// lambda bind parameters and open queries in that order, and finally asks the document for its
// page count. The periods set here end today because the loaded dates count back from the load
// day. BM_Planos measures nothing useful by itself: it prints optimizer plans to stderr.
constexpr int Vendas = 1000000;
// Four years with one leap day: 4 × 365 + 1. Sales and NF-e are both spread over this span, so
// changing it changes how many rows a month holds.
constexpr int Dias = 1461;
constexpr int Produtos = 10000;
constexpr int Clientes = 20000;
constexpr int Vendedores = 10;
constexpr int Notas = 10000;

// Set once by preparar and read by every benchmark, so it must be filled before the first of them
// connects.
QString g_banco;

// The sale of number i is dated Dias × i / Vendas days before today: about 685 a day.
void preparar()
{
    g_banco = bench::copiaDoBanco(QStringLiteral("relvendas.fdb"));
    bench::carregarProdutos(g_banco, Produtos, 1);
    fb::Conexao c(g_banco);
    {
        fb::Transacao t(c);
        t.executar(QStringLiteral("UPDATE OR INSERT INTO TBOPCOES (CAIXA, LOJA) VALUES ('001', 'LOJA') MATCHING (CAIXA)"));
        bench::carregarClientes(t, Clientes);
        // The loop runs inside the server, so the rows cost one statement instead of a round trip
        // each. The three-digit codes 001 to 010 must match the LPAD(MOD(:I, %5) + 1, 3, '0') that
        // the sales use for their seller.
        t.executar(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
            "  INSERT INTO TBVENDEDORES (COD, NOME, ATIVO) VALUES (LPAD(:I, 3, '0'), 'VENDEDOR ' || :I, 'S'); "
            "  I = I + 1; END END").arg(Vendedores));
        t.commit();
    }
    // The trigger must not fire for the 3,000,000 item inserts below. Firebird applies DDL at
    // commit, so the change gets its own transaction before the load and is undone in another one
    // after it.
    for (const char *tg : {"TG_TBVENDASDET_ESTOQUE"}) {
        fb::Transacao t(c);
        t.executar(QStringLiteral("ALTER TRIGGER %1 INACTIVE").arg(QLatin1String(tg)));
        t.commit();
    }
    // In blocks of 100,000 sales, one transaction each.
    for (int de = 1; de <= Vendas; de += 100000) {
        // Each pass loads exactly 100,000 sales, from de to de + 99,999, so Vendas has to stay a
        // multiple of 100,000. Otherwise the last pass would go beyond it and its payment IDs
        // would run into those of the second lines, which start at Vendas + 1.
        fb::Transacao t(c);
        // The amounts agree within a sale: items of 10, 20 and 30 make the gross 60, less 1 gives
        // 59, and the payment is either 59 or 40 + 19. Sale 10 is dated today (10 × 1461 /
        // 1,000,000 = 0), sale 685 yesterday. Sale 10 has items 28 to 30 and two payment lines, ID
        // 10 MASTER for 40 and ID 1,000,002 DINHEIRO for 19. Every fiftieth sale is cancelled, and
        // its second payment line still carries NULL in CANCELADA, not 'S'.
        t.executar(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = %1; DECLARE D DATE; DECLARE V CHAR(8); DECLARE K INTEGER; "
            "BEGIN WHILE (I < %1 + 100000) DO BEGIN "
            "  D = CURRENT_DATE - (CAST(I AS BIGINT) * %3 / %2); V = LPAD(:I, 8, '0'); "
            "  INSERT INTO TBVENDAS (COD, DATA, HORA, CLIENTE, VENDEDOR, TIPO, VALORBRUTO, DESCONTO, VALORLIQUIDO, "
            "    CANCELADA, DOC_TIPO, MODELO, NUMDOC, CHAVE_DOC, CAIXA, DT) "
            "  VALUES (:V, :D, TIME '10:00:00', LPAD(MOD(:I, %4) + 1, 8, '0'), LPAD(MOD(:I, %5) + 1, 3, '0'), "
            "    IIF(MOD(:I, 5) = 0, 'CREDIARIO', 'DINHEIRO'), 60, 1, 59, IIF(MOD(:I, 50) = 0, 'S', 'N'), "
            "    IIF(MOD(:I, 20) = 0, 'D', 'V'), IIF(MOD(:I, 3) = 0, '59', '65'), :I, LPAD(:I, 44, '0'), "
            "    LPAD(MOD(:I, 3) + 1, 3, '0'), 'S'); "
            "  K = 0; WHILE (K < 3) DO BEGIN "
            "    INSERT INTO TBVENDASDET (ID, COD, VENDA, PRODUTO, DATA, HORA, PRECO, LIQUIDO, QUANTIDADE, TOTALBRUTO, "
            "      DESCONTO, TOTAL, CANCELADA, ITEN, UND, PROMOCAO, CUSTO) "
            "    VALUES (3 * (:I - 1) + :K + 1, :V, :V, LPAD(MOD(:I * 3 + :K * 7919, %6) + 1, 8, '0'), :D, "
            "      TIME '10:00:00', 10, 10, :K + 1, 10 * (:K + 1), 0, 10 * (:K + 1), "
            "      IIF(MOD(3 * :I + :K, 40) = 0, 'S', 'N'), :K + 1, 'UN', IIF(MOD(3 * :I + :K, 25) = 0, 'S', 'N'), 6); "
            "    K = K + 1; END "
            "  INSERT INTO TBVENDASPAG (ID, COD, VENDA, DATA, HORA, FORMA, VALOR, VENDEDOR, CANCELADA, CX) "
            "  VALUES (:I, :V, :V, :D, TIME '10:00:00', "
            "    DECODE(MOD(:I, 6), 0, 'DINHEIRO', 1, 'VISA', 2, 'CHEQUE', 3, 'CREDIARIO', 4, 'MASTER', 'TROCA'), "
            "    IIF(MOD(:I, 5) = 0, 40, 59), LPAD(MOD(:I, %5) + 1, 3, '0'), IIF(MOD(:I, 50) = 0, 'S', 'N'), "
            "    LPAD(MOD(:I, 3) + 1, 3, '0')); "
            "  IF (MOD(:I, 5) = 0) THEN "
            "    INSERT INTO TBVENDASPAG (ID, COD, VENDA, DATA, HORA, FORMA, VALOR, VENDEDOR, CANCELADA, CX) "
            "    VALUES (%2 + :I / 5, :V, :V, :D, TIME '10:00:00', 'DINHEIRO', 19, LPAD(MOD(:I, %5) + 1, 3, '0'), "
            "      NULL, LPAD(MOD(:I, 3) + 1, 3, '0')); "
            "  I = I + 1; END END")
                       .arg(de).arg(Vendas).arg(Dias).arg(Clientes).arg(Vendedores).arg(Produtos));
        t.commit();
    }
    {
        fb::Transacao t(c);
        t.executar(QStringLiteral("ALTER TRIGGER TG_TBVENDASDET_ESTOQUE ACTIVE"));
        t.commit();
    }
    {
        fb::Transacao t(c);
        // One product in twenty pays PIS once, at the factory (CST 04).
        t.executar(QStringLiteral("UPDATE TBPRODUTOS SET CSTPIS = IIF(MOD(CAST(COD AS INTEGER), 20) = 0, '04', '01'), "
                                  "NCM = LPAD(MOD(CAST(COD AS INTEGER), 50), 8, '3')"));
        t.commit();
    }
    fb::Transacao t(c);
    // Notes 1 to 6 are dated today and note 7 yesterday (7 × 1461 / 10,000 = 1), about seven a
    // day. The cancelled flag here is 'SIM' or 'NAO', unlike the 'S' and 'N' of the sales. Every
    // thirtieth note is cancelled, and as 30 is even these are all DINHEIRO notes.
    t.executar(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
        "  INSERT INTO TBNFE (ID, NUMERO, DATAEMISSAO, CLIENTE, VL_TOTAL_NOTA, PAGAMENTO, CANCELADA, NATUREZA) "
        "  VALUES (:I, :I, CURRENT_DATE - (:I * %2 / %1), LPAD(MOD(:I, %3) + 1, 8, '0'), 150, "
        "    IIF(MOD(:I, 2) = 0, 'DINHEIRO', 'CARTAO'), IIF(MOD(:I, 30) = 0, 'SIM', 'NAO'), 'VENDA'); "
        "  I = I + 1; END END").arg(Notas).arg(Dias).arg(Clientes));
    t.commit();
    // The index statistics a shop's database has after its last restore.
    fb::Transacao e(c);
    // t was committed just above and is started again for the SET STATISTICS statements, while e
    // keeps the cursor over the index names open. Firebird does not refresh index selectivity on
    // inserts, so without this step the optimizer would plan with figures from before the load.
    t.iniciar();
    // System tables store names padded with blanks, hence the trim. The flag test leaves out the
    // system indexes.
    fb::Comando q(e, QStringLiteral("select trim(RDB$INDEX_NAME) from RDB$INDICES where coalesce(RDB$SYSTEM_FLAG, 0) = 0"));
    q.executar();
    while (q.proximo())
        t.executar(QStringLiteral("SET STATISTICS INDEX %1").arg(q.campo(0).texto()));
    q.fecharCursor();
    e.commit();
    t.commit();
}

// The optimizer's plan of a statement, printed once so the run shows which indexes a month uses.
void mostrarPlano(fb::Conexao &c, const char *rotulo, const QString &sql)
{
    // The statement is prepared but never executed, so its parameters need no values and a read
    // transaction is enough.
    fb::Transacao t(c, fb::OpcoesTransacao::leitura());
    ISC_STATUS_ARRAY st;
    isc_stmt_handle stmt = 0;
    isc_dsql_allocate_statement(st, c.handle(), &stmt);
    // The client API takes "?" where the program's statements name their parameters.
    const QByteArray texto = QString(sql).replace(QRegularExpression(QStringLiteral(":[A-Za-z_]+")), QStringLiteral("?")).toUtf8();
    // A length of 0 tells the API that the text ends at its null byte. If the prepare fails,
    // nothing is printed for this label, so a missing plan in the output means a statement the
    // server rejected. The replacement above covers only letters and underscores: a parameter such
    // as :P1 would become ?1 and fail here.
    if (isc_dsql_prepare(st, t.handle(), &stmt, 0, texto.constData(), SQL_DIALECT_V6, nullptr) == 0) {
        char pedido[] = {isc_info_sql_get_plan};
        std::vector<char> resposta(8192);
        isc_dsql_sql_info(st, &stmt, sizeof pedido, pedido, short(resposta.size()), resposta.data());
        if (resposta[0] == isc_info_sql_get_plan) {
            // The reply is one tag byte, a two-byte length with the low byte first, then the text.
            // Length bytes 42 and 1 mean 42 + 256 = 298 characters starting at offset 3. The
            // precision in %.*s prints just those.
            const int n = isc_vax_integer(resposta.data() + 1, 2);
            std::fprintf(stderr, "%s:%.*s\n", rotulo, n, resposta.data() + 3);
        }
    }
    // Runs after a failed prepare too, so the statement handle is released on both paths.
    isc_dsql_free_statement(st, &stmt, DSQL_drop);
    t.commit();
}

// Read again at each call, on the client's clock, whereas the rows were dated with the server's
// CURRENT_DATE during the load. The periods match the data when both fall on the same day.
const QDate hoje() { return QDate::currentDate(); }

// Both ends count, so the period is 31 days. These are sales 1 to 21,218, which have 21,218 +
// 4,243 = 25,461 payment lines to add up, cancelled ones included.
void BM_Base_PagamentosDoMes(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    const QByteArray di = hoje().addDays(-30).toString(Qt::ISODate).toLatin1(), df = hoje().toString(Qt::ISODate).toLatin1();
    for (auto _ : state) {
        fb::Transacao t(c, fb::OpcoesTransacao::leitura());
        benchmark::DoNotOptimize(bench::consultaPelaApi(
            c, t, "select sum(VALOR) from TBVENDASPAG where DATA between cast(? as date) and cast(? as date)", {di, df}));
        t.commit();
    }
}

// "Aplicar" of the summary over 30 days, every box.
void BM_ResumoVendas30Dias(benchmark::State &state)
{
    // Covers the same 31 days as the baseline, so the two times can be compared directly.
    fb::Conexao c(g_banco);
    for (auto _ : state)
        benchmark::DoNotOptimize(lerResumoVendas(c, hoje().addDays(-30), hoje(), QStringLiteral("%")));
}

// The counter keeps the row count of the last iteration. A zero there would show that the period
// missed the loaded data and the time means nothing.
void BM_LucroBrutoMes(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    int linhas = 0;
    for (auto _ : state)
        linhas = calcularLucroBruto(c, hoje().addMonths(-1), hoje()).linhas->linhas();
    state.counters["linhas"] = linhas;
}

// The 61 days hold sales 1 to 41,752. One item in 25 is marked as a promotion, which gives 5,010
// marked items before cancelled ones are taken out.
void BM_Promocao60Dias(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    int linhas = 0;
    for (auto _ : state)
        linhas = lerVendasPromocao(c, hoje().addDays(-60), hoje()).linhas->linhas();
    state.counters["linhas"] = linhas;
}

// A report opened as its launcher opens it, laid out to the page count the preview shows first.
template <typename Janela>
void relatorio(benchmark::State &state, std::function<void(Janela &)> preparar)
{
    // Opened once, so connecting to the database is not part of the measured time.
    fb::Conexao c(g_banco);
    int paginas = 0;
    for (auto _ : state) {
        // A new window for each iteration, so no query or layout is carried over from the previous
        // one. Construction, queries, layout and destruction are all timed.
        Janela j(c, QStringLiteral("001"));
        preparar(j);
        // Must come after preparar(j), the callback that opens the queries the report is laid out
        // from.
        paginas = j.documento()->paginas();
    }
    state.counters["paginas"] = paginas;
}

// Only binds the period of one query; the caller still has to open it afterwards. Taking the base
// class lets every report window here use it. A month back is a calendar month, and Qt clamps the
// day: from 31 March it starts on the last day of February.
void mes(JanelaLancada &j, const char *consulta)
{
    j.definirParametro(QString::fromLatin1(consulta), QStringLiteral("DI"), hoje().addMonths(-1));
    j.definirParametro(QString::fromLatin1(consulta), QStringLiteral("DF"), hoje());
}

void BM_RelVendaDiario(benchmark::State &state)
{
    relatorio<TfrmRelVendaDiario>(state, [](TfrmRelVendaDiario &j) {
        // The three groups of queries are handled alike, so a query added to consultasPdv or
        // consultasNFe is measured without a change here.
        QStringList consultas{QStringLiteral("qrPadrao")};
        consultas << TfrmRelVendaDiario::consultasPdv() << TfrmRelVendaDiario::consultasNFe();
        for (const QString &q : consultas) {
            // The temporary byte array lives until the end of this statement, long enough for mes
            // to read the pointer.
            mes(j, q.toLatin1().constData());
            j.definirParametro(q, QStringLiteral("CAIXA"), QStringLiteral("%"));
        }
        // Opening starts only when all parameters are bound, and the grand total is requested once
        // the last query is open.
        for (const QString &q : consultas)
            j.abrir(q);
        j.calcularTotalGeral();
    });
}

// The one report here that gets no parameter at all, so its period is not tied to the month used
// by the others.
void BM_RelCaixaPorMes(benchmark::State &state)
{
    relatorio<TfrmRelCaixaPorMes>(state, [](TfrmRelCaixaPorMes &j) { j.abrir(QStringLiteral("qrPadrao")); });
}

void BM_RelVendasProd(benchmark::State &state)
{
    relatorio<TfrmRelVendasProd>(state, [](TfrmRelVendasProd &j) {
        mes(j, "qrPadrao");
        j.abrir(QStringLiteral("qrPadrao"));
    });
}

// Customer 00000007 bought sales 6, 20,006, 40,006 and so on, 50 in four years. The first two are
// dated today and 29 days ago, so a month has one or two sales: this times finding a few rows
// among a million. None of them is cancelled, as their numbers leave 6 when divided by 50.
void BM_RelVendasCliente(benchmark::State &state)
{
    relatorio<TfrmRelVendasCliente>(state, [](TfrmRelVendasCliente &j) {
        mes(j, "qrPadrao");
        j.definirParametro(QStringLiteral("qrPadrao"), QStringLiteral("CLI"), QStringLiteral("00000007"));
        j.abrir(QStringLiteral("qrPadrao"));
    });
}

// The customer goes to both queries but the period only to qrDetalhes.
void BM_RelFatura(benchmark::State &state)
{
    relatorio<TfrmRelFatura>(state, [](TfrmRelFatura &j) {
        mes(j, "qrDetalhes");
        for (const char *q : {"qrClientes", "qrDetalhes"})
            j.definirParametro(QString::fromLatin1(q), QStringLiteral("CLI"), QStringLiteral("00000007"));
        j.abrir(QStringLiteral("qrClientes"));
        j.abrir(QStringLiteral("qrDetalhes"));
    });
}

// Seller 003 has the sales whose number ends in 2. They are never cancelled as a whole, because
// those end in 0 and belong to seller 001.
void BM_RelComissaoProdutos(benchmark::State &state)
{
    relatorio<TfrmRelComissaoProdutos>(state, [](TfrmRelComissaoProdutos &j) {
        mes(j, "qrPadrao");
        j.definirParametro(QStringLiteral("qrPadrao"), QStringLiteral("VD"), QStringLiteral("003"));
        j.abrir(QStringLiteral("qrPadrao"));
    });
}

// Only qrContas gets the period; qrPadrao is opened first, without a parameter set here.
void BM_RelVendasVendedor(benchmark::State &state)
{
    relatorio<TfrmRelVendasVendedor>(state, [](TfrmRelVendasVendedor &j) {
        mes(j, "qrContas");
        j.abrir(QStringLiteral("qrPadrao"));
        j.abrir(QStringLiteral("qrContas"));
    });
}

void BM_RelVendasMFE(benchmark::State &state)
{
    relatorio<TfrmRelVendasMFE>(state, [](TfrmRelVendasMFE &j) {
        mes(j, "qrPadrao");
        j.abrir(QStringLiteral("qrPadrao"));
    });
}

void BM_RelVendasMonofasico(benchmark::State &state)
{
    relatorio<TfrmRelVendasMonofasico>(state, [](TfrmRelVendasMonofasico &j) {
        mes(j, "qrPadrao");
        j.abrir(QStringLiteral("qrPadrao"));
    });
}

// The plans of a month, once.
void BM_Planos(benchmark::State &state)
{
    // Statements are only prepared, so the time reported for this benchmark says nothing about the
    // reports.
    fb::Conexao c(g_banco);
    for (auto _ : state) {
        mostrarPlano(c, "pagamentos", sqlSomaPagamento(SomaPagamento::Cartao));
        mostrarPlano(c, "itens", QStringLiteral("select produto, sum(quantidade) from TBVENDASDET where (DATA "
                                                "betWeen :DI and :DF) and (Cancelada = 'N') group by produto"));
        mostrarPlano(c, "vendas", QStringLiteral("select * from TBVENDAS where (data between :DI and :DF) and (TIPO "
                                                 "= :TP) and cancelada = 'N' order by data"));
        mostrarPlano(c, "nfe", QStringLiteral("SELECT sum(N.vl_total_nota) from TBNFE N where (N.dataemissao BETWEEN "
                                              ":DI and :DF) and (N.cancelada = 'NAO') AND (PAGAMENTO = 'DINHEIRO')"));
        mostrarPlano(c, "comissao", QStringLiteral("select produto, sum(VALORCOMISSAO) from vw_comissao where data "
                                                   "between :di and :df and vendedor = :VD group By produto"));
        mostrarPlano(c, "fatura", QStringLiteral("SELECT V.COD FROM TBVENDAS V JOIN TBVENDASDET D ON D.VENDA = V.COD "
                                                 "LEFT JOIN TBPRODUTOS P ON P.COD = D.PRODUTO WHERE V.CLIENTE = :CLI AND "
                                                 "V.DATA BETWEEN :DI AND :DF AND V.CANCELADA = 'N' AND D.CANCELADA = 'N' "
                                                 "ORDER BY V.DATA, V.HORA, V.COD, D.ITEN"));
        mostrarPlano(c, "lucro", QStringLiteral("SELECT D.PRODUTO, SUM(D.TOTAL) FROM TBVENDASDET D JOIN TBVENDAS V ON V.COD "
                                                "= D.VENDA LEFT JOIN TBPRODUTOS P ON P.COD = D.PRODUTO WHERE D.DATA "
                                                "BETWEEN :DI AND :DF AND D.CANCELADA = 'N' AND V.CANCELADA = 'N' GROUP BY "
                                                "D.PRODUTO"));
        // The window is created only to take its statement, so the plan follows the report if its
        // SQL changes. The temporary lasts until mostrarPlano returns.
        mostrarPlano(c, "monofasico", TfrmRelVendasMonofasico(c, QStringLiteral("001")).qrPadrao);
        mostrarPlano(c, "vendedor", QStringLiteral("select FORMA, SUM(VALOR) from VW_REL_VENDAS_VP Where data between "
                                                   ":di and :df AND VENDEDOR = :COD group BY VENDEDOR, FORMA"));
    }
}

// One fixed iteration, because the library would otherwise repeat the loop to fill its minimum
// time and print the plans again on each pass.
BENCHMARK(BM_Planos)->Iterations(1);
BENCHMARK(BM_Base_PagamentosDoMes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResumoVendas30Dias)->Unit(benchmark::kMillisecond);
// Three fixed iterations bound the run time of the slower cases, at the price of a noisier
// average.
BENCHMARK(BM_LucroBrutoMes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Promocao60Dias)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RelVendaDiario)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RelCaixaPorMes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RelVendasProd)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RelVendasCliente)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RelFatura)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RelComissaoProdutos)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RelVendasVendedor)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RelVendasMFE)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_RelVendasMonofasico)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

CORVANTEL_BENCHMARK_MAIN(preparar)
