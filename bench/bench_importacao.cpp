// The set-up imports on a shop's volume: 100,000 products of the older generation's Paradox
// table, each with its opening stock movement, and 500,000 credit instalments. The sources are
// written with the rows of the shared shop generator (BancoLoja.h: product i "PRODUTO DE TESTE i",
// barcode 7890000000000 + i, reference "R" i; instalment i of customer 1 + i mod customers).
// Each round imports into a fresh copy of the installed database. Baseline of the same run: the
// same rows written by the bare client (one prepared INSERT, the movement through its trigger),
// with no source read, no savepoint and no per-row check: the products' import within 1.5x of it.
// The peak resident memory of the instalment import is reported at 10,000 and at 500,000 rows.

#include "ApoioBench.h"
#include "dataimport/regras/ImportarDados.h"
#include "support/TabelasFonte.h"

#include <QDir>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

constexpr int Produtos = 100000;
constexpr int Clientes = 50000;
constexpr int ParcelasGrande = 500000;
constexpr int ParcelasPequena = 10000;

QString g_pastaProdutos, g_pastaParcelasGrande, g_pastaParcelasPequena;
QString g_modeloComClientes;

QString pastaNova(const QString &nome)
{
    QDir(bench::pasta().path()).mkpath(nome);
    return bench::pasta().filePath(nome);
}

void escreverParcelas(const QString &pasta, int quantas)
{
    std::vector<LinhaFonte> linhas;
    linhas.reserve(size_t(quantas));
    const QDate base(2022, 1, 1);
    for (int i = 1; i <= quantas; ++i) {
        const bool pago = i % 8 != 0;
        const QDate venc = base.addDays(i % 900);
        linhas.push_back({QString::number(i).rightJustified(7, u'0'), QString::number(1 + i % Clientes).rightJustified(6, u'0'),
                          venc.addDays(-30), venc, pago ? QVariant(venc) : QVariant(), 50.0 + i % 200 / 4.0, "CARNE",
                          pago, i % 97 == 0, pago ? 50.0 + i % 200 / 4.0 : 0.0, 0.0});
    }
    escreverParadox(pasta, QStringLiteral("ContR.DB"),
                    {{"MOV", 'A', 7}, {"COD_CLIENTE", 'A', 6}, {"DATA_MOV", 'D'}, {"VENCIMENTO", 'D'}, {"PAGAMENTO", 'D'},
                     {"VALOR", '$'}, {"TIPO_PROM", 'A', 15}, {"PAGO", 'L'}, {"SPF", 'L'}, {"Vpago", '$'}, {"VJuros", '$'}},
                    linhas);
}

void preparar()
{
    QElapsedTimer relogio;
    relogio.start();
    g_pastaProdutos = pastaNova(QStringLiteral("produtos"));
    std::vector<LinhaFonte> linhas;
    linhas.reserve(Produtos);
    for (int i = 1; i <= Produtos; ++i)
        linhas.push_back({QStringLiteral("00000") + QString::number(i).rightJustified(8, u'0') + u'0',
                          QStringLiteral("PRODUTO DE TESTE %1").arg(i), "UNIDADE", 1 + i % 40, 2, 5.0 + i % 45,
                          10.0 + i % 90, QString(), 100.0, QString::number(7890000000000LL + i),
                          QStringLiteral("R%1").arg(i), QStringLiteral("F%1").arg(i), QString()});
    escreverParadox(g_pastaProdutos, QStringLiteral("Produtos.DB"),
                    {{"COD_PROD", 'A', 14}, {"DESCRICAO", 'A', 50}, {"UND_VEND", 'A', 10}, {"EST_UND_VEND", 'N'},
                     {"EST_BAIXO", 'N'}, {"PRECO_COMP", '$'}, {"PRECO_VENDA", '$'}, {"DESC_ABREV", 'A', 33}, {"LUCRO", 'N'},
                     {"BARCODE", 'A', 14}, {"REFERENCIA", 'A', 15}, {"NFAB", 'A', 25}, {"GRUPO", 'A', 20}},
                    linhas);
    std::fprintf(stderr, "fontes escritas em %.1f s\n", relogio.elapsed() / 1000.0);
}

