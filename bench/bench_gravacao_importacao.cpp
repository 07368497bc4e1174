// Saving an imported NF-e on a shop of 100,000 products and 1,000,000 stock movements: a
// 990-item note end to end (load and stage, then save, post and commit, each phase shown as a
// counter), with every item new and with every item linked; beside it the same writes through
// the bare client API. And the batch import of a folder of 200 single-item notes, 10 of them
// bad, in notes per second, beside the bare client's writes of the 190 good ones.

#include "ApoioBench.h"
#include "BancoLoja.h"
#include "stock/GravacaoImportacao.h"
#include "stock/ImportacaoNFe.h"
#include "stock/untImportacaoXMLs.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr int ItensDaNota = 990;
constexpr int NotasDaPasta = 200;
constexpr int ArquivosRuins = 10;

QString g_banco;
QString g_nota;
QString g_notaVinculada; // the same note, each item with a product's barcode
QString g_pasta;
QStringList g_arquivos;

const char *const Cookies = "35180834128745000152550010000476121675985748-nfe.xml";

ConfiguracaoProdutos configuracao()
{
    ConfiguracaoProdutos c;
    c.cfopVenda = QStringLiteral("5102");
    c.csosnVenda = QStringLiteral("102");
    c.cstPisVenda = QStringLiteral("49");
    c.cstCofinsVenda = QStringLiteral("49");
    return c;
}

// The folder: notes of one item (product 1's barcode) numbered apart; five texts and five
// repeats among them.
void montarPasta()
{
    QFile f(pastaShared() + QStringLiteral("/testdata/nfe/xml/") + QLatin1String(Cookies));
    f.open(QIODevice::ReadOnly);
    const QByteArray modelo = f.readAll();
    g_pasta = bench::pasta().filePath(QStringLiteral("notas"));
    QDir().mkpath(g_pasta);
    for (int i = 0; i < NotasDaPasta; ++i) {
        const QString nome = QStringLiteral("nota%1.xml").arg(i, 3, 10, QLatin1Char('0'));
        QByteArray xml = modelo;
        const int numero = i % 40 == 39 ? i - 1 : i; // every 40th repeats the one before
        xml.replace("000047612", QByteArray::number(500000 + numero).rightJustified(9, '0'))
            .replace("<nNF>47612</nNF>", "<nNF>" + QByteArray::number(500000 + numero) + "</nNF>");
        if (i % 40 == 20)
            xml = "isto nao e uma nota";
        QFile o(QDir(g_pasta).filePath(nome));
        o.open(QIODevice::WriteOnly);
        o.write(xml);
        g_arquivos << QDir(g_pasta).filePath(nome);
    }
}

void preparar()
{
    g_banco = bench::bancoLoja(QStringLiteral("gravacao.fdb"));
    g_nota = bench::notaDeItens(ItensDaNota);
    fb::Conexao c(g_banco);
    fb::Transacao t(c);
    t.executar(QStringLiteral("INSERT INTO TB_SPEDF_EMPRESA (ID, NOME_EMPRESA, COD_MUNICIPIO) VALUES (1, 'LOJA', 2304400)"));
    t.executar(QStringLiteral("UPDATE TBPRODUTOS SET BARRAS = '7897846901683' WHERE COD = '00000001'"));
    t.commit();
    montarPasta();

    QFile f(g_nota);
    f.open(QIODevice::ReadOnly);
    QString xml = QString::fromUtf8(f.readAll());
    int i = 0;
    for (int p = xml.indexOf(QStringLiteral("<cEAN>SEM GTIN</cEAN>")); p >= 0;
         p = xml.indexOf(QStringLiteral("<cEAN>SEM GTIN</cEAN>"), p)) {
        xml.replace(p, 21, QStringLiteral("<cEAN>%1</cEAN>").arg(7890000000000LL + 1 + (i++ * 101) % 100000));
    }
    g_notaVinculada = bench::pasta().filePath(QStringLiteral("vinculada-procNFe.xml"));
    QFile o(g_notaVinculada);
    o.open(QIODevice::WriteOnly);
    o.write(xml.toUtf8());
}

double ms(std::chrono::steady_clock::time_point de)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - de).count();
}

