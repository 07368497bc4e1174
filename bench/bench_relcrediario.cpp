// The credit reports and the credit totals on a shop's volume: 50,000 customers, 500,000
// instalments (60,000 open, 20,000 of them late, owed by 5,000 debtors), a year of 150,000
// receipts and 300 sellers. The bare-client baseline reads one receipt by its key.

#include "ApoioBench.h"
#include "credit/untRelCrediario.h"
#include "credit/untRelTotCrediario.h"
#include "platform/relatorio/Exportacao.h"

#include <QFile>

#include <benchmark/benchmark.h>

namespace {

constexpr int Clientes = 50000;
constexpr int Parcelas = 500000;
// Instalments are numbered from 1, and the load splits them by position: 1 to Atrasadas are late,
// the rest up to Abertas are unpaid but not yet due, and everything above is paid. This holds only
// while Atrasadas <= Abertas <= Parcelas.
constexpr int Abertas = 60000;
constexpr int Atrasadas = 20000;
constexpr int Devedores = 5000;
constexpr int Recibos = 150000;
constexpr int Vendedores = 300;

QString g_banco;

// Must run before any benchmark, because each one connects through g_banco, which is empty until
// it is set here. Due and payment dates are counted from CURRENT_DATE, as the benchmarks' periods
// are from today, so a period covers the same share of the rows whatever day it runs.
void preparar()
{
    g_banco = bench::copiaDoBanco(QStringLiteral("relcrediario.fdb"));
    fb::Conexao c(g_banco);
    fb::Transacao t(c);
    t.executar(QStringLiteral("UPDATE TBOPCOESGERAIS SET JUROSDIARIO = 0.33"));
    // '001' is the value the report windows below are constructed with. MATCHING updates a row
    // that already has this CAIXA instead of adding a second one.
    t.executar(QStringLiteral("UPDATE OR INSERT INTO TBOPCOES (CAIXA, LOJA) VALUES ('001', 'LOJA') MATCHING (CAIXA)"));
    bench::carregarClientes(t, Clientes);
    t.executar(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
        "  INSERT INTO TBVENDEDORES (COD, NOME, ATIVO) VALUES (LPAD(:I, 8, '0'), 'VENDEDOR ' || :I, 'S'); "
        "  I = I + 1; END END").arg(Vendedores));
    // The first 20,000 open instalments are 1 to 150 days late (5,000 debtors), the next 40,000
    // fall due over the coming year; the rest were paid over the last two years, one in three
    // with interest less a discount.
    t.executar(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE PAGO CHAR(1); DECLARE VENC DATE; DECLARE CLI INTEGER; "
        "BEGIN WHILE (I <= %1) DO BEGIN "
        "  PAGO = IIF(I <= %2, 'N', 'S'); "
        "  IF (I <= %3) THEN VENC = CURRENT_DATE - 2 - MOD(I, 150); "
        "  ELSE IF (I <= %2) THEN VENC = CURRENT_DATE + MOD(I, 365); "
        "  ELSE VENC = CURRENT_DATE - MOD(I, 730); "
        "  CLI = IIF(I <= %3, MOD(I, %5) + 1, MOD(I, %4) + 1); "
        "  INSERT INTO TBCREDIARIO (COD, CLIENTE, DATA, VALOR, VENCIMENTO, DOCUMENTO, PAGO, VALORPAGO, "
        "    DATAPAGAMENTO, VENDEDOR, VALJUROS, DESCONTO) "
        "  VALUES (LPAD(:I, 8, '0'), LPAD(:CLI, 8, '0'), :VENC - 30, 100 + MOD(:I, 97), :VENC, "
        "    'CREDIARIO', :PAGO, IIF(:PAGO = 'S', 100 + MOD(:I, 97), NULL), IIF(:PAGO = 'S', :VENC, NULL), "
        "    LPAD(MOD(:I, %6) + 1, 8, '0'), IIF(:PAGO = 'S' AND MOD(:I, 3) = 0, 3.30, 0), "
        "    IIF(:PAGO = 'S' AND MOD(:I, 3) = 0, 1.30, 0)); "
        "  I = I + 1; END END")
                  .arg(Parcelas).arg(Abertas).arg(Atrasadas).arg(Clientes).arg(Devedores).arg(Vendedores));
    // Dates run from today back 364 days, about 411 receipts a day, and every fifth receipt has
    // MULTIPLO 'S', 30,000 in all.
    t.executar(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
        "  INSERT INTO TBRECIBOS (COD, DATA, VALOR, JUROS, DESCONTO, TOTAL, CLIENTE, MULTIPLO) "
        "  VALUES (LPAD(:I, 8, '0'), CURRENT_DATE - MOD(:I, 365), 100, 3.30, 1.30, 103.30, LPAD(MOD(:I, %2) + 1, 8, '0'), "
        "    IIF(MOD(:I, 5) = 0, 'S', 'N')); "
        "  I = I + 1; END END").arg(Recibos).arg(Clientes));
    // The whole load is one transaction, so the benchmarks' own connections see none of it before
    // this commit.
    t.commit();
}

