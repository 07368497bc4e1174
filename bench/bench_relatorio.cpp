// A report of 100,000 detail rows through the report frame: the first page on screen (query,
// layout, the page drawn as the preview draws it), the whole PDF, and the peak memory.

#include "platform/relatorio/Renderizador.h"
#include "shell/untRelatorioBase.h"
#include "ApoioBench.h"

#include <QFile>

#include <benchmark/benchmark.h>

namespace {

constexpr int Linhas = 100000;

QString g_banco;

void preparar()
{
    g_banco = bench::copiaDoBanco(QStringLiteral("bench.fdb"));
    bench::criarTabelaDeLinhas(g_banco, QStringLiteral("VENDASREL"), Linhas);
    fb::Conexao c(g_banco);
    fb::Transacao t(c);
    t.executar(QStringLiteral("UPDATE OR INSERT INTO TBOPCOES (CAIXA, LOJA, CAB1, CAB2, CAB3) VALUES ('001', "
                              "'LOJA DO BAIRRO', 'RUA DAS FLORES, 10', 'CENTRO', 'FONE 3333-4444') MATCHING (CAIXA)"));
    t.commit();
}

void montar(TfrmRelatorioBase &r)
{
    r.qrPadrao = QStringLiteral("SELECT COD, NOME, VALOR, DATA FROM VENDASREL ORDER BY COD");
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

double picoMemoriaMb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:"))
            return l.mid(6).trimmed().split(' ').front().toDouble() / 1024.0;
    return 0;
}

// Query, layout of every page (the page count is known), the first page drawn for the screen.
void PrimeiraPagina(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    int paginas = 0;
    for (auto _ : state) {
        TfrmRelatorioBase r(c, QStringLiteral("001"));
        montar(r);
        auto doc = r.documento();
        paginas = doc->paginas();
        const QImage img = rel::imagemDaPagina(doc->pagina(0), 96);
        benchmark::DoNotOptimize(img.constBits());
    }
    state.counters["paginas"] = paginas;
    state.counters["pico_MB"] = picoMemoriaMb();
}

// The report layer alone: the rows already read, layout and the first page drawn.
void SoLayout(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    TfrmRelatorioBase r(c, QStringLiteral("001"));
    montar(r);
    r.abrir();
    for (auto _ : state) {
        auto doc = r.documento();
        const QImage img = rel::imagemDaPagina(doc->pagina(0), 96);
        benchmark::DoNotOptimize(img.constBits());
    }
}

void PdfCompleto(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    const QString arquivo = bench::pasta().filePath(QStringLiteral("vendas.pdf"));
    for (auto _ : state) {
        TfrmRelatorioBase r(c, QStringLiteral("001"));
        montar(r);
        rel::exportarPdf(*r.documento(), arquivo);
    }
    state.counters["pdf_MB"] = QFile(arquivo).size() / 1048576.0;
    state.counters["pico_MB"] = picoMemoriaMb();
}

BENCHMARK(PrimeiraPagina)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(SoLayout)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PdfCompleto)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

CORVANTEL_BENCHMARK_MAIN(preparar)
