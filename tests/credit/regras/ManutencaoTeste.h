#pragma once

// The ground of the tests of instalment upkeep: the rules' tests and the windows'.

#include "BaseRecebimento.h"
#include "credit/regras/ManutencaoParcela.h"

// Ana and Bruno, two of Ana's instalments, and money as the tests type it.
using apoio::Hoje;
using apoio::Ana;
using apoio::Bruno;
inline const QString P11 = QStringLiteral("00000011");
inline const QString P13 = QStringLiteral("00000013");

inline Decimal dinheiro(const char *texto) { return *Decimal::deTexto(QString::fromLatin1(texto)); }

// Ana owes 11 (100.00, 10 days late) and 13 (80.00, 3 days late); Bruno owes 21 (100.00).
class BaseManutencaoParcela : public apoio::BaseRecebimento {
protected:
    void SetUp() override
    {
        apoio::BaseRecebimento::SetUp();
        apoio::inserirParcela(*db, P11, Ana, "100.00", Hoje.addDays(-10));
        apoio::inserirParcela(*db, P13, Ana, "80.00", Hoje.addDays(-3));
        apoio::inserirParcela(*db, QStringLiteral("00000021"), Bruno, "100.00", Hoje.addDays(5));
        executar(QStringLiteral("INSERT INTO TBUSER (COD, NOME, SENHA, LIMITE, ADIANTAMENTO) VALUES "
                                "('00000003', 'CAIXA', 'CX1', 'S', 'N')"));
        executar(QStringLiteral("INSERT INTO TBUSER (COD, NOME, SENHA, LIMITE, ADIANTAMENTO) VALUES "
                                "('00000004', 'GERENTE', 'GER', 'N', 'S')"));
    }
    QString linha(const QString &cod)
    {
        return valor(QStringLiteral("SELECT VENCIMENTO || '|' || VALOR || '|' || COALESCE(DOCUMENTO, '') || '|' || "
                                    "PAGO || '|' || VALORPRINCIPAL FROM TBCREDIARIO WHERE COD = '%1'")
                         .arg(cod));
    }
    int listadas(const QString &cliente)
    {
        return valor(QStringLiteral("SELECT COUNT(*) FROM PCCREDIARIO('%1', '2024-03-15')").arg(cliente)).toInt();
    }
};
