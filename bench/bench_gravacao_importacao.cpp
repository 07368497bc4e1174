// Saving an imported NF-e on a shop of 100,000 products and 1,000,000 stock movements, forced
// writes on as the program makes the database: a 990-item note end to end (load and stage, then
// save, post and commit, each phase shown as a counter, with the pages the save wrote), with every
// item new and with every item linked to a product of the register. Beside it the floor: the same
// rows of the linked note written by the bare client API with statements prepared once, the same
// posting procedure and commit; both results (movements, their sum, the products' balances) are
// checked before a time counts. Target: the linked note in under 1 s, or within 1.3x of the floor
// where the floor itself is past 1 s (the commit's synchronous page writes set it).
// And the batch import of a folder of 200 single-item notes, 10 of them bad, beside the bare
// client's writes of the 190 good ones (each statement prepared for its note), the two in turn for
// nine rounds and each round's postings compared: `pasta/api`, the median of the rounds' ratios,
// within 2x. The run keeps its statements and draws its numbers ahead as the folder window does;
// `paginas_nota` is the pages written per good note, beside the bare client's `paginas_nota_api`
// (about 31.5 against 24; three of the difference are the staged item row, its key and its
// product index). Four runs on a busy machine: `pasta/api` 1.61-1.67, median 1.64 (0.98-1.65 s
// against the bare 0.58-1.10 s); the code before, run alternately with them: 1.54-1.77, median
// 1.70, 32.5 pages a note. Most of what is left above the bare writes is the commit's synchronous
// page writes (about 1.5x the bare commit's time), then the opening's look-ups, the largest the
// check for a note already in stock, which reads the supplier's earlier entries.

#include "PelaApi.h"
#include "BancoLoja.h"
#include "stock/regras/GravacaoImportacao.h"
#include "stock/regras/ImportacaoNFe.h"
#include "shell/untDados.h"
#include "stock/regras/ImportacaoLote.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

constexpr int ItensDaNota = 990;
constexpr int NotasDaPasta = 200;
constexpr int ArquivosRuins = 10;

QString g_banco;
QString g_nota;
QString g_notaVinculada; // the same note, each item with a product's barcode
QString g_pasta;
QStringList g_arquivos;
std::vector<std::pair<QByteArray, QByteArray>> g_itens; // the linked note's products and quantities
QString g_postadoEsperado; // its movements, their sum and the products left at their new balance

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
        xml.replace(p, 21, QStringLiteral("<cEAN>%1</cEAN>").arg(7890000000000LL + 2 + (i++ * 101) % 99999));
    }
    g_notaVinculada = bench::pasta().filePath(QStringLiteral("vinculada-procNFe.xml"));
    QFile o(g_notaVinculada);
    o.open(QIODevice::WriteOnly);
    o.write(xml.toUtf8());
    o.close();

    estoque::ImportacaoNFe imp(c);
    imp.abrir(g_notaVinculada, 1, QDate(2026, 12, 12));
    Decimal soma;
    for (const auto &r : imp.notas()[0].itens) {
        const Decimal q = r.QNT_EST_VENDA.value_or(r.QNT_UND_G);
        g_itens.emplace_back(r.CODPRODUTO.toLatin1(), q.texto(3).toLatin1());
        soma += q;
    }
    g_postadoEsperado = QStringLiteral("%1|%2|%1").arg(g_itens.size()).arg(soma.texto(3));
    fb::Transacao d(c);
    d.executar(QStringLiteral("DELETE FROM TBPRODUTO_IMPXML"));
    d.commit();
}

