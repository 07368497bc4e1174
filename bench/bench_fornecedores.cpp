// The supplier register and its pick list on 20,000 suppliers, warm cache: the register opened on
// its first row, the pick list opened, a typed search that falls through name, trade name and
// CNPJ to the code, and saves with the saved supplier shown again (a changed phone keeps the
// list; a changed name moves the supplier within it).

#include "masterdata/regras/Fornecedores.h"
#include "masterdata/untCadFornecedores.h"
#include "masterdata/untPesForn.h"
#include "shell/untRotinas.h"
#include "ApoioBench.h"
#include "BancoLoja.h"

#include <QLineEdit>
#include <QRandomGenerator>

#include <benchmark/benchmark.h>

namespace {

constexpr int Fornecedores = 20000;

const char *const Ramos[] = {"DISTRIBUIDORA", "COMERCIAL", "ATACADO", "INDUSTRIA", "REPRESENTACOES", "MATERIAIS",
                             "FERRAGENS", "ALIMENTOS", "BEBIDAS", "TEXTIL", "PAPELARIA", "ELETRICA"};
const char *const Nomes[] = {"SAO JOSE", "NORDESTE", "CEARA", "JAGUARIBE", "SERTAO", "LITORAL", "BOA VISTA",
                             "SANTA MARIA", "PROGRESSO", "UNIAO", "ESTRELA", "AURORA", "PIONEIRA", "CENTRAL"};

QString g_banco;

using bench::cnpjValido;

template <std::size_t N>
const char *sortear(const char *const (&lista)[N], QRandomGenerator &r)
{
    return lista[r.bounded(static_cast<int>(N))];
}

void preparar()
{
    g_banco = bench::copiaDoBanco(QStringLiteral("fornecedores.fdb"));
    QRandomGenerator r(20261212);
    fb::Conexao c(g_banco);
    fb::Transacao t(c);
    fb::Comando ins(t, QStringLiteral("INSERT INTO TBFORN (COD, NOME, FANTASIA, PESSOA, CNPJ, ENDERECO, BAIRRO, CIDADE, UF, "
                                      "CEP, FONE, CADASTRO) VALUES (:C, :N, :F, 'JURIDICA', :CNPJ, :E, 'CENTRO', "
                                      "'MORADA NOVA', 'CE', '62940000', '8534221100', '2026-01-05')"));
    for (int i = 1; i <= Fornecedores; ++i) {
        const QString ramo = QLatin1String(sortear(Ramos, r));
        const QString nome = QLatin1String(sortear(Nomes, r));
        // CNPJs start with 9: a typed "1234" is no name, trade name or CNPJ, only a code.
        ins.definir(QStringLiteral("C"), QString::number(i).rightJustified(8, u'0'))
            .definir(QStringLiteral("N"), QStringLiteral("%1 %2 LTDA %3").arg(ramo, nome).arg(i))
            .definir(QStringLiteral("F"), QStringLiteral("%1 %2").arg(nome, ramo))
            .definir(QStringLiteral("CNPJ"), cnpjValido(QStringLiteral("9%1").arg(r.bounded(100000) * 100000LL + i, 11, 10, QChar(u'0'))))
            .definir(QStringLiteral("E"), QStringLiteral("RUA %1, %2").arg(nome).arg(i % 900));
        ins.executar();
    }
    t.commit();
}

// TfrmCadFornecedores created and showing its first supplier by name.
void RegistroAbrirPrimeiraLinha(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    for (auto _ : state) {
        TfrmCadFornecedores janela(c);
        janela.abrir();
        if (janela.linhaAtual() != 0 || janela.edNome->text().isEmpty())
            state.SkipWithError("sem primeira linha");
        benchmark::DoNotOptimize(janela.totalLinhas());
    }
    state.counters["fornecedores"] = Fornecedores;
}

// TfrmPesForn created with its list open at the first row.
void PesquisaAbrir(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    for (auto _ : state) {
        TfrmPesForn lista(c);
        lista.abrirLista();
        benchmark::DoNotOptimize(lista.qrPadrao->rowCount());
    }
}

// A typed answer that is no name, trade name or CNPJ: found as the code 00001234.
void PesquisaAteOCodigo(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    TfrmPesForn lista(c);
    lista.abrirLista();
    int i = 0;
    for (auto _ : state) {
        const QString resposta = QString::number(1000 + (i++ * 37) % 18000);
        lista.pesquisar(resposta);
        const auto linha = lista.linhaAtual();
        if (!linha || linha->value(QStringLiteral("COD")).toString() != resposta.rightJustified(8, u'0'))
            state.SkipWithError("codigo nao encontrado");
    }
}

// The save of a new name: the supplier moves in name order and is placed in the keys held
// (a binary search of indexed look-ups), not by reading the whole list again.
void GravarNomeERelocalizar(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    RoteiroModal perguntas(pontoMostrarMensagem);
    perguntas.semprePadrao(mrSim);
    TfrmCadFornecedores janela(c);
    janela.abrir();
    janela.irPara(janela.totalLinhas() / 3);
    const QVariant chave = janela.chaveAtual();
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        janela.btAlterarClick();
        janela.edNome->setText(QStringLiteral("CEARA RENOMEADA %1").arg(i++));
        state.ResumeTiming();
        janela.btGravarClick();
        if (janela.estado() != EstadoCadastro::Navegando || janela.chaveAtual() != chave)
            state.SkipWithError("nao voltou ao fornecedor gravado");
    }
}

// One changed phone saved (only that column written, committed) and the saved supplier shown again.
void GravarERelocalizar(benchmark::State &state)
{
    fb::Conexao c(g_banco);
    RoteiroModal perguntas(pontoMostrarMensagem);
    perguntas.semprePadrao(mrSim);
    TfrmCadFornecedores janela(c);
    janela.abrir();
    janela.irPara(janela.totalLinhas() / 2);
    const QVariant chave = janela.chaveAtual();
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        janela.btAlterarClick();
        janela.edFone->setText(QStringLiteral("085%1").arg(30000000 + i++));
        state.ResumeTiming();
        janela.btGravarClick();
        if (janela.estado() != EstadoCadastro::Navegando || janela.chaveAtual() != chave) {
            state.SkipWithError("nao voltou ao fornecedor gravado");
        }
    }
}

} // namespace

BENCHMARK(RegistroAbrirPrimeiraLinha)->Unit(benchmark::kMillisecond);
BENCHMARK(PesquisaAbrir)->Unit(benchmark::kMillisecond);
BENCHMARK(PesquisaAteOCodigo)->Unit(benchmark::kMillisecond);
BENCHMARK(GravarERelocalizar)->Unit(benchmark::kMillisecond);
BENCHMARK(GravarNomeERelocalizar)->Unit(benchmark::kMillisecond);

CORVANTEL_BENCHMARK_MAIN(preparar)
