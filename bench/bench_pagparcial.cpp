// Receiving one amount over several instalments on a large credit file: 500,000 instalments, a
// customer with 500 open ones. Opening the window (options and the open instalments with their
// amounts with interest), the walk over the 500 rows, and a confirmation that reaches 100
// instalments, each beside the bare client doing the same reads and writes.

#include "ApoioBench.h"
#include "credit/regras/RecebimentoMultiplo.h"
#include "credit/untPagParcial.h"
#include "platform/Ambiente.h"
#include "shell/untRotinas.h"

#include <benchmark/benchmark.h>

namespace {

// The seeding spreads the remaining rows with MOD(I, 49758) + 242, which gives customers 242 to
// 49,999: inside this count and clear of the customers reserved for the benchmarks.
constexpr int Clientes = 50000;
constexpr int Parcelas = 500000;
// Customer 1 owes 500 open instalments; customers 2.. owe 100 each, one customer per confirmation.
constexpr int ClientesDeCem = 240;
// Last row of the reserved customers: 500 + 240 * 100 = 24,500. In the seeding, row 501 gives (501
// - 501) / 100 + 2 = customer 2, row 601 gives customer 3 and row 24,500 gives customer 241.
constexpr int LinhasDeCem = 500 + ClientesDeCem * 100;
// Has to match the code written as a literal for the first 500 rows of the seeding.
const QString Quinhentos = QStringLiteral("00000001");
// The seeding repeats this date as a literal to spread due dates from 180 days before it to 179
// after; changing one without the other changes which instalments are late.
const QDate Hoje(2024, 6, 15);
const QString Caixa = QStringLiteral("001");

QString g_banco;

// Pads to eight digits as LPAD does in the seeding, so 7 becomes 00000007 and matches the stored
// code.
QString cliente(int n) { return QString::number(n).rightJustified(8, u'0'); }

void preparar()
{
    // Fixes the program's clock to the day the benchmarks pass explicitly, so results do not
    // depend on the day of the run.
    Ambiente::definirAgora(QDateTime(Hoje, QTime(10, 0)));
    g_banco = bench::copiaDoBanco(QStringLiteral("pagparcial.fdb"));
    fb::Conexao c(g_banco);
    fb::Transacao t(c);
    // The same rate as the 0.33 given to calcularPagamento; the two must agree, since the amount
    // paid comes from the database and the walk works it out from e.taxa.
    t.executar(QStringLiteral("UPDATE TBOPCOESGERAIS SET JUROSDIARIO = 0.33"));
    // MATCHING updates the till's row if there is one and inserts it otherwise, so the statement
    // works on either starting state.
    t.executar(QStringLiteral("UPDATE OR INSERT INTO TBOPCOES (CAIXA) VALUES ('001') MATCHING (CAIXA)"));
    bench::carregarClientes(t, Clientes);
    // The 500 and the customers of 100 first, all open and half of them late; the rest spread
    // over every other customer, a third of them paid.
    t.executar(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE CLI VARCHAR(8); DECLARE PAGO CHAR(1); BEGIN "
        "WHILE (I <= %1) DO BEGIN "
        "  IF (I <= 500) THEN CLI = '00000001'; "
        "  ELSE IF (I <= %2) THEN CLI = LPAD((I - 501) / 100 + 2, 8, '0'); "
        "  ELSE CLI = LPAD(MOD(I, %3) + %4, 8, '0'); "
        "  PAGO = IIF(I > %2 AND MOD(I, 3) = 0, 'S', 'N'); "
        "  INSERT INTO TBCREDIARIO (COD, CLIENTE, DATA, VALOR, VENCIMENTO, DOCUMENTO, NUMERODOC, HISTORICO, PAGO) "
        "  VALUES (LPAD(:I, 8, '0'), :CLI, DATE '2024-01-02', 100 + MOD(:I, 97) + 0.339, "
        "    DATEADD(MOD(:I, 360) - 180 DAY TO DATE '2024-06-15'), 'CREDIARIO', LPAD(:I / 4 + 1, 8, '0'), "
        "    'VENDA ' || :I, :PAGO); "
        "  I = I + 1; END END")
                  .arg(Parcelas)
                  .arg(LinhasDeCem)
                  .arg(Clientes - ClientesDeCem - 2)
                  .arg(ClientesDeCem + 2));
    t.commit();
}

