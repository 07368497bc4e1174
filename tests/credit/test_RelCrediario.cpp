/*
 * Checks the instalment credit reports at three levels: the stored procedures that feed them, the
 * rendered page texts, and the small windows for totals and for authorising a limit. Rows are
 * seeded with due dates relative to the database's current date, so expected lateness and interest
 * hold on whatever day the tests run. Report cases replace query texts where needed, set
 * parameters, open the queries and then collect the page texts through one shared helper.
 * Procedure results are compared as joined text lines, so a null sum and a missing row can be told
 * apart from a zero.
 */
#include "ApoioRecebimento.h"
#include "credit/untAutorizaLimite.h"
#include "credit/untRelCrediario.h"
#include "credit/untRelTotCrediario.h"
#include "platform/Ambiente.h"
#include "platform/relatorio/Exportacao.h"
#include "support/BancoTeste.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

using apoio::Ana;
using apoio::Bruno;

// Every text of every page; a PDF beside it when CORVANTEL_CAPTURA_DIR is set.
std::vector<QStringList> paginasRelatorio(TfrmRelatorioBase &r, const QString &nome)
{
    auto doc = r.documento();
    if (const QString pasta = qEnvironmentVariable("CORVANTEL_CAPTURA_DIR"); !pasta.isEmpty())
        rel::exportar(*doc, rel::FormatoExportacao::Pdf, pasta + QLatin1Char('/') + nome);
    std::vector<QStringList> p;
    for (int i = 0; i < doc->paginas(); ++i)
        p.push_back(doc->pagina(i).textos());
    return p;
}

QStringList todos(const std::vector<QStringList> &p)
{
    QStringList t;
    for (const QStringList &l : p)
        t << l;
    return t;
}

// The rows of a query as "A|B|C" lines.
QStringList linhasSql(fb::Conexao &db, const QString &sql)
{
    // The query runs in its own read transaction, so it sees committed data and leaves nothing
    // open behind it.
    fb::Transacao t(db, fb::OpcoesTransacao::leitura());
    fb::Comando q(t, sql);
    q.executar();
    QStringList r;
    // proximo is called before the first read too, so a query without rows gives an empty list
    // rather than one blank line.
    while (q.proximo()) {
        QStringList c;
        for (int i = 0; i < q.colunas(); ++i)
            c << q.campo(i).texto();
        // Empty fields still get their separator, so a row whose last column is empty ends in "|".
        r << c.join(u'|');
    }
    t.commit();
    return r;
}

} // namespace

// Seeds the shared customers and options, and offers parcela to add instalments due a number of
// days from today.
class RelCrediario : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        apoio::prepararBase(*db);
        hoje = QDate::currentDate(); // the procedures value at the database's date
    }
    // Negative dias means overdue and 0 means due today. A non-empty extra must start with a comma
    // and give interest, discount and payment date in that order, because it both switches on
    // those three columns and is appended to the values. The texts go into the SQL unescaped, and
    // valor stands there as a bare number.
    void parcela(const char *cod, const QString &cli, const char *valor, int dias, const char *pago = "N",
                 const char *extra = "")
    {
        executar(QStringLiteral("INSERT INTO TBCREDIARIO (COD, CLIENTE, DATA, VALOR, VENCIMENTO, DOCUMENTO, PAGO%1) "
                                "VALUES ('%2', '%3', CURRENT_DATE - 40, %4, CURRENT_DATE + (%5), 'CREDIARIO', '%6'%7)")
                     .arg(QString::fromLatin1(*extra ? ", VALJUROS, DESCONTO, DATAPAGAMENTO" : ""),
                          QString::fromLatin1(cod), cli, QString::fromLatin1(valor), QString::number(dias),
                          QString::fromLatin1(pago), QString::fromLatin1(extra)));
    }
    QDate hoje;
};

