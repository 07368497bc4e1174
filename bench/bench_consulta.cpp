// The credit console on a shop's volume: 200,000 instalments over 50,000 customers, 100,000 cash
// entries, one customer with 500 open instalments. Measured: opening the console on that customer
// (list and totals), a title-click sort, the check F5 makes before handing an instalment over, and
// the receipt transaction, the latter also on a database of 10,000 instalments to show it stays flat.

#include "credit/regras/RecebimentoParcela.h"
#include "credit/untConsultaCrediario.h"
#include "platform/Ambiente.h"
#include "platform/ModeloConsulta.h"
#include "shell/GradeSombreada.h"
#include "shell/untPesCli.h"
#include "shell/untRotinas.h"
#include "ApoioBench.h"


#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int Clientes = 50000;
const QString ClienteConsole = QStringLiteral("00000001"); // 500 open instalments
const QString ClienteRecibos = QStringLiteral("00000002"); // 3,000 open, paid one by one
const QDate Hoje(2024, 6, 15);

QString criarBanco(const QString &nome, int parcelas)
{
    const QString banco = bench::copiaDoBanco(nome);
    fb::Conexao c(banco);
    fb::Transacao t(c);
    t.executar(QStringLiteral("UPDATE TBOPCOESGERAIS SET JUROSDIARIO = 0.33"));
    t.executar(QStringLiteral("UPDATE OR INSERT INTO TBOPCOES (CAIXA, LOJA) VALUES ('001', 'LOJA MODELO') MATCHING (CAIXA)"));
    t.executar(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
        "WHILE (I <= %1) DO BEGIN "
        "  INSERT INTO TBCLIENTES (COD, NOME, ENDERECO, CPF, TIPO) VALUES (LPAD(:I, 8, '0'), 'CLIENTE ' || :I, "
        "    'RUA ' || :I, LPAD(:I * 7919, 11, '0'), 'CREDIARIO'); "
        "  I = I + 1; END END").arg(Clientes));
    // 500 open for the console's customer (half of them late, some negative-listed), 3,000 for the
    // receipts, the rest spread over every customer, a third of them paid.
    t.executar(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE CLI VARCHAR(8); DECLARE PAGO CHAR(1); BEGIN "
        "WHILE (I <= %1) DO BEGIN "
        "  IF (I <= 500) THEN CLI = '00000001'; "
        "  ELSE IF (I <= 3500) THEN CLI = '00000002'; "
        "  ELSE CLI = LPAD(MOD(I, %2) + 3, 8, '0'); "
        "  PAGO = IIF(I > 3500 AND MOD(I, 3) = 0, 'S', 'N'); "
        "  INSERT INTO TBCREDIARIO (COD, CLIENTE, DATA, VALOR, VENCIMENTO, DOCUMENTO, NUMERODOC, HISTORICO, PAGO, NEGATIVADO) "
        "  VALUES (LPAD(:I, 8, '0'), :CLI, DATE '2024-01-02', 100 + MOD(:I, 97) + 0.339, "
        "    DATEADD(MOD(:I, 360) - 180 DAY TO DATE '2024-06-15'), 'CREDIARIO', LPAD(:I / 4 + 1, 8, '0'), "
        "    'VENDA ' || :I, :PAGO, IIF(MOD(:I, 50) = 0, 'S', 'N')); "
        "  I = I + 1; END END").arg(parcelas).arg(Clientes - 2));
    // Cash entries under codes the counter never reaches.
    t.executar(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
        "WHILE (I <= %1) DO BEGIN "
        "  INSERT INTO TBCAIXA (COD, CAIXA, DESCRICAO, DATA, HORA, TIPO, CONTA, VALOR, VENDA) "
        "  VALUES (90000000 + :I, '001', 'VENDA ' || :I, DATEADD(-MOD(:I, 700) DAY TO DATE '2024-06-15'), "
        "    TIME '10:00:00', 'DINHEIRO', 'CREDITO', 50 + MOD(:I, 300), 'S'); "
        "  I = I + 1; END END").arg(parcelas / 2));
    t.commit();
    return banco;
}

QString g_grande, g_pequeno;

void preparar()
{
    g_grande = criarBanco(QStringLiteral("consulta200k.fdb"), 200000);
    g_pequeno = criarBanco(QStringLiteral("consulta10k.fdb"), 10000);
}

EscolhaPesquisa titular(const QString &cod)
{
    return QVariantHash{{QStringLiteral("COD"), cod}, {QStringLiteral("NOME"), QStringLiteral("CLIENTE")},
                        {QStringLiteral("ENDERECO"), QStringLiteral("RUA")}};
}