// Any message would wait for a person: the run stops instead.
struct SemMensagens {
    RoteiroModal<int(QString, QString, QString, TipoMensagem, BotaoPadrao)> roteiro{pontoMostrarMensagem};
    // Answers any message with cancel instead of waiting; houve then tells the benchmark that one
    // appeared.
    SemMensagens() { roteiro.semprePadrao(mrCancelar); }
    bool houve() const { return !roteiro.chamadas().empty(); }
};

// Adds up the instalments with their interest as of Hoje. The benchmarks pay exactly this amount,
// so that the payment extends to the customer's last open instalment.
double totalComJuros(fb::Conexao &c, const QString &cli)
{
    fb::Transacao t(c, fb::OpcoesTransacao::leitura());
    fb::Comando s(t, QStringLiteral("select sum(vcj) from PCCREDIARIO(:cli,:dt)"));
    s.definir(QStringLiteral("cli"), cli).definir(QStringLiteral("dt"), Hoje);
    s.executarUmaLinha();
    return s.campo(0).decimal().paraDouble();
}

void BM_AbrirJanela(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    for (auto _ : state) {
        // A new window in each pass, so its construction and destruction are timed along with the
        // opening.
        TfrmPagParcial janela(c, Caixa, QStringLiteral("00000007"));
        janela.abrir(Quinhentos, QStringLiteral("CLIENTE 1"), QString(), Decimal(), Decimal());
        const auto parcelas = lerParcelasAbertas(c, Quinhentos, Hoje);
        // Holds as long as nothing pays customer 1; the confirmations below take their customers
        // from 2 upwards.
        if (parcelas.size() != 500)
            state.SkipWithError("número de parcelas inesperado");
    }
}

// The bare client: the open rows and the procedure's amounts, as plain reads.
void BM_AbrirClienteNu(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    for (auto _ : state) {
        fb::Transacao t(c, fb::OpcoesTransacao::leitura());
        int linhas = 0;
        for (const char *sql : {"select COD, CLIENTE, VENCIMENTO, VALOR, NEGATIVADO from TBCREDIARIO "
                                "where CLIENTE = :ND and pago = 'N' order by VENCIMENTO, COD",
                                "select CD, VCJ from PCCREDIARIO(:ND,:dt)"}) {
            fb::Comando q(t, QString::fromLatin1(sql));
            q.definir(QStringLiteral("ND"), Quinhentos);
            // Only the second statement has :dt, so the date is bound only where the parameter
            // exists.
            if (q.temParametro(QStringLiteral("dt")))
                q.definir(QStringLiteral("dt"), Hoje);
            q.executar();
            while (q.proximo()) {
                benchmark::DoNotOptimize(q.campo(1).texto());
                ++linhas;
            }
        }
        t.commit();
        // Two statements of 500 rows each; a total other than 1,000 means that the data or the
        // procedure changed.
        if (linhas != 1000)
            state.SkipWithError("número de parcelas inesperado");
    }
}

void BM_Percurso500(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    // Instalments and amount are read once, before the loop, so the passes measure the calculation
    // without any database access.
    const auto parcelas = lerParcelasAbertas(c, Quinhentos, Hoje);
    EntradaCalculo e;
    e.valor = totalComJuros(c, Quinhentos);
    e.taxa = 0.33;
    e.hoje = Hoje;
    for (auto _ : state) {
        const ResultadoCalculo r = calcularPagamento(parcelas, e);
        if (r.parcelas.size() != 500)
            state.SkipWithError("o percurso não chegou à última parcela");
        benchmark::DoNotOptimize(r.juros);
    }
}

// Customers 2..121 for the program, 122..241 for the bare client: each iteration pays one of them.
int g_proximoPrograma = 2;
// Starts at 2 + 120 = 122, where the program's share ends. Neither counter is reset between
// repetitions, because a paid customer has no open instalments left to receive.
int g_proximoNu = 2 + ClientesDeCem / 2;

