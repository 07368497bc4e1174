/*
 * Checks the sale rules against a real test database and the printed receipt in memory. The
 * database tests insert sales, items, payments and account postings as plain SQL rows, call
 * cancelarVenda or pesquisarVendasTroca, and read the tables back as text to compare whole rows.
 * Several expected values, such as stock movements and running balances, are never written by the
 * tests: the database fills them in when the rows go in, so the order of the inserts matters. The
 * receipt tests need no database: they build a DadosCupom, pass it to cupomVenda and compare the
 * lines and the printer bytes.
 */
#include "finance/regras/Vendas.h"
#include "platform/Ambiente.h"
#include "support/BancoTeste.h"

#include <QStringList>

namespace {

// A shop with one current-account customer (00000007), the walk-in customer and two products.
class Vendas : public BancoTeste {
protected:
    // gtest runs this before each test of the fixture, so a test can count on these customers and
    // products and on a current-account balance starting at 0.
    void SetUp() override
    {
        BancoTeste::SetUp();
        executar("INSERT INTO TBCLIENTES (COD, NOME, ENDERECO) VALUES ('00000001', 'CONSUMIDOR', 'RUA X')");
        executar("INSERT INTO TBCLIENTES (COD, NOME, ENDERECO, TIPO, SALDOCC) "
                 "VALUES ('00000007', 'JOAO BATISTA', 'RUA DAS FLORES, 10', 'CONTA CORRENTE', 0)");
        executar("INSERT INTO TBPRODUTOS (COD, DESCRICAO) VALUES ('00000101', 'CAMISA POLO AZUL')");
        executar("INSERT INTO TBPRODUTOS (COD, DESCRICAO) VALUES ('00000102', "
                 "'CALCA JEANS MASCULINA TRADICIONAL LAVAGEM ESCURA TAM 42')");
    }

    // Gross 70 and discount 5 are fixed, so the default net of 65 is the one that agrees with
    // them; another liquido leaves both as they are. COO takes the sale's code and NUMDOC the code
    // after an "N", which matters to a test that searches by these numbers. CANCELADA is fixed at
    // 'N'.
    void venda(const QString &cod, const QString &cliente, const QString &tipo = "DINHEIRO",
               const QString &docTipo = "V", const QString &liquido = "65")
    {
        executar(QStringLiteral("INSERT INTO TBVENDAS (COD, DATA, HORA, CLIENTE, TIPO, VALORBRUTO, DESCONTO, "
                                "VALORLIQUIDO, CANCELADA, DOC_TIPO, COO, NUMDOC) VALUES ('%1', '2026-03-10', "
                                "'14:05:09', '%2', '%3', 70, 5, %5, 'N', '%4', '%1', 'N%1')")
                     .arg(cod, cliente, tipo, docTipo, liquido));
    }
    // The database works out TOTAL from the two texts: quantity "2" at "10" is stored as 2 * 10 =
    // 20. The first arg() fills %1 with the id, and the call with several texts then fills %2 to
    // %6 in order, so the order of its arguments must follow the numbers.
    void item(int id, const QString &venda, const QString &produto, const QString &quantidade,
              const QString &preco, const QString &cancelada = "N")
    {
        executar(QStringLiteral("INSERT INTO TBVENDASDET (ID, VENDA, PRODUTO, DATA, HORA, QUANTIDADE, PRECO, LIQUIDO, "
                                "DESCONTO, TOTAL, UND, CANCELADA, TROCA) VALUES (%1, '%2', '%3', '2026-03-10', "
                                "'14:05:00', %4, %5, %5, 0, %4 * %5, 'UN', '%6', 'N')")
                     .arg(id).arg(venda, produto, quantidade, preco, cancelada));
    }
    // The sale's code is not checked here, so a payment can be given to a sale that was never
    // inserted.
    void pagamento(int id, const QString &venda, const QString &forma, const QString &valor,
                   const QString &cancelada = "N")
    {
        executar(QStringLiteral("INSERT INTO TBVENDASPAG (ID, VENDA, DATA, FORMA, VALOR, CANCELADA) "
                                "VALUES (%1, '%2', '2026-03-10', '%3', %4, '%5')")
                     .arg(id).arg(venda, forma, valor, cancelada));
    }
    // Returns one string per row with the columns joined by "|", or an empty list when nothing
    // matches. Rows keep the order of the query, so a comparison of several rows needs an ORDER
    // BY. The read has a transaction of its own, apart from the one the tested function used.
    QStringList linhas(const QString &sql)
    {
        fb::Transacao t(*db);
        fb::Comando c(t, sql);
        c.executar();
        QStringList r;
        while (c.proximo()) {
            QStringList l;
            for (int i = 0; i < c.colunas(); ++i)
                l << c.campo(i).texto();
            r << l.join(u'|');
        }
        return r;
    }
};

} // namespace