TEST_F(RelCrediario, TotaisPorVencimentoCadaParcelaEmSuaFaixa)
{
    // With no instalments the sums come back without a value, not as zero; the totals window
    // relies on this to leave a label empty.
    const SomasCrediario vazio = lerSomasCrediario(*db, hoje);
    for (const auto &s : vazio)
        EXPECT_FALSE(s.has_value());

    // Each due date its own power of two, so that every sum tells which rows it took.
    const int dias[] = {-1, -30, -31, -60, -61, -90, -91, 0, 30, 31, 60, 61};
    // The temporaries behind both constData calls live until the end of the full statement, so
    // parcela may read the pointers.
    for (int i = 0; i < 12; ++i)
        parcela(QStringLiteral("P%1").arg(i).toLatin1().constData(), Ana, QByteArray::number(1 << i).constData(), dias[i]);
    // Paid, removed and cancelled rows count nowhere.
    parcela("S1", Ana, "10000", -1, "S");
    // 10000 is larger than the sum of all the powers used, so a row wrongly counted would show at
    // once.
    parcela("E1", Ana, "10000", 5, "E");
    parcela("C1", Ana, "10000", -100, "C");

    const SomasCrediario s = lerSomasCrediario(*db, hoje);
    // The order is total, late, not late, then late by 1-30, 31-60, 61-90 and over 90 days, then
    // due within 30 days, in 31-60 and after 60. The row due today has 128 and falls under not
    // late: 128 + 256 + 512 + 1024 + 2048 = 3968.
    const int esperado[] = {4095, 127, 3968, 1 + 2, 4 + 8, 16 + 32, 64, 128 + 256, 512 + 1024, 2048};
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(s[size_t(i)].has_value()) << i;
        EXPECT_EQ(*s[size_t(i)], Decimal::deInteiro(esperado[i])) << i;
    }

    // The window: the first and the last label, in money, one empty sum stays empty.
    executar(QStringLiteral("DELETE FROM TBCREDIARIO WHERE VENCIMENTO >= CURRENT_DATE + 61"));
    // The application's clock is set to the same day as the database's, so the window and the rows
    // agree on what is late.
    Ambiente::definirAgora(QDateTime(hoje, QTime(10, 0)));
    TfrmRelTotCrediario j(*db);
    j.show();
    EXPECT_EQ(j.windowTitle(), QStringLiteral("Corvantel - Totalização de crediário"));
    // The deleted row was worth 2048, and 4095 - 2048 = 2047.
    EXPECT_EQ(j.valores[0]->text(), QStringLiteral("R$ 2.047,00"));
    EXPECT_EQ(j.valores[9]->text(), QString());
    EXPECT_EQ(j.btFechar->text(), QStringLiteral("&Fechar [ESC]"));
    apoio::capturar(j, QStringLiteral("totcrediario.png"));
    Ambiente::definirAgora({});
}

