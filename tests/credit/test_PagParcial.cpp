/*
 * These GoogleTest cases check an instalment payment against a real test database, first through
 * plain functions and then through the window and the console that opens it. Open instalments are
 * read, walked in due order with the amount received, and turned into a calculation; confirmation
 * then writes that calculation to the tables in one transaction. PagParcial seeds one customer
 * with three instalments whose totals, 280.00 with interest and 250.00 without, recur in most
 * expected values. JanelaPagParcial drives the same figures through the widgets, with RoteiroModal
 * objects answering the dialogs. Settings must be changed before a window is opened, and a
 * calculation must come before its confirmation.
 */
#include "ApoioRecebimento.h"
#include "credit/regras/RecebimentoMultiplo.h"
#include "credit/untConsultaCrediario.h"
#include "credit/untPagParcial.h"
#include "platform/Ambiente.h"
#include "platform/ModeloConsulta.h"
#include "shell/untAutoriza.h"
#include "shell/untMenu.h"
#include "shell/untPesCli.h"
#include "shell/untPesquisa.h"
#include "shell/untRelatorioBase.h"
#include "shell/untRotinas.h"
#include "support/BancoTeste.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

using apoio::Hoje;
using apoio::Ana;
using apoio::Bruno;
// Ana and Bruno come from the shared helpers, while Caio's customer row is inserted by SetUp, so
// his code works only inside this fixture.
const QString Caio = QStringLiteral("00000003");
// The three-character width matters: the failure test passes "01" and expects the cash entry to be
// refused.
const QString CaixaParcial = QStringLiteral("001");
// This code is expected back in the USER column of TBCAIXA, so changing it means changing that
// expected string too.
const QString UsuarioParcial = QStringLiteral("00000007");

// Amounts are compared as two-decimal text, so a binary remainder in a double cannot fail a test
// and a mismatch prints as money.
QString cents(double v) { return Decimal::deDouble(v, 2).texto(); }

// One reached instalment as "21 S 100.00 j20.00 p120.00 r0.00": the code's end, PAGO, VALOR,
// VALJUROS, VALORPAGO and the payment line's RESTANTE; then the interest and what is left owed.
QString resumo(const ResultadoCalculo &r)
{
    // Both lists are read with the same index, so the calculation must hold one pagamento line for
    // each parcelas entry, in the same order.
    QStringList partes;
    for (std::size_t i = 0; i < r.parcelas.size(); ++i) {
        const ParcelaCalculada &p = r.parcelas[i];
        partes << QStringLiteral("%1 %2 %3 j%4 p%5 r%6")
                      .arg(p.COD.right(2), p.PAGO, cents(p.VALOR), cents(p.VALJUROS), cents(p.VALORPAGO),
                           r.pagamento[i].RESTANTE.texto());
    }
    // These totals come from the result itself and are not summed here. They can therefore
    // disagree with the lines, as in the waived cases, where interest is still reported although
    // it was not collected.
    partes << QStringLiteral("juros %1 vr %2").arg(cents(r.juros), cents(r.restante));
    return partes.join(QStringLiteral(" | "));
}

} // namespace

// Rate 1% a day: A 100.00 twenty days late (VCJ 120.00), B 100.00 ten days late (110.00), C 50.00
// due in five days; the shop suggests discounts up to 20.00.
class PagParcial : public apoio::BaseRecebimento {
protected:
    // The base SetUp has to run before the rest, because the statements below use its database and
    // folder. Tests that need other settings overwrite them afterwards and before opening a
    // window.
    void SetUp() override
    {
        apoio::BaseRecebimento::SetUp();
        // JUROSDIARIO = 1 must agree with the rate of 1 passed by entrada and dados, otherwise the
        // window tests and the calculation tests would expect different interest. EXTRATOCUPON =
        // 'S' leads to the text receipt; the graphic receipt test switches it to 'N'.
        executar(QStringLiteral("UPDATE TBOPCOESGERAIS SET JUROSDIARIO = 1, DESC_MAX_SUG = 20, EXTRATOCUPON = 'S', "
                                "REC_PASTA_PATH = '%1'").arg(pasta.filePath(QStringLiteral("pdf"))));
        executar(QStringLiteral("UPDATE TBOPCOES SET LOCAL_CARACTER = '%1' WHERE CAIXA = '001'")
                     .arg(pasta.filePath(QStringLiteral("cupons"))));
        executar(QStringLiteral("INSERT INTO TBCLIENTES (COD, NOME, ENDERECO) VALUES ('00000003', 'CAIO', 'RUA C, 3')"));
        // Codes ascend together with due dates, so queries ordered by COD list the instalments in
        // the order the payment reaches them. With 1% a day they owe 120.00, 110.00 and 50.00,
        // which is 280.00 in all.
        apoio::inserirParcela(*db, QStringLiteral("00000021"), Ana, "100.00", Hoje.addDays(-20));
        apoio::inserirParcela(*db, QStringLiteral("00000022"), Ana, "100.00", Hoje.addDays(-10));
        apoio::inserirParcela(*db, QStringLiteral("00000023"), Ana, "50.00", Hoje.addDays(5));
    }
    // The balances the console hands over: with interest and without.
    std::pair<double, double> saldos(const QString &cliente)
    {
        // The balances come from the stored procedure and not from constants, so they follow
        // whatever a test has already paid or inserted. For the seeded Ana this gives {280.00,
        // 250.00}.
        fb::Transacao t(*db, fb::OpcoesTransacao::leitura());
        fb::Comando c(t, QStringLiteral("select sum(vcj), sum(valor) from PCCREDIARIO(:cli,:dt)"));
        c.definir(QStringLiteral("cli"), cliente).definir(QStringLiteral("dt"), Hoje);
        c.executarUmaLinha();
        return {c.campo(0).decimal().paraDouble(), c.campo(1).decimal().paraDouble()};
    }
    // Builds the input of the pure calculation, with no window involved. The cobrar flag sets both
    // whether interest is charged and which balance counts as the one owed, so the two cannot
    // contradict each other.
    EntradaCalculo entrada(const QString &cliente, double valor, double desconto = 0, bool cobrar = true)
    {
        EntradaCalculo e;
        e.valor = valor;
        e.desconto = desconto;
        e.cobrarJuros = cobrar;
        e.taxa = 1;
        e.hoje = Hoje;
        auto [sd, semJuros] = saldos(cliente);
        // Waived, the window shows the two balances swapped.
        e.saldoDevedor = cobrar ? sd : semJuros;
        e.saldoSemJuros = cobrar ? semJuros : sd;
        return e;
    }
    // Reads the instalments afresh on each call and writes nothing, so one test can try many
    // amounts against the same rows.
    ResultadoCalculo andar(const QString &cliente, double valor, double desconto = 0, bool cobrar = true)
    {
        return calcularPagamento(lerParcelasAbertas(*db, cliente, Hoje), entrada(cliente, valor, desconto, cobrar));
    }
    // Produces the input of confirmarPagamento, always for Ana. The connection is a parameter so
    // that a test can calculate from a second workstation; the result is a snapshot that other
    // connections can make stale before it is confirmed.
    DadosPagParcial dados(fb::Conexao &conexao, double valor, double desconto = 0, bool cobrar = true)
    {
        return apoio::calcularPagParcial(conexao, Ana, QStringLiteral("ANA MARIA"), valor, desconto, cobrar, 1, Hoje);
    }
    // A table name cannot be bound as a query parameter, so it goes into the SQL text; callers
    // pass literals.
    int contar(const char *tabela) { return valor(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela))).toInt(); }
    // The inner ORDER BY fixes the order in which LIST joins the rows, without which the string
    // comparison would be unstable. Filtering on the three seeded codes keeps instalments added by
    // individual tests out of the result.
    QString contas()
    {
        return valor(QStringLiteral("SELECT LIST(PAGO || ' ' || VALOR, ', ') FROM (SELECT PAGO, VALOR FROM TBCREDIARIO "
                                    "WHERE COD IN ('00000021', '00000022', '00000023') ORDER BY COD)"));
    }
    // Checks every table in which a confirmation is expected to leave rows, together with the
    // instalments themselves, so a half-finished write shows up wherever it stopped. The counts
    // are absolute, so it can be used only while no payment has succeeded in the test.
    void esperarNadaGravado(const std::string &caso)
    {
        EXPECT_EQ(contas(), QStringLiteral("N 100.000, N 100.000, N 50.000")) << caso;
        EXPECT_EQ(contar("TBCAIXA"), 0) << caso;
        EXPECT_EQ(contar("TBRECIBOS"), 0) << caso;
        EXPECT_EQ(contar("TBRECIBOSDET"), 0) << caso;
        EXPECT_EQ(contar("TBCREDIARIO_EST"), 0) << caso;
        EXPECT_EQ(contar("TBPARCIALDETS"), 0) << caso;
    }
};

