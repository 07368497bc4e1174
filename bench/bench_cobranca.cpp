// The collection control and the reversals on a shop's volume: 50,000 customers, 500,000
// instalments (60,000 open, 20,000 of them late), 2,000 customers on the collection list. The
// bare-client baseline reads one instalment by its key.

#include "ApoioBench.h"
#include "credit/regras/Cobranca.h"
#include "credit/regras/EstornoParcela.h"
#include "credit/GradeCobranca.h"
#include "credit/untContCobranca.h"
#include "platform/ModeloConsulta.h"
#include "shell/GradeSombreada.h"

#include <QSpinBox>

#include <benchmark/benchmark.h>

namespace {

constexpr int Clientes = 50000;
constexpr int Parcelas = 500000;
constexpr int Abertas = 60000;
constexpr int Atrasadas = 20000;
constexpr int NaLista = 2000;

QString g_banco;

void preparar()
{
    g_banco = bench::copiaDoBanco(QStringLiteral("cobranca.fdb"));
    fb::Conexao c(g_banco);
    fb::Transacao t(c);
    t.executar(QStringLiteral("UPDATE TBOPCOESGERAIS SET JUROSDIARIO = 0.33"));
    t.executar(QStringLiteral("UPDATE OR INSERT INTO TBOPCOES (CAIXA) VALUES ('001') MATCHING (CAIXA)"));
    bench::carregarClientes(t, Clientes);
    // The first 20,000 open instalments are 1 to 150 days late, the next 40,000 fall due in the
    // coming months; the rest were paid on a date of the last two years.
    t.executar(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE PAGO CHAR(1); DECLARE VENC DATE; BEGIN "
        "WHILE (I <= %1) DO BEGIN "
        "  PAGO = IIF(I <= %2, 'N', 'S'); "
        "  IF (I <= %3) THEN VENC = CURRENT_DATE - 1 - MOD(I, 150); "
        "  ELSE IF (I <= %2) THEN VENC = CURRENT_DATE + MOD(I, 300); "
        "  ELSE VENC = CURRENT_DATE - MOD(I, 730); "
        "  INSERT INTO TBCREDIARIO (COD, CLIENTE, DATA, VALOR, VENCIMENTO, DOCUMENTO, HISTORICO, PAGO, VALORPAGO, "
        "    DATAPAGAMENTO) "
        "  VALUES (LPAD(:I, 8, '0'), LPAD(MOD(:I, %4) + 1, 8, '0'), :VENC - 30, 100 + MOD(:I, 97), :VENC, "
        "    'CREDIARIO', 'VENDA ' || :I, :PAGO, IIF(:PAGO = 'S', 100 + MOD(:I, 97), NULL), "
        "    IIF(:PAGO = 'S', :VENC, NULL)); "
        "  I = I + 1; END END")
                  .arg(Parcelas).arg(Abertas).arg(Atrasadas).arg(Clientes));
    t.executar(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
        "WHILE (I <= %1) DO BEGIN "
        "  INSERT INTO TBCOBRANCA (COD, CLIENTE) VALUES (LPAD(:I, 8, '0'), LPAD(:I, 8, '0')); "
        "  I = I + 1; END END").arg(NaLista));
    t.executar(QStringLiteral("UPDATE TBCODIGOS2 SET COD = %1 WHERE TABELA = 'COBRANCA'").arg(NaLista));
    t.commit();
}

// Baseline: one instalment by its key through the bare client.
void BM_Base_ParcelaPorCodigo(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    int i = 0;
    for (auto _ : state) {
        fb::Transacao t(c, fb::OpcoesTransacao::leitura());
        fb::Comando q(t, QStringLiteral("select * from TBCREDIARIO where COD = :C"));
        q.definir(QStringLiteral("C"), QString::number(100000 + (i++ % 1000)).rightJustified(8, u'0'));
        benchmark::DoNotOptimize(q.executarUmaLinha());
        t.commit();
    }
}

// The control window with 60 to 90 days late: opening (the list's first rows on screen) and a
// title click.
void BM_ControleAbrir(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    TfrmContCobranca j(c, QStringLiteral("001"));
    for (auto _ : state) {
        j.btAplicarClick();
        benchmark::DoNotOptimize(j.qrPadrao->rowCount());
    }
}

