/*
 * Gives commission and DAV tests one customer, a clock fixed at 18:00 on 20 May 2026 and helpers
 * that insert one row each. The helpers write straight to the tables, so a test states just the
 * values it depends on and the defaults cover the rest. Rows for instalments and DAVs refer to the
 * customer that SetUp inserts.
 */
#pragma once

// Sale lines, instalments and DAVs of one seller: the commission and DAV tests.

#include "platform/Ambiente.h"
#include "support/BancoTeste.h"

#include <QDate>

const QDate Hoje(2026, 5, 20);

class ComissoesDAV : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        Ambiente::definirAgora(QDateTime(Hoje, QTime(18, 0)));
        executar("INSERT INTO TBCLIENTES (COD, NOME) VALUES ('00000002', 'MARIA DAS DORES')");
    }
    void TearDown() override
    {
        Ambiente::definirAgora({});
        BancoTeste::TearDown();
    }

    // The id also forms the other keys: id 1 gives COD '1', without leading zeros, and VENDA 'V1'.
    // valor and comissao are unquoted, so the text NULL stores an empty amount or rate.
    void linha(int id, const char *forma, const char *valor, const char *comissao, const char *cancelada = "N",
               const char *vendedor = "00000003", const QDate &data = QDate(2026, 5, 10))
    {
        executar(QStringLiteral("INSERT INTO TBVENDASPAG (ID, COD, VENDA, DATA, HORA, FORMA, VALOR, VENDEDOR, COMISSAO, "
                                "CANCELADA) VALUES (%1, '%1', 'V%1', '%2', '10:00', '%3', %4, '%5', %6, '%7')")
                     .arg(id)
                     .arg(data.toString(Qt::ISODate), QLatin1String(forma), QLatin1String(valor),
                          QLatin1String(vendedor), QLatin1String(comissao), QLatin1String(cancelada)));
    }
    // No rate is written here; a test that needs one must hand it to the query. As in linha, valor
    // may be NULL.
    void parcela(const char *cod, const char *valor, const char *pago, const QDate &pagamento,
                 const char *vendedor = "00000003")
    {
        executar(QStringLiteral("INSERT INTO TBCREDIARIO (COD, CLIENTE, VALOR, PAGO, DATAPAGAMENTO, VENDEDOR) "
                                "VALUES ('%1', '00000002', %2, '%3', '%4', '%5')")
                     .arg(QLatin1String(cod), QLatin1String(valor), QLatin1String(pago),
                          pagamento.toString(Qt::ISODate), QLatin1String(vendedor)));
    }
    // DOC_TIPO 'D' is fixed, while the status can be chosen and is 'F' by default.
    void dav(const char *cod, const char *num, const QDate &data, const char *status = "F")
    {
        executar(QStringLiteral("INSERT INTO TBVENDAS (COD, DATA, HORA, CLIENTE, DOC_TIPO, DAV_NUM, DAV_STATUS) "
                                "VALUES ('%1', '%2', '09:30', '00000002', 'D', '%3', '%4')")
                     .arg(QLatin1String(cod), data.toString(Qt::ISODate), QLatin1String(num), QLatin1String(status)));
    }
    // Each line is 1.5 units at 12.90, or 19.35 before any rounding. venda must repeat the cod
    // given to dav for the line to belong to that DAV.
    void item(int id, const char *venda, const char *cancelado = "N")
    {
        executar(QStringLiteral("INSERT INTO TBVENDASDET (ID, VENDA, PRODUTO, QUANTIDADE, PRECO, UND, DAV_CANCELADO) "
                                "VALUES (%1, '%2', '00000077', 1.5, 12.90, 'UN', '%3')")
                     .arg(id)
                     .arg(QLatin1String(venda), QLatin1String(cancelado)));
    }
};
