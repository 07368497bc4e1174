// The look-ups on a shop's real volume: 50,000 customers (and 500,000 for ten years of a busy shop)
// and 100,000 products, warm cache. Each benchmark measures the time until the first 50 rows of a
// search are in the grid's model: a 3-letter prefix in the customer list (positioned by the indexed
// key, rows above and below read), and in the product list with "Começa com" (PC_LISTA_PRODUTOS by
// the description index). The customer search at 500,000 is measured against the same search at
// 50,000 in the same run (target: at most 5 ms, within 1.5 times the small size); "Começa com" is
// held to 5 ms at 100,000 products, with "Contém" (which reads every description) beside it.

#include "platform/ModeloChaveado.h"
#include "platform/ModeloConsulta.h"
#include "shell/untPesCli.h"
#include "shell/untPesProd.h"
#include "ApoioBench.h"

#include <QFile>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

constexpr int Clientes = 50000;
constexpr int ClientesGrande = 500000;
constexpr int Produtos = 100000;

const char *const Nomes[] = {"ANA", "ANTONIO", "BEATRIZ", "BRUNO", "CARLA", "CARLOS", "DANIELA", "DIEGO", "EDUARDA",
                             "EDSON", "FABIANA", "FELIPE", "GABRIELA", "GUSTAVO", "HELENA", "HUGO", "ISABEL", "IVAN",
                             "JULIANA", "JOAO", "KARINA", "KLEBER", "LARISSA", "LUCAS", "MARIA", "MARCOS", "NATALIA",
                             "NELSON", "OLIVIA", "OSVALDO", "PATRICIA", "PEDRO", "QUITERIA", "RAFAELA", "RICARDO",
                             "SABRINA", "SERGIO", "TATIANA", "THIAGO", "URSULA", "VALDIR", "VANESSA", "WAGNER",
                             "XAVIER", "YARA", "ZILDA"};
const char *const Sobrenomes[] = {"SILVA", "SANTOS", "OLIVEIRA", "SOUZA", "RODRIGUES", "FERREIRA", "ALVES", "PEREIRA",
                                  "LIMA", "GOMES", "COSTA", "RIBEIRO", "MARTINS", "CARVALHO", "ALMEIDA", "LOPES",
                                  "SOARES", "FERNANDES", "VIEIRA", "BARBOSA", "ROCHA", "DIAS", "NASCIMENTO", "ANDRADE",
                                  "MOREIRA", "NUNES", "MARQUES", "MACHADO", "MENDES", "FREITAS"};
const char *const Itens[] = {"PARAFUSO", "PORCA", "ARRUELA", "CABO", "TOMADA", "LAMPADA", "TINTA", "PINCEL", "ROLO",
                             "LIXA", "MARTELO", "ALICATE", "CHAVE", "BROCA", "SERRA", "TORNEIRA", "REGISTRO", "CANO",
                             "JOELHO", "LUVA", "CIMENTO", "ARGAMASSA", "REJUNTE", "PISO", "AZULEJO", "TELHA",
                             "PREGO", "DOBRADICA", "FECHADURA", "CADEADO", "MANGUEIRA", "ESPATULA", "TRENA",
                             "NIVEL", "ESQUADRO", "FITA", "COLA", "SILICONE", "VEDANTE", "GRAMPO"};
const char *const Detalhes[] = {"INOX", "ZINCADO", "BRANCO", "PRETO", "AZUL", "CROMADO", "GALVANIZADO", "PVC",
                                "ACO", "MADEIRA", "LATAO", "ALUMINIO", "REFORCADO", "SIMPLES", "DUPLO", "PROFISSIONAL"};

QString g_banco;
QString g_bancoGrande; // the 500,000 customers
QStringList g_prefixosClientes;
QStringList g_prefixosClientesGrande;
QStringList g_prefixosProdutos;

template <std::size_t N>
const char *sortear(const char *const (&lista)[N], QRandomGenerator &r)
{
    return lista[r.bounded(static_cast<int>(N))];
}

