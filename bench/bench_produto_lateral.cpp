// The product register's side pages on years of data: 10,000 pictures of 30 KB in the auxiliary
// database, 500,000 cost items of 50,000 products and 1,000,000 stock-entry items (one product
// with 50,000 of them). Measured: loading one product into the pages (its picture read by
// product and shown, its cost items listed), the same with an auxiliary database of only 10
// pictures, the data layer alone, and "Listar entradas" for a common and for the busiest product.

#include "masterdata/PaginasProduto.h"
#include "platform/ModeloConsulta.h"
#include "ApoioBench.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int Fotos = 10000;
constexpr int ProdutosComCusto = 50000;
constexpr int Custos = 500000;
constexpr int Fornecedores = 2000;
constexpr int Entradas = 100000;
constexpr int ItensEntrada = 1000000;
const QString ProdutoMaisMovimentado = QStringLiteral("00000001"); // every 20th entry item

QString g_principal, g_auxGrande, g_auxPequeno;

QString codigo(int n) { return QString::number(n).rightJustified(8, u'0'); }

// The n-th product with a picture: every fifth product code (1, 6, 11, ...).
QString produtoComFoto(int n) { return codigo(n * 5 + 1); }

// A PNG of about 30 KB (noise does not compress), as shops' pictures weigh.
QByteArray foto30KB()
{
    QImage i(100, 100, QImage::Format_RGB888);
    QRandomGenerator r(20261212);
    for (int y = 0; y < i.height(); ++y)
        for (int x = 0; x < i.width(); ++x)
            i.setPixel(x, y, r.generate() & 0xFFFFFF);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    i.save(&b, "PNG");
    return bytes;
}

// One picture sent by the client, the others copied by the database from it.
void gerarFotos(const QString &banco, int quantas, const QByteArray &foto)
{
    fb::Conexao c(banco);
    gravarFotoProduto(c, produtoComFoto(0), foto);
    fb::Transacao t(c);
    t.executar(QStringLiteral("EXECUTE BLOCK AS\n"
                              "DECLARE I INTEGER = 1;\n"
                              "DECLARE B BLOB SUB_TYPE 0;\n"
                              "BEGIN\n"
                              "  SELECT IMG1 FROM TBPRODUTOS WHERE ID = (SELECT MIN(ID) FROM TBPRODUTOS) INTO :B;\n"
                              "  WHILE (I < %1) DO BEGIN\n"
                              "    INSERT INTO TBPRODUTOS (PRODUTO, IMG1) VALUES (LPAD(:I * 5 + 1, 8, '0'), :B);\n"
                              "    I = I + 1;\n"
                              "  END\n"
                              "END")
                   .arg(quantas));
    t.commit();
}

void preparar()
{
    QElapsedTimer relogio;
    relogio.start();
    g_principal = bench::copiaDoBanco(QStringLiteral("principal.fdb"), BancoTeste::modeloPrincipal());
    g_auxGrande = bench::copiaDoBanco(QStringLiteral("aux-10000.fdb"), BancoTeste::modeloAuxiliar());
    g_auxPequeno = bench::copiaDoBanco(QStringLiteral("aux-10.fdb"), BancoTeste::modeloAuxiliar());

    const QByteArray foto = foto30KB();
    gerarFotos(g_auxGrande, Fotos, foto);
    gerarFotos(g_auxPequeno, 10, foto);

    fb::Conexao c(g_principal);
    fb::Transacao t(c);
    // Cost items added over the years: a product's items lie far apart in the table.
    t.executar(QStringLiteral("EXECUTE BLOCK AS\n"
                              "DECLARE I INTEGER = 0;\n"
                              "BEGIN\n"
                              "  WHILE (I < %1) DO BEGIN\n"
                              "    INSERT INTO TBPRODCUSTO (PRODUTO, DESCRICAO, VALOR)\n"
                              "      VALUES (LPAD(MOD(:I, %2) + 1, 8, '0'), 'CUSTO ' || :I, (MOD(:I, 9999) + 1) / 100.00);\n"
                              "    I = I + 1;\n"
                              "  END\n"
                              "END")
                   .arg(Custos)
                   .arg(ProdutosComCusto));
    t.executar(QStringLiteral("EXECUTE BLOCK AS\n"
                              "DECLARE I INTEGER = 1;\n"
                              "BEGIN\n"
                              "  WHILE (I <= %1) DO BEGIN\n"
                              "    INSERT INTO TBFORN (COD, NOME) VALUES (LPAD(:I, 8, '0'), 'FORNECEDOR ' || :I);\n"
                              "    I = I + 1;\n"
                              "  END\n"
                              "  I = 0;\n"
                              "  WHILE (I < %2) DO BEGIN\n"
                              "    INSERT INTO TBENTRADAS (COD, DATA, FORNECEDOR)\n"
                              "      VALUES (LPAD(:I + 1, 6, '0'), DATEADD(:I / 50 DAY TO DATE '2020-01-01'),\n"
                              "              LPAD(MOD(:I, %1) + 1, 8, '0'));\n"
                              "    I = I + 1;\n"
                              "  END\n"
                              "END")
                   .arg(Fornecedores)
                   .arg(Entradas));
    t.executar(QStringLiteral("EXECUTE BLOCK AS\n"
                              "DECLARE I INTEGER = 0;\n"
                              "BEGIN\n"
                              "  WHILE (I < %1) DO BEGIN\n"
                              "    INSERT INTO TBENTRADASDET (COD, ENTRADA, DATA, PRODUTO, QUANT, TIPO)\n"
                              "      VALUES ('000000', LPAD(:I / 10 + 1, 6, '0'), DATEADD(:I / 500 DAY TO DATE '2020-01-01'),\n"
                              "              IIF(MOD(:I, 20) = 0, '00000001', LPAD(MOD(:I * 7919, %2) + 1, 8, '0')), 1, 'X');\n"
                              "    I = I + 1;\n"
                              "  END\n"
                              "END")
                   .arg(ItensEntrada)
                   .arg(ProdutosComCusto));
    t.commit();
    std::printf("Dados: %d fotos de %lld bytes, %d custos, %d itens de entrada, em %.1f s\n", Fotos,
                static_cast<long long>(foto.size()), Custos, ItensEntrada, relogio.elapsed() / 1000.0);
}