// The instalments' sources and the database with their customers, made before the first
// benchmark that reads them (a run of the products alone skips them).
void prepararParcelas()
{
    if (!g_modeloComClientes.isEmpty())
        return;
    QElapsedTimer relogio;
    relogio.start();
    g_pastaParcelasGrande = pastaNova(QStringLiteral("parcelas500k"));
    escreverParcelas(g_pastaParcelasGrande, ParcelasGrande);
    g_pastaParcelasPequena = pastaNova(QStringLiteral("parcelas10k"));
    escreverParcelas(g_pastaParcelasPequena, ParcelasPequena);
    g_modeloComClientes = bench::copiaDoBanco(QStringLiteral("modelo_clientes.fdb"));
    fb::Conexao c(g_modeloComClientes);
    fb::Transacao t(c);
    bench::carregarClientes(t, Clientes);
    t.commit();
    std::fprintf(stderr, "parcelas escritas em %.1f s\n", relogio.elapsed() / 1000.0);
}

// A fresh database for one round.
QString bancoNovo(const QString &modelo = BancoTeste::modeloPrincipal())
{
    static int n = 0;
    const QString nome = QStringLiteral("rodada%1.fdb").arg(++n);
    QFile::remove(bench::pasta().filePath(nome));
    return bench::copiaDoBanco(nome, modelo);
}

void BM_ImportarProdutos100k(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const QString banco = bancoNovo();
        fb::Conexao c(banco);
        state.ResumeTiming();
        const ResultadoImportacao r = ImportarDados::produtos(c, g_pastaProdutos, {});
        if (r.importados != Produtos)
            state.SkipWithError("produtos faltando");
    }
}

// The source read alone: every field of every row of the products' table.
void BM_LerProdutos100k(benchmark::State &state)
{
    for (auto _ : state) {
        auto tabela = abrirTabelaDesktop(g_pastaProdutos, QStringLiteral("Produtos.DB"));
        std::size_t n = 0;
        while (tabela->proxima())
            for (int i = 0; i < int(tabela->campos().size()); ++i)
                n += tabela->valor(i).texto().size();
        benchmark::DoNotOptimize(n);
    }
}

// The bare client: the same products and their opening movements, one prepared statement each.
void gravarProdutosBase(fb::Conexao &c)
{
    fb::Transacao t(c);
    fb::Comando p(t, QStringLiteral("INSERT INTO TBPRODUTOS (COD, DESCRICAO, UNIDADE, UNIDADE_C, ESTOQUE, ESTUSO, "
                                    "ESTOQUEMIN, CUSTO, CUSTO_C, PRECO, PRECOPOM, PRECO_C, MARGEM, MARGEM_C, BARRAS, "
                                    "REFERENCIA, NUMFAB, RELACAO, UND, UNDC) VALUES (:COD, :D, 'UNIDADE', 'UNIDADE', :E, "
                                    ":E, 2, :C, :C, :P, :P, :P, 100, 100, :B, :R, :F, 1, 'UN', 'UN')"));
    fb::Comando m(t, QStringLiteral("INSERT INTO TBESTOQUESDET (LOJA, PRODUTO, MOVIMENTO, DATA, HORA, ENTRADA, SAIDA, "
                                    "HISTORICO, MD5) VALUES ('00000000', :COD, '00000000', CURRENT_DATE, CURRENT_TIME, "
                                    ":E, 0, 'LANCAMENTO ESTOQUE - GRADE', 0)"));
    for (int i = 1; i <= Produtos; ++i) {
        const QString cod = QString::number(i).rightJustified(8, u'0');
        const Decimal e = Decimal::deInteiro(1 + i % 40);
        p.definir(QStringLiteral("COD"), cod)
            .definir(QStringLiteral("D"), QStringLiteral("PRODUTO DE TESTE %1").arg(i))
            .definir(QStringLiteral("E"), e)
            .definir(QStringLiteral("C"), Decimal::deInteiro(5 + i % 45))
            .definir(QStringLiteral("P"), Decimal::deInteiro(10 + i % 90))
            .definir(QStringLiteral("B"), QString::number(7890000000000LL + i))
            .definir(QStringLiteral("R"), QStringLiteral("R%1").arg(i))
            .definir(QStringLiteral("F"), QStringLiteral("F%1").arg(i));
        p.executar();
        m.definir(QStringLiteral("COD"), cod).definir(QStringLiteral("E"), e);
        m.executar();
        if (i % 1000 == 0) {
            t.commit();
            t.iniciar();
        }
    }
    t.commit();
}

void BM_ProdutosBase100k(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const QString banco = bancoNovo();
        fb::Conexao c(banco);
        state.ResumeTiming();
        gravarProdutosBase(c);
    }
}

