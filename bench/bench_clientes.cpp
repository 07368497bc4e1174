// The customer register on a shop's real volume: 50,000 customers, warm cache. Opening a
// customer (the reads of the register, and the real window showing it), and the two checks made
// while typing a new customer: a customer of the same name, a CPF already registered.

#include "masterdata/regras/Clientes.h"
#include "masterdata/untCadClientes.h"
#include "ApoioBench.h"

#include <QLineEdit>

#include <benchmark/benchmark.h>

namespace {

constexpr int Clientes = 50000;
const QString Cliente = QStringLiteral("00031416");

QString g_banco;

void preparar()
{
    g_banco = bench::copiaDoBanco(QStringLiteral("clientes.fdb"));
    fb::Conexao c(g_banco);
    fb::Transacao t(c);
    // Names repeat every 5,000 customers (homonyms exist), CPFs are all distinct.
    t.executar(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
        "WHILE (I <= %1) DO BEGIN "
        "  INSERT INTO TBCLIENTES (COD, NOME, APELIDO, ENDERECO, BAIRRO, CIDADE, UF, CPF, PESSOA, TIPO, SITUACAO, "
        "    RENDA, LIMITE, PRESTACAOMAX, DATA_CAD, OBS) "
        "  VALUES (LPAD(:I, 8, '0'), 'CLIENTE NUMERO ' || MOD(:I, 5000), 'APELIDO ' || :I, 'RUA ' || :I || ', 10', "
        "    'CENTRO', 'FORTALEZA', 'CE', LPAD(:I * 7919, 11, '0'), 'FISICA', 'CREDIARIO', 'ATIVO', 1000, 750, 200, "
        "    DATE '2020-01-01', 'CLIENTE ANTIGO DA LOJA'); "
        "  I = I + 1; END END").arg(Clientes));
    t.commit();
}

fb::Conexao &conexao()
{
    static fb::Conexao c(g_banco);
    return c;
}

// What the register reads to show one customer: the list of its one key, then the row.
void AbrirClienteLeitura(benchmark::State &state)
{
    fb::Conexao &c = conexao();
    const TabelaCadastro tabela = tabelaClientes(Cliente);
    for (auto _ : state) {
        const QVariantList chaves = tabela.chaves(c);
        const QVariantHash linha = tabela.ler(c, chaves.value(0));
        if (linha.value(QStringLiteral("COD")).toString() != Cliente)
            state.SkipWithError("cliente não encontrado");
    }
}

// The real window shows the customer in every field.
void AbrirClienteJanela(benchmark::State &state)
{
    fb::Conexao &c = conexao();
    TfrmCadClientes janela(c, QStringLiteral("001"));
    janela.show();
    for (auto _ : state) {
        janela.abrirCliente(Cliente);
        if (janela.edNOME->text().isEmpty())
            state.SkipWithError("cliente não mostrado");
    }
}

void NomeRepetido(benchmark::State &state)
{
    fb::Conexao &c = conexao();
    for (auto _ : state) {
        if (!enderecoDoHomonimo(c, QStringLiteral("CLIENTE NUMERO 1416")))
            state.SkipWithError("homônimo não encontrado");
        benchmark::DoNotOptimize(enderecoDoHomonimo(c, QStringLiteral("NOME QUE NINGUEM TEM")));
    }
}

void CpfCadastrado(benchmark::State &state)
{
    fb::Conexao &c = conexao();
    const QString conhecido = QString::number(31416LL * 7919).rightJustified(11, u'0');
    for (auto _ : state) {
        if (!cpfCadastrado(c, conhecido))
            state.SkipWithError("CPF não encontrado");
        benchmark::DoNotOptimize(cpfCadastrado(c, QStringLiteral("12345678909")));
    }
}

BENCHMARK(AbrirClienteLeitura)->Unit(benchmark::kMillisecond);
BENCHMARK(AbrirClienteJanela)->Unit(benchmark::kMillisecond);
BENCHMARK(NomeRepetido)->Unit(benchmark::kMillisecond);
BENCHMARK(CpfCadastrado)->Unit(benchmark::kMillisecond);

} // namespace

CORVANTEL_BENCHMARK_MAIN(preparar)
