// Posting store credit by hand on a shop's real volume: 50,000 customers and 200,000 instalments
// in documents of four, warm cache. Targets: saving 9 instalments and reading the document back
// under 20 ms, the booklet's queries under 20 ms, a customer's name by code under 5 ms.

#include "credit/regras/LancamentoParcelas.h"
#include "credit/untRelCarne.h"
#include "ApoioBench.h"

#include <QFile>

#include <benchmark/benchmark.h>

namespace {

constexpr int Clientes = 50000;
// Has to stay a multiple of four, or the last document would come out short. 200,000 / 4 gives
// 50,000 documents, as many as there are customers, so each customer owns exactly one.
constexpr int Parcelas = 200000;

// Empty until preparar fills it. Every benchmark opens its own connection from it, so preparar has
// to run first.
QString g_banco;

void preparar()
{
    g_banco = bench::copiaDoBanco(QStringLiteral("carne.fdb"));
    fb::Conexao c(g_banco);
    fb::Transacao t(c);
    // Matching on CAIXA rewrites the row of register 001 if the copied database already has one.
    // The booklet windows below are opened for that same register.
    t.executar(QStringLiteral("update or insert into TBOPCOES (CAIXA, LOJA, CAB1, CAB2) values ('001', "
                              "'LOJA DO BAIRRO', 'RUA DAS FLORES, 10', 'CENTRO') matching (CAIXA)"));
    bench::carregarClientes(t, Clientes);
    // Posted documents of four instalments: codes base (7 digits) + 1..4, one NUMERODOC each.
    t.executar(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE D INTEGER; BEGIN "
        "WHILE (I < %1) DO BEGIN "
        "  D = I / 4 + 1; "
        "  INSERT INTO TBCREDIARIO (COD, CLIENTE, DATA, VALOR, VENCIMENTO, DOCUMENTO, NUMERODOC, HISTORICO, "
        "    VENDEDOR, COMISSAO, COMISSAOPAGO, PARCIAL, PAGO, NEGATIVADO, ATRAZO, CCUSTO, BAIXAS) "
        "  VALUES (LPAD(:D, 7, '0') || (MOD(:I, 4) + 1), LPAD(MOD(:D, %2) + 1, 8, '0'), DATE '2024-01-02', "
        "    25.5, DATEADD(30 * (MOD(:I, 4) + 1) DAY TO DATE '2024-01-02'), 'PROMISSORIA', LPAD(:D, 8, '0'), "
        "    'COMPRA EM CREDIARIO 0' || (MOD(:I, 4) + 1) || '/04', '00000000', 0, 'S', 'N', 'N', 'N', 0, '0', 0); "
        "  I = I + 1; END END").arg(Parcelas).arg(Clientes));
    // The counter goes on after the loaded documents.
    t.executar(QStringLiteral("update TBCODIGOS2 set COD = %1 where TABELA = 'CONTASR'").arg(Parcelas / 4 + 1));
    // The whole load is one transaction, and the benchmarks read through other connections, so
    // they see none of it before this commit.
    t.commit();
}

// 1000 does not split evenly in nine at two decimals: 9 x 111.11 = 999.99.
Parcelamento nove()
{
    Parcelamento p;
    p.cliente = QStringLiteral("00012345");
    p.total = Decimal::deInteiro(1000);
    p.historico = QStringLiteral("COMPRA EM CREDIARIO");
    p.parcelas = 9;
    p.tipo = QStringLiteral("PROMISSORIA");
    p.periodo = 30;
    p.data = QDate(2026, 1, 20);
    return p;
}

void BM_GravarNoveParcelasERelerODocumento(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    // The benchmark runs this function more than once: documents go on from the last one saved.
    static int documento = 5000000;
    for (auto _ : state) {
        // The first document is 5000001, far above the loaded ones, which end at 50000. The code
        // base below is seven digits wide, so numbers must stay under 10,000,000.
        ++documento;
        const QString numero = QStringLiteral("%1").arg(documento, 8, 10, QLatin1Char('0'));
        const auto linhas = GerarParcelas(nove(), QStringLiteral("%1").arg(documento, 7, 10, QLatin1Char('0')), numero);
        gravarParcelas(c, linhas);
        const auto lidas = lerDocumento(c, numero);
        if (lidas.size() != 9)
            state.SkipWithError("documento sem as nove parcelas");
    }
}

void BM_ConsultasDoCarne(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    int documento = 0;
    for (auto _ : state) {
        // Moves 998 documents at a time and wraps within 1 to 50,000: 998, 1996, ... 49902, 900.
        // It passes through 25,000 different documents before one repeats.
        documento = (documento + 997) % (Parcelas / 4) + 1;
        // Built anew on each pass, so the time includes creating the window as well as its
        // queries.
        TfrmRelCarne carne(c, QStringLiteral("001"));
        carne.definirDocumento(QStringLiteral("%1").arg(documento, 8, 10, QLatin1Char('0')));
        carne.abrirConsultas();
        if (carne.dados()->linhas() != 4 || carne.clientes().size() != 1)
            state.SkipWithError("carnê sem as quatro parcelas do cliente");
    }
}

void BM_CarneMontado(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    for (auto _ : state) {
        TfrmRelCarne carne(c, QStringLiteral("001"));
        carne.definirDocumento(QStringLiteral("00001234"));
        carne.abrirConsultas();
        const auto doc = carne.documento();
        // Only the first page is requested; handing its element count to DoNotOptimize keeps the
        // compiler from discarding the work.
        benchmark::DoNotOptimize(doc->pagina(0).elementos.size());
    }
}

void BM_NomeDoClientePeloCodigo(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    int i = 0;
    for (auto _ : state) {
        // 7919 shares no factor with 50,000, so every customer is looked up once before any
        // repeats. i runs from 0, hence the + 1: the first code is 00007920.
        i = (i + 7919) % Clientes;
        if (!nomeCliente(c, QStringLiteral("%1").arg(i + 1, 8, 10, QLatin1Char('0'))))
            state.SkipWithError("cliente não encontrado");
    }
}

BENCHMARK(BM_GravarNoveParcelasERelerODocumento)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConsultasDoCarne)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CarneMontado)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NomeDoClientePeloCodigo)->Unit(benchmark::kMicrosecond);

} // namespace

CORVANTEL_BENCHMARK_MAIN(preparar)
