// Reading 100,000 rows through our access layer against a bare loop over the client API's own
// fetch, both decoding the same four values into the same C++ types; and counter draws per second.

#include "platform/Firebird.h"
#include "shell/untDados.h"
#include "ApoioBench.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

namespace {

constexpr int Linhas = 100000;

struct Linha {
    QString codigo;
    QString nome;
    Decimal valor;
    QDate data;
};

QString g_banco;

void preparar()
{
    g_banco = bench::copiaDoBanco(QStringLiteral("bench.fdb"));
    bench::criarTabelaDeLinhas(g_banco, QStringLiteral("LEITURA"), Linhas);
}

const char *const Sql = "SELECT COD, NOME, VALOR, DATA FROM LEITURA";

// One read of the table through the layer.
void lerPelaCamada(fb::Conexao &c, std::vector<Linha> &linhas)
{
    linhas.clear();
    linhas.reserve(Linhas);
    fb::Transacao t(c, fb::OpcoesTransacao::leitura());
    fb::Comando q(t, QString::fromLatin1(Sql));
    q.executar();
    while (q.proximo())
        linhas.push_back({q.campo(0).texto(), q.campo(1).texto(), q.campo(2).decimal(), q.campo(3).data()});
    t.commit();
    benchmark::DoNotOptimize(linhas.data());
}

// The same read with the client API alone: one XSQLDA, isc_dsql_fetch, decoding by hand.
void lerPelaApi(fb::Conexao &c, std::vector<Linha> &linhas)
{
    ISC_STATUS_ARRAY st;
    linhas.clear();
    linhas.reserve(Linhas);
    fb::Transacao t(c, fb::OpcoesTransacao::leitura());
    isc_stmt_handle stmt = 0;
    isc_dsql_allocate_statement(st, c.handle(), &stmt);
    XSQLDA *sqlda = static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(4)));
    sqlda->version = SQLDA_VERSION1;
    sqlda->sqln = 4;
    isc_dsql_prepare(st, t.handle(), &stmt, 0, Sql, SQL_DIALECT_V6, sqlda);
    std::vector<char> buf[4];
    short ind[4];
    for (int i = 0; i < 4; ++i) {
        XSQLVAR &v = sqlda->sqlvar[i];
        buf[i].resize(static_cast<std::size_t>(v.sqllen) + 2);
        v.sqldata = buf[i].data();
        v.sqlind = &ind[i];
    }
    isc_dsql_execute(st, t.handle(), &stmt, SQL_DIALECT_V6, nullptr);
    while (isc_dsql_fetch(st, &stmt, SQL_DIALECT_V6, sqlda) == 0) {
        Linha l;
        const XSQLVAR &cod = sqlda->sqlvar[0];
        int n = cod.sqllen;
        while (n > 0 && cod.sqldata[n - 1] == ' ')
            --n;
        l.codigo = QString::fromUtf8(cod.sqldata, n);
        short tam;
        std::memcpy(&tam, sqlda->sqlvar[1].sqldata, 2);
        l.nome = QString::fromUtf8(sqlda->sqlvar[1].sqldata + 2, tam);
        std::int64_t v;
        std::memcpy(&v, sqlda->sqlvar[2].sqldata, 8);
        l.valor = Decimal::deEscalado(v, 2);
        ISC_DATE d;
        std::memcpy(&d, sqlda->sqlvar[3].sqldata, 4);
        l.data = QDate::fromJulianDay(static_cast<qint64>(d) + 2400001);
        linhas.push_back(std::move(l));
    }
    isc_dsql_free_statement(st, &stmt, DSQL_drop);
    std::free(sqlda);
    t.commit();
    benchmark::DoNotOptimize(linhas.data());
}

template <void (*ler)(fb::Conexao &, std::vector<Linha> &)>
void Leitura(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    std::vector<Linha> linhas;
    for (auto _ : state)
        ler(c, linhas);
    state.counters["linhas/s"] = benchmark::Counter(double(Linhas) * state.iterations(), benchmark::Counter::kIsRate);
}

// Both reads in turn in each iteration: rows per second of each and the layer's cost as a ratio
// (the aim is at most 1.3).
void CamadaContraApi(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    std::vector<Linha> linhas;
    double segCamada = 0, segApi = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        lerPelaCamada(c, linhas);
        const auto t1 = std::chrono::steady_clock::now();
        lerPelaApi(c, linhas);
        const auto t2 = std::chrono::steady_clock::now();
        segCamada += std::chrono::duration<double>(t1 - t0).count();
        segApi += std::chrono::duration<double>(t2 - t1).count();
    }
    const double n = double(Linhas) * double(state.iterations());
    state.counters["camada_linhas/s"] = n / segCamada;
    state.counters["api_linhas/s"] = n / segApi;
    state.counters["razao"] = segCamada / segApi;
}

// Numbers per second from one and from two attachments drawing the same counter at once. The
// attachments are opened before the clock starts: only the draws are measured.
void Contador(benchmark::State &state)
{
    const int conexoes = static_cast<int>(state.range(0));
    constexpr int PorConexao = 500;
    std::vector<std::unique_ptr<fb::Conexao>> estacoes;
    for (int i = 0; i < conexoes; ++i)
        estacoes.push_back(std::make_unique<fb::Conexao>(g_banco));
    for (auto _ : state) {
        std::vector<std::thread> ts;
        for (auto &c : estacoes)
            ts.emplace_back([&c] {
                for (int n = 0; n < PorConexao; ++n)
                    benchmark::DoNotOptimize(gerarCodigo(*c, QStringLiteral("PEDIDO"), 8));
            });
        for (auto &t : ts)
            t.join();
    }
    state.counters["numeros/s"] =
        benchmark::Counter(double(conexoes * PorConexao) * state.iterations(), benchmark::Counter::kIsRate);
}

BENCHMARK(Leitura<lerPelaCamada>)->Name("Camada")->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(Leitura<lerPelaApi>)->Name("ApiDireta")->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(CamadaContraApi)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(Contador)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

CORVANTEL_BENCHMARK_MAIN(preparar)
