// Orders, price maintenance and barcodes on 100,000 products and 20,000 orders, each beside the
// same statement (or read) through the bare client API in the same run.

#include "ApoioBench.h"

#include "stock/regras/Barras.h"
#include "stock/regras/Pedidos.h"
#include "stock/regras/Precos.h"
#include "stock/untConsPedidos.h"

#include <ibase.h>

#include <QTableWidget>

namespace {

// GerarBarras expects exactly half of this number, because the seeding leaves even codes without a
// barcode; keep it even.
constexpr int NumProdutos = 100000;
constexpr int NumPedidos = 20000;

// Set by preparar; the benchmarks all change or read this one database, so price changes made by
// one are still there for the next.
QString g_banco;

void preparar()
{
    g_banco = bench::copiaDoBanco(QStringLiteral("pedidos.fdb"));
    fb::Conexao c(g_banco);
    fb::Transacao t(c);
    // Half of the products without a barcode; prices with a third decimal to round.
    t.executar(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
        "WHILE (I <= %1) DO BEGIN "
        "INSERT INTO TBPRODUTOS (COD, DESCRICAO, BARRAS, REFERENCIA, PRECO, PRECO_C, CUSTO, CUSTO_C, GRUPO, ESTOQUE, "
        "ESTOQUEIDEAL_C, UNIDADE_C) VALUES (LPAD(:I, 8, '0'), 'PRODUTO DE TESTE ' || :I, "
        "IIF(MOD(:I, 2) = 0, NULL, 7890000000000 + :I), 'R' || :I, 10.005 + MOD(:I, 90), 9.995 + MOD(:I, 90), 5, 5, "
        "LPAD(MOD(:I, 20), 8, '0'), MOD(:I, 15), 10, 'UNIDADE'); "
        "I = I + 1; END END")
                   .arg(NumProdutos));
    // The dates repeat every 730 orders, so each day gets 27 or 28. Every third order is
    // delivered, and the status is S or N in all the rows.
    t.executar(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
        "WHILE (I <= %1) DO BEGIN "
        "INSERT INTO TBPEDIDOS (COD, FORNECEDOR, DATA, PREVISAO, VALOR, ENTREGUE) VALUES (LPAD(:I, 8, '0'), "
        "LPAD(MOD(:I, 500) + 1, 8, '0'), DATEADD(MOD(:I, 730) DAY TO DATE '2024-01-01'), NULL, 100, "
        "IIF(MOD(:I, 3) = 0, 'S', 'N')); "
        "I = I + 1; END END")
                   .arg(NumPedidos));
    // Makes the rows visible to the connections that the benchmarks open later.
    t.commit();
}

// One statement through the client API alone, in a transaction of its own, committed.
void executarPelaApi(fb::Conexao &c, const char *sql)
{
    ISC_STATUS_ARRAY st{};
    // A copy of the handle: the attachment still belongs to c, and this function does not detach
    // it.
    isc_db_handle db = *c.handle();
    // The client library requires a zero handle for a transaction that is yet to start.
    isc_tr_handle tr = 0;
    isc_start_transaction(st, &tr, 1, &db, 0, nullptr);
    // Length 0 tells the library that the statement ends at its null character.
    isc_dsql_execute_immediate(st, &db, &tr, 0, sql, SQL_DIALECT_V6, nullptr);
    isc_commit_transaction(st, &tr);
}

// Reads every row of a select through the client API alone (one column fetched as text).
int lerPelaApi(fb::Conexao &c, const char *sql)
{
    ISC_STATUS_ARRAY st{};
    isc_db_handle db = *c.handle();
    isc_tr_handle tr = 0;
    isc_start_transaction(st, &tr, 1, &db, 0, nullptr);
    isc_stmt_handle stmt = 0;
    isc_dsql_allocate_statement(st, &db, &stmt);
    // XSQLDA ends in an array of column descriptions, so its size has to be calculated for the
    // number wanted, here one. Released with free after the statement is dropped.
    XSQLDA *sqlda = static_cast<XSQLDA *>(malloc(XSQLDA_LENGTH(1)));
    // Version and sqln must be set before the prepare, which reads them to learn the layout and
    // how many descriptions fit.
    sqlda->version = SQLDA_VERSION1;
    sqlda->sqln = 1;
    isc_dsql_prepare(st, &tr, &stmt, 0, sql, SQL_DIALECT_V6, sqlda);
    char buffer[512];
    short nulo = 0;
    // Replaces the type the prepare described, so the value is converted to text whatever the
    // column holds. The added 1 marks it as nullable, which makes the library use sqlind.
    sqlda->sqlvar[0].sqltype = SQL_VARYING + 1;
    // A varying value starts with a two-byte length, leaving 510 of the 512 bytes for the text.
    sqlda->sqlvar[0].sqllen = sizeof buffer - 2;
    sqlda->sqlvar[0].sqldata = buffer;
    sqlda->sqlvar[0].sqlind = &nulo;
    isc_dsql_execute(st, &tr, &stmt, SQL_DIALECT_V6, nullptr);
    int n = 0;
    // Zero means that a row was fetched; the end of the cursor returns another code and ends the
    // loop.
    while (isc_dsql_fetch(st, &stmt, SQL_DIALECT_V6, sqlda) == 0)
        ++n;
    isc_dsql_free_statement(st, &stmt, DSQL_drop);
    free(sqlda);
    isc_commit_transaction(st, &tr);
    return n;
}

