/*
 * Gives stock tests a small database, a fixed clock and short helpers to act on them. Movements
 * are either put straight into TBESTOQUESDET or come from an entry posted by the stored procedure,
 * and results are read back as text: the current stock of one product or the whole movement table
 * in ID order. Quantities and amounts reach the helpers as strings and go into the SQL unquoted,
 * so they must be written as SQL numbers.
 */
#pragma once

#include "support/BancoTeste.h"
#include "support/Consultas.h"

#include "platform/Ambiente.h"
#include "stock/regras/Estoque.h"
#include "support/Decimais.h"

#include <QList>

#include <utility>

// Three products (two with barcodes, one of twelve units per purchase unit) on a fixed day.
class EstoqueTeste : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        Ambiente::definirAgora(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
        executar("INSERT INTO TBPRODUTOS (COD, DESCRICAO, BARRAS, REFERENCIA, PRECO, CUSTO, RELACAO) VALUES "
                 "('00000001', 'ARROZ 5KG', '7891000000011', 'ARZ5', 10, 6, 1)");
        executar("INSERT INTO TBPRODUTOS (COD, DESCRICAO, BARRAS, PRECO, CUSTO, RELACAO) VALUES "
                 "('00000002', 'FEIJAO', '7891000000028', 4.5, 3, 12)");
        executar("INSERT INTO TBPRODUTOS (COD, DESCRICAO, PRECO, CUSTO, RELACAO) VALUES "
                 "('00000003', 'SEM BARRAS', 2, 1, 1)");
    }
    void TearDown() override
    {
        // Ambiente holds the fixed time outside the fixture, so it is reset here to keep it from
        // reaching later tests.
        Ambiente::definirAgora({});
        BancoTeste::TearDown();
    }

    void mover(const char *produto, const char *entrada, const char *saida = "0")
    {
        executar(QStringLiteral("INSERT INTO TBESTOQUESDET (LOJA, PRODUTO, MOVIMENTO, DATA, ENTRADA, SAIDA, HISTORICO) "
                                "VALUES ('00000000', '%1', '00000000', '2026-03-01', %2, %3, 'X')")
                     .arg(QLatin1String(produto), QLatin1String(entrada), QLatin1String(saida)));
    }
    QString atual(const char *produto)
    {
        // The word nenhum keeps a product with no stock value apart from one whose stock is zero.
        const auto e = Estoque::estoqueAtual(*db, QString::fromLatin1(produto));
        return e ? e->texto(2) : QStringLiteral("nenhum");
    }
    QStringList movimentos() { return linhasDaConsulta(*db, "SELECT ID, PRODUTO, ENTRADA, SAIDA, SALDOANTES, SALDO, "
                                                            "ESTOQUE, HISTORICO FROM TBESTOQUESDET ORDER BY ID"); }

    // A stock entry of items (product, quantity) posted through PC_LANCA_ENTRADA_ESTOQUE.
    void entrada(const QString &cod, const char *valor, const QList<std::pair<const char *, const char *>> &itens,
                 bool lancar = true)
    {
        // The header's amount is the caller's and is not added up from the items, so a test that
        // needs them to agree must pass a matching one.
        executar(QStringLiteral("INSERT INTO TBENTRADAS (COD, DATA, DOCUMENTO, FORNECEDOR, VALOR, VALORLIQUIDO) VALUES "
                                "('%1', '2026-03-10', '123', '00000005', %2, %2)")
                     .arg(cod, QLatin1String(valor)));
        // Every item has a unit value of 1, which makes its TOTAL equal to its quantity.
        for (const auto &[p, q] : itens)
            executar(QStringLiteral("INSERT INTO TBENTRADASDET (COD, ENTRADA, PRODUTO, QUANT, VALOR, TOTAL) VALUES "
                                    "('000000', '%1', '%2', %3, 1, %3)")
                         .arg(cod, QLatin1String(p), QLatin1String(q)));
        // With lancar false the entry's rows are written but the procedure is not run.
        if (lancar)
            executar(QStringLiteral("EXECUTE PROCEDURE PC_LANCA_ENTRADA_ESTOQUE('%1')").arg(cod));
    }
};