// `quantos` customers with random names; one 3-letter prefix of every 997 goes to `prefixos`.
void carregarClientes(fb::Conexao &c, int quantos, QRandomGenerator &r, QStringList &prefixos)
{
    fb::Transacao t(c);
    fb::Comando ins(t, QStringLiteral("INSERT INTO TBCLIENTES (COD, NOME, ENDERECO, CPF, APELIDO, TIPO, ATACADO) "
                                      "VALUES (:C, :N, :E, :CPF, :A, 'CREDIARIO', 'N')"));
    for (int i = 1; i <= quantos; ++i) {
        const QString nome = QStringLiteral("%1 %2 %3").arg(QLatin1String(sortear(Nomes, r)), QLatin1String(sortear(Sobrenomes, r)),
                                                         QLatin1String(sortear(Sobrenomes, r)));
        ins.definir(QStringLiteral("C"), QString::number(i).rightJustified(8, u'0'))
            .definir(QStringLiteral("N"), nome)
            .definir(QStringLiteral("E"), QStringLiteral("RUA %1, %2").arg(QLatin1String(sortear(Sobrenomes, r))).arg(i % 900))
            .definir(QStringLiteral("CPF"), QString::number(10000000000LL + r.bounded(899999999)))
            .definir(QStringLiteral("A"), QString::fromLatin1(sortear(Nomes, r)));
        ins.executar();
        if (i % 997 == 0)
            prefixos << nome.left(3);
    }
    t.commit();
}

void preparar()
{
    g_banco = bench::copiaDoBanco(QStringLiteral("pesquisas.fdb"));
    g_bancoGrande = bench::copiaDoBanco(QStringLiteral("pesquisas-500k.fdb"));
    QRandomGenerator r(20261212);
    {
        fb::Conexao grande(g_bancoGrande);
        QRandomGenerator rg(20261213);
        carregarClientes(grande, ClientesGrande, rg, g_prefixosClientesGrande);
    }
    fb::Conexao c(g_banco);
    carregarClientes(c, Clientes, r, g_prefixosClientes);
    {
        fb::Transacao t(c);
        fb::Comando ins(t, QStringLiteral("INSERT INTO TBPRODUTOS (COD, DESCRICAO, BARRAS, REFERENCIA, PRECO, UND, ESTUSO, "
                                          "MATPRIMA, ITEMCONSUMO, IMOBILIZADO) VALUES (:C, :D, :B, :R, :P, 'UN', :E, 'N', 'N', 'N')"));
        for (int i = 1; i <= Produtos; ++i) {
            const QString descricao = QStringLiteral("%1 %2 %3MM").arg(QLatin1String(sortear(Itens, r)), QLatin1String(sortear(Detalhes, r)))
                                          .arg(r.bounded(1, 200));
            ins.definir(QStringLiteral("C"), QString::number(i).rightJustified(8, u'0'))
                .definir(QStringLiteral("D"), descricao)
                .definir(QStringLiteral("B"), QString::number(7890000000000LL + i))
                .definir(QStringLiteral("R"), QStringLiteral("R%1").arg(i))
                .definir(QStringLiteral("P"), Decimal::deEscalado(r.bounded(100, 99999), 2))
                .definir(QStringLiteral("E"), Decimal::deInteiro(r.bounded(0, 50)));
            ins.executar();
            if (i % 1999 == 0)
                g_prefixosProdutos << descricao.left(3);
        }
        t.commit();
    }
}

// One customer search: the answer positions the list with the rows around the one found.
void buscarCliente(benchmark::State &state, ModeloChaveado &lista, const QString &prefixo)
{
    const auto chave = localizarCliente(lista, prefixo);
    int linha = chave ? lista.posicionar(*chave) : -1;
    if (linha == 0)
        lista.buscarAcima();
    if (lista.rowCount() < 50)
        state.SkipWithError("menos de 50 linhas");
    benchmark::DoNotOptimize(linha);
}

// Customer list, at 50,000 or 500,000 customers.
void ClientesPrefixo3Letras(benchmark::State &state)
{
    const bool grande = state.range(0) == ClientesGrande;
    const QStringList &prefixos = grande ? g_prefixosClientesGrande : g_prefixosClientes;
    fb::Conexao c(grande ? g_bancoGrande : g_banco);
    ModeloChaveado lista;
    lista.abrir(c, consultaClientes(FiltroClientes::Todos));
    int i = 0;
    for (auto _ : state) {
        buscarCliente(state, lista, prefixos[i++ % prefixos.size()]);
        state.PauseTiming();
        lista.abrir(c, consultaClientes(FiltroClientes::Todos)); // from the start again
        state.ResumeTiming();
    }
    state.counters["clientes"] = static_cast<double>(state.range(0));
}

