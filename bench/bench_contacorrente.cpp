// Current accounts on a shop's volume: 50,000 customers, 500,000 movements and 500,000
// instalments, warm cache. Each figure has a bare-client baseline of the same run: the same rows
// read (or one row written) with plain statements, no procedure and no trigger.

#include "ApoioBench.h"
#include "credit/regras/ContaCorrente.h"

#include <benchmark/benchmark.h>

namespace {

// The loads below spread rows with a modulus of Clientes / 2 - 2 = 24,998, which yields odd codes
// 3 to 49,997 and even codes 4 to 49,998. Customers 1 and 2 therefore keep exactly the rows
// planned for them.
constexpr int Clientes = 50000;
constexpr int Movimentos = 500000;
constexpr int Parcelas = 500000;
// A current-account customer with 2,000 movements in the period and 3,000 before it, and an
// instalment customer with 500 instalments and 300 receipts.
const QString ClienteConta = QStringLiteral("00000001");
// An even code, so the update that turns odd customers into current accounts leaves this one
// alone.
const QString ClienteParcelas = QStringLiteral("00000002");
// The load scripts repeat this day as the literal DATE '2024-06-15'; changing one without the
// other moves the rows out of the measured periods.
const QDate Hoje(2024, 6, 15);
// 2024-01-07. Customer 1's movements in the period lie 0 to 159 days back and the earlier ones 161
// to 660, so none falls on the boundary.
const QDate Inicio = Hoje.addDays(-160);

// Empty until preparar fills it; the benchmarks open their own connections on it and share one
// database, so rows posted by one are there for the next.
QString g_banco;

// Loads in three committed steps: customers and operations with the trigger switched off, then the
// bulk rows, then the index statistics. The order matters, because Firebird applies a metadata
// change at commit.
void preparar()
{
    g_banco = bench::copiaDoBanco(QStringLiteral("contacorrente.fdb"));
    fb::Conexao c(g_banco);
    {
        fb::Transacao t(c);
        bench::carregarClientes(t, Clientes);
        // Customer 101, for example, gets a balance of 101 and a last credit 101 mod 90 = 11 days
        // back, 2024-06-04.
        t.executar(QStringLiteral("UPDATE TBCLIENTES SET TIPO = 'CONTA CORRENTE', SALDOCC = MOD(CAST(COD AS INTEGER), 700), "
                                  "ULTMOVCRED = DATEADD(-MOD(CAST(COD AS INTEGER), 90) DAY TO DATE '2024-06-15') "
                                  "WHERE MOD(CAST(COD AS INTEGER), 2) = 1"));
        // Odd operations are debits and even ones credits, all flagged for cash. The posting
        // benchmark uses operation 1 and the history benchmark operation 2.
        t.executar(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 5) DO BEGIN "
            "INSERT INTO TBCCOPERACAO (COD, DESCRICAO, TIPO, CAIXA, FORMA) VALUES (LPAD(:I, 8, '0'), "
            "'OPERACAO ' || :I, IIF(MOD(:I, 2) = 1, 'D', 'C'), 'S', 'DINHEIRO'); I = I + 1; END END"));
        // Keeps the trigger out of 500,000 inserts, whose balances are the constants 100 and 110.
        t.executar(QStringLiteral("ALTER TRIGGER TG_TBCCHISTORICO_SALDO INACTIVE"));
        t.commit();
    }
    fb::Transacao t(c);
    // The first 5,000 movements are the current-account customer's (the last 2,000 in the
    // period); the rest are spread over two years and every odd customer.
    t.executar(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE CLI VARCHAR(8); DECLARE DT DATE; BEGIN "
        "WHILE (I <= %1) DO BEGIN "
        "  IF (I <= 3000) THEN BEGIN CLI = '00000001'; DT = DATEADD(-161 - MOD(:I, 500) DAY TO DATE '2024-06-15'); END "
        "  ELSE IF (I <= 5000) THEN BEGIN CLI = '00000001'; DT = DATEADD(-MOD(:I, 160) DAY TO DATE '2024-06-15'); END "
        "  ELSE BEGIN CLI = LPAD(2 * MOD(:I, %2) + 3, 8, '0'); DT = DATEADD(-MOD(:I, 730) DAY TO DATE '2024-06-15'); END "
        "  INSERT INTO TBCCHISTORICO (COD, CLIENTE, HISTORICO, DATA, VALOR, TIPO, SALDOANTES, SALDO, OPERACAO) "
        "  VALUES (LPAD(:I, 8, '0'), :CLI, 'OPERACAO', :DT, 10 + MOD(:I, 90), IIF(MOD(:I, 2) = 1, 'DEBITO', 'CREDITO'), "
        "    100, 110, LPAD(MOD(:I, 5) + 1, 8, '0')); "
        "  I = I + 1; END END").arg(Movimentos).arg(Clientes / 2 - 2));
    // Sales 1 to 125 belong to customer 2 and carry its 500 instalments: instalment 500 gives 499
    // / 4 + 1 = 125. Sale and instalment compute their date from the same sale number, so the two
    // agree.
    t.executar(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
        "WHILE (I <= %1) DO BEGIN "
        "  INSERT INTO TBVENDAS (COD, DATA, HORA, CLIENTE, VALORBRUTO, DESCONTO, ENTRADA, VALORLIQUIDO) "
        "  VALUES (LPAD(:I, 8, '0'), DATEADD(-MOD(:I, 150) DAY TO DATE '2024-06-15'), TIME '10:00:00', "
        "    IIF(:I <= 125, '00000002', LPAD(2 * MOD(:I, %2) + 4, 8, '0')), 400, 0, 0, 400); "
        "  I = I + 1; END END").arg(Parcelas / 4).arg(Clientes / 2 - 2));
    // 500 instalments of the instalment customer, four to a sale; the rest spread; some paid in part.
    t.executar(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE CLI VARCHAR(8); BEGIN "
        "WHILE (I <= %1) DO BEGIN "
        "  CLI = IIF(I <= 500, '00000002', LPAD(2 * MOD(:I, %2) + 4, 8, '0')); "
        "  INSERT INTO TBCREDIARIO (COD, CLIENTE, DATA, HORA, VALOR, VALORPRINCIPAL, VENCIMENTO, NUMERODOC, PAGO, "
        "    PARCIAL, DATAPAGAMENTO) "
        "  VALUES (LPAD(:I, 8, '0'), :CLI, DATEADD(-MOD((:I - 1) / 4 + 1, 150) DAY TO DATE '2024-06-15'), TIME '10:00:00', "
        "    IIF(MOD(:I, 3) = 0, 0, 100), 100, DATEADD(30 DAY TO DATE '2024-06-15'), LPAD((:I - 1) / 4 + 1, 8, '0'), "
        "    IIF(MOD(:I, 3) = 0, 'S', 'N'), IIF(MOD(:I, 50) = 0, 'S', 'N'), "
        "    IIF(MOD(:I, 50) = 0, DATEADD(-MOD(:I, 120) DAY TO DATE '2024-06-15'), NULL)); "
        "  I = I + 1; END END").arg(Parcelas).arg(Clientes / 2 - 2));
    // 300 receipts of the instalment customer, each with two lines, one of them with a rest.
    t.executar(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
        "WHILE (I <= 300) DO BEGIN "
        "  INSERT INTO TBRECIBOS (COD, DATA, HORA, VALOR, TOTAL, DESCONTO, CLIENTE, MULTIPLO) "
        "  VALUES (LPAD(:I, 8, '0'), DATEADD(-MOD(:I, 140) DAY TO DATE '2024-06-15'), TIME '11:00:00', 50, 50, 0, "
        "    '00000002', 'S'); "
        "  INSERT INTO TBRECIBOSDET (RECIBO, DOC, VALORPAGO, RESTANTE) VALUES (LPAD(:I, 8, '0'), '1', 30, 0); "
        "  INSERT INTO TBRECIBOSDET (RECIBO, DOC, VALORPAGO, RESTANTE) VALUES (LPAD(:I, 8, '0'), '2', 20, 5); "
        "  I = I + 1; END END"));
    // Active again before anything is measured, so the real posting pays for the trigger; it takes
    // effect with the commit below.
    t.executar(QStringLiteral("ALTER TRIGGER TG_TBCCHISTORICO_SALDO ACTIVE"));
    // The load wrote codes 1 to 500,000 without drawing them from this counter, so it is moved to
    // the last one to keep new codes from colliding.
    t.executar(QStringLiteral("UPDATE TBCODIGOS2 SET COD = %1 WHERE TABELA = 'MOVCC'").arg(Movimentos));
    // A copy of the movement table without the trigger: the bare insert's baseline.
    t.executar(QStringLiteral(
        "CREATE TABLE TBCCHIST_BASE (COD CHAR(8) NOT NULL PRIMARY KEY, CLIENTE VARCHAR(8), HISTORICO VARCHAR(30), "
        "DATA DATE, VALOR DECIMAL(18,3), TIPO VARCHAR(10), SALDOANTES DECIMAL(18,3), SALDO DECIMAL(18,3), "
        "OPERACAO CHAR(8))"));
    t.commit();
    // Statistics after the load, as a shop's database has them.
    fb::Transacao s(c);
    // Inserts do not refresh the selectivity the optimizer reads. SET STATISTICS is not a PSQL
    // statement, hence EXECUTE STATEMENT, and TRIM drops the padding of the system table's name
    // column.
    s.executar(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE N VARCHAR(63); BEGIN FOR SELECT RDB$INDEX_NAME FROM RDB$INDICES "
        "WHERE RDB$SYSTEM_FLAG = 0 INTO :N DO EXECUTE STATEMENT 'SET STATISTICS INDEX ' || TRIM(:N); END"));
    s.commit();
}

