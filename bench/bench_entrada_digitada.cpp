// The typed stock entry on a shop's years of data (100,000 products, 1,000,000 movements, 20,000
// entries, 2,000 pending entries of 3 items): resolving a typed product, the key search, staging
// one item with the grid's refresh, saving and posting a 100-item entry, and the pending entries
// picker. Each beside the same statements through the bare client API in the same run.

#include "PelaApi.h"
#include "BancoLoja.h"
#include "masterdata/regras/Produtos.h"
#include "stock/regras/EntradaProdutos.h"

#include <benchmark/benchmark.h>

namespace {

using bench::consultaPelaApi;

// Used twice: as the size of the generated shop and as the modulus when the key benchmarks draw an
// entry. The two must agree, or a drawn number could point to an entry the database does not hold.
constexpr int Entradas = 20000;
// Handed to bench::chaveEntrada along with the entry number. A built key is found in the database
// only while this equals the supplier count the shop was generated with.
constexpr int Fornecedores = 20000;
constexpr int ItensDaEntrada = 100;

QString g_banco;
// Shared by the look-up and save benchmarks and not reset between them, so a later benchmark goes
// on to other products instead of asking again for those just read.
int g_i = 0;

void preparar()
{
    bench::TamanhoLoja t;
    t.entradas = Entradas;
    g_banco = bench::bancoLoja(QStringLiteral("entrada-digitada.fdb"), t);
    fb::Conexao c(g_banco);
    fb::Transacao tr(c);
    tr.executar(QStringLiteral("INSERT INTO TB_SPEDF_EMPRESA (ID, NOME_EMPRESA, CNPJ) VALUES (1, 'LOJA', '11222333000181')"));
    // 2,000 pending entries over the last 100 days, 3 staged items each.
    tr.executar(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE J INTEGER; BEGIN "
        "WHILE (I <= 2000) DO BEGIN "
        "  INSERT INTO TBENTRADAS_TEMP_CAB (COD, DATA, FORNECEDOR) VALUES ('P' || LPAD(:I, 5, '0'), "
        "    DATEADD(-MOD(:I, 100) DAY TO CURRENT_DATE), LPAD(1 + MOD(:I * 7, 20000), 8, '0')); "
        "  J = 1; "
        "  WHILE (J <= 3) DO BEGIN "
        "    INSERT INTO TBENTRADAS_TEMP (COD, ENTRADA, DATA, PRODUTO, QUANT, VALOR, TOTAL, FORNECEDOR, DESCRICAO, "
        "      RELACAO, TOTALLIQUIDO) VALUES (LPAD(:I * 3 + :J, 6, '0'), 'P' || LPAD(:I, 5, '0'), CURRENT_DATE, "
        "      LPAD(1 + MOD(:I * 31 + :J, 100000), 8, '0'), 2, 5, 10, LPAD(1 + MOD(:I * 7, 20000), 8, '0'), "
        "      'PRODUTO PENDENTE', 1, 10); "
        "    J = J + 1; END "
        "  I = I + 1; END END"));
    // The benchmarks read through connections of their own, which see these rows only once they
    // are committed.
    tr.commit();
}

// The argument selects the kind of text typed for product i. Whatever the kind, the look-up has to
// come back to the code of that same product, otherwise the run is reported as an error and not as
// a time.
void ResolverProduto(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    for (auto _ : state) {
        // 7919 shares no factor with 100,000, so the draw jumps across the register and repeats a
        // product only after 100,000 draws: counts 0, 1 and 2 give products 1, 7920 and 15839.
        const int i = 1 + (g_i++ * 7919) % 100000;
        if (Produtos::localizar(c, bench::textoProduto(int(state.range(0)), i)) != bench::codigoProduto(i))
            state.SkipWithError("produto errado");
    }
    state.SetLabel(bench::rotuloTextoProduto(int(state.range(0))));
}

