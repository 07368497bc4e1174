// The NF-e entry window on a shop's data (100,000 products, 50,000 customers, 20,000 notes of 3
// items): the product step (look-up, product read, item number drawn), the header's totals with
// 990 items, saving a 990-item note, and the daily sales report's sum of a day's notes. Each
// beside the same statements through the bare client API in the same run.

#include "PelaApi.h"
#include "BancoLoja.h"
#include "nfe/regras/NotaEletronica.h"

#include <benchmark/benchmark.h>

namespace {

using bench::consultaPelaApi;

// Serves as the seeding loop's limit and as the base of the counter values set after it, so the
// two move together.
constexpr int Notas = 20000;
constexpr int ItensGrandes = 990;

// Path of the prepared database. Each benchmark opens its own connection on it, so preparar has to
// run first.
QString g_banco;
// Shared by the product steps and the day sums and never reset, so a later run goes on through the
// sequence instead of repeating the first products, and its starting point depends on what ran
// before.
int g_i = 0;

void preparar()
{
    bench::TamanhoLoja t;
    t.fornecedores = 100;
    t.entradas = 0;
    t.movimentos = 0;
    t.clientes = 50000;
    g_banco = bench::bancoLoja(QStringLiteral("nota-eletronica.fdb"), t);
    fb::Conexao c(g_banco);
    fb::Transacao tr(c);
    // The block below numbers notes from 1, so it starts from empty tables; items are deleted
    // before their headers.
    tr.executar(QStringLiteral("DELETE FROM TBNFEDETS"));
    tr.executar(QStringLiteral("DELETE FROM TBNFE"));
    // 20,000 notes over about two years (27 a day), payments in turn, 3 items each.
    tr.executar(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE J INTEGER; BEGIN "
        "WHILE (I <= %1) DO BEGIN "
        "  INSERT INTO TBNFE (ID, NUMERO, SERIE, DATAEMISSAO, TIPOMOV, CLIENTE, NOME_CLIENTE, VL_TOTAL_PRODUTOS, "
        "    VL_TOTAL_NOTA, MODELO, PAGAMENTO) VALUES (:I, :I, 1, DATEADD(:I / 27 DAY TO DATE '2024-01-01'), 1, "
        "    LPAD(1 + MOD(:I * 7, 50000), 8, '0'), 'CLIENTE', 30, 30, '55', "
        "    DECODE(MOD(:I, 4), 0, 'DINHEIRO', 1, 'CHEQUE', 2, 'CARTAO', 'CREDIARIO')); "
        "  J = 1; "
        "  WHILE (J <= 3) DO BEGIN "
        "    INSERT INTO TBNFEDETS (ID, IDNFE, PRODUTO, DESCRICAO, QNT, VL_UNT, VL_TOTAL) VALUES (:I * 3 + :J, :I, "
        "      LPAD(1 + MOD(:I * 31 + :J, 100000), 8, '0'), 'PRODUTO DE TESTE', 1, 10, 10); "
        "    J = J + 1; END "
        "  I = I + 1; END END").arg(Notas));
    // Leaves the counters at the last numbers used. Item IDs are I * 3 + J, so note 1 has 4, 5 and
    // 6, note 2 starts at 7, and note 20,000 ends at 60,003, which is Notas * 3 + 3. A lower
    // counter would hand out an ID that already exists.
    tr.executar(QStringLiteral("UPDATE TBCODIGOS2 SET COD = %1 WHERE TABELA IN ('NFE', 'NUMNFE')").arg(Notas));
    tr.executar(QStringLiteral("UPDATE TBCODIGOS2 SET COD = %1 WHERE TABELA = 'NFEDET'").arg(Notas * 3 + 3));
    tr.commit();
}

// Leaving the product field: the look-up, the product's data and the item's number.
void PassoProduto(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    for (auto _ : state) {
        // 7919 shares no factor with 100,000, so the steps pass through every product before one
        // repeats: 1, 7920, 15839 and so on. This keeps a run from reading the same row over and
        // over.
        const int i = 1 + (g_i++ * 7919) % 100000;
        const QString cod = nfe::localizarProduto(c, bench::textoProduto(int(state.range(0)), i));
        const auto item = nfe::novoItem(c, cod);
        // Compares with the product the text was made from, so a look-up that lands on a
        // neighbouring product stops the run instead of being timed as a success.
        if (!item || item->PRODUTO != bench::codigoProduto(i))
            state.SkipWithError("produto errado");
    }
    state.SetLabel(bench::rotuloTextoProduto(int(state.range(0))));
}

