// Stock postings and reads on a shop's years of data (100,000 products, 20,000 suppliers, 20,000
// entries): a manual posting at 10,000 and at 1,000,000 movements, a product's current stock,
// 30 days of a product with 20,000 movements, the estimated stock value, a year's entries list,
// and deleting a 990-item entry. Each beside its baseline: the same database work run by the bare
// client API (isc_dsql_execute_immediate, the reads as an EXECUTE BLOCK that walks the rows).

#include "PelaApi.h"
#include "BancoLoja.h"
#include "stock/regras/Estoque.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

QString g_banco10mil;
QString g_banco1milhao;
// The SQL in preparar and in Historico30DiasApi repeats this code as a literal, so a change here
// must be made there too.
const QString ProdutoCheio = QStringLiteral("00099999"); // 20,000 movements over 600 days
constexpr int ItensDaNota = 990;

// Entries are the same at both sizes, so the two databases differ in their movements alone.
bench::TamanhoLoja tamanho(int movimentos)
{
    bench::TamanhoLoja t;
    t.entradas = 20000;
    t.movimentos = movimentos;
    return t;
}

// Prepares and runs one statement without parameters or a result set. Values therefore have to be
// in the text, and a query has to be wrapped in an EXECUTE BLOCK that reads its rows on the
// server.
void imediato(fb::Conexao &c, fb::Transacao &t, const QByteArray &sql)
{
    ISC_STATUS_ARRAY st;
    // The length 0 tells the client that the text ends in a null byte, which QByteArray provides.
    // A result other than zero means failure.
    if (isc_dsql_execute_immediate(st, c.handle(), t.handle(), 0, sql.constData(), SQL_DIALECT_V6, nullptr)) {
        char texto[512];
        const ISC_STATUS *v = st;
        // Turns the first message of the status vector into text; the exception adds the
        // statement, so a failing benchmark shows what it ran.
        fb_interpret(texto, sizeof texto, &v);
        throw std::runtime_error(sql.toStdString() + ": " + texto);
    }
}

// Runs the statement in a transaction of its own. On an error the exception leaves before the
// commit is reached.
void imediato(fb::Conexao &c, const QByteArray &sql)
{
    fb::Transacao t(c);
    imediato(c, t, sql);
    t.commit();
}

void preparar()
{
    g_banco10mil = bench::bancoLoja(QStringLiteral("estoque-10mil.fdb"), tamanho(10000));
    g_banco1milhao = bench::bancoLoja(QStringLiteral("estoque-1milhao.fdb"), tamanho(1000000));
    fb::Conexao c(g_banco1milhao);
    // The integer division places about 33 rows on each day: I = 0 falls 600 days back and I =
    // 19999 falls on yesterday. Rows from I = 19000 on lie in the last 30 days, so the history
    // benchmarks read 1,000 of them.
    imediato(c, "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 20000) DO BEGIN "
                "INSERT INTO TBESTOQUESDET (LOJA, PRODUTO, MOVIMENTO, DATA, HORA, ENTRADA, SAIDA, HISTORICO) VALUES "
                "('00000000', '00099999', '00000000', CURRENT_DATE - 600 + :I * 600 / 20000, "
                "CURRENT_TIME, 1, 0, 'CARGA'); I = I + 1; END END");
}

// Continues across the benchmarks. The step 7919 has no factor in common with 100,000, so the
// products come as 1, 7920, 15839 and repeat only after the whole register.
int g_produto = 0;
QString proximoProduto() { return bench::codigoProduto(1 + (g_produto++ * 7919) % 100000); }

// The figure is the highest memory use of the process since it started, in kilobytes on Linux. It
// does not fall again, so a benchmark that runs later shows at least the peak of those before it.
void memoria(benchmark::State &state)
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    state.counters["pico_kb"] = double(u.ru_maxrss);
}