TEST_F(PagParcial, OPercursoDasParcelas)
{
    // One hundred days at 1% doubles the debt to 40.00, so half of any part payment is interest.
    // That makes 12.25 split at exactly half a cent.
    apoio::inserirParcela(*db, QStringLiteral("00000031"), Bruno, "20.00", Hoje.addDays(-100));
    // Caio's instalments are not yet due, so they carry no interest and isolate the cent
    // arithmetic: 33.34 + 33.33 + 33.33 is exactly 100.00.
    apoio::inserirParcela(*db, QStringLiteral("00000041"), Caio, "33.34", Hoje.addDays(1));
    apoio::inserirParcela(*db, QStringLiteral("00000042"), Caio, "33.33", Hoje.addDays(2));
    apoio::inserirParcela(*db, QStringLiteral("00000043"), Caio, "33.33", Hoje.addDays(3));
    struct Caso {
        const char *nome;
        QString cliente;
        double valor, desconto;
        bool cobrar;
        const char *esperado;
    };
    // A part payment is split by dividing by one plus the interest: of 175.00, A takes 120.00 and
    // the other 55.00 / 1.10 pays 50.00 of B plus 5.00 interest. The discount then lowers both
    // what B still owes, 50.00 to 45.00, and the interest total, 25.00 to 20.00. Waived, 105.00
    // pays A's principal and leaves 5.00 for B, of which 0.45 is recorded as interest. For Bruno,
    // 6.125 rounds to 6.12, so 6.13 goes to principal and 13.87 remains.
    const Caso casos[] = {
        {"tudo", Ana, 280, 0, true,
         "21 S 100.00 j20.00 p120.00 r0.00 | 22 S 100.00 j10.00 p110.00 r0.00 | 23 S 50.00 j0.00 p50.00 r0.00 | "
         "juros 30.00 vr 0.00"},
        {"parte da segunda", Ana, 175, 0, true,
         "21 S 100.00 j20.00 p120.00 r0.00 | 22 N 50.00 j5.00 p55.00 r50.00 | juros 25.00 vr 100.00"},
        {"desconto na ultima", Ana, 175, 5, true,
         "21 S 100.00 j20.00 p120.00 r0.00 | 22 N 45.00 j5.00 p55.00 r50.00 | juros 20.00 vr 95.00"},
        {"desconto zera a ultima", Ana, 215, 13.64, true,
         "21 S 100.00 j20.00 p120.00 r0.00 | 22 S 0.00 j8.64 p95.00 r13.64 | juros 15.00 vr 50.00"},
        {"dispensados cobrem pelo principal", Ana, 200, 0, false,
         "21 S 100.00 j20.00 p100.00 r0.00 | 22 S 100.00 j10.00 p100.00 r0.00 | juros 30.00 vr 50.00"},
        {"dispensados em parte", Ana, 105, 0, false,
         "21 S 100.00 j20.00 p100.00 r0.00 | 22 N 95.00 j0.45 p5.00 r95.00 | juros 20.45 vr 145.00"},
        {"juros contidos meio para o par", Bruno, 12.25, 0, true, "31 N 13.87 j6.12 p12.25 r13.87 | juros 6.12 vr 13.87"},
        {"centavos da terca parte", Caio, 66.67, 0, true,
         "41 S 33.34 j0.00 p33.34 r0.00 | 42 S 33.33 j0.00 p33.33 r0.00 | juros 0.00 vr 33.33"},
    };
    // The cases share one database because the walk only calculates; a case that stored anything
    // would change the starting balance of the next.
    for (const Caso &c : casos)
        EXPECT_EQ(resumo(andar(c.cliente, c.valor, c.desconto, c.cobrar)), QString::fromLatin1(c.esperado)) << c.nome;

    // A discount above what is left on the last instalment reached stops the payment.
    EXPECT_TRUE(andar(Ana, 215, 14).descontoMaiorQueParcela);
    // The walk stops at the last open instalment, whatever is left of the amount.
    const ResultadoCalculo alem = andar(Caio, 150);
    // The 50.00 beyond Caio's debt is returned in sobra and not forced onto the last instalment.
    // Callers have to deal with it, as the window does by refusing an amount above the balance.
    EXPECT_EQ(alem.parcelas.size(), 3u);
    EXPECT_EQ(cents(alem.sobra), QStringLiteral("50.00"));
    // This is an exact comparison on purpose: after three subtractions the leftover must be a true
    // zero, not a tiny binary remainder that would look like money still to be placed.
    EXPECT_EQ(andar(Caio, 100).sobra, 0.0);
    // The discount only ends up on the customer's side when the waived walk also records it.
    const ResultadoCalculo dispensado = andar(Ana, 105, 0, false);
    // With interest waived, A's whole 20.00 is recorded as discount. B gets just the 0.45 that
    // belongs to the 5.00 paid on it, not its full 10.00.
    EXPECT_EQ(cents(dispensado.parcelas[0].DESCONTO), QStringLiteral("20.00"));
    EXPECT_EQ(cents(dispensado.parcelas[1].DESCONTO), QStringLiteral("0.45"));
    EXPECT_EQ(dispensado.parcelas[1].PARCIAL, QStringLiteral("S"));
}

