// Bills to pay and cheques received on a shop's volume: 200,000 payables (most paid, some
// removed) over 2,000 suppliers, 50,000 cheques (most cashed). Measured: each filter mask of the
// open list (first screen of rows, total and overdue total) and the paid list, paying one bill,
// generating and saving 36 instalments, and each cheque list with its totals; each beside a bare
// client doing the same statements through the client API alone (literal values, no decoding).

#include "finance/regras/ChequesRecebidos.h"
#include "finance/regras/ContasPagar.h"
#include "platform/ModeloConsulta.h"
#include "shell/untDados.h"
#include "PelaApi.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

// The bare client, with room for the widest statement of these screens.
int executarNaApi(fb::Conexao &c, fb::Transacao &t, const QByteArray &sql, int linhas)
{
    return bench::executarNaApi(c, t, sql, linhas, 12);
}

const QDate Hoje(2026, 3, 10);
QString g_banco;

void preparar()
{
    g_banco = bench::copiaDoBanco(QStringLiteral("contaspagar.fdb"));
    fb::Conexao c(g_banco);
    fb::Transacao t(c);
    // Due dates over four years around today; 90% paid, 1% removed, the rest open.
    t.executar(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE P CHAR(1); BEGIN "
        "WHILE (I <= 200000) DO BEGIN "
        "  P = IIF(MOD(I, 100) = 0, 'E', IIF(MOD(I, 10) < 9, 'S', 'N')); "
        "  INSERT INTO TBCONTASPAGAR (COD, DOCUMENTO, TIPO, HISTORICO, DATA, VENCIMENTO, VALOR, PAGO, PAGAMENTO, "
        "    FORNECEDOR, PARCELA, VALORPAGO) VALUES (LPAD(:I, 8, '0'), 'DOC ' || :I, "
        "    DECODE(MOD(:I / 10, 4), 0, 'BOLETO', 1, 'CHEQUE', 2, 'DUPLICATA', 'PROMISSORIA'), 'CONTA ' || :I, "
        "    DATE '2024-01-01', DATEADD(MOD(:I * 7, 1460) - 1000 DAY TO DATE '2026-03-10'), 50 + MOD(:I, 900) + 0.25, "
        "    :P, IIF(:P = 'S', DATE '2025-01-01', NULL), LPAD(MOD(:I, 2000) + 1, 8, '0'), '000/001', "
        "    IIF(:P = 'S', 50, NULL)); "
        "  I = I + 1; END END"));
    t.executar(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
        "WHILE (I <= 50000) DO BEGIN "
        "  INSERT INTO TBCHEQUESR (COD, DATA, CLIENTE, BOMPARA, BANCO, AGENCIA, CONTA, CHEQUE, CONTROLE, VALOR, DESCONTADO) "
        "  VALUES (LPAD(:I, 8, '0'), DATE '2024-01-01', LPAD(MOD(:I, 5000) + 1, 8, '0'), "
        "    DATEADD(MOD(:I * 7, 800) - 700 DAY TO DATE '2026-03-10'), '001', '1234', '98765', :I, 'TITULAR ' || :I, "
        "    20 + MOD(:I, 500), IIF(MOD(:I, 10) = 0, 'N', 'S')); "
        "  I = I + 1; END END"));
    t.commit();
    // New bills take codes above the loaded ones.
    gerarCodigo(c, QStringLiteral("contasp"), 8);
    fb::Transacao u(c);
    u.executar(QStringLiteral("UPDATE TBCODIGOS2 SET COD = 300000 WHERE TABELA = 'CONTASP'"));
    u.commit();
}

FiltrosContas filtros(int mascara)
{
    FiltrosContas f;
    f.mascara = mascara;
    f.tipo = QStringLiteral("BOLETO");
    f.inicio = Hoje.addDays(-15);
    f.fim = Hoje.addDays(7);
    f.fornecedor = QStringLiteral("00000015");
    return f;
}

