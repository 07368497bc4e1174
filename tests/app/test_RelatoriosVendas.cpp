/*
 * Runs sales reports through their menu entries against rows inserted by each test, and checks the
 * document that reaches the preview. A test inserts its rows, scripts the answers to the customer
 * or seller search where the report needs one, and then calls rodar, which hands back the captured
 * document. The scripts have to be in place before rodar, because the report asks while it runs.
 * Most expectations find a known text in the flat list of printed texts and compare its
 * neighbours, so moving a field in a report breaks them even when the values are right.
 */
#include "support/janelas/VendasTeste.h"

#include "app/Programa.h"
#include "masterdata/untPesSimples.h"
#include "platform/Ambiente.h"
#include "platform/relatorio/Exportacao.h"
#include "platform/relatorio/Relatorio.h"
#include "shell/regras/Usuarios.h"
#include "shell/untInfData.h"
#include "shell/untMenu.h"
#include "shell/untRelatorioBase.h"
#include "shell/untPesCli.h"
#include "shell/untRotinas.h"

#include <gtest/gtest.h>

// The sales reports of the menu on a real database, each seen as the preview receives it.
namespace {

// Holds what the tests share: a fixed clock, access level 0, the registered menu windows and a
// standing answer for the period prompt.
class RelatoriosVendas : public VendasTeste {
protected:
    void SetUp() override
    {
        VendasTeste::SetUp();
        // The access level outlives the fixture, so its value is kept here for TearDown to put
        // back.
        m_nivel = NivelAcesso;
        NivelAcesso = 0;
        // Reports that print the current date need a fixed one: the checking note is expected to
        // show "DATA: 15/03/2026".
        Ambiente::definirAgora(QDateTime(QDate(2026, 3, 15), QTime(10, 0)));
        registrarJanelasDoMenu();
        criarPromptsDeData();
        // A standing answer rather than a single one, since some tests run a report more than
        // once. The same two dates come back in the period headings that the tests look for.
        m_periodo.semprePadrao(TextosPeriodo{QStringLiteral("01/03/2026"), QStringLiteral("31/03/2026")});
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse, before the base class takes down its own part, so that neither
        // the fixed time nor level 0 carries over into later tests.
        Ambiente::definirAgora({});
        NivelAcesso = m_nivel;
        VendasTeste::TearDown();
    }

    // Runs one menu entry and returns the document its preview was given. The result stays null
    // when the entry never reaches the preview, which is why callers use ASSERT_TRUE on it before
    // dereferencing.
    std::shared_ptr<const rel::Documento> rodar(const char *entrada)
    {
        std::shared_ptr<const rel::Documento> visto;
        RoteiroModal preview(pontoVisualizarRelatorio);
        preview.semprePadrao(0);
        preview.responderCom([&](const auto &c) {
            // The first argument of the preview call is the document. Copying the shared pointer
            // keeps it alive after the preview call has returned.
            visto = std::get<0>(c);
            return 0;
        });
        executarEntrada(QString::fromLatin1(entrada));
        // A look at the report when CORVANTEL_CAPTURA_DIR names a folder.
        if (const QString pasta = qEnvironmentVariable("CORVANTEL_CAPTURA_DIR"); visto && !pasta.isEmpty())
            rel::exportar(*visto, rel::FormatoExportacao::Pdf, pasta + u'/' + QLatin1String(entrada) + ".pdf");
        return visto;
    }

    // Joins the texts of all pages into one list, so a test can search without knowing on which
    // page a line fell.
    static QStringList textos(const rel::Documento &d)
    {
        QStringList t;
        for (int i = 0; i < d.paginas(); ++i)
            t << d.pagina(i).textos();
        return t;
    }
    // The texts of the last page, in the order they print.
    static QStringList ultimaPagina(const rel::Documento &d) { return d.pagina(d.paginas() - 1).textos(); }

    // Matches a whole printed text, not a part of one: "R$ 20,00" is not found inside "TOTAL R$
    // 20,00". The UTF-8 conversion is needed for the accented headings.
    static bool contem(const QStringList &t, const char *s) { return t.contains(QString::fromUtf8(s)); }

    int m_nivel = 0;
    // A report that asks for its period gets March 2026.
    RoteiroModal<std::optional<TextosPeriodo>()> m_periodo{pontoInfPeriodo};
};

const QDate mar(int dia) { return QDate(2026, 3, dia); }

} // namespace

