// The product register on a shop's years of data: 100,000 products and 1,000,000 stock movements
// (ten per product, interleaved as days of sales would leave them). Each search of the register,
// previous/next, a product load with its current stock (the window's own path: the row, the
// stock procedure, the fields), and a save of one changed column; the composition and grid
// windows opening, the older register's load and the grid generator's 60 variants.

#include "masterdata/regras/Produtos.h"
#include "masterdata/regras/Grades.h"
#include "masterdata/untCadGrade.h"
#include "masterdata/untCadProds.h"
#include "masterdata/untCadProdutos.h"
#include "masterdata/untComposicao.h"
#include "shell/untDados.h"
#include "ApoioBench.h"

#include <QFile>
#include <QLineEdit>
#include <QStandardItemModel>

#include <benchmark/benchmark.h>

namespace {

constexpr int NumProdutos = 100000;
constexpr int MovimentosPorProduto = 10;

QString g_banco;

QString codigo(int i) { return QString::number(i).rightJustified(8, u'0'); }

void preparar()
{
    g_banco = bench::copiaDoBanco(QStringLiteral("produtos.fdb"));
    bench::carregarProdutos(g_banco, NumProdutos, MovimentosPorProduto);
    fb::Conexao c(g_banco);
    {
        fb::Transacao t(c);
        t.executar(QStringLiteral("UPDATE TBCODIGOS2 SET COD = %1 WHERE TABELA = 'PRODUTOS'").arg(NumProdutos));
        t.executar(QStringLiteral("UPDATE TBOPCOES SET LEITORFIXO = 'N'"));
        t.commit();
    }
}

int g_i = 0;
int sorteado() { return 1 + (g_i++ * 7919) % NumProdutos; }

void PorBarras(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    for (auto _ : state)
        benchmark::DoNotOptimize(Produtos::porBarras(c, QString::number(7890000000000LL + sorteado())));
}

void PorReferenciaOuNumFab(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    for (auto _ : state)
        benchmark::DoNotOptimize(Produtos::porReferencia(c, QStringLiteral("F%1").arg(sorteado())));
}

void PorCodigoDeBalanca(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    for (auto _ : state)
        benchmark::DoNotOptimize(Produtos::porBalanca(c, QString::number(sorteado() % 9999 + 1)));
}

void AnteriorEProximo(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    for (auto _ : state) {
        const QString cod = codigo(sorteado());
        benchmark::DoNotOptimize(Produtos::anterior(c, cod));
        benchmark::DoNotOptimize(Produtos::proximo(c, cod));
    }
    state.SetLabel("os dois");
}

// The window's load: the row by PROD, its current stock, every field shown.
void CarregarNaJanelaComEstoque(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    TfrmCadProdutos janela(c);
    janela.caixa = QStringLiteral("001");
    janela.show();
    for (auto _ : state)
        janela.carregar(codigo(sorteado()));
    if (janela.edEstoque->text().isEmpty())
        state.SkipWithError("sem estoque");
}

// A save of one changed column, committed.
void GravarAlteracao(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString cod = codigo(sorteado());
        QVariantHash antiga;
        {
            fb::Transacao t(c, fb::OpcoesTransacao::leitura());
            fb::Comando q(t, QStringLiteral("SELECT * FROM TBPRODUTOS WHERE COD = :C"));
            q.definir(QStringLiteral("C"), cod);
            q.executarUmaLinha();
            for (int i = 0; i < q.colunas(); ++i)
                antiga.insert(q.nomeColuna(i), q.campo(i).nulo() ? QVariant() : q.campo(i).variante());
            t.commit();
        }
        QVariantHash nova = antiga;
        nova.insert(QStringLiteral("DESCRICAO"), QStringLiteral("ALTERADO %1").arg(++n));
        state.ResumeTiming();
        Produtos::alterar(c, antiga, nova);
    }
}

