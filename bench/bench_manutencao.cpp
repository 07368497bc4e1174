// Instalment maintenance and receipt reversal on a large credit file: 500,000 instalments (ten per
// customer), 30,000 receipts of ten instalments each (300,000 saved copies, 300,000 receipt
// lines). An edit save, a cash advance, finding a receipt with its copies and lines, and reversing
// a receipt of 10 instalments, each beside the bare client running the same statements. Each is
// held to 20 ms.

#include "ApoioBench.h"
#include "credit/regras/LancarNoCaixa.h"
#include "credit/regras/ManutencaoParcela.h"
#include "credit/regras/RecibosExtrato.h"
#include "platform/Ambiente.h"

#include <benchmark/benchmark.h>

namespace {

// The benchmarks share one database and change it, so each keeps to its own customers: 1 to 10000
// for edits, 10001 to 40000 for receipts, 40001 to 42000 for advances. Changing a count means
// checking these ranges and the literal tens in the checks below.
constexpr int Clientes = 50000;
constexpr int Parcelas = 500000;
constexpr int Recibos = 30000;          // customers 10001..40000, all ten instalments each
// Fixed, and also set as the program's clock in preparar, so the data and the results do not
// depend on the day of the run.
const QDate Hoje(2024, 6, 15);
const QString Caixa = QStringLiteral("001");
const QString Usuario = QStringLiteral("00000007");

QString g_banco;

// Must give the same text as LPAD(n, 8, '0') in the set-up SQL, or the lookups find nothing. The
// receipt form follows the same rule: recibo(20001) is R0020001.
QString codigo(int n) { return QString::number(n).rightJustified(8, u'0'); }
QString recibo(int n) { return QStringLiteral("R") + QString::number(n).rightJustified(7, u'0'); }
// Instalment k (0..9) of customer c (ten per customer: c, c + 50,000, ...).
QString parcela(int c, int k) { return codigo(c + k * Clientes); }

// Loads the instalments and commits, settles them by receipt in a second transaction, then checks
// that the copies exist.
void preparar()
{
    Ambiente::definirAgora(QDateTime(Hoje, QTime(10, 0)));
    g_banco = bench::copiaDoBanco(QStringLiteral("manutencao.fdb"));
    fb::Conexao c(g_banco);
    fb::Transacao t(c);
    // Makes sure till 001 has an options row, whether or not the copied database already has one.
    t.executar(QStringLiteral("UPDATE OR INSERT INTO TBOPCOES (CAIXA) VALUES ('001') MATCHING (CAIXA)"));
    bench::carregarClientes(t, Clientes);
    // Customers take turns: instalments 1 and 50001 both belong to customer 1, which is what
    // parcela() relies on. Due dates run from 180 days before 2024-06-15 to 179 days after it, so
    // there are both overdue and future instalments.
    t.executar(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
        "WHILE (I <= %1) DO BEGIN "
        "  INSERT INTO TBCREDIARIO (COD, CLIENTE, DATA, VALOR, VENCIMENTO, DOCUMENTO, NUMERODOC, HISTORICO, PAGO) "
        "  VALUES (LPAD(:I, 8, '0'), LPAD(MOD(:I - 1, %2) + 1, 8, '0'), DATE '2024-01-02', 100 + MOD(:I, 97), "
        "    DATEADD(MOD(:I, 360) - 180 DAY TO DATE '2024-06-15'), 'CREDIARIO', LPAD(:I / 4 + 1, 8, '0'), "
        "    'VENDA ' || :I, 'N'); "
        "  I = I + 1; END END")
                  .arg(Parcelas)
                  .arg(Clientes));
    t.commit();
    // Each receipt names itself before it settles its customer's ten instalments, as the
    // receiving windows do, so the database keeps the copies.
    fb::Transacao r(c);
    // Receipt 1 is R0000001 for customer 00010001. The detail lines are selected from that
    // customer's instalments, so each receipt gets ten.
    r.executar(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE R INTEGER = 1; DECLARE CLI VARCHAR(8); DECLARE COD VARCHAR(8); BEGIN "
        "WHILE (R <= %1) DO BEGIN "
        "  CLI = LPAD(:R + 10000, 8, '0'); COD = 'R' || LPAD(:R, 7, '0'); "
        "  RDB$SET_CONTEXT('USER_TRANSACTION', 'RECIBO', :COD); "
        "  UPDATE TBCREDIARIO SET PAGO = 'S', VALORPAGO = VALOR, DATAPAGAMENTO = DATE '2024-06-01' "
        "    WHERE CLIENTE = :CLI AND PAGO = 'N'; "
        "  INSERT INTO TBRECIBOS (ID, COD, DATA, VALOR, TOTAL, CLIENTE, MULTIPLO) "
        "    VALUES (:R, :COD, DATE '2024-06-01', 1000, 1000, :CLI, 'S'); "
        "  INSERT INTO TBRECIBOSDET (RECIBO, DOC, VENCIMENTO, ATRASO, JUROS, VALORPAGO, RESTANTE) "
        "    SELECT :COD, C.COD, C.VENCIMENTO, 3, 0, C.VALOR, 0 FROM TBCREDIARIO C WHERE C.CLIENTE = :CLI; "
        "  R = R + 1; END "
        "  RDB$SET_CONTEXT('USER_TRANSACTION', 'RECIBO', NULL); END")
                  .arg(Recibos));
    r.commit();
    fb::Transacao v(c, fb::OpcoesTransacao::leitura());
    fb::Comando n(v, QStringLiteral("SELECT COUNT(*) FROM TBCREDIARIO_EST"));
    n.executarUmaLinha();
    // Expects 300,000 copies. The set-up stops here otherwise, because the receipt benchmarks
    // would have nothing to find or reverse.
    if (n.campo(0).inteiro() != Recibos * 10)
        qFatal("copies not kept");
    v.commit();
}

