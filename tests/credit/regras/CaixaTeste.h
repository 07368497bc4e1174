/*
 * Fixes the clock and makes sure the option rows exist, then lets a test post a cash-box entry in
 * a transaction of its own and count the rows that result. A test takes the sample entry from
 * recebimento, changes what it needs, and hands it to lancar.
 */
#pragma once

// The cash-box tests' ground: the clock at 15/03/2024 10:20:30 and the option rows of the cash
// boxes 001, 002 and 01.

#include "credit/regras/LancarNoCaixa.h"
#include "platform/Ambiente.h"
#include "support/BancoTeste.h"

class CaixaTeste : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        Ambiente::definirAgora(QDateTime(QDate(2024, 3, 15), QTime(10, 20, 30)));
        // MATCHING (CAIXA) updates a row that already has this key, so the statement works whether
        // or not the row exists.
        executar(QStringLiteral("UPDATE OR INSERT INTO TBOPCOES (CAIXA) VALUES ('001') MATCHING (CAIXA)"));
        executar(QStringLiteral("UPDATE OR INSERT INTO TBOPCOES (CAIXA) VALUES ('002') MATCHING (CAIXA)"));
        executar(QStringLiteral("UPDATE OR INSERT INTO TBOPCOES (CAIXA) VALUES ('01') MATCHING (CAIXA)"));
    }

    std::optional<QString> lancar(fb::Conexao &con, const LancamentoCaixa &l, ConferirCaixa conferir,
                                  const QString &caixa, bool confirmar = true)
    {
        fb::Transacao t(con);
        auto cod = LancarNoCaixa(t, l, conferir, caixa, QStringLiteral("00000007"));
        // With confirmar false the transaction ends without a commit here, yet the caller still
        // gets the code.
        if (confirmar)
            t.commit();
        return cod;
    }
    int linhasCaixa() { return valor(QStringLiteral("SELECT COUNT(*) FROM TBCAIXA")).toInt(); }

    static LancamentoCaixa recebimento()
    {
        LancamentoCaixa l;
        l.descricao = QStringLiteral("REC. CONTA - 00000042 - MARIA APARECIDA DOS SANTOS OLIVEIRA");
        l.tipo = QStringLiteral("DINHEIRO");
        l.conta = QStringLiteral("CREDITO");
        // Read from text so that the cents stay exact, which a double could not hold for 19.99.
        l.valor = *Decimal::deTexto(u"19.99");
        return l;
    }
};