// Year then month; cancelled lines (null counts as not cancelled) and exchanges left out; with
// ZEBRADO "N" the lines are not shaded.
TEST_F(RelatoriosVendas, MonthlySummaryOverYears)
{
    venda({"00000001", mar(1)});
    // None of these payments falls in March 2026, the scripted period, yet they are expected in
    // the result: this summary spans all the years. November 2025 gives 10.00 + 5.50 = 15.50, with
    // the 7.00 exchange left out, and February 2026 gives 20.00 without the cancelled 100.00.
    pagamento(1, "00000001", QDate(2025, 11, 3), "DINHEIRO", "10.00", "null");
    pagamento(2, "00000001", QDate(2025, 11, 9), "VISA", "5.50");
    pagamento(3, "00000001", QDate(2025, 11, 9), "TROCA", "7.00");
    pagamento(4, "00000001", QDate(2026, 2, 1), "CHEQUE", "20.00");
    pagamento(5, "00000001", QDate(2026, 2, 1), "DINHEIRO", "100.00", "'S'");
    pagamento(6, "00000001", QDate(2024, 12, 31), "CREDIARIO", "3.00");

    for (const char *zebrado : {"N", "S"}) {
        executar(QStringLiteral("UPDATE TBOPCOES SET ZEBRADO = '%1'").arg(zebrado));
        const auto d = rodar("RelApuracaoMensal1");
        ASSERT_TRUE(d);
        const QStringList t = textos(*d);
        // The month is printed as a separate text just before "/ year", hence the b - 1 and c - 1
        // below. A missing year gives -1 and fails the order check that follows.
        const int a = t.indexOf("/ 2024"), b = t.indexOf("/ 2025"), c = t.indexOf("/ 2026");
        ASSERT_TRUE(a >= 0 && b > a && c > b) << t.join('|').toStdString();
        EXPECT_EQ(t.mid(b - 1, 3), (QStringList{"11", "/ 2025", "R$ 15,50"}));
        EXPECT_EQ(t.mid(c - 1, 3), (QStringList{"2", "/ 2026", "R$ 20,00"}));
        EXPECT_TRUE(contem(t, "RESUMO DE VENDAS - APURAÇÃO MENSAL"));
        // The const_cast is there only to reach banda() from the const report; the band is read
        // and not changed.
        EXPECT_EQ(const_cast<rel::Relatorio &>(d->relatorio()).banda(rel::TipoBanda::Detalhe)->zebrado,
                  QString::fromLatin1(zebrado) == "S")
            << zebrado;
    }

    // Without this box's option row the lines are not shaded either.
    executar("DELETE FROM TBOPCOES");
    const auto d = rodar("RelApuracaoMensal1");
    ASSERT_TRUE(d);
    EXPECT_FALSE(const_cast<rel::Relatorio &>(d->relatorio()).banda(rel::TipoBanda::Detalhe)->zebrado);
}

// Most sold first, with the product's description and unit; cancelled items left out.
TEST_F(RelatoriosVendas, ProductsMostSoldFirst)
{
    produto("00000001", "ARROZ");
    produto("00000002", "FEIJAO");
    venda({"00000001", mar(2)});
    item({1, "00000001", "00000001", mar(2), "2"});
    item({2, "00000001", "00000002", mar(2), "3"});
    // This cancelled line also guards the order: if it counted, ARROZ would reach 2 + 5 = 7 and
    // come before FEIJAO with 3.
    item({3, "00000001", "00000001", mar(3), "5", "0", "0", "null", "S"});
    const auto d = rodar("RelVendasProdutos1");
    ASSERT_TRUE(d);
    const QStringList t = textos(*d);
    const int feijao = t.indexOf("FEIJAO"), arroz = t.indexOf("ARROZ");
    ASSERT_TRUE(feijao >= 0 && arroz > feijao) << t.join('|').toStdString();
    EXPECT_EQ(t.mid(feijao - 1, 4), (QStringList{"00000002", "FEIJAO", "3,00", "UNIDADE"}));
    EXPECT_EQ(t.mid(arroz, 2), (QStringList{"ARROZ", "2,00"}));
    EXPECT_TRUE(contem(t, "PERÍODO: 01/03/2026 A 31/03/2026"));
}

