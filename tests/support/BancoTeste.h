#pragma once

#include "platform/Firebird.h"

#include <QString>
#include <QStringList>
#include <QVariantHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// The installed database, built from db/ once per test run (without reference data) and
// copied for each test case. Two Conexao objects on the same file stand for two workstations.
class BancoTeste : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new attachment to this test's main (or auxiliary) database.
    std::unique_ptr<fb::Conexao> novaConexao() const;
    std::unique_ptr<fb::Conexao> novaConexaoAux() const;

    // Runs one statement with no parameters in its own committed transaction.
    void executar(const QString &sql);
    // The first column of the first row, as text ("" when there is none).
    QString valor(const QString &sql);
    // Every row of a query given its parameters (those it has), as text, columns joined by "|".
    QStringList linhasDe(const QString &sql, const QVariantHash &parametros = {});

    // Writes Config.dat into the working folder (the test's folder) pointing at this test's files.
    void escreverConfig(const QString &caixa = QStringLiteral("001"));

    QTemporaryDir pasta;
    QString caminhoPrincipal;
    QString caminhoAuxiliar;
    std::unique_ptr<fb::Conexao> db;

public:
    // Paths of the model files (created on first use, shared by every test program of the run).
    static QString modeloPrincipal();
    static QString modeloAuxiliar();
};

// Where test programs find ../shared (testdata, refdata).
QString pastaShared();