// The same look-ups, each a short read-only transaction, through the client API alone.
void ResolverProdutoApi(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    const int tipo = int(state.range(0));
    for (auto _ : state) {
        const int i = 1 + (g_i++ * 7919) % 100000;
        if (!bench::localizarProdutoPelaApi(c, tipo, i))
            state.SkipWithError("produto nao achado");
    }
}

// Argument 1 looks for a stored key, argument 0 for one that must be missing. The expected answer
// is the argument itself, so a wrong hit and a wrong miss both fail the run.
void BuscaChave(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    const bool existente = state.range(0) == 1;
    for (auto _ : state) {
        const int i = 1 + (g_i++ * 7919) % Entradas;
        QString chave = bench::chaveEntrada(i, Fornecedores);
        // Swapping the first two characters keeps the key's length and its other digits, so the
        // search does comparable work and still must find nothing.
        if (!existente)
            chave.replace(0, 2, QStringLiteral("29"));
        if (estoque::chaveJaLancada(c, chave) != existente)
            state.SkipWithError("resultado errado");
    }
    state.SetLabel(existente ? "chave lancada" : "chave nova");
}

// Pairs with the stored-key case of BuscaChave, since the keys are used as built. The row count is
// not checked here.
void BuscaChaveApi(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    for (auto _ : state) {
        const int i = 1 + (g_i++ * 7919) % Entradas;
        fb::Transacao t(c, fb::OpcoesTransacao::leitura());
        // A blank key becomes NULL through NULLIF and so equals no parameter, not even an empty
        // one.
        consultaPelaApi(c, t, "SELECT FIRST 1 1 FROM TBENTRADAS WHERE NULLIF(TRIM(CHAVE_NFE), '') = ?",
                        {bench::chaveEntrada(i, Fornecedores).toLatin1()});
        t.commit();
    }
}

// Items differ only in their product: i = 0, 1, 2 give products 1, 102 and 203. The rest is
// constant, so a time does not depend on which item was drawn.
estoque::ItemDigitado itemDe(int i)
{
    estoque::ItemDigitado item;
    item.PRODUTO = bench::codigoProduto(1 + (i * 101) % 100000);
    item.DESCRICAO = QStringLiteral("PRODUTO DE TESTE");
    item.CFOP = QStringLiteral("5102");
    item.QUANT = Decimal::deInteiro(2);
    item.VALOR = Decimal::deInteiro(5);
    // Agrees with the lines above: 2 units at 5 make 10, with nothing taken off for the net total.
    item.TOTAL = item.TOTALLIQUIDO = Decimal::deInteiro(10);
    item.RELACAO = Decimal::deInteiro(1);
    item.CUSTOTOTAL = item.CUSTO_VAREJO = Decimal::deInteiro(5);
    // Cost 5 with the margin of 60 set below gives 8.
    item.PRECO_VENDA = item.PRECO_VENDA_ATC = Decimal::deInteiro(8);
    item.MARGEM = item.MARGEM_ATAC = Decimal::deInteiro(60);
    return item;
}

estoque::CabecalhoDigitado cabecalhoDe(const QString &cod)
{
    estoque::CabecalhoDigitado cab;
    cab.COD = cod;
    cab.FORNECEDOR = bench::codigoFornecedor(1);
    cab.DATA = QDate::currentDate();
    // Copied instead of read again, so both dates agree even if midnight passes between the two
    // lines.
    cab.DATA_EMISSAO = cab.DATA;
    cab.MODELO_NF = 1;
    cab.DOCUMENTO = cod;
    return cab;
}

// Removes the staged items and then their pending row. The staging benchmarks use fixed entry
// codes and count from zero, so rows left behind would upset their count in a following run.
void limparEstagio(fb::Conexao &c, const QString &entrada)
{
    bench::executarComValor(c, {"DELETE FROM TBENTRADAS_TEMP WHERE ENTRADA = :E", "DELETE FROM TBENTRADAS_TEMP_CAB WHERE COD = :E"},
                            entrada);
}

