/*
 * Supplies two customers and a clock fixed at 9:00 on 10 March 2026, so that tests can place
 * cheques before, on or after a known day.
 */
#pragma once

// Two customers and today's date of the cheque tests.

#include "platform/Ambiente.h"
#include "support/BancoTeste.h"

class Cheques : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        Ambiente::definirAgora(QDateTime(QDate(2026, 3, 10), QTime(9, 0)));
        executar("INSERT INTO TBCLIENTES (COD, NOME) VALUES ('00000007', 'JOAO BATISTA')");
        executar("INSERT INTO TBCLIENTES (COD, NOME) VALUES ('00000042', 'MARIA DAS DORES')");
    }
    void TearDown() override
    {
        Ambiente::definirAgora({});
        BancoTeste::TearDown();
    }
    // bompara is an ISO date and valor an unquoted number. The cheque number is derived from the
    // code: 00000001 gives CH00000001.
    void cheque(const QString &cod, const QString &cliente, const QString &bompara, const QString &valor,
                const QString &descontado = "N")
    {
        executar(QStringLiteral("INSERT INTO TBCHEQUESR (COD, CLIENTE, BOMPARA, VALOR, DESCONTADO, CHEQUE) "
                                "VALUES ('%1', '%2', '%3', %4, '%5', 'CH%1')")
                     .arg(cod, cliente, bompara, valor, descontado));
    }
};
