// The customer and product reports on a shop's volume: 100,000 products with 1,000,000 stock
// movements (ten each, over a year), 50,000 customers in 200 neighbourhoods. The baseline is
// the bare client reading the products by description without their stock; beside the preview's
// first page, the bare client running the report's own statement and fetching a page's rows.
// Target: the preview's first page in < 300 ms for "Lista geral de produtos" and for every other
// report over the stock listings ("Posição de estoque - Totalizado", the physical count sheet, the
// stock at a date, the inactive products, a brand's products, the low-stock list), each checked
// against the procedure's first rows. No product of this shop is under its minimum, so the
// low-stock list's first page comes only after every product is read, on either path.

#include "finance/untRelCadastros.h"
#include "finance/untSeletoresRelatorio.h"
#include "platform/ModeloConsulta.h"
#include "platform/relatorio/Exportacao.h"
#include "platform/relatorio/Relatorio.h"
#include "platform/relatorio/Renderizador.h"
#include "PelaApi.h"

#include <QComboBox>

#include <benchmark/benchmark.h>

namespace {

constexpr int Produtos = 100000;
constexpr int MovimentosPorProduto = 10;
constexpr int Clientes = 50000;

QString g_banco;

void preparar()
{
    g_banco = bench::copiaDoBanco(QStringLiteral("relatorios.fdb"));
    fb::Conexao c(g_banco);
    {
        fb::Transacao t(c);
        t.executar(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
            "WHILE (I <= %1) DO BEGIN "
            "  INSERT INTO TBPRODUTOS (COD, DESCRICAO, REFERENCIA, UND, PRECO, CUSTO, ESTOQUEMIN, GRUPO, MARCA, ATIVO) "
            "  VALUES (LPAD(:I, 8, '0'), 'PRODUTO ' || MOD(:I * 7919, %1) || ' DESCRICAO', 'REF' || :I, 'UN', 10, 6, 20, "
            "    LPAD(MOD(:I, 50), 8, '0'), 'MARCA ' || MOD(:I, 300), IIF(MOD(:I, 20) = 0, 'N', 'S')); "
            "  I = I + 1; END END").arg(Produtos));
        // The movements as the balance trigger would leave them (loaded with it off, for speed).
        t.executar(QStringLiteral("ALTER TRIGGER TG_TBESTOQUESDET_SALDO INACTIVE"));
        t.commit();
    }
    {
        fb::Transacao t(c);
        t.executar(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE P INTEGER; DECLARE M INTEGER; BEGIN "
            "WHILE (I < %1) DO BEGIN "
            "  P = MOD(I, %2) + 1; M = I / %2; "
            "  INSERT INTO TBESTOQUESDET (ID, PRODUTO, DATA, ENTRADA, SAIDA, SALDOANTES, SALDO, ESTOQUE) "
            "  VALUES (:I + 1, LPAD(:P, 8, '0'), DATE '2025-01-01' + :M * 36, 5, 2, :M * 3, :M * 3 + 3, :M * 3 + 3); "
            "  I = I + 1; END END").arg(Produtos * MovimentosPorProduto).arg(Produtos));
        t.executar(QStringLiteral("ALTER TRIGGER TG_TBESTOQUESDET_SALDO ACTIVE"));
        t.executar(QStringLiteral("SET GENERATOR GEN_TBESTOQUESDET_ID TO %1").arg(Produtos * MovimentosPorProduto));
        t.executar(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
            "WHILE (I <= %1) DO BEGIN "
            "  INSERT INTO TBCLIENTES (COD, NOME, ENDERECO, BAIRRO, CPF, NASCIMENTO) "
            "  VALUES (LPAD(:I, 8, '0'), 'CLIENTE ' || :I, 'RUA ' || :I, IIF(MOD(:I, 97) = 0, NULL, 'BAIRRO ' || MOD(:I, 200)), "
            "    LPAD(:I * 7919, 11, '0'), DATE '1950-01-01' + MOD(:I * 37, 20000)); "
            "  I = I + 1; END END").arg(Clientes));
        t.commit();
    }
    {
        // The products' own stock, as the movement trigger keeps it: the newest balance.
        fb::Transacao t(c);
        t.executar(QStringLiteral("UPDATE TBPRODUTOS SET ESTUSO = %1, ESTOQUE = %1").arg(MovimentosPorProduto * 3));
        t.commit();
    }
    fb::Transacao t(c);
    t.executar(QStringLiteral("SET STATISTICS INDEX IX_TBESTOQUESDET_PRODUTO_D"));
    t.executar(QStringLiteral("SET STATISTICS INDEX IX_TBESTOQUESDET_PRODUTO_DATA"));
    t.commit();
}