// Covers the figures offered before a payment is calculated: the interest contained in an amount,
// the interest on a single instalment and the suggested discount.
TEST_F(PagParcial, PreviaESugestaoDeDesconto)
{
    const auto parcelas = lerParcelasAbertas(*db, Ana, Hoje);
    ASSERT_EQ(parcelas.size(), 3u);
    EXPECT_EQ(parcelas[0].VCJ, Decimal::deInteiro(120));
    // The preview must match the full walk: 20.00 from A plus 5.00 from the part of B gives 25.00,
    // and paying everything gives 20.00 + 10.00 = 30.00.
    EXPECT_EQ(cents(calcularJurosSobreValor(parcelas, 175, 1, Hoje)), QStringLiteral("25.00"));
    EXPECT_EQ(cents(calcularJurosSobreValor(parcelas, 280, 1, Hoje)), QStringLiteral("30.00"));
    // With 1 as first argument the interest is simple and counted by days: 50.00 x 1% x 3 = 1.50.
    // With 3 the same late date yields nothing.
    EXPECT_EQ(cents(calcularJuros(1, Hoje.addDays(-3), 50, 1, Hoje)), QStringLiteral("1.50"));
    EXPECT_EQ(calcularJuros(2, Hoje, 50, 1, Hoje), 0.0);
    EXPECT_EQ(calcularJuros(3, Hoje.addDays(-3), 50, 1, Hoje), 0.0);

    // 215.00 leaves 13.64 unpaid on B: the suggestion, within the shop's 20.00.
    const SugestaoDesconto s = CalcularValorDesconto(parcelas, entrada(Ana, 215), *Decimal::deTexto(u"20"));
    // After A takes 120.00, 95.00 remain. Divided by 1.10 that pays 86.36 of principal and 8.64 of
    // interest, leaving 100.00 - 86.36 = 13.64 to suggest. The interest shown is 20.00 + 8.64 =
    // 28.64.
    EXPECT_EQ(cents(s.desconto), QStringLiteral("13.64"));
    EXPECT_EQ(cents(s.juros), QStringLiteral("28.64"));
    // A suggestion above the limit is dropped altogether: with a limit of 10.00 the result is
    // zero, not 10.00.
    EXPECT_EQ(CalcularValorDesconto(parcelas, entrada(Ana, 215), *Decimal::deTexto(u"10")).desconto, 0.0);
    // The dry run has no tolerance at the end: 0.005 past A still reaches B.
    EXPECT_EQ(calcularPagamento(parcelas, entrada(Ana, 120.005)).parcelas.size(), 1u);
    // The real walk ignores the half cent left after A and stops there. The simulation goes on to
    // B, so the two modes may list different numbers of instalments for the same amount.
    EntradaCalculo seco = entrada(Ana, 120.005);
    seco.simulacao = true;
    EXPECT_EQ(calcularPagamento(parcelas, seco).parcelas.size(), 2u);
}

// A full payment of 280.00, followed by a look at every table it touches. The expected strings
// hold the columns in the order of each query, so the two must be edited together.
TEST_F(PagParcial, ConfirmacaoEmUmaTransacao)
{
    RoteiroModal mensagens(pontoMostrarMensagem);
    const ResultadoPagParcial r = confirmarPagamento(*db, dados(*db, 280), CaixaParcial, UsuarioParcial);
    ASSERT_TRUE(r.confirmado());
    EXPECT_TRUE(mensagens.chamadas().empty());
    EXPECT_EQ(r.recibo, QStringLiteral("00000001"));
    // The file name joins the date and time, the receipt number and the letter M, so the test
    // depends on the clock standing at 2024-03-15 10:20:30.
    EXPECT_EQ(r.arquivoPdf, QStringLiteral("20240315102030_00000001M.pdf"));
    EXPECT_EQ(valor(QStringLiteral(
                  "SELECT LIST(COD || ' ' || PAGO || PARCIAL || ' ' || VALOR || ' ' || VALJUROS || ' ' || DESCONTO || ' ' || "
                  "VALORPAGO || ' ' || ATRAZO || ' ' || JUROS || ' ' || DATAPAGAMENTO || ' ' || COMISSAOPAGO || ESTORNADA, ', ') "
                  "FROM (SELECT * FROM TBCREDIARIO ORDER BY COD)")),
              QStringLiteral("00000021 SN 100.000 20.000 0.000 120.000 20 1.000 2024-03-15 SN, "
                             "00000022 SN 100.000 10.000 0.000 110.000 10 1.000 2024-03-15 SN, "
                             "00000023 SN 50.000 0.000 0.000 50.000 0 1.000 2024-03-15 SN"));
    // The receipt detail keeps the signed delay, -5 for C, which was paid five days early, while
    // TBCREDIARIO stores 0 for the same instalment.
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(RECIBO || ' ' || DOC || ' ' || ATRASO || ' ' || VALORPAGO || ' ' || "
                                   "RESTANTE || ' ' || JUROS, ', ') FROM (SELECT * FROM TBRECIBOSDET ORDER BY ID)")),
              QStringLiteral("00000001 00000021 20 120.00 0.00 1.00, 00000001 00000022 10 110.00 0.00 1.00, "
                             "00000001 00000023 -5 50.00 0.00 1.00"));
    // TBCREDIARIO_EST holds the instalments as they were before the payment. 'S' sorts after 'N',
    // so MAX(PAGO) = 'N' proves that none was copied after being marked paid.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) || ' ' || MIN(RECIBO) || ' ' || MAX(PAGO) FROM TBCREDIARIO_EST")),
              QStringLiteral("3 00000001 N"));
    EXPECT_EQ(valor(QStringLiteral("SELECT TRIM(CAIXA) || ' ' || CONTA || ' ' || TIPO || ' ' || VALOR || ' ' || VENDA || "
                                   "' ' || \"USER\" || ' ' || DESCRICAO FROM TBCAIXA")),
              QStringLiteral("001 CREDITO DINHEIRO 280.000 N 00000007 REC. PARCIAL - 00000001 - ANA MARIA"));
    // VALOR and JUROS add up to TOTAL: 250.00 + 30.00 = 280.00. SALDOANTES is the balance without
    // interest and SALDOANTRESJUROS the one with it.
    EXPECT_EQ(valor(QStringLiteral("SELECT COD || ' ' || DATA || ' ' || VALOR || ' ' || JUROS || ' ' || DESCONTO || ' ' || "
                                   "TOTAL || ' ' || CLIENTE || ' ' || SALDOANTES || ' ' || SALDOSDEPOIS || ' ' || "
                                   "SALDOANTRESJUROS || ' ' || MULTIPLO || ' ' || PDF FROM TBRECIBOS")),
              QStringLiteral("00000001 2024-03-15 250.00 30.00 0.00 280.00 00000001 250.00 0.00 280.00 S "
                             "20240315102030_00000001M.pdf"));
}