// Returns the number of rows fetched. The transaction's start and commit fall inside the measured
// time, and the keys of p must match the parameter names in the SQL; an empty p binds nothing.
int lerTudo(fb::Conexao &c, const QString &sql, const QVariantHash &p)
{
    fb::Transacao t(c, fb::OpcoesTransacao::leitura());
    fb::Comando q(t, sql);
    for (auto it = p.begin(); it != p.end(); ++it)
        q.definir(it.key(), it.value());
    q.executar();
    int n = 0;
    while (q.proximo()) {
        // Only the first column is turned into text, so the cost of decoding stays small whatever
        // the width of the row.
        benchmark::DoNotOptimize(q.campo(0).texto());
        ++n;
    }
    t.commit();
    return n;
}

// Operation and customer are read once, outside the loop, so only the posting is timed. Both are
// dereferenced unchecked and rely on the rows preparar loaded.
void BM_PostagemComCaixa(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    const auto op = lerOperacaoCC(c, QStringLiteral("00000001"));
    const auto cli = lerClienteCC(c, QStringLiteral("00000101"));
    // 1250 with two decimals is 12.50, the same value the baseline inserts.
    const MovimentoDigitado m{Hoje, cli->cod, op->cod, op->descricao, Decimal::deEscalado(1250, 2)};
    for (auto _ : state)
        benchmark::DoNotOptimize(gravarMovimentoCC(c, m, {}, *op, *cli, QStringLiteral("001"), QStringLiteral("1")));
}