fb::Conexao &conexao()
{
    static fb::Conexao c(g_banco);
    return c;
}

int contar(const QString &sql)
{
    fb::Transacao t(conexao(), fb::OpcoesTransacao::leitura());
    fb::Comando q(t, sql);
    const rel::Tabela tabela = rel::Tabela::deComando(q);
    t.commit();
    return tabela.linhas();
}

// Baseline: every product by description, without its stock, read whole by the bare client.
void Base_ProdutosSemEstoque(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(contar(QStringLiteral(
            "select COD, DESCRICAO, REFERENCIA, UND, PRECO FROM TBPRODUTOS WHERE ATIVO = 'S' ORDER BY DESCRICAO")));
}

// "Lista geral de produtos": the query and the first page laid out.
void ListaGeral_PrimeiraPagina(benchmark::State &state)
{
    for (auto _ : state) {
        TfrmRelProdSql r(conexao(), QStringLiteral("001"));
        const auto d = r.documento();
        benchmark::DoNotOptimize(d->pagina(0));
        if (r.dados()->linhas() != Produtos - Produtos / 20)
            state.SkipWithError("linhas erradas");
    }
}

// The rows a report reads first are the procedure's first rows, every column as the bare client
// gets them from `sql` (the report's own text with its parameters' values in place).
void conferirComProcedimento(benchmark::State &state, TfrmRelatorioBase &r, const char *sql)
{
    const auto d = r.documentoEmPartes();
    fb::Transacao t(conexao(), fb::OpcoesTransacao::leitura());
    fb::Comando q(t, QString::fromLatin1(sql));
    q.executar();
    const rel::Tabela &lidas = *r.dados();
    if (lidas.linhas() == 0)
        state.SkipWithError("nenhuma linha lida");
    for (int l = 0; l < lidas.linhas() && q.proximo(); ++l)
        for (const QString &c : lidas.colunas())
            if (lidas.valor(l, c) != q[c].variante())
                state.SkipWithError("linhas diferentes das do procedimento");
    q.fecharCursor();
    t.commit();
    d->cancelar();
}

// The preview of "Lista geral de produtos": its first page on screen while the rest is still to be
// read (closed then, as a user who saw what was wanted). Target: < 300 ms.
void ListaGeral_PrimeiraPaginaEmPartes(benchmark::State &state)
{
    int linhasLidas = 0;
    for (auto _ : state) {
        TfrmRelProdSql r(conexao(), QStringLiteral("001"));
        const auto d = r.documentoEmPartes();
        const QImage img = rel::imagemDaPagina(d->pagina(0), 96);
        benchmark::DoNotOptimize(img.constBits());
        linhasLidas = r.dados()->linhas();
        d->cancelar();
    }
    state.counters["linhas_lidas"] = linhasLidas;
    TfrmRelProdSql r(conexao(), QStringLiteral("001"));
    conferirComProcedimento(state, r, "select * from PC_ESTOQUES_GERAL ORDER BY DESCRICAO");
}

// Baseline of the first page: the bare client runs the same query and fetches a page's rows
// (60, more than an A4 page holds).
void Base_PrimeiraPaginaEstoques(benchmark::State &state)
{
    for (auto _ : state) {
        fb::Transacao t(conexao(), fb::OpcoesTransacao::leitura());
        benchmark::DoNotOptimize(bench::executarNaApi(conexao(), t, "select * from PC_ESTOQUES_GERAL ORDER BY DESCRICAO", 60));
        t.commit();
    }
}