// Each item of a sale takes its quantity out of stock under the sale's code; a DAV's items, an
// item recorded cancelled and the items of a sale recorded cancelled move nothing.
TEST_F(Vendas, ItensDaVendaBaixamOEstoque)
{
    // Only rows are inserted here and no rule is called, so the stock movements checked below come
    // from the database itself.
    venda("00000050", "00000001");
    item(1, "00000050", "00000101", "2", "10");
    item(2, "00000050", "00000101", "1", "10");
    item(3, "00000050", "00000102", "1", "50", "S");
    venda("00000051", "00000001", "DINHEIRO", "D");
    item(4, "00000051", "00000101", "5", "10");
    // Inserted by hand because venda() can only write a sale that is not cancelled.
    executar("INSERT INTO TBVENDAS (COD, CLIENTE, CANCELADA) VALUES ('00000052', '00000001', 'S')");
    item(5, "00000052", "00000101", "4", "10");
    // Each movement starts from the balance the last one left: 0 - 2 = -2, then -2 - 1 = -3. Had
    // the DAV's 5 or the cancelled sale's 4 counted, there would be further rows for this product.
    EXPECT_EQ(linhas("SELECT PRODUTO, MOVIMENTO, SAIDA, SALDOANTES, SALDO, HISTORICO FROM TBESTOQUESDET ORDER BY ID"),
              (QStringList{"00000101|00000050|2.000|0.000|-2.000|VENDA 00000050",
                           "00000101|00000050|1.000|-2.000|-3.000|VENDA 00000050"}));
    // The product's own stock figure must agree with the SALDO of its last movement.
    EXPECT_EQ(valor("SELECT ESTUSO FROM TBPRODUTOS WHERE COD = '00000101'"), "-3.000");
}

// The payment totals per form, leaving out cancelled lines.
TEST_F(Vendas, PagamentosPorForma)
{
    venda("00000050", "00000001");
    pagamento(1, "00000050", "DINHEIRO", "50");
    pagamento(2, "00000050", "CARTAO", "10");
    pagamento(3, "00000050", "DINHEIRO", "20");
    // The cancelled cheque and the 7 of another sale are the two lines that must stay out: cash is
    // 50 + 20 = 70, not 77, and CHEQUE gets no row at all.
    pagamento(4, "00000050", "CHEQUE", "99", "S");
    pagamento(5, "00000099", "DINHEIRO", "7");
    EXPECT_EQ(linhas("select * from pc_vendas_pag('00000050') ORDER BY DESCRICAO DESC"),
              (QStringList{"DINHEIRO|70.00", "CARTAO|10.00"}));
}

// A cash sale: CANCELADA changes and its payment lines are marked "V"; the stock exits and items stay.
TEST_F(Vendas, CancelarVendaAVistaSoMarcaAVenda)
{
    venda("00000050", "00000001");
    for (int i = 1; i <= 3; ++i)
        item(i, "00000050", "00000101", "1", "10");
    pagamento(1, "00000050", "DINHEIRO", "65");
    // Taken before the cancel with every column, so that a changed movement shows up as well as an
    // added or deleted one.
    const QStringList estoque = linhas("SELECT * FROM TBESTOQUESDET ORDER BY ID");
    EXPECT_EQ(cancelarVenda(*db, "00000050", QDate(2026, 3, 12)), ResultadoCancelamento::Cancelada);
    EXPECT_EQ(valor("SELECT CANCELADA FROM TBVENDAS WHERE COD = '00000050'"), "S");
    EXPECT_EQ(linhas("SELECT * FROM TBESTOQUESDET ORDER BY ID"), estoque);
    // Reads as rows in all / rows still 'N': three items exist and none of them was marked.
    EXPECT_EQ(valor("SELECT COUNT(*) || '/' || SUM(IIF(CANCELADA = 'N', 1, 0)) FROM TBVENDASDET"), "3/3");
    EXPECT_EQ(valor("SELECT CANCELADA FROM TBVENDASPAG"), "V");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TBCCHISTORICO"), "0");
}

