#include "support/janelas/VendasTeste.h"

#include "ApoioFinance.h"
#include "finance/regras/ModeloLinhas.h"
#include "finance/regras/Vendas.h"
#include "finance/untRelVendas.h"
#include "finance/untRelatoriosVendas.h"
#include "finance/untVendLB.h"
#include "finance/untVendPromocao.h"
#include "platform/Ambiente.h"
#include "platform/relatorio/Relatorio.h"
#include "shell/untAguarde.h"
#include "shell/untRelatorioBase.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QTableView>

#include <gtest/gtest.h>

// The gross-profit and promotion windows on a real database.
namespace {

class VendLB : public VendasTeste {
protected:
    void SetUp() override
    {
        VendasTeste::SetUp();
        Ambiente::definirAgora(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
        const QDate d(2026, 3, 10);
        produto("00000001", "ARROZ", "2");
        produto("00000002", "BATATA", "4");
        produto("00000003", "CAFE", "1.5");
        venda({"00000001", d, "00000001", "001", "DINHEIRO", "33", "2", "31"});
        venda({"00000002", d, "00000001", "001", "DINHEIRO", "50", "0", "50", "N", "D"});  // a DAV
        venda({"00000003", d, "00000001", "001", "DINHEIRO", "1000", "0", "1000", "S"});   // cancelled
        item({1, "00000001", "00000001", d, "3", "5", "15", "2"});
        item({2, "00000001", "00000002", d, "2", "4", "8", "4", "N", "S"});     // at cost, on promotion
        item({3, "00000001", "00000003", d, "2", "5", "10"});                   // no cost kept: the product's
        item({4, "00000001", "00000001", d, "9", "5", "45", "2", "S", "S"});    // cancelled, on promotion
        item({5, "00000002", "00000001", d, "1", "50", "50", "2"});
        item({6, "00000003", "00000001", d, "1", "1000", "1000", "2"});
        nfe(1, d, "CARTAO", "100.00");
        nfe(2, d, "CARTAO", "50.00", "SIM");
    }
    void TearDown() override
    {
        Ambiente::definirAgora({});
        VendasTeste::TearDown();
    }

    static QStringList linha(const QAbstractItemModel &m, int l)
    {
        QStringList t;
        for (int c = 0; c < m.columnCount(); ++c)
            t << m.data(m.index(l, c)).toString();
        return t;
    }
};

} // namespace

// Per product: VV, VC (the product's cost when the item kept none), PC, PV, LB and PL, 0 for a
// product sold at cost; DAVs, cancelled sales and cancelled items left out. The analytic row adds
// the sale NF-e not cancelled and takes the discounts off.
TEST_F(VendLB, GrossProfitPerProductAndAnalyticRow)
{
    TfrmVendLB w(dmDados->BDCorvantel);
    w.show();
    EXPECT_EQ(w.DI->text(), "14/01/2026");
    EXPECT_EQ(w.DF->text(), "15/03/2026");
    EXPECT_EQ(w.modelo->rowCount(), 0); // nothing before "Aplicar"
    EXPECT_EQ(w.edAnalitico[0]->text(), "");

    w.DI->setText("01/03/2026");
    w.DF->setText("31/03/2026");
    ASSERT_TRUE(w.aplicar());
    // The sales' discounts and the sale NF-e are lines of their own: the lines add up to "Venda Líquida".
    ASSERT_EQ(w.modelo->rowCount(), 5);
    EXPECT_EQ(linha(*w.modelo, 0), (QStringList{"ARROZ", "3,00", "R$ 2,00", "R$ 5,00", "R$ 15,00", "R$ 9,00", "60,00%"}));
    EXPECT_EQ(linha(*w.modelo, 1), (QStringList{"BATATA", "2,00", "R$ 4,00", "R$ 4,00", "R$ 8,00", "R$ 0,00", "0,00%"}));
    EXPECT_EQ(linha(*w.modelo, 2), (QStringList{"CAFE", "2,00", "R$ 1,50", "R$ 5,00", "R$ 10,00", "R$ 7,00", "70,00%"}));
    EXPECT_EQ(linha(*w.modelo, 3),
              (QStringList{"DESCONTOS NAS VENDAS", "0,00", "R$ 0,00", "R$ 0,00", "-R$ 2,00", "-R$ 2,00", "0,00%"}));
    EXPECT_EQ(linha(*w.modelo, 4),
              (QStringList{"NFE 0", "1,00", "R$ 0,00", "R$ 100,00", "R$ 100,00", "R$ 100,00", "100,00%"}));
    QStringList analitico;
    for (QLineEdit *e : w.edAnalitico)
        analitico << e->text();
    EXPECT_EQ(analitico, (QStringList{"R$ 33,00", "R$ 100,00", "R$ 133,00", "R$ 2,00", "R$ 131,00", "R$ 17,00",
                                      "R$ 114,00", "87,02%"}));
    EXPECT_EQ(w.grdLucro->palette().color(QPalette::AlternateBase), QColor(233, 231, 191));
    apoio::capturar(w, "frmVendLB");

    // Dates typed since are not what the figures were computed for: the print keeps the applied ones.
    w.DI->setText("01/01/2026");
    const auto visto = apoio::documentoImpresso([&] { w.imprimir(); }, "RelLB");
    ASSERT_TRUE(visto);
    QStringList t;
    for (int i = 0; i < visto->paginas(); ++i)
        t << visto->pagina(i).textos();
    for (const char *s : {"LUCRO BRUTO SOBRE VENDAS", "PERÍODO: 01/03/2026 - 31/03/2026", "BATATA", "Lucro bruto: ",
                          "R$ 114,00", "Percentual de Lucro: ", "87,02%", "Total de vendas em NFE: "})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.join('|').toStdString();
}

// An empty period: empty grid, zero figures; bad dates: the message and nothing computed.
TEST_F(VendLB, EmptyPeriodAndBadDates)
{
    TfrmVendLB w(dmDados->BDCorvantel);
    w.DI->setText("01/01/2025");
    w.DF->setText("31/01/2025");
    ASSERT_TRUE(w.aplicar());
    EXPECT_EQ(w.modelo->rowCount(), 0);
    EXPECT_EQ(w.edAnalitico[7]->text(), "0,00%");

    w.DF->setText("32/01/2025");
    apoio::Mensagens mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrOk);
    EXPECT_FALSE(w.aplicar());
    EXPECT_EQ(apoio::ultima(mensagens), "As datas digitadas não são datas válidas");
}

