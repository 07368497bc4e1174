#pragma once

// What every benchmark program shares: a copy of the installed database of its own, and a main
// that runs the benchmarks inside an offscreen Qt application (reports and windows need one).
// Every database of the scratch folder is measured as the program makes it: forced writes on and
// the creation command's page cache. Loads before the runs go without forced writes (a copy is
// thrown away at the end); the main turns them on before the first benchmark runs.

#include "platform/Firebird.h"
#include "shell/regras/CriarBanco.h"
#include "support/BancoTeste.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <utility>

#include <cstdlib>
#include <initializer_list>
#include <stdexcept>
#include <vector>

#include <benchmark/benchmark.h>

namespace bench {

// The program's scratch folder under the system's temporary folder, removed when it ends.
inline QTemporaryDir &pasta()
{
    static QTemporaryDir p(QDir::tempPath() + QStringLiteral("/corvantel-bench-XXXXXX"));
    return p;
}

// Whether the benchmarks are running (the loads before them are over).
inline bool &medindo()
{
    static bool m = false;
    return m;
}

// A database file set as the creation command leaves it: forced writes on, its page cache.
inline void comoOProgramaCria(const QString &caminho)
{
    fb::Conexao::definirEscritaForcada(caminho, true);
    fb::Conexao::definirPaginasCache(caminho, PaginasCachePrincipal);
}

// Every database of the scratch folder as the program makes it.
inline void prepararBancosDaPasta()
{
    for (const QFileInfo &f : QDir(pasta().path()).entryInfoList({QStringLiteral("*.fdb")}, QDir::Files))
        comoOProgramaCria(f.absoluteFilePath());
}

// A fresh copy of an installed database (the tests' model; the main one unless named) in the
// scratch folder; made while the benchmarks run, it is set as the program makes it at once.
inline QString copiaDoBanco(const QString &nome, const QString &modelo = BancoTeste::modeloPrincipal())
{
    const QString caminho = pasta().filePath(nome);
    QFile::copy(modelo, caminho);
    QFile::setPermissions(caminho, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (medindo())
        comoOProgramaCria(caminho);
    return caminho;
}

// `quantos` customers with codes 1..quantos at width 8, named "CLIENTE n", each with a CPF of its
// own, all on store credit.
inline void carregarClientes(fb::Transacao &t, int quantos)
{
    t.executar(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
        "WHILE (I <= %1) DO BEGIN "
        "  INSERT INTO TBCLIENTES (COD, NOME, CPF, TIPO) VALUES (LPAD(:I, 8, '0'), 'CLIENTE ' || :I, "
        "    LPAD(:I * 7919, 11, '0'), 'CREDIARIO'); "
        "  I = I + 1; END END").arg(quantos));
}

// `corpo` run inside the database once for each I from `de` to `ate`, in one EXECUTE BLOCK;
// `declaracoes` declares the body's own variables ("DECLARE CLI VARCHAR(8); ").
inline void repetirNoBanco(fb::Transacao &t, const QString &corpo, int de, int ate, const QString &declaracoes = {})
{
    t.executar(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = %1; %2BEGIN "
                              "WHILE (I <= %3) DO BEGIN %4 I = I + 1; END END")
                   .arg(QString::number(de), declaracoes, QString::number(ate), corpo));
}

