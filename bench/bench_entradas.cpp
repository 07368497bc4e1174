// Stock entries on a shop's years of data (100,000 products, 20,000 suppliers, 50,000 entries):
// opening a 990-item NF-e up to staging, the duplicate checks, the same opening when the note's
// supplier has 10 and 10,000 earlier entries, and posting a 990-item entry at 10,000 and at
// 1,000,000 stock movements. Each beside its baseline: the same database work
// through the bare client API (the loop of bench_firebird).

#include "PelaApi.h"
#include "BancoLoja.h"
#include "stock/regras/ImportacaoNFe.h"

#include <QRegularExpression>

#include <benchmark/benchmark.h>

#include <QFile>

#include <cstring>

namespace {

using bench::consultaPelaApi;

// Shared by the generated note, the entries made by novaEntrada and the item count that
// AbrirNota990 checks.
constexpr int ItensDaNota = 990;

QString g_banco10mil;
QString g_banco1milhao;
QString g_nota990;
// The note's supplier with 10 and with 10,000 earlier entries (numbers the note does not carry).
QString g_historico10;
QString g_historico10mil;
// Has to equal the issuer's number in the generated note, because the supplier is found by it.
// With another number the prepared history would belong to someone else and the benchmarks on it
// would measure nothing.
const QString CnpjDaNota = QStringLiteral("75277525000178");

// Gives the note's supplier the requested number of earlier entries. Entry 1 becomes H00001 with
// document 000500001, and entry 10,000 becomes H10000 with document 000510000. Model 55 and series
// 3 are those of the note checked in ChecagemPorHistorico, so the number alone tells them apart.
void prepararHistorico(const QString &banco, int entradas)
{
    fb::Conexao c(banco);
    fb::Transacao t(c);
    t.executar(QStringLiteral("INSERT INTO TB_SPEDF_EMPRESA (ID, NOME_EMPRESA, COD_MUNICIPIO) VALUES (1, 'LOJA', 2304400)"));
    t.executar(QStringLiteral("INSERT INTO TBFORN (COD, NOME, CNPJ) VALUES ('09999999', 'FORNECEDOR DA NOTA', '%1')").arg(CnpjDaNota));
    bench::repetirNoBanco(t, QStringLiteral(
        "INSERT INTO TBENTRADAS (COD, DATA, DOCUMENTO, FORNECEDOR, MODELO_NF, SERIE) "
        "VALUES ('H' || LPAD(:I, 5, '0'), DATE '2020-01-01' + MOD(:I, 2000), LPAD(500000 + :I, 9, '0'), '09999999', 55, '3');"),
                          1, entradas);
    t.commit();
}

// Builds four databases. Both history databases have 10,000 movements, so they differ in the
// supplier's earlier entries and not in stock size.
void preparar()
{
    bench::TamanhoLoja pequeno;
    pequeno.movimentos = 10000;
    g_banco10mil = bench::bancoLoja(QStringLiteral("entradas-10mil.fdb"), pequeno);
    g_banco1milhao = bench::bancoLoja(QStringLiteral("entradas-1milhao.fdb"));
    g_nota990 = bench::notaDeItens(ItensDaNota);
    g_historico10 = bench::bancoLoja(QStringLiteral("entradas-historico10.fdb"), pequeno);
    g_historico10mil = bench::bancoLoja(QStringLiteral("entradas-historico10mil.fdb"), pequeno);
    prepararHistorico(g_historico10, 10);
    prepararHistorico(g_historico10mil, 10000);
    // prepararHistorico is not run on this database, so the company row that the opening looks up
    // is added here.
    fb::Conexao c(g_banco1milhao);
    fb::Transacao t(c);
    t.executar(QStringLiteral("INSERT INTO TB_SPEDF_EMPRESA (ID, NOME_EMPRESA, COD_MUNICIPIO) VALUES (1, 'LOJA', 2304400)"));
    t.commit();
}

// Blank and null keys turn into NULL and match nothing, so notes stored without a key are not
// taken for duplicates of one another.
const char *const SqlChave = "SELECT FIRST 1 1 FROM TBENTRADAS WHERE NULLIF(TRIM(CHAVE_NFE), '') = ?";
// Compares number and series without their leading zeros, so 000000042 matches 42. The caller must
// bind both already stripped. A missing series becomes an empty text, and so does a series of 0.
const char *const SqlNumero = "SELECT FIRST 1 1 FROM TBENTRADAS WHERE FORNECEDOR = ? AND MODELO_NF = ? "
                              "AND TRIM(LEADING '0' FROM TRIM(DOCUMENTO)) = ? "
                              "AND TRIM(LEADING '0' FROM TRIM(COALESCE(SERIE, ''))) = ?";

// Runs on through both duplicate check benchmarks, so the second continues with other entries.
int g_entrada = 0;

// Both checks of one entry of the database (found) or of a note never imported (not found).
void ChecagemDuplicidade(benchmark::State &state)
{
    fb::Conexao c(g_banco1milhao);
    const bool existente = state.range(0) == 1;
    for (auto _ : state) {
        // Visits the 50,000 entries in jumps, with no repeat before all were drawn: counts 0 and 1
        // give entries 1 and 7920.
        const int i = 1 + (g_entrada++ * 7919) % 50000;
        estoque::CabecalhoEntrada cab;
        // For a new note both ways of finding it must fail: the changed prefix defeats the key,
        // and series 7 below defeats the number, although supplier, model and document are those
        // of entry i.
        cab.CHAVE_NFE = existente ? bench::chaveEntrada(i, 20000) : bench::chaveEntrada(i, 20000).replace(0, 2, QStringLiteral("29"));
        cab.FORNECEDOR = bench::codigoFornecedor(bench::fornecedorDaEntrada(i, 20000));
        cab.MODELO_NF = 55;
        cab.SERIE = existente ? QStringLiteral("1") : QStringLiteral("7");
        // Nine digits with zeros in front, so entry 42 is asked for as 000000042.
        cab.DOCUMENTO = QString::number(i).rightJustified(9, u'0');
        fb::Transacao t(c, fb::OpcoesTransacao::leitura());
        if (estoque::ImportacaoNFe::notaJaImportada(t, cab) != existente)
            state.SkipWithError("resultado errado");
        t.commit();
    }
    // A hit by key settles the matter, while a new note has to go through the second query as
    // well. The two arguments therefore time different amounts of work.
    state.SetLabel(existente ? "nota ja importada (pela chave)" : "nota nova (as duas consultas)");
}

// Covers the new note only. As the first query finds no row, the || goes on to the second, and
// both are timed.
void ChecagemDuplicidadeApi(benchmark::State &state)
{
    fb::Conexao c(g_banco1milhao);
    for (auto _ : state) {
        const int i = 1 + (g_entrada++ * 7919) % 50000;
        fb::Transacao t(c, fb::OpcoesTransacao::leitura());
        const QByteArray chave = bench::chaveEntrada(i, 20000).replace(0, 2, QStringLiteral("29")).toLatin1();
        const QByteArray forn = bench::codigoFornecedor(bench::fornecedorDaEntrada(i, 20000)).toLatin1();
        if (bench::consultaPelaApi(c, t, SqlChave, {chave}) || bench::consultaPelaApi(c, t, SqlNumero, {forn, "55", QByteArray::number(i), "7"}))
            state.SkipWithError("resultado errado");
        t.commit();
    }
    state.SetLabel("nota nova (as duas consultas)");
}

// Opening the 990-item note up to staging: the file read, the company, the supplier (new: its
// code drawn), the duplicate checks and the entry code drawn.
void AbrirNota990(benchmark::State &state)
{
    fb::Conexao c(g_banco1milhao);
    // One importer serves all rounds. The check for exactly one note below would fail if an
    // opening added to the notes of the one before.
    estoque::ImportacaoNFe imp(c);
    for (auto _ : state) {
        // The date is fixed, so this argument is the same whatever day the benchmark runs.
        const auto r = imp.abrir(g_nota990, 1, QDate(2026, 12, 12));
        if (r.recusada || imp.notas().size() != 1 || imp.NFe.NotasFiscais[0].NFe.Det.Count() != ItensDaNota)
            state.SkipWithError("nota nao aberta");
    }
}

// The same: the file read by the component, the same statements through the client API alone.
void AbrirNota990Api(benchmark::State &state)
{
    fb::Conexao c(g_banco1milhao);
    nfe::TNFeComponente componente;
    for (auto _ : state) {
        // The file is read twice, first by the text loader and then, with the list cleared, by the
        // loader whose note is used. Dropping the first pass would leave out part of the file work
        // being compared.
        componente.NotasFiscais.Clear();
        componente.NotasFiscais.CarregarTXTDeArquivo(g_nota990);
        componente.NotasFiscais.Clear();
        componente.NotasFiscais.CarregarDeArquivo(g_nota990);
        // Refers into the component's list, so it is valid until the list is cleared at the start
        // of the next round.
        const nfe::TNFe &n = componente.NotasFiscais[0].NFe;
        const QByteArray cnpj = n.Emit.CNPJCPF.toLatin1();
        const QByteArray chave = nfe::ChaveDeAcesso(n).toLatin1();
        {
            // The three look-ups share one read-only transaction. SqlNumero is left out: preparar
            // registers no supplier with the note's CNPJ in this database.
            fb::Transacao t(c, fb::OpcoesTransacao::leitura());
            bench::consultaPelaApi(c, t, "SELECT FIRST 1 COD_MUNICIPIO FROM TB_SPEDF_EMPRESA ORDER BY ID", {});
            bench::consultaPelaApi(c, t, "SELECT COD, IE, IBGECIDADE FROM TBFORN WHERE CNPJ = ? ORDER BY COD", {cnpj});
            bench::consultaPelaApi(c, t, SqlChave, {chave});
            t.commit();
        }
        // Each counter is raised in its own transaction, so its row is locked just for that one
        // update.
        for (const char *contador : {"FORNECEDORES", "ENTRADA"}) {
            fb::Transacao t(c);
            bench::consultaPelaApi(c, t, "UPDATE TBCODIGOS2 SET COD = COALESCE(COD, 0) + 1 WHERE TABELA = ? RETURNING NEW.COD",
                            {QByteArray(contador)});
            t.commit();
        }
    }
}

// Opening the 990-item note of a supplier with 10 earlier entries and, in the same round, of one
// with 10,000: the look-up of the note's number walks an index, so the ratio stays near 1.
void AbrirNotaPorHistorico(benchmark::State &state)
{
    fb::Conexao c10(g_historico10), c10mil(g_historico10mil);
    estoque::ImportacaoNFe imp10(c10), imp10mil(c10mil);
    // The name given here is the series the others are compared with, so it must be spelled as in
    // the calls to medir.
    bench::Rodadas rodadas("10_entradas");
    for (auto _ : state) {
        // Both databases are measured within each round, so a slow spell of the machine weighs on
        // both and hardly moves their ratio.
        for (auto [nome, imp] : {std::pair{"10_entradas", &imp10}, std::pair{"10000_entradas", &imp10mil}}) {
            bool aberta = false;
            rodadas.medir(nome, [&] {
                const auto r = imp->abrir(g_nota990, 1, QDate(2026, 12, 12));
                // Kept in a variable so that the failure is reported outside the measured call. It
                // starts as false, so an opening that sets nothing counts as failed.
                aberta = !r.recusada && imp->notas().size() == 1;
            });
            if (!aberta)
                state.SkipWithError("nota nao aberta");
        }
    }
    rodadas.publicar(state);
}

// Only the duplicate check of a new note of that supplier, at 10 and at 10,000 earlier entries.
void ChecagemPorHistorico(benchmark::State &state)
{
    fb::Conexao c10(g_historico10), c10mil(g_historico10mil);
    estoque::CabecalhoEntrada cab;
    // A key of 44 nines is meant to match no entry, which forces the check on to the look-up by
    // number.
    cab.CHAVE_NFE = QString(44, u'9');
    cab.FORNECEDOR = QStringLiteral("09999999");
    cab.MODELO_NF = 55;
    cab.SERIE = QStringLiteral("3");
    // The history's documents start at 500001, so 42 is missing at either size and the expected
    // answer is the same for both.
    cab.DOCUMENTO = QStringLiteral("000000042");
    bench::Rodadas rodadas("10_entradas");
    for (auto _ : state) {
        for (auto [nome, c] : {std::pair{"10_entradas", &c10}, std::pair{"10000_entradas", &c10mil}}) {
            // Starts as true, the wrong answer, so the run passes only if the check really
            // reported the note as new.
            bool achada = true;
            rodadas.medir(nome, [&] {
                fb::Transacao t(*c, fb::OpcoesTransacao::leitura());
                achada = estoque::ImportacaoNFe::notaJaImportada(t, cab);
                t.commit();
            });
            if (achada)
                state.SkipWithError("resultado errado");
        }
        // The look-up as it was: every entry of the supplier read.
        for (auto [nome, c] : {std::pair{"antes_10_entradas", &c10}, std::pair{"antes_10000_entradas", &c10mil}}) {
            rodadas.medir(nome, [&] {
                fb::Transacao t(*c, fb::OpcoesTransacao::leitura());
                // Number and series are bound without leading zeros, as SqlNumero expects.
                bench::consultaPelaApi(*c, t, SqlNumero, {"09999999", "55", "42", "3"});
                t.commit();
            });
        }
    }
    rodadas.publicar(state);
}

// A committed entry of 990 items not yet in stock, on products spread over the register.
QString novaEntrada(fb::Conexao &c)
{
    // Survives between calls, so each entry gets a new code. The first is 900001, well above the
    // 50,000 generated entries, and the last six digits are kept to fit the code.
    static int n = 900000;
    const QString cod = QString::number(++n).right(6);
    fb::Transacao t(c);
    fb::Comando cab(t, QStringLiteral("INSERT INTO TBENTRADAS (COD, DATA, DOCUMENTO, FORNECEDOR, MODELO_NF, SERIE) "
                                      "VALUES (:C, CURRENT_DATE, :C, '00000001', 55, '1')"));
    cab.definir(QStringLiteral("C"), cod);
    cab.executar();
    // LANCADO is not set here, which leaves the items to be posted by the function under test.
    fb::Comando it(t, QStringLiteral("INSERT INTO TBENTRADASDET (COD, ENTRADA, PRODUTO, QUANT, QNT_UND_VENDA, TIPO) "
                                     "VALUES ('000000', :E, :P, 2, 2, 'X')"));
    for (int i = 0; i < ItensDaNota; ++i) {
        // Entry 900001 takes products 38, 139, 240 and so on, and the next entry starts at 75.
        // Within an entry the offsets reach 989 * 101 = 99889, below 100,000, so no product comes
        // twice.
        it.definir(QStringLiteral("E"), cod).definir(QStringLiteral("P"), bench::codigoProduto(1 + (n * 37 + i * 101) % 100000));
        it.executar();
    }
    t.commit();
    return cod;
}

// Posts the whole entry with a single call to the server, against one update per item in
// postarPelaApi.
void postarPeloProcedimento(fb::Conexao &c, const QString &entrada)
{
    fb::Transacao t(c);
    fb::Comando p(t, QStringLiteral("EXECUTE PROCEDURE PC_LANCA_ENTRADA_ESTOQUE(:E)"));
    p.definir(QStringLiteral("E"), entrada);
    p.executar();
    t.commit();
}

// The baseline: the client flags the items one by one through the client API alone, each
// update firing the same movement.
void postarPelaApi(fb::Conexao &c, const QString &entrada)
{
    std::vector<int> ids;
    {
        // The ids are collected first and this transaction closed, so no cursor is open on the
        // table while its rows are updated.
        fb::Transacao t(c, fb::OpcoesTransacao::leitura());
        fb::Comando q(t, QStringLiteral("SELECT ID FROM TBENTRADASDET WHERE ENTRADA = :E"));
        q.definir(QStringLiteral("E"), entrada);
        q.executar();
        while (q.proximo())
            ids.push_back(int(q.campo(0).inteiro()));
        t.commit();
    }
    ISC_STATUS_ARRAY st;
    fb::Transacao t(c);
    isc_stmt_handle stmt = 0;
    isc_dsql_allocate_statement(st, c.handle(), &stmt);
    const char *sql = "UPDATE TBENTRADASDET SET LANCADO = 'S' WHERE ID = ?";
    isc_dsql_prepare(st, t.handle(), &stmt, 0, sql, SQL_DIALECT_V6, nullptr);
    // Room for one parameter, zeroed. The version and the number of slots must be filled in before
    // the describe call, which reads them.
    XSQLDA *entradaDa = static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(1)));
    entradaDa->version = SQLDA_VERSION1;
    entradaDa->sqln = 1;
    isc_dsql_describe_bind(st, &stmt, SQL_DIALECT_V6, entradaDa);
    int valor = 0;
    short ind = 0;
    // The added 1 marks the parameter as nullable, which makes the client look at the indicator;
    // ind stays 0, meaning not null. These lines come after the describe call because it writes
    // the same fields.
    entradaDa->sqlvar[0].sqltype = SQL_LONG + 1;
    entradaDa->sqlvar[0].sqllen = sizeof(int);
    // The descriptor points at valor, so changing that variable is enough to send the next id,
    // with no new prepare.
    entradaDa->sqlvar[0].sqldata = reinterpret_cast<char *>(&valor);
    entradaDa->sqlvar[0].sqlind = &ind;
    for (int id : ids) {
        valor = id;
        if (isc_dsql_execute(st, t.handle(), &stmt, SQL_DIALECT_V6, entradaDa))
            throw std::runtime_error("falhou o lançamento pela API");
    }
    isc_dsql_free_statement(st, &stmt, DSQL_drop);
    std::free(entradaDa);
    t.commit();
}