// The products' import and the bare writes in turn, each round on fresh databases: medians and
// the median of the rounds' ratios (target: at most 1.5).
void ProdutosContraBase(benchmark::State &state)
{
    bench::Rodadas rodadas("base");
    for (auto _ : state) {
        const QString bancoImportacao = bancoNovo(), bancoBase = bancoNovo();
        fb::Conexao ci(bancoImportacao), cb(bancoBase);
        int importados = 0;
        rodadas.medir("importacao", [&] { importados = ImportarDados::produtos(ci, g_pastaProdutos, {}).importados; });
        rodadas.medir("base", [&] { gravarProdutosBase(cb); });
        if (importados != Produtos) {
            state.SkipWithError("produtos faltando");
            break;
        }
    }
    rodadas.publicar(state);
}

// Peak resident memory of the run, and how far it rose above what the process held before it.
void importarParcelas(benchmark::State &state, const QString &pasta, int quantas)
{
    double pico = 0, acrescimo = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString banco = bancoNovo(g_modeloComClientes);
        fb::Conexao c(banco);
        bench::zerarPicoMemoria();
        const double antes = bench::residenteMB();
        state.ResumeTiming();
        const ResultadoImportacao r = ImportarDados::crediario(c, pasta, {});
        state.PauseTiming();
        pico = std::max(pico, bench::picoMemoriaMB());
        acrescimo = std::max(acrescimo, bench::picoMemoriaMB() - antes);
        if (r.importados != quantas)
            state.SkipWithError("parcelas faltando");
        state.ResumeTiming();
    }
    state.counters["picoMB"] = pico;
    state.counters["acrescimoMB"] = acrescimo;
}

void BM_ImportarParcelas10k(benchmark::State &state)
{
    prepararParcelas();
    importarParcelas(state, g_pastaParcelasPequena, ParcelasPequena);
}
void BM_ImportarParcelas500k(benchmark::State &state)
{
    prepararParcelas();
    importarParcelas(state, g_pastaParcelasGrande, ParcelasGrande);
}

void BM_ParcelasBase500k(benchmark::State &state)
{
    prepararParcelas();
    for (auto _ : state) {
        state.PauseTiming();
        const QString banco = bancoNovo(g_modeloComClientes);
        fb::Conexao c(banco);
        state.ResumeTiming();
        fb::Transacao t(c);
        fb::Comando p(t, QStringLiteral("INSERT INTO TBCREDIARIO (COD, CLIENTE, DATA, VALOR, VENCIMENTO, VALORPAGO, JUROS, "
                                        "DATAPAGAMENTO, DOCUMENTO, ATRAZO, COMISSAO, NUMERODOC, CCUSTO, VENDEDOR, HISTORICO, "
                                        "COMISSAOPAGO, PARCIAL, PAGO, NEGATIVADO) VALUES (:COD, :CLI, :DT, :V, :VENC, :VP, 0, "
                                        ":DP, 'CARNE', 0, 0, '00000000', '00000000', '00000000', 'COMPRA PARCELADA', 'S', 'N', "
                                        ":PAGO, :NEG)"));
        const QDate base(2022, 1, 1);
        for (int i = 1; i <= ParcelasGrande; ++i) {
            const bool pago = i % 8 != 0;
            const QDate venc = base.addDays(i % 900);
            const Decimal v = Decimal::deDouble(50.0 + i % 200 / 4.0, 2);
            p.definir(QStringLiteral("COD"), QString::number(i).rightJustified(8, u'0'))
                .definir(QStringLiteral("CLI"), QString::number(1 + i % Clientes).rightJustified(8, u'0'))
                .definir(QStringLiteral("DT"), venc.addDays(-30))
                .definir(QStringLiteral("V"), v)
                .definir(QStringLiteral("VENC"), venc)
                .definir(QStringLiteral("VP"), pago ? v : Decimal())
                .definir(QStringLiteral("DP"), pago ? QVariant(venc) : QVariant())
                .definir(QStringLiteral("PAGO"), pago ? QStringLiteral("S") : QStringLiteral("N"))
                .definir(QStringLiteral("NEG"), i % 97 == 0 ? QStringLiteral("S") : QStringLiteral("N"));
            p.executar();
            if (i % 1000 == 0) {
                t.commit();
                t.iniciar();
            }
        }
        t.commit();
    }
}

} // namespace

BENCHMARK(BM_ImportarProdutos100k)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_LerProdutos100k)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ProdutosBase100k)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(ProdutosContraBase)->Unit(benchmark::kSecond)->Iterations(7)->UseRealTime();
BENCHMARK(BM_ImportarParcelas10k)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_ImportarParcelas500k)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
BENCHMARK(BM_ParcelasBase500k)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

CORVANTEL_BENCHMARK_MAIN(preparar)