void AberturaConsole(benchmark::State &state)
{
    fb::Conexao c(g_grande);
    RoteiroModal pesquisa(pontoPesquisarCliente);
    pesquisa.semprePadrao(titular(ClienteConsole));
    for (auto _ : state) {
        TfrmConsultaCrediario janela(c, QStringLiteral("001"), QStringLiteral("00000007"));
        if (!janela.abrir() || janela.qrPadrao->rowCount() != 500)
            state.SkipWithError("console sem as 500 parcelas");
    }
}

void Ordenacao(benchmark::State &state)
{
    fb::Conexao c(g_grande);
    RoteiroModal pesquisa(pontoPesquisarCliente);
    pesquisa.semprePadrao(titular(ClienteConsole));
    TfrmConsultaCrediario janela(c, QStringLiteral("001"), QStringLiteral("00000007"));
    janela.abrir();
    const int colunas[] = {janela.qrPadrao->coluna(QStringLiteral("VALOR")), janela.qrPadrao->coluna(QStringLiteral("VCJ"))};
    int i = 0;
    for (auto _ : state) {
        janela.ordenacao->clicar(colunas[i++ % 2]); // always a new column: ascending
        if (janela.qrPadrao->rowCount() != 500)
            state.SkipWithError("ordem sem as 500 parcelas");
    }
}

// What F5 does before the receiving window: the committed total and the selected row found again.
void ConferenciaF5(benchmark::State &state)
{
    fb::Conexao c(g_grande);
    RoteiroModal pesquisa(pontoPesquisarCliente);
    pesquisa.semprePadrao(titular(ClienteConsole));
    TfrmConsultaCrediario janela(c, QStringLiteral("001"), QStringLiteral("00000007"));
    janela.abrir();
    const QString cd = janela.qrPadrao->valor(499, QStringLiteral("CD")).toString();
    for (auto _ : state) {
        const auto total = janela.consulta().conferirTotal(ClienteConsole);
        if (total != janela.totais().comJuros || linhaDaParcela(*janela.qrPadrao, cd) != 499)
            state.SkipWithError("total conferido diferente");
    }
}

// One receipt: instalment, cash entry, receipt header and the instalment's copy, one commit.
void Recebimento(benchmark::State &state, const QString *banco)
{
    fb::Conexao c(*banco);
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrCancelar);
    std::vector<LinhaCrediario> linhas;
    {
        fb::Transacao t(c, fb::OpcoesTransacao::leitura());
        fb::Comando lista(t, QStringLiteral("select *  from PCCREDIARIO(:cli,:dt)"));
        lista.definir(QStringLiteral("cli"), ClienteRecibos).definir(QStringLiteral("dt"), Hoje);
        lista.executar();
        while (lista.proximo()) {
            LinhaCrediario l;
            l.cd = lista[QStringLiteral("CD")].texto();
            l.valor = lista[QStringLiteral("VALOR")].decimal();
            l.juros = lista[QStringLiteral("JUROS")].decimal();
            l.vcj = lista[QStringLiteral("VCJ")].decimal();
            l.ats = int(lista[QStringLiteral("ATS")].inteiro());
            linhas.push_back(l);
        }
        t.commit();
    }
    // The instalments as the receiving window holds them, read before the clock runs.
    std::vector<DadosRecebimento> fila;
    for (const LinhaCrediario &l : linhas) {
        DadosRecebimento d;
        d.parcela = *lerParcela(c, l.cd);
        prepararPagamento(d.parcela, l, *Decimal::deTexto(QStringLiteral("0.33")), Hoje);
        d.nomeCliente = QStringLiteral("CLIENTE 2");
        d.formaPagamento = QStringLiteral("DINHEIRO");
        fila.push_back(std::move(d));
    }
    std::size_t n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (n >= fila.size()) {
            state.SkipWithError("sem parcelas abertas");
            break;
        }
        const DadosRecebimento &d = fila[n++];
        state.ResumeTiming();
        if (!receberParcela(c, d, QStringLiteral("001"), QStringLiteral("00000007")).recebido)
            state.SkipWithError("recebimento recusado");
    }
}

} // namespace

BENCHMARK(AberturaConsole)->Unit(benchmark::kMillisecond);
BENCHMARK(Ordenacao)->Unit(benchmark::kMillisecond);
BENCHMARK(ConferenciaF5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Recebimento, base200mil, &g_grande)->Unit(benchmark::kMillisecond)->Iterations(1000);
BENCHMARK_CAPTURE(Recebimento, base10mil, &g_pequeno)->Unit(benchmark::kMillisecond)->Iterations(1000);

CORVANTEL_BENCHMARK_MAIN(preparar)
