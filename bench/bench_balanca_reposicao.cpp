// The stock count sheet, the restock suggestion and the scale item file on a shop's volume:
// 100,000 products (5,000 with a scale code) with 1,000,000 stock movements, and 1,000,000 sale
// items over a year. The baseline is the bare client reading the count sheet's columns by code.

#include "stock/regras/Balanca.h"
#include "stock/untOpRelatorio.h"
#include "platform/relatorio/Relatorio.h"
#include "ApoioBench.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Produtos = 100000;
constexpr int MovimentosPorProduto = 10;
constexpr int ItensVendidos = 1000000;
constexpr int ItensPorVenda = 4;
constexpr int ComBalanca = 5000;

QString g_banco;

void preparar()
{
    g_banco = bench::copiaDoBanco(QStringLiteral("balanca.fdb"));
    fb::Conexao c(g_banco);
    {
        fb::Transacao t(c);
        t.executar(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
            "WHILE (I <= %1) DO BEGIN "
            "  INSERT INTO TBPRODUTOS (COD, DESCRICAO, DESCABREV, BARRAS, UND, PRECO, ESTOQUE, GRUPO, CODBALANCA) "
            "  VALUES (LPAD(:I, 8, '0'), 'PRODUTO ' || MOD(:I * 7919, %1) || ' DESCRICAO', 'PROD ' || :I, "
            "    7890000000000 + :I, IIF(MOD(:I, 3) = 0, 'KG', 'UN'), 1 + MOD(:I, 500) + 0.99, MOD(:I, 7) - 2, "
            "    LPAD(MOD(:I, 50), 8, '0'), IIF(:I <= %2, LPAD(:I, 4, '0'), NULL)); "
            "  I = I + 1; END END").arg(Produtos).arg(ComBalanca));
        t.executar(QStringLiteral("ALTER TRIGGER TG_TBESTOQUESDET_SALDO INACTIVE"));
        t.commit();
    }
    {
        fb::Transacao t(c);
        // Movements for nine products in ten: the rest never moved.
        t.executar(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE P INTEGER; DECLARE M INTEGER; BEGIN "
            "WHILE (I < %1) DO BEGIN "
            "  P = MOD(I, %2) + 1; M = I / %2; "
            "  IF (MOD(P, 10) <> 0) THEN "
            "  INSERT INTO TBESTOQUESDET (ID, PRODUTO, DATA, ENTRADA, SAIDA, SALDOANTES, SALDO, ESTOQUE) "
            "  VALUES (:I + 1, LPAD(:P, 8, '0'), DATE '2025-01-01' + :M * 36, 5, 2, :M * 3, :M * 3 + 3, :M * 3 + 3); "
            "  I = I + 1; END END").arg(Produtos * MovimentosPorProduto).arg(Produtos));
        t.executar(QStringLiteral("ALTER TRIGGER TG_TBESTOQUESDET_SALDO ACTIVE"));
        t.commit();
    }
    {
        fb::Transacao t(c);
        // A year of sales, the same number each day; one sale in fifty and one item in a hundred
        // cancelled; products drawn over the whole register.
        t.executar(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE V INTEGER; DECLARE D DATE; DECLARE H TIME; BEGIN "
            "WHILE (I < %1) DO BEGIN "
            "  V = I / %2; D = DATE '2025-01-01' + (V * 365) / (%1 / %2); "
            "  H = TIME '08:00:00' + MOD(V * 37, 36000); "
            "  IF (MOD(I, %2) = 0) THEN "
            "    INSERT INTO TBVENDAS (COD, DATA, HORA, CANCELADA) VALUES (LPAD(:V, 8, '0'), :D, :H, "
            "      IIF(MOD(:V, 50) = 0, 'S', 'N')); "
            "  INSERT INTO TBVENDASDET (ID, VENDA, PRODUTO, DATA, HORA, QUANTIDADE, CANCELADA) "
            "  VALUES (:I + 1, LPAD(:V, 8, '0'), LPAD(MOD(:I * 7919, %3) + 1, 8, '0'), :D, :H, 1 + MOD(:I, 3), "
            "    IIF(MOD(:I, 100) = 0, 'S', 'N')); "
            "  I = I + 1; END END").arg(ItensVendidos).arg(ItensPorVenda).arg(Produtos));
        t.commit();
    }
    fb::Transacao t(c);
    for (const char *ix : {"IX_TBESTOQUESDET_PRODUTO_D", "IX_TBVENDASDET_DATA"})
        t.executar(QStringLiteral("SET STATISTICS INDEX %1").arg(QString::fromLatin1(ix)));
    t.commit();
}

fb::Conexao &conexao()
{
    static fb::Conexao c(g_banco);
    return c;
}

// Baseline: the sheet's columns of every product by code, read whole by the bare client.
void Base_ProdutosPorCodigo(benchmark::State &state)
{
    for (auto _ : state) {
        fb::Transacao t(conexao(), fb::OpcoesTransacao::leitura());
        fb::Comando q(t, QStringLiteral("select COD, DESCRICAO, PRECO, BARRAS from TBPRODUTOS order by COD"));
        benchmark::DoNotOptimize(rel::Tabela::deComando(q).linhas());
        t.commit();
    }
}

// The count sheet: its query read and the first page laid out; range(0) the order, range(1) the kind.
void FolhaContagem_PrimeiraPagina(benchmark::State &state)
{
    for (auto _ : state) {
        TfrmRelEstoque r(conexao(), QStringLiteral("001"));
        r.qrPadrao = sqlContagemEstoque(OrdemContagem(state.range(0)), TipoContagem(state.range(1)));
        benchmark::DoNotOptimize(r.documento()->pagina(0));
        if (r.dados()->linhas() == 0)
            state.SkipWithError("sem linhas");
    }
}

// The restock suggestion over the last 30 days of sales, all groups, read whole.
void Reposicao30Dias(benchmark::State &state)
{
    for (auto _ : state) {
        fb::Transacao t(conexao(), fb::OpcoesTransacao::leitura());
        fb::Comando q(t, QStringLiteral("select  * from PC_VENDAS_PRODUTOS(:dt,:hr)\norder by qnt desc"));
        q.definir(QStringLiteral("dt"), QDate(2025, 12, 2));
        q.definir(QStringLiteral("hr"), QTime(10, 0));
        const int linhas = rel::Tabela::deComando(q).linhas();
        t.commit();
        if (linhas == 0)
            state.SkipWithError("sem vendas");
    }
}

// The Filizola file of the 5,000 products with a scale code: read, built and written.
void ArquivoBalanca_5000(benchmark::State &state)
{
    const QString caminho = bench::pasta().filePath(QStringLiteral("cadtxt.txt"));
    for (auto _ : state) {
        const ArquivoBalanca a = gerarArquivoBalanca(ModeloBalanca::Filizola, lerProdutosBalanca(conexao()));
        gravarArquivoBalanca(caminho, a.linhas);
        if (a.linhas.size() != ComBalanca)
            state.SkipWithError("linhas erradas");
    }
}

BENCHMARK(Base_ProdutosPorCodigo)->Unit(benchmark::kMillisecond);
BENCHMARK(FolhaContagem_PrimeiraPagina)
    ->ArgsProduct({{0, 1, 2}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(Reposicao30Dias)->Unit(benchmark::kMillisecond);
BENCHMARK(ArquivoBalanca_5000)->Unit(benchmark::kMillisecond);

} // namespace

CORVANTEL_BENCHMARK_MAIN(preparar)
