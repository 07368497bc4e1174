// Reports of 100,000, 300,000 and 1,000,000 detail rows through the report frame: the first page
// on screen (query, layout, the page drawn as the preview draws it), the whole PDF, and the memory
// they take. The baseline of each size, measured in the same run, is the bare query: the same rows
// fetched and thrown away. Targets: the report's peak memory at most 60 MB above the query's at
// 1,000,000 rows and flat from 100,000 on; the first page from the rows read within 0.5 s at
// 1,000,000; the preview's first page, its rows read as it goes, within 0.3 s beside the bare
// client's fetch of a page's rows; the whole 100,000-row PDF within 2.5 s, and the PDF linear in
// the rows.

#include "platform/relatorio/Renderizador.h"
#include "shell/untRelatorioBase.h"
#include "PelaApi.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <chrono>

#include <malloc.h>

namespace {

constexpr int Maximo = 1000000;

QString g_banco;

void preparar()
{
    g_banco = bench::copiaDoBanco(QStringLiteral("bench.fdb"));
    fb::Conexao c(g_banco);
    {
        fb::Transacao t(c);
        t.executar(QStringLiteral("CREATE TABLE VENDASREL (COD CHAR(8), NOME VARCHAR(60), VALOR NUMERIC(18,2), DATA DATE)"));
        t.commit();
    }
    fb::Transacao t(c);
    // The same rows as the other benchmarks' tables, loaded inside the engine.
    t.executar(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN "
        "WHILE (I < %1) DO BEGIN "
        "  INSERT INTO VENDASREL VALUES (LPAD(:I, 8, '0'), 'CLIENTE NUMERO ' || :I || ' DA SILVA', "
        "    MOD(:I * 37, 100000) / 100.00, DATEADD(MOD(:I, 2000) DAY TO DATE '2020-01-01')); "
        "  I = I + 1; END END").arg(Maximo));
    t.commit();
    // Each size reads the first rows in code order off the index, as a report on a shop's key would.
    t.executar(QStringLiteral("CREATE INDEX IX_VENDASREL_COD ON VENDASREL (COD)"));
    t.executar(QStringLiteral("UPDATE OR INSERT INTO TBOPCOES (CAIXA, LOJA, CAB1, CAB2, CAB3) VALUES ('001', "
                              "'LOJA DO BAIRRO', 'RUA DAS FLORES, 10', 'CENTRO', 'FONE 3333-4444') MATCHING (CAIXA)"));
    t.commit();
}

QString sql(int linhas)
{
    return QStringLiteral("SELECT FIRST %1 COD, NOME, VALOR, DATA FROM VENDASREL ORDER BY COD").arg(linhas);
}

void montar(TfrmRelatorioBase &r, int linhas)
{
    r.qrPadrao = sql(linhas);
    r.titulo = QStringLiteral("RELATÓRIO DE VENDAS");
    r.periodo = RotuloPeriodo(FormaPeriodo::PeriodoA, QStringLiteral("01/01/2020"), QStringLiteral("31/12/2025"));
    r.colunas = {{.titulo = QStringLiteral("COD"), .campo = QStringLiteral("COD"), .largura = 20},
                 {.titulo = QStringLiteral("NOME"), .campo = QStringLiteral("NOME"), .largura = 90},
                 {.titulo = QStringLiteral("DATA"), .campo = QStringLiteral("DATA"), .largura = 25},
                 {.titulo = QStringLiteral("VALOR"), .campo = QStringLiteral("VALOR"), .largura = 50,
                  .formato = QStringLiteral("R$ #,##0.00"), .alinhamento = rel::Alinhamento::Direita}};
    r.totais = {{.rotulo = QStringLiteral("TOTAL: "), .campo = QStringLiteral("VALOR"),
                 .formato = QStringLiteral("R$ #,##0.00")}};
}

// VmRSS or VmHWM of the process, MB.
double memoriaMb(const char *campo)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith(campo))
            return l.mid(int(qstrlen(campo))).trimmed().split(' ').front().toDouble() / 1024.0;
    return 0;
}

// The resident memory of the process with its attachment open and nothing else held: what the C
// library keeps of earlier work is handed back first, so each size starts from the same ground.
double base()
{
    malloc_trim(0);
    return memoriaMb("VmRSS:");
}

// Runs `trabalho` and gives the peak of the process's resident memory above `desde`, MB.
template<typename F>
double picoAcima(double desde, F &&trabalho)
{
    QFile zerar(QStringLiteral("/proc/self/clear_refs"));
    if (zerar.open(QIODevice::WriteOnly))
        zerar.write("5"); // the peak starts again from the present
    zerar.close();
    trabalho();
    return memoriaMb("VmHWM:") - desde;
}

double segundos(std::chrono::steady_clock::time_point desde)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - desde).count();
}