// What a save wrote, gone again, so that each round saves onto a database of the same size.
void desfazer(fb::Conexao &c, const QStringList &entradas, const QString &cnpj, const QString &ultimoProduto)
{
    fb::Transacao t(c);
    for (const QString &e : entradas)
        for (const char *sql : {"DELETE FROM TBESTOQUESDET WHERE MOVIMENTO = :E", "DELETE FROM TBENTRADASDET WHERE ENTRADA = :E",
                                "DELETE FROM TBENTRADAS WHERE COD = :E"}) {
            fb::Comando d(t, QString::fromLatin1(sql));
            d.definir(QStringLiteral("E"), e);
            d.executar();
        }
    for (const char *sql : {"DELETE FROM TBENTRADAS_AX WHERE FORNECEDOR = :E", "DELETE FROM TBFORN WHERE CNPJ = :E"}) {
        fb::Comando d(t, QString::fromLatin1(sql));
        d.definir(QStringLiteral("E"), cnpj);
        d.executar();
    }
    fb::Comando p(t, QStringLiteral("DELETE FROM TBPRODUTOS WHERE COD > :E"));
    p.definir(QStringLiteral("E"), ultimoProduto);
    p.executar();
    t.executar(QStringLiteral("DELETE FROM TBPRODUTO_IMPXML"));
    t.executar(QStringLiteral("DELETE FROM NCM"));
    t.commit();
}

// Arg 0: every item new; 1: every item linked by its barcode to a product of the register.
void GravarNota990(benchmark::State &state)
{
    const bool vinculados = state.range(0) == 1;
    fb::Conexao c(g_banco);
    const QString ultimo = bench::codigoProduto(100000);
    double abrir = 0, gravar = 0, escrita = 0, lancamento = 0, commit = 0;
    for (auto _ : state) {
        auto inicio = std::chrono::steady_clock::now();
        estoque::ImportacaoNFe imp(c);
        imp.abrir(vinculados ? g_notaVinculada : g_nota, 1, QDate(2026, 12, 12));
        if (vinculados && !imp.notas()[0].itens.back().CODPRODUTO.startsWith(u'0'))
            state.SkipWithError("itens sem produto");
        for (auto &r : imp.notas()[0].itens) {
            r.UND_G = QStringLiteral("CAIXA");
            r.UND_EST_VENDA = QStringLiteral("UNIDADE");
        }
        abrir += ms(inicio);
        inicio = std::chrono::steady_clock::now();
        if (estoque::criticarImportacao(imp.notas(), estoque::ModoGravacao::Janela))
            state.SkipWithError("itens recusados");
        estoque::FasesGravacao f;
        const QStringList entradas =
            estoque::gravarImportacao(c, imp.notas(), configuracao(), estoque::ModoGravacao::Janela, &f);
        gravar += ms(inicio);
        escrita += f.escrita;
        lancamento += f.lancamento;
        commit += f.commit;
        state.PauseTiming();
        desfazer(c, entradas, imp.notas()[0].cnpjFornecedor, ultimo);
        state.ResumeTiming();
    }
    state.counters["abrir_ms"] = abrir / double(state.iterations());
    state.counters["gravar_ms"] = gravar / double(state.iterations());
    state.counters["escrita_ms"] = escrita / double(state.iterations());
    state.counters["lancar_ms"] = lancamento / double(state.iterations());
    state.counters["commit_ms"] = commit / double(state.iterations());
}

