// The cash windows, commissions, card receivables and DAV list on a shop's volume: 1,000,000
// cash entries over 10 cash boxes and 1,000 days, 1,000,000 sales (one in a hundred a finished
// DAV with two items), 1,200,000 payment lines over 20 sellers, 500,000 instalments, 200,000
// card receivables over 8 operators. Measured: the daily view (entries and both procedures, one
// box and "TODOS"), the summary of 61 days, the all-months sales summary against its query
// without the cancelled-sale rule, a 30-day text search, a month of one operator's
// receivables, one seller's month of commissions with totals, and the DAV list; each beside a
// bare client running the same statements with literal values through the client API alone.

#include "finance/regras/Caixas.h"
#include "finance/regras/Comissoes.h"
#include "finance/regras/RecuperarDAV.h"
#include "finance/regras/Vendas.h"
#include "finance/untRelatoriosVendas.h"
#include "platform/ModeloConsulta.h"
#include "PelaApi.h"

#include <QRegularExpression>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

namespace {

const QDate Hoje(2026, 5, 20);
QString g_banco;

void preparar()
{
    g_banco = bench::copiaDoBanco(QStringLiteral("caixas.fdb"));
    fb::Conexao c(g_banco);
    const QStringList blocos = {
        // 1,000 entries a day (100 a box) up to today; one in fifty the change given back.
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 1000000) DO BEGIN "
            "INSERT INTO TBCAIXA (COD, ID, CAIXA, DESCRICAO, DATA, HORA, TIPO, CONTA, VALOR, VENDA, CODVENDA) VALUES ("
            "LPAD(:I, 8, '0'), :I, 'CAIXA00' || MOD(:I, 10), IIF(MOD(:I, 50) = 0, 'TROCO DO CLIENTE', "
            "IIF(MOD(:I, 3) = 0, 'VENDA ' || :I, 'RECEBIMENTO ' || :I)), DATEADD(-((:I - 1) / 1000) DAY TO DATE '2026-05-20'), "
            "TIME '08:00' + MOD(:I, 36000), DECODE(MOD(:I, 4), 0, 'DINHEIRO', 1, 'CARTAO', 2, 'CHEQUE', 'CREDIARIO'), "
            "IIF(MOD(:I, 7) = 0, 'DEBITO', 'CREDITO'), 10 + MOD(:I, 90), IIF(MOD(:I, 3) = 0, 'S', 'N'), LPAD(:I, 8, '0')); "
            "I = I + 1; END END"),
        // 1,000 sales a day; one in a hundred a finished DAV.
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 1000000) DO BEGIN "
            "INSERT INTO TBVENDAS (COD, DATA, HORA, CLIENTE, VENDEDOR, TIPO, VALORLIQUIDO, CANCELADA, DOC_TIPO, DAV_NUM, "
            "DAV_STATUS) VALUES (LPAD(:I, 8, '0'), DATEADD(-((:I - 1) / 1000) DAY TO DATE '2026-05-20'), "
            "TIME '08:00' + MOD(:I, 36000), LPAD(MOD(:I, 5000) + 1, 8, '0'), LPAD(MOD(:I, 20) + 1, 8, '0'), "
            "IIF(MOD(:I, 5) = 0, 'CREDIARIO', 'DINHEIRO'), 20 + MOD(:I, 200), IIF(MOD(:I, 40) = 0, 'S', 'N'), "
            "IIF(MOD(:I, 100) = 0, 'D', 'V'), IIF(MOD(:I, 100) = 0, 'DAV' || :I, NULL), IIF(MOD(:I, 100) = 0, 'F', NULL)); "
            "I = I + 1; END END"),
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 100; DECLARE N INTEGER = 1; BEGIN WHILE (I <= 1000000) DO BEGIN "
            "INSERT INTO TBVENDASDET (ID, VENDA, PRODUTO, QUANTIDADE, PRECO, UND) VALUES (:N, LPAD(:I, 8, '0'), '00000001', 1, 10, 'UN'); "
            "INSERT INTO TBVENDASDET (ID, VENDA, PRODUTO, QUANTIDADE, PRECO, UND) VALUES (:N + 1, LPAD(:I, 8, '0'), '00000002', 2, 5, 'UN'); "
            "N = N + 2; I = I + 100; END END"),
        // 1,200 payment lines a day over 20 sellers.
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 1200000) DO BEGIN "
            "INSERT INTO TBVENDASPAG (ID, COD, VENDA, DATA, HORA, FORMA, VALOR, VENDEDOR, COMISSAO, CANCELADA) VALUES ("
            ":I, LPAD(:I, 8, '0'), LPAD((:I - 1) * 5 / 6 + 1, 8, '0'), DATEADD(-((:I - 1) / 1200) DAY TO DATE '2026-05-20'), "
            "TIME '08:00' + MOD(:I, 36000), DECODE(MOD(:I, 5), 0, 'DINHEIRO', 1, 'CARTAO', 2, 'CREDIARIO', 3, 'TROCA', 'CHEQUE'), "
            "10 + MOD(:I, 300), LPAD(MOD(:I, 20) + 1, 8, '0'), 2.5, IIF(MOD(:I, 40) = 0, 'S', 'N')); "
            "I = I + 1; END END"),
        // 500,000 instalments, four in five paid, over 1,000 days.
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 500000) DO BEGIN "
            "INSERT INTO TBCREDIARIO (COD, CLIENTE, DATA, VALOR, VENCIMENTO, PAGO, DATAPAGAMENTO, VENDEDOR, NUMERODOC) VALUES ("
            "LPAD(:I, 8, '0'), LPAD(MOD(:I, 5000) + 1, 8, '0'), DATE '2023-08-01', 30 + MOD(:I, 100), "
            "DATEADD(-((:I - 1) / 500) DAY TO DATE '2026-05-20'), IIF(MOD(:I, 5) = 0, 'N', 'S'), "
            "IIF(MOD(:I, 5) = 0, NULL, DATEADD(-((:I - 1) / 500) DAY TO DATE '2026-05-20')), "
            "LPAD(MOD(:I, 20) + 1, 8, '0'), LPAD(:I, 8, '0')); "
            "I = I + 1; END END"),
        // 200,000 card receivables over 8 operators, due over 1,000 days; one in 25 cancelled.
        QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 200000) DO BEGIN "
            "INSERT INTO TBCARTOESCONTAS (COD, VENDA, CARTAO, DATA, VENCIMENTO, VALBRUTO, VALOR, PAGO) VALUES ("
            "LPAD(:I, 8, '0'), LPAD(:I * 5, 8, '0'), LPAD(MOD(:I, 8) + 1, 8, '0'), "
            "DATEADD(-((:I - 1) / 200) DAY TO DATE '2026-06-20'), DATEADD(-((:I - 1) / 200) + 30 DAY TO DATE '2026-05-20'), "
            "50 + MOD(:I, 100), 48 + MOD(:I, 100), IIF(MOD(:I, 25) = 0, 'C', 'N')); "
            "I = I + 1; END END"),
    };
    for (const QString &b : blocos) {
        fb::Transacao t(c);
        t.executar(b);
        t.commit();
    }
    fb::Transacao t(c);
    t.executar(QStringLiteral("UPDATE TBOPCOESGERAIS SET COMISSAOAPRAZO = 3"));
    t.commit();
}

