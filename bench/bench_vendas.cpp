// The sales review on a shop's volume: 1,000,000 sales over two years, 3,000,000 items,
// 1,000,000 payment lines, 500,000 instalments, 250,000 card receivables, 50,000 customers.
// A month's list (first 100 rows, all rows), a customer's year, the cancellation of a sale of
// 10 items, 10 instalments, 2 card rows and 2 postings, the sale detail and the exchange search.
// Each has a bare-client baseline in the same run: the same rows read raw by the same indexes,
// or the cancellation's writes as plain statements.

#include "finance/regras/Vendas.h"
#include "finance/untDetVendas.h"
#include "ApoioBench.h"

#include <benchmark/benchmark.h>

namespace {

// Loads two years of sales and then times the review's operations next to plain SQL doing
// comparable work. criarVendas builds the database and preparar keeps it in g_banco, from which
// each benchmark opens its own connection. The list benchmarks share lista, which binds the
// parameters and reads through lerLinhas. Reading benchmarks can run any number of times, but a
// cancellation uses up its sale, so both cancelling benchmarks draw new sale numbers from
// g_cancelada.
constexpr int Vendas = 1000000;
constexpr int Clientes = 50000;
constexpr int Cancelaveis = 2000; // sales 00000001..00002000: 10 items, 10 instalments, 2 cards, 2 postings
// Day zero of the load. Sale i falls on day i / 1370, so sale 1,000,000 is on day 729, 31 March
// 2026. The dates are fixed, so the periods below give the same rows whenever the run happens.
const QDate Inicio(2024, 4, 1);
// Days 671 to 698 of the load, which are sales 919,270 to 957,629: 38,360 in all, a quarter of
// them DINHEIRO.
const QDate MesDI(2026, 2, 1), MesDF(2026, 2, 28);
// This customer has sales 76, 50,076, 100,076 and so on. All of them are divisible by 4 and
// therefore DINHEIRO, the type lista filters by. A customer such as 00000078 would have only
// CARTAO sales and give an empty list.
const QString ClienteAno = QStringLiteral("00000077");

QString g_banco;
// Last sale number taken, shared by both cancelling benchmarks and never reset. They use 2 × 3 ×
// 200 = 1,200 numbers, which must stay within Cancelaveis, since later sales lack the extra rows.
int g_cancelada = 0;

QString criarVendas()
{
    const QString banco = bench::copiaDoBanco(QStringLiteral("vendas.fdb"));
    fb::Conexao c(banco);
    {
        // The load writes no stock movements: they would only slow it.
        fb::Transacao t(c);
        // Committed on its own because Firebird applies DDL at commit, and the trigger has to be
        // off before the first item is inserted.
        t.executar(QStringLiteral("ALTER TRIGGER TG_TBVENDASDET_ESTOQUE INACTIVE"));
        t.commit();
    }
    {
        fb::Transacao t(c);
        bench::carregarClientes(t, Clientes);
        t.commit();
    }
    // Sale i: about 1,370 a day, customer 1 + i mod 50,000, the four payment types in turn.
    const QString venda = QStringLiteral(
        "INSERT INTO TBVENDAS (COD, DATA, HORA, CLIENTE, VENDEDOR, TIPO, VALORBRUTO, DESCONTO, ENTRADA, VALORLIQUIDO, "
        "  CANCELADA, DOC_TIPO, COO, NUMDOC) "
        "VALUES (LPAD(:I, 8, '0'), DATEADD(:I / 1370 DAY TO DATE '%1'), DATEADD(MOD(:I, 1370) * 30 SECOND TO TIME '08:00:00'), "
        "  LPAD(MOD(:I, %2) + 1, 8, '0'), '00000001', "
        "  DECODE(MOD(:I, 4), 0, 'DINHEIRO', 1, 'CARTAO', 2, 'CHEQUE', 'CREDIARIO'), 90, 0, 0, 90, 'N', 'V', "
        "  LPAD(MOD(:I, 1370) + 1, 6, '0'), LPAD(:I, 10, '0'));")
                               .arg(Inicio.toString(Qt::ISODate))
                               .arg(Clientes);
    // Four transactions of 250,000 sales, each with its items and payments, so a sale and its
    // lines are committed together. Vendas must remain a multiple of 250,000, as every pass loads
    // the full block.
    for (int de = 1; de <= Vendas; de += 250000) {
        fb::Transacao t(c);
        // Sale 500,001 gets day 364 and, with 500,001 mod 1370 = 1,321, the time 08:00 plus 1,321
        // × 30 seconds, 19:00:30. The largest remainder, 1,369, gives 19:24:30, so the time never
        // passes midnight.
        bench::repetirNoBanco(t, venda, de, de + 249999);
        // Three items a sale (ten for the cancellable ones), one payment line.
        bench::repetirNoBanco(t, QStringLiteral(
            "INSERT INTO TBVENDASDET (ID, VENDA, PRODUTO, DATA, QUANTIDADE, PRECO, LIQUIDO, DESCONTO, TOTAL, UND, CANCELADA, TROCA) "
            "VALUES (:I * 3, LPAD(:I, 8, '0'), LPAD(MOD(:I, 5000) + 1, 8, '0'), DATEADD(:I / 1370 DAY TO DATE '%1'), 1, 30, 30, 0, 30, 'UN', 'N', 'N'); "
            "INSERT INTO TBVENDASDET (ID, VENDA, PRODUTO, DATA, QUANTIDADE, PRECO, LIQUIDO, DESCONTO, TOTAL, UND, CANCELADA, TROCA) "
            "VALUES (:I * 3 + 1, LPAD(:I, 8, '0'), LPAD(MOD(:I, 4999) + 1, 8, '0'), DATEADD(:I / 1370 DAY TO DATE '%1'), 1, 30, 30, 0, 30, 'UN', 'N', 'N'); "
            "INSERT INTO TBVENDASDET (ID, VENDA, PRODUTO, DATA, QUANTIDADE, PRECO, LIQUIDO, DESCONTO, TOTAL, UND, CANCELADA, TROCA) "
            "VALUES (:I * 3 + 2, LPAD(:I, 8, '0'), LPAD(MOD(:I, 4998) + 1, 8, '0'), DATEADD(:I / 1370 DAY TO DATE '%1'), 1, 30, 30, 0, 30, 'UN', 'N', 'N'); "
            "INSERT INTO TBVENDASPAG (ID, COD, VENDA, DATA, FORMA, VALOR, VENDEDOR, CANCELADA) "
            "VALUES (:I, LPAD(:I, 8, '0'), LPAD(:I, 8, '0'), DATEADD(:I / 1370 DAY TO DATE '%1'), "
            "  DECODE(MOD(:I, 4), 0, 'DINHEIRO', 1, 'CARTAO', 2, 'CHEQUE', 'CREDIARIO'), 90, '00000001', 'N');")
                             .arg(Inicio.toString(Qt::ISODate)), de, de + 249999);
        t.commit();
    }
    // Covers all the remaining rows up to its commit. The extra items take IDs from 4,000,001,
    // above the 3,000,002 reached by the ordinary ones.
    fb::Transacao t(c);
    // 500,000 instalments: two for each credit sale.
    bench::repetirNoBanco(t, QStringLiteral(
        "INSERT INTO TBCREDIARIO (COD, CLIENTE, DATA, VALOR, VENCIMENTO, NUMERODOC, PAGO) "
        "VALUES (LPAD(:I, 8, '0'), LPAD(MOD((:I / 2) * 4 + 3, %1) + 1, 8, '0'), DATE '2025-01-01', 45, DATE '2025-02-01', "
        "  LPAD((:I / 2) * 4 + 3, 8, '0'), IIF(MOD(:I, 3) = 0, 'S', 'N'));").arg(Clientes), 1, 500000);
    // 250,000 card receivables: one for each card sale.
    bench::repetirNoBanco(t, QStringLiteral(
        "INSERT INTO TBCARTOESCONTAS (COD, VENDA, CLIENTE, CARTAO, DATA, VENCIMENTO, VALBRUTO, VALOR, PAGO) "
        "VALUES (LPAD(:I, 8, '0'), LPAD(:I * 4 + 1, 8, '0'), '00000001', '00000001', DATE '2025-01-01', DATE '2025-02-01', "
        "  90, 88, 'N');"), 1, 250000);
    // The cancellable sales: 7 more items (10 in all), 10 instalments, 2 cards and 2 postings each.
    bench::repetirNoBanco(t, QStringLiteral(
        "INSERT INTO TBVENDASDET (ID, VENDA, PRODUTO, QUANTIDADE, PRECO, TOTAL, CANCELADA) "
        "VALUES (4000000 + :I, LPAD(MOD(:I, %1) + 1, 8, '0'), '00000001', 1, 10, 10, 'N');").arg(Cancelaveis),
        1, Cancelaveis * 7);
    // MOD(:I, 2000) + 1 visits each cancellable sale once per 2,000 steps, so 20,000 steps give
    // exactly ten instalments to each. The 'C' prefix keeps these codes apart from the all-digit
    // ones inserted before.
    bench::repetirNoBanco(t, QStringLiteral(
        "INSERT INTO TBCREDIARIO (COD, CLIENTE, VALOR, NUMERODOC, PAGO) "
        "VALUES ('C' || LPAD(:I, 7, '0'), '00000002', 10, LPAD(MOD(:I, %1) + 1, 8, '0'), 'N');").arg(Cancelaveis),
        1, Cancelaveis * 10);
    // Each step inserts one card row and one posting, and 4,000 steps give two of each per sale.
    // BM_CancelarBase relies on the 'C' at the start of the posting codes.
    bench::repetirNoBanco(t, QStringLiteral(
        "INSERT INTO TBCARTOESCONTAS (COD, VENDA, VALOR, PAGO) VALUES ('C' || LPAD(:I, 7, '0'), LPAD(MOD(:I, %1) + 1, 8, '0'), 10, 'N'); "
        "INSERT INTO TBCCHISTORICO (COD, CLIENTE, DATA, VALOR, TIPO, DOCUMENTO, VENDA) "
        "VALUES ('C' || LPAD(:I, 7, '0'), '00000002', DATE '2025-01-01', 10, 'DEBITO', LPAD(MOD(:I, %1) + 1, 8, '0'), 'S');")
                         .arg(Cancelaveis), 1, Cancelaveis * 2);
    t.executar(QStringLiteral("UPDATE TBCODIGOS2 SET COD = 100000 WHERE TABELA = 'MOVCC'"));
    t.commit();
    fb::Transacao t2(c);
    // Turned on again only after every item is committed, so the load does not fire it and the
    // benchmarks run with it active.
    t2.executar(QStringLiteral("ALTER TRIGGER TG_TBVENDASDET_ESTOQUE ACTIVE"));
    t2.commit();
    fb::Transacao t3(c);
    // Inserts leave the stored selectivity of an index as it was, so it is computed again for the
    // index on the sale date now that the table is full.
    t3.executar(QStringLiteral("SET STATISTICS INDEX IX_TBVENDAS_DATA"));
    t3.commit();
    return banco;
}

void preparar() { g_banco = criarVendas(); }

// Executes the command itself, so the caller must have bound all parameters. A negative limit
// reads to the end. The limit is tested before proximo, so with 100 no 101st row is fetched. The
// cursor is left as it stands, and only the first column is converted to text.
int lerLinhas(fb::Comando &c, int limite = -1)
{
    int n = 0;
    c.executar();
    while ((limite < 0 || n < limite) && c.proximo()) {
        benchmark::DoNotOptimize(c.campo(0).texto());
        ++n;
    }
    return n;
}

// The flag cliente says whether the statement has a :CLI parameter; the period lists have none, so
// it is bound only for the customer's ones.
void lista(benchmark::State &state, const QString &sql, bool cliente, const QDate &di, const QDate &df, int limite)
{
    fb::Conexao c(g_banco);
    int n = 0;
    for (auto _ : state) {
        fb::Transacao t(c, fb::OpcoesTransacao::leitura());
        fb::Comando q(t, sql);
        q.definir(QStringLiteral("DI"), di);
        q.definir(QStringLiteral("DF"), df);
        q.definir(QStringLiteral("TP"), QStringLiteral("%DINHEIRO%"));
        if (cliente)
            q.definir(QStringLiteral("CLI"), ClienteAno);
        n = lerLinhas(q, limite);
        // With a limit the cursor still has unread rows, so it is closed before the transaction
        // ends.
        q.fecharCursor();
        t.commit();
    }
    state.counters["linhas"] = n;
}

// Filters and sorts by date as plain SQL. On this load it returns 9,590 rows for the month, the
// multiples of 4 from 919,272 to 957,628.
const QString SqlBase = QStringLiteral("select * from TBVENDAS where (data between :DI and :DF) and (TIPO like :TP) "
                                       "and cancelada = 'N' order by data");
const QString SqlBaseCliente = QStringLiteral("select * from TBVENDAS where (data between :DI and :DF) and (Cliente = :CLI) "
                                              "and (TIPO like :TP) and cancelada = 'N'");

// Stops after 100 rows, so against BM_ListaMesTudo it shows how much of the time goes into reading
// the rest.
void BM_ListaMes100(benchmark::State &s) { lista(s, ListaVendas::SqlPeriodo, false, MesDI, MesDF, 100); }
void BM_ListaMesTudo(benchmark::State &s) { lista(s, ListaVendas::SqlPeriodo, false, MesDI, MesDF, -1); }
void BM_ListaMesBase(benchmark::State &s) { lista(s, SqlBase, false, MesDI, MesDF, -1); }
// The period runs from 1 February 2025 to 28 February 2026, thirteen months, and holds 11 of the
// customer's 20 sales, 450,076 to 950,076.
void BM_ClienteAno(benchmark::State &s) { lista(s, ListaVendas::SqlCliente, true, MesDI.addYears(-1), MesDF, -1); }
void BM_ClienteAnoBase(benchmark::State &s) { lista(s, SqlBaseCliente, true, MesDI.addYears(-1), MesDF, -1); }

// Each run cancels the next cancellable sale.
void BM_Cancelar(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    for (auto _ : state) {
        // Increment first, then pad to the eight digits of COD: the first run takes 00000001.
        const QString venda = QString::number(++g_cancelada).rightJustified(8, u'0');
        if (cancelarVenda(c, venda, QDate(2026, 3, 12)) != ResultadoCancelamento::Cancelada)
            state.SkipWithError("venda não cancelada");
    }
}

// Baseline: the same writes as plain statements on another sale each run.
void BM_CancelarBase(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    for (auto _ : state) {
        const QString venda = QString::number(++g_cancelada).rightJustified(8, u'0');
        fb::Transacao t(c);
        // The four statements share one transaction, so each iteration pays for a single commit.
        // The posting insert derives its code from the row it copies, C0000005 becoming B0000005.
        // Running it twice for one sale would produce the same codes again, another reason to take
        // a new sale each time.
        for (const char *sql : {"UPDATE TBVENDAS SET CANCELADA = 'S' WHERE COD = :V",
                                "UPDATE TBCREDIARIO SET PAGO = 'C' WHERE NUMERODOC = :V AND PAGO = 'N'",
                                "UPDATE TBCARTOESCONTAS SET PAGO = 'C' WHERE VENDA = :V",
                                "INSERT INTO TBCCHISTORICO (COD, CLIENTE, VALOR, TIPO, DOCUMENTO) "
                                "SELECT 'B' || SUBSTRING(COD FROM 2), CLIENTE, VALOR, 'CREDITO', DOCUMENTO FROM TBCCHISTORICO "
                                "WHERE DOCUMENTO = :V"}) {
            fb::Comando q(t, QString::fromLatin1(sql));
            q.definir(QStringLiteral("V"), venda);
            q.executar();
        }
        t.commit();
    }
}

void BM_DetalheVenda(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    // A sale from the middle of the load, beyond the cancellable ones, so it keeps its three items
    // and one payment line and no benchmark here cancels it.
    const QString venda = QStringLiteral("00500001");
    for (auto _ : state) {
        fb::Transacao t(c, fb::OpcoesTransacao::leitura());
        for (const QString &sql : {TfrmDetVendas::SqlVenda, TfrmDetVendas::SqlItens, TfrmDetVendas::SqlPagamentos}) {
            fb::Comando q(t, sql);
            // The header statement names its parameter Venda, the other two cod, so the name is
            // picked by comparing the statement text.
            q.definir(sql == TfrmDetVendas::SqlVenda ? QStringLiteral("Venda") : QStringLiteral("cod"), venda);
            lerLinhas(q);
        }
        t.commit();
    }
}

void BM_DetalheVendaBase(benchmark::State &state)
{
    // Same sale and same three tables as BM_DetalheVenda, again in one read transaction.
    fb::Conexao c(g_banco);
    const QString venda = QStringLiteral("00500001");
    for (auto _ : state) {
        fb::Transacao t(c, fb::OpcoesTransacao::leitura());
        for (const char *sql : {"select * from TBVENDAS where cod = :V", "select * from TBVENDASDET where venda = :V",
                                "select * from TBVENDASPAG where venda = :V"}) {
            fb::Comando q(t, QString::fromLatin1(sql));
            q.definir(QStringLiteral("V"), venda);
            lerLinhas(q);
        }
        t.commit();
    }
}

// The fiscal search of a day and the found sale's items.
void BM_PesquisaTroca(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    // 500,000 / 1370 = 364, the same day the load gave sale 500,001, 31 March 2025. The document
    // number is the sale number padded to ten digits, while COD has eight.
    const QDate dia = Inicio.addDays(500000 / 1370);
    for (auto _ : state) {
        const auto vendas = pesquisarVendasTroca(c, dia, QStringLiteral("0000500001"), true);
        // front() on an empty result is undefined, so the loop is left before the items are read.
        if (vendas.empty()) {
            state.SkipWithError("venda não encontrada");
            break;
        }
        benchmark::DoNotOptimize(lerItensVendaTroca(c, vendas.front().cod).size());
    }
}

void BM_PesquisaTrocaBase(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    const QDate dia = Inicio.addDays(500000 / 1370);
    for (auto _ : state) {
        fb::Transacao t(c, fb::OpcoesTransacao::leitura());
        fb::Comando q(t, QStringLiteral("select * from TBVENDAS where data = :D and NUMDOC = '0000500001'"));
        q.definir(QStringLiteral("D"), dia);
        lerLinhas(q);
        // The sale code is fixed here instead of being taken from the first result, so the
        // baseline is just two independent reads.
        fb::Comando i(t, QStringLiteral("select * from TBVENDASDET where venda = '00500001'"));
        lerLinhas(i);
        t.commit();
    }
}

} // namespace

BENCHMARK(BM_ListaMes100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListaMesTudo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListaMesBase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClienteAno)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClienteAnoBase)->Unit(benchmark::kMillisecond);
// The iteration count is fixed because every iteration consumes a sale. Left to the library, it
// could grow past the 2,000 prepared ones.
BENCHMARK(BM_Cancelar)->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(3);
BENCHMARK(BM_CancelarBase)->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(3);
BENCHMARK(BM_DetalheVenda)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DetalheVendaBase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PesquisaTroca)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PesquisaTrocaBase)->Unit(benchmark::kMillisecond);

// preparar has to complete before any benchmark opens g_banco.
CORVANTEL_BENCHMARK_MAIN(preparar)
