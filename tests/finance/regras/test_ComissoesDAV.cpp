#include "finance/regras/Comissoes.h"
#include "support/BancoTeste.h"

#include "ApoioComissoesDAV.h"

// Each line's commission is VALOR x rate / 100 rounded to the cent, half away from zero, on sale
// lines and on instalments alike; an empty amount or rate earns nothing.
TEST_F(ComissoesDAV, CommissionPerLineAndInstalment)
{
    struct Caso {
        const char *valor, *taxa, *esperado;
        const char *parcela = nullptr; // the instalment's, when it differs
    };
    const Caso casos[] = {
        {"200.00", "2.5", "5.00"}, {"80.00", "3", "2.40"}, {"80.71", "3.5", "2.82"}, // 2.82485
        {"10.10", "2.5", "0.25"},  {"0.50", "1", "0.01"},  {"1.10", "0.45", "0.00"}, // 0.2525, 0.005, 0.00495
        {"NULL", "3", "", "0.00"}, // the database keeps an instalment's empty amount as 0
        {"80.00", "NULL", ""},
    };
    // The commission computed for one line (the sale line, or the instalment at that rate).
    const auto ler = [&](const QString &sql, const QString &cod, const char *coluna, const char *taxa) {
        fb::Transacao t(*db, fb::OpcoesTransacao::leitura());
        fb::Comando q(t, sql);
        const QVariantHash p = parametrosComissoes("00000003", QDate(2026, 5, 1), QDate(2026, 5, 31));
        for (auto it = p.cbegin(); it != p.cend(); ++it)
            q.definir(it.key(), it.value());
        if (q.temParametro("TAXA"))
            q.definir("TAXA", QString::fromLatin1(taxa) == "NULL"
                                  ? QVariant()
                                  : QVariant::fromValue(*Decimal::deTexto(QString::fromLatin1(taxa))));
        q.executar();
        QString lido = "?";
        while (q.proximo())
            if (q.campo("COD").texto() == cod)
                lido = q.campo(coluna).texto();
        return lido;
    };
    int id = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.valor) + " x " + c.taxa);
        const QString cod = QString::number(++id).rightJustified(8, u'0');
        linha(id, "DINHEIRO", c.valor, c.taxa);
        parcela(cod.toLatin1().constData(), c.valor, "S", QDate(2026, 5, 12));
        EXPECT_EQ(ler(SqlComissoesVenda, QString::number(id), "VALCOMISSAO", c.taxa), c.esperado);
        EXPECT_EQ(ler(SqlComissoesParcelas, cod, "COMISS", c.taxa), c.parcela ? c.parcela : c.esperado);
    }
}