// Customers 1..5000 for the program's edits, 5001..10000 for the bare client's.
int g_editaPrograma = 1, g_editaNu = 5001;

// Every round edits another customer's first instalment. The counter is global so that repetitions
// go on to new customers: 5 times 200 rounds use 1,000 of the 5,000 reserved.
void BM_GravarEdicao(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    for (auto _ : state) {
        // Reading the instalment and preparing the new values is left out of the time; only the
        // save is measured.
        state.PauseTiming();
        const auto lida = lerParcelaEditavel(c, parcela(g_editaPrograma++, 0));
        ParcelaEditavel nova = *lida;
        nova.vencimento = Hoje.addDays(10);
        // The new due date may equal the old one, as for instalment 190, but adding 1.5 makes
        // every save a real change.
        nova.valor = *nova.valor + Decimal::deDouble(1.5);
        state.ResumeTiming();
        if (!gravarParcelaEditada(c, *lida, nova))
            state.SkipWithError("edição não gravada");
    }
}

// Updates without reading first, the value being raised in the SQL itself. Starting the
// transaction, preparing the statement and committing are all timed.
void BM_GravarEdicaoClienteNu(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    for (auto _ : state) {
        fb::Transacao t(c);
        fb::Comando u(t, QStringLiteral("UPDATE TBCREDIARIO SET VENCIMENTO = :V, VALOR = VALOR + 1.5, "
                                        "DOCUMENTO = 'CREDIARIO' WHERE COD = :COD"));
        u.definir(QStringLiteral("V"), Hoje.addDays(10)).definir(QStringLiteral("COD"), parcela(g_editaNu++, 0));
        u.executar();
        t.commit();
    }
}

// The counter is local and starts again with each repetition, so customers 40001 to 40200 receive
// several advances each.
void BM_Adiantamento(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    int n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(lancarAdiantamento(c, codigo(40001 + n++ % 1000), QStringLiteral("ADIANTAMENTO"),
                                                    Decimal::deDouble(50), Hoje, QTime(10, 0)));
}

// Global, unlike the counter above, because the instalment codes are built from it here and must
// not repeat between repetitions.
int g_adiantamentoNu = 0;

void BM_AdiantamentoClienteNu(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    int &n = g_adiantamentoNu;
    for (auto _ : state) {
        // Uses n before the next line increments it, so customer and code come from the same
        // number. For n = 1 the customer is 00041002 and the code is 80000011, far above the
        // loaded codes, which end at 00500000.
        const QString cli = codigo(41001 + n % 1000);
        const QString cod = QStringLiteral("8") + QString::number(n++).rightJustified(6, u'0') + u'1';
        fb::Transacao t(c);
        fb::Comando i(t, QStringLiteral("INSERT INTO TBCREDIARIO (COD, CLIENTE, DATA, VALOR, VENCIMENTO, DOCUMENTO, "
                                        "PAGO) VALUES (:COD, :CLI, :D, 50, :V, 'PROMISSORIA', 'N')"));
        i.definir(QStringLiteral("COD"), cod).definir(QStringLiteral("CLI"), cli).definir(QStringLiteral("D"), Hoje);
        i.definir(QStringLiteral("V"), Hoje.addDays(30)).executar();
        // Runs after the insert in the same transaction, so the balance written to the history
        // already includes the new 50.
        fb::Comando s(t, QStringLiteral("SELECT SUM(VALOR) FROM TBCREDIARIO WHERE CLIENTE = :CLI AND PAGO = 'N'"));
        s.definir(QStringLiteral("CLI"), cli).executarUmaLinha();
        const Decimal saldo = s.campo(0).decimal();
        s.fecharCursor();
        fb::Comando h(t, QStringLiteral("INSERT INTO TBHISTCLIENTE (DESCRICAO, DATA, VALOR, CLIENTE, TIPO, SALDO) "
                                        "VALUES ('ADIANTAMENTO', :D, 50, :CLI, 'D', :S)"));
        h.definir(QStringLiteral("D"), Hoje).definir(QStringLiteral("CLI"), cli).definir(QStringLiteral("S"), saldo);
        h.executar();
        t.commit();
    }
}

const QString SqlCopias = QStringLiteral("SELECT COUNT(*) FROM TBCREDIARIO_EST WHERE RECIBO = :R");