// The text with its values written in, for the bare client.
QByteArray literal(QString sql, const QVariantHash &p)
{
    for (auto it = p.cbegin(); it != p.cend(); ++it) {
        QString v;
        switch (it.value().typeId()) {
        case QMetaType::QDate: v = QStringLiteral("DATE '") + it.value().toDate().toString(Qt::ISODate) + u'\''; break;
        case QMetaType::Double: v = QString::number(it.value().toDouble()); break;
        default: v = u'\'' + it.value().toString() + u'\'';
        }
        sql.replace(QRegularExpression(u':' + it.key() + QStringLiteral("\\b"), QRegularExpression::CaseInsensitiveOption), v);
    }
    return sql.toUtf8();
}

void rodarNaApi(benchmark::State &state, const std::vector<QByteArray> &sqls)
{
    fb::Conexao c(g_banco);
    for (auto _ : state) {
        fb::Transacao t(c, fb::OpcoesTransacao::leitura());
        for (const QByteArray &s : sqls)
            benchmark::DoNotOptimize(bench::executarNaApi(c, t, s));
        t.commit();
    }
}

QString caixaDe(benchmark::State &state) { return state.range(0) ? CaixaTodos : QStringLiteral("CAIXA003"); }

// The daily view's "Aplicar": every entry of the day, the balance and the grouped types.
void DiaDoCaixa(benchmark::State &state)
{
    const QString caixa = caixaDe(state);
    fb::Conexao c(g_banco);
    ModeloConsulta entradas, tipos;
    for (auto _ : state) {
        entradas.abrir(c, sqlEntradasDoDia(caixa, OrdemEntradas::PorId), parametrosEntradasDoDia(caixa, Hoje));
        entradas.buscarTudo();
        benchmark::DoNotOptimize(saldoDoDia(c, caixa, Hoje));
        tipos.abrir(c, SqlTiposDoDia, {{QStringLiteral("CX"), caixa}, {QStringLiteral("DATA"), Hoje}});
        tipos.buscarTudo();
    }
    state.counters["linhas"] = entradas.rowCount();
}

