// NF-e loading: the TXT reader grows with the size of the note (Complexity oN over 10, 100 and
// 990 items), and a folder of 2,000 small notes and 10 notes of 990 items is loaded as the import
// loads each file (TXT tried first, then XML), reporting notes per second.

#include "nfe/regras/NFeComponente.h"
#include "nfe/regras/NFeRTXT.h"
#include "support/BancoTeste.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Grows by a fixed block per item between one header and one closing part, so the text's length is
// linear in itens. The totals in W02 stay those of a single item, 191.88, whatever the count: the
// text gives the reader something to parse, not sums that add up.
QString notaTxt(int itens)
{
    QString t = QStringLiteral(
        "NOTAFISCAL|1\n"
        "A|4.00|NFe35190111222333000181550010000001231000001234|\n"
        "B|35|00000123|Venda de mercadoria|55|1|123|2019-01-02T10:20:30-02:00||1|1|3550308|1|1|4|1|1|0|1|0|1.0|||\n"
        "C|Fornecedor de Teste Ltda|Fornecedor|123456789||||3|\nC02|11222333000181|\n"
        "C05|Rua das Flores|10||Centro|3550308|Sao Paulo|SP|01001000|1058|BRASIL|1133334444|\n"
        "E|Loja do Bairro|1|456||||\nE02|44555666000199|\n"
        "E05|Rua B|20||Centro|3550308|Sao Paulo|SP|01001000|1058|BRASIL||\n");
    for (int i = 1; i <= itens; ++i) {
        // A single arg(i) replaces every %1 in the block, so for i = 2 the item number, the code
        // P2 and the description all carry 2.
        t += QStringLiteral(
                 "H|%1||\n"
                 "I|P%1|7891234567895|Produto de teste numero %1 com descricao|09012100||5102|PCT|12.0000|15.9900000000|191.88|"
                 "7891234567895|PCT|12.0000|15.9900000000|||||1||||N|||\n"
                 "I05c|1709600|\nM|10.00|\nN|\nN02|0|00|3|191.88|18.00|34.54|||\nO|||0|999|\nO08|53|\nQ|\n"
                 "Q02|01|191.88|1.65|3.17|\nS|\nS02|01|191.88|7.60|14.58|\n")
                 .arg(i);
    }
    t += QStringLiteral("W|\nW02|191.88|34.54|||||||191.88|||||||3.17|14.58||191.88||\nX|1|\nY|\nY07|001|2019-02-01|191.88|\n"
                        "Z||Observacao|\n");
    return t;
}

void BM_LerTxtItens(benchmark::State &estado)
{
    const int itens = int(estado.range(0));
    const QString texto = notaTxt(itens);
    // Note and reader are built anew in each pass, so no items carry over into the count check;
    // their construction and destruction are part of the measured time.
    for (auto _ : estado) {
        nfe::TNFe nota;
        nfe::TNFeRTXT leitor(nota);
        leitor.CarregarTexto(texto);
        if (!leitor.LerNotaTXT() || nota.Det.Count() != itens)
            estado.SkipWithError("nota TXT não lida");
        benchmark::DoNotOptimize(nota.Det.Count());
    }
    const double kb = texto.size() / 1024.0;
    // The fit is made against the text's length and not the item count, because the header's fixed
    // cost would distort a line drawn over items.
    estado.SetComplexityN(texto.size());
    estado.counters["docs/s"] = benchmark::Counter(double(estado.iterations()), benchmark::Counter::kIsRate);
    // The library multiplies the value by the iterations, divides by the time and then inverts,
    // which leaves seconds per KB: 2 KB read 1,000 times in 0.5 s is 4,000 KB/s, shown as 0.00025.
    estado.counters["tempo_por_KB"] =
        benchmark::Counter(kb, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    estado.counters["KB"] = kb;
}
BENCHMARK(BM_LerTxtItens)->Arg(10)->Arg(100)->Arg(990)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

QByteArray amostraXml()
{
    QFile f(pastaShared() + QStringLiteral("/testdata/nfe/xml/35180834128745000152550010000476861118934859-nfe.xml"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The sample's header and closing groups around `itens` copies of its first item.
QByteArray notaXml(const QByteArray &a, int itens)
{
    const qsizetype inicio = a.indexOf("<det ");
    // The 6 is the length of "</det>", so the cut includes the closing tag.
    const qsizetype fimItem = a.indexOf("</det>", inicio) + 6;
    const qsizetype total = a.indexOf("<total");
    QByteArray modelo = a.mid(inicio, fimItem - inicio);
    // The 7 skips nItem=" to reach the number, so the quote found is the closing one. From <det
    // nItem="1"><prod> what remains starts at "><prod>, ready to follow a new number.
    modelo = modelo.mid(modelo.indexOf('"', modelo.indexOf("nItem=") + 7));
    QByteArray r = a.left(inicio);
    for (int i = 1; i <= itens; ++i)
        r += "<det nItem=\"" + QByteArray::number(i) + modelo + "\n";
    // Resuming at <total drops the sample's other items, so the note has exactly the copies made
    // above.
    r += a.mid(total);
    return r;
}

void BM_CarregarPasta(benchmark::State &estado)
{
    QTemporaryDir pasta;
    const QByteArray a = amostraXml();
    if (a.isEmpty() || !pasta.isValid()) {
        estado.SkipWithError("amostra ou pasta indisponível");
        return;
    }
    const QByteArray pequena = notaXml(a, 3);
    const QByteArray grande = notaXml(a, 990);
    QStringList arquivos;
    // Indexes 0 to 1999 get the 3-item note and 2000 to 2009 the 990-item one; the four-digit
    // padding gives nota0000.xml to nota2009.xml.
    for (int i = 0; i < 2010; ++i) {
        const QString nome = pasta.filePath(QStringLiteral("nota%1.xml").arg(i, 4, 10, QLatin1Char('0')));
        QFile f(nome);
        if (!f.open(QIODevice::WriteOnly)) {
            estado.SkipWithError("não consegui gravar a pasta");
            return;
        }
        f.write(i < 2000 ? pequena : grande);
        arquivos << nome;
    }
    qint64 notas = 0;
    for (auto _ : estado) {
        nfe::TNFeComponente componente;
        for (const QString &arquivo : arquivos) {
            componente.NotasFiscais.Clear();
            if (!componente.NotasFiscais.CarregarTXTDeArquivo(arquivo)) {
                // Clears again so that nothing a failed TXT attempt may have left is counted with
                // the XML's notes.
                componente.NotasFiscais.Clear();
                componente.NotasFiscais.CarregarDeArquivo(arquivo);
            }
            notas += componente.NotasFiscais.Count();
        }
    }
    // notas adds up over all the passes, so a plain rate is right here; an iteration-invariant one
    // would multiply by the passes a second time.
    estado.counters["notas/s"] = benchmark::Counter(double(notas), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CarregarPasta)->Iterations(2)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
