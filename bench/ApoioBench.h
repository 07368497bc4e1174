#pragma once

// What every benchmark program shares: a copy of the installed database of its own, and a main
// that runs the benchmarks inside an offscreen Qt application (reports and windows need one).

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