void DiaDoCaixaBase(benchmark::State &state)
{
    const QString caixa = caixaDe(state);
    const QVariantHash p{{QStringLiteral("CX"), caixa}, {QStringLiteral("DT"), Hoje}, {QStringLiteral("DATA"), Hoje}};
    rodarNaApi(state, {literal(sqlEntradasDoDia(caixa, OrdemEntradas::PorId), parametrosEntradasDoDia(caixa, Hoje)),
                       literal(SqlSaldoDoDia, p), literal(SqlTiposDoDia, p)});
}

// The summary of balances over 61 days: the rows, and the three sums taken from them.
void Resumo61Dias(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    ModeloConsulta lista;
    const QVariantHash p{{QStringLiteral("DI"), Hoje.addDays(-60)}, {QStringLiteral("DF"), Hoje}};
    for (auto _ : state) {
        lista.abrir(c, SqlResumoSaldos, p);
        benchmark::DoNotOptimize(totaisResumo(lista));
    }
    state.counters["linhas"] = lista.rowCount();
}

void Resumo61DiasBase(benchmark::State &state)
{
    const QVariantHash p{{QStringLiteral("DI"), Hoje.addDays(-60)}, {QStringLiteral("DF"), Hoje}};
    rodarNaApi(state, {literal(SqlResumoSaldos, p)});
}

// The all-months sales summary, in interleaved rounds: its query without the cancelled-sale rule
// (the baseline), with the rule as it read each line's sale ("antes"), and as it stands.
void ResumoMensalTodosOsMeses(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    QString agora = TfrmRelCaixaPorMes(c, QStringLiteral("001")).qrPadrao;
    const QString regra = QStringLiteral("\nand ") + sqlPagamentoDeVendaValida(QStringLiteral("TBVENDASPAG"));
    QString antes = agora, semRegra = agora;
    antes.replace(sqlPagamentoDeVendaValida(QStringLiteral("TBVENDASPAG")),
                  QStringLiteral("not exists (select 1 from TBVENDAS VC where VC.COD = TBVENDASPAG.VENDA and VC.CANCELADA = 'S')"));
    semRegra.remove(regra);
    if (semRegra == agora || antes == agora) {
        state.SkipWithError("a regra não está no texto do resumo");
        return;
    }
    bench::Rodadas rodadas("sem_regra");
    for (auto _ : state) {
        for (const auto &[nome, sql] : {std::pair{"sem_regra", &semRegra}, std::pair{"regra_antes", &antes},
                                        std::pair{"regra", &agora}}) {
            rodadas.medir(nome, [&] {
                fb::Transacao t(c, fb::OpcoesTransacao::leitura());
                benchmark::DoNotOptimize(bench::executarNaApi(c, t, sql->toUtf8()));
                t.commit();
            });
        }
    }
    rodadas.publicar(state);
}

// A 30-day search for a word, the first screen of rows and the total.
void BuscaTexto30Dias(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    ModeloConsulta lista;
    const QVariantHash p{{QStringLiteral("DESC"), QStringLiteral("venda")},
                         {QStringLiteral("DI"), Hoje.addDays(-30)},
                         {QStringLiteral("DF"), Hoje}};
    for (auto _ : state) {
        lista.abrir(c, SqlBuscaCaixa, p);
        benchmark::DoNotOptimize(totalBuscaCaixa(c, QStringLiteral("venda"), Hoje.addDays(-30), Hoje));
    }
}

void BuscaTexto30DiasBase(benchmark::State &state)
{
    const QVariantHash p{{QStringLiteral("DESC"), QStringLiteral("venda")},
                         {QStringLiteral("DI"), Hoje.addDays(-30)},
                         {QStringLiteral("DF"), Hoje}};
    // The list's first screen (200 rows) is what the window reads; the bare client reads them all.
    rodarNaApi(state, {literal(QStringLiteral("select first 200 * from TBCAIXA where (UPPER(DESCRICAO) CONTAINING "
                                              "UPPER(:DESC)) and DATA between :DI and :DF order by data desc, hora"), p),
                       literal(QStringLiteral("select sum(valor) from TBCAIXA where (UPPER(DESCRICAO) CONTAINING "
                                              "UPPER(:DESC)) and DATA between :DI and :DF"), p)});
}