// Open instalments are cancelled, paid ones stay paid; every card receivable is cancelled;
// another sale's rows are untouched.
TEST_F(Vendas, CancelarVendaParcelasECartoes)
{
    venda("00000050", "00000007", "CREDIARIO");
    // Each row holds COD, NUMERODOC and PAGO. The fourth instalment belongs to sale 00000060 and
    // shows that the cancel picks instalments by document, since the customer is the same for all
    // four.
    const char *parcelas[][3] = {{"00000001", "00000050", "N"}, {"00000002", "00000050", "N"},
                                 {"00000003", "00000050", "S"}, {"00000004", "00000060", "N"}};
    for (const auto &p : parcelas)
        executar(QStringLiteral("INSERT INTO TBCREDIARIO (COD, CLIENTE, VALOR, NUMERODOC, PAGO) "
                                "VALUES ('%1', '00000007', 10, '%2', '%3')")
                     .arg(p[0], p[1], p[2]));
    executar("INSERT INTO TBCARTOESCONTAS (COD, VENDA, VALOR, PAGO) VALUES ('00000001', '00000050', 10, 'N')");
    // Already paid, yet expected to end as 'C' like the open one; the paid instalment 00000003
    // keeps its 'S'.
    executar("INSERT INTO TBCARTOESCONTAS (COD, VENDA, VALOR, PAGO) VALUES ('00000002', '00000050', 10, 'S')");
    executar("INSERT INTO TBCARTOESCONTAS (COD, VENDA, VALOR, PAGO) VALUES ('00000003', '00000060', 10, 'N')");
    EXPECT_EQ(cancelarVenda(*db, "00000050", QDate(2026, 3, 12)), ResultadoCancelamento::Cancelada);
    EXPECT_EQ(linhas("SELECT COD, PAGO FROM TBCREDIARIO ORDER BY COD"),
              (QStringList{"00000001|C", "00000002|C", "00000003|S", "00000004|N"}));
    EXPECT_EQ(linhas("SELECT COD, PAGO FROM TBCARTOESCONTAS ORDER BY COD"),
              (QStringList{"00000001|C", "00000002|C", "00000003|N"}));
}

// The compensating credits chain from the customer's balance at the cancellation: owing 100.00,
// bought 30.00 (and then paid 50.00), the cancel brings the balance to 100.00 (50.00), never back
// to what stood before the sale.
TEST_F(Vendas, CancelarVendaCompensaAContaCorrente)
{
    // pagoDepois is a payment made between the purchase and the cancel, null for none. The
    // balances are those of the compensating credit: 100 + 30 = 130 and back to 100, or 130 - 50 =
    // 80 and down to 50.
    struct Caso {
        const char *pagoDepois;
        const char *saldoAntes, *saldo, *saldoCC;
    } casos[] = {{nullptr, "130.000", "100.000", "100.000"}, {"50", "80.000", "50.000", "50.000"}};
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.saldoCC);
        // Both rounds use the same sale code and expect the credit under code 00000001, so the
        // postings, the sale, the customer's balance and the MOVCC counter all go back to their
        // start.
        executar("DELETE FROM TBCCHISTORICO");
        executar("DELETE FROM TBVENDAS");
        executar("UPDATE TBCLIENTES SET SALDOCC = 0");
        executar("UPDATE TBCODIGOS2 SET COD = 0 WHERE TABELA = 'MOVCC'");
        venda("00000050", "00000007", "CREDIARIO");
        // The test's own postings have codes beginning with "A", which lets the query below pick
        // out what the cancel wrote by its leading '0'.
        executar("INSERT INTO TBCCHISTORICO (COD, CLIENTE, HISTORICO, DATA, VALOR, TIPO) "
                 "VALUES ('A0000001', '00000007', 'SALDO', '2026-03-01', 100, 'DEBITO')");
        executar("INSERT INTO TBCCHISTORICO (COD, CLIENTE, HISTORICO, DATA, VALOR, TIPO, DOCUMENTO, VENDA, VENDEDOR) "
                 "VALUES ('A0000002', '00000007', 'COMPRA', '2026-03-10', 30, 'DEBITO', '00000050', 'S', '00000003')");
        if (caso.pagoDepois)
            executar(QStringLiteral("INSERT INTO TBCCHISTORICO (COD, CLIENTE, HISTORICO, DATA, VALOR, TIPO) "
                                    "VALUES ('A0000003', '00000007', 'PAGAMENTO', '2026-03-11', %1, 'CREDITO')")
                         .arg(caso.pagoDepois));
        // The insert gave no SALDOANTES. Finding 100 here shows that the balances are chained
        // before the cancel is put to the test.
        EXPECT_EQ(valor("SELECT SALDOANTES FROM TBCCHISTORICO WHERE COD = 'A0000002'"), "100.000");
        ASSERT_EQ(cancelarVenda(*db, "00000050", QDate(2026, 3, 12)), ResultadoCancelamento::Cancelada);
        // The credit repeats the value, document and VENDA flag of the purchase but not its
        // seller: the purchase had VENDEDOR 00000003, the credit has null, shown as "-". Its date
        // is the one passed to cancelarVenda.
        EXPECT_EQ(linhas("SELECT COD, CLIENTE, HISTORICO, DATA, VALOR, TIPO, SALDOANTES, SALDO, OPERACAO, DOCUMENTO, "
                         "VENDA, COALESCE(VENDEDOR, '-'), COMISSAO, PAGA, PARCELAMENTO, NPARCELAMENTO "
                         "FROM TBCCHISTORICO WHERE COD STARTING WITH '0' ORDER BY COD").join(u'\n').toStdString(),
                  (QStringLiteral("00000001|00000007|COMPRA CANCELADA|12/03/2026|30.000|CREDITO|%1|%2|"
                                             "00000000|00000050|S|-|0.000|S|N|000000")
                                  .arg(caso.saldoAntes, caso.saldo)).toStdString());
        // The balance kept with the customer must equal the SALDO of the last posting.
        EXPECT_EQ(valor("SELECT SALDOCC FROM TBCLIENTES WHERE COD = '00000007'"), caso.saldoCC);
    }
}