TEST_F(RelCrediario, FontesDosRelatorios)
{
    executar(QStringLiteral("INSERT INTO TBVENDEDORES (COD, NOME) VALUES ('V1', 'CARLOS')"));
    parcela("A1", Ana, "100.00", -10);
    // The third decimal does not reach the results: this row counts as 50.00 in the sums and lists
    // below.
    parcela("A2", Ana, "50.005", 5);
    executar(QStringLiteral("UPDATE TBCREDIARIO SET VENDEDOR = 'V1' WHERE COD = 'A2'"));
    parcela("B1", Bruno, "30.00", -1); // late today, not at yesterday
    // Paid with interest 3.30 (100.00, 10 days at 0.33%) and 1.30 off; another with all of it waived.
    parcela("A3", Ana, "0", -15, "S", ", 3.30, 1.30, CURRENT_DATE - 2");
    parcela("B2", Bruno, "0", -15, "S", ", 3.30, 3.30, CURRENT_DATE - 2");

    // Debtors at yesterday: Ana alone; the period narrows on the due date.
    EXPECT_EQ(linhasSql(*db, QStringLiteral("select CLI, NOME from PCDEVEDORES order by CLI")),
              QStringList{Ana + QStringLiteral("|ANA MARIA")});
    // Bruno's instalment fell due yesterday, so at yesterday it was not yet late.
    EXPECT_EQ(linhasSql(*db, QStringLiteral("select CLI from PCDEVEDORES where cli = '00000002'")), QStringList{});
    // The period stops one day short of A1, due ten days ago. The next query extends it to today
    // and takes in A1, yet B1, also due within it, stays out because it was not late at yesterday.
    EXPECT_EQ(linhasSql(*db, QStringLiteral("select CLI from PC_DEVEDORESPERIODO(CURRENT_DATE - 30, CURRENT_DATE - 11)")),
              QStringList{});
    EXPECT_EQ(linhasSql(*db, QStringLiteral("select CLI from PC_DEVEDORESPERIODO(CURRENT_DATE - 30, CURRENT_DATE)")),
              QStringList{Ana});

    // Per customer: principal, the late part, interest today (100.00 x 10 x 0.33% = 3.30; Bruno's
    // day late 30.00 x 0.33% = 0.099, 0.10), total and the last payment.
    EXPECT_EQ(linhasSql(*db, QStringLiteral("select CLI, PRINCIPAL, VENCIDO, VALJUROS, TOTAL, ULTPAG from PC_REL_DEVEDORES "
                                             "order by CLI")),
              (QStringList{Ana + QStringLiteral("|150.00|100.00|3.30|153.30|") + hoje.addDays(-2).toString(QStringLiteral("dd/MM/yyyy")),
                           Bruno + QStringLiteral("|30.00|30.00|0.10|30.10|") + hoje.addDays(-2).toString(QStringLiteral("dd/MM/yyyy"))}));
    // Each row repeats the grand total, so distinct must reduce them to one value: 150.00 + 30.00.
    // The paid rows add nothing.
    EXPECT_EQ(linhasSql(*db, QStringLiteral("select distinct GT from PC_REL_CONTAS_ABERTAS")), QStringList{QStringLiteral("180.00")});

    // Due in a period, with the seller.
    EXPECT_EQ(linhasSql(*db, QStringLiteral("select CODIGO, CODCLI, NOME, VAL, CODVDD, VENDEDOR from "
                                             "PC_REL_CONTAS_PERIODO_VDD(CURRENT_DATE, CURRENT_DATE + 10)")),
              QStringList{QStringLiteral("A2|00000001|ANA MARIA|50.00|V1|CARLOS")});
    // Both ends of the period count, as A1 falls exactly on the first day.
    EXPECT_EQ(linhasSql(*db, QStringLiteral("select CODIGO, VAL from PC_REL_CONTAS_PERIODO(CURRENT_DATE - 10, CURRENT_DATE) "
                                             "order by VENCIMENTO")),
              (QStringList{QStringLiteral("A1|100.00"), QStringLiteral("B1|30.00")}));

    // Interest received: 2.00 for Ana, nothing where it was waived.
    EXPECT_EQ(linhasSql(*db, QStringLiteral("select CODCLI, DT, VAL from PC_REL_JUROS_PERIODO(CURRENT_DATE - 5, CURRENT_DATE)")),
              QStringList{Ana + QStringLiteral("|") + hoje.addDays(-2).toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("|2.00")});
    // The period is matched against the payment date: these rows were due 15 days ago and paid two
    // days ago, so they appear in the five-day period above and not in this one.
    EXPECT_EQ(linhasSql(*db, QStringLiteral("select count(*) from PC_REL_JUROS_PERIODO(CURRENT_DATE - 1, CURRENT_DATE)")),
              QStringList{QStringLiteral("0")});

    // Receipts of the period: one instalment 103.30 less 1.30; several 80.00.
    executar(QStringLiteral("INSERT INTO TBRECIBOS (COD, DATA, VALOR, JUROS, DESCONTO, TOTAL, CLIENTE, MULTIPLO) VALUES "
                            "('R1', CURRENT_DATE, 100, 3.30, 1.30, 103.30, '00000001', 'N')"));
    // For a receipt covering several instalments the total is taken as it stands: the discount of
    // 5 is not subtracted from 80.00, unlike the 1.30 of the single receipt.
    executar(QStringLiteral("INSERT INTO TBRECIBOS (COD, DATA, VALOR, JUROS, DESCONTO, TOTAL, CLIENTE, MULTIPLO) VALUES "
                            "('R2', CURRENT_DATE, 80, 0, 5, 80.00, '00000002', 'S')"));
    // Forty days old, so it lies outside the thirty-day period queried next.
    executar(QStringLiteral("INSERT INTO TBRECIBOS (COD, DATA, VALOR, TOTAL, CLIENTE, MULTIPLO) VALUES "
                            "('R4', CURRENT_DATE - 40, 10, 10.00, '00000002', 'N')"));
    EXPECT_EQ(linhasSql(*db, QStringLiteral("select CLIENTE, NOME, VALOR from PC_CONTASRECEBIDAS(CURRENT_DATE - 30, CURRENT_DATE) "
                                             "order by CLIENTE")),
              (QStringList{Ana + QStringLiteral("|ANA MARIA|102.00"), Bruno + QStringLiteral("|BRUNO|80.00")}));
}