// Posts one unit in per round, on a different product from the last. The argument selects the
// database, and comparing the two shows whether the cost grows with the number of movements. The
// rows are not removed, so the table grows a little during the run.
void LancamentoManual(benchmark::State &state)
{
    fb::Conexao c(state.range(0) == 0 ? g_banco10mil : g_banco1milhao);
    for (auto _ : state)
        Estoque::lancarManual(c, proximoProduto(), Decimal::deInteiro(1), Decimal(), QStringLiteral("LANCAMENTO MANUAL"));
    memoria(state);
    state.SetLabel(state.range(0) == 0 ? "10 mil movimentos" : "1 milhao de movimentos");
}

// Inserts the same movement as plain text, with a transaction opened and committed for each one.
// Building the text is part of the measured time.
void LancamentoManualApi(benchmark::State &state)
{
    fb::Conexao c(state.range(0) == 0 ? g_banco10mil : g_banco1milhao);
    for (auto _ : state)
        imediato(c, QStringLiteral("INSERT INTO TBESTOQUESDET (LOJA, PRODUTO, MOVIMENTO, DATA, HORA, ENTRADA, SAIDA, "
                                   "HISTORICO) VALUES ('00000000', '%1', '00000000', CURRENT_DATE, CURRENT_TIME, 1, 0, "
                                   "'LANCAMENTO MANUAL')")
                        .arg(proximoProduto())
                        .toLatin1());
    memoria(state);
    state.SetLabel(state.range(0) == 0 ? "10 mil movimentos" : "1 milhao de movimentos");
}

// The value is handed to DoNotOptimize because nothing else uses it, and the compiler could
// otherwise drop work on it.
void EstoqueAtual(benchmark::State &state)
{
    fb::Conexao c(g_banco1milhao);
    for (auto _ : state)
        benchmark::DoNotOptimize(Estoque::estoqueAtual(c, proximoProduto()));
}

void EstoqueAtualApi(benchmark::State &state)
{
    fb::Conexao c(g_banco1milhao);
    for (auto _ : state) {
        fb::Transacao t(c, fb::OpcoesTransacao::leitura());
        // The current stock is the ESTOQUE of the product's newest movement, so ordering by
        // descending ID and taking one row is enough and nothing is summed. A product without
        // movements leaves E null.
        imediato(c, t, QStringLiteral("EXECUTE BLOCK AS DECLARE E NUMERIC(18,2); BEGIN SELECT FIRST 1 ESTOQUE FROM "
                                      "TBESTOQUESDET WHERE PRODUTO = '%1' ORDER BY PRODUTO DESC, ID DESC INTO :E; END")
                           .arg(proximoProduto())
                           .toLatin1());
        t.commit();
    }
}

void Historico30Dias(benchmark::State &state)
{
    fb::Conexao c(g_banco1milhao);
    // Read once, so both ends of the period and all rounds use the same day.
    const QDate hoje = QDate::currentDate();
    std::size_t linhas = 0;
    for (auto _ : state)
        linhas = Estoque::historico(c, ProdutoCheio, hoje.addDays(-30), hoje).size();
    // Shows how many rows the last round returned, to judge the time against.
    state.counters["linhas"] = double(linhas);
}

void Historico30DiasApi(benchmark::State &state)
{
    fb::Conexao c(g_banco1milhao);
    for (auto _ : state) {
        fb::Transacao t(c, fb::OpcoesTransacao::leitura());
        // The empty loop body makes the server read the rows without sending them to the client.
        // The PLAN fixes the index by product and date; if that index is renamed or dropped, the
        // statement fails instead of quietly running slower.
        imediato(c, t, "EXECUTE BLOCK AS DECLARE D DATE; DECLARE H TIME; DECLARE T VARCHAR(40); DECLARE A NUMERIC(18,3); "
                       "DECLARE E NUMERIC(18,3); DECLARE S NUMERIC(18,3); DECLARE L NUMERIC(18,3); BEGIN "
                       "FOR SELECT DATA, HORA, HISTORICO, SALDOANTES, ENTRADA, SAIDA, SALDO FROM TBESTOQUESDET "
                       "WHERE PRODUTO = '00099999' AND DATA BETWEEN CURRENT_DATE - 30 AND CURRENT_DATE "
                       "PLAN SORT (TBESTOQUESDET INDEX (IX_TBESTOQUESDET_PRODUTO_DATA)) ORDER BY ID "
                       "INTO :D, :H, :T, :A, :E, :S, :L DO BEGIN END END");
        t.commit();
    }
}