// The posting function is a template argument, so both ways run through the same loop, with the
// same entries and pauses, and differ in that one call.
template <void (*postar)(fb::Conexao &, const QString &)>
void Lancar(benchmark::State &state)
{
    fb::Conexao c(state.range(0) == 0 ? g_banco10mil : g_banco1milhao);
    double pico = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString entrada = novaEntrada(c);
        // Reset after the entry is made, so the memory used for inserting 990 items does not count
        // towards the peak.
        bench::zerarPicoMemoria();
        state.ResumeTiming();
        postar(c, entrada);
        state.PauseTiming();
        // Keeps the highest peak of all rounds, read before the undo can raise it.
        pico = std::max(pico, bench::picoMemoriaMB());
        // Taking the entry back keeps the database near its stated number of movements for the
        // next round.
        bench::desfazerEntrada(c, entrada);
        state.ResumeTiming();
    }
    state.counters["pico_MB"] = pico;
    state.SetLabel(state.range(0) == 0 ? "10 mil movimentos" : "1 milhao de movimentos");
}

} // namespace

// Runs for at least two seconds, since a single opening is long and few rounds would give an
// unsteady mean.
BENCHMARK(AbrirNota990)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(AbrirNota990Api)->Unit(benchmark::kMillisecond)->MinTime(2.0);
// One iteration is one round over both databases, and the time shown is wall clock time, which
// includes waiting on the database.
BENCHMARK(AbrirNotaPorHistorico)->Unit(benchmark::kMillisecond)->Iterations(15)->UseRealTime();
BENCHMARK(ChecagemPorHistorico)->Unit(benchmark::kMillisecond)->Iterations(200)->UseRealTime();
BENCHMARK(ChecagemDuplicidade)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ChecagemDuplicidadeApi)->Unit(benchmark::kMillisecond);
// Named by hand so the two results do not appear under their template names. Rounds are fixed
// because making and undoing the entries is not timed.
BENCHMARK(Lancar<postarPeloProcedimento>)->Name("LancarEntrada990")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(Lancar<postarPelaApi>)->Name("LancarEntrada990_ApiDireta")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

CORVANTEL_BENCHMARK_MAIN(preparar)