TEST_F(RelCrediario, AtrasadosUmBlocoPorDevedorComTotais)
{
    executar(QStringLiteral("INSERT INTO TBCLIENTES (COD, NOME, ENDERECO, CEL, FONE) VALUES ('00000003', 'CARLA', 'RUA C, 3', "
                            "'11999990000', '1133330000')"));
    parcela("A1", Ana, "100.00", -10);
    parcela("A2", Ana, "20.00", -3);
    parcela("A3", Ana, "70.00", 4);  // not late
    parcela("B1", Bruno, "30.00", -1); // due yesterday only: no block
    // Seventy rows push the report onto a second page. They fall due from 5 to 74 days ago, all of
    // them late.
    for (int i = 0; i < 70; ++i)
        parcela(QStringLiteral("C%1").arg(i).toLatin1().constData(), QStringLiteral("00000003"), "10.00", -5 - i);

    // As the launcher opens it: every debtor.
    {
        TfrmRelAtrasados r(*db, QStringLiteral("001"));
        // Lateness and interest are valued at DT, here yesterday, so an instalment due ten days
        // ago prints as nine days late.
        r.definirParametro(QStringLiteral("qrContas"), QStringLiteral("DT"), hoje.addDays(-1));
        r.abrir(QStringLiteral("qrPadrao"));
        r.abrir(QStringLiteral("qrContas"));
        const auto p = paginasRelatorio(r, QStringLiteral("atrasados.pdf"));
        // Asserted rather than expected, because the page captions checked below depend on there
        // being two pages.
        ASSERT_EQ(p.size(), 2u);
        const QStringList t = todos(p);
        // One block heading per debtor: Carla's instalments run over the page break without
        // printing hers a second time.
        EXPECT_EQ(t.count(QStringLiteral("COD: ")), 2);
        EXPECT_TRUE(t.contains(QStringLiteral("ANA MARIA")));
        EXPECT_TRUE(t.contains(QStringLiteral("CARLA")));
        // Both phones are stored as bare digits; the mobile comes first and each is masked by its
        // own length.
        EXPECT_TRUE(t.contains(QStringLiteral("(11) 99999-0000  (11) 3333-0000")));
        EXPECT_FALSE(t.contains(QStringLiteral("BRUNO")));
        EXPECT_FALSE(t.contains(QStringLiteral("A3")));
        EXPECT_TRUE(t.contains(QStringLiteral("RELATÓRIO DE CONTAS ATRASADAS")));
        EXPECT_TRUE(t.contains(QStringLiteral("09 Dias")));
        // Ana's totals at yesterday: 120.00 and 120.00 + 2.97 (9 days) + 0.13 (2 days).
        EXPECT_TRUE(t.contains(QStringLiteral("120,00")));
        EXPECT_TRUE(t.contains(QStringLiteral("123,10")));
        EXPECT_TRUE(t.contains(QStringLiteral("700,00"))); // Carla's 70 lines
        EXPECT_EQ(t.count(QStringLiteral("TOTAIS   ")), 2);
        for (const QStringList &pg : p) {
            // The page number comes from the element's address within the vector, so the loop has
            // to iterate by reference; a copy would have an unrelated address.
            EXPECT_TRUE(pg.contains(QStringLiteral("PAG.: ") + QString::number(&pg - &p[0] + 1))) << pg.join(u'/').left(400).toStdString();
            EXPECT_TRUE(pg.contains(QStringLiteral("DE     2")));
            EXPECT_TRUE(std::any_of(pg.begin(), pg.end(), [](const QString &s) { return s.startsWith(QStringLiteral("Impresso ")); }));
        }
    }
    // One customer chosen; the one whose only instalment fell due yesterday prints nothing.
    for (const auto &[cli, blocos] : {std::pair{Ana, 1}, std::pair{Bruno, 0}}) {
        TfrmRelAtrasados r(*db, QStringLiteral("001"));
        // The slots named after delete, insert and refresh statements only store alternative
        // selects. This one narrows the debtors to a single customer, and CLI is bound after the
        // text that uses it is in place.
        r.definirSql(QStringLiteral("qrPadrao"), r.textoSlot(QStringLiteral("sqlPadrao"), SlotSql::DeleteSQL));
        r.definirParametro(QStringLiteral("qrPadrao"), QStringLiteral("CLI"), cli);
        r.definirParametro(QStringLiteral("qrContas"), QStringLiteral("DT"), hoje.addDays(-1));
        r.abrir(QStringLiteral("qrPadrao"));
        r.abrir(QStringLiteral("qrContas"));
        const QStringList t = todos(paginasRelatorio(r, QStringLiteral("atrasados-cli.pdf")));
        EXPECT_EQ(t.count(QStringLiteral("COD: ")), blocos);
        EXPECT_FALSE(t.contains(QStringLiteral("CARLA")));
    }
    // A period: only the instalments due in it.
    {
        TfrmRelAtrasados r(*db, QStringLiteral("001"));
        // The period needs both queries replaced, one choosing the debtors and the other their
        // instalments, each from a different slot of the same component.
        r.definirSql(QStringLiteral("qrContas"), r.textoSlot(QStringLiteral("SQL"), SlotSql::DeleteSQL));
        r.definirSql(QStringLiteral("qrPadrao"), r.textoSlot(QStringLiteral("SQL"), SlotSql::RefreshSQL));
        // Both queries get the same dates, otherwise the blocks and the lines inside them would
        // cover different periods.
        for (const char *c : {"qrContas", "qrPadrao"}) {
            r.definirParametro(QString::fromLatin1(c), QStringLiteral("DI"), hoje.addDays(-4));
            r.definirParametro(QString::fromLatin1(c), QStringLiteral("DF"), hoje);
        }
        // The instalment query still needs its valuation date besides the period.
        r.definirParametro(QStringLiteral("qrContas"), QStringLiteral("DT"), hoje.addDays(-1));
        r.abrir(QStringLiteral("qrPadrao"));
        r.abrir(QStringLiteral("qrContas"));
        const QStringList t = todos(paginasRelatorio(r, QStringLiteral("atrasados-periodo.pdf")));
        // The period runs from four days ago to today. A2, due three days ago, is inside; A1 at
        // ten days and Carla's most recent at five are outside.
        EXPECT_TRUE(t.contains(QStringLiteral("A2")));
        EXPECT_FALSE(t.contains(QStringLiteral("A1")));
        EXPECT_FALSE(t.contains(QStringLiteral("CARLA")));
    }
}