void Inventario(benchmark::State &state)
{
    fb::Conexao c(g_banco1milhao);
    for (auto _ : state)
        benchmark::DoNotOptimize(Estoque::inventario(c));
}

void InventarioApi(benchmark::State &state)
{
    fb::Conexao c(g_banco1milhao);
    for (auto _ : state) {
        fb::Transacao t(c, fb::OpcoesTransacao::leitura());
        // A SELECT INTO without FOR accepts one row at most, so this relies on the procedure
        // returning a single line of totals.
        imediato(c, t, "EXECUTE BLOCK AS DECLARE A NUMERIC(18,2); DECLARE B NUMERIC(18,2); DECLARE P INTEGER; "
                       "DECLARE E NUMERIC(18,3); BEGIN SELECT TOTAL, TOTALC, PRODS, ESTOQUE FROM PC_INVENTARIO "
                       "INTO :A, :B, :P, :E; END");
        t.commit();
    }
}

// A year's entries list in interleaved rounds: the bare client fetching the same rows with their
// supplier into its buffers (the baseline), the list as it stands (the rows kept as fetched, the
// total summed as they come) and the list with the total read by a second statement over the year.
// Target: the list within 1.3x of the baseline.
void ListaEntradasAno(benchmark::State &state)
{
    fb::Conexao c(g_banco1milhao);
    // The list and its total are two separate statements, both passed to listarEntradas.
    const QString lista = QString::fromLatin1(Estoque::SqlEntradasTodos), total = QString::fromLatin1(Estoque::SqlTotalTodos);
    const QDate di(2023, 1, 1), df(2023, 12, 31);
    // The dates are written out and must match di and df below, or the row counts compared in the
    // loop would differ.
    const QByteArray bare = "SELECT Q.COD, Q.DOCUMENTO, Q.FORNECEDOR, F.NOME, Q.DATA, Q.VALOR FROM TBENTRADAS Q "
                            "LEFT JOIN TBFORN F ON F.COD = Q.FORNECEDOR WHERE (Q.DATA BETWEEN DATE '2023-01-01' AND "
                            "DATE '2023-12-31') ORDER BY Q.DATA DESC, Q.COD DESC";
    bench::Rodadas rodadas("cliente_nu");
    std::size_t linhas = 0;
    int linhasNu = 0;
    Decimal agora, antes;
    for (auto _ : state) {
        rodadas.medir("cliente_nu", [&] {
            fb::Transacao t(c, fb::OpcoesTransacao::leitura());
            // Returns the number of rows fetched, which the list has to match.
            linhasNu = bench::executarNaApi(c, t, bare);
            t.commit();
        });
        rodadas.medir("lista", [&] {
            const auto r = Estoque::listarEntradas(c, lista, total, di, df, {});
            linhas = std::size_t(r.linhas.size());
            agora = r.total;
        });
        // The trailing space leaves the statement's meaning alone but makes its text differ from
        // SqlTotalTodos. This is the variant that reads the total with a second statement, so
        // trimming the space would measure the same path as above.
        rodadas.medir("lista_antes", [&] { antes = Estoque::listarEntradas(c, lista, total + u' ', di, df, {}).total; });
        // The total summed from the rows must equal the one read by the database, and the list
        // must have as many rows as the bare fetch. Otherwise the times compare different work.
        if (int(linhas) != linhasNu || !(agora == antes)) {
            state.SkipWithError("linhas ou total diferentes");
            // SkipWithError does not end a range-based loop by itself.
            break;
        }
    }
    rodadas.publicar(state);
    state.counters["linhas"] = double(linhas);
}