// A product loaded into the pages: its picture read by product and shown, its cost items listed.
void carregar(benchmark::State &state, const QString &aux, int fotos)
{
    fb::Conexao principal(g_principal);
    fb::Conexao auxiliar(aux);
    TPaginasProduto paginas(principal, auxiliar);
    int n = 0;
    for (auto _ : state) {
        paginas.carregarProduto(produtoComFoto(n++ % fotos));
        if (!paginas.mostraFoto() || paginas.qrCusto->rowCount() != Custos / ProdutosComCusto)
            state.SkipWithError("produto sem foto ou sem custos");
    }
    state.counters["fotos"] = fotos;
}
void CarregarProduto10000Fotos(benchmark::State &state) { carregar(state, g_auxGrande, Fotos); }
void CarregarProduto10Fotos(benchmark::State &state) { carregar(state, g_auxPequeno, 10); }

// The data layer alone: the picture's bytes and the cost items.
void LerFotoECustos10000Fotos(benchmark::State &state)
{
    fb::Conexao principal(g_principal);
    fb::Conexao auxiliar(g_auxGrande);
    int n = 0;
    for (auto _ : state) {
        const QString cod = produtoComFoto(n++ % Fotos);
        const auto foto = lerFotoProduto(auxiliar, cod);
        const auto custos = listarCustos(principal, cod);
        if (!foto || custos.empty())
            state.SkipWithError("produto sem foto ou sem custos");
        benchmark::DoNotOptimize(foto->img1.size() + custos.size());
    }
}

void LerFoto10000Fotos(benchmark::State &state)
{
    fb::Conexao auxiliar(g_auxGrande);
    int n = 0;
    for (auto _ : state) {
        const auto foto = lerFotoProduto(auxiliar, produtoComFoto(n++ % Fotos));
        if (!foto)
            state.SkipWithError("produto sem foto");
        benchmark::DoNotOptimize(foto->img1.size());
    }
}
void ListarCustos500000(benchmark::State &state)
{
    fb::Conexao principal(g_principal);
    int n = 0;
    for (auto _ : state) {
        const auto custos = listarCustos(principal, produtoComFoto(n++ % Fotos));
        benchmark::DoNotOptimize(custos.size());
    }
}

// "Listar entradas" on the pages, for `cod` already loaded.
void listarEntradas(benchmark::State &state, const QString &cod)
{
    fb::Conexao principal(g_principal);
    fb::Conexao auxiliar(g_auxPequeno);
    TPaginasProduto paginas(principal, auxiliar);
    paginas.carregarProduto(cod);
    for (auto _ : state) {
        paginas.SpeedButton9Click();
        if (paginas.qrEntradas->rowCount() != 10)
            state.SkipWithError("menos de 10 entradas");
    }
}
void ListarEntradasProdutoComum(benchmark::State &state) { listarEntradas(state, codigo(4242)); }
void ListarEntradasProduto50000Itens(benchmark::State &state) { listarEntradas(state, ProdutoMaisMovimentado); }

} // namespace

BENCHMARK(CarregarProduto10000Fotos)->Unit(benchmark::kMillisecond);
BENCHMARK(CarregarProduto10Fotos)->Unit(benchmark::kMillisecond);
BENCHMARK(LerFotoECustos10000Fotos)->Unit(benchmark::kMillisecond);
BENCHMARK(LerFoto10000Fotos)->Unit(benchmark::kMillisecond);
BENCHMARK(ListarCustos500000)->Unit(benchmark::kMillisecond);
BENCHMARK(ListarEntradasProdutoComum)->Unit(benchmark::kMillisecond);
BENCHMARK(ListarEntradasProduto50000Itens)->Unit(benchmark::kMillisecond);

CORVANTEL_BENCHMARK_MAIN(preparar)
