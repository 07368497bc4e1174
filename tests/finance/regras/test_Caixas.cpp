#include "finance/regras/Caixas.h"
#include "support/BancoTeste.h"

#include "ApoioCaixas.h"

// Balances count every entry, change included; the entry lists leave the change out. "TODOS"
// is every cash box; debits come out negative by payment type.
TEST_F(Caixas, BalancesAndTypesPerBoxAndForEveryBox)
{
    const struct {
        const char *caixa;
        QDate dia;
        const char *cd, *db, *saldo;
        QStringList tipos; // TIPO=sum, by type
    } casos[] = {
        {"CAIXA001", HojeCaixas, "140.00", "27.00", "113.00", {"CHEQUE=40.00", "DINHEIRO=73.00"}},
        {"CAIXA002", HojeCaixas, "15.00", "0.00", "15.00", {"DINHEIRO=15.00"}},
        {"TODOS", HojeCaixas, "155.00", "27.00", "128.00", {"CHEQUE=40.00", "DINHEIRO=88.00"}},
        {"TODOS", Ontem, "80.00", "0.00", "80.00", {"CARTAO=30.00", "DINHEIRO=50.00"}},
        {"CAIXA003", HojeCaixas, "0.00", "0.00", "0.00", {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.caixa) + " " + c.dia.toString(Qt::ISODate).toStdString());
        const SaldoDoDia s = saldoDoDia(*db, QString::fromLatin1(c.caixa), c.dia);
        EXPECT_EQ(s.CD.texto(2), c.cd);
        EXPECT_EQ(s.DB.texto(2), c.db);
        EXPECT_EQ(s.SALDO.texto(2), c.saldo);
        fb::Transacao t(*db, fb::OpcoesTransacao::leitura());
        fb::Comando q(t, SqlTiposDoDia + QStringLiteral(" ORDER BY 2"));
        q.definir(QStringLiteral("CX"), QString::fromLatin1(c.caixa));
        q.definir(QStringLiteral("DATA"), c.dia);
        q.executar();
        QStringList tipos;
        while (q.proximo())
            tipos << q.campo(1).texto() + u'=' + q.campo(0).decimal().texto(2);
        EXPECT_EQ(tipos, c.tipos);
    }
    // One row per day with entries, every box.
    EXPECT_EQ(valor("SELECT LIST(DT || '=' || CD || '/' || DB || '/' || SALDO, ' ') FROM "
                    "(SELECT * FROM PCCXSALDOS ORDER BY DT)"),
              "2026-05-19=80.000/0.000/80.000 2026-05-20=155.000/27.000/128.000");
}