// Reads only receipts 20001 to 30000, which the reversals never touch. Nothing is changed, so the
// same receipts can serve every repetition.
void BM_AcharRecibo(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    int n = 0;
    for (auto _ : state) {
        const auto r = lerReciboExtrato(c, QString::number(20001 + n++ % 10000));
        const auto linhas = linhasSegundaVia(c, r->cod);
        fb::Transacao t(c, fb::OpcoesTransacao::leitura());
        fb::Comando q(t, SqlCopias);
        q.definir(QStringLiteral("R"), r->cod).executarUmaLinha();
        // Ten lines and ten copies are required, so a lookup that finds only part of a receipt
        // cannot pass as a quick one.
        if (linhas.size() != 10 || q.campo(0).inteiro() != 10)
            state.SkipWithError("recibo incompleto");
        q.fecharCursor();
        t.commit();
    }
}

void BM_AcharReciboClienteNu(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    int n = 0;
    for (auto _ : state) {
        fb::Transacao t(c, fb::OpcoesTransacao::leitura());
        fb::Comando r(t, QStringLiteral("SELECT * FROM TBRECIBOS WHERE ID = :ID"));
        r.definir(QStringLiteral("ID"), 20001 + n++ % 10000).executarUmaLinha();
        const QString cod = r[QStringLiteral("COD")].texto();
        r.fecharCursor();
        fb::Comando l(t, QStringLiteral("SELECT DOC, VALORPAGO, RESTANTE, VENCIMENTO, ATRASO, JUROS FROM TBRECIBOSDET "
                                        "WHERE RECIBO = :R ORDER BY RECIBO, ID"));
        // The rows are fetched to the end, not just counted by the database, so the transfer of
        // the lines is in the time.
        l.definir(QStringLiteral("R"), cod).executar();
        int linhas = 0;
        while (l.proximo())
            ++linhas;
        fb::Comando q(t, SqlCopias);
        q.definir(QStringLiteral("R"), cod).executarUmaLinha();
        if (linhas != 10 || q.campo(0).inteiro() != 10)
            state.SkipWithError("recibo incompleto");
        q.fecharCursor();
        t.commit();
    }
}

// Receipts 1..10000 for the program's reversals, 10001..20000 for the bare client's.
int g_estornaPrograma = 1, g_estornaNu = 10001;

// The till entry for a reversal; its 1000 equals the value that the set-up gives every receipt.
LancamentoCaixa debito()
{
    LancamentoCaixa l;
    l.descricao = QStringLiteral("ESTORNO - CLIENTE");
    l.tipo = QStringLiteral("DINHEIRO");
    l.conta = QStringLiteral("DEBITO");
    l.valor = Decimal::deDouble(1000);
    return l;
}

// A receipt is used up by its reversal, so the global counter moves on through all repetitions,
// and any result other than Estornado fails the run.
void BM_Estornar10(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    for (auto _ : state) {
        if (estornarRecebimento(c, recibo(g_estornaPrograma++), debito(), Caixa, Usuario) != ResultadoEstornoRecibo::Estornado)
            state.SkipWithError("recebimento não estornado");
    }
}

void BM_Estornar10ClienteNu(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    for (auto _ : state) {
        fb::Transacao t(c);
        // The condition skips copies already marked, so a receipt used twice would affect 0 rows
        // instead of 10 and fail the check.
        fb::Comando u(t, QStringLiteral("UPDATE TBCREDIARIO_EST SET ESTORNADA = 'S' WHERE RECIBO = :R "
                                        "AND (ESTORNADA IS NULL OR ESTORNADA <> 'S')"));
        u.definir(QStringLiteral("R"), recibo(g_estornaNu++)).executar();
        if (u.linhasAfetadas() != 10)
            state.SkipWithError("recebimento não estornado");
        fb::Comando x(t, QStringLiteral("INSERT INTO TBCAIXA (COD, CAIXA, VALOR, CONTA, TIPO) "
                                        "VALUES (:COD, '001', 1000, 'DEBITO', 'DINHEIRO')"));
        // The counter has already moved on, so receipt 10001 gives the code E0010002; the codes
        // still differ from round to round.
        x.definir(QStringLiteral("COD"), QStringLiteral("E") + QString::number(g_estornaNu).rightJustified(7, u'0'));
        x.executar();
        t.commit();
    }
}

// The fixed 200 rounds and 5 repetitions also bound how much data is used: 1,000 calls per
// benchmark, within each reserved range.
#define MEDIR(f) BENCHMARK(f)->Unit(benchmark::kMillisecond)->Iterations(200)->Repetitions(5)->ReportAggregatesOnly(true)
// Each bare version runs just before its counterpart, which keeps the pairs together in the
// report.
MEDIR(BM_GravarEdicaoClienteNu);
MEDIR(BM_GravarEdicao);
MEDIR(BM_AdiantamentoClienteNu);
MEDIR(BM_Adiantamento);
MEDIR(BM_AcharReciboClienteNu);
MEDIR(BM_AcharRecibo);
MEDIR(BM_Estornar10ClienteNu);
MEDIR(BM_Estornar10);

} // namespace

CORVANTEL_BENCHMARK_MAIN(preparar)