double quantil(std::vector<double> v, double q)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[std::min(v.size() - 1, static_cast<std::size_t>(q * static_cast<double>(v.size())))];
}

// The same searches at both sizes in turn: median and 90th percentile of each, and their ratio.
void ClientesPrefixoEscala(benchmark::State &state)
{
    fb::Conexao pequeno(g_banco), grande(g_bancoGrande);
    ModeloChaveado listaPequena, listaGrande;
    std::vector<double> msPequeno, msGrande;
    int i = 0;
    for (auto _ : state) {
        for (auto [conexao, lista, prefixos, tempos] :
             {std::tuple{&pequeno, &listaPequena, &g_prefixosClientes, &msPequeno},
              std::tuple{&grande, &listaGrande, &g_prefixosClientesGrande, &msGrande}}) {
            state.PauseTiming();
            lista->abrir(*conexao, consultaClientes(FiltroClientes::Todos));
            state.ResumeTiming();
            const auto t0 = std::chrono::steady_clock::now();
            buscarCliente(state, *lista, (*prefixos)[i % prefixos->size()]);
            tempos->push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        }
        ++i;
    }
    state.counters["ms_50k"] = quantil(msPequeno, 0.5);
    state.counters["ms_500k"] = quantil(msGrande, 0.5);
    state.counters["p90_50k"] = quantil(msPequeno, 0.9);
    state.counters["p90_500k"] = quantil(msGrande, 0.9);
    state.counters["500k/50k"] = quantil(msGrande, 0.5) / quantil(msPequeno, 0.5);
}

// Customer list opened at its first row.
void ClientesAbrirLista(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    for (auto _ : state) {
        ModeloChaveado lista;
        lista.abrir(c, consultaClientes(FiltroClientes::Todos));
        benchmark::DoNotOptimize(lista.rowCount());
    }
}

// F3: the next customer with the same start, from a row in the middle of the list.
void ClientesLocalizarProximo(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    ModeloChaveado lista;
    lista.abrir(c, consultaClientes(FiltroClientes::Todos));
    int i = 0;
    for (auto _ : state) {
        const QString prefixo = g_prefixosClientes[i++ % g_prefixosClientes.size()];
        const auto primeiro = localizarCliente(lista, prefixo);
        const auto proximo = primeiro ? localizarProximoCliente(lista, prefixo, *primeiro) : std::nullopt;
        benchmark::DoNotOptimize(proximo);
    }
}

void produtos(benchmark::State &state, ModoPesquisa modo)
{
    fb::Conexao c(g_banco);
    int i = 0;
    for (auto _ : state) {
        const QString prefixo = g_prefixosProdutos[i++ % g_prefixosProdutos.size()];
        ModeloConsulta lista;
        lista.definirTamanhoBloco(50);
        lista.abrir(c, sqlListaProdutos(0),
                    {{QStringLiteral("DSC"), padraoPesquisa(prefixo, modo)},
                     {QStringLiteral("EST"), QVariant::fromValue(estoqueMinimo(false))}});
        if (lista.rowCount() < 50)
            state.SkipWithError("menos de 50 linhas");
        benchmark::DoNotOptimize(lista.rowCount());
    }
    state.counters["produtos"] = Produtos;
}

// Product list, "Começa com" a 3-letter prefix (the description index).
void ProdutosComecaCom3Letras(benchmark::State &state) { produtos(state, ModoPesquisa::ComecaCom); }
// "Contém" reads every description; shown for comparison.
void ProdutosContem3Letras(benchmark::State &state) { produtos(state, ModoPesquisa::Contem); }

} // namespace

BENCHMARK(ClientesPrefixo3Letras)->Arg(Clientes)->Arg(ClientesGrande)->Unit(benchmark::kMillisecond);
BENCHMARK(ClientesPrefixoEscala)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(ClientesAbrirLista)->Unit(benchmark::kMillisecond);
BENCHMARK(ClientesLocalizarProximo)->Unit(benchmark::kMillisecond);
BENCHMARK(ProdutosComecaCom3Letras)->Unit(benchmark::kMillisecond);
BENCHMARK(ProdutosContem3Letras)->Unit(benchmark::kMillisecond);

CORVANTEL_BENCHMARK_MAIN(preparar)