void BM_Confirmar100(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    SemMensagens mensagens;
    for (auto _ : state) {
        state.PauseTiming();
        // Stops at customer 122, before taking one from the bare client's share.
        if (g_proximoPrograma >= 2 + ClientesDeCem / 2) {
            state.SkipWithError("sem clientes para receber");
            break;
        }
        const QString cli = cliente(g_proximoPrograma++);
        DadosPagParcial d;
        d.cliente = cli;
        d.nomeCliente = QStringLiteral("CLIENTE");
        d.formaPagamento = QStringLiteral("DINHEIRO");
        EntradaCalculo e;
        e.valor = totalComJuros(c, cli);
        e.taxa = 0.33;
        e.hoje = Hoje;
        // Read and calculated while the clock is stopped, so only confirmarPagamento is measured.
        d.calculo = calcularPagamento(lerParcelasAbertas(c, cli, Hoje), e);
        d.valorPago = e.valor;
        d.juros = d.calculo.juros;
        // Both balances equal the amount received: the whole debt is being paid.
        d.saldoDevedor = d.saldoAbertura = e.valor;
        state.ResumeTiming();
        const ResultadoPagParcial r = confirmarPagamento(c, d, Caixa, QStringLiteral("00000007"));
        // A result counts only if it was confirmed, reached all 100 instalments and raised no
        // message; otherwise a shorter path would pass for a fast one.
        if (!r.confirmado() || d.calculo.parcelas.size() != 100 || mensagens.houve())
            state.SkipWithError("recebimento não confirmado");
    }
}

// The bare client: the same rows written in one transaction with plain statements.
void BM_Confirmar100ClienteNu(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    for (auto _ : state) {
        state.PauseTiming();
        if (g_proximoNu >= 2 + ClientesDeCem) {
            state.SkipWithError("sem clientes para receber");
            break;
        }
        const QString cli = cliente(g_proximoNu++);
        // Also read with the clock stopped, as on the program's side.
        const auto parcelas = lerParcelasAbertas(c, cli, Hoje);
        state.ResumeTiming();
        fb::Transacao t(c);
        {
            // Both commands are created once and executed again for each instalment with new
            // values. PAGO = 'N' keeps the update from touching a row that is already paid.
            fb::Comando u(t, QStringLiteral("UPDATE TBCREDIARIO SET PAGO = 'S', VALORPAGO = :V, DATAPAGAMENTO = :D "
                                            "WHERE COD = :COD AND PAGO = 'N'"));
            fb::Comando det(t, QStringLiteral("INSERT INTO TBRECIBOSDET (RECIBO, DOC, VALORPAGO, DATA) "
                                              "VALUES ('99999999', :DOC, :V, :D)"));
            for (const ParcelaAberta &p : parcelas) {
                u.definir(QStringLiteral("V"), p.VCJ).definir(QStringLiteral("D"), Hoje).definir(QStringLiteral("COD"), p.COD);
                u.executar();
                det.definir(QStringLiteral("DOC"), p.COD).definir(QStringLiteral("V"), p.VCJ).definir(QStringLiteral("D"), Hoje);
                det.executar();
            }
        }
        // The counter has already moved on, so customer 122 gives N0000123. It differs in each
        // pass, and the till row and the receipt share it.
        const QString numero = QStringLiteral("N%1").arg(g_proximoNu, 7, 10, QLatin1Char('0'));
        fb::Comando caixa(t, QStringLiteral("INSERT INTO TBCAIXA (COD, CAIXA, VALOR, CONTA) VALUES (:COD, '001', 1, 'CREDITO')"));
        caixa.definir(QStringLiteral("COD"), numero).executar();
        fb::Comando recibo(t, QStringLiteral("INSERT INTO TBRECIBOS (COD, CLIENTE, MULTIPLO) VALUES (:COD, :CLI, 'S')"));
        recibo.definir(QStringLiteral("COD"), numero).definir(QStringLiteral("CLI"), cli).executar();
        // The commit is timed and covers 202 writes: 100 updates, 100 receipt lines, the till
        // entry and the receipt.
        t.commit();
    }
}

BENCHMARK(BM_AbrirClienteNu)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_AbrirJanela)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Percurso500)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
// 20 passes by 5 repetitions use 100 of the 120 customers in each share. Raising the product above
// 120 runs into the guard that stops the benchmark.
BENCHMARK(BM_Confirmar100ClienteNu)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_Confirmar100)->Unit(benchmark::kMillisecond)->Iterations(20)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

CORVANTEL_BENCHMARK_MAIN(preparar)