// Two postings of one sale: two credits, each with its own code; a second cancel (a stale list)
// writes nothing; a locked instalment fails the whole cancel and leaves everything as it was.
TEST_F(Vendas, CancelarVendaDuasVezesOuBloqueada)
{
    venda("00000050", "00000007", "CREDIARIO");
    executar("INSERT INTO TBCCHISTORICO (COD, CLIENTE, DATA, VALOR, TIPO, DOCUMENTO) "
             "VALUES ('A0000001', '00000007', '2026-03-10', 30, 'DEBITO', '00000050')");
    executar("INSERT INTO TBCCHISTORICO (COD, CLIENTE, DATA, VALOR, TIPO, DOCUMENTO) "
             "VALUES ('A0000002', '00000007', '2026-03-10', 12.5, 'DEBITO', '00000050')");
    ASSERT_EQ(cancelarVenda(*db, "00000050", QDate(2026, 3, 12)), ResultadoCancelamento::Cancelada);
    EXPECT_EQ(linhas("SELECT COD, VALOR FROM TBCCHISTORICO WHERE HISTORICO = 'COMPRA CANCELADA' ORDER BY COD"),
              (QStringList{"00000001|30.000", "00000002|12.500"}));
    // A second connection plays the other workstation. It can only answer JaCancelada if the first
    // cancel was already committed when cancelarVenda returned.
    auto outra = novaConexao();
    EXPECT_EQ(cancelarVenda(*outra, "00000050", QDate(2026, 3, 13)), ResultadoCancelamento::JaCancelada);
    // Two debits and their two credits. A repeated compensation would make it six and push the
    // balance below zero; as it is, 42.5 - 42.5 leaves 0.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TBCCHISTORICO"), "4");
    EXPECT_EQ(valor("SELECT SALDOCC FROM TBCLIENTES WHERE COD = '00000007'"), "0.000");
    EXPECT_EQ(cancelarVenda(*db, "00000099", QDate(2026, 3, 13)), ResultadoCancelamento::NaoEncontrada);

    venda("00000051", "00000007", "CREDIARIO");
    executar("INSERT INTO TBCREDIARIO (COD, CLIENTE, VALOR, NUMERODOC, PAGO) VALUES ('00000009', '00000007', 10, '00000051', 'N')");
    executar("INSERT INTO TBCCHISTORICO (COD, CLIENTE, DATA, VALOR, TIPO, DOCUMENTO) "
             "VALUES ('A0000003', '00000007', '2026-03-10', 10, 'DEBITO', '00000051')");
    // The update changes no value, but while its transaction stays open the row is locked against
    // the other connection. The transaction must therefore outlive the cancelarVenda call below.
    fb::Transacao segura(*outra);
    fb::Comando trava(segura, "UPDATE TBCREDIARIO SET VALOR = VALOR WHERE COD = '00000009'");
    trava.executar();
    EXPECT_THROW(cancelarVenda(*db, "00000051", QDate(2026, 3, 13)), fb::ErroBloqueio);
    segura.rollback();
    EXPECT_EQ(valor("SELECT CANCELADA FROM TBVENDAS WHERE COD = '00000051'"), "N");
    EXPECT_EQ(valor("SELECT PAGO FROM TBCREDIARIO WHERE COD = '00000009'"), "N");
    // The four postings from before plus the new debit A0000003: the failed cancel left no credit
    // behind.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TBCCHISTORICO"), "5");
}