// What a save posted into stock: its movements, their sum, and how many of its products carry
// their movement's balance.
QString postado(fb::Conexao &c, const QString &entrada)
{
    fb::Transacao t(c, fb::OpcoesTransacao::leitura());
    fb::Comando q(t, QStringLiteral("SELECT COUNT(*) || '|' || COALESCE(SUM(E.ENTRADA), 0) || '|' || "
                                    "COUNT(IIF(P.ESTUSO = E.SALDO, 1, NULL)) FROM TBESTOQUESDET E "
                                    "LEFT JOIN TBPRODUTOS P ON P.COD = E.PRODUTO WHERE E.MOVIMENTO = :E"));
    q.definir(QStringLiteral("E"), entrada);
    return q.executarUmaLinha() ? q.campo(0).texto() : QString();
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
    // The rows gone and the products' old versions read once: their clean-up is written here, not
    // by the next round's commit.
    fb::Transacao g(c);
    for (const QString &e : entradas)
        for (const char *sql : {"SELECT COUNT(*) FROM TBESTOQUESDET WHERE MOVIMENTO = :E",
                                "SELECT COUNT(*) FROM TBENTRADASDET WHERE ENTRADA = :E",
                                "SELECT COUNT(*) FROM TBENTRADAS WHERE COD = :E"}) {
            fb::Comando q(g, QString::fromLatin1(sql));
            q.definir(QStringLiteral("E"), e);
            q.executarUmaLinha();
        }
    for (const char *sql : {"SELECT COUNT(*) FROM TBPRODUTOS", "SELECT COUNT(*) FROM TBESTOQUESTRAVA",
                            "SELECT COUNT(*) FROM TBENTRADAS_AX", "SELECT COUNT(*) FROM TBFORN",
                            "SELECT COUNT(*) FROM TBPRODUTO_IMPXML", "SELECT COUNT(*) FROM NCM"}) {
        fb::Comando q(g, QString::fromLatin1(sql));
        q.executarUmaLinha();
    }
    g.commit();
}

// Arg 0: every item new; 1: every item linked by its barcode to a product of the register.
void GravarNota990(benchmark::State &state)
{
    const bool vinculados = state.range(0) == 1;
    fb::Conexao c(g_banco);
    const QString ultimo = bench::codigoProduto(100000);
    double abrir = 0, gravar = 0, escrita = 0, lancamento = 0, commit = 0, paginas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        c.conectar(g_banco); // the last round's clean-up written out at the detach
        const qint64 antes = bench::paginasGravadas(c);
        state.ResumeTiming();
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
        paginas += double(bench::paginasGravadas(c) - antes);
        const QString r = vinculados ? postado(c, entradas.value(0)) : g_postadoEsperado;
        desfazer(c, entradas, imp.notas()[0].cnpjFornecedor, ultimo);
        state.ResumeTiming();
        if (r != g_postadoEsperado) {
            state.SkipWithError(qPrintable(QStringLiteral("postado %1, esperado %2").arg(r, g_postadoEsperado)));
            break;
        }
    }
    state.counters["paginas"] = paginas / double(state.iterations());
    state.counters["abrir_ms"] = abrir / double(state.iterations());
    state.counters["gravar_ms"] = gravar / double(state.iterations());
    state.counters["escrita_ms"] = escrita / double(state.iterations());
    state.counters["lancar_ms"] = lancamento / double(state.iterations());
    state.counters["commit_ms"] = commit / double(state.iterations());
}