// One confirmed item: its code drawn, the row (and the pending row with the first) written and
// committed, the grid read again.
void EstagiarItem(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    const QString entrada = QStringLiteral("E00001");
    const auto cab = cabecalhoDe(entrada);
    // Counts the items staged so far. It picks the product, marks the first item (n == 0), and
    // after the increment is the number of rows the grid must show.
    int n = 0;
    for (auto _ : state) {
        estoque::estagiarItem(c, cab, itemDe(n), Decimal(), n == 0);
        if (estoque::itensEstagiados(c, entrada).size() != std::size_t(++n))
            state.SkipWithError("item nao estagiado");
    }
    limparEstagio(c, entrada);
}

// Draws the counter, inserts the item and reads the grid in three transactions. It writes no
// pending header row, and the inserted code is a constant.
void EstagiarItemApi(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    // Differs from the code used by EstagiarItem, so neither benchmark counts the other's rows.
    const QByteArray entrada = "E00002";
    int n = 0;
    for (auto _ : state) {
        QByteArray cod;
        {
            fb::Transacao t(c);
            consultaPelaApi(c, t, "UPDATE TBCODIGOS2 SET COD = COALESCE(COD, 0) + 1 WHERE TABELA = ? RETURNING NEW.COD",
                            {QByteArray("ENTREDET")});
            // Committed before the insert begins, which frees the counter's row for other users
            // early.
            t.commit();
        }
        {
            fb::Transacao t(c);
            consultaPelaApi(c, t,
                            "INSERT INTO TBENTRADAS_TEMP (COD, ENTRADA, DATA, PRODUTO, QUANT, VALOR, TOTAL, FORNECEDOR, "
                            "PRECO_VENDA_ATACADO, PRECO_VENDA_VAREJO, CUSTO_UNT_VAREJO, MARGEM_VAREJO, MARGEM_ATACADO, "
                            "DESCRICAO, RELACAO, CFOP, IPI, FRETE, CUSTO_TOTAL_VR, CUSTO_TOTAL_ATC, AGREGADO, TOTALLIQUIDO) "
                            "VALUES ('000001', ?, CURRENT_DATE, ?, 2, 5, 10, '00000001', 8, 8, 5, 60, 60, 'PRODUTO DE TESTE', "
                            "1, '5102', 0, 0, 5, 5, 0, 10) RETURNING ID",
                            {entrada, bench::codigoProduto(1 + (n * 101) % 100000).toLatin1()});
            t.commit();
        }
        fb::Transacao t(c, fb::OpcoesTransacao::leitura());
        // consultaPelaApi returns the number of rows read, which must match the items inserted so
        // far.
        if (consultaPelaApi(c, t, "SELECT ID, PRODUTO, DESCRICAO, QUANT, VALOR, TOTAL, TOTALLIQUIDO FROM TBENTRADAS_TEMP "
                                  "WHERE ENTRADA = ? ORDER BY ID", {entrada}) != ++n)
            state.SkipWithError("item nao estagiado");
        t.commit();
    }
    limparEstagio(c, QString::fromLatin1(entrada));
}

// The shared counter moves the products by 13 items per entry: at count 0 the first item is
// product 1, at count 1 it is product 1314. The first item carries the flag that also creates the
// pending row.
void estagiar100(fb::Conexao &c, const QString &entrada)
{
    const auto cab = cabecalhoDe(entrada);
    for (int i = 0; i < ItensDaEntrada; ++i)
        estoque::estagiarItem(c, cab, itemDe(i + g_i * 13), Decimal(), i == 0);
    ++g_i;
}

// The save: the key searched, the header written, the 100 staged items posted into stock.
void GravarEntrada100(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Padded to five digits, as in G00001, which keeps the code at six characters. The client
        // API benchmark starts its codes with A, so the two do not meet.
        const QString entrada = QStringLiteral("G%1").arg(++n, 5, 10, QLatin1Char('0'));
        estagiar100(c, entrada);
        state.ResumeTiming();
        estoque::gravarEntradaDigitada(c, cabecalhoDe(entrada), {});
        state.PauseTiming();
        // Undone with the clock stopped, so the next save starts from the same stock.
        bench::desfazerEntrada(c, entrada);
        // The timer must be running when a round ends, because the next one opens with a pause.
        state.ResumeTiming();
    }
}