// `produtos` products with codes 1..produtos at width 8, described "PRODUTO DE TESTE n", and
// `movimentosPorProduto` stock entries each (interleaved as days of sales would leave them,
// every balance above zero). Rows are made inside the database, in one block each; the movement
// trigger is switched off while the block writes the balances it would have written.
inline void carregarProdutos(const QString &banco, int produtos, int movimentosPorProduto)
{
    fb::Conexao c(banco);
    {
        fb::Transacao t(c);
        t.executar(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
            "WHILE (I <= %1) DO BEGIN "
            "INSERT INTO TBPRODUTOS (COD, DESCRICAO, BARRAS, REFERENCIA, NUMFAB, CODBALANCA, PRECO, CUSTO, MARGEM, "
            "UNIDADE, UNIDADE_C, UNCOMPRA, UND, UNDC, RELACAO, QEMBALAGEM, ATIVO, CFOP, CSON, SIT_TRIBUTARIA, TR) "
            "VALUES (LPAD(:I, 8, '0'), 'PRODUTO DE TESTE ' || :I, 7890000000000 + :I, 'R' || :I, 'F' || :I, "
            "LPAD(MOD(:I, 9999) + 1, 4, '0'), 10 + MOD(:I, 90), 5 + MOD(:I, 45), 100, 'UNIDADE', 'UNIDADE', "
            "'UNIDADE', 'UN', 'UN', 1, 1, 'S', '5102', '0102', '000', 1); "
            "I = I + 1; END END")
                      .arg(produtos));
        t.commit();
    }
    {
        fb::Transacao t(c);
        t.executar(QStringLiteral("ALTER TRIGGER TG_TBESTOQUESDET_SALDO INACTIVE"));
        t.commit();
    }
    {
        fb::Transacao t(c);
        t.executar(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE K INTEGER = 1; DECLARE P INTEGER; DECLARE ID INTEGER = 0; BEGIN "
            "WHILE (K <= %1) DO BEGIN P = 1; "
            "WHILE (P <= %2) DO BEGIN ID = ID + 1; "
            "INSERT INTO TBESTOQUESDET (ID, LOJA, PRODUTO, MOVIMENTO, DATA, HORA, ENTRADA, SAIDA, SALDOANTES, SALDO, "
            "ESTOQUE, HISTORICO, MD5) VALUES (:ID, '00000000', LPAD(:P, 8, '0'), '00000000', "
            "DATEADD(:K DAY TO DATE '2024-01-01'), TIME '10:00:00', :K, 0, (:K - 1) * :K / 2, :K * (:K + 1) / 2, "
            ":K * (:K + 1) / 2, 'VENDA', 0); "
            "P = P + 1; END K = K + 1; END END")
                      .arg(movimentosPorProduto)
                      .arg(produtos));
        t.commit();
    }
    {
        fb::Transacao t(c);
        t.executar(QStringLiteral("SET GENERATOR GEN_TBESTOQUESDET_ID TO %1").arg(produtos * movimentosPorProduto));
        t.executar(QStringLiteral("ALTER TRIGGER TG_TBESTOQUESDET_SALDO ACTIVE"));
        t.commit();
    }
}

// A table `tabela` (COD CHAR(8), NOME VARCHAR(60), VALOR NUMERIC(18,2), DATA DATE) with `linhas`
// rows: codes in order, a customer-like name, money values and dates spread over five years.
inline void criarTabelaDeLinhas(const QString &banco, const QString &tabela, int linhas)
{
    fb::Conexao c(banco);
    {
        fb::Transacao t(c);
        t.executar(QStringLiteral("CREATE TABLE %1 (COD CHAR(8), NOME VARCHAR(60), VALOR NUMERIC(18,2), DATA DATE)")
                       .arg(tabela));
        t.commit();
    }
    fb::Transacao t(c);
    fb::Comando ins(t, QStringLiteral("INSERT INTO %1 VALUES (:C, :N, :V, :D)").arg(tabela));
    for (int i = 0; i < linhas; ++i) {
        ins.definir(QStringLiteral("C"), QString::number(i).rightJustified(8, u'0'))
            .definir(QStringLiteral("N"), QStringLiteral("CLIENTE NUMERO %1 DA SILVA").arg(i))
            .definir(QStringLiteral("V"), Decimal::deEscalado(i * 37 % 100000, 2))
            .definir(QStringLiteral("D"), QDate(2020, 1, 1).addDays(i % 2000));
        ins.executar();
    }
    t.commit();
}