TEST_F(RelCrediario, ListasDeClientesLimitesETotais)
{
    // The limit report prints what is left of the limit: 500 - 650 = -150 for Ana and 100 - 0 =
    // 100 for Bruno.
    executar(QStringLiteral("UPDATE TBCLIENTES SET LIMITE = 500, SALDOCC = 650, ULTMOV = CURRENT_DATE - 100, "
                            "FONE = '11987654321' WHERE COD = '00000001'"));
    executar(QStringLiteral("UPDATE TBCLIENTES SET LIMITE = 100, SALDOCC = 0 WHERE COD = '00000002'"));

    // No query is opened by hand here; asking for the document is enough for this report.
    TfrmRelLimites limites(*db, QStringLiteral("001"));
    const QStringList l = todos(paginasRelatorio(limites, QStringLiteral("limites.pdf")));
    EXPECT_TRUE(l.contains(QStringLiteral("-R$ 150,00"))) << l.join(u'|').toStdString();
    EXPECT_TRUE(l.contains(QStringLiteral("R$ 100,00")));

    // The non-debtors print no total; the debtors do.
    for (const bool devedores : {true, false}) {
        TfrmRelClientesMovCC r(*db, QStringLiteral("001"));
        // One report class serves both lists: the caller picks the select, and for non-debtors
        // also hides the result field that prints the total.
        r.definirSql(QStringLiteral("qrPadrao"),
                     r.textoSlot(QStringLiteral("SQL"), devedores ? SlotSql::InsertSQL : SlotSql::RefreshSQL));
        r.definirTexto(QStringLiteral("RLLabel12"), QStringLiteral("ULT. MOV"));
        if (!devedores)
            r.ocultar(QStringLiteral("RLDBResult1"));
        r.abrir(QStringLiteral("qrPadrao"));
        const QStringList t = todos(paginasRelatorio(r, devedores ? QStringLiteral("devedorescc.pdf") : QStringLiteral("naodevedores.pdf")));
        // Ana owes 650, so she and her phone belong in the debtors' list and must be missing from
        // the other.
        EXPECT_EQ(t.contains(QStringLiteral("ANA MARIA")), devedores);
        EXPECT_EQ(t.contains(QStringLiteral("(11) 98765-4321")), devedores); // a phone stored bare prints masked
        EXPECT_EQ(std::any_of(t.begin(), t.end(), [](const QString &s) { return s.startsWith(QStringLiteral("TOTAL: ")); }),
                  devedores);
    }

    // Open accounts: the whole credit line from GT.
    parcela("A1", Ana, "100.00", -10);
    parcela("B1", Bruno, "23.45", 10);
    TfrmRelContasAbertas abertas(*db, QStringLiteral("001"));
    abertas.abrir(QStringLiteral("qrPadrao"));
    // GT carries the same grand total on every row, so the first row is enough: 100.00 + 23.45.
    // The query must already be open for it to be read.
    EXPECT_EQ(abertas.valorPrimeiraLinha(QStringLiteral("qrPadrao"), QStringLiteral("GT")).value<Decimal>(),
              *Decimal::deTexto(QStringLiteral("123.45")));
    // The report prints this caption exactly as given; the caller does the formatting and padding
    // of the amount.
    abertas.definirTexto(QStringLiteral("rlblTotal"), QStringLiteral("TOTAL DO CREDIÁRIO: R$     123.45"));
    const QStringList a = todos(paginasRelatorio(abertas, QStringLiteral("contasabertas.pdf")));
    EXPECT_TRUE(a.contains(QStringLiteral("TOTAL DO CREDIÁRIO: R$     123.45")));
    EXPECT_TRUE(a.contains(QStringLiteral("00000001 ANA MARIA")));
}