// The customer's sales with one total, and the "Impresso" footer once, right after it.
TEST_F(RelatoriosVendas, CustomerSalesFooterFollowsTheTotal)
{
    cliente("00000001", "MARIA");
    // Of the three amounts, the last one enters the total: 10 + 30 = 40, where the first ones
    // would give 42. The third sale belongs to another customer, so its 99 must not show.
    venda({"00000001", mar(2), "00000001", "001", "DINHEIRO", "12", "2", "10"});
    venda({"00000002", mar(5), "00000001", "001", "DINHEIRO", "30", "0", "30"});
    venda({"00000003", mar(5), "00000002", "001", "DINHEIRO", "99", "0", "99"});
    RoteiroModal clientes(pontoPesquisarCliente);
    clientes.semprePadrao(QVariantHash{{"COD", "00000001"}, {"NOME", "MARIA"}});
    const auto d = rodar("RelVendasCliente1");
    ASSERT_TRUE(d);
    const QStringList t = ultimaPagina(*d);
    EXPECT_TRUE(contem(t, "CLIENTE: 00000001 - MARIA"));
    EXPECT_TRUE(contem(t, "PERIODO: 01/03/2026 - 31/03/2026"));
    EXPECT_FALSE(contem(t, "R$ 99,00"));
    const int total = t.indexOf("TOTAL R$ 40,00");
    ASSERT_GE(total, 0) << t.join('|').toStdString();
    // value() yields an empty string past the end of the list, so a missing footer fails the check
    // instead of reading out of range.
    EXPECT_TRUE(t.value(total + 1).startsWith("Impresso ")) << t.join('|').toStdString();
    EXPECT_TRUE(d->relatorio().rodapeFlutuante);
}

// The checking note: the customer's items, the options' footer lines and the total; FLUTUANTE "S"
// puts the footer right after the total, anything else at the foot of the page.
TEST_F(RelatoriosVendas, InvoiceCheckFollowsFlutuante)
{
    cliente("00000001", "MARIA DA SILVA");
    produto("00000001", "ARROZ TIPO 1");
    venda({"00000001", mar(2), "00000001"});
    venda({"00000002", mar(3), "00000001", "001", "DINHEIRO", "0", "0", "0", "S"});
    // Only this item may count, 2 x 4.5 = 9. The second is itself cancelled, and the third is a
    // normal item whose sale is cancelled, so both levels are exercised.
    item({1, "00000001", "00000001", mar(2), "2", "4.5", "9"});
    item({2, "00000001", "00000001", mar(2), "1", "4.5", "4.5", "null", "S"});
    item({3, "00000002", "00000001", mar(3), "7", "4.5", "31.5"});
    executar("UPDATE TBOPCOES SET RDP1 = 'OBRIGADO PELA PREFERENCIA', RDP2 = 'VOLTE SEMPRE'");
    RoteiroModal clientes(pontoPesquisarCliente);
    clientes.semprePadrao(QVariantHash{{"COD", "00000001"}, {"NOME", "MARIA DA SILVA"}});

    for (const char *flutuante : {"S", "N"}) {
        executar(QStringLiteral("UPDATE TBOPCOES SET FLUTUANTE = '%1'").arg(flutuante));
        const auto d = rodar("RelFatura1");
        ASSERT_TRUE(d);
        const QStringList t = ultimaPagina(*d);
        for (const char *s : {"NOTA DE CONFERÊNCIA - DETALHES DAS COMPRAS DO CLIENTE", "DETALHES DAS COMPRAS DO CLIENTE",
                              "CLIENTE: MARIA DA SILVA", "PERÍODO: 01/03/2026 A 31/03/2026", "ARROZ TIPO 1",
                              "OBRIGADO PELA PREFERENCIA", "VOLTE SEMPRE", "DATA: 15/03/2026"})
            EXPECT_TRUE(contem(t, s)) << s;
        EXPECT_EQ(d->relatorio().dados->linhas(), 1);
        const int total = t.indexOf("TOTAL ==> R$ 9,00");
        ASSERT_GE(total, 0) << t.join('|').toStdString();
        // Since total is already known to be 0 or more, a missing text (-1) fails here as well.
        EXPECT_GT(t.indexOf("Até aqui, nos ajudou o senhor!"), total);
        EXPECT_EQ(d->relatorio().rodapeFlutuante, QString(flutuante) == "S");
        EXPECT_EQ(d->relatorio().posicaoSumario,
                  QString(flutuante) == "S" ? rel::PosicaoSumario::AposLinhas : rel::PosicaoSumario::PeDaPagina);
        EXPECT_EQ(d->tamanhoPagina(), QSizeF(210, 290));
    }
}

