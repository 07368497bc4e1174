#pragma once

// What every benchmark program shares: a copy of the installed database of its own, and a main
// that runs the benchmarks inside an offscreen Qt application (reports and windows need one).

#include "platform/Firebird.h"
#include "support/BancoTeste.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace bench {

// The program's scratch folder, removed when it ends.
inline QTemporaryDir &pasta()
{
    static QTemporaryDir p;
    return p;
}

// A fresh copy of an installed database (the tests' model; the main one unless named) in the
// scratch folder.
inline QString copiaDoBanco(const QString &nome, const QString &modelo = BancoTeste::modeloPrincipal())
{
    const QString caminho = pasta().filePath(nome);
    QFile::copy(modelo, caminho);
    QFile::setPermissions(caminho, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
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

// Peak resident memory since the last reset (Linux: clear_refs 5 resets VmHWM), MB.
inline void zerarPicoMemoria()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly))
        f.write("5");
}

inline double picoMemoriaMB()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:"))
            return l.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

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
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace bench

#define CORVANTEL_BENCHMARK_MAIN(preparar)                                                          \
    int main(int argc, char **argv) { return bench::executar(argc, argv, preparar); }