// Does the look-up, the read and the counter's increment as separate calls, with the same product
// sequence as PassoProduto. The increment has a transaction of its own, committed within the
// measured time.
void PassoProdutoApi(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    const int tipo = int(state.range(0));
    for (auto _ : state) {
        const int i = 1 + (g_i++ * 7919) % 100000;
        if (!bench::localizarProdutoPelaApi(c, tipo, i))
            state.SkipWithError("produto nao achado");
        // The helper reads at most 8 columns: the three rates come as one.
        bench::lerPelaApi(c, "SELECT COD, DESCRICAO, UND, SIT_TRIBUTARIA, CFOP, PRECO, ICMS_RED, ICMS + IPI + ISSQN FROM TBPRODUTOS "
                          "WHERE COD = ?", bench::codigoProduto(i).toLatin1());
        fb::Transacao t(c);
        // COALESCE makes a null counter give 1, and RETURNING brings the new number back without a
        // second select.
        consultaPelaApi(c, t, "UPDATE TBCODIGOS2 SET COD = COALESCE(COD, 0) + 1 WHERE TABELA = ? RETURNING NEW.COD",
                        {QByteArray("NFEDET")});
        t.commit();
    }
}

// Every value depends on k alone, so two calls with the same arguments give the same items and the
// paired benchmarks work on equal data. With 990 items the product number reaches 1 + 989 * 101 =
// 99,890, below the wrap at 100,000, so no product repeats.
std::vector<nfe::ItemNota> itensDaNota(int quantos, std::int64_t primeiroId)
{
    std::vector<nfe::ItemNota> itens;
    for (int k = 0; k < quantos; ++k) {
        nfe::ItemNota i;
        i.ID = primeiroId + k;
        i.PRODUTO = bench::codigoProduto(1 + (k * 101) % 100000);
        i.DESCRICAO = QStringLiteral("PRODUTO DE TESTE");
        i.UND = QStringLiteral("UN");
        // A remainder of zero selects 040, so k = 0, 3, 6 and so on get it: 330 of 990 items.
        i.ST = k % 3 ? QStringLiteral("000") : QStringLiteral("040");
        i.CFOP = QStringLiteral("5102");
        i.QNT = Decimal::deInteiro(1 + k % 7);
        // Scaled by two decimals: k = 0 gives 10.99 and k = 989 gives 20.88.
        i.VL_UNT = Decimal::deEscalado(1099 + k, 2);
        i.BC_ICMS = Decimal::deInteiro(100);
        i.AL_ICMS = Decimal::deInteiro(18);
        i.AL_IPI = Decimal::deInteiro(k % 2 ? 10 : 0);
        // Has to come after the inputs are set: the item amounts that Totais990Base adds up are
        // not assigned here, they come from this call.
        nfe::calcularItem(i);
        itens.push_back(i);
    }
    return itens;
}

// Confirming item 990: the header's totals from the 989 confirmed items and the pending one.
void Totais990(benchmark::State &state)
{
    auto itens = itensDaNota(ItensGrandes, 1);
    // Copied before pop_back, which destroys the element; a reference to back() would dangle.
    const nfe::ItemNota pendente = itens.back();
    itens.pop_back();
    for (auto _ : state)
        benchmark::DoNotOptimize(nfe::totalizar(itens, &pendente));
}

// The same sums over plain 64-bit integers.
void Totais990Base(benchmark::State &state)
{
    // Keeps all 990 items in the vector, the same number as 989 confirmed plus one pending.
    const auto itens = itensDaNota(ItensGrandes, 1);
    for (auto _ : state) {
        std::int64_t s[4] = {};
        for (const auto &i : itens) {
            s[0] += i.VL_ICMS.bruto();
            s[1] += i.VL_IPI.bruto();
            s[2] += i.VL_TOTAL.bruto();
            // This product still goes through Decimal; only the additions are on bare integers.
            s[3] += (i.BC_ICMS * i.VL_UNT).bruto();
        }
        benchmark::DoNotOptimize(s);
    }
}

// One ID is bound to both statements, and the items go before the header that they refer to.
void apagarNota(fb::Conexao &c, std::int64_t id)
{
    bench::executarComValor(c, {"DELETE FROM TBNFEDETS WHERE IDNFE = :E", "DELETE FROM TBNFE WHERE ID = :E"},
                            QString::number(id));
}