// The texts with their values written in, for the bare client.
QByteArray literal(QString sql, const QVariantHash &p)
{
    for (auto it = p.cbegin(); it != p.cend(); ++it) {
        const QString v = it.value().typeId() == QMetaType::QDate
                              ? QStringLiteral("DATE '") + it.value().toDate().toString(Qt::ISODate) + u'\''
                              : u'\'' + it.value().toString() + u'\'';
        sql.replace(u':' + it.key(), v);
    }
    return sql.toUtf8();
}

// "&Aplicar" of a list: the first screen of rows, the total and, for open bills, the overdue total
// (range(2) = 1: the rows only, what the list shows first; the list's target is < 100 ms).
void ListaContas(benchmark::State &state)
{
    const auto situacao = state.range(1) ? SituacaoConta::Pagas : SituacaoConta::Abertas;
    const int mascara = int(state.range(0));
    const bool soLinhas = state.range(2) != 0;
    fb::Conexao c(g_banco);
    ModeloConsulta lista;
    const QVariantHash p = parametrosContas(filtros(mascara), Hoje);
    for (auto _ : state) {
        lista.abrir(c, sqlListaContas(situacao, mascara), p);
        if (soLinhas)
            continue;
        benchmark::DoNotOptimize(somarContas(c, sqlTotalContas(situacao, mascara), p));
        if (situacao == SituacaoConta::Abertas)
            benchmark::DoNotOptimize(somarContas(c, sqlTotalVencidas(mascara), p));
    }
}

void ListaContasBase(benchmark::State &state)
{
    const auto situacao = state.range(1) ? SituacaoConta::Pagas : SituacaoConta::Abertas;
    const int mascara = int(state.range(0));
    fb::Conexao c(g_banco);
    const QVariantHash p = parametrosContas(filtros(mascara), Hoje);
    const QByteArray lista = literal(sqlListaContas(situacao, mascara), p);
    const QByteArray total = literal(sqlTotalContas(situacao, mascara), p);
    const QByteArray vencidas = literal(sqlTotalVencidas(mascara), p);
    const bool soLinhas = state.range(2) != 0;
    for (auto _ : state) {
        fb::Transacao t(c, fb::OpcoesTransacao::leitura());
        executarNaApi(c, t, lista, 200);
        if (soLinhas) {
            t.commit();
            continue;
        }
        executarNaApi(c, t, total, 1);
        if (situacao == SituacaoConta::Abertas)
            executarNaApi(c, t, vencidas, 1);
        t.commit();
    }
}

void argumentosListas(benchmark::internal::Benchmark *b)
{
    for (int m = 0; m < 8; ++m)
        b->Args({m, 0, 0});
    b->Args({0, 1, 0});
    b->Args({7, 1, 0});
    b->Args({0, 1, 1});
}

// One payment: a different open bill each time (every tenth code is open, 9 of them in 10).
std::vector<QString> abertas()
{
    std::vector<QString> cods;
    for (int i = 9; i <= 200000; i += 10)
        if (i % 100 != 0)
            cods.push_back(QString::number(i).rightJustified(8, u'0'));
    return cods;
}

void Pagamento(benchmark::State &state)
{
    static const std::vector<QString> cods = abertas();
    static size_t proximo = 0;
    fb::Conexao c(g_banco);
    for (auto _ : state) {
        state.PauseTiming();
        ContaPagar conta = *lerContaPagar(c, cods.at(proximo++));
        conta.PAGAMENTO = Hoje;
        conta.VALORPAGO = conta.VALOR;
        state.ResumeTiming();
        pagarConta(c, conta);
    }
}

void PagamentoBase(benchmark::State &state)
{
    static const std::vector<QString> cods = abertas();
    static size_t proximo = cods.size() / 2;
    fb::Conexao c(g_banco);
    for (auto _ : state) {
        fb::Transacao t(c);
        executarNaApi(c, t, QStringLiteral("UPDATE TBCONTASPAGAR SET PAGO = 'S', PAGAMENTO = DATE '2026-03-10', "
                                           "VALORPAGO = 100, VARIACAO = 0 WHERE COD = '%1' AND PAGO = 'N'")
                                .arg(cods.at(proximo++)).toUtf8(), 0);
        t.commit();
    }
}

