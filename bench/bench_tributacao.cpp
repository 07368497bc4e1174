// The product tax tools and the customer clean-up on a shop's years of data: 100,000 products with
// 1,000,000 stock movements and 50,000 customers. A one-word "Contém" filter matching 10,000
// products as the NCM tool shows it, "Aplicar à todos" on 5,000 listed products, a tax-rate save
// and move to the next product, and each clean-up pass with a tenth of the customers to change.
// Each has a bare-client baseline: the same statements without the windows and helpers.

#include "masterdata/regras/AliquotasNCM.h"
#include "masterdata/regras/LimpezaClientes.h"
#include "masterdata/untCadAlicotas.h"
#include "masterdata/untEditarNCM.h"
#include "platform/ModeloConsulta.h"
#include "ApoioBench.h"

#include <QLineEdit>

#include <benchmark/benchmark.h>

namespace {

constexpr int NumProdutos = 100000;
constexpr int NumClientes = 50000;

QString g_banco;

void preparar()
{
    g_banco = bench::copiaDoBanco(QStringLiteral("tributacao.fdb"));
    bench::carregarProdutos(g_banco, NumProdutos, 10);
    fb::Conexao c(g_banco);
    fb::Transacao t(c);
    // One product in ten is a shirt; one in twenty a pair of shorts.
    t.executar(QStringLiteral("UPDATE TBPRODUTOS SET DESCRICAO = 'CAMISA POLO ' || COD WHERE MOD(CAST(COD AS INTEGER), 10) = 0"));
    t.executar(QStringLiteral("UPDATE TBPRODUTOS SET DESCRICAO = 'BERMUDA ' || COD WHERE MOD(CAST(COD AS INTEGER), 20) = 1"));
    t.executar(QStringLiteral("INSERT INTO NCM (ID, NCMCOD, DESCRICAO) VALUES (1, '61051000', 'CAMISAS')"));
    t.executar(QStringLiteral("INSERT INTO NCM (ID, NCMCOD, DESCRICAO) VALUES (2, '62034200', 'BERMUDAS')"));
    bench::carregarClientes(t, NumClientes);
    t.commit();
}

const QString TextoFiltro = QStringLiteral("CAMISA");

// The list as the tool shows it: the statement opened and its first block read.
void FiltrarContem(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    const ConsultaNCM q = montarConsultaNCM({TextoFiltro, false, false, false});
    ModeloConsulta m;
    for (auto _ : state) {
        m.abrir(c, q.sql, q.parametros);
        benchmark::DoNotOptimize(m.rowCount());
    }
    m.buscarTudo();
    if (m.rowCount() != NumProdutos / 10)
        state.SkipWithError("filtro sem os 10.000 produtos");
}

// The same list read to its end: every one of the 10,000 products.
void FiltrarContemTudo(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    const ConsultaNCM q = montarConsultaNCM({TextoFiltro, false, false, false});
    ModeloConsulta m;
    for (auto _ : state) {
        m.abrir(c, q.sql, q.parametros);
        m.buscarTudo();
        benchmark::DoNotOptimize(m.rowCount());
    }
}

// Baseline: the bare client running the same statement and reading as many rows.
void BaseFiltrarContem(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    const ConsultaNCM q = montarConsultaNCM({TextoFiltro, false, false, false});
    ModeloConsulta m;
    const int bloco = m.tamanhoBloco();
    for (auto _ : state) {
        fb::Transacao t(c, fb::OpcoesTransacao::leitura());
        fb::Comando cmd(t, q.sql);
        cmd.definir(QStringLiteral("P1"), q.parametros.value(QStringLiteral("P1")).toString());
        cmd.executar();
        for (int i = 0; i < bloco && cmd.proximo(); ++i)
            benchmark::DoNotOptimize(cmd.campo(0).texto());
        cmd.fecharCursor();
        t.commit();
    }
}

// "Aplicar à todos" in the window on 5,000 listed products: the check, the writes, the list again.
void AplicarATodos(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    TfrmEditarNCM j(c);
    j.edDescricao->setText(QStringLiteral("BERMUDA"));
    j.btFiltrarClick();
    bool alterna = false;
    for (auto _ : state) {
        j.edNCM->setText(alterna ? QStringLiteral("61051000") : QStringLiteral("62034200"));
        alterna = !alterna;
        j.aplicar(TfrmEditarNCM::Aplicacao::Todos);
    }
    j.qrLista->buscarTudo();
    if (j.qrLista->rowCount() != NumProdutos / 20)
        state.SkipWithError("lista sem os 5.000 produtos");
}

// Baseline: one UPDATE of the same 5,000 rows by a condition, committed.
void BaseAplicarATodos(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    bool alterna = false;
    for (auto _ : state) {
        fb::Transacao t(c);
        fb::Comando u(t, QStringLiteral("UPDATE TBPRODUTOS SET NCM = :N WHERE DESCRICAO LIKE 'BERMUDA%'"));
        u.definir(QStringLiteral("N"), alterna ? QStringLiteral("61051000") : QStringLiteral("62034200"));
        alterna = !alterna;
        u.executar();
        t.commit();
    }
}

// A tax-rate save in the window and the move to the next product by code.
void GravarAlicotaEProximo(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    TfrmCadAlicotas j(c);
    j.show();
    j.edIcms->setText(QStringLiteral("17"));
    emit j.edIcms->textEdited(j.edIcms->text());
    int n = 0;
    for (auto _ : state) {
        j.edIcms->setText(QString::number(7 + n++ % 20));
        j.btGravarClick();
    }
    if (!j.editando())
        state.SkipWithError("a janela parou de editar");
}

// Baseline: the bare client updating one column of one product and reading the next one.
void BaseGravarAlicotaEProximo(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    int n = 0;
    for (auto _ : state) {
        const QString cod = QString::number(1 + n % NumProdutos).rightJustified(8, u'0');
        fb::Transacao t(c);
        fb::Comando u(t, QStringLiteral("UPDATE TBPRODUTOS SET ICMS = :I WHERE COD = :C"));
        u.definir(QStringLiteral("I"), 7 + n++ % 20).definir(QStringLiteral("C"), cod);
        u.executar();
        t.commit();
        fb::Transacao l(c, fb::OpcoesTransacao::leitura());
        fb::Comando p(l, QStringLiteral("SELECT COD, DESCRICAO, SIT_TRIBUTARIA, ICMS, ICMS_RED FROM TBPRODUTOS WHERE COD = "
                                        "(SELECT FIRST 1 COD FROM TBPRODUTOS WHERE COD > :C ORDER BY COD)"));
        p.definir(QStringLiteral("C"), cod);
        benchmark::DoNotOptimize(p.executarUmaLinha());
        l.commit();
    }
}

// One customer in ten with a masked CPF and an accented name, put back before each pass.
void sujarClientes(fb::Conexao &c)
{
    fb::Transacao t(c);
    t.executar(QStringLiteral("UPDATE TBCLIENTES SET CPF = '123.456.789-09', NOME = 'JOSÉ DA CONCEIÇÃO ' || COD "
                              "WHERE MOD(CAST(COD AS INTEGER), 10) = 0"));
    t.commit();
}

// One clean-up pass ("Ajustar CPF's" or "Remover Acentos") over the 50,000 customers.
void Limpeza(benchmark::State &state, ResultadoLimpeza (*passar)(fb::Conexao &))
{
    fb::Conexao c(g_banco);
    int alterados = 0;
    for (auto _ : state) {
        state.PauseTiming();
        sujarClientes(c);
        state.ResumeTiming();
        alterados = passar(c).alterados;
    }
    state.counters["alterados"] = alterados;
}

// Baseline: the bare client reading every customer in name order.
void BaseLerClientesPorNome(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    for (auto _ : state) {
        fb::Transacao t(c, fb::OpcoesTransacao::leitura());
        fb::Comando q(t, QStringLiteral("SELECT COD, NOME, CPF FROM TBCLIENTES ORDER BY NOME"));
        q.executar();
        while (q.proximo())
            benchmark::DoNotOptimize(q.campo(2).texto());
        t.commit();
    }
}

} // namespace

BENCHMARK(BaseFiltrarContem)->Unit(benchmark::kMillisecond);
BENCHMARK(FiltrarContem)->Unit(benchmark::kMillisecond);
BENCHMARK(FiltrarContemTudo)->Unit(benchmark::kMillisecond);
BENCHMARK(BaseAplicarATodos)->Unit(benchmark::kMillisecond);
BENCHMARK(AplicarATodos)->Unit(benchmark::kMillisecond);
BENCHMARK(BaseGravarAlicotaEProximo)->Unit(benchmark::kMillisecond);
BENCHMARK(GravarAlicotaEProximo)->Unit(benchmark::kMillisecond);
BENCHMARK(BaseLerClientesPorNome)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Limpeza, AjustarCpfs, &ajustarCpfs)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(Limpeza, RemoverAcentos, &removerAcentos)->Unit(benchmark::kMillisecond)->Iterations(5);

CORVANTEL_BENCHMARK_MAIN(preparar)