// ---- the receipt ------------------------------------------------------------------------------

namespace {

// The receipt both tests start from; its item totals 25 + 30 + 10 make the 65 of gross and net.
// The code is given as "50" to show it printed as 00000050. cab[1] is left unset, and the expected
// lines have no gap for it. The second item's description is too long for its column and the third
// has none.
DadosCupom cupomBase()
{
    DadosCupom d;
    d.cod = "50";
    d.cliente = ClienteAvulso;
    d.nomeCliente = "CONSUMIDOR";
    d.endereco = "RUA X";
    d.data = QDate(2026, 3, 10);
    d.hora = QTime(14, 5, 9);
    d.valorBruto = Decimal::deInteiro(65);
    d.valorLiquido = Decimal::deInteiro(65);
    d.loja = "LOJA MODELO";
    d.cab[0] = "RUA DO COMERCIO, 100";
    d.cab[2] = "FONE 3333-4444";
    d.rdp[0] = "OBRIGADO PELA PREFERENCIA";
    d.itens = {{"00000101", QString("CAMISA POLO AZUL"), Decimal::deInteiro(2), *Decimal::deTexto(u"12.5"),
                Decimal::deInteiro(25), "UN"},
               {"00000102", QString("CALCA JEANS MASCULINA TRADICIONAL LAVAGEM ESCURA"), Decimal::deInteiro(1),
                Decimal::deInteiro(30), Decimal::deInteiro(30), "UN"},
               {"00000103", std::nullopt, Decimal::deInteiro(1), Decimal::deInteiro(10), Decimal::deInteiro(10), "PC"}};
    d.pagamentos = {{"DINHEIRO", Decimal::deInteiro(65)}};
    return d;
}

} // namespace

// The walk-in customer's sale of 3 items, line by line: no customer block, the page 45 lines long.
TEST(CupomVenda, VendaAoClienteAvulso)
{
    // The date passed here is the one in the footer, 12 March; the sale's own date and time, 10
    // March at 14:05:09, are printed above the items.
    const ImpressoraTexto p = cupomVenda(cupomBase(), QDate(2026, 3, 12));
    const QString r(48, u'-');
    // The store name is centred in 21 columns, the header lines in 48. A description is
    // right-aligned in 34 columns and cut there: "CAMISA POLO AZUL" has 16 characters and gets 18
    // blanks before it, the jeans end after "TRADICIONAL " and the missing description prints as
    // blanks.
    const QStringList esperadas = {
        "     LOJA MODELO     ",
        "              RUA DO COMERCIO, 100              ",
        "                 FONE 3333-4444                 ",
        r,
        "  LISTAGEM DE PRODUTOS",
        r,
        "10/03/2026  14:05:09              ORDEM 00000050",
        "             ** SEM VALOR FISCAL **             ",
        "ITEM   CODIGO         DESCRICAO",
        "          QTD X UNITÁRIO                   TOTAL",
        r,
        "001  00000101                   CAMISA POLO AZUL",
        "          2,00  UN X 12,50                25,00",
        "002  00000102 CALCA JEANS MASCULINA TRADICIONAL ",
        "          1,00  UN X 30,00                30,00",
        "003  00000103                                   ",
        "          1,00  PC X 10,00                10,00",
        r,
        "        TOTAL      65,00",
        "                             DINHEIRO      65,00",
        "            OBRIGADO PELA PREFERENCIA           ",
        r,
        "quinta-feira, 12 de março de 2026",
    };
    EXPECT_EQ(p.linhas().join(u'\n').toStdString(), esperadas.join(u'\n').toStdString());
    const QByteArray b = p.bytes();
    // ESC C n sets the page length in lines, and 0x2d is 45. The literal is split because "C" is
    // also a hex digit and would otherwise be read as part of the \x1b escape.
    EXPECT_TRUE(b.contains("\x1b" "C" "\x2d")) << "45 lines a page";
    // The form feed must come last, so that the paper moves on only after the whole receipt is
    // printed.
    EXPECT_TRUE(b.endsWith('\x0c'));
}