// When the last instalment is both partly paid and discounted, the two changes must reach its row
// as a single write. BAIXAS = 1 and VALOR_ANTES = 100.000 would differ if the discount were
// applied as a second update.
TEST_F(PagParcial, ParteComDescontoGravaUmaVezCadaParcela)
{
    RoteiroModal mensagens(pontoMostrarMensagem);
    ASSERT_TRUE(confirmarPagamento(*db, dados(*db, 175, 5), CaixaParcial, UsuarioParcial).confirmado());
    EXPECT_EQ(valor(QStringLiteral("SELECT PAGO || PARCIAL || ' ' || VALOR || ' ' || DESCONTO || ' ' || VALORPAGO || ' ' || "
                                   "BAIXAS || ' ' || VALOR_ANTES FROM TBCREDIARIO WHERE COD = '00000022'")),
              QStringLiteral("NS 45.000 5.000 55.000 1 100.000"));
    // One part payment of the whole 55.00 (principal 50.00 and the discount 5.00 off what is owed).
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) || ' ' || MAX(VALOR) || ' ' || MAX(RESTANTE) FROM TBPARCIALDETS")),
              QStringLiteral("1 55.000 45.000"));
    // The discount comes off the interest: 25.00 - 5.00 = 20.00. VALOR is then the rest of the
    // money received, 175.00 - 20.00 = 155.00, and 45.00 of B plus 50.00 of C makes the 95.00
    // still owed.
    EXPECT_EQ(valor(QStringLiteral("SELECT VALOR || ' ' || JUROS || ' ' || DESCONTO || ' ' || SALDOSDEPOIS FROM TBRECIBOS")),
              QStringLiteral("155.00 20.00 5.00 95.00"));
}

// A waiver leaves its trace on the instalments, where interest and discount cancel out, while the
// receipt shows zero interest and a total equal to the 200.00 received.
TEST_F(PagParcial, JurosDispensadosNoRecibo)
{
    RoteiroModal mensagens(pontoMostrarMensagem);
    ASSERT_TRUE(confirmarPagamento(*db, dados(*db, 200, 0, false), CaixaParcial, UsuarioParcial).confirmado());
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(COD || ' ' || PAGO || ' ' || VALJUROS || ' ' || DESCONTO || ' ' || VALORPAGO, ', ') "
                                   "FROM (SELECT * FROM TBCREDIARIO WHERE PAGO = 'S' ORDER BY COD)")),
              QStringLiteral("00000021 S 20.000 20.000 100.000, 00000022 S 10.000 10.000 100.000"));
    EXPECT_EQ(valor(QStringLiteral("SELECT VALOR || ' ' || JUROS || ' ' || TOTAL || ' ' || SALDOSDEPOIS || ' ' || "
                                   "SALDOANTRESJUROS FROM TBRECIBOS")),
              QStringLiteral("200.00 0.00 200.00 50.00 280.00"));
    // The summary keeps each balance in its place although the window shows them swapped.
    const Tb009 dispensado = tb009DoPagamento(false, 200, 30, 50, 250, 280);
    const Tb009 cobrado = tb009DoPagamento(true, 200, 30, 80, 280, 250);
    for (const Tb009 &t : {dispensado, cobrado}) {
        EXPECT_EQ(t.VLANTES.texto(), QStringLiteral("250.00"));
        EXPECT_EQ(t.TOTALJUROS.texto(), QStringLiteral("280.00"));
    }
    EXPECT_TRUE(dispensado.VALJUROS.zero());
    EXPECT_EQ(cobrado.VALJUROS.texto(), QStringLiteral("30.00"));
}