// The same, on the statement the report runs (the products off the description index).
void Base_PrimeiraPaginaEstoquesEmOrdem(benchmark::State &state)
{
    const QByteArray sql = produtosEmOrdem(QStringLiteral("select * from PC_ESTOQUES_GERAL ORDER BY DESCRICAO")).toUtf8();
    for (auto _ : state) {
        fb::Transacao t(conexao(), fb::OpcoesTransacao::leitura());
        benchmark::DoNotOptimize(bench::executarNaApi(conexao(), t, sql, 60));
        t.commit();
    }
}

// "Posição de estoque - Totalizado": the query and the first page laid out.
void Inventario_PrimeiraPagina(benchmark::State &state)
{
    for (auto _ : state) {
        TfrmRelInventario r(conexao(), QStringLiteral("001"));
        benchmark::DoNotOptimize(r.documento()->pagina(0));
    }
}

// The other reports over the stock listings, each as its launcher sets it, and its text as the bare
// client runs it (the values of its parameters in place).
struct RelatorioEstoque {
    const char *nome;
    std::unique_ptr<RelatorioLancado> (*criar)();
    const char *sql;
};
const RelatorioEstoque RelatoriosEstoque[] = {
    {"PosicaoTotalizado",
     [] { return std::unique_ptr<RelatorioLancado>(new TfrmRelInventario(conexao(), QStringLiteral("001"))); },
     "select * FROM PC_EST_GERAL_INVENT where estoque >=0 ORDER BY DESCRICAO"},
    {"InventarioFisico",
     [] { return std::unique_ptr<RelatorioLancado>(new TfrmRelEstoquepreco(conexao(), QStringLiteral("001"))); },
     "select * FROM PC_EST_GERAL_INVENT where estoque >=0 ORDER BY DESCRICAO"},
    {"EstoqueNaData",
     [] {
         auto r = std::make_unique<TfrmRelEstoqueData>(conexao(), QStringLiteral("001"));
         r->definirParametro(QStringLiteral("qrPadrao"), QStringLiteral("DT"), QDate(2025, 6, 15));
         return std::unique_ptr<RelatorioLancado>(std::move(r));
     },
     "select * FROM PC_ESTOQUES_DATA('2025-06-15') where estoque > 0 ORDER BY DESCRICAO"},
    {"Inativos",
     [] {
         auto r = std::make_unique<TfrmRelProdSql>(conexao(), QStringLiteral("001"));
         r->qrPadrao = QStringLiteral("select * from PC_ESTOQUES_GERAL_INATIVO ORDER BY DESCRICAO");
         return std::unique_ptr<RelatorioLancado>(std::move(r));
     },
     "select * from PC_ESTOQUES_GERAL_INATIVO ORDER BY DESCRICAO"},
    {"Marca",
     [] {
         auto r = std::make_unique<TfrmRelProdutosMarca>(conexao(), QStringLiteral("001"));
         r->usarAlternativa(SlotSql::ModifySQL);
         r->definirParametro(QStringLiteral("qrPadrao"), QStringLiteral("marca"), QStringLiteral("MARCA 1%"));
         return std::unique_ptr<RelatorioLancado>(std::move(r));
     },
     "select * from PC_ESTOQUES_GERAL where marca like 'MARCA 1%' Order By DESCRICAO"},
    // No product of this shop is under its minimum: page 1 comes after every product is read.
    {"EstoqueBaixo",
     [] {
         auto r = std::make_unique<TfrmRelProdutos>(conexao(), QStringLiteral("001"));
         r->usarAlternativa(SlotSql::ModifySQL);
         return std::unique_ptr<RelatorioLancado>(std::move(r));
     },
     "select * from PC_ESTOQUES_GERAL WHERE ESTOQUE <= ESTOQUEMIN Order By DESCRICAO"},
};