// The seller's products with the commission each product pays; items of other sellers, DAVs
// and cancelled sales left out.
TEST_F(RelatoriosVendas, CommissionPerProduct)
{
    produto("00000001", "ARROZ", "null", "10");
    produto("00000002", "FEIJAO", "null", "2.5");
    venda({"00000001", mar(2), "00000001", "007"});
    venda({"00000002", mar(2), "00000001", "008"});
    venda({"00000003", mar(2), "00000001", "007", "DINHEIRO", "0", "0", "0", "N", "D"});
    // The items carry no seller in these calls; 007 and 008 stand on the sales. Items 3 and 4 drop
    // out through their sales, one for its seller and the other for its "D".
    item({1, "00000001", "00000001", mar(2), "2", "10", "20"});
    item({2, "00000001", "00000002", mar(2), "4", "10", "40"});
    item({3, "00000002", "00000001", mar(2), "9", "10", "90"});
    item({4, "00000003", "00000001", mar(2), "9", "10", "90"});
    RoteiroModal vendedores(pontoPesquisarSimples);
    vendedores.semprePadrao(QVariantHash{{"COD", "007"}, {"NOME", "JOAO"}});
    const auto d = rodar("RelComissaoProdutos1");
    ASSERT_TRUE(d);
    const QStringList t = textos(*d);
    const int feijao = t.indexOf("FEIJAO"), arroz = t.indexOf("ARROZ");
    ASSERT_TRUE(feijao >= 0 && arroz > feijao) << t.join('|').toStdString();
    // Commission is the product's percentage of the amount sold: 2.5% of 40 is 1.00 and 10% of 20
    // is 2.00, which add up to the 3.00 on sales of 60.00 checked below.
    EXPECT_EQ(t.mid(feijao, 4), (QStringList{"FEIJAO", "4,00", "R$ 40,00", "R$ 1,00"}));
    EXPECT_EQ(t.mid(arroz, 4), (QStringList{"ARROZ", "2,00", "R$ 20,00", "R$ 2,00"}));
    for (const char *s : {"Comissão : R$ 3,00", "Total das Vendas: R$ 60,00", "VENDEDOR: JOAO",
                          "PERÍODO: 01/03/2026 - 31/03/2026", "COMISSÃO POR PRODUTOS"})
        EXPECT_TRUE(contem(t, s)) << s;
}