// Breaks the confirmation at four different points and expects the same outcome each time: the
// matching status, one message and no stored rows.
TEST_F(PagParcial, FalhasNaoDeixamNada)
{
    struct Caso {
        const char *nome;
        std::function<void()> preparar;
        QString caixa;
        QString mensagem;
        SituacaoConfirmacao situacao;
    };
    // The order of the cases matters, because they share one database and each preparation drops
    // the trigger left by the case before it. The exception created in the second case is reused
    // by the commit trigger in the third.
    const Caso casos[] = {
        {"caixa de duas letras",
         [this] { executar(QStringLiteral("UPDATE OR INSERT INTO TBOPCOES (CAIXA) VALUES ('01') MATCHING (CAIXA)")); },
         QStringLiteral("01"), QStringLiteral("Erro ao lancar no caixa"), SituacaoConfirmacao::CaixaInvalido},
        {"recibo recusado",
         [this] {
             executar(QStringLiteral("CREATE EXCEPTION EX_TESTE_RECIBO 'recibo recusado'"));
             executar(QStringLiteral("CREATE TRIGGER TG_TESTE_RECIBO FOR TBRECIBOS BEFORE INSERT AS BEGIN "
                                     "EXCEPTION EX_TESTE_RECIBO; END"));
         },
         CaixaParcial, QStringLiteral("Errro no recebimento da conta: Erro 714"), SituacaoConfirmacao::Falhou},
        {"commit recusado",
         [this] {
             executar(QStringLiteral("DROP TRIGGER TG_TESTE_RECIBO"));
             // A commit trigger fires after all the rows have been written, which tests the latest
             // point of failure. It checks the RECIBO context variable so that only the payment's
             // transaction is stopped; otherwise the test's own statements could not commit
             // either.
             executar(QStringLiteral("CREATE TRIGGER TG_TESTE_COMMIT ON TRANSACTION COMMIT AS BEGIN "
                                     "IF (RDB$GET_CONTEXT('USER_TRANSACTION', 'RECIBO') IS NOT NULL) THEN "
                                     "EXCEPTION EX_TESTE_RECIBO; END"));
         },
         CaixaParcial, QStringLiteral("Errro no recebimento da conta: Erro 714"), SituacaoConfirmacao::Falhou},
        {"outra estacao lancou uma conta",
         [this] {
             // No trigger is needed here. The failure comes from the instalment that the loop
             // inserts through another connection once the payment has been calculated.
             executar(QStringLiteral("DROP TRIGGER TG_TESTE_COMMIT"));
         },
         CaixaParcial, QStringLiteral("Errro no recebimento da conta: Erro 727"), SituacaoConfirmacao::SaldoNaoBaixou},
    };
    for (const Caso &caso : casos) {
        caso.preparar();
        DadosPagParcial d = dados(*db, 280);
        // The insert must come after dados, so that the calculation does not know about it. Paying
        // 280.00 then leaves 500.00 owed where 280.00 was owed before, so the balance has not gone
        // down. The added row has a code that contas() does not read.
        if (caso.situacao == SituacaoConfirmacao::SaldoNaoBaixou) {
            auto outra = novaConexao();
            apoio::inserirParcela(*outra, QStringLiteral("00000029"), Ana, "500.00", Hoje.addDays(30));
        }
        RoteiroModal mensagens(pontoMostrarMensagem);
        mensagens.semprePadrao(mrCancelar);
        const ResultadoPagParcial r = confirmarPagamento(*db, d, caso.caixa, UsuarioParcial);
        // The confirmation hands its notice back in the result, and the caller shows it. Exactly
        // one recorded message means the user is told once.
        MostrarAviso(r.aviso);
        EXPECT_EQ(r.situacao, caso.situacao) << caso.nome;
        ASSERT_EQ(mensagens.chamadas().size(), 1u) << caso.nome;
        EXPECT_EQ(std::get<0>(mensagens.ultima()), caso.mensagem) << caso.nome;
        if (caso.situacao != SituacaoConfirmacao::CaixaInvalido) {
            EXPECT_EQ(std::get<1>(mensagens.ultima()), QStringLiteral("Não foi possível confirmar o recebimento"));
            EXPECT_EQ(std::get<2>(mensagens.ultima()), QStringLiteral("Reinicie o Corvantel e tente novamente"));
        }
        esperarNadaGravado(caso.nome);
    }
}

// Both workstations calculate from the same open instalments before either confirms. The second
// must notice that its snapshot is stale, or the customer's 175.00 would be booked twice.
TEST_F(PagParcial, NoDoubleReceiptFromTwoWorkstations)
{
    auto outra = novaConexao();
    const DadosPagParcial a = dados(*db, 175);
    const DadosPagParcial b = dados(*outra, 175);
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrCancelar);
    EXPECT_TRUE(confirmarPagamento(*db, a, CaixaParcial, UsuarioParcial).confirmado());
    const ResultadoPagParcial segunda = confirmarPagamento(*outra, b, CaixaParcial, QStringLiteral("00000008"));
    MostrarAviso(segunda.aviso);
    EXPECT_EQ(segunda.situacao, SituacaoConfirmacao::ContasAlteradas);
    ASSERT_EQ(mensagens.chamadas().size(), 1u);
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("As contas deste cliente foram alteradas em outra estação"));
    EXPECT_EQ(std::get<1>(mensagens.ultima()), QStringLiteral("Calcule o pagamento novamente"));
    EXPECT_EQ(contar("TBRECIBOS"), 1);
    EXPECT_EQ(contar("TBCAIXA"), 1);
    // The two detail rows are A and B from the first payment; the refused one added none.
    EXPECT_EQ(contar("TBRECIBOSDET"), 2);

    // An instalment held by another workstation's edit stops the payment the same way.
    fb::Transacao presa(*outra);
    presa.executar(QStringLiteral("UPDATE TBCREDIARIO SET HISTORICO = 'EM EDICAO' WHERE COD = '00000023'"));
    EXPECT_EQ(confirmarPagamento(*db, dados(*db, 100), CaixaParcial, UsuarioParcial).situacao, SituacaoConfirmacao::ContasAlteradas);
    presa.rollback();
    EXPECT_EQ(contar("TBRECIBOS"), 1);
}

// The window, opened as the console opens it.
class JanelaPagParcial : public PagParcial {
protected:
    // Passes the balances in as the console does and leaves the window hidden. Tests that check
    // visibility, focus or closing call show() themselves.
    std::unique_ptr<TfrmPagParcial> abrir()
    {
        auto j = std::make_unique<TfrmPagParcial>(*db, CaixaParcial, UsuarioParcial);
        auto [sd, semJuros] = saldos(Ana);
        j->abrir(Ana, QStringLiteral("ANA MARIA"), QStringLiteral("RUA A, 1"), Decimal::deDouble(sd, 2),
                 Decimal::deDouble(semJuros, 2));
        return j;
    }
};