void ListaEntradasAnoApi(benchmark::State &state)
{
    fb::Conexao c(g_banco1milhao);
    for (auto _ : state) {
        fb::Transacao t(c, fb::OpcoesTransacao::leitura());
        // Walks the year's rows and then sums them with a second query. V is used for both, first
        // for each row's value and at the end for the sum.
        imediato(c, t, "EXECUTE BLOCK AS DECLARE C CHAR(6); DECLARE D CHAR(10); DECLARE F CHAR(8); "
                       "DECLARE N VARCHAR(80); DECLARE DT DATE; DECLARE V NUMERIC(18,3); BEGIN "
                       "FOR SELECT Q.COD, Q.DOCUMENTO, Q.FORNECEDOR, F.NOME, Q.DATA, Q.VALOR FROM TBENTRADAS Q "
                       "LEFT JOIN TBFORN F ON F.COD = Q.FORNECEDOR WHERE Q.DATA BETWEEN DATE '2023-01-01' AND "
                       "DATE '2023-12-31' ORDER BY Q.DATA DESC, Q.COD DESC INTO :C, :D, :F, :N, :DT, :V DO BEGIN END "
                       "SELECT SUM(VALOR) FROM TBENTRADAS WHERE DATA BETWEEN DATE '2023-01-01' AND DATE '2023-12-31' "
                       "INTO :V; END");
        t.commit();
    }
}

int g_entrada = 900000;

// A posted 990-item entry, made outside the timing.
QString novaEntrada(fb::Conexao &c)
{
    // The first code is 900001, far above the 20,000 generated entries.
    const QString cod = QString::number(++g_entrada).right(6);
    // The items are inserted with LANCADO already S, so the entry needs no separate posting. Item
    // K = 1 is product 98 and K = 990 is product 96031; as K * 97 stays below 100,000, no product
    // comes twice.
    imediato(c, QStringLiteral("EXECUTE BLOCK AS DECLARE K INTEGER = 1; BEGIN "
                               "INSERT INTO TBENTRADAS (COD, DATA, DOCUMENTO, FORNECEDOR, VALOR) VALUES ('%1', "
                               "CURRENT_DATE, '%1', '00000001', 990); WHILE (K <= %2) DO BEGIN "
                               "INSERT INTO TBENTRADASDET (COD, ENTRADA, PRODUTO, QUANT, LANCADO) VALUES ('000000', "
                               "'%1', LPAD(1 + MOD(:K * 97, 100000), 8, '0'), 1, 'S'); K = K + 1; END END")
                    .arg(cod)
                    .arg(ItensDaNota)
                    .toLatin1());
    return cod;
}

// A removed entry cannot be removed again, so each round makes a new one while the clock is
// stopped.
void ExcluirEntrada990(benchmark::State &state)
{
    fb::Conexao c(g_banco1milhao);
    for (auto _ : state) {
        state.PauseTiming();
        const QString cod = novaEntrada(c);
        state.ResumeTiming();
        Estoque::removerEntrada(c, cod);
    }
}

void ExcluirEntrada990Api(benchmark::State &state)
{
    fb::Conexao c(g_banco1milhao);
    for (auto _ : state) {
        state.PauseTiming();
        const QString cod = novaEntrada(c);
        state.ResumeTiming();
        // Calls the stock removal procedure directly with the entry's code.
        imediato(c, QStringLiteral("EXECUTE PROCEDURE PC_REMOVE_ESTOQUE_NOTA('%1')").arg(cod).toLatin1());
    }
}

} // namespace

// Five repetitions per database size, with only their summary printed. The client API line below
// uses the same arguments, so the results can be read in pairs.
BENCHMARK(LancamentoManual)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(LancamentoManualApi)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(EstoqueAtual)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(EstoqueAtualApi)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(Historico30Dias)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(Historico30DiasApi)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
// The rounds are fixed at three, since one inventory goes over the whole shop and takes long.
BENCHMARK(Inventario)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(InventarioApi)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true);
// Each of the 31 iterations measures all three variants once, by wall clock time.
BENCHMARK(ListaEntradasAno)->Unit(benchmark::kMillisecond)->Iterations(31)->UseRealTime();
BENCHMARK(ListaEntradasAnoApi)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
// Three rounds in three repetitions make nine entries of 990 items. A count chosen by the library
// would ignore the time spent making them, as that part is paused.
BENCHMARK(ExcluirEntrada990)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(ExcluirEntrada990Api)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true);

CORVANTEL_BENCHMARK_MAIN(preparar)