// Each pass raises the prices left by the one before, so they compound: 100 becomes 101 and then
// 102.01. Nothing restores them, and the number of rows written stays the same.
void ReajusteTodos(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    for (auto _ : state)
        benchmark::DoNotOptimize(reajustarPrecos(c, Decimal::deInteiro(1), std::nullopt));
}

void ReajusteTodosApi(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    for (auto _ : state)
        executarPelaApi(c, "update tbprodutos set preco = preco + (preco * CAST(1 AS NUMERIC(18,4)) / 100)");
}

void Arredondar(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    for (auto _ : state) {
        state.PauseTiming();
        // Rounding leaves nothing to do for the next pass, so half a cent is added back first,
        // untimed: 11.01 becomes 11.015 and has a third decimal again.
        executarPelaApi(c, "update tbprodutos set preco = preco + 0.005, preco_c = preco_c + 0.005");
        state.ResumeTiming();
        benchmark::DoNotOptimize(arredondarPrecos(c));
    }
}

// The bare client reading the rows the rounding reads.
void ArredondarLeituraApi(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    for (auto _ : state)
        benchmark::DoNotOptimize(lerPelaApi(c, "select COD, PRECO, PRECO_C from tbprodutos order by cod"));
}

void GerarBarras(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    for (auto _ : state) {
        state.PauseTiming();
        // Empties the even codes again, since the pass before filled them. Without it the second
        // pass would find no product lacking a barcode.
        executarPelaApi(c, "update tbprodutos set barras = null where mod(cast(cod as integer), 2) = 0");
        state.ResumeTiming();
        const ResultadoGeracao r = gerarCodigosBarras(c, VisaoBarras::SemCodigo);
        // The 50,000 odd codes were seeded with a barcode and must be left alone, so exactly the
        // other 50,000 are expected.
        if (r.gerados != NumProdutos / 2)
            state.SkipWithError("códigos não gerados");
    }
}

// The bare client writing a code (without check digit nor holder check) on the same rows.
void GerarBarrasApi(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    for (auto _ : state) {
        state.PauseTiming();
        executarPelaApi(c, "update tbprodutos set barras = null where mod(cast(cod as integer), 2) = 0");
        state.ResumeTiming();
        // Joins 4 + 8 + 1 characters into a 13-character code: product 00000002 gets
        // 2220000000020. The final 0 is a fixed filler, not a calculated digit.
        executarPelaApi(c, "update tbprodutos set barras = '2220' || cod || '0' where (barras is null) or (barras = '')");
    }
}

void ListaProdutosPedido(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    int i = 0;
    for (auto _ : state) {
        // A new model in each pass, so opening the list is measured together with the search and
        // the positioning.
        ModeloChaveado lista;
        lista.abrir(c, consultaProdutosPedido());
        // Goes through the products in steps of 7919 (1, 7920, 15839), typed in lower case while
        // the stored descriptions are in upper case.
        const auto chave = localizarNaListaPedido(lista, QStringLiteral("produto de teste %1").arg(1 + (i++ * 7919) % NumProdutos));
        // When nothing is found, an empty key is passed on and the benchmark continues.
        benchmark::DoNotOptimize(lista.posicionar(chave.value_or(QString())));
    }
}

void ListaProdutosPedidoApi(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    // Reads 100 rows ordered by description and then code; the separator character between them
    // keeps the two parts of the key apart.
    for (auto _ : state)
        benchmark::DoNotOptimize(lerPelaApi(c, "select first 100 COD from TBPRODUTOS order by COALESCE(DESCRICAO, '') || "
                                               "ASCII_CHAR(1) || COD"));
}

void PedidosDoMes(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    // The window and its parameters are set up once, outside the loop; a pass only reopens the
    // query and refills the grid.
    TfrmConsPedidos janela(c);
    JanelaLancada &j = janela;
    j.definirParametro(QStringLiteral("qrPadrao"), QStringLiteral("DI"), QDate(2024, 6, 1));
    j.definirParametro(QStringLiteral("qrPadrao"), QStringLiteral("DF"), QDate(2024, 6, 30));
    j.definirParametro(QStringLiteral("qrPadrao"), QStringLiteral("STATUS"), QStringLiteral("A"));
    for (auto _ : state) {
        j.abrir(QStringLiteral("qrPadrao"));
        benchmark::DoNotOptimize(janela.grade->rowCount());
    }
}

void PedidosDoMesApi(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    // June holds days 152 to 181 of the seeded cycle, with 28 orders each, which makes 840 rows.
    // The test against 'A' removes none, as the seeded status is S or N.
    for (auto _ : state)
        benchmark::DoNotOptimize(lerPelaApi(c, "select COD from TBPEDIDOS where data between '2024-06-01' and "
                                               "'2024-06-30' and entregue <> 'A'"));
}

} // namespace

// The passes are fixed because each one rewrites the whole product table.
BENCHMARK(ReajusteTodos)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ReajusteTodosApi)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Arredondar)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(ArredondarLeituraApi)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(GerarBarras)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(GerarBarrasApi)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(ListaProdutosPedido)->Unit(benchmark::kMillisecond);
BENCHMARK(ListaProdutosPedidoApi)->Unit(benchmark::kMillisecond);
BENCHMARK(PedidosDoMes)->Unit(benchmark::kMillisecond);
BENCHMARK(PedidosDoMesApi)->Unit(benchmark::kMillisecond);

CORVANTEL_BENCHMARK_MAIN(preparar)