// The preview's first page of each (range(0): its place above), closed then. Target: < 300 ms.
void Estoque_PrimeiraPaginaEmPartes(benchmark::State &state)
{
    const RelatorioEstoque &caso = RelatoriosEstoque[state.range(0)];
    state.SetLabel(caso.nome);
    for (auto _ : state) {
        const auto r = caso.criar();
        const auto d = r->documentoEmPartes();
        const QImage img = rel::imagemDaPagina(d->pagina(0), 96);
        benchmark::DoNotOptimize(img.constBits());
        d->cancelar();
    }
    if (std::string_view(caso.nome) != "EstoqueBaixo") {
        const auto r = caso.criar();
        conferirComProcedimento(state, *r, caso.sql);
    }
}

// Its baseline: the bare client runs the report's statement and fetches a page's rows.
void Base_EstoquePrimeiraPagina(benchmark::State &state)
{
    const RelatorioEstoque &caso = RelatoriosEstoque[state.range(0)];
    state.SetLabel(caso.nome);
    const QByteArray sql = produtosEmOrdem(QString::fromLatin1(caso.sql)).toUtf8();
    for (auto _ : state) {
        fb::Transacao t(conexao(), fb::OpcoesTransacao::leitura());
        benchmark::DoNotOptimize(bench::executarNaApi(conexao(), t, sql, 60));
        t.commit();
    }
}

// The whole list to PDF.
void ListaGeral_Pdf(benchmark::State &state)
{
    for (auto _ : state) {
        TfrmRelProdSql r(conexao(), QStringLiteral("001"));
        rel::exportar(*r.documento(), rel::FormatoExportacao::Pdf, bench::pasta().filePath(QStringLiteral("lista.pdf")));
    }
}

// The stock of every product at a date (the report's query, read whole).
void EstoqueNaData(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(contar(QStringLiteral(
            "select * FROM PC_ESTOQUES_DATA('2025-06-15') where estoque > 0 ORDER BY DESCRICAO")));
}

