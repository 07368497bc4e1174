/*
 * Checks which received cheques the lists and totals take in, then cashes one of them from two
 * connections. Four cheques are placed around the fixture's fixed date, and the same date is
 * passed to both the list parameters and the totals. Cashing comes last because it would take a
 * cheque out of the earlier results.
 */
#include "finance/regras/ChequesRecebidos.h"
#include "platform/Ambiente.h"
#include "platform/ModeloConsulta.h"
#include "support/BancoTeste.h"

#include "ApoioCheques.h"

// The three lists show only cheques in hand; the due list and the due total take today in.
TEST_F(Cheques, ListsAndTotals)
{
    // The amounts double from row to row, so a total tells which cheques were counted: 70 is 10 +
    // 20 + 40 and 30 is 10 + 20. The fourth, already cashed, would add 80.
    cheque("00000001", "00000007", "2026-03-09", "10");
    cheque("00000002", "00000007", "2026-03-10", "20");
    cheque("00000003", "00000042", "2026-03-11", "40"); // due tomorrow
    cheque("00000004", "00000042", "2026-03-01", "80", "S");
    const QDate hoje = Ambiente::hoje();
    auto listar = [&](ListaCheques l, QDate i = {}, QDate f = {}) {
        ModeloConsulta m;
        m.abrir(*db, sqlListaCheques(l), parametrosCheques(l, hoje, i, f));
        QStringList r;
        for (int k = 0; k < m.rowCount(); ++k)
            r << m.valor(k, "COD").toString() + '/' + m.valor(k, "NOME").toString();
        return r;
    };
    EXPECT_EQ(listar(ListaCheques::Vencidos), (QStringList{"00000001/JOAO BATISTA", "00000002/JOAO BATISTA"}));
    EXPECT_EQ(listar(ListaCheques::Todos).size(), 3);
    EXPECT_EQ(listar(ListaCheques::Periodo, QDate(2026, 3, 10), QDate(2026, 3, 31)),
              (QStringList{"00000002/JOAO BATISTA", "00000003/MARIA DAS DORES"}));
    const TotaisCheques t = totaisCheques(*db, hoje);
    EXPECT_EQ(t.geral, Decimal::deInteiro(70));
    EXPECT_EQ(t.vencidos, Decimal::deInteiro(30));

    // Cashing is committed at once and happens once.
    EXPECT_TRUE(descontarCheque(*db, "00000003"));
    // A second connection sees just what was committed, so its refusal proves that the first call
    // left no transaction open.
    auto outra = novaConexao();
    EXPECT_FALSE(descontarCheque(*outra, "00000003"));
    EXPECT_EQ(valor("select descontado from TBCHEQUESR where cod = '00000003'"), QStringLiteral("S"));
}