void Gravar990(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    nfe::NotaEletronica nota;
    // The note's ID and the item IDs from 9,000,000 lie far above the seeded 20,000 and 60,003, so
    // saving meets no existing row.
    nota.ID = 900000;
    nota.NUMERO = 900000;
    nota.DATAEMISSAO = QDate(2025, 6, 1);
    nota.CLIENTE = QStringLiteral("00000001");
    const auto itens = itensDaNota(ItensGrandes, 9000000);
    nota.totais = nfe::totalizar(itens);
    for (auto _ : state) {
        nfe::gravarNota(c, nota, itens);
        // The same IDs are saved in every pass, so the note must be gone before the next one. The
        // pause keeps that deletion out of the result.
        state.PauseTiming();
        apagarNota(c, nota.ID);
        state.ResumeTiming();
    }
}

// The header and the items through the client API, each statement prepared as it runs.
void Gravar990Api(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    for (auto _ : state) {
        {
            // The inner block ends this transaction before apagarNota deletes the rows it wrote.
            fb::Transacao t(c);
            consultaPelaApi(c, t, "INSERT INTO TBNFE (ID, NUMERO, SERIE, DATAEMISSAO, CLIENTE, VL_TOTAL_NOTA, PAGAMENTO) "
                                  "VALUES (900001, 900001, 1, '2025-06-01', '00000001', 100, 'DINHEIRO')", {});
            // IDs from 9,100,000 stay clear of those Gravar990 uses. Only the ID and the product
            // vary; the other values are literals in the statement.
            for (int k = 0; k < ItensGrandes; ++k)
                consultaPelaApi(c, t, "INSERT INTO TBNFEDETS (ID, IDNFE, PRODUTO, DESCRICAO, QNT, UND, ST, CFOP, VL_UNT, "
                                      "BC_ICMS, AL_ICMS, AL_IPI, AL_ISSQN, VL_ICMS, VL_IPI, VL_ISSQN, VL_TOTAL) VALUES "
                                      "(?, 900001, ?, 'PRODUTO DE TESTE', 2, 'UN', '000', '5102', 10.99, 100, 18, 10, 0, "
                                      "3.96, 2.2, 0, 24.18)",
                                {QByteArray::number(9100000 + k), bench::codigoProduto(1 + k).toLatin1()});
            t.commit();
        }
        state.PauseTiming();
        apagarNota(c, 900001);
        state.ResumeTiming();
    }
}

const char *const SqlSomaDia = "SELECT sum(N.vl_total_nota) from TBNFE N where (N.dataemissao BETWEEN :DI and  :DF) "
                               "and  (N.cancelada = 'NAO') AND (PAGAMENTO = 'DINHEIRO')";

// 37 and 700 share no factor, so 700 draws visit 700 different days. The notes cover day 0 to day
// 740 (20,000 / 27), and each drawn day has at least six notes with a number divisible by 4, the
// ones paid in cash.
QDate diaDaVez() { return QDate(2024, 1, 1).addDays((g_i++ * 37) % 700); }

// The daily sales report's sum of a day's notes paid in cash.
void SomaDoDia(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    for (auto _ : state) {
        fb::Transacao t(c, fb::OpcoesTransacao::leitura());
        fb::Comando q(t, QString::fromLatin1(SqlSomaDia));
        const QDate d = diaDaVez();
        // BETWEEN includes both ends, so the same date in DI and DF selects that one day.
        q.definir(QStringLiteral("DI"), d).definir(QStringLiteral("DF"), d);
        // A sum without grouping returns a row even when no note matches, so the value has to be
        // tested as well as the row.
        if (!q.executarUmaLinha() || q.campo(0).decimal().zero())
            state.SkipWithError("dia sem notas");
        t.commit();
    }
}

void SomaDoDiaApi(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    for (auto _ : state) {
        fb::Transacao t(c, fb::OpcoesTransacao::leitura());
        const QByteArray d = diaDaVez().toString(Qt::ISODate).toLatin1();
        consultaPelaApi(c, t, "SELECT sum(N.vl_total_nota) from TBNFE N where (N.dataemissao BETWEEN ? and ?) "
                              "and (N.cancelada = 'NAO') AND (PAGAMENTO = 'DINHEIRO')", {d, d});
        t.commit();
    }
}

} // namespace

BENCHMARK(PassoProduto)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(PassoProdutoApi)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(Totais990)->Unit(benchmark::kMillisecond);
BENCHMARK(Totais990Base)->Unit(benchmark::kMillisecond);
// The fixed ten passes also limit the untimed deletions, each of a whole 990-item note.
BENCHMARK(Gravar990)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(Gravar990Api)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(SomaDoDia)->Unit(benchmark::kMillisecond);
BENCHMARK(SomaDoDiaApi)->Unit(benchmark::kMillisecond);

CORVANTEL_BENCHMARK_MAIN(preparar)