void GravarEntrada100Api(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString entrada = QStringLiteral("A%1").arg(++n, 5, 10, QLatin1Char('0'));
        estagiar100(c, entrada);
        const QByteArray e = entrada.toLatin1();
        state.ResumeTiming();
        {
            // The header and the posting share one transaction, so a failure in the procedure
            // leaves no header behind.
            fb::Transacao t(c);
            consultaPelaApi(c, t,
                            "INSERT INTO TBENTRADAS (COD, DATA, DOCUMENTO, FORNECEDOR, VALOR, DESCONTO, VALORLIQUIDO, "
                            "MODELO_NF, DATA_EMISSAO, DESTINACAO) VALUES (?, CURRENT_DATE, ?, '00000001', 0, 0, 0, 1, "
                            "CURRENT_DATE, 1)",
                            {e, e});
            consultaPelaApi(c, t, "EXECUTE PROCEDURE PC_LANCA_ENTRADA_ESTOQUE(?)", {e});
            t.commit();
        }
        state.PauseTiming();
        bench::desfazerEntrada(c, entrada);
        state.ResumeTiming();
    }
}

// The picker: the pending entries of the last 100 days with their suppliers, and the first one's items.
void AbrirPendentes(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    for (auto _ : state) {
        // The seeded entries reach 99 days back, so a window of 100 days takes in all 2,000. An
        // entry left staged by another benchmark could change that count.
        const auto lista = estoque::entradasPendentes(c, QDate::currentDate().addDays(-100), {QStringLiteral("E00001")});
        if (lista.size() != 2000 || estoque::itensEstagiados(c, lista.front().COD).size() != 3)
            state.SkipWithError("lista errada");
    }
}

void AbrirPendentesApi(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    for (auto _ : state) {
        fb::Transacao t(c, fb::OpcoesTransacao::leitura());
        const QByteArray desde = QDate::currentDate().addDays(-100).toString(Qt::ISODate).toLatin1();
        // The left join keeps a pending entry whose supplier is not registered.
        consultaPelaApi(c, t, "SELECT C.COD, C.DATA, C.FORNECEDOR, F.NOME FROM TBENTRADAS_TEMP_CAB C "
                              "LEFT JOIN TBFORN F ON F.COD = C.FORNECEDOR WHERE C.DATA >= ? ORDER BY C.DATA DESC, C.ID DESC",
                        {desde});
        // P00100 is a seeded entry dated on the day of the setup, with three items like the
        // others.
        consultaPelaApi(c, t, "SELECT ID, PRODUTO, DESCRICAO, QUANT, VALOR, TOTAL, TOTALLIQUIDO FROM TBENTRADAS_TEMP "
                              "WHERE ENTRADA = ? ORDER BY ID", {QByteArray("P00100")});
        t.commit();
    }
}

} // namespace

BENCHMARK(ResolverProduto)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(ResolverProdutoApi)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BuscaChave)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BuscaChaveApi)->Unit(benchmark::kMillisecond);
// The grid grows with each item, so the average depends on how many are staged. Both sides are
// held to 200 rounds to stay comparable.
BENCHMARK(EstagiarItem)->Unit(benchmark::kMillisecond)->Iterations(200);
BENCHMARK(EstagiarItemApi)->Unit(benchmark::kMillisecond)->Iterations(200);
// The library chooses its rounds from timed work alone and would not see the cost of staging 100
// items, hence the fixed count.
BENCHMARK(GravarEntrada100)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(GravarEntrada100Api)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(AbrirPendentes)->Unit(benchmark::kMillisecond);
BENCHMARK(AbrirPendentesApi)->Unit(benchmark::kMillisecond);

CORVANTEL_BENCHMARK_MAIN(preparar)