// The baseline: the same rows fetched and thrown away.
double consulta(fb::Conexao &c, int linhas)
{
    const auto t0 = std::chrono::steady_clock::now();
    fb::Transacao t(c, fb::OpcoesTransacao::leitura());
    fb::Comando q(t, sql(linhas));
    q.executar();
    while (q.proximo())
        for (int i = 0; i < q.colunas(); ++i)
            benchmark::DoNotOptimize(q.campo(i).variante());
    t.commit();
    return segundos(t0);
}

// Query, layout of every page (the page count is known), the first page drawn for the screen.
void PrimeiraPagina(benchmark::State &state)
{
    const int linhas = static_cast<int>(state.range(0));
    fb::Conexao c(g_banco);
    double segConsulta = 0;
    const double mbConsulta = picoAcima(base(), [&] { segConsulta = consulta(c, linhas); });
    int paginas = 0;
    double segLinhas = 0, segLayout = 0;
    const double mbRelatorio = picoAcima(base(), [&] {
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            TfrmRelatorioBase r(c, QStringLiteral("001"));
            montar(r, linhas);
            r.abrir();
            segLinhas += segundos(t0);
            const auto t1 = std::chrono::steady_clock::now();
            auto doc = r.documento();
            paginas = doc->paginas();
            const QImage img = rel::imagemDaPagina(doc->pagina(0), 96);
            benchmark::DoNotOptimize(img.constBits());
            segLayout += segundos(t1);
        }
    });
    const double n = double(state.iterations());
    state.counters["paginas"] = paginas;
    state.counters["consulta_ms"] = segConsulta * 1000;
    state.counters["linhas_lidas_ms"] = segLinhas / n * 1000;
    state.counters["layout_e_pag1_ms"] = segLayout / n * 1000;
    state.counters["consulta_MB"] = mbConsulta;
    state.counters["relatorio_MB"] = mbRelatorio;
    state.counters["acima_da_consulta_MB"] = mbRelatorio - mbConsulta;
}

// The preview's first page while the rest is still to be read (the preview's own path), against
// the bare client fetching a page's rows of the same query.
void PrimeiraPaginaEmPartes(benchmark::State &state)
{
    const int linhas = static_cast<int>(state.range(0));
    fb::Conexao c(g_banco);
    double segBase = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto t0 = std::chrono::steady_clock::now();
        {
            fb::Transacao t(c, fb::OpcoesTransacao::leitura());
            bench::executarNaApi(c, t, sql(linhas).toUtf8(), 60);
            t.commit();
        }
        segBase += segundos(t0);
        TfrmRelatorioBase r(c, QStringLiteral("001"));
        montar(r, linhas);
        state.ResumeTiming();
        auto doc = r.documentoEmPartes();
        const QImage img = rel::imagemDaPagina(doc->pagina(0), 96);
        benchmark::DoNotOptimize(img.constBits());
        state.PauseTiming();
        // The rows read are the query's first rows, as the bare client gets them.
        fb::Transacao t(c, fb::OpcoesTransacao::leitura());
        fb::Comando q(t, sql(linhas));
        q.executar();
        const rel::Tabela &lidas = *r.dados();
        for (int l = 0; l < lidas.linhas() && q.proximo(); ++l)
            for (int col = 0; col < q.colunas(); ++col)
                if (lidas.valor(l, col) != q.campo(col).variante())
                    state.SkipWithError("linhas diferentes das da consulta");
        q.fecharCursor();
        t.commit();
        doc->cancelar();
        state.ResumeTiming();
    }
    state.counters["base_60_linhas_ms"] = segBase / double(state.iterations()) * 1000;
}

// The whole PDF, from the query on.
void PdfCompleto(benchmark::State &state)
{
    const int linhas = static_cast<int>(state.range(0));
    fb::Conexao c(g_banco);
    const QString arquivo = bench::pasta().filePath(QStringLiteral("vendas.pdf"));
    double segConsulta = 0;
    const double mbConsulta = picoAcima(base(), [&] { segConsulta = consulta(c, linhas); });
    const double mbRelatorio = picoAcima(base(), [&] {
        for (auto _ : state) {
            TfrmRelatorioBase r(c, QStringLiteral("001"));
            montar(r, linhas);
            rel::exportarPdf(*r.documento(), arquivo);
        }
    });
    state.counters["pdf_MB"] = QFile(arquivo).size() / 1048576.0;
    state.counters["consulta_ms"] = segConsulta * 1000;
    state.counters["por_100k_linhas_s"] =
        benchmark::Counter(double(state.iterations()) * linhas / 100000.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["consulta_MB"] = mbConsulta;
    state.counters["relatorio_MB"] = mbRelatorio;
}

BENCHMARK(PrimeiraPagina)->Arg(100000)->Arg(300000)->Arg(Maximo)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(PrimeiraPaginaEmPartes)->Arg(100000)->Arg(Maximo)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(PdfCompleto)->Arg(100000)->Arg(Maximo)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

CORVANTEL_BENCHMARK_MAIN(preparar)