void BM_PostagemBase(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    // Static because the library may call the function several times while it settles the
    // iteration count; restarting at 1 would repeat a primary key.
    static int i = 0;
    for (auto _ : state) {
        fb::Transacao t(c);
        fb::Comando ins(t, QStringLiteral("INSERT INTO TBCCHIST_BASE (COD, CLIENTE, HISTORICO, DATA, VALOR, TIPO, "
                                          "SALDOANTES, SALDO, OPERACAO) VALUES (:COD, '00000101', 'OPERACAO 1', :D, "
                                          "12.5, 'DEBITO', 0, 12.5, '00000001')"));
        ins.definir(QStringLiteral("COD"), QString::number(++i).rightJustified(8, u'0'));
        ins.definir(QStringLiteral("D"), Hoje);
        ins.executar();
        // One commit per row, so the baseline bears the cost of a transaction for each movement.
        t.commit();
    }
}

// Expects the 2,000 movements of the period plus two further rows. The posting benchmarks run
// earlier but write to customer 101, so customer 1's count holds.
void BM_ExtratoConta2000(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    for (auto _ : state)
        if (lerTudo(c, Extrato::SqlJanela, Extrato::parametros(ClienteConta, Inicio, Hoje)) != 2002)
            state.SkipWithError("número de linhas inesperado");
}