// A month of one operator's receivables with the total.
void ContasCartaoMes(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    ModeloConsulta lista;
    const QVariantHash p{{QStringLiteral("DI"), Hoje}, {QStringLiteral("DF"), Hoje.addDays(30)},
                         {QStringLiteral("CARD"), QStringLiteral("00000003")}};
    for (auto _ : state) {
        lista.abrir(c, SqlContasCartao, p);
        lista.buscarTudo();
        benchmark::DoNotOptimize(totalContasCartao(c, QStringLiteral("00000003"), Hoje, Hoje.addDays(30)));
    }
    state.counters["linhas"] = lista.rowCount();
}

void ContasCartaoMesBase(benchmark::State &state)
{
    const QVariantHash p{{QStringLiteral("DI"), Hoje}, {QStringLiteral("DF"), Hoje.addDays(30)},
                         {QStringLiteral("CARD"), QStringLiteral("00000003")}};
    rodarNaApi(state, {literal(SqlContasCartao, p),
                       literal(QStringLiteral("select sum(valor)  from TBCARTOESCONTAS where vencimento between :DI "
                                              "and :DF and cartao = :card and pago <> 'C'"), p)});
}

// One seller's month: the commission lines and instalments read whole (the totals go over every
// row) and the net sales.
void ComissoesMes(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    ModeloConsulta vendas, parcelas;
    const QDate di = Hoje.addDays(-30);
    QVariantHash p = parametrosComissoes(QStringLiteral("00000007"), di, Hoje);
    for (auto _ : state) {
        const Decimal taxa = taxaComissaoAPrazo(c);
        vendas.abrir(c, SqlComissoesVenda, p);
        vendas.buscarTudo();
        QVariantHash pp = p;
        pp.insert(QStringLiteral("TAXA"), QVariant::fromValue(taxa));
        parcelas.abrir(c, SqlComissoesParcelas, pp);
        parcelas.buscarTudo();
        benchmark::DoNotOptimize(totalVendasVendedor(c, QStringLiteral("00000007"), di, Hoje));
    }
    state.counters["linhas"] = vendas.rowCount() + parcelas.rowCount();
}

void ComissoesMesBase(benchmark::State &state)
{
    QVariantHash p = parametrosComissoes(QStringLiteral("00000007"), Hoje.addDays(-30), Hoje);
    p.insert(QStringLiteral("TAXA"), 3.0);
    rodarNaApi(state, {literal(QStringLiteral("SELECT FIRST 1 COMISSAOAPRAZO FROM TBOPCOESGERAIS ORDER BY ID"), {}),
                       literal(SqlComissoesVenda, p), literal(SqlComissoesParcelas, p),
                       literal(SqlTotalVendasVendedor, p)});
}

// The finished DAVs of the last five days and the items of the first.
void ListaDAV(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    ModeloConsulta davs, itens;
    const QVariantHash p{{QStringLiteral("DI"), Hoje.addDays(-5)}, {QStringLiteral("DF"), Hoje}};
    for (auto _ : state) {
        davs.abrir(c, SqlDAVsFinalizados, p);
        davs.buscarTudo();
        itens.abrir(c, SqlItensDAV, {{QStringLiteral("COD"), davs.valor(0, QStringLiteral("COD"))}});
        itens.buscarTudo();
    }
    state.counters["linhas"] = davs.rowCount();
}

void ListaDAVBase(benchmark::State &state)
{
    const QVariantHash p{{QStringLiteral("DI"), Hoje.addDays(-5)}, {QStringLiteral("DF"), Hoje}};
    rodarNaApi(state, {literal(SqlDAVsFinalizados, p), literal(SqlItensDAV, {{QStringLiteral("COD"), QStringLiteral("00994100")}})});
}

} // namespace

BENCHMARK(DiaDoCaixaBase)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(DiaDoCaixa)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(Resumo61DiasBase)->Unit(benchmark::kMillisecond);
BENCHMARK(Resumo61Dias)->Unit(benchmark::kMillisecond);
BENCHMARK(ResumoMensalTodosOsMeses)->Unit(benchmark::kMillisecond)->Iterations(7)->UseRealTime();
BENCHMARK(BuscaTexto30DiasBase)->Unit(benchmark::kMillisecond);
BENCHMARK(BuscaTexto30Dias)->Unit(benchmark::kMillisecond);
BENCHMARK(ContasCartaoMesBase)->Unit(benchmark::kMillisecond);
BENCHMARK(ContasCartaoMes)->Unit(benchmark::kMillisecond);
BENCHMARK(ComissoesMesBase)->Unit(benchmark::kMillisecond);
BENCHMARK(ComissoesMes)->Unit(benchmark::kMillisecond);
BENCHMARK(ListaDAVBase)->Unit(benchmark::kMillisecond);
BENCHMARK(ListaDAV)->Unit(benchmark::kMillisecond);

CORVANTEL_BENCHMARK_MAIN(preparar)
