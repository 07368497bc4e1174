/*
 * Gives the tests the layouts of two source tables, a ready-made customer row, and a fixture that
 * imports such tables into the test's main database. A test first writes a table into the
 * fixture's folder, then calls the import, which opens the table afresh each time and appends its
 * messages to the log. Results are checked by reading single columns back.
 */
#pragma once

// The Paradox tables of the older shop system, written for each test.

#include "dataimport/regras/ImportarShopCash.h"
#include "platform/Ambiente.h"
#include "support/BancoTeste.h"
#include "support/TabelasFonte.h"

#include <QDir>

const QDate Hoje(2026, 3, 14);

// A row's values follow the order of these fields, so a change here must be matched in the rows
// the tests write.
const std::vector<CampoFonte> CamposTabEst1 = {
    {"cEAN", 'A', 14},      {"Produto", 'A', 50}, {"Unidade", 'A', 3}, {"PrecoVenda", '$'},
    {"PrecoCusto", '$'},    {"ICMS", 'N'},        {"CST", 'A', 3},     {"Quantidade", 'N'},
};

const std::vector<CampoFonte> CamposTabCli = {
    {"Codigo", 'A', 8},     {"Nome", 'A', 50},     {"Endereco", 'A', 40}, {"EndNumero", 'A', 10},
    {"Bairro", 'A', 30},    {"Cidade", 'A', 30},   {"Estado", 'A', 2},    {"Cep", 'A', 9},
    {"CGC", 'A', 18},       {"TagFisica", 'L'},    {"Identidade", 'A', 20}, {"Telefone", 'A', 30},
    {"Filiacao", 'A', 60},  {"Nascimento", 'D'},   {"LimiteCred", '$'},
};

// Fifteen values in the order of CamposTabCli. Only the code, name, CGC and the TagFisica flag
// vary; an omitted `cgc` goes in as an empty QVariant and an omitted `fisica` as true.
inline LinhaFonte clienteSic(const QString &codigo, const QString &nome, const QVariant &cgc = QVariant(),
                      const QVariant &fisica = true)
{
    return {codigo, nome, QStringLiteral("RUA DA CONCEIÇÃO"), QStringLiteral("10"), QStringLiteral("CENTRO"),
            QStringLiteral("FORTALEZA"), QStringLiteral("CE"), QStringLiteral("12345-678"), cgc, fisica,
            QStringLiteral("2001002003004"), QStringLiteral("(85) 3333-4444"), QStringLiteral("MARIA"),
            QDate(1975, 7, 1), 350.0};
}

class ImportarSicTeste : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        Ambiente::definirAgora(QDateTime(Hoje, QTime(9, 0)));
        pastaSic = QDir(pasta.path()).filePath(QStringLiteral("winsic"));
        // The folder starts without tables; each test writes the ones it needs before importing.
        QDir().mkpath(pastaSic);
    }
    void TearDown() override
    {
        Ambiente::definirAgora({});
        BancoTeste::TearDown();
    }

    ResultadoImportacao importarProdutos()
    {
        auto t = abrirParadox(pastaSic, TabelaProdutosSic);
        return importarProdutosSic(*db, *t, [this](const QString &l) { log << l; });
    }
    ResultadoImportacao importarClientes()
    {
        auto t = abrirParadox(pastaSic, TabelaClientesSic);
        return importarClientesSic(*db, *t, [this](const QString &l) { log << l; });
    }
    QString coluna(const QString &tabela, const QString &col, const QString &where)
    {
        // The three texts are pasted into the SQL, so text values inside `where` need their own
        // quotes.
        return valor(QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(col, tabela, where));
    }

    QString pastaSic;
    QStringList log;
};