TEST_F(RelCrediario, ContasRecebidasSombreadasConformeOpcao)
{
    executar(QStringLiteral("INSERT INTO TBRECIBOS (COD, DATA, DESCONTO, TOTAL, CLIENTE, MULTIPLO) VALUES "
                            "('R1', CURRENT_DATE, 1.30, 103.30, '00000001', 'N')"));
    for (const auto &[opcao, sombreada] : {std::pair{"N", false}, std::pair{"S", true}}) {
        // The option is changed before the report is constructed, so each pass starts with its own
        // setting.
        executar(QStringLiteral("UPDATE TBOPCOES SET ZEBRADO = '%1'").arg(QString::fromLatin1(opcao)));
        TfrmRelContasRecebidas r(*db, QStringLiteral("001"));
        r.definirSql(QStringLiteral("Query1"), QStringLiteral("select * from PC_CONTASRECEBIDAS(:DI,:DF)\norder by data, nome"));
        r.definirParametro(QStringLiteral("Query1"), QStringLiteral("DI"), hoje);
        r.definirParametro(QStringLiteral("Query1"), QStringLiteral("DF"), hoje);
        r.abrir(QStringLiteral("Query1"));
        const QStringList t = todos(paginasRelatorio(r, QStringLiteral("recebidas.pdf")));
        EXPECT_EQ(r.linhasZebradas(), sombreada);
        // The line and the total are both 103.30 - 1.30 = 102.00. The receipt has no JUROS value,
        // and the amount does not depend on it.
        EXPECT_TRUE(t.contains(QStringLiteral("R$ 102,00")));
        EXPECT_TRUE(t.contains(QStringLiteral("TOTAL: R$ 102,00")));
    }
}