// Follows one window through its whole life: refused input, calculation, refused closing, a
// declined confirmation and finally an accepted one. The later steps rely on the state left by the
// earlier ones.
TEST_F(JanelaPagParcial, CalcularNaoGravaEConfirmarFecha)
{
    // Has to be set before abrir(), since PerguntarRecibo is already checked right after the
    // window opens. It adds the receipt question answered near the end of the test.
    executar(QStringLiteral("UPDATE TBOPCOES SET PERGUNTARECIBO = 'S' WHERE CAIXA = '001'"));
    auto j = abrir();
    EXPECT_TRUE(j->PerguntarRecibo);
    EXPECT_EQ(j->windowTitle(), QStringLiteral("Corvantel - Recebimento de contas"));
    EXPECT_EQ(j->ceSD->text(), QStringLiteral("R$ 280,00"));
    EXPECT_TRUE(j->ceSemJuros->isHidden());
    EXPECT_FALSE(j->btRecebe->isEnabled());
    EXPECT_EQ(j->ComboBox1->currentText(), QStringLiteral("DINHEIRO"));
    EXPECT_EQ(j->SaldoAbertura, 280.0);
    EXPECT_EQ(j->SaldoAnteriorAbertura, 250.0);

    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrCancelar);
    // An amount above the balance, then none, are refused.
    j->ceVp->setText(QStringLiteral("280,01"));
    j->ceVpExit();
    j->ceVp->setText(QStringLiteral("0"));
    j->BitBtn1Click();
    EXPECT_EQ(std::get<0>(mensagens.chamadas().at(0)), QStringLiteral("O valor do recebimento não pode ser maior"));
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("O valor recebido dever ser maior que Zero!"));

    j->ceVp->setText(QStringLiteral("175,00"));
    j->ceVpExit();
    EXPECT_EQ(j->ceJuros->text(), QStringLiteral("R$ 25,00"));
    // A negative discount and one above the interest are refused.
    for (const char *texto : {"-1", "25,01"}) {
        j->ceDesconto->setText(QString::fromLatin1(texto));
        EXPECT_FALSE(j->ceDescontoExit()) << texto;
    }
    // Index 2 is the third refusal, after the two about the amount; another message earlier in the
    // test would shift it.
    EXPECT_EQ(std::get<0>(mensagens.chamadas().at(2)), QStringLiteral("O valor do desconto é inválido"));
    EXPECT_EQ(std::get<2>(mensagens.ultima()), QStringLiteral("O desconto não pode ser maior que os juros"));
    const std::size_t recusas = mensagens.chamadas().size();
    // Calcular checks a discount typed and never left.
    j->BitBtn1Click();
    // The field still holds 25,01, so one more refusal is expected. PodeFechar staying true shows
    // that no calculation was started.
    EXPECT_EQ(mensagens.chamadas().size(), recusas + 1);
    EXPECT_TRUE(j->PodeFechar);

    // From here the window holds a calculation waiting for an answer. Amount, discount and the
    // interest box are locked so that the input can no longer drift from the figures to be
    // confirmed.
    j->ceDesconto->setText(QStringLiteral("5"));
    j->BitBtn1Click();
    EXPECT_FALSE(j->PodeFechar);
    EXPECT_EQ(j->ceVr->text(), QStringLiteral("R$ 95,00"));
    EXPECT_EQ(j->UltimaParcela, QStringLiteral("00000022"));
    ASSERT_EQ(j->DBGrid1->rowCount(), 2);
    EXPECT_EQ(j->DBGrid1->item(1, 2)->text(), QStringLiteral("R$ 50,00"));
    EXPECT_TRUE(j->ceVp->isReadOnly());
    EXPECT_TRUE(j->ceDesconto->isReadOnly());
    EXPECT_FALSE(j->CheckBox1->isEnabled());
    EXPECT_TRUE(j->btRecebe->isEnabled());
    esperarNadaGravado("calculado");
    apoio::capturar(*j, QStringLiteral("pagparcial.png"));

    // The close box is refused until the payment is confirmed or cancelled.
    j->show();
    // PodeFechar is false after the calculation, so close() only brings up the message and the
    // window stays visible.
    j->close();
    EXPECT_TRUE(j->isVisible());
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Favor, confirme ou cancele o pagamento"));

    // "Não" keeps the window; entering the payment form opens the button again.
    mensagens.responder(mrNao);
    j->btRecebeClick();
    EXPECT_FALSE(j->btRecebe->isEnabled());
    j->ComboBox1Enter();
    EXPECT_TRUE(j->btRecebe->isEnabled());
    j->ComboBox1->setCurrentText(QStringLiteral("PIX"));
    mensagens.responder(mrSim).responder(mrSim); // confirm; "Imprimir Recibo?"
    j->btRecebeClick();
    EXPECT_TRUE(j->resultado().confirmado());
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Imprimir Recibo?"));
    EXPECT_FALSE(j->isVisible());
    // EXTRATOCUPON = 'S' from SetUp selects the text receipt, written to a file that has to exist
    // once the window has closed.
    EXPECT_EQ(j->saida().tipo, SaidaRecibo::Tipo::Texto);
    EXPECT_TRUE(QFile::exists(j->saida().arquivoTexto));
    EXPECT_EQ(valor(QStringLiteral("SELECT TIPO || ' ' || VALOR FROM TBCAIXA")), QStringLiteral("PIX 175.000"));
    EXPECT_EQ(contas(), QStringLiteral("S 100.000, N 45.000, N 50.000"));
}

// Typed, calculated and confirmed by keys only: Enter through the fields, then either Enter, which
// after the calculation goes on to the confirmation, or Alt+R (the second letter marked in
// "&Confirmar &Recebimento").
TEST_F(JanelaPagParcial, ConfirmaSoPeloTeclado)
{
    // The first case uses up Ana's instalments, so the second needs a customer with the same two
    // late ones. 175.00 then takes the same path for both.
    apoio::inserirParcela(*db, QStringLiteral("00000031"), Caio, "100.00", Hoje.addDays(-20));
    apoio::inserirParcela(*db, QStringLiteral("00000032"), Caio, "100.00", Hoje.addDays(-10));
    const struct {
        const char *nome;
        QString cliente;
        QKeyCombination confirmar;
    } casos[] = {{"Enter", Ana, QKeyCombination(Qt::Key_Return)},
                 {"Alt+R", Caio, QKeyCombination(Qt::AltModifier, Qt::Key_R)}};
    int recibos = 0;
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        auto j = std::make_unique<TfrmPagParcial>(*db, CaixaParcial, UsuarioParcial);
        const auto [sd, semJuros] = saldos(caso.cliente);
        j->abrir(caso.cliente, QStringLiteral("CLIENTE"), QStringLiteral("RUA"), Decimal::deDouble(sd, 2),
                 Decimal::deDouble(semJuros, 2));
        j->show();
        // Focus works only in the active window, and the keys below are sent to whichever widget
        // has it.
        QApplication::setActiveWindow(j.get());
        RoteiroModal mensagens(pontoMostrarMensagem);
        mensagens.semprePadrao(mrSim);
        // Looks up the focused widget at each key press, so a wrong tab order sends the next key
        // to the wrong place and the test fails.
        const auto tecla = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
            QTest::keyClick(QApplication::focusWidget(), k, m);
        };
        j->ceVp->setFocus();
        QTest::keyClicks(j->ceVp, QStringLiteral("175"));
        tecla(Qt::Key_Return); // to the discount
        tecla(Qt::Key_Return); // to "Calcular Pagamento"
        tecla(Qt::Key_Return); // calculates; the focus goes to "Pago com"
        ASSERT_FALSE(j->PodeFechar);
        EXPECT_EQ(QApplication::focusWidget(), j->ComboBox1);
        // Taken just before the confirming key, so the message at this index is the first one that
        // key caused.
        const std::size_t perguntas = mensagens.chamadas().size();
        tecla(caso.confirmar.key(), caso.confirmar.keyboardModifiers());
        ASSERT_GT(mensagens.chamadas().size(), perguntas);
        EXPECT_EQ(std::get<0>(mensagens.chamadas().at(perguntas)), QStringLiteral("Confirma este recebimento?"));
        EXPECT_TRUE(j->resultado().confirmado());
        EXPECT_FALSE(j->isVisible());
        // Both cases write to the same database, so the expected count of receipts grows by one
        // per case.
        EXPECT_EQ(contar("TBRECIBOS"), ++recibos);
    }
}