// A new product with its opening stock (its first movement), committed.
void GravarNovoComEstoque(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    ConfiguracaoProdutos cfg;
    cfg.cfopVenda = QStringLiteral("5102");
    for (auto _ : state) {
        QVariantHash l = padroesNovoProduto(cfg);
        // Drawn from the counter, as the register does: the grid's variants below draw after it.
        l.insert(QStringLiteral("COD"), gerarCodigo(c, QStringLiteral("produtos"), 8));
        l.insert(QStringLiteral("DESCRICAO"), QStringLiteral("NOVO"));
        l.insert(QStringLiteral("ESTUSO"), QVariant::fromValue(Decimal::deInteiro(5)));
        Produtos::inserir(c, l);
    }
}

// Baseline for the windows below: the bare client reading one product row and its stock.
void BaseLinhaEEstoque(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    for (auto _ : state) {
        fb::Transacao t(c, fb::OpcoesTransacao::leitura());
        fb::Comando q(t, QStringLiteral("SELECT * FROM TBPRODUTOS WHERE COD = :C"));
        q.definir(QStringLiteral("C"), codigo(sorteado()));
        benchmark::DoNotOptimize(q.executarUmaLinha());
        fb::Comando e(t, QStringLiteral("SELECT VAREJO FROM PC_PEGA_ESTOQUE(:C)"));
        e.definir(QStringLiteral("C"), codigo(sorteado()));
        benchmark::DoNotOptimize(e.executarUmaLinha());
        t.commit();
    }
}

// The composition window and the grid register open on one product, by its code.
void AbrirComposicao(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    for (auto _ : state) {
        TfrmComposicao j(c, codigo(sorteado()));
        benchmark::DoNotOptimize(j.qrDetalhes->rowCount());
    }
}

void AbrirCadastroDaGrade(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    for (auto _ : state) {
        TfrmCadGrade j(c, codigo(sorteado()));
        benchmark::DoNotOptimize(j.qrDetalhes->rowCount());
    }
}

// The older register loading a product with its stock in both units and its price history.
void CarregarNoCadastroAntigo(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    TfrmCadProds janela(c);
    janela.caixa = QStringLiteral("001");
    janela.show();
    for (auto _ : state)
        janela.carregar(codigo(sorteado()));
    if (janela.edEstoqueVarejo->text().isEmpty())
        state.SkipWithError("sem estoque");
}

// "Cadastrar Itens" of 60 variants of one model, committed.
void CadastrarItens60(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    const Tb006 modelo = lerTb006(c, codigo(4242));
    static int lote = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QStringList linhas;
        ++lote;
        for (int i = 0; i < 60; ++i)
            linhas << QStringLiteral("CAMISA COR %1 TAM %2 |99%3").arg(i / 6).arg(i % 6).arg(lote * 100 + i, 8, 10, QLatin1Char('0'));
        state.ResumeTiming();
        benchmark::DoNotOptimize(cadastrarVariantes(c, modelo, linhas, QStringLiteral("00000001")));
    }
}

} // namespace

BENCHMARK(PorBarras)->Unit(benchmark::kMillisecond);
BENCHMARK(PorReferenciaOuNumFab)->Unit(benchmark::kMillisecond);
BENCHMARK(PorCodigoDeBalanca)->Unit(benchmark::kMillisecond);
BENCHMARK(AnteriorEProximo)->Unit(benchmark::kMillisecond);
BENCHMARK(CarregarNaJanelaComEstoque)->Unit(benchmark::kMillisecond);
BENCHMARK(GravarAlteracao)->Unit(benchmark::kMillisecond);
BENCHMARK(GravarNovoComEstoque)->Unit(benchmark::kMillisecond);
BENCHMARK(BaseLinhaEEstoque)->Unit(benchmark::kMillisecond);
BENCHMARK(AbrirComposicao)->Unit(benchmark::kMillisecond);
BENCHMARK(AbrirCadastroDaGrade)->Unit(benchmark::kMillisecond);
BENCHMARK(CarregarNoCadastroAntigo)->Unit(benchmark::kMillisecond);
BENCHMARK(CadastrarItens60)->Unit(benchmark::kMillisecond);

CORVANTEL_BENCHMARK_MAIN(preparar)