// A long store name is cut to 21; a named customer gets the block (an unreadable address prints
// "End.: " alone); no discount prints no discount line; payments equal to the net value, no change.
TEST(CupomVenda, LojaLongaClienteSemDescontoNemTroco)
{
    DadosCupom d = cupomBase();
    d.loja = "LOJA DE ROUPAS E CALCADOS MODELO";
    d.cliente = "00000007";
    d.nomeCliente = "JOAO";
    d.endereco.reset();
    const QStringList l = cupomVenda(d, QDate(2026, 3, 12)).linhas();
    EXPECT_EQ(l.value(0), QStringLiteral("LOJA DE ROUPAS E CALC"));
    const QString r(48, u'-');
    // Index 3 is the rule after the store name and the two header lines; the customer block stands
    // between it and the next rule.
    EXPECT_EQ(l.mid(3, 6), (QStringList{r, "", "            Cliente: 00000007 - JOAO            ",
                                        "                     End.:                      ", "", r}));
    const QString texto = l.join(u'\n');
    EXPECT_FALSE(texto.contains("DESCONTO")) << "no discount";
    EXPECT_FALSE(texto.contains("TROCO")) << "paid exactly";

    d.desconto = Decimal::deInteiro(5);
    // The net value stays at 65, so 50 + 20 = 70 paid gives 5 of change. The discount is printed
    // but not taken off the net value a second time.
    d.pagamentos = {{"DINHEIRO", Decimal::deInteiro(50)}, {"CARTAO", Decimal::deInteiro(20)}};
    const QStringList c = cupomVenda(d, QDate(2026, 3, 12)).linhas();
    const int i = int(c.indexOf(QString(28, u' ') + "DESCONTO -      5,00"));
    // indexOf gives -1 when the line is absent, and the mid() below would then compare the top of
    // the receipt instead.
    ASSERT_GE(i, 0);
    EXPECT_EQ(c.mid(i + 1, 3), (QStringList{QString(29, u' ') + "DINHEIRO      50,00", QString(31, u' ') + "CARTAO      20,00",
                                            QString(31, u' ') + "TROCO -      5,00"}));
}

// The exchange search: COO or NUMDOC in fiscal mode (a NUMDOC of 10 digits, longer than COO, too);
// the chosen COD otherwise; nothing on another day, nothing of a cancelled sale.
TEST_F(Vendas, PesquisaDaTroca)
{
    venda("00000050", "00000001");
    // venda() sets COO equal to COD, which would let a fiscal search find the sale by its COD.
    // Three different numbers show which column each mode looks at.
    executar("UPDATE TBVENDAS SET NUMDOC = '0000123456', COO = '000777' WHERE COD = '00000050'");
    const QDate dia(2026, 3, 10);
    const auto cods = [](const std::vector<VendaEncontrada> &v) {
        QStringList l;
        for (const auto &e : v)
            l << e.cod + u'|' + e.coo;
        return l;
    };
    EXPECT_EQ(cods(pesquisarVendasTroca(*db, dia, "0000123456", true)), QStringList{"00000050|000777"});
    EXPECT_EQ(cods(pesquisarVendasTroca(*db, dia, "000777", true)), QStringList{"00000050|000777"});
    EXPECT_EQ(cods(pesquisarVendasTroca(*db, dia, "00000050", false)), QStringList{"00000050|000777"});
    // The same text found the sale just above; in fiscal mode COD is not searched, so it finds
    // nothing.
    EXPECT_TRUE(pesquisarVendasTroca(*db, dia, "00000050", true).empty());
    EXPECT_TRUE(pesquisarVendasTroca(*db, dia.addDays(1), "000777", true).empty());
    EXPECT_EQ(textoResultadoTroca(3), QStringLiteral("Foram encontradas 3 vendas com esses dados"));
    // A typed COO is filled with zeros on the left to six digits, the form stored in the sale
    // above.
    EXPECT_EQ(cooTroca("777"), QStringLiteral("000777"));
    // A cancelled sale is found by neither number.
    executar("UPDATE TBVENDAS SET CANCELADA = 'S' WHERE COD = '00000050'");
    // Both searches found this sale before the update, so only the cancelled mark can explain the
    // empty results.
    EXPECT_TRUE(pesquisarVendasTroca(*db, dia, "000777", true).empty());
    EXPECT_TRUE(pesquisarVendasTroca(*db, dia, "00000050", false).empty());
}