// The baseline: the save's writes of a 990-item note through the client API, every item linked.
void GravarNota990Api(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    int rodada = 0;
    for (auto _ : state) {
        const QByteArray entrada = QByteArray::number(900000 + rodada++);
        {
            fb::Transacao t(c);
            bench::consultaPelaApi(c, t, "INSERT INTO TBENTRADAS (COD, DATA, DOCUMENTO, FORNECEDOR, MODELO_NF) VALUES "
                                         "(?, '2026-12-12', ?, '00000001', 55)",
                                   {entrada, entrada});
            for (int i = 0; i < ItensDaNota; ++i) {
                const QByteArray produto = bench::codigoProduto(1 + (i * 101) % 100000).toLatin1();
                bench::consultaPelaApi(c, t, "INSERT INTO TBPRODUTO_IMPXML (ID, ITEM, CODPRODUTO, VALORUND) VALUES (?, ?, ?, 1)",
                                       {QByteArray::number(5000000 + i), QByteArray::number(i + 1), produto});
                bench::consultaPelaApi(c, t, "UPDATE TBPRODUTOS SET CUSTO = 1, PRECO = 2, MARGEM = 100, NCM = '84099190', "
                                             "CFOP = '5405', CSON = '102' WHERE COD = ?",
                                       {produto});
                bench::consultaPelaApi(c, t, "SELECT FIRST 1 1 FROM TBENTRADAS_AX WHERE FORNECEDOR = '1' AND CODPRODUTO = ?",
                                       {produto});
                bench::consultaPelaApi(c, t, "INSERT INTO TBENTRADASDET (COD, ENTRADA, PRODUTO, QUANT, VALOR, TOTAL, "
                                             "QNT_UND_VENDA, TIPO) VALUES ('000000', ?, ?, 1, 1, 1, 1, 'X')",
                                       {entrada, produto});
            }
            bench::consultaPelaApi(c, t, "EXECUTE PROCEDURE PC_LANCA_ENTRADA_ESTOQUE(?)", {entrada});
            t.commit();
        }
        state.PauseTiming();
        desfazer(c, {QString::fromLatin1(entrada)}, QStringLiteral("-"), bench::codigoProduto(100000));
        state.ResumeTiming();
    }
}

// The folder of 200 files, 10 of them bad: each file staged and saved in its own transaction.
void ImportarPasta200(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    const ConfiguracaoProdutos cfg = configuracao();
    int importadas = 0;
    for (auto _ : state) {
        QStringList entradas;
        for (const QString &a : g_arquivos) {
            const ResultadoArquivoNFe r = importarArquivoNFe(c, a, cfg);
            if (r.situacao == ResultadoArquivoNFe::Situacao::Importada) {
                entradas << r.entradas;
                ++importadas;
            }
        }
        if (entradas.size() != NotasDaPasta - ArquivosRuins)
            state.SkipWithError("notas nao importadas");
        state.PauseTiming();
        desfazer(c, entradas, QStringLiteral("34128745000152"), bench::codigoProduto(100000));
        state.ResumeTiming();
    }
    state.counters["notas_por_s"] = benchmark::Counter(double(importadas), benchmark::Counter::kIsRate);
}

// The baseline: the 190 good notes' writes through the client API, one transaction each.
void ImportarPasta200Api(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    int importadas = 0;
    for (auto _ : state) {
        QStringList entradas;
        for (int i = 0; i < NotasDaPasta - ArquivosRuins; ++i) {
            const QByteArray entrada = QByteArray::number(900000 + i);
            fb::Transacao t(c);
            bench::consultaPelaApi(c, t, "INSERT INTO TBENTRADAS (COD, DATA, DOCUMENTO, FORNECEDOR, MODELO_NF) VALUES "
                                         "(?, '2026-12-12', ?, '00000001', 55)",
                                   {entrada, entrada});
            bench::consultaPelaApi(c, t, "SELECT COD, PRECO FROM TBPRODUTOS WHERE BARRAS = '7897846901683'", {});
            bench::consultaPelaApi(c, t, "UPDATE TBPRODUTOS SET CUSTO = 1, PRECO = 2, MARGEM = 100 WHERE COD = '00000001'", {});
            bench::consultaPelaApi(c, t, "INSERT INTO TBENTRADASDET (COD, ENTRADA, PRODUTO, QUANT, VALOR, TOTAL, "
                                         "QNT_UND_VENDA, TIPO) VALUES ('000000', ?, '00000001', 1, 1, 1, 1, 'X')",
                                   {entrada});
            bench::consultaPelaApi(c, t, "EXECUTE PROCEDURE PC_LANCA_ENTRADA_ESTOQUE(?)", {entrada});
            t.commit();
            entradas << QString::fromLatin1(entrada);
            ++importadas;
        }
        state.PauseTiming();
        desfazer(c, entradas, QStringLiteral("-"), bench::codigoProduto(100000));
        state.ResumeTiming();
    }
    state.counters["notas_por_s"] = benchmark::Counter(double(importadas), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK(GravarNota990)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(GravarNota990Api)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(ImportarPasta200)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(ImportarPasta200Api)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);

CORVANTEL_BENCHMARK_MAIN(preparar)