// A calculation that fails says so, and leaves neither the wait window nor the hourglass behind;
// printing before any calculation prints the frame without lines under the typed period.
TEST_F(VendLB, FailureClosesTheWaitWindow)
{
    TfrmVendLB w(dmDados->BDCorvantel);
    const auto visto = apoio::documentoImpresso([&] { w.imprimir(); });
    ASSERT_TRUE(visto);
    EXPECT_EQ(visto->relatorio().dados->linhas(), 0);
    EXPECT_TRUE(visto->pagina(0).textos().contains("PERÍODO: 14/01/2026 - 15/03/2026"));

    executar("DROP PROCEDURE PC_LUCRO_ANALITICO");
    bool aguardeAberto = false;
    apoio::Mensagens mensagens(pontoMostrarMensagem);
    mensagens.responderCom([&](const auto &) {
        aguardeAberto = frmAguarde && frmAguarde->isVisible();
        return int(mrOk);
    });
    EXPECT_FALSE(w.aplicar());
    ASSERT_EQ(mensagens.chamadas().size(), 1u);
    EXPECT_EQ(apoio::ultima(mensagens), "Erro ao calcular o lucro bruto");
    EXPECT_FALSE(aguardeAberto);
    EXPECT_FALSE(frmAguarde && frmAguarde->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(w.modelo->rowCount(), 0);
}

// Promotional items not cancelled, with their description; a cancelled one is in neither the
// list nor the total.
TEST_F(VendLB, PromotionItems)
{
    TfrmVendPromocao w(dmDados->BDCorvantel);
    w.show();
    EXPECT_EQ(w.DI->text(), "14/01/2026");
    EXPECT_EQ(w.modelo->rowCount(), 0);
    ASSERT_TRUE(w.aplicar());
    ASSERT_EQ(w.modelo->rowCount(), 1);
    EXPECT_EQ(linha(*w.modelo, 0),
              (QStringList{"00000002", "BATATA", "10/03/2026", "R$ 4,00", "2,00", "R$ 8,00"}));
    EXPECT_EQ(w.lbTotal->text(), "R$ 8,00");
    apoio::capturar(w, "frmVendPromocao");
}

// The analytic row counts the sale NF-e on both sides: their revenue and their items at the
// product's cost; a cancelled note's items count nowhere.
TEST_F(VendLB, NFeSalesCostCountsInTheAnalyticRow)
{
    executar("INSERT INTO TBNFEDETS (ID, IDNFE, PRODUTO, QNT) VALUES (1, 1, '00000001', 10)");
    executar("INSERT INTO TBNFEDETS (ID, IDNFE, PRODUTO, QNT) VALUES (2, 1, '00000003', 2)");
    executar("INSERT INTO TBNFEDETS (ID, IDNFE, PRODUTO, QNT) VALUES (3, 2, '00000001', 100)");
    EXPECT_EQ(valor("SELECT VENDABRUTA || '|' || CUSTOMV || '|' || LUCROBRUTO FROM PC_LUCRO_ANALITICO('2026-03-01', "
                    "'2026-03-31')"),
              "133.000|40.000|91.000"); // 17.00 of the till's items + 10 x 2.00 + 2 x 1.50
}

// Goods given back through an exchange are back on the shelf: they count neither in sales nor in
// cost, and the voucher that pays for part of a later sale is that sale's money. Sale A, a rice of
// 73.82, comes back; sale B of 100.00 is paid 73.82 by voucher and 26.18 in cash: the till sold
// 100.00 in the month, as the sales summary says, and one bag of coffee left the shop.
TEST_F(VendLB, ExchangedGoodsCountOnce)
{
    const QDate a(2026, 4, 6), b(2026, 4, 8);
    produto("00000010", "ARROZ 5KG", "50");
    produto("00000011", "CAFE 500G", "60");
    venda({"00000010", a, "00000001", "001", "DINHEIRO", "73.82", "0", "73.82"});
    item({10, "00000010", "00000010", a, "1", "73.82", "73.82", "50", "N", "S"});
    pagamento(10, "00000010", a, "DINHEIRO", "73.82");
    Troca troca("00000010", "00000001", "000000", "000000", QDate(2026, 4, 7));
    for (const ItemVendaTroca &i : lerItensVendaTroca(*db, "00000010"))
        ASSERT_TRUE(troca.incluir(i));
    gravarTroca(*db, troca);
    venda({"00000011", b, "00000001", "001", "DINHEIRO", "100", "0", "100"});
    item({11, "00000011", "00000011", b, "1", "100", "100", "60"});
    pagamento(11, "00000011", b, "TROCA", "73.82");
    pagamento(12, "00000011", b, "DINHEIRO", "26.18");

    const QDate di(2026, 4, 1), df(2026, 4, 30);
    EXPECT_EQ(lerResumoVendas(dmDados->BDCorvantel, di, df, "%").total, Decimal::deInteiro(100));
    const LucroBruto lb = calcularLucroBruto(dmDados->BDCorvantel, di, df);
    EXPECT_EQ(lb.analitico.VENDAS, Decimal::deInteiro(100));
    EXPECT_EQ(lb.analitico.TOTALVENDAS, Decimal::deInteiro(100));
    EXPECT_EQ(lb.analitico.CUSTOMV, Decimal::deInteiro(60));
    EXPECT_EQ(lb.analitico.LUCROBRUTO, Decimal::deInteiro(40));
    ASSERT_EQ(lb.linhas->linhas(), 1);
    EXPECT_EQ(lb.linhas->valor(0, lb.linhas->coluna("DESCRICAO")).toString(), "CAFE 500G");
    // Every reader of the items sees the coffee alone.
    executar("UPDATE TBPRODUTOS SET CSTPIS = '04', NCM = '10063021', COMISSAO = 5 WHERE COD IN ('00000010', '00000011')");
    executar("UPDATE TBVENDASDET SET PROMOCAO = 'S' WHERE ID IN (10, 11)");
    const QVariantHash abril{{"DI", di}, {"DF", df}};
    TfrmRelVendasMonofasico monofasico(dmDados->BDCorvantel, "001");
    const struct {
        const char *leitor;
        QString sql;
        QString esperado;
    } casos[] = {
        {"Por produto(s)", sqlVendasProdutos(), "00000011|1.000"},
        {"Sugestão de compra", "SELECT PROD, QNT FROM PC_VENDAS_PRODUTOS(:DI, '00:00')", "00000011|1.000"},
        {"Comissões por produto", "SELECT PRODUTO, SUM(TOTAL), SUM(VALORCOMISSAO) FROM VW_COMISSAO WHERE DATA "
                                  "BETWEEN :DI AND :DF GROUP BY PRODUTO", "00000011|100.000|5.0000"},
        {"Nota de conferência", "SELECT CODPROD, TOTAL FROM PC_FATURA_VENDAS('00000001', :DI, :DF)",
         "00000011|100.000"},
        {"Produtos monofásicos", monofasico.qrPadrao, "100.000|10063021"},
        {"Promoção", "SELECT PRODUTO, TOTAL FROM (" + SqlLinhasPromocao + ")", "00000011|100.000"},
    };
    for (const auto &c : casos) {
        QVariantHash p = abril;
        if (!c.sql.contains(":DF", Qt::CaseInsensitive))
            p.remove("DF");
        EXPECT_EQ(linhasDe(c.sql, p).join(u';'), c.esperado) << c.leitor;
    }
}
