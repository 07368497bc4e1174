// Reading NF-e XML: time grows with the size of the document (Complexity oN over 10, 100 and 990
// items, the layout's maximum), and the per-KB time of the 990-item note is compared with that of
// a real 68 KB note.

#include "nfe/regras/NFeR.h"
#include "support/BancoTeste.h"

#include <QFile>

#include <benchmark/benchmark.h>

namespace {

QByteArray amostra()
{
    static const QByteArray bytes = [] {
        QFile f(pastaShared() + QStringLiteral("/testdata/nfe/xml/35180834128745000152550010000476861118934859-nfe.xml"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    return bytes;
}

// The sample's header and closing groups around `itens` copies of its first item.
QByteArray notaGerada(int itens)
{
    const QByteArray a = amostra();
    const qsizetype inicio = a.indexOf("<det ");
    const qsizetype fimItem = a.indexOf("</det>", inicio) + 6;
    const qsizetype total = a.indexOf("<total");
    if (inicio < 0 || fimItem < 6 || total < 0)
        return {};
    QByteArray modelo = a.mid(inicio, fimItem - inicio);
    const qsizetype aspa = modelo.indexOf('"', modelo.indexOf("nItem=") + 7);
    modelo = modelo.mid(aspa); // what follows the number
    QByteArray r = a.left(inicio);
    for (int i = 1; i <= itens; ++i)
        r += "<det nItem=\"" + QByteArray::number(i) + modelo + "\n";
    r += a.mid(total);
    return r;
}

void lerBytes(benchmark::State &estado, const QByteArray &bytes, int itensEsperados)
{
    for (auto _ : estado) {
        nfe::TNFe nota;
        nfe::TNFeR leitor(nota);
        leitor.Leitor.setArquivo(QString::fromUtf8(bytes));
        leitor.LerDocumento();
        if (itensEsperados >= 0 && nota.Det.Count() != itensEsperados)
            estado.SkipWithError("itens lidos errados");
        benchmark::DoNotOptimize(nota.Det.Count());
    }
    estado.SetBytesProcessed(estado.iterations() * bytes.size());
    estado.counters["docs/s"] = benchmark::Counter(double(estado.iterations()), benchmark::Counter::kIsRate);
    estado.counters["tempo_por_KB"] =
        benchmark::Counter(bytes.size() / 1024.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    estado.counters["KB"] = bytes.size() / 1024.0;
}

void BM_LerXmlItens(benchmark::State &estado)
{
    const int itens = int(estado.range(0));
    const QByteArray bytes = notaGerada(itens);
    lerBytes(estado, bytes, itens);
    estado.SetComplexityN(bytes.size());
}
BENCHMARK(BM_LerXmlItens)->Arg(10)->Arg(100)->Arg(990)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

void BM_LerXmlAmostra68KB(benchmark::State &estado)
{
    lerBytes(estado, amostra(), -1);
}
BENCHMARK(BM_LerXmlAmostra68KB)->Unit(benchmark::kMicrosecond);

// Malformed text stays linear too: openings of "det" that never close and free text full of "&".
void BM_LerXmlMalformado(benchmark::State &estado)
{
    const int n = int(estado.range(0));
    QString texto = QStringLiteral("<NFe><infNFe versao=\"4.00\" Id=\"NFe1\">");
    texto += QString(QStringLiteral("<det x")).repeated(n);
    texto += QStringLiteral("><total></total><infAdic><infCpl>") + QString(6 * n, u'&') +
             QStringLiteral("</infCpl></infAdic></infNFe></NFe>");
    for (auto _ : estado) {
        nfe::TNFe nota;
        nfe::TNFeR leitor(nota);
        leitor.Leitor.setArquivo(texto);
        leitor.LerDocumento();
        benchmark::DoNotOptimize(nota.InfAdic.infCpl.size());
    }
    estado.SetComplexityN(texto.size());
}
BENCHMARK(BM_LerXmlMalformado)->Arg(10000)->Arg(100000)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
