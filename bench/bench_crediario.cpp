// The credit console on a shop's real volume: 50,000 customers and 200,000 instalments, warm
// cache. One round reads, for a customer with 50, 500 or 5,000 open instalments, in turn: the
// procedure once through the bare client, unsorted, every row (the baseline); the console as it is
// (its first block in the procedure's own order, the totals from those rows when the block held
// them all, else summed by the engine); one block and the engine's sums always; and the console of
// the last batch (the list sorted by the engine, "order by VCM", read whole, the totals from its
// rows). Medians of interleaved rounds and ratios to the baseline; the target is the console
// within 1.3x of the baseline and never slower than one block and the engine's sums.

#include "credit/regras/ConsultaCrediario.h"
#include "platform/ModeloConsulta.h"
#include "PelaApi.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int Clientes = 50000;
constexpr int Parcelas = 200000;
// Customers 1, 2 and 3 hold 50, 500 and 5,000 open instalments (half of them late); the other
// rows are spread over every other customer, a third of them paid.
QString clienteCom(int abertas) { return abertas == 50 ? QStringLiteral("00000001") : abertas == 500 ? QStringLiteral("00000002") : QStringLiteral("00000003"); }

QString g_banco;
const QDate g_hoje(2024, 6, 15);

void preparar()
{
    g_banco = bench::copiaDoBanco(QStringLiteral("crediario.fdb"));
    fb::Conexao c(g_banco);
    fb::Transacao t(c);
    t.executar(QStringLiteral("UPDATE TBOPCOESGERAIS SET JUROSDIARIO = 0.33"));
    bench::carregarClientes(t, Clientes);
    // Sales: one per 4 instalments.
    t.executar(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
        "WHILE (I <= %1) DO BEGIN "
        "  INSERT INTO TBVENDAS (COD, DATA, HORA, CLIENTE, VALORBRUTO, DESCONTO, ENTRADA, VALORLIQUIDO) "
        "  VALUES (LPAD(:I, 8, '0'), DATEADD(-MOD(:I, 700) DAY TO DATE '2024-06-15'), TIME '10:00:00', "
        "    LPAD(MOD(:I, %2) + 1, 8, '0'), 400, 0, 0, 400); "
        "  I = I + 1; END END").arg(Parcelas / 4).arg(Clientes));
    t.executar(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE CLI VARCHAR(8); DECLARE PAGO CHAR(1); BEGIN "
        "WHILE (I <= %1) DO BEGIN "
        "  IF (I <= 50) THEN CLI = '00000001'; "
        "  ELSE IF (I <= 550) THEN CLI = '00000002'; "
        "  ELSE IF (I <= 5550) THEN CLI = '00000003'; "
        "  ELSE CLI = LPAD(MOD(I, %2) + 4, 8, '0'); "
        "  PAGO = IIF(I > 5550 AND MOD(I, 3) = 0, 'S', 'N'); "
        "  INSERT INTO TBCREDIARIO (COD, CLIENTE, DATA, VALOR, VENCIMENTO, DOCUMENTO, NUMERODOC, HISTORICO, PAGO) "
        "  VALUES (LPAD(:I, 8, '0'), :CLI, DATE '2024-01-02', 100 + MOD(:I, 97) + 0.339, "
        "    DATEADD(MOD(:I, 360) - 180 DAY TO DATE '2024-06-15'), 'CREDIARIO', LPAD(:I / 4 + 1, 8, '0'), "
        "    'VENDA ' || :I, :PAGO); "
        "  I = I + 1; END END").arg(Parcelas).arg(Clientes - 3));
    t.commit();
}

void ConsoleContraProcedimento(benchmark::State &state)
{
    const int abertas = int(state.range(0));
    const QString cliente = clienteCom(abertas);
    const QByteArray bare = QStringLiteral("select *  from PCCREDIARIO('%1', DATE '%2')")
                                .arg(cliente, g_hoje.toString(Qt::ISODate)).toUtf8();
    fb::Conexao c(g_banco);
    const ConsultaCrediario consulta(c, g_hoje);
    bench::Rodadas rodadas("procedimento");
    for (auto _ : state) {
        int linhas = 0;
        rodadas.medir("procedimento", [&] {
            fb::Transacao t(c, fb::OpcoesTransacao::leitura());
            linhas = bench::executarNaApi(c, t, bare);
            t.commit();
        });
        TotaisCrediario agora, emBloco, ordenado;
        int listadas = 0;
        int bloco = 0;
        rodadas.medir("console", [&] {
            ModeloConsulta lista;
            lista.abrir(c, ConsultaCrediario::SqlLista, consulta.parametros(cliente));
            agora = consulta.totaisDaLista(lista);
            listadas = lista.rowCount();
            bloco = lista.tamanhoBloco();
        });
        rodadas.medir("bloco_e_soma", [&] {
            ModeloConsulta lista;
            lista.abrir(c, ConsultaCrediario::SqlLista, consulta.parametros(cliente));
            emBloco = consulta.lerTotais(cliente);
        });
        rodadas.medir("console_ordenado_no_banco", [&] {
            ModeloConsulta lista;
            lista.abrir(c, ConsultaCrediario::SqlLista + QStringLiteral("\norder by VCM"), consulta.parametros(cliente));
            lista.buscarTudo();
            ordenado = consulta.totaisDaLista(lista);
        });
        if (linhas != abertas || listadas != std::min(abertas, bloco) || !(emBloco == agora) || !(ordenado == agora)) {
            state.SkipWithError("parcelas ou totais diferentes");
            break;
        }
    }
    rodadas.publicar(state);
}

BENCHMARK(ConsoleContraProcedimento)->Arg(50)->Iterations(300)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ConsoleContraProcedimento)->Arg(500)->Iterations(60)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ConsoleContraProcedimento)->Arg(5000)->Iterations(15)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

CORVANTEL_BENCHMARK_MAIN(preparar)
