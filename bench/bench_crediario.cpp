// The credit procedure on a shop's real volume: 50,000 customers and 200,000 instalments, warm
// cache. One iteration is what the credit console reads for a customer: the open instalments in
// due-date order plus its four totals (principal, interest, with interest, overdue).

#include "ApoioBench.h"

#include <QFile>

#include <benchmark/benchmark.h>

namespace {

constexpr int Clientes = 50000;
constexpr int Parcelas = 200000;
// Two customers with a known number of open instalments; the rest share the other rows.
const QString ClienteDez = QStringLiteral("00000001");
const QString ClienteQuinhentos = QStringLiteral("00000002");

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
    // 10 open for the first customer, 500 for the second (half of them late), the rest spread
    // over every customer, a third of them paid.
    t.executar(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE CLI VARCHAR(8); DECLARE PAGO CHAR(1); BEGIN "
        "WHILE (I <= %1) DO BEGIN "
        "  IF (I <= 10) THEN CLI = '00000001'; "
        "  ELSE IF (I <= 510) THEN CLI = '00000002'; "
        "  ELSE CLI = LPAD(MOD(I, %2) + 3, 8, '0'); "
        "  PAGO = IIF(I > 510 AND MOD(I, 3) = 0, 'S', 'N'); "
        "  INSERT INTO TBCREDIARIO (COD, CLIENTE, DATA, VALOR, VENCIMENTO, DOCUMENTO, NUMERODOC, HISTORICO, PAGO) "
        "  VALUES (LPAD(:I, 8, '0'), :CLI, DATE '2024-01-02', 100 + MOD(:I, 97) + 0.339, "
        "    DATEADD(MOD(:I, 360) - 180 DAY TO DATE '2024-06-15'), 'CREDIARIO', LPAD(:I / 4 + 1, 8, '0'), "
        "    'VENDA ' || :I, :PAGO); "
        "  I = I + 1; END END").arg(Parcelas).arg(Clientes - 2));
    t.commit();
}

const QString SqlLista = QStringLiteral("select *  from PCCREDIARIO(:cli,:dt) order by VCM");
const QString SqlTotais[] = {
    QStringLiteral("select sum(valor)  from PCCREDIARIO(:cli,:dt)"),
    QStringLiteral("select sum(juros)  from PCCREDIARIO(:cli,:dt)"),
    QStringLiteral("select sum(vcj)  from PCCREDIARIO(:cli,:dt)"),
    QStringLiteral("select sum(vcj)  from PCCREDIARIO(:cli,:dt) where vcm <= :data"),
};

void listaETotais(benchmark::State &state, const QString &cliente, int esperadas)
{
    fb::Conexao c(g_banco);
    for (auto _ : state) {
        int linhas = 0;
        {
            fb::Transacao t(c, fb::OpcoesTransacao::leitura());
            fb::Comando lista(t, SqlLista);
            lista.definir(QStringLiteral("cli"), cliente).definir(QStringLiteral("dt"), g_hoje);
            lista.executar();
            while (lista.proximo()) {
                benchmark::DoNotOptimize(lista.campo(QStringLiteral("VCJ")).decimal());
                ++linhas;
            }
            t.commit();
        }
        fb::Transacao t(c, fb::OpcoesTransacao::leitura());
        for (const QString &sql : SqlTotais) {
            fb::Comando total(t, sql);
            total.definir(QStringLiteral("cli"), cliente).definir(QStringLiteral("dt"), g_hoje);
            if (total.temParametro(QStringLiteral("data")))
                total.definir(QStringLiteral("data"), g_hoje);
            total.executarUmaLinha();
            benchmark::DoNotOptimize(total.campo(0).decimal());
        }
        t.commit();
        if (linhas != esperadas)
            state.SkipWithError("número de parcelas inesperado");
    }
}

void BM_Crediario10Parcelas(benchmark::State &state) { listaETotais(state, ClienteDez, 10); }
void BM_Crediario500Parcelas(benchmark::State &state) { listaETotais(state, ClienteQuinhentos, 500); }

BENCHMARK(BM_Crediario10Parcelas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Crediario500Parcelas)->Unit(benchmark::kMillisecond);

} // namespace

CORVANTEL_BENCHMARK_MAIN(preparar)