// Each active seller with the sum of each payment form and the seller's total; a seller
// without sales keeps its heading with a zero total; an inactive seller with sales in the period
// comes after them, so that no sale falls out; no period printed.
TEST_F(RelatoriosVendas, SalesPerSellerAndForm)
{
    executar("INSERT INTO TBVENDEDORES (COD, NOME, ATIVO) VALUES ('001', 'BRUNO', 'S')");
    executar("INSERT INTO TBVENDEDORES (COD, NOME, ATIVO) VALUES ('002', 'ANA', 'S')");
    executar("INSERT INTO TBVENDEDORES (COD, NOME, ATIVO) VALUES ('003', 'CARLA', 'N')");
    venda({"00000001", mar(2)});
    venda({"00000002", mar(2), "00000001", "001", "DINHEIRO", "0", "0", "0", "S"});
    // The last argument is the seller, and the report groups by it: payments 1 and 6 share a sale
    // but appear under ANA and CARLA. The cancel flag brings its own SQL quotes, so that null can
    // be passed too.
    pagamento(1, "00000001", mar(2), "DINHEIRO", "10.00", "null", "001", "002");
    pagamento(2, "00000001", mar(3), "DINHEIRO", "5.00", "'N'", "001", "002");
    pagamento(3, "00000001", mar(3), "VISA", "1234.50", "'N'", "001", "002");
    pagamento(4, "00000001", mar(3), "VISA", "8.00", "'S'", "001", "002");
    // Not cancelled itself, but its sale is, so the 50.00 must stay out of ANA's VISA sum.
    pagamento(5, "00000002", mar(3), "VISA", "50.00", "'N'", "001", "002");
    pagamento(6, "00000001", mar(3), "CHEQUE", "3.00", "'N'", "001", "003");
    const auto d = rodar("RelVendasVendedor1");
    ASSERT_TRUE(d);
    const QStringList t = textos(*d);
    // The order is by name and not by code: ANA is 002 and BRUNO is 001.
    const int ana = t.indexOf("NOME ANA"), bruno = t.indexOf("NOME BRUNO");
    ASSERT_TRUE(ana >= 0 && bruno > ana) << t.join('|').toStdString();
    // The offset of 3 skips the name and the two column headings. DINHEIRO is 10.00 + 5.00, the
    // cancelled 8.00 is missing from VISA, and the total is 15.00 + 1,234.50.
    EXPECT_EQ(t.mid(ana + 3, 5), (QStringList{"DINHEIRO:", "R$ 15,00", "VISA:", "R$ 1.234,50", "TOTAL:  R$ 1.249,50"}));
    EXPECT_EQ(t.value(bruno - 1), "VENDEDOR 001");
    EXPECT_TRUE(t.mid(bruno).contains("TOTAL:  R$ 0,00"));
    const int carla = t.indexOf("NOME CARLA");
    ASSERT_GT(carla, bruno) << t.join('|').toStdString();
    EXPECT_EQ(t.mid(carla - 1, 6),
              (QStringList{"VENDEDOR 003", "NOME CARLA", "FORMA", "VALOR", "CHEQUE:", "R$ 3,00"}));
    EXPECT_TRUE(t.mid(carla).contains("TOTAL:  R$ 3,00"));
    EXPECT_FALSE(t.join('|').contains("PERIODO"));
    EXPECT_EQ(t.filter("Impresso ").size(), 1);
    EXPECT_TRUE(t.last().startsWith("Impresso ")) << t.join('|').toStdString();
}

// CFe sales of model 59 and the single-phase products' sales per NCM.
TEST_F(RelatoriosVendas, CfeListAndSinglePhaseProducts)
{
    executar("INSERT INTO TBPRODUTOS (COD, DESCRICAO, CSTPIS, NCM) VALUES ('00000001', 'OLEO', '04', '15079011')");
    executar("INSERT INTO TBPRODUTOS (COD, DESCRICAO, CSTPIS, NCM) VALUES ('00000002', 'SABAO', '01', '34011190')");
    venda({"00000001", mar(2), "00000001", "001", "DINHEIRO", "20", "0", "20"});
    venda({"00000002", mar(2), "00000001", "001", "DINHEIRO", "7", "0", "7"});
    // Only the first sale becomes model 59, so the second one's 7.00 must be absent from the CFe
    // list.
    executar("UPDATE TBVENDAS SET MODELO = '59', NUMDOC = '000123', CHAVE_DOC = '3526' WHERE COD = '00000001'");
    item({1, "00000001", "00000001", mar(2), "2", "6", "12"});
    item({2, "00000001", "00000002", mar(2), "1", "8", "8"});
    item({3, "00000002", "00000001", mar(2), "1", "7", "7"});

    auto d = rodar("RelCFe1");
    ASSERT_TRUE(d);
    QStringList t = textos(*d);
    for (const char *s : {"000123", "3526", "R$ 20,00", "TOTAL R$ 20,00", "PERIODO: 01/03/2026 - 31/03/2026"})
        EXPECT_TRUE(contem(t, s)) << s;
    EXPECT_FALSE(contem(t, "R$ 7,00"));

    d = rodar("RelMonofasicos1");
    ASSERT_TRUE(d);
    t = textos(*d);
    const int ncm = t.indexOf("15079011");
    ASSERT_GE(ncm, 0) << t.join('|').toStdString();
    // Both sales count here, whatever their model: 12 + 7 = 19 for OLEO. SABAO, with CSTPIS 01,
    // adds neither its 8 nor its NCM.
    EXPECT_EQ(t.value(ncm + 1), "R$ 19,00");
    EXPECT_FALSE(contem(t, "34011190"));
    EXPECT_TRUE(contem(t, "TOTAL: R$ 19,00"));
}
