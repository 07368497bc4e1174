// Report launchers from the menu action to the report's first page, on the shared shop database
// (customers and their store-credit instalments), each beside the same query read through the
// bare client API in the same run. Peak memory of the collection list at two shop sizes.

#include "BancoLoja.h"

#include "app/LancadoresRelatorio.h"
#include "app/Programa.h"
#include "platform/relatorio/Relatorio.h"
#include "shell/regras/Usuarios.h"
#include "shell/untDados.h"
#include "shell/untMenu.h"
#include "shell/untPesCli.h"
#include "shell/untRelatorioBase.h"

#include <ibase.h>

#include <QDir>
#include <QFile>

#include <sys/resource.h>

namespace {

QString g_grande, g_pequeno;

void preparar()
{
    bench::TamanhoLoja grande;
    grande.produtos = 1;
    grande.fornecedores = 0;
    grande.entradas = 0;
    grande.movimentos = 0;
    grande.clientes = 50000;
    grande.parcelas = 500000;
    g_grande = bench::bancoLoja(QStringLiteral("lancadores.fdb"), grande);
    bench::TamanhoLoja pequeno = grande;
    pequeno.clientes = 5000;
    pequeno.parcelas = 50000;
    g_pequeno = bench::bancoLoja(QStringLiteral("lancadores-pequeno.fdb"), pequeno);
    NivelAcesso = 0;
    registrarJanelasDoMenu();
}

// The data module on one of the databases, as the program has it after the start.
struct Modulo {
    explicit Modulo(const QString &banco)
    {
        QFile cfg(QDir(bench::pasta().path()).filePath(QStringLiteral("Config.dat")));
        cfg.open(QIODevice::WriteOnly | QIODevice::Truncate);
        cfg.write((banco + QStringLiteral(";001;") + BancoTeste::modeloAuxiliar() + QStringLiteral(";N\r\n")).toUtf8());
        cfg.close();
        QDir::setCurrent(bench::pasta().path());
        dmDados = new TdmDados;
    }
    ~Modulo()
    {
        delete dmDados;
        dmDados = nullptr;
    }
};

// The preview shows the first page: the report is laid out and that page drawn.
struct PrimeiraPagina {
    PrimeiraPagina()
    {
        pontoVisualizarRelatorio.substituir(std::make_unique<std::function<int(std::shared_ptr<const rel::Documento>)>>(
            [](std::shared_ptr<const rel::Documento> d) {
                benchmark::DoNotOptimize(d->pagina(0));
                return 0;
            }));
    }
    ~PrimeiraPagina() { pontoVisualizarRelatorio.substituir(nullptr); }
};

long picoKB()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return r.ru_maxrss;
}

int lerPelaApi(const QString &banco, const char *sql)
{
    fb::Conexao c(banco);
    ISC_STATUS_ARRAY st{};
    isc_db_handle db = *c.handle();
    isc_tr_handle tr = 0;
    isc_start_transaction(st, &tr, 1, &db, 0, nullptr);
    isc_stmt_handle stmt = 0;
    isc_dsql_allocate_statement(st, &db, &stmt);
    XSQLDA *sqlda = static_cast<XSQLDA *>(malloc(XSQLDA_LENGTH(1)));
    sqlda->version = SQLDA_VERSION1;
    sqlda->sqln = 1;
    isc_dsql_prepare(st, &tr, &stmt, 0, sql, SQL_DIALECT_V6, sqlda);
    char buffer[512];
    short nulo = 0;
    sqlda->sqlvar[0].sqltype = SQL_VARYING + 1;
    sqlda->sqlvar[0].sqllen = sizeof buffer - 2;
    sqlda->sqlvar[0].sqldata = buffer;
    sqlda->sqlvar[0].sqlind = &nulo;
    isc_dsql_execute(st, &tr, &stmt, SQL_DIALECT_V6, nullptr);
    int n = 0;
    while (isc_dsql_fetch(st, &stmt, SQL_DIALECT_V6, sqlda) == 0)
        ++n;
    isc_dsql_free_statement(st, &stmt, DSQL_drop);
    free(sqlda);
    isc_commit_transaction(st, &tr);
    return n;
}

// "Relação para telecobrança": arg 0 the large shop, 1 the small one.
void Telecobranca(benchmark::State &state)
{
    const QString banco = state.range(0) == 0 ? g_grande : g_pequeno;
    Modulo m(banco);
    PrimeiraPagina p;
    const long antes = picoKB();
    for (auto _ : state)
        executarEntrada(QStringLiteral("RelTelecobranca1"));
    state.counters["pico_acima_MB"] = double(picoKB() - antes) / 1024.0;
}

void TelecobrancaApi(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(lerPelaApi(g_grande, "select * from PCDEVEDORESTOTAL order by BAIRRO, ENDERECO"));
}

// "Relação de contas por cliente" for the customer with 500 open instalments.
void ContasPorCliente(benchmark::State &state)
{
    Modulo m(g_grande);
    PrimeiraPagina p;
    pontoPesquisarCliente.substituir(std::make_unique<std::function<EscolhaPesquisa()>>(
        [] { return EscolhaPesquisa(QVariantHash{{QStringLiteral("COD"), QStringLiteral("00000001")}}); }));
    for (auto _ : state)
        executarEntrada(QStringLiteral("RelContaCli1"));
    pontoPesquisarCliente.substituir(nullptr);
}

void ContasPorClienteApi(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(
            lerPelaApi(g_grande, "select * from PCCREDIARIO('00000001', CURRENT_DATE) order by VCM"));
}

} // namespace

// The small shop first: the process's peak only grows, so the large one's figure includes it.
BENCHMARK(Telecobranca)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(TelecobrancaApi)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ContasPorCliente)->Unit(benchmark::kMillisecond);
BENCHMARK(ContasPorClienteApi)->Unit(benchmark::kMillisecond);

CORVANTEL_BENCHMARK_MAIN(preparar)