TEST_F(RelCrediario, AutorizarGravaUmaLinhaPorToqueEmTransacaoPropria)
{
    executar(QStringLiteral("UPDATE TBOPCOES SET DESCRICAO = 'CAIXA FRENTE'"));
    // Another window's pending work on the same connection is left as it is.
    fb::Transacao pendente(*db);
    // The update is executed but not committed, and its transaction stays open while both windows
    // write their rows.
    fb::Comando(pendente, QStringLiteral("UPDATE TBCLIENTES SET NOME = 'PENDENTE' WHERE COD = '00000002'")).executar();

    // The first pass authorises with Enter in the grid and the second with the button; each must
    // accept the dialog and add one row.
    for (int i = 0; i < 2; ++i) {
        TfrmAutorizaLimite j(*db);
        j.show();
        EXPECT_EQ(j.grade->horizontalHeaderItem(0)->text(), QStringLiteral("CAIXA"));
        ASSERT_EQ(j.grade->rowCount(), 1);
        EXPECT_EQ(j.grade->item(0, 0)->text(), QStringLiteral("CAIXA FRENTE"));
        if (i == 0)
            QTest::keyClick(j.grade, Qt::Key_Return);
        else
            j.btAutorizar->click();
        EXPECT_EQ(j.result(), QDialog::Accepted);
        if (i == 0)
            apoio::capturar(j, QStringLiteral("autorizalimite.png"));
    }
    // A new connection sees only committed work, which proves that each window committed its own
    // row. Two distinct IDs come from two passes, and the trailing separator is the empty USUARIO.
    EXPECT_EQ(linhasSql(*novaConexao(), QStringLiteral("select count(distinct ID), min(CAIXA), min(DATA), min(AUTORIZADO), "
                                                       "max(USUARIO) from TB_AUT_LIMITE")),
              QStringList{QStringLiteral("2|001|") + Ambiente::hoje().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral("|S|")});
    // Getting BRUNO back after the rollback shows that the windows did not commit this transaction
    // along with their own.
    pendente.rollback();
    EXPECT_EQ(valor(QStringLiteral("select NOME from TBCLIENTES where COD = '00000002'")), QStringLiteral("BRUNO"));

    // No cash box: nothing happens; Esc in the grid cancels.
    executar(QStringLiteral("DELETE FROM TBOPCOES"));
    // The window is built after the options are deleted, so its grid has no row to authorise and
    // the button leaves it open.
    TfrmAutorizaLimite vazio(*db);
    vazio.show();
    vazio.btAutorizar->click();
    EXPECT_TRUE(vazio.isVisible());
    QTest::keyClick(vazio.grade, Qt::Key_Escape);
    EXPECT_EQ(vazio.result(), QDialog::Rejected);
    // Still the two rows from the loop: neither the click without a cash box nor the cancel wrote
    // anything.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from TB_AUT_LIMITE")), QStringLiteral("2"));
}

