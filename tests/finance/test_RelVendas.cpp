#include "support/janelas/VendasTeste.h"

#include "ApoioFinance.h"
#include "finance/regras/Comissoes.h"
#include "finance/regras/Vendas.h"
#include "finance/untRelVendas.h"
#include "finance/untRelatoriosVendas.h"
#include "finance/untVendPromocao.h"
#include "platform/Ambiente.h"
#include "platform/relatorio/Relatorio.h"
#include "shell/untRelatorioBase.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

// The sales summary window and its sales-by-period report on a real database.
namespace {

class RelVendas : public VendasTeste {
protected:
    void SetUp() override
    {
        VendasTeste::SetUp();
        Ambiente::definirAgora(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
        executar("INSERT INTO TBOPCOES (CAIXA) VALUES ('002')");
        // Box 001 ("A") and box 002 ("B"), all on 10/03/2026.
        const QDate d(2026, 3, 10);
        venda({"00000001", d, "00000001", "001", "CREDIARIO", "30", "0", "30"});
        venda({"00000002", d});
        pagamento(1, "00000002", d, "DINHEIRO", "10.00", "null", "001");
        pagamento(2, "00000002", d, "VISA", "5.00", "'N'", "001");
        pagamento(3, "00000002", d, "CHEQUE", "7.00", "'N'", "001");
        pagamento(4, "00000001", d, "CREDIARIO", "30.00", "'N'", "001");
        pagamento(5, "00000002", d, "TROCA", "9.00", "'N'", "001");
        pagamento(6, "00000002", d, "DINHEIRO", "100.00", "'S'", "001");
        pagamento(7, "00000002", d, "CARTAO", "20.00", "'N'", "002");
        pagamento(8, "00000002", QDate(2026, 1, 10), "DINHEIRO", "500.00", "'N'", "001"); // out of the period
        executar("INSERT INTO TBRECIBOS (ID, DATA, TOTAL, DESCONTO, CLIENTE, MULTIPLO) "
                 "VALUES (1, '2026-03-11', 40.00, 0, '00000001', 'S')");
        cliente("00000001", "MARIA");
    }
    void TearDown() override
    {
        Ambiente::definirAgora({});
        VendasTeste::TearDown();
    }

    static QStringList textos(const rel::Documento &d)
    {
        QStringList t;
        for (int i = 0; i < d.paginas(); ++i)
            t << d.pagina(i).textos();
        return t;
    }
    // Whether a caption of the totals block is printed with this value right after it (the
    // three blocks stand side by side, so their lines interleave in reading order).
    static bool par(const QStringList &t, const char *rotulo, const char *valor)
    {
        for (int i = 0; i + 1 < t.size(); ++i)
            if (t[i] == QString::fromUtf8(rotulo) && t[i + 1] == QString::fromUtf8(valor))
                return true;
        return false;
    }

    std::shared_ptr<const rel::Documento> imprimir(TfrmRelVendas &w)
    {
        return apoio::documentoImpresso([&] { w.imprimir(); }, "RelVendaDiario");
    }
};

} // namespace

// Every box with "TODOS", one box with its code; received accounts from every box; null counts
// as not cancelled, "S" nowhere, TROCA in no amount, any other form is card.
TEST_F(RelVendas, AmountsPerCashBox)
{
    struct Caso {
        const char *caixa;
        QStringList esperado; // total, dinheiro, cartão, cheque, crediário, recebidas, global
    };
    const Caso casos[] = {
        {"TODOS", {"R$ 72,00", "R$ 10,00", "R$ 25,00", "R$ 7,00", "R$ 30,00", "R$ 40,00", "R$ 82,00"}},
        {"001", {"R$ 52,00", "R$ 10,00", "R$ 5,00", "R$ 7,00", "R$ 30,00", "R$ 40,00", "R$ 62,00"}},
        {"002", {"R$ 20,00", "R$ 0,00", "R$ 20,00", "R$ 0,00", "R$ 0,00", "R$ 40,00", "R$ 60,00"}},
    };
    TfrmRelVendas w(dmDados->BDCorvantel);
    w.show();
    EXPECT_EQ(w.DI->text(), "13/02/2026");
    EXPECT_EQ(w.DF->text(), "15/03/2026");
    EXPECT_EQ(w.edValorVendas->text(), "R$ 72,00"); // computed on show, every box
    apoio::capturar(w, "frmRelVendas");
    for (const Caso &c : casos) {
        w.edCaixa->setCurrentText(QString::fromLatin1(c.caixa));
        ASSERT_TRUE(w.aplicar());
        const QStringList lido{w.edValorVendas->text(), w.edDinheiro->text(), w.edCartao->text(), w.edCheque->text(),
                               w.edCrediario->text(),   w.edRecebidas->text(), w.ceTotal->text()};
        EXPECT_EQ(lido, c.esperado) << c.caixa;
    }

    // The coupon sales are read too, and shown nowhere.
    executar("UPDATE TBVENDAS SET DT = 'S', VALORLIQUIDO = 12.5 WHERE COD = '00000002'");
    const ResumoVendas r = lerResumoVendas(dmDados->BDCorvantel, QDate(2026, 3, 1), QDate(2026, 3, 31), "%");
    EXPECT_EQ(r.cupons, Decimal::deEscalado(1250, 2));
    EXPECT_FALSE(w.edCupons->isVisible());

    // An empty period: empty sums, a global of 0.
    w.DI->setText("01/03/2025");
    w.DF->setText("31/03/2025");
    ASSERT_TRUE(w.aplicar());
    EXPECT_EQ(w.ceTotal->text(), "R$ 0,00");
}

// Printing uses the box last applied and the dates as typed; the NF-e sales join the point of
// sale's line by line, a note paid in no other listed way counting as card and a missing NF-e sum
// printing as 0.
TEST_F(RelVendas, PrintsTheLastAppliedBoxWithTypedDates)
{
    nfe(1, QDate(2026, 3, 10), "CARTAO", "100.00");
    nfe(2, QDate(2026, 3, 10), "CARTAO", "50.00", "SIM");
    nfe(3, QDate(2026, 3, 12), "BOLETO", "1.50");
    TfrmRelVendas w(dmDados->BDCorvantel);
    w.show();
    w.edCaixa->setCurrentText("001");
    ASSERT_TRUE(w.aplicar());
    w.edCaixa->setCurrentText("002"); // not applied
    w.DI->setText("01/03/2026");
    w.DF->setText("31/03/2026");
    const auto d = imprimir(w);
    ASSERT_TRUE(d);
    const QStringList t = textos(*d);
    for (const char *s : {"Relatório de venda por período", "Período: 01/03/2026 - 31/03/2026", "PAG.: 1",
                          "DETALHES DAS VENDAS EM CREDIÁRIO", "MARIA"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << t.join('|').toStdString();
    const std::pair<const char *, const char *> pares[] = {
        {"Total :", "R$ 52,00"},   {"Cartão :", "R$ 5,00"},     {"Crediário : ", "R$ 30,00"}, // point of sale, box 001
        {"Cartão :", "R$ 101,50"}, {"Total :", "R$ 101,50"},                                 // NF-e
        {"Dinheiro : ", "R$ 0,00"},                                 // no NF-e in cash
        {"TOTAL:", "R$ 153,50"},   {"DINEHIRO:", "R$ 10,00"},     {"CARTÃO:", "R$ 106,50"},
        {"CREDIÁRIO:", "R$ 30,00"}, {"CHEQUE:", "R$ 7,00"},
    };
    for (const auto &[rotulo, valor] : pares)
        EXPECT_TRUE(par(t, rotulo, valor)) << rotulo << " " << valor << "\n" << t.join(u'|').toStdString();
    EXPECT_EQ(d->relatorio().dados->linhas(), 1); // the credit sale, whatever the box
    EXPECT_EQ(w.caixaAplicado(), "001");
}

// The NF-e block counts the sale notes only, each in the line of its payment (any other way is
// card), so its total is the sum of its lines and the TOTAL the sum of the lines beside it; a
// return note counts in no line and in no total, a cancelled note nowhere.
TEST_F(RelVendas, PrintedTotalsAreTheSumOfTheirLines)
{
    const QDate d(2026, 3, 12);
    nfe(1, d, "DINHEIRO", "120.00");
    nfe(2, d, "CARTAO", "89.90");
    nfe(3, d, "CHEQUE", "250.00");
    nfe(4, d, "CREDIARIO", "83.00");
    nfe(5, d, "DINHEIRO", "50.00", "NAO", "DEVOLUCAO");
    nfe(6, d, "CARTAO", "40.00", "SIM");
    TfrmRelVendas w(dmDados->BDCorvantel);
    w.show();
    const auto doc = imprimir(w);
    ASSERT_TRUE(doc);
    const QStringList t = textos(*doc);
    const int i = t.indexOf("Dinheiro : ");
    ASSERT_GE(i, 0);
    // Each printed row holds a line of each block: caption and value of the point of sale, of the
    // NF-e and of the whole.
    QStringList linhas;
    for (int r = 0; r < 5; ++r)
        linhas << t.mid(i + 6 * r, 6).join(u'|');
    EXPECT_EQ(linhas, (QStringList{
                          "Dinheiro : |R$ 10,00|Dinheiro : |R$ 120,00|TOTAL:|R$ 614,90",
                          "Crediário : |R$ 30,00|Crediário : |R$ 83,00|DINEHIRO:|R$ 130,00",
                          "Cartão :|R$ 25,00|Cartão :|R$ 89,90|CARTÃO:|R$ 114,90",
                          "Cheque :|R$ 7,00|Cheque :|R$ 250,00|CREDIÁRIO:|R$ 113,00",
                          "Total :|R$ 72,00|Total :|R$ 542,90|CHEQUE:|R$ 257,00",
                      }));
}

// Dates that are no dates: the message, nothing computed, nothing printed.
TEST_F(RelVendas, InvalidDatesComputeAndPrintNothing)
{
    TfrmRelVendas w(dmDados->BDCorvantel);
    w.show();
    const QString antes = w.ceTotal->text();
    w.DI->setText("31/02/2026");
    apoio::Mensagens mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrOk);
    EXPECT_FALSE(w.aplicar());
    EXPECT_EQ(apoio::ultima(mensagens), "As datas digitadas não são datas válidas");
    EXPECT_EQ(w.ceTotal->text(), antes);
    EXPECT_FALSE(imprimir(w));
    EXPECT_EQ(mensagens.chamadas().size(), 2u);
}

// A sale cancelled in the review keeps its items as the till wrote them (CANCELADA "N"; the
// database marks its payment lines "V"), and still counts nowhere: no revenue, no payment, no
// commission, no profit, no quantity sold, in every report, window and procedure that reads the
// sales. Nor does a DAV pre-sale document, whose sale the till records as a sale of its own. The
// kept sale of the same day counts everywhere.
TEST_F(RelVendas, CancelledSaleOrDavCountsNowhere)
{
    const QDate d(2026, 4, 10), di(2026, 4, 1), df(2026, 4, 30);
    produto("00000101", "CAFE", "20", "10");
    executar("UPDATE TBPRODUTOS SET CSTPIS = '04', NCM = '09012100' WHERE COD = '00000101'");
    const struct {
        const char *cod, *valor, *docTipo;
        int id;
    } vendas[] = {{"00000061", "50", "V", 61}, {"00000062", "30", "V", 62}, {"00000063", "40", "D", 63}};
    for (const auto &v : vendas) {
        venda({v.cod, d, "00000001", "001", "DINHEIRO", v.valor, "0", v.valor, "N", v.docTipo});
        item({v.id, v.cod, "00000101", d, "1", v.valor, v.valor, "20", "N", "S"});
        pagamento(v.id, v.cod, d, "DINHEIRO", v.valor);
    }
    executar("UPDATE TBVENDAS SET MODELO = '59', DT = 'S' WHERE COD > '00000060'");
    ASSERT_EQ(cancelarVenda(dmDados->BDCorvantel, "00000062", d), ResultadoCancelamento::Cancelada);
    ASSERT_EQ(valor("SELECT CANCELADA FROM TBVENDASPAG WHERE VENDA = '00000062'"), "V"); // marked by the database
    ASSERT_EQ(valor("SELECT CANCELADA FROM TBVENDASDET WHERE VENDA = '00000062'"), "N");

    const QVariantHash periodo{{"DI", di}, {"DF", df}};
    const auto com = [&](QVariantHash p, const QVariantHash &mais) {
        for (auto it = mais.cbegin(); it != mais.cend(); ++it)
            p.insert(it.key(), it.value());
        return p;
    };
    TfrmRelCaixaPorMes porMes(dmDados->BDCorvantel, "001");
    TfrmRelVendasCliente porCliente(dmDados->BDCorvantel, "001");
    TfrmRelVendasMonofasico monofasico(dmDados->BDCorvantel, "001");
    TfrmRelVendaDiario diario(dmDados->BDCorvantel, "001");
    TfrmRelVendasMFE cfe(dmDados->BDCorvantel, "001");
    const struct {
        const char *leitor;
        QString sql;
        QVariantHash parametros;
        QString esperado; // the rows, columns joined by "|"
    } casos[] = {
        {"Resumo - Volume de vendas / venda por período: total", sqlSomaPagamento(SomaPagamento::Total),
         com(periodo, {{"CAIXA", "%"}}), "50.00"},
        {"Resumo - Volume de vendas / venda por período: dinheiro", sqlSomaPagamento(SomaPagamento::Dinheiro),
         com(periodo, {{"CAIXA", "%"}}), "50.00"},
        {"Apuração mensal", porMes.qrPadrao, {}, "1|2026|500.00;3|2026|72.00;4|2026|50.00"},
        {"Comissões por venda", "SELECT COUNT(*), SUM(VALOR) FROM (" + SqlComissoesVenda + ")",
         com(periodo, {{"VEND", "001"}}), "1|50.00"},
        {"Comissões: vendas do vendedor", SqlTotalVendasVendedor, com(periodo, {{"VEND", "001"}}), "50.000"},
        {"Vendas por vendedor", "SELECT SUM(VALOR) FROM VW_REL_VENDAS_VP WHERE DATA BETWEEN :DI AND :DF", periodo,
         "50.00"},
        {"Comissões por produto", "SELECT SUM(TOTAL), SUM(VALORCOMISSAO) FROM VW_COMISSAO WHERE DATA BETWEEN :DI AND :DF",
         periodo, "50.000|5.0000"},
        {"Lucro bruto por produto", "SELECT VV || '|' || VC FROM PC_LUCRO(:DI, :DF)", periodo, "50.000|20.000"},
        {"Lucro bruto analítico", "SELECT VENDAS || '|' || CUSTOMV FROM PC_LUCRO_ANALITICO(:DI, :DF)", periodo,
         "50.000|20.000"},
        {"Nota de conferência", "SELECT CODVENDA FROM PC_FATURA_VENDAS('00000001', :DI, :DF)", periodo, "00000061"},
        {"Manutenção de vendas", ListaVendas::SqlTotal, com(periodo, {{"TP", "%"}}), "50.000"},
        {"Vendas ao cliente", "SELECT COUNT(*), SUM(VALORLIQUIDO) FROM (" + porCliente.qrPadrao + ")",
         com(periodo, {{"CLI", "00000001"}}), "1|50.000"},
        {"Produtos monofásicos", monofasico.qrPadrao, periodo, "50.000|09012100"},
        {"Sugestão de compra", "SELECT QNT FROM PC_VENDAS_PRODUTOS(:DI, '00:00')", {{"DI", di}}, "1.000"},
        {"Manutenção de vendas: lista", "SELECT COUNT(*), SUM(VALORLIQUIDO) FROM (" + ListaVendas::SqlPeriodo + ")",
         com(periodo, {{"TP", "%"}}), "1|50.000"},
        {"Manutenção de vendas: lista do cliente",
         "SELECT COUNT(*), SUM(VALORLIQUIDO) FROM (" + ListaVendas::SqlCliente + ")",
         com(periodo, {{"TP", "%"}, {"CLI", "00000001"}}), "1|50.000"},
        {"Manutenção de vendas: total do cliente", ListaVendas::SqlTotalCliente,
         com(periodo, {{"TP", "%"}, {"CLI", "00000001"}}), "50.000"},
        {"Por produto(s)", sqlVendasProdutos(), periodo, "00000101|1.000"},
        {"Promoção: linhas", "SELECT COUNT(*), SUM(TOTAL) FROM (" + SqlLinhasPromocao + ")", periodo, "1|50.000"},
        {"Promoção: total", SqlTotalPromocao, periodo, "50.000"},
        {"Venda por período: vendas da lista", "SELECT COUNT(*), SUM(VALORLIQUIDO) FROM (" + diario.qrPadrao + ")",
         com(periodo, {{"TP", "DINHEIRO"}}), "1|50.000"},
        {"Relação de CFe", "SELECT COUNT(*), SUM(VALORLIQUIDO) FROM (" + cfe.qrPadrao + ")", periodo, "1|50.000"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.leitor);
        EXPECT_EQ(linhasDe(c.sql, c.parametros).join(u';'), c.esperado);
    }
    const ResumoVendas r = lerResumoVendas(dmDados->BDCorvantel, di, df, "%");
    EXPECT_EQ(r.total, Decimal::deInteiro(50));
    EXPECT_EQ(r.dinheiro, Decimal::deInteiro(50));
    EXPECT_EQ(r.cupons, Decimal::deInteiro(50));
    const VendasPromocao promocao = lerVendasPromocao(dmDados->BDCorvantel, di, df);
    EXPECT_EQ(promocao.total, Decimal::deInteiro(50));
    EXPECT_EQ(promocao.linhas->linhas(), 1);
}
