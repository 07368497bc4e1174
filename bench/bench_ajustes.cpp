// The bulk repairs on a shop's volume: 100,000 products, 50,000 customers, 500,000 instalments
// and 1,000,000 stock movements. Each repair runs once on a fresh copy (a repair changes what
// the next would find). Baseline: every product row read through the client API alone.

#include "BancoLoja.h"

#include "dataimport/regras/AjustesCodigos.h"
#include "dataimport/regras/DuplosProdutos.h"

#include <benchmark/benchmark.h>

namespace {

bench::TamanhoLoja loja()
{
    bench::TamanhoLoja t;
    t.clientes = 50000;
    t.parcelas = 500000;
    return t;
}

// A fresh copy, outside the timing.
QString copia(benchmark::State &state, const QString &nome, const bench::TamanhoLoja &tam = loja())
{
    state.PauseTiming();
    const QString c = bench::bancoLoja(nome, tam);
    state.ResumeTiming();
    return c;
}

void BM_LeituraProdutosPelaApi(benchmark::State &state)
{
    const QString banco = bench::bancoLoja(QStringLiteral("ajustes-base.fdb"), loja());
    fb::Conexao c(banco);
    for (auto _ : state) {
        fb::Transacao t(c, fb::OpcoesTransacao::leitura());
        benchmark::DoNotOptimize(bench::consultaPelaApi(
            c, t, "SELECT COD, DESCRICAO, UNIDADE, UNIDADE_C, UND, UNDC, NCM, PRECO FROM TBPRODUTOS ORDER BY COD DESC", {}));
    }
}

// Every product has movements: the reference check reads them all and refuses the first.
void BM_DigitosVerificacaoRecusada(benchmark::State &state)
{
    for (auto _ : state) {
        fb::Conexao c(copia(state, QStringLiteral("ajustes-dv.fdb")));
        try {
            aplicarDigitosProdutos({c, nullptr});
            state.SkipWithError("a repair over referenced codes must be refused");
        } catch (const ErroAjuste &) {
        }
    }
}

// The products alone: the check finds nothing and every code is rewritten.
void BM_DigitosCompleto(benchmark::State &state)
{
    bench::TamanhoLoja so;
    so.fornecedores = 1;
    so.entradas = 0;
    so.movimentos = 0;
    for (auto _ : state) {
        fb::Conexao c(copia(state, QStringLiteral("ajustes-dv-so.fdb"), so));
        benchmark::DoNotOptimize(aplicarDigitosProdutos({c, nullptr}).alterados);
    }
}

void BM_Unidades(benchmark::State &state)
{
    for (auto _ : state) {
        fb::Conexao c(copia(state, QStringLiteral("ajustes-un.fdb")));
        state.PauseTiming();
        { // every product needs its abbreviation again
            fb::Transacao t(c);
            t.executar(QStringLiteral("UPDATE TBPRODUTOS SET UND = NULL, UNDC = NULL"));
            t.commit();
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(ajustarUnidades(c).alterados);
    }
}

void BM_DescricoesAbreviadas(benchmark::State &state)
{
    for (auto _ : state) {
        fb::Conexao c(copia(state, QStringLiteral("ajustes-desc.fdb")));
        benchmark::DoNotOptimize(ajustarDescricoesAbreviadas(c).alterados);
    }
}

void BM_Tributos(benchmark::State &state)
{
    for (auto _ : state) {
        fb::Conexao c(copia(state, QStringLiteral("ajustes-trib.fdb")));
        benchmark::DoNotOptimize(ajustarTributos(c).alterados);
    }
}

void BM_Duplos(benchmark::State &state)
{
    const QString banco = bench::bancoLoja(QStringLiteral("ajustes-duplos.fdb"), loja());
    fb::Conexao c(banco);
    const QString arquivo = arquivoDuplos(bench::pasta().path());
    for (auto _ : state)
        benchmark::DoNotOptimize(pegarDuplos(c, TipoDuplo::Produtos, arquivo));
}

} // namespace

BENCHMARK(BM_LeituraProdutosPelaApi)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DigitosVerificacaoRecusada)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DigitosCompleto)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Unidades)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_DescricoesAbreviadas)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Tributos)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Duplos)->Unit(benchmark::kMillisecond)->Iterations(3);

CORVANTEL_BENCHMARK_MAIN(nullptr)
