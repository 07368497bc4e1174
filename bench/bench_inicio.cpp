// What the start after login reads on years of data: 50,000 customers, 200,000 instalments and
// 100,000 payables. The defaulting-customers procedure runs at every start (here in its steady
// state: the first run, done in the set-up, marked the customers), and the due-bills count.

#include "ApoioBench.h"

#include "shell/untPrincipal.h"


#include <benchmark/benchmark.h>

namespace {

constexpr int Clientes = 50000;
constexpr int Parcelas = 200000;
constexpr int Contas = 100000;

QString g_banco;

void preparar()
{
    g_banco = bench::copiaDoBanco(QStringLiteral("inicio.fdb"));
    fb::Conexao c(g_banco);
    fb::Transacao t(c);
    t.executar(QStringLiteral("UPDATE TBOPCOESGERAIS SET INDPT = 30"));
    t.executar(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
        "WHILE (I <= %1) DO BEGIN "
        "  INSERT INTO TBCLIENTES (COD, NOME, TIPO, SITUACAO) VALUES (LPAD(:I, 8, '0'), 'CLIENTE ' || :I, "
        "    'CREDIARIO', IIF(MOD(:I, 50) = 0, 'NEGATIVADO', 'ATIVO')); "
        "  I = I + 1; END END").arg(Clientes));
    // Two years of instalments around today, most of them paid.
    t.executar(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
        "WHILE (I <= %1) DO BEGIN "
        "  INSERT INTO TBCREDIARIO (COD, CLIENTE, DATA, VALOR, VENCIMENTO, PAGO) "
        "  VALUES (LPAD(:I, 8, '0'), LPAD(MOD(:I, %2) + 1, 8, '0'), CURRENT_DATE - 400, 100, "
        "    CURRENT_DATE - MOD(:I, 730) + 60, IIF(MOD(:I, 5) = 0, 'N', 'S')); "
        "  I = I + 1; END END").arg(Parcelas).arg(Clientes));
    t.executar(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
        "WHILE (I <= %1) DO BEGIN "
        "  INSERT INTO TBCONTASPAGAR (COD, VENCIMENTO, VALOR, PAGO) "
        "  VALUES (LPAD(:I, 8, '0'), DATE '2026-06-30' - MOD(:I, 1500), 50, IIF(MOD(:I, 20) = 0, 'N', 'S')); "
        "  I = I + 1; END END").arg(Contas));
    t.commit();
    executarCredIndpt(c);
}

void BM_ClientesInadimplentes(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    for (auto _ : state)
        executarCredIndpt(c);
}

void BM_ContasVencidas(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    int n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(n = contarContasVencidas(c, QDate(2026, 6, 1)));
    if (n == 0)
        state.SkipWithError("nenhuma conta vencida");
}

BENCHMARK(BM_ClientesInadimplentes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContasVencidas)->Unit(benchmark::kMillisecond);

} // namespace

CORVANTEL_BENCHMARK_MAIN(preparar)