// Pages the database has written since it was opened (every attachment's).
inline qint64 paginasGravadas(fb::Conexao &c)
{
    fb::Transacao t(c, fb::OpcoesTransacao::leitura());
    fb::Comando q(t, QStringLiteral("SELECT I.MON$PAGE_WRITES FROM MON$DATABASE D "
                                    "JOIN MON$IO_STATS I ON I.MON$STAT_ID = D.MON$STAT_ID"));
    return q.executarUmaLinha() ? q.campo(0).inteiro() : 0;
}

// A benchmark's clean-up between rounds: each statement run with :E = `valor`, in one transaction.
inline void executarComValor(fb::Conexao &c, std::initializer_list<const char *> sqls, const QString &valor)
{
    fb::Transacao t(c);
    for (const char *sql : sqls) {
        fb::Comando d(t, QString::fromLatin1(sql));
        d.definir(QStringLiteral("E"), valor);
        d.executar();
    }
    t.commit();
}

// A posted entry gone again (its movements, items and header), so that each round posts onto a
// database of the same size.
inline void desfazerEntrada(fb::Conexao &c, const QString &entrada)
{
    executarComValor(c,
                     {"DELETE FROM TBESTOQUESDET WHERE MOVIMENTO = :E", "DELETE FROM TBENTRADASDET WHERE ENTRADA = :E",
                      "DELETE FROM TBENTRADAS WHERE COD = :E"},
                     entrada);
}

// Peak resident memory since the last reset (Linux: clear_refs 5 resets VmHWM), MB.
inline void zerarPicoMemoria()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

// A memory line of /proc/self/status ("VmHWM", "VmRSS"), MB.
inline double memoriaMB(const QByteArray &campo)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray inicio = campo + ':';
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith(inicio))
            return l.mid(inicio.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

inline double picoMemoriaMB() { return memoriaMB("VmHWM"); }

// Resident memory now, MB.
inline double residenteMB() { return memoriaMB("VmRSS"); }

// The median of a series of timings.
inline double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0.0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Interleaved rounds: each round times the baseline and every variant in turn, so a busy machine
// weighs on all alike. Counters: each one's median in milliseconds and the median of the rounds'
// ratios to the baseline ("<variant>/<baseline>").
class Rodadas {
public:
    explicit Rodadas(std::string base) : m_base(std::move(base)) {}

    template <typename F> void medir(const std::string &nome, F &&f)
    {
        const auto inicio = std::chrono::steady_clock::now();
        f();
        m_tempos[nome].push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inicio).count());
    }

    // A time taken elsewhere in this round (the best of two ways, say), as medir() would keep it.
    void anotar(const std::string &nome, double ms) { m_tempos[nome].push_back(ms); }
    // The last time kept under `nome`.
    double ultimo(const std::string &nome) const { return m_tempos.at(nome).back(); }

    void publicar(benchmark::State &state) const
    {
        const std::vector<double> &base = m_tempos.at(m_base);
        // Every round on stderr: a median of a noisy run shows in its rounds.
        for (const auto &[nome, tempos] : m_tempos) {
            std::fprintf(stderr, "%s:", nome.c_str());
            for (double t : tempos)
                std::fprintf(stderr, " %.0f", t);
            std::fprintf(stderr, " ms\n");
        }
        for (const auto &[nome, tempos] : m_tempos) {
            state.counters[nome + "_ms"] = mediana(tempos);
            if (nome == m_base)
                continue;
            std::vector<double> razoes;
            for (std::size_t i = 0; i < std::min(tempos.size(), base.size()); ++i)
                razoes.push_back(tempos[i] / base[i]);
            state.counters[nome + "/" + m_base] = mediana(razoes);
        }
    }

private:
    std::string m_base;
    std::map<std::string, std::vector<double>> m_tempos;
};

// Loads the data (once, before any benchmark runs), then runs the benchmarks named on the command line.
inline int executar(int argc, char **argv, void (*preparar)())
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (preparar)
        preparar();
    prepararBancosDaPasta();
    medindo() = true;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench

#define CORVANTEL_BENCHMARK_MAIN(preparar)                                                          \
    int main(int argc, char **argv) { return bench::executar(argc, argv, preparar); }