// The stock at an early date (two of each product's ten movements on or before it) and at a
// recent one (nine), the whole document as printing, the PDF and the page count need it, in
// interleaved rounds beside the bare client's best way to the same rows: the products by
// description with either the sum of the movements up to the date or their current balance and
// the movements after it, each summed by product in one pass; the best of the two is the
// baseline. Also the preview read to its last page (its first page off the statement, the rest
// from the whole read), the procedure read whole and the preview's first page. Targets: the
// document within 1.2x of the baseline, the first page under 20 ms.
void EstoqueNaData_DocumentoInteiro(benchmark::State &state)
{
    const QDate data = state.range(0) == 0 ? QDate(2025, 2, 15) : QDate(2025, 10, 15);
    state.SetLabel(state.range(0) == 0 ? "data antiga" : "data recente");
    const QByteArray dia = data.toString(Qt::ISODate).toLatin1();
    const QByteArray produtos = "SELECT COD, BARRAS, DESCRICAO, CUSTO, MARGEM, PRECO, UND, ESTUSO FROM TBPRODUTOS ORDER BY DESCRICAO";
    const QByteArray ateAData = "SELECT E.PRODUTO, SUM(COALESCE(E.ENTRADA, 0) - COALESCE(E.SAIDA, 0)) FROM TBESTOQUESDET E "
                                "WHERE E.DATA <= DATE '" + dia + "' GROUP BY E.PRODUTO";
    const QByteArray depois = "SELECT E.PRODUTO, SUM(COALESCE(E.ENTRADA, 0) - COALESCE(E.SAIDA, 0)) FROM TBESTOQUESDET E "
                              "WHERE E.DATA > DATE '" + dia + "' GROUP BY E.PRODUTO";
    const QByteArray procedimento = "select * FROM PC_ESTOQUES_DATA('" + dia + "') where estoque > 0 ORDER BY DESCRICAO";
    const auto relatorio = [&] {
        auto r = std::make_unique<TfrmRelEstoqueData>(conexao(), QStringLiteral("001"));
        r->definirParametro(QStringLiteral("qrPadrao"), QStringLiteral("DT"), data);
        return r;
    };
    const auto bare = [&](std::initializer_list<const QByteArray *> sqls) {
        fb::Transacao t(conexao(), fb::OpcoesTransacao::leitura());
        for (const QByteArray *sql : sqls)
            bench::executarNaApi(conexao(), t, *sql);
        t.commit();
    };
    bench::Rodadas rodadas("melhor_cliente_nu");
    int paginas = 0, paginasVisualizacao = 0, linhas = 0, linhasProcedimento = 0;
    for (auto _ : state) {
        rodadas.medir("cliente_nu_soma_ate_a_data", [&] { bare({&produtos, &ateAData}); });
        rodadas.medir("cliente_nu_saldo_menos_depois", [&] { bare({&produtos, &depois}); });
        rodadas.anotar("melhor_cliente_nu", std::min(rodadas.ultimo("cliente_nu_soma_ate_a_data"),
                                                     rodadas.ultimo("cliente_nu_saldo_menos_depois")));
        rodadas.medir("documento_inteiro", [&] {
            const auto r = relatorio();
            const auto d = r->documento();
            paginas = d->paginas();
            linhas = r->dados()->linhas();
        });
        rodadas.medir("visualizacao_inteira", [&] {
            const auto r = relatorio();
            const auto d = r->documentoEmPartes();
            paginasVisualizacao = d->paginas();
        });
        rodadas.medir("procedimento", [&] {
            fb::Transacao t(conexao(), fb::OpcoesTransacao::leitura());
            linhasProcedimento = bench::executarNaApi(conexao(), t, procedimento);
            t.commit();
        });
        rodadas.medir("primeira_pagina", [&] {
            const auto r = relatorio();
            const auto d = r->documentoEmPartes();
            benchmark::DoNotOptimize(d->pagina(0));
            d->cancelar();
        });
        if (linhas != linhasProcedimento || linhas == 0 || paginasVisualizacao != paginas) {
            state.SkipWithError("linhas diferentes das do procedimento");
            break;
        }
    }
    rodadas.publicar(state);
    state.counters["paginas"] = paginas;
    state.counters["linhas"] = linhas;
}

void SeletorBairros(benchmark::State &state)
{
    for (auto _ : state) {
        TfrmBairros j(conexao());
        if (j.qrPadrao->rowCount() == 0)
            state.SkipWithError("sem bairros");
    }
}

// A month chosen: the grid re-read and its first rows shown (range(0) = 1: every row read).
void AniversariantesDoMes(benchmark::State &state)
{
    TFrmAniversario j(conexao());
    int mes = 0;
    for (auto _ : state) {
        j.cbMes->setCurrentIndex(++mes % 12); // re-reads the grid
        if (state.range(0))
            j.qrPadrao->buscarTudo();
    }
}

BENCHMARK(Base_ProdutosSemEstoque)->Unit(benchmark::kMillisecond);
BENCHMARK(ListaGeral_PrimeiraPagina)->Unit(benchmark::kMillisecond);
BENCHMARK(Base_PrimeiraPaginaEstoques)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(Base_PrimeiraPaginaEstoquesEmOrdem)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(ListaGeral_PrimeiraPaginaEmPartes)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(Inventario_PrimeiraPagina)->Unit(benchmark::kMillisecond);
BENCHMARK(Base_EstoquePrimeiraPagina)->DenseRange(0, std::size(RelatoriosEstoque) - 1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(Estoque_PrimeiraPaginaEmPartes)->DenseRange(0, std::size(RelatoriosEstoque) - 1)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(EstoqueNaData)->Unit(benchmark::kMillisecond);
BENCHMARK(ListaGeral_Pdf)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(EstoqueNaData_DocumentoInteiro)->Arg(0)->Arg(1)->Iterations(9)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(SeletorBairros)->Unit(benchmark::kMillisecond);
BENCHMARK(AniversariantesDoMes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

CORVANTEL_BENCHMARK_MAIN(preparar)
