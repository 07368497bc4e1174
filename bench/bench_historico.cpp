// The customer history and the account reports on a shop's volume: 50,000 customers, 500,000
// instalments, 150,000 receipts; one customer with 2,000 movements, one with 200 open instalments.
// Also the two credit repairs: the cut to cents of 60,000 open instalments, the flag filling of
// 100,000 rows and the counts of 5,000 customers. Each has a bare-client baseline in the same run:
// the same customer's raw rows read by the same indexes, or the repair as one set-based UPDATE.

#include "credit/regras/HistoricoCliente.h"
#include "credit/regras/ReparosCrediario.h"
#include "credit/untRelContaCli.h"
#include "credit/untRelDetVendasCred.h"
#include "ApoioBench.h"

#include <benchmark/benchmark.h>

namespace {

// The seeding blocks give the other customers LPAD(MOD(I, Clientes - 2) + 3), so those codes run
// from 3 to 50000. Customers 1 and 2 therefore get instalments and receipts only from the explicit
// ranges of I, and changing this number leaves their volumes as they are.
constexpr int Clientes = 50000;
constexpr int Parcelas = 500000;
constexpr int Recibos = 150000;
const QString ClienteHistorico = QStringLiteral("00000001"); // 2,000 movements
const QString ClienteRelatorios = QStringLiteral("00000002"); // 200 open instalments
// A fixed day instead of the system date, so each run reads the same rows. The seeding SQL spells
// it as DATE '2024-06-15', and the two must change together or the rows drift out of the periods
// asked for.
const QDate Hoje(2024, 6, 15);

// Database paths, filled by preparar() before a benchmark uses them. g_banco and g_contagem are
// opened directly, while g_truncar and g_flags are models that emCopia() copies for each
// iteration.
QString g_banco, g_truncar, g_flags, g_contagem;

void executarBloco(fb::Transacao &t, const QString &corpo, int n)
{
    bench::repetirNoBanco(t, corpo, 1, n, QStringLiteral("DECLARE CLI VARCHAR(8); "));
}

QString criarHistorico()
{
    const QString banco = bench::copiaDoBanco(QStringLiteral("historico.fdb"));
    fb::Conexao c(banco);
    fb::Transacao t(c);
    t.executar(QStringLiteral("UPDATE TBOPCOESGERAIS SET JUROSDIARIO = 0.33"));
    // The reports are built with register '001', so its row is written whether or not the
    // installed database already has one.
    t.executar(QStringLiteral("UPDATE OR INSERT INTO TBOPCOES (CAIXA, LOJA) VALUES ('001', 'LOJA MODELO') MATCHING (CAIXA)"));
    bench::carregarClientes(t, Clientes);
    // Instalments in sales of 4: 1,200 of the history's customer (300 sales), 200 open and 50
    // paid of the reports' customer, the rest over every customer, a third of them paid.
    executarBloco(t, QStringLiteral(
        "IF (I <= 1200) THEN CLI = '00000001'; ELSE IF (I <= 1450) THEN CLI = '00000002'; "
        "ELSE CLI = LPAD(MOD(I, %1) + 3, 8, '0'); "
        "INSERT INTO TBCREDIARIO (COD, CLIENTE, DATA, HORA, VALOR, VENCIMENTO, DOCUMENTO, NUMERODOC, PAGO, "
        "  VALORPAGO, VALJUROS, ATRAZO, DATAPAGAMENTO) "
        "VALUES (LPAD(:I, 8, '0'), :CLI, DATEADD(-MOD(:I / 4, 400) DAY TO DATE '2024-06-15'), TIME '10:00:00', "
        "  100 + MOD(:I, 97), DATEADD(MOD(:I, 360) - 180 DAY TO DATE '2024-06-15'), 'CREDIARIO', "
        "  LPAD(:I / 4 + 1, 8, '0'), IIF((:I > 1400 AND :I <= 1450) OR (:I > 1450 AND MOD(:I, 3) = 0), 'S', 'N'), "
        "  110, 10, MOD(:I, 30), DATEADD(-MOD(:I, 300) DAY TO DATE '2024-06-15'));").arg(Clientes - 2), Parcelas);
    // The count follows the instalments' numbering: the last one, 500000 / 4 + 1, has NUMERODOC
    // 00125001, so 125,001 sales give each document number a sale with the same code.
    executarBloco(t, QStringLiteral(
        "INSERT INTO TBVENDAS (COD, DATA, HORA, CLIENTE, VALORBRUTO, DESCONTO) "
        "VALUES (LPAD(:I, 8, '0'), DATEADD(-MOD(:I, 400) DAY TO DATE '2024-06-15'), TIME '10:00:00', '00000003', 400, 0);"),
        Parcelas / 4 + 1);
    // I / 3 + 1 puts three items in sales 2 to 1000, two in sale 1 and one in sale 1001. That
    // covers the documents of customers 1 and 2, whose numbers end at 1450 / 4 + 1 = 363.
    executarBloco(t, QStringLiteral(
        "INSERT INTO TBVENDASDET (ID, VENDA, PRODUTO, QUANTIDADE, PRECO, TOTAL, CANCELADA) "
        "VALUES (:I, LPAD(:I / 3 + 1, 8, '0'), LPAD(MOD(:I, 500) + 1, 8, '0'), 1, 133.33, 133.33, 'N');"), 3000);
    // Receipts: 1,500 of the history's customer, the rest over every customer.
    executarBloco(t, QStringLiteral(
        "IF (I <= 1500) THEN CLI = '00000001'; ELSE CLI = LPAD(MOD(I, %1) + 3, 8, '0'); "
        "INSERT INTO TBRECIBOS (COD, DATA, HORA, VALOR, JUROS, DESCONTO, TOTAL, CLIENTE, MULTIPLO) "
        "VALUES (LPAD(:I, 8, '0'), DATEADD(-MOD(:I, 400) DAY TO DATE '2024-06-15'), TIME '11:00:00', 100, 2.5, 0.5, "
        "  102.5, :CLI, IIF(MOD(:I, 5) = 0, 'S', 'N'));").arg(Clientes - 2), Recibos);
    // Offsets are even, from 0 to 398 days, and start again at I = 200. Of the 300 rows, 121 lie
    // within 120 days of the fixed date: I = 1 to 60, 200, and 201 to 260.
    executarBloco(t, QStringLiteral(
        "INSERT INTO TBHISTCLIENTE (DESCRICAO, DATA, HORA, VALOR, CLIENTE, TIPO) "
        "VALUES ('ADIANTAMENTO EM DINHEIRO', DATEADD(-MOD(:I * 2, 400) DAY TO DATE '2024-06-15'), TIME '09:00:00', 50, "
        "  '00000001', 'D');"), 300);
    t.commit();
    return banco;
}

// 60,000 open instalments with amounts of three places, and 20,000 paid ones.
QString criarTruncar()
{
    const QString banco = bench::copiaDoBanco(QStringLiteral("truncar.fdb"));
    fb::Conexao c(banco);
    fb::Transacao t(c);
    bench::carregarClientes(t, 5000);
    // The divisor is written 1000.000 to keep three decimals, since dividing by a whole 1000 would
    // give zero. I = 123 gives 10.123. Codes above 60000 are paid, so a repair of open instalments
    // has rows to pass over.
    executarBloco(t, QStringLiteral(
        "INSERT INTO TBCREDIARIO (COD, CLIENTE, DATA, VALOR, VENCIMENTO, PAGO) "
        "VALUES (LPAD(:I, 8, '0'), LPAD(MOD(:I, 5000) + 1, 8, '0'), DATE '2024-01-02', 10 + MOD(:I, 997) / 1000.000, "
        "  DATE '2024-03-02', IIF(:I > 60000, 'S', 'N'));"), 80000);
    t.commit();
    return banco;
}

// 100,000 instalments without a flag (written with the flag's trigger off).
QString criarFlags()
{
    const QString banco = bench::copiaDoBanco(QStringLiteral("flags.fdb"));
    fb::Conexao c(banco);
    {
        fb::Transacao t(c);
        // Firebird applies the trigger change at commit, so it has its own transaction, finished
        // before the inserts begin.
        t.executar(QStringLiteral("ALTER TRIGGER NEGAT_BIU0 INACTIVE"));
        t.commit();
    }
    fb::Transacao t(c);
    bench::carregarClientes(t, 5000);
    executarBloco(t, QStringLiteral(
        "INSERT INTO TBCREDIARIO (COD, CLIENTE, VALOR, PAGO, NEGATIVADO) "
        "VALUES (LPAD(:I, 8, '0'), LPAD(MOD(:I, 5000) + 1, 8, '0'), 10, 'N', NULL);"), 100000);
    t.commit();
    // Reactivated only after the rows are committed, so the NULL flags stay in the model and each
    // copy starts with the trigger active.
    fb::Transacao t2(c);
    t2.executar(QStringLiteral("ALTER TRIGGER NEGAT_BIU0 ACTIVE"));
    t2.commit();
    return banco;
}

// 5,000 customers with open negative-listed instalments among 50,000 rows.
QString criarContagem()
{
    const QString banco = bench::copiaDoBanco(QStringLiteral("contagem.fdb"));
    fb::Conexao c(banco);
    fb::Transacao t(c);
    bench::carregarClientes(t, 10000);
    executarBloco(t, QStringLiteral(
        "INSERT INTO TBCREDIARIO (COD, CLIENTE, VALOR, PAGO, NEGATIVADO) "
        "VALUES (LPAD(:I, 8, '0'), LPAD(MOD(:I, 10000) + 1, 8, '0'), 10, 'N', IIF(MOD(:I, 2) = 0, 'S', 'N'));"), 50000);
    t.commit();
    return banco;
}

void preparar()
{
    g_banco = criarHistorico();
    g_truncar = criarTruncar();
    g_flags = criarFlags();
    g_contagem = criarContagem();
}

// A fresh copy of a prepared database for one run of a repair.
QString copiaDe(const QString &modelo, const char *nome)
{
    const QString caminho = bench::pasta().filePath(QString::fromLatin1(nome));
    // QFile::copy does not overwrite, so the previous iteration's file must go first. `nome` must
    // never be the model's own file, which this would delete.
    QFile::remove(caminho);
    QFile::copy(modelo, caminho);
    QFile::setPermissions(caminho, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return caminho;
}

// Fetches to the end and returns the row count. Only the first column is turned into text, and
// DoNotOptimize keeps that read from being dropped.
int lerTudo(fb::Comando &c)
{
    int n = 0;
    c.executar();
    while (c.proximo()) {
        benchmark::DoNotOptimize(c.campo(0).texto());
        ++n;
    }
    return n;
}

// The search: 120 days of history and the three totals.
void BM_Historico120Dias(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    int linhas = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(lerTotaisHistorico(c, ClienteHistorico, Hoje));
        fb::Transacao t(c, fb::OpcoesTransacao::leitura());
        fb::Comando q(t, HistoricoCliente::SqlHistorico);
        // Kept in a variable because begin() and end() must come from the same hash.
        const QVariantHash p = HistoricoCliente::parametros(ClienteHistorico, Hoje);
        for (auto it = p.begin(); it != p.end(); ++it)
            q.definir(it.key(), it.value());
        linhas = lerTudo(q);
        t.commit();
    }
    state.counters["linhas"] = linhas;
}

// Baseline: the same customer's raw instalments, receipts and history rows.
void BM_HistoricoBase(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    for (auto _ : state) {
        fb::Transacao t(c, fb::OpcoesTransacao::leitura());
        for (const char *sql : {"select * from TBCREDIARIO where cliente = :C", "select * from TBRECIBOS where cliente = :C",
                                "select * from TBHISTCLIENTE where cliente = :C"}) {
            fb::Comando q(t, QString::fromLatin1(sql));
            q.definir(QStringLiteral("C"), ClienteHistorico);
            lerTudo(q);
        }
        t.commit();
    }
}

// The client must be set before abrir(), and the results are read after it. The report is built
// inside the loop, so its construction is timed, while the connection is not.
template <typename Relatorio>
void relatorioConta(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    for (auto _ : state) {
        Relatorio r(c, QStringLiteral("001"));
        r.definirCliente(ClienteRelatorios, Hoje);
        r.abrir();
        benchmark::DoNotOptimize(r.cliente());
        benchmark::DoNotOptimize(r.dados()->linhas());
    }
}
void BM_RelContaCli(benchmark::State &state) { relatorioConta<TfrmRelContaCli>(state); }
void BM_RelContaCliCupom(benchmark::State &state) { relatorioConta<TfrmRelContaCliCupom>(state); }

void BM_RelContaCliRecebidas(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    for (auto _ : state) {
        TfrmRelContaCliRecebidas r(c, QStringLiteral("001"));
        // The later date goes first: 2024-06-15, then 2023-05-12. Customer 2's 50 payments lie 201
        // to 250 days back, inside that period.
        r.definirPeriodo(ClienteRelatorios, Hoje, Hoje.addDays(-400));
        r.abrir();
        benchmark::DoNotOptimize(r.cliente());
        benchmark::DoNotOptimize(r.dados()->linhas());
    }
}

void BM_RelDetVendasCred(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    for (auto _ : state) {
        TfrmRelDetVendasCred r(c, QStringLiteral("001"));
        r.definirCliente(ClienteRelatorios, Hoje);
        benchmark::DoNotOptimize(r.lerBlocos()->linhas());
    }
}

// Baseline of the reports: the customer's raw open instalments.
void BM_RelatoriosBase(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    for (auto _ : state) {
        fb::Transacao t(c, fb::OpcoesTransacao::leitura());
        fb::Comando q(t, QStringLiteral("select * from TBCREDIARIO where cliente = :C and pago = 'N'"));
        q.definir(QStringLiteral("C"), ClienteRelatorios);
        lerTudo(q);
        t.commit();
    }
}

// Runs `reparo` on a fresh copy of `modelo`; only the repair is timed.
template <typename Reparo>
void emCopia(benchmark::State &state, const QString &modelo, const char *nome, Reparo reparo)
{
    for (auto _ : state) {
        state.PauseTiming();
        const QString banco = copiaDe(modelo, nome);
        {
            // The inner block closes both connections while the clock is stopped, and before the
            // next iteration replaces the file.
            fb::Conexao c(banco), servidor(banco);
            state.ResumeTiming();
            reparo(c, servidor);
            state.PauseTiming();
        }
        // The clock must be running again when the iteration ends, because the next one starts by
        // pausing it.
        state.ResumeTiming();
    }
}

void BM_Truncar60000(benchmark::State &state)
{
    emCopia(state, g_truncar, "truncar_copia.fdb",
            [](fb::Conexao &c, fb::Conexao &servidor) { benchmark::DoNotOptimize(truncarParcelasAbertas(c, servidor)); });
}

// Baseline: one set-based UPDATE of the same rows with the triggers off.
void BM_TruncarBase(benchmark::State &state)
{
    emCopia(state, g_truncar, "truncar_base.fdb", [](fb::Conexao &c, fb::Conexao &servidor) {
        // Both trigger switches are inside the timed part, so the baseline includes their cost.
        executarScriptTriggers(servidor, false);
        fb::Transacao t(c);
        // The 0.0009 protects amounts a hair below a whole cent: 1012.9995 becomes 1013.0004 and
        // is cut to 1013, while 1012.9 is still cut to 1012.
        t.executar(QStringLiteral("UPDATE TBCREDIARIO SET VALOR = TRUNC(VALOR * 100 + 0.0009) / 100, "
                                  "VALORPRINCIPAL = TRUNC(VALORPRINCIPAL * 100 + 0.0009) / 100 WHERE PAGO = 'N'"));
        t.commit();
        executarScriptTriggers(servidor, true);
    });
}

void BM_PreencherFlags100000(benchmark::State &state)
{
    emCopia(state, g_flags, "flags_copia.fdb",
            [](fb::Conexao &c, fb::Conexao &) { benchmark::DoNotOptimize(preencherNegativados(c)); });
}

void BM_PreencherFlagsBase(benchmark::State &state)
{
    emCopia(state, g_flags, "flags_base.fdb", [](fb::Conexao &c, fb::Conexao &) {
        fb::Transacao t(c);
        t.executar(QStringLiteral("UPDATE TBCREDIARIO SET NEGATIVADO = 'N' WHERE NEGATIVADO IS NULL"));
        t.commit();
    });
}

// Works on g_contagem itself, not on a copy, so later iterations write to a database where earlier
// ones have already stored their counts.
void BM_Contagem5000(benchmark::State &state)
{
    fb::Conexao c(g_contagem);
    std::size_t clientes = 0;
    for (auto _ : state) {
        const auto contagens = lerContagemNegativados(c);
        clientes = contagens.size();
        benchmark::DoNotOptimize(gravarContagemNegativados(c, contagens));
    }
    state.counters["clientes"] = double(clientes);
}

BENCHMARK(BM_Historico120Dias)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoricoBase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RelContaCli)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RelContaCliCupom)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RelContaCliRecebidas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RelDetVendasCred)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RelatoriosBase)->Unit(benchmark::kMillisecond);
// The fixed count also limits the untimed work, since each iteration copies the whole database.
// Left to the library, the number of copies would depend on how fast the repair is.
BENCHMARK(BM_Truncar60000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_TruncarBase)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PreencherFlags100000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_PreencherFlagsBase)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Contagem5000)->Unit(benchmark::kMillisecond);

} // namespace

CORVANTEL_BENCHMARK_MAIN(preparar)