void BM_ControleOrdenar(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    TfrmContCobranca j(c, QStringLiteral("001"));
    j.btAplicarClick();
    const int ats = j.qrPadrao->coluna(QStringLiteral("ATS"));
    const int nome = j.qrPadrao->coluna(QStringLiteral("NOME"));
    bool alterna = false;
    for (auto _ : state) {
        j.ordenacao->clicar((alterna = !alterna) ? ats : nome);
        benchmark::DoNotOptimize(j.qrPadrao->rowCount());
    }
}

// "Adc. Todos" of 2,000 rows (each customer twice) on an emptied list.
void BM_AdcTodos2000(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    QStringList clientes;
    for (int i = 0; i < 2000; ++i)
        clientes << QString::number(10001 + i / 2).rightJustified(8, u'0');
    for (auto _ : state) {
        state.PauseTiming();
        {
            fb::Transacao t(c);
            t.executar(QStringLiteral("delete from TBCOBRANCA where CLIENTE > '00010000'"));
            t.commit();
        }
        state.ResumeTiming();
        benchmark::DoNotOptimize(adicionarACobranca(c, clientes));
    }
}

void lerTudo(benchmark::State &state, const QString &sql, int minimo)
{
    fb::Conexao c(g_banco);
    for (auto _ : state) {
        fb::Transacao t(c, fb::OpcoesTransacao::leitura());
        fb::Comando q(t, sql);
        q.executar();
        int n = 0;
        while (q.proximo())
            ++n;
        t.commit();
        if (n < minimo)
            state.SkipWithError("linhas de menos");
    }
}

// The overdue list's query alone, read whole.
void BM_PcAtrasados6090(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    for (auto _ : state) {
        fb::Transacao t(c, fb::OpcoesTransacao::leitura());
        fb::Comando q(t, QString::fromLatin1(kSqlAtrasadosTodos));
        q.definir(QStringLiteral("dt"), QDate::currentDate()).definir(QStringLiteral("i"), 60).definir(QStringLiteral("f"), 90);
        q.executar();
        int n = 0;
        while (q.proximo())
            ++n;
        t.commit();
        benchmark::DoNotOptimize(n);
    }
}

void BM_PcCobranca(benchmark::State &state)
{
    lerTudo(state, QStringLiteral("select * from pc_cobranca\norder by nome"), 1);
}

void BM_PcDevedoresTotal(benchmark::State &state)
{
    lerTudo(state, QStringLiteral("select * from PCDEVEDORESTOTAL\norder by BAIRRO, ENDERECO"), 1000);
}

// The reversal by code: the search and the committed reversal of a paid instalment.
void BM_EstornoPorCodigo(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    static int i = 0; // every run reverses instalments not reversed before
    for (auto _ : state) {
        const QString cod = QString::number(Abertas + 1 + i++).rightJustified(8, u'0');
        const auto p = buscarParcelaPaga(c, codigoEstorno(cod));
        if (!p || estornarPorCodigo(c, *p, QStringLiteral("001"), QStringLiteral("00000001")) != ResultadoEstornoParcela::Estornada)
            state.SkipWithError("estorno não feito");
    }
}

// The maintenance list of one customer over a year of payments.
void BM_ManutencaoLista(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    const QVariantHash p{{QStringLiteral("COD"), QStringLiteral("00000123")},
                         {QStringLiteral("DI"), QDate::currentDate().addDays(-365)},
                         {QStringLiteral("DF"), QDate::currentDate()}};
    ModeloConsulta m;
    for (auto _ : state) {
        m.abrir(c, QString::fromLatin1(kSqlManutencao), p);
        m.buscarTudo();
        benchmark::DoNotOptimize(m.rowCount());
    }
}

BENCHMARK(BM_Base_ParcelaPorCodigo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ControleAbrir)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ControleOrdenar)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdcTodos2000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PcAtrasados6090)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PcCobranca)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PcDevedoresTotal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EstornoPorCodigo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ManutencaoLista)->Unit(benchmark::kMillisecond);

} // namespace

CORVANTEL_BENCHMARK_MAIN(preparar)