void BM_Base_ReciboPorCodigo(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    int i = 0;
    for (auto _ : state) {
        fb::Transacao t(c, fb::OpcoesTransacao::leitura());
        fb::Comando q(t, QStringLiteral("select * from TBRECIBOS where COD = :C"));
        // Cycles through codes 1000 to 1999: i = 0 gives '00001000' and i = 1000 comes back to it.
        // The padding to eight digits matches the LPAD of the load; without it the key would find
        // no row.
        q.definir(QStringLiteral("C"), QString::number(1000 + (i++ % 1000)).rightJustified(8, u'0'));
        benchmark::DoNotOptimize(q.executarUmaLinha());
        t.commit();
    }
}

void BM_TotCrediario(benchmark::State &state)
{
    // Attached once, outside the loop, so the time is that of the sums and not of connecting.
    fb::Conexao c(g_banco);
    for (auto _ : state)
        benchmark::DoNotOptimize(lerSomasCrediario(c, QDate::currentDate()));
}

// A period report opened as its launcher does, over `meses` months (arg 0): arg 1 = 1 the whole
// PDF, 0 only the laid-out document the preview shows the first page of, 2 the rows read alone.
template <typename Janela>
void periodo(benchmark::State &state, const char *consulta, const char *sql, bool futuro)
{
    fb::Conexao c(g_banco);
    const int meses = int(state.range(0));
    // Also true for mode 2, but it is only looked at inside the `range(1) < 2` branch, so the
    // rows-only mode never exports.
    const bool pdf = state.range(1) != 0;
    const QDate hoje = QDate::currentDate();
    // The window has today at one end: with meses = 12 it is today to a year ahead when `futuro`
    // is set, otherwise a year ago to today.
    const QDate di = futuro ? hoje : hoje.addMonths(-meses), df = futuro ? hoje.addMonths(meses) : hoje;
    const QString arquivo = bench::pasta().filePath(QStringLiteral("rel.pdf"));
    const QString q = QString::fromLatin1(consulta);
    double pico = 0;
    int paginas = 0;
    for (auto _ : state) {
        // The peak is reset on every pass with the clock stopped, so neither the reset nor an
        // earlier pass's peak counts in this one.
        state.PauseTiming();
        bench::zerarPicoMemoria();
        state.ResumeTiming();
        Janela j(c, QStringLiteral("001"));
        // The text brings in :DI and :DF, so it is set first, then both values, and only then is
        // the query opened. All four calls must use the same query name.
        j.definirSql(q, QString::fromLatin1(sql));
        j.definirParametro(q, QStringLiteral("DI"), di);
        j.definirParametro(q, QStringLiteral("DF"), df);
        j.abrir(q);
        if (state.range(1) < 2) {
            auto doc = j.documento();
            paginas = doc->paginas();
            if (pdf)
                rel::exportar(*doc, rel::FormatoExportacao::Pdf, arquivo);
        }
        state.PauseTiming();
        // Read while the window still holds its rows; the largest pass is kept. The window is
        // destroyed after the clock resumes, so its teardown is timed.
        pico = std::max(pico, bench::picoMemoriaMB());
        state.ResumeTiming();
    }
    // Stays 0 in mode 2, which lays out no document.
    state.counters["paginas"] = paginas;
    state.counters["pico_MB"] = pico;
}

void BM_ContasRecebidas(benchmark::State &state)
{
    periodo<TfrmRelContasRecebidas>(state, "Query1", "select * from PC_CONTASRECEBIDAS(:DI,:DF)\norder by data, nome",
                                    false);
}