void BM_ExtratoContaBase(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    for (auto _ : state)
        lerTudo(c, QStringLiteral("select * from TBCCHISTORICO where CLIENTE = :c and DATA between :di and :df "
                                  "order by CLIENTE, DATA, COD"),
                {{QStringLiteral("c"), ClienteConta}, {QStringLiteral("di"), Inicio}, {QStringLiteral("df"), Hoje}});
}

// Same statement text as the current-account benchmark, with only the customer changed.
void BM_ExtratoCrediario(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    for (auto _ : state)
        benchmark::DoNotOptimize(lerTudo(c, Extrato::SqlJanela, Extrato::parametros(ClienteParcelas, Inicio, Hoje)));
}

// No date filter is needed to match the period: customer 2's instalments are at most 125 days old
// and its receipts at most 139.
void BM_ExtratoCrediarioBase(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    for (auto _ : state) {
        lerTudo(c, QStringLiteral("select * from TBCREDIARIO where CLIENTE = :c"), {{QStringLiteral("c"), ClienteParcelas}});
        lerTudo(c, QStringLiteral("select * from TBRECIBOS where CLIENTE = :c"), {{QStringLiteral("c"), ClienteParcelas}});
    }
}

// Operation 2 has about 4,150 movements in these days, all on six dates, since its movement
// numbers leave remainder 1 when divided by five. Rows and total are read by separate calls, and
// both are timed.
void BM_HistoricoOperacao30Dias(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    const QVariantHash p{{QStringLiteral("COD"), QStringLiteral("00000002")},
                         {QStringLiteral("DI"), Hoje.addDays(-30)},
                         {QStringLiteral("DF"), Hoje}};
    for (auto _ : state) {
        lerTudo(c, HistMovimentacao::SqlMovimentos, p);
        benchmark::DoNotOptimize(totalMovimentacao(c, QStringLiteral("00000002"), Hoje.addDays(-30), Hoje));
    }
}

// Reads the rows once and no total, so the gap to the real screen includes its second read.
void BM_HistoricoOperacaoBase(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    for (auto _ : state)
        lerTudo(c, QStringLiteral("select * from TBCCHISTORICO where OPERACAO = :COD and DATA between :DI and :DF"),
                {{QStringLiteral("COD"), QStringLiteral("00000002")},
                 {QStringLiteral("DI"), Hoje.addDays(-30)},
                 {QStringLiteral("DF"), Hoje}});
}

void BM_Resumo(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    for (auto _ : state)
        benchmark::DoNotOptimize(lerResumoCC(c, Hoje));
}

// A single sum over the whole customer table, returning one row.
void BM_ResumoBase(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    for (auto _ : state)
        lerTudo(c, QStringLiteral("select sum(SALDOCC) from TBCLIENTES"), {});
}

// Benchmarks run in the order registered, which puts each baseline right before its counterpart,
// under similar cache conditions.
BENCHMARK(BM_PostagemBase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PostagemComCaixa)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtratoContaBase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtratoConta2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtratoCrediarioBase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtratoCrediario)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoricoOperacaoBase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HistoricoOperacao30Dias)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResumoBase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Resumo)->Unit(benchmark::kMillisecond);

} // namespace

CORVANTEL_BENCHMARK_MAIN(preparar)