// The floor: the same rows of the linked note written through the client API, each statement
// prepared once (header, supplier; per item its staged row, the product's update, the supplier's
// code-map look-up and row, the entry item), then the same posting procedure and the commit.
void GravarNota990Api(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    int rodada = 0;
    double escrita = 0, lancamento = 0, commit = 0, paginas = 0;
    for (auto _ : state) {
        state.PauseTiming();
        c.conectar(g_banco); // the last round's clean-up written out at the detach
        const qint64 antes = bench::paginasGravadas(c);
        state.ResumeTiming();
        const QByteArray entrada = QByteArray::number(900000 + rodada++);
        auto inicio = std::chrono::steady_clock::now();
        fb::Transacao t(c);
        bench::consultaPelaApi(c, t, "INSERT INTO TBFORN (COD, CNPJ, NOME, ATIVO) VALUES ('99999999', '-', 'FORNECEDOR', -1)", {});
        bench::consultaPelaApi(c, t, "INSERT INTO TBENTRADAS (COD, DATA, DOCUMENTO, FORNECEDOR, MODELO_NF) VALUES "
                                     "(?, '2026-12-12', ?, '99999999', 55)",
                               {entrada, entrada});
        {
            bench::ComandoApi estagio(c, t, "INSERT INTO TBPRODUTO_IMPXML (ID, ITEM, CODPRODUTO, VALORUND, DESCRICAO, "
                                            "NCM, CFOP, UND, QNT_EST_VENDA) VALUES (?, ?, ?, 1, 'ITEM DA NOTA', '84099190', "
                                            "'5405', 'CAIXA', ?)");
            bench::ComandoApi alterar(c, t, "UPDATE TBPRODUTOS SET CUSTO = 1, PRECO = 2, MARGEM = 100, RELACAO = 1, "
                                            "QEMBALAGEM = 1, NCM = '84099190', CFOP = '5405', CSON = '102', UNCOMPRA = 'CAIXA', "
                                            "UNIDADE = 'UNIDADE', UNIDADE_C = 'CAIXA', UND = 'UN', UNDC = 'CX' WHERE COD = ?");
            bench::ComandoApi mapa(c, t, "SELECT FIRST 1 1 FROM TBENTRADAS_AX WHERE FORNECEDOR = '-' AND CODPRODUTO = ?");
            bench::ComandoApi novoMapa(c, t, "INSERT INTO TBENTRADAS_AX (FORNECEDOR, COD_PROD_FORN, CODPRODUTO, RELACAO) "
                                             "VALUES ('-', ?, ?, 1)");
            bench::ComandoApi item(c, t, "INSERT INTO TBENTRADASDET (COD, ENTRADA, PRODUTO, QUANT, VALOR, TOTAL, "
                                         "QNT_UND_VENDA, TIPO) VALUES ('000000', ?, ?, ?, 1, 1, ?, 'X')");
            for (std::size_t i = 0; i < g_itens.size(); ++i) {
                const QByteArray &produto = g_itens[i].first;
                const QByteArray &quant = g_itens[i].second;
                estagio.executar(t, {QByteArray::number(qulonglong(5000000 + i)), QByteArray::number(qulonglong(i + 1)), produto, quant});
                alterar.executar(t, {produto});
                if (mapa.executar(t, {produto}) == 0)
                    novoMapa.executar(t, {QByteArray::number(qulonglong(i + 1)), produto});
                item.executar(t, {entrada, produto, quant, quant});
            }
        }
        escrita += ms(inicio);
        inicio = std::chrono::steady_clock::now();
        bench::consultaPelaApi(c, t, "EXECUTE PROCEDURE PC_LANCA_ENTRADA_ESTOQUE(?)", {entrada});
        lancamento += ms(inicio);
        inicio = std::chrono::steady_clock::now();
        t.commit();
        commit += ms(inicio);
        state.PauseTiming();
        paginas += double(bench::paginasGravadas(c) - antes);
        const QString r = postado(c, QString::fromLatin1(entrada));
        desfazer(c, {QString::fromLatin1(entrada)}, QStringLiteral("-"), bench::codigoProduto(100000));
        state.ResumeTiming();
        if (r != g_postadoEsperado) {
            state.SkipWithError(qPrintable(QStringLiteral("postado %1, esperado %2").arg(r, g_postadoEsperado)));
            break;
        }
    }
    const double n = double(state.iterations());
    state.counters["escrita_ms"] = escrita / n;
    state.counters["lancar_ms"] = lancamento / n;
    state.counters["commit_ms"] = commit / n;
    state.counters["paginas"] = paginas / n;
}

// What a folder run posted into stock: its movements and their sum.
QString postadoDaPasta(fb::Conexao &c, const QStringList &entradas)
{
    fb::Transacao t(c, fb::OpcoesTransacao::leitura());
    fb::Comando q(t, QStringLiteral("SELECT COUNT(*), COALESCE(SUM(ENTRADA), 0) FROM TBESTOQUESDET WHERE MOVIMENTO = :E"));
    qint64 movimentos = 0;
    Decimal soma;
    for (const QString &e : entradas) {
        q.definir(QStringLiteral("E"), e);
        if (q.executarUmaLinha()) {
            movimentos += q.campo(0).inteiro();
            soma += q.campo(1).decimal();
        }
        q.fecharCursor();
    }
    return QStringLiteral("%1|%2").arg(movimentos).arg(soma.texto(3));
}