void BM_ContasAVencer(benchmark::State &state)
{
    // Looks ahead, where the load put the 40,000 unpaid instalments that are not late.
    periodo<TfrmRelContasPeriodo>(state, "qrPadrao",
                                  "select * from PC_REL_CONTAS_PERIODO(:DI,:DF)\nOrder BY VENCIMENTO, NOME", true);
}

void BM_JurosPeriodo(benchmark::State &state)
{
    periodo<TfrmReljurosPeriodo>(state, "qrPadrao", "select * from PC_REL_JUROS_PERIODO(:DI,:DF)\nOrder BY DT, NOME",
                                 false);
}

// Every debtor's late instalments at yesterday, to the whole PDF.
void BM_AtrasadosPdf(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    const QString arquivo = bench::pasta().filePath(QStringLiteral("atrasados.pdf"));
    int paginas = 0;
    for (auto _ : state) {
        TfrmRelAtrasados j(c, QStringLiteral("001"));
        // The load makes late instalments due 2 to 151 days before today, which is 1 to 150 days
        // before this date.
        j.definirParametro(QStringLiteral("qrContas"), QStringLiteral("DT"), QDate::currentDate().addDays(-1));
        j.abrir(QStringLiteral("qrPadrao"));
        j.abrir(QStringLiteral("qrContas"));
        auto doc = j.documento();
        paginas = doc->paginas();
        rel::exportar(*doc, rel::FormatoExportacao::Pdf, arquivo);
    }
    state.counters["paginas"] = paginas;
}

// The two per-customer queries, read whole.
void lerTudo(benchmark::State &state, const QString &sql)
{
    fb::Conexao c(g_banco);
    for (auto _ : state) {
        fb::Transacao t(c, fb::OpcoesTransacao::leitura());
        fb::Comando q(t, sql);
        // Binds only the parameters the statement has, so one loop serves all three queries. DF is
        // bound on the strength of DI alone, so a statement must have both or neither.
        if (q.temParametro(QStringLiteral("data")))
            q.definir(QStringLiteral("data"), QDate::currentDate());
        if (q.temParametro(QStringLiteral("DI")))
            q.definir(QStringLiteral("DI"), QDate::currentDate().addMonths(-12)).definir(QStringLiteral("DF"), QDate::currentDate());
        q.executar();
        int n = 0;
        // Rows are counted without looking at their fields, so this is the cost of running and
        // fetching.
        while (q.proximo())
            ++n;
        t.commit();
        state.counters["linhas"] = n;
    }
}

void BM_ContasAbertasConsulta(benchmark::State &state)
{
    lerTudo(state, QStringLiteral("select * from PC_REL_CONTAS_ABERTAS\norder by NOME"));
}

void BM_DevedoresConsulta(benchmark::State &state)
{
    // The null test keeps customers without an ultPag, whom the comparison alone would drop, since
    // null <= :data is not true.
    lerTudo(state, QStringLiteral("select * from PC_REL_DEVEDORES\nwhere ultPag is null or ultpag <= :data\norder by NOME"));
}

// The received accounts' query alone over twelve months, read whole.
void BM_ContasRecebidasConsulta(benchmark::State &state)
{
    lerTudo(state, QStringLiteral("select * from PC_CONTASRECEBIDAS(:DI,:DF)\norder by data, nome"));
}

BENCHMARK(BM_Base_ReciboPorCodigo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TotCrediario)->Unit(benchmark::kMillisecond);
// Arguments are months, then mode. Modes 2, 0 and 1 each add a step to the one before: rows,
// layout, PDF. The differences between them give the cost of each step.
BENCHMARK(BM_ContasRecebidas)->Args({1, 2})->Args({12, 2})->Args({1, 0})->Args({12, 0})->Args({1, 1})->Args({12, 1})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ContasAVencer)->Args({12, 0})->Args({12, 1})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_JurosPeriodo)->Args({12, 0})->Args({12, 1})->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AtrasadosPdf)->Unit(benchmark::kMillisecond)->Iterations(3);
// Same statement and twelve months as BM_ContasRecebidas with {12, 2}, so the gap between the two
// is what the report window adds to the bare read.
BENCHMARK(BM_ContasRecebidasConsulta)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ContasAbertasConsulta)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DevedoresConsulta)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

CORVANTEL_BENCHMARK_MAIN(preparar)