TEST_F(RelCrediario, PaginaSemLogoPaisagemELinhaDoVendedor)
{
    // Looks for an image among the items of the page header in the assembled layout, without
    // rendering pages. A report with no page header counts as having no logo.
    const auto temLogo = [](TfrmRelatorioBase &r) {
        const auto rel = r.montar();
        const rel::Banda *cab = rel->banda(rel::TipoBanda::CabecalhoPagina);
        return cab && std::any_of(cab->itens.begin(), cab->itens.end(),
                                  [](const rel::Item &i) { return i.tipo == rel::Item::Tipo::Imagem; });
    };
    TfrmRelDevedores devedores(*db, QStringLiteral("001"));
    devedores.definirParametro(QStringLiteral("qrPadrao"), QStringLiteral("data"), hoje);
    TfrmRelDevedoresEndereco comEndereco(*db, QStringLiteral("001"));
    comEndereco.definirParametro(QStringLiteral("qrPadrao"), QStringLiteral("data"), hoje);
    comEndereco.definirParametro(QStringLiteral("qrPadrao"), QStringLiteral("df"), hoje);
    EXPECT_TRUE(temLogo(devedores));
    EXPECT_FALSE(temLogo(comEndereco));

    TfrmRelContasPeriodoVendedor comVendedor(*db, QStringLiteral("001"));
    TfrmRelContasPeriodo semVendedor(*db, QStringLiteral("001"));
    // The casts give both reports one pointer type, which the braced list needs.
    for (TfrmRelatorioBase *r : {static_cast<TfrmRelatorioBase *>(&comVendedor), static_cast<TfrmRelatorioBase *>(&semVendedor)}) {
        // The qualified name calls the base version directly, without virtual dispatch; it takes
        // only a parameter name and a value, with no query named.
        r->TfrmRelatorioBase::definirParametro(QStringLiteral("DI"), hoje);
        r->TfrmRelatorioBase::definirParametro(QStringLiteral("DF"), hoje);
    }
    EXPECT_EQ(comVendedor.montar()->papel.orientacao, rel::Orientacao::Paisagem);
    EXPECT_EQ(semVendedor.montar()->papel.orientacao, rel::Orientacao::Retrato);

    // By seller: his name between the title and the period.
    parcela("A1", Ana, "10.00", 2);
    executar(QStringLiteral("INSERT INTO TBVENDEDORES (COD, NOME) VALUES ('V1', 'CARLOS')"));
    executar(QStringLiteral("UPDATE TBCREDIARIO SET VENDEDOR = 'V1'"));
    TfrmRelContasPorVddor porVendedor(*db, QStringLiteral("001"));
    porVendedor.definirParametro(QStringLiteral("qrPadrao"), QStringLiteral("DI"), hoje);
    porVendedor.definirParametro(QStringLiteral("qrPadrao"), QStringLiteral("DF"), hoje.addDays(5));
    porVendedor.definirParametro(QStringLiteral("qrPadrao"), QStringLiteral("CODVD"), QStringLiteral("V1"));
    porVendedor.abrir(QStringLiteral("qrPadrao"));
    // The captions are fixed texts set by the caller, so this period need not match the dates
    // bound to the query.
    porVendedor.definirTexto(QStringLiteral("lbPeriodo"), QStringLiteral("PERIODO: 01/01/2026 - 31/01/2026"));
    porVendedor.definirTexto(QStringLiteral("rlbVdd"), QStringLiteral("VENDEDOR: CARLOS"));
    const QStringList t = todos(paginasRelatorio(porVendedor, QStringLiteral("porvendedor.pdf")));
    // indexOf gives -1 for a text that is not found, so losing the seller's or the period's
    // caption makes one of the order checks below fail.
    const auto vdd = t.indexOf(QStringLiteral("VENDEDOR: CARLOS")), per = t.indexOf(QStringLiteral("PERIODO: 01/01/2026 - 31/01/2026"));
    EXPECT_LT(t.indexOf(QStringLiteral("RELAÇÃO DE CONTAS A RECEBER POR VENDEDOR")), vdd);
    EXPECT_LT(vdd, per);
    EXPECT_TRUE(t.contains(QStringLiteral("00000001 - ANA MARIA")));
    EXPECT_TRUE(t.contains(QStringLiteral("TOTAL: R$ 10,00")));
}
