// Reading 100,000 rows through our access layer against two baselines measured in the same run: a
// bare loop over the client API's own fetch and Qt's QIBASE driver (forward-only QSqlQuery), all
// three decoding the same four values into the same C++ types; and counter draws per second.

#include "platform/Firebird.h"
#include "shell/untDados.h"
#include "PelaApi.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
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

// The same read through Qt's QIBASE driver, forward only, in one read transaction. It hands NUMERIC
// over as a double, which is how its users get it.
QSqlDatabase bancoQibase()
{
    const QString nome = QStringLiteral("qibase");
    if (QSqlDatabase::contains(nome))
        return QSqlDatabase::database(nome);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), nome);
    db.setDatabaseName(g_banco);
    db.setUserName(fb::Credenciais().usuario);
    db.setPassword(fb::Credenciais().senha);
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    if (!db.open()) {
        std::fprintf(stderr, "QIBASE: %s\n", qPrintable(db.lastError().text()));
        std::abort();
    }
    return db;
}

void lerPeloQibase(fb::Conexao &, std::vector<Linha> &linhas)
{
    QSqlDatabase db = bancoQibase();
    linhas.clear();
    linhas.reserve(Linhas);
    db.transaction();
    {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.exec(QString::fromLatin1(Sql));
        while (q.next())
            linhas.push_back({q.value(0).toString(), q.value(1).toString(), Decimal::deDouble(q.value(2).toDouble()),
                              q.value(3).toDate()});
    }
    db.commit();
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

// The three reads in turn in each iteration, their order rotating, so a busy machine weighs on all
// alike. Median milliseconds of each and the ratios the layer is held to: at most 1.08 times the
// bare loop, and QIBASE at least 1.2 times slower than the layer.
void CamadaContraApi(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    bancoQibase();
    std::vector<Linha> linhas;
    using Leitor = void (*)(fb::Conexao &, std::vector<Linha> &);
    const Leitor leitores[3] = {lerPelaCamada, lerPelaApi, lerPeloQibase};
    std::vector<double> tempos[3];
    int rodada = 0;
    for (auto _ : state) {
        for (int k = 0; k < 3; ++k) {
            const int qual = (rodada + k) % 3;
            const auto t0 = std::chrono::steady_clock::now();
            leitores[qual](c, linhas);
            tempos[qual].push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        ++rodada;
    }
    const double camada = bench::mediana(tempos[0]), api = bench::mediana(tempos[1]), qibase = bench::mediana(tempos[2]);
    state.counters["camada_ms"] = camada;
    state.counters["api_ms"] = api;
    state.counters["qibase_ms"] = qibase;
    state.counters["camada/api"] = camada / api;
    state.counters["qibase/camada"] = qibase / camada;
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
BENCHMARK(Leitura<lerPeloQibase>)->Name("Qibase")->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(CamadaContraApi)->Unit(benchmark::kMillisecond)->MinTime(6.0);
BENCHMARK(Contador)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

CORVANTEL_BENCHMARK_MAIN(preparar)
