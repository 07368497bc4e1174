#include "finance/regras/Comissoes.h"
#include "finance/regras/Vendas.h"
#include "finance/untRelatoriosVendas.h"
#include "support/BancoTeste.h"

#include <QStringList>

namespace {

// A shop of March 2026 on box 001: kept sales, sales cancelled by the program and by tills in
// every order of writing, a sale cancelled and taken back, lines the till cancelled itself, lines
// with no mark, exchanges, lines of no sale, and DAVs.
class PagamentosDeVendaCancelada : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        executar("UPDATE TBOPCOESGERAIS SET COMISSAOAPRAZO = 3");
    }
    void venda(const char *cod, const char *cancelada = "N", const char *docTipo = "V")
    {
        executar(QStringLiteral("INSERT INTO TBVENDAS (COD, DATA, HORA, CLIENTE, VENDEDOR, TIPO, VALORLIQUIDO, CANCELADA, "
                                "DOC_TIPO) VALUES ('%1', '2026-03-10', '10:00', '00000001', '00000003', 'DINHEIRO', 100, "
                                "'%2', '%3')")
                     .arg(QLatin1String(cod), QLatin1String(cancelada), QLatin1String(docTipo)));
    }
    // CANCELADA null when `cancelada` is null.
    void linha(int id, const char *venda, const char *forma, const char *valor, const char *cancelada = "N",
               const char *data = "2026-03-10")
    {
        executar(QStringLiteral("INSERT INTO TBVENDASPAG (ID, COD, VENDA, DATA, HORA, FORMA, VALOR, VENDEDOR, COMISSAO, "
                                "CANCELADA, CX) VALUES (%1, LPAD(%1, 8, '0'), %2, '%3', '10:00', '%4', %5, '00000003', 2.5, "
                                "%6, '001')")
                     .arg(id)
                     .arg(venda ? QStringLiteral("'%1'").arg(QLatin1String(venda)) : QStringLiteral("NULL"),
                          QLatin1String(data), QLatin1String(forma), QLatin1String(valor),
                          cancelada ? QStringLiteral("'%1'").arg(QLatin1String(cancelada)) : QStringLiteral("NULL")));
    }
};

} // namespace

TEST_F(PagamentosDeVendaCancelada, ConsultasDaoAsMesmasLinhasQueLendoAVenda)
{
    venda("00000050"); // kept
    linha(1, "00000050", "DINHEIRO", "50");
    linha(2, "00000050", "TROCA", "20");
    linha(3, "00000050", "CARTAO", "30", nullptr);
    linha(4, "00000050", "CHEQUE", "9", "S");
    venda("00000051"); // cancelled by the program, one line the till had cancelled
    linha(5, "00000051", "DINHEIRO", "40");
    linha(6, "00000051", "CREDIARIO", "60", nullptr);
    linha(7, "00000051", "TROCA", "15");
    linha(8, "00000051", "CARTAO", "11", "S");
    ASSERT_EQ(cancelarVenda(*db, "00000051", QDate(2026, 3, 12)), ResultadoCancelamento::Cancelada);
    venda("00000052", "S"); // a till's sale written cancelled, its lines after it
    linha(9, "00000052", "DINHEIRO", "70");
    linha(10, "00000052", "VISA", "5", nullptr);
    linha(11, "00000053", "DINHEIRO", "80"); // lines before their sale, written cancelled
    linha(12, "00000053", "CHEQUE", "8", "S");
    venda("00000053", "S");
    venda("00000054"); // a till cancels its own sale later
    linha(13, "00000054", "MASTER", "90", "N", "2026-02-27");
    executar("UPDATE TBVENDAS SET CANCELADA = 'S', DT_CANCELA = '2026-03-11' WHERE COD = '00000054'");
    venda("00000055"); // cancelled, then taken back
    linha(14, "00000055", "DINHEIRO", "33", nullptr);
    executar("UPDATE TBVENDAS SET CANCELADA = 'S' WHERE COD = '00000055'");
    executar("UPDATE TBVENDAS SET CANCELADA = 'N' WHERE COD = '00000055'");
    venda("00000056", "S"); // a cancelled sale deleted: its lines are nobody's
    linha(15, "00000056", "DINHEIRO", "12");
    executar("DELETE FROM TBVENDAS WHERE COD = '00000056'");
    linha(16, "00000099", "DINHEIRO", "25"); // a sale never written
    linha(17, nullptr, "DINHEIRO", "6");
    venda("00000057"); // a line moved onto a cancelled sale
    linha(18, "00000057", "DINHEIRO", "17");
    executar("UPDATE TBVENDASPAG SET VENDA = '00000052' WHERE ID = 18");
    venda("00000058", "N", "D"); // DAV pre-sale documents, their lines written after and before
    linha(19, "00000058", "DINHEIRO", "21");
    linha(20, "00000059", "CARTAO", "22");
    venda("00000059", "N", "D");

    // What each line now says of itself.
    EXPECT_EQ(linhasDe("SELECT ID, COALESCE(CANCELADA, '-') FROM TBVENDASPAG ORDER BY ID").join(u' '),
              "1|N 2|N 3|- 4|S 5|V 6|V 7|V 8|S 9|V 10|V 11|V 12|S 13|V 14|N 15|N 16|N 17|N 18|V 19|V 20|V");

    const QVariantHash p{{"DI", QDate(2026, 2, 1)}, {"DF", QDate(2026, 3, 31)}, {"CAIXA", "%"},
                         {"VEND", "00000003"}, {"TAXA", 3.0}};
    QStringList consultas = {TfrmRelCaixaPorMes(*db, "001").qrPadrao, SqlComissoesVenda,
                             "select ID from TBVENDASPAG P where coalesce(P.CANCELADA, 'N') <> 'S' and "
                                 + sqlPagamentoDeVendaValida("P") + " order by ID"};
    for (SomaPagamento s : {SomaPagamento::Dinheiro, SomaPagamento::Crediario, SomaPagamento::Cartao,
                            SomaPagamento::Cheque, SomaPagamento::Total})
        consultas << sqlSomaPagamento(s);
    for (const QString &nova : consultas) {
        QString antiga = nova;
        for (const char *alias : {"TBVENDASPAG", "p", "P"})
            antiga.replace(sqlPagamentoDeVendaValida(alias), sqlLinhaDeVendaValida(alias)); // the rule that reads the sale
        // The lines that count as money, read with the sale (no line here holds change).
        antiga.replace(PagamentosContados,
                       "(select X.ID, X.COD, X.VENDA, X.DATA, X.HORA, X.FORMA, X.VALOR, X.VALOR as VALORPAGO, "
                       "X.VENDEDOR, X.COMISSAO, X.CANCELADA, X.CX from TBVENDASPAG X where coalesce(X.CANCELADA, 'N') "
                       "<> 'S' and " + sqlLinhaDeVendaValida("X") + ")");
        ASSERT_NE(antiga, nova) << nova.toStdString();
        const QStringList esperado = linhasDe(antiga, p);
        EXPECT_FALSE(esperado.isEmpty()) << nova.toStdString();
        EXPECT_EQ(linhasDe(nova, p), esperado) << nova.toStdString();
    }
    // The details of a cancelled sale still show its payments; the till's own cancelled line not.
    EXPECT_EQ(linhasDe("select * from pc_vendas_pag('00000051') ORDER BY DESCRICAO DESC"),
              (QStringList{"TROCA|15.00", "DINHEIRO|40.00", "CREDIARIO|60.00"}));
}