// Escape and the cancel button both ask first once something has been calculated: the "no" keeps
// the window open, the "yes" closes it.
TEST_F(JanelaPagParcial, CancelarDepoisDeCalcularNaoGrava)
{
    auto j = abrir();
    j->show();
    j->ceVp->setText(QStringLiteral("280"));
    j->BitBtn1Click();
    ASSERT_FALSE(j->PodeFechar);
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.responder(mrNao).responder(mrSim);
    QTest::keyClick(j.get(), Qt::Key_Escape);
    EXPECT_TRUE(j->isVisible());
    j->btCancela->click();
    EXPECT_FALSE(j->isVisible());
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Cancelar este recebimento?"));
    EXPECT_EQ(std::get<3>(mensagens.ultima()), TipoMensagem::Pergunta);
    esperarNadaGravado("cancelado");
}

// A discount of 14.00 passes the checks on the field, being below the interest of 28.64 and the
// shop's 20.00. It fails only in the calculation, because B has 13.64 left, and that failure
// closes the window without storing anything.
TEST_F(JanelaPagParcial, DescontoMaiorQueARestanteFecha)
{
    auto j = abrir();
    j->show();
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrCancelar);
    j->ceVp->setText(QStringLiteral("215"));
    j->ceVpExit();
    j->ceDesconto->setText(QStringLiteral("14"));
    j->BitBtn1Click();
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Desconto maior que o valor restante na parcela"));
    EXPECT_FALSE(j->isVisible());
    EXPECT_TRUE(j->PodeFechar);
    esperarNadaGravado("desconto maior");
}

TEST_F(JanelaPagParcial, SugestaoEDispensaDeJuros)
{
    executar(QStringLiteral("UPDATE TBOPCOESGERAIS SET SUGERIR_DESCONTO = 'S', SENHA_DISP_JUROS = 'S'"));
    auto j = abrir();
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrCancelar);
    RoteiroModal autorizacoes(pontoPedirAutorizacao);
    // As the checks below show, 2 stands for a refusal and 1 for an approval. The two answers
    // serve the two clicks that waive interest; no answer is queued for the click that restores
    // it.
    autorizacoes.responder(Autorizacao{2, {}}).responder(Autorizacao{1, {}});

    // A refused waiver leaves the box ticked and the balance with interest.
    j->CheckBox1->click();
    EXPECT_TRUE(j->CheckBox1->isChecked());
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Não autorizado a dispensar juros"));
    EXPECT_EQ(std::get<0>(autorizacoes.ultima()), QStringLiteral("Dispensar juros"));
    // Approved, "Saldo devedor" shows the principal; ticked again, the balance with interest.
    j->CheckBox1->click();
    EXPECT_FALSE(j->CheckBox1->isChecked());
    EXPECT_EQ(j->ceSD->text(), QStringLiteral("R$ 250,00"));
    j->CheckBox1->click();
    EXPECT_EQ(j->ceSD->text(), QStringLiteral("R$ 280,00"));
    EXPECT_FALSE(j->SaldosTrocados);

    j->ceVp->setText(QStringLiteral("215"));
    j->ceVpExit();
    // Leaving the amount field fills in the suggestion, here 13.64, because SUGERIR_DESCONTO is on
    // and the value is within the shop's limit.
    EXPECT_EQ(j->ceDesconto->text(), QStringLiteral("13,64"));
    EXPECT_EQ(j->ceJuros->text(), QStringLiteral("R$ 28,64"));
    // Above the shop's 20.00 a discount needs a supervisor; refused, it is not taken.
    autorizacoes.responder(Autorizacao{2, {}});
    // 21 is still below the interest of 28.64, so the only obstacle is the shop's 20.00 and the
    // supervisor's answer decides.
    j->ceDesconto->setText(QStringLiteral("21"));
    EXPECT_FALSE(j->ceDescontoExit());
    EXPECT_EQ(std::get<0>(autorizacoes.ultima()), QStringLiteral("Autorizar desconto"));
    EXPECT_EQ(std::get<2>(mensagens.ultima()), QStringLiteral("Desconto máximo autorizado é de: R$    20,00"));
    j->ceDesconto->setText(QStringLiteral("13,64"));
    j->BitBtn1Click();
    // The discount clears B completely, which is why it counts as paid and only C's 50.00 is left.
    EXPECT_EQ(j->ceVr->text(), QStringLiteral("R$ 50,00"));
    EXPECT_EQ(j->calculo().parcelas.back().PAGO, QStringLiteral("S"));
    EXPECT_EQ(autorizacoes.pendentes(), 0u);
}