DespesaDigitada despesa36()
{
    DespesaDigitada d;
    d.FORNECEDOR = QStringLiteral("00000015");
    d.TIPODOC = QStringLiteral("BOLETO");
    d.HISTORICO = QStringLiteral("FINANCIAMENTO");
    d.NPARCELAS = QStringLiteral("36");
    d.PERIODO = QStringLiteral("30");
    d.VALOR = QStringLiteral("36000,00");
    d.emissao = QStringLiteral("10/03/2026");
    d.vencimento = QStringLiteral("10/04/2026");
    d.manterDia = true;
    return d;
}

void GerarEGravar36(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    const DespesaDigitada d = despesa36();
    for (auto _ : state) {
        auto parcelas = std::get<std::vector<ContaPagar>>(gerarContasPagar(d));
        gravarContasPagar(c, parcelas);
    }
}

void GerarEGravar36Base(benchmark::State &state)
{
    static int proximo = 900000;
    fb::Conexao c(g_banco);
    for (auto _ : state) {
        fb::Transacao t(c);
        for (int k = 0; k < 36; ++k)
            executarNaApi(c, t, QStringLiteral("INSERT INTO TBCONTASPAGAR (COD, TIPO, HISTORICO, DATA, VENCIMENTO, "
                                               "VALOR, PAGO, FORNECEDOR, PARCELA) VALUES ('%1', 'BOLETO', 'X', "
                                               "DATE '2026-03-10', DATE '2026-04-10', 1000, 'N', '00000015', '000/036')")
                                    .arg(proximo++).toUtf8(), 0);
        t.commit();
    }
}

// A cheque list with both totals, as the consultation shows it.
void ListaCheques_(benchmark::State &state)
{
    const auto lista = ListaCheques(state.range(0));
    fb::Conexao c(g_banco);
    ModeloConsulta m;
    const QVariantHash p = parametrosCheques(lista, Hoje, Hoje.addDays(-15), Hoje.addDays(7));
    for (auto _ : state) {
        m.abrir(c, sqlListaCheques(lista), p);
        benchmark::DoNotOptimize(totaisCheques(c, Hoje));
    }
}

void ListaChequesBase(benchmark::State &state)
{
    const auto lista = ListaCheques(state.range(0));
    fb::Conexao c(g_banco);
    const QByteArray sql = literal(sqlListaCheques(lista), parametrosCheques(lista, Hoje, Hoje.addDays(-15), Hoje.addDays(7)));
    for (auto _ : state) {
        fb::Transacao t(c, fb::OpcoesTransacao::leitura());
        executarNaApi(c, t, sql, 200);
        executarNaApi(c, t, "SELECT SUM(VALOR) FROM TBCHEQUESR WHERE DESCONTADO = 'N'", 1);
        executarNaApi(c, t, "SELECT SUM(VALOR) FROM TBCHEQUESR WHERE DESCONTADO = 'N' AND BOMPARA <= DATE '2026-03-10'", 1);
        t.commit();
    }
}

} // namespace

BENCHMARK(ListaContasBase)->Apply(argumentosListas)->Unit(benchmark::kMillisecond);
BENCHMARK(ListaContas)->Apply(argumentosListas)->Unit(benchmark::kMillisecond);
// 2,000 payments a run: five repetitions of each stay within the 20,000 open bills, apart.
BENCHMARK(PagamentoBase)->Iterations(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(Pagamento)->Iterations(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(GerarEGravar36Base)->Unit(benchmark::kMillisecond);
BENCHMARK(GerarEGravar36)->Unit(benchmark::kMillisecond);
BENCHMARK(ListaChequesBase)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(ListaCheques_)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

CORVANTEL_BENCHMARK_MAIN(preparar)
