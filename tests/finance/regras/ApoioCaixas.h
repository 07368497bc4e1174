/*
 * Prepares a database with seven cash entries spread over two boxes and two days, with the clock
 * fixed at 18:00 on the later day. Tests built on the fixture compare their sums with these rows,
 * so changing one amount, date or type changes the expected balances. The clock is set for the
 * whole process and is therefore released again after each test.
 */
#pragma once

// Two cash boxes over two days: the entries of the cash tests.

#include "platform/Ambiente.h"
#include "support/BancoTeste.h"

#include <QDate>

const QDate HojeCaixas(2026, 5, 20);
const QDate Ontem(2026, 5, 19);

class Caixas : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        Ambiente::definirAgora(QDateTime(HojeCaixas, QTime(18, 0)));
        // Two cash boxes over two days; change given back written in small letters; a debit.
        entrada("00000001", 1, "CAIXA001", "VENDA 10", Ontem, "DINHEIRO", "CREDITO", "50.00", "S", "00000010");
        // The only card entry, and one of the two on the earlier day, which totals 50.00 + 30.00 =
        // 80.00.
        entrada("00000002", 2, "CAIXA002", "VENDA 11", Ontem, "CARTAO", "CREDITO", "30.00", "S", "00000011");
        entrada("00000003", 3, "CAIXA001", "Venda 12", HojeCaixas, "DINHEIRO", "CREDITO", "100.00", "S", "00000012");
        entrada("00000004", 4, "CAIXA001", "troco do cliente", HojeCaixas, "DINHEIRO", "DEBITO", "7.00", "N", "");
        entrada("00000005", 5, "CAIXA001", "PAGAMENTO LUZ", HojeCaixas, "DINHEIRO", "DEBITO", "20.00", "N", "");
        entrada("00000006", 6, "CAIXA001", "RECEBIMENTO CREDIARIO", HojeCaixas, "CHEQUE", "CREDITO", "40.00", "N", "");
        // The description contains VENDA inside another word while the VENDA column is N, so a
        // search by text and a test of the flag give different answers here.
        entrada("00000007", 7, "CAIXA002", "REVENDA DE SUCATA", HojeCaixas, "DINHEIRO", "CREDITO", "15.00", "N", "");
    }
    void TearDown() override
    {
        Ambiente::definirAgora({});
        BancoTeste::TearDown();
    }

    // HORA is 10:00 plus id minutes, so id 3 is stored as 10:03:00 and the entries keep their
    // order in time. valor goes into the SQL without quotes and must be a number with a decimal
    // point.
    void entrada(const char *cod, int id, const char *caixa, const char *descricao, const QDate &data,
                 const char *tipo, const char *conta, const char *valor, const char *venda, const char *codvenda)
    {
        executar(QStringLiteral("INSERT INTO TBCAIXA (COD, ID, CAIXA, DESCRICAO, DATA, HORA, TIPO, CONTA, VALOR, VENDA, "
                                "CODVENDA) VALUES ('%1', %2, '%3', '%4', '%5', '%11', '%6', '%7', %8, '%9', '%10')")
                     .arg(QLatin1String(cod))
                     .arg(id)
                     .arg(QLatin1String(caixa), QLatin1String(descricao), data.toString(Qt::ISODate),
                          QLatin1String(tipo), QLatin1String(conta), QLatin1String(valor), QLatin1String(venda),
                          QLatin1String(codvenda))
                     .arg(QTime(10, 0).addSecs(id * 60).toString(Qt::ISODate)));
    }
};