// The folder of 200 files, 10 of them bad: each file staged and saved in its own transaction, as
// the folder window runs them. The entries saved.
QStringList importarPasta(fb::Conexao &c, const ConfiguracaoProdutos &cfg)
{
    QStringList entradas;
    const fb::ReusoComandos reuso(c);
    ReservaCodigos reserva(c, blocosDaImportacao(g_arquivos.size()));
    for (const QString &a : g_arquivos) {
        const ResultadoArquivoNFe r = importarArquivoNFe(c, a, cfg);
        if (r.situacao == ResultadoArquivoNFe::Situacao::Importada)
            entradas << r.entradas;
    }
    return entradas;
}

// The baseline: the 190 good notes' writes through the client API, one transaction each (the
// note's quantity of 6 units, as the import posts it).
QStringList importarPastaPelaApi(fb::Conexao &c)
{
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
                                     "QNT_UND_VENDA, TIPO) VALUES ('000000', ?, '00000001', 6, 1, 6, 6, 'X')",
                               {entrada});
        bench::consultaPelaApi(c, t, "EXECUTE PROCEDURE PC_LANCA_ENTRADA_ESTOQUE(?)", {entrada});
        t.commit();
        entradas << QString::fromLatin1(entrada);
    }
    return entradas;
}

// The folder and its baseline in turn in each round (ours, bare, ours, bare...), so a busy machine
// weighs on both alike; each run's posting checked against the other's, then undone. Median
// milliseconds of each, the median of the rounds' ratios (target: at most 2), the highest round's,
// and the pages written per good note.
void PastaContraApi(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    const ConfiguracaoProdutos cfg = configuracao();
    const QString ultimo = bench::codigoProduto(100000);
    std::vector<double> nossa, base, razao;
    double paginasNossa = 0, paginasBase = 0;
    for (auto _ : state) {
        qint64 antes = bench::paginasGravadas(c);
        auto inicio = std::chrono::steady_clock::now();
        const QStringList entradas = importarPasta(c, cfg);
        nossa.push_back(ms(inicio));
        paginasNossa += double(bench::paginasGravadas(c) - antes);
        const QString postadoNossa = postadoDaPasta(c, entradas);
        desfazer(c, entradas, QStringLiteral("34128745000152"), ultimo);

        antes = bench::paginasGravadas(c);
        inicio = std::chrono::steady_clock::now();
        const QStringList entradasApi = importarPastaPelaApi(c);
        base.push_back(ms(inicio));
        paginasBase += double(bench::paginasGravadas(c) - antes);
        const QString postadoBase = postadoDaPasta(c, entradasApi);
        desfazer(c, entradasApi, QStringLiteral("-"), ultimo);
        razao.push_back(nossa.back() / base.back());

        if (entradas.size() != NotasDaPasta - ArquivosRuins || postadoNossa != postadoBase) {
            state.SkipWithError(qPrintable(QStringLiteral("%1 notas importadas, postado %2, esperado %3")
                                               .arg(entradas.size()).arg(postadoNossa, postadoBase)));
            break;
        }
    }
    const double n = double(state.iterations()) * (NotasDaPasta - ArquivosRuins);
    state.counters["pasta_ms"] = bench::mediana(nossa);
    state.counters["api_ms"] = bench::mediana(base);
    state.counters["pasta/api"] = bench::mediana(razao);
    state.counters["razao_max"] = razao.empty() ? 0.0 : *std::max_element(razao.begin(), razao.end());
    state.counters["paginas_nota"] = paginasNossa / n;
    state.counters["paginas_nota_api"] = paginasBase / n;
}

} // namespace

BENCHMARK(GravarNota990)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(GravarNota990Api)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3)->ReportAggregatesOnly(true);
BENCHMARK(PastaContraApi)->Unit(benchmark::kMillisecond)->Iterations(9)->UseRealTime();

CORVANTEL_BENCHMARK_MAIN(preparar)