// Instalments marked NEGATIVADO lose the mark only when the user agrees to print the
// regularisations. Declining still confirms the payment but leaves both marks in place.
TEST_F(JanelaPagParcial, RegularizacoesDasNegativadas)
{
    executar(QStringLiteral("UPDATE TBCREDIARIO SET NEGATIVADO = 'S' WHERE COD IN ('00000021', '00000022')"));
    for (int resposta : {mrSim, mrNao}) {
        executar(QStringLiteral("UPDATE TBCREDIARIO SET NEGATIVADO = 'S' WHERE COD IN ('00000021', '00000022')"));
        // The first round pays A and reduces B to 50.00, so both are restored before the second
        // round for 175.00 to reach the same two instalments.
        executar(QStringLiteral("UPDATE TBCREDIARIO SET PAGO = 'N', VALOR = 100 WHERE COD IN ('00000021', '00000022')"));
        auto j = abrir();
        j->ceVp->setText(QStringLiteral("175"));
        j->BitBtn1Click();
        // B is listed as well, although 175.00 pays it only in part.
        ASSERT_EQ(j->tbReg.size(), 2u);
        RoteiroModal mensagens(pontoMostrarMensagem);
        mensagens.responder(mrSim).responder(resposta); // confirm; "Imprimir regularizações?"
        RoteiroModal previa(pontoVisualizarRelatorio);
        previa.semprePadrao(1);
        j->btRecebeClick();
        ASSERT_TRUE(j->resultado().confirmado());
        EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("Imprimir regularizações?"));
        EXPECT_EQ(j->regularizacoesVisualizadas(), resposta == mrSim ? 2 : 0);
        EXPECT_EQ(valor(QStringLiteral("SELECT LIST(NEGATIVADO, '') FROM (SELECT NEGATIVADO FROM TBCREDIARIO "
                                       "WHERE COD IN ('00000021', '00000022') ORDER BY COD)")),
                  resposta == mrSim ? QStringLiteral("NN") : QStringLiteral("SS"));
    }
}

// Checks both ends of the handover: the console reads again before it opens the payment window and
// once more after the window closes.
TEST_F(PagParcial, ConsoleEntregaOsSaldosEAtualizaDepois)
{
    TfrmConsultaCrediario console(*db, CaixaParcial, UsuarioParcial);
    RoteiroModal pesquisa(pontoPesquisarCliente);
    pesquisa.responder(EscolhaPesquisa(QVariantHash{{QStringLiteral("COD"), Ana}, {QStringLiteral("NOME"), QStringLiteral("ANA MARIA")},
                                                    {QStringLiteral("ENDERECO"), QStringLiteral("RUA A, 1")}}));
    ASSERT_TRUE(console.abrir());
    // Another workstation received A meanwhile: the console reads again before handing over.
    executar(QStringLiteral("UPDATE TBCREDIARIO SET PAGO = 'S' WHERE COD = '00000021'"));
    QString sd, semJuros;
    RoteiroModal janelas(pontoExibirModal);
    // The callback runs in place of the modal window, while that window still exists, so its texts
    // are copied out here and compared later. The update inside it stands for a change made while
    // the window is open.
    janelas.responderCom([&](const auto &chamada) {
        auto *j = qobject_cast<TfrmPagParcial *>(std::get<0>(chamada));
        if (j) {
            sd = j->ceSD->text();
            semJuros = j->ceSemJuros->text();
        }
        executar(QStringLiteral("UPDATE TBCREDIARIO SET PAGO = 'S' WHERE COD = '00000022'"));
        return 0;
    });
    QTest::keyClick(&console, Qt::Key_F6);
    ASSERT_EQ(janelas.chamadas().size(), 1u);
    // With A paid elsewhere, B and C remain: 110.00 + 50.00 = 160.00 with interest and 100.00 +
    // 50.00 = 150.00 without.
    EXPECT_EQ(sd, QStringLiteral("R$ 160,00"));
    EXPECT_EQ(semJuros, QStringLiteral("R$ 150,00"));
    EXPECT_EQ(console.qrPadrao->rowCount(), 1) << "read again after the window closed";
}

// The window was opened with 280.00, but only 160.00 is still owed when it calculates. The amount
// has to be checked against the current rows, and after the refusal the window stays ready for
// another try.
TEST_F(JanelaPagParcial, ValorAlemDoQueSeDeveAgora)
{
    auto j = abrir();
    // Another workstation received A after the console listed it.
    executar(QStringLiteral("UPDATE TBCREDIARIO SET PAGO = 'S' WHERE COD = '00000021'"));
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrCancelar);
    j->ceVp->setText(QStringLiteral("280"));
    j->BitBtn1Click();
    EXPECT_EQ(std::get<0>(mensagens.ultima()), QStringLiteral("O valor do recebimento não pode ser maior"));
    EXPECT_TRUE(j->PodeFechar);
    EXPECT_TRUE(j->BitBtn1->isEnabled());
}

TEST_F(JanelaPagParcial, ReciboGraficoEmPdfArquivado)
{
    // Together with IMPGRAFICA = 'S' these settings switch from the text receipt to the graphic
    // one and have it archived as a PDF.
    executar(QStringLiteral("UPDATE TBOPCOESGERAIS SET EXTRATOCUPON = 'N', SALVAR_RECIBO = 'S'"));
    executar(QStringLiteral("UPDATE TBOPCOES SET IMPGRAFICA = 'S'"));
    auto j = abrir();
    QStringList arquivados;
    // Replaces the archiving step with a recorder. The four values are appended flat, so the
    // expected list must keep the order name, path, customer, amount.
    j->arquivarRecibo = [&](const QString &r, const QString &a, const QString &c, Decimal v) {
        arquivados << r << a << c << v.texto();
        return true;
    };
    j->ceVp->setText(QStringLiteral("175"));
    j->BitBtn1Click();
    RoteiroModal mensagens(pontoMostrarMensagem);
    // One answer is enough: this test does not turn on PERGUNTARECIBO, so only the confirmation
    // itself is asked.
    mensagens.responder(mrSim);
    RoteiroModal previa(pontoVisualizarRelatorio);
    previa.semprePadrao(1);
    j->btRecebeClick();
    ASSERT_TRUE(j->resultado().confirmado());
    EXPECT_EQ(j->saida().tipo, SaidaRecibo::Tipo::Grafico);
    EXPECT_EQ(previa.chamadas().size(), 1u);
    const QString nome = QStringLiteral("20240315102030_00000001M.pdf");
    // The pdf folder is the REC_PASTA_PATH set in SetUp, and the file must really exist there,
    // because the recorder only notes the path it is given.
    const QString caminho = pasta.filePath(QStringLiteral("pdf/")) + nome;
    EXPECT_EQ(arquivados, (QStringList{nome, caminho, Ana, QStringLiteral("175.00")}));
    EXPECT_TRUE(QFile::exists(caminho));
}
