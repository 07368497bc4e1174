/*
 * Tests debt collection and the reversal of payments against the database's own procedures and
 * tables. Cobranca supplies the customers, today's date and a query-to-text helper; its tests
 * insert instalments at chosen distances from today and compare what the procedures list, total
 * and mark. Estorno builds on it with one paid instalment, which its tests read first and then
 * reverse. What was read is handed back to the reversal, so a stale reading can be told from the
 * row's present state, and the tests check the instalment and the cash box together.
 */
#include "BaseRecebimento.h"
#include "credit/regras/Cobranca.h"
#include "credit/regras/EstornoParcela.h"
#include "support/BancoTeste.h"
#include "support/Decimais.h"

// Does not fix the clock: due dates are set relative to hoje, so the expected delays and interest
// hold on whatever day the tests run.
class Cobranca : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        // Registers the two customers and sets JUROSDIARIO to 0.33, the daily rate behind the
        // interest figures below.
        apoio::prepararBase(*db);
        hoje = QDate::currentDate(); // the procedures value at the database's date
    }
    QStringList linhas(const QString &sql)
    {
        QStringList r;
        fb::Transacao t(*db, fb::OpcoesTransacao::leitura());
        fb::Comando c(t, sql);
        c.executar();
        while (c.proximo()) {
            // Values are trimmed because fixed-width columns come padded with blanks, which would
            // break the comparisons.
            QStringList campos;
            for (int i = 0; i < c.colunas(); ++i)
                campos << c.campo(i).texto().trimmed();
            r << campos.join(QLatin1Char('|'));
        }
        return r;
    }
    QDate hoje;
};

TEST_F(Cobranca, AtrasadosSoAsAbertasVencidasAntesDaData)
{
    // One instalment for each case: a day late, due today, late and already marked, late but paid.
    // Only the first and the third may be listed, since the due date must lie before the given
    // date and the instalment must be open.
    apoio::inserirParcela(*db, QStringLiteral("00000010"), QStringLiteral("00000001"), "100.00", hoje.addDays(-1));
    apoio::inserirParcela(*db, QStringLiteral("00000011"), QStringLiteral("00000001"), "50.00", hoje);
    apoio::inserirParcela(*db, QStringLiteral("00000012"), QStringLiteral("00000002"), "80.00", hoje.addDays(-10), QStringLiteral("S"));
    apoio::inserirParcela(*db, QStringLiteral("00000013"), QStringLiteral("00000002"), "70.00", hoje.addDays(-5));
    executar(QStringLiteral("UPDATE TBCREDIARIO SET PAGO = 'S' WHERE COD = '00000013'"));

    fb::Transacao t(*db, fb::OpcoesTransacao::leitura());
    // The order is needed because the rows are checked one after another.
    fb::Comando c(t, QStringLiteral("select * from PCATRASADOS(:dt) order by CD"));
    c.definir(QStringLiteral("dt"), hoje);
    c.executar();
    ASSERT_TRUE(c.proximo());
    EXPECT_EQ(c[QStringLiteral("CD")].texto(), QStringLiteral("00000010"));
    EXPECT_EQ(c[QStringLiteral("ATS")].inteiro(), 1);
    EXPECT_EQ(c[QStringLiteral("NOME")].texto(), QStringLiteral("ANA MARIA"));
    EXPECT_EQ(c[QStringLiteral("STATUS")].texto(), QStringLiteral("N"));
    // 100.00 x 1 day x 0.33% = 0.33, as the credit console values it.
    EXPECT_EQ(c[QStringLiteral("JUROS")].decimal(), dec("0.33"));
    EXPECT_EQ(c[QStringLiteral("VCJ")].decimal(), dec("100.33"));
    ASSERT_TRUE(c.proximo());
    EXPECT_EQ(c[QStringLiteral("CD")].texto(), QStringLiteral("00000012"));
    EXPECT_EQ(c[QStringLiteral("ATS")].inteiro(), 10);
    EXPECT_EQ(c[QStringLiteral("STATUS")].texto(), QStringLiteral("S"));
    // Compared with the credit console's procedure so that both value a debt alike: 80.00 x 10 x
    // 0.33% = 2.64, giving 82.64.
    EXPECT_EQ(c[QStringLiteral("VCJ")].decimal(),
              apoio::linhaCrediario(*db, QStringLiteral("00000002"), QStringLiteral("00000012"), hoje)->vcj);
    EXPECT_FALSE(c.proximo());
}

TEST_F(Cobranca, DevedoresUmaLinhaPorClienteComJurosEMaiorAtraso)
{
    // FONE is empty, so the expected TEL is the CEL number; the other customer has a FONE and
    // shows that.
    executar(QStringLiteral("UPDATE TBCLIENTES SET FONE = '', CEL = '11999990000', BAIRRO = 'CENTRO' WHERE COD = '00000001'"));
    executar(QStringLiteral("UPDATE TBCLIENTES SET FONE = '1133334444' WHERE COD = '00000002'"));
    // With the next instalment this makes 150.00 + 0.33 + 4.95 = 155.28 for CORRIGIDO, and N is
    // the longer of the two delays, 30 and not 1.
    apoio::inserirParcela(*db, QStringLiteral("00000010"), QStringLiteral("00000001"), "100.00", hoje.addDays(-1));
    apoio::inserirParcela(*db, QStringLiteral("00000011"), QStringLiteral("00000001"), "50.00", hoje.addDays(-30));
    // Not yet due, so it stays out of the totals, even in the second query, whose period reaches
    // five days ahead.
    apoio::inserirParcela(*db, QStringLiteral("00000012"), QStringLiteral("00000001"), "40.00", hoje.addDays(3));
    // 20.00 x 2 x 0.33% = 0.132, rounded to 0.13, hence 20.13.
    apoio::inserirParcela(*db, QStringLiteral("00000013"), QStringLiteral("00000002"), "20.00", hoje.addDays(-2));

    // 100.00 x 1 x 0.33% = 0.33; 50.00 x 30 x 0.33% = 4.95.
    EXPECT_EQ(linhas(QStringLiteral("select CLI, TEL, TOTAL, CORRIGIDO, N from PCDEVEDORESTOTAL order by CLI")),
              (QStringList{QStringLiteral("00000001|11999990000|150.00|155.28|30"),
                           QStringLiteral("00000002|1133334444|20.00|20.13|2")}));
    // Only the instalments due in the period count.
    fb::Transacao t(*db, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("select CLI, TOTAL, N from PCDEVEDORESPERIODO(:DI,:DF) order by CLI"));
    // The period starts five days back, so Ana's instalment of 30 days ago drops out: TOTAL falls
    // to 100.00 and N to 1, the delay of the one that remains.
    c.definir(QStringLiteral("DI"), hoje.addDays(-5));
    c.definir(QStringLiteral("DF"), hoje.addDays(5));
    c.executar();
    ASSERT_TRUE(c.proximo());
    EXPECT_EQ(c[QStringLiteral("TOTAL")].decimal(), dec("100.00"));
    EXPECT_EQ(c[QStringLiteral("N")].inteiro(), 1);
    ASSERT_TRUE(c.proximo());
    EXPECT_EQ(c[QStringLiteral("CLI")].texto(), QStringLiteral("00000002"));
    EXPECT_FALSE(c.proximo());
}

TEST_F(Cobranca, ListaDeCobrancaSemRepetirEComOsTotaisDasCartas)
{
    apoio::inserirParcela(*db, QStringLiteral("00000010"), QStringLiteral("00000001"), "100.00", hoje.addDays(-1));
    apoio::inserirParcela(*db, QStringLiteral("00000011"), QStringLiteral("00000001"), "50.00", hoje.addDays(-30));
    // Open but not overdue: it counts in TOTAL (190.00) and ABERTAS (3), but not in ATRASADO
    // (150.00) or VENCIDAS (2).
    apoio::inserirParcela(*db, QStringLiteral("00000012"), QStringLiteral("00000001"), "40.00", hoje.addDays(3));

    // The result is the number of customers added: a code repeated in the request counts once, and
    // one already on the list adds nothing.
    EXPECT_EQ(adicionarACobranca(*db, {QStringLiteral("00000001"), QStringLiteral("00000001"), QStringLiteral("00000002")}), 2);
    EXPECT_EQ(adicionarACobranca(*db, {QStringLiteral("00000001")}), 0);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from TBCOBRANCA")), QStringLiteral("2"));

    // The customer without open instalments gets no letter.
    EXPECT_EQ(linhas(QStringLiteral("select CLI, TOTAL, ABERTAS, VENCIDAS, ATRASADO, COMJUROS, TXJUROS from PC_COBRANCA")),
              QStringList{QStringLiteral("00000001|190.00|3|2|150.00|N|0.33")});
    // Of the three due dates the letter shows yesterday's: neither the oldest, 30 days back, nor
    // the one still to come.
    EXPECT_EQ(valor(QStringLiteral("select MVENC from PC_COBRANCA")), hoje.addDays(-1).toString(QStringLiteral("dd/MM/yyyy")));

    esvaziarListaCobranca(*db);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from TBCOBRANCA")), QStringLiteral("0"));
}

TEST_F(Cobranca, NegativarSoParcelaAbertaENaoListada)
{
    // The three share customer, value and due date, so only NEGATIVADO and PAGO can explain the
    // different results.
    apoio::inserirParcela(*db, QStringLiteral("00000010"), QStringLiteral("00000001"), "100.00", hoje.addDays(-70));
    apoio::inserirParcela(*db, QStringLiteral("00000011"), QStringLiteral("00000001"), "100.00", hoje.addDays(-70), QStringLiteral("S"));
    apoio::inserirParcela(*db, QStringLiteral("00000012"), QStringLiteral("00000001"), "100.00", hoje.addDays(-70));
    // Paid on another station after the list was read.
    executar(QStringLiteral("UPDATE TBCREDIARIO SET PAGO = 'S' WHERE COD = '00000012'"));

    EXPECT_EQ(negativar(*db, QStringLiteral("00000010")), ResultadoNegativar::Negativada);
    EXPECT_EQ(negativar(*db, QStringLiteral("00000011")), ResultadoNegativar::JaNegativada);
    EXPECT_EQ(negativar(*db, QStringLiteral("00000012")), ResultadoNegativar::NaoEmAberto);
    // The flags are joined in order of code: the first is now marked, the second was already, and
    // the paid one keeps its 'N' because the call was refused.
    EXPECT_EQ(valor(QStringLiteral("select list(NEGATIVADO, '') from (select NEGATIVADO from TBCREDIARIO order by COD)")),
              QStringLiteral("SSN"));
}

// Adds instalment 00002202 of 120.00, paid in full, as the starting point of the reversal tests.
class Estorno : public Cobranca {
protected:
    // Fixes the customer's name, cash box and last code, so that a test varies only the instalment
    // as it was read.
    ResultadoEstornoParcela manutencao(const ParcelaPaga &lida)
    {
        return estornarManutencao(*db, lida, QStringLiteral("ANA MARIA"), QStringLiteral("001"), QStringLiteral("00000007"));
    }

    void SetUp() override
    {
        // Must run first: it sets hoje and registers the customer used below.
        Cobranca::SetUp();
        // inserirParcela writes open instalments only, so the payment is added by the update that
        // follows.
        apoio::inserirParcela(*db, QStringLiteral("00002202"), QStringLiteral("00000001"), "120.00", hoje.addDays(-5));
        executar(QStringLiteral("UPDATE TBCREDIARIO SET PAGO = 'S', VALORPAGO = 120, DATAPAGAMENTO = '2024-03-01' "
                                "WHERE COD = '00002202'"));
    }
};

TEST_F(Estorno, PorCodigoDebitaOCaixaEReabreAParcela)
{
    // A typed code is filled with zeros on the left to the eight digits stored in the table.
    EXPECT_EQ(codigoEstorno(QStringLiteral("2202")), QStringLiteral("00002202"));
    EXPECT_FALSE(buscarParcelaPaga(*db, QStringLiteral("00009999")));
    // p keeps the instalment as read before the reversal and is used again further down, where it
    // is out of date.
    const auto p = buscarParcelaPaga(*db, codigoEstorno(QStringLiteral("2202")));
    ASSERT_TRUE(p);

    EXPECT_EQ(estornarPorCodigo(*db, *p, QStringLiteral("001"), QStringLiteral("00000007")),
              ResultadoEstornoParcela::Estornada);
    // Reopening sets PAGO to 'N' and the paid value to zero but leaves the payment date as it was.
    EXPECT_EQ(linhas(QStringLiteral("select PAGO, VALORPAGO, DATAPAGAMENTO from TBCREDIARIO where COD = '00002202'")),
              QStringList{QStringLiteral("N|0.000|01/03/2024")});
    // The cash box is debited with the 120.00 that had been paid.
    EXPECT_EQ(linhas(QStringLiteral("select DESCRICAO, TIPO, CONTA, VALOR, VENDA from TBCAIXA")),
              QStringList{QStringLiteral("ESTORNO CNT - 00002202|DINHEIRO|DEBITO|120.000|N")});
    // No receipt: no copy of the instalment, no part payment.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from TBCREDIARIO_EST")), QStringLiteral("0"));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from TBPARCIALDETS")), QStringLiteral("0"));

    // The second station read the same instalment: nothing is debited twice.
    EXPECT_EQ(estornarPorCodigo(*db, *p, QStringLiteral("001"), QStringLiteral("00000007")),
              ResultadoEstornoParcela::NaoEncontrada);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from TBCAIXA")), QStringLiteral("1"));
    EXPECT_FALSE(buscarParcelaPaga(*db, QStringLiteral("00002202")));
}

TEST_F(Estorno, CaixaQueFalhaDeixaAParcelaPaga)
{
    const auto p = buscarParcelaPaga(*db, QStringLiteral("00002202"));
    ASSERT_TRUE(p);
    executar(QStringLiteral("CREATE EXCEPTION EX_TESTE 'caixa fechado'"));
    // Makes an insert into TBCAIXA fail, so the reversal breaks at its cash-box step.
    executar(QStringLiteral("CREATE TRIGGER TG_TESTE FOR TBCAIXA BEFORE INSERT AS BEGIN EXCEPTION EX_TESTE; END"));
    EXPECT_THROW(estornarPorCodigo(*db, *p, QStringLiteral("001"), QStringLiteral("00000007")), fb::Erro);
    // Reopening the instalment and debiting the cash box stand or fall together: after the error
    // the instalment still reads as paid with 120.00.
    EXPECT_EQ(linhas(QStringLiteral("select PAGO, VALORPAGO from TBCREDIARIO where COD = '00002202'")),
              QStringList{QStringLiteral("S|120.000")});
    EXPECT_EQ(valor(QStringLiteral("select count(*) from TBCAIXA")), QStringLiteral("0"));
}

TEST_F(Estorno, ManutencaoPagamentoInteiroEParcial)
{
    // One reversal: the instalment's state and part payments before it, and what must be left
    // after it.
    struct Caso {
        const char *nome;
        const char *parcela; // SET list of TBCREDIARIO
        const char *detalhes; // VALORANTES, VAL_VAL_ANTES of the part payments, oldest first
        const char *depois;  // PAGO|PARCIAL|VALOR|VALORPAGO|VALOR_ANTES|BAIXAS
        // Rows left in TBPARCIALDETS. Reversing a part payment removes its own row, so two leave
        // one and one leaves none.
        int detalhesDepois;
    };
    // In "dois parciais" the newest detail, 70,100, is undone: VALOR goes from 50 back to 70,
    // VALOR_ANTES becomes 100, and BAIXAS drops from 2 to 1. In "um parcial" the detail 100,NULL
    // brings VALOR back to 100; with no earlier value left, PARCIAL returns to 'N' and BAIXAS to
    // 0. A full payment keeps VALOR, and PARCIAL ends as 'S' only where a part payment came before
    // it.
    const Caso casos[] = {
        {"inteiro sem parcial antes", "PAGO = 'S', PARCIAL = 'N', VALOR = 100, VALORPAGO = 100, VALOR_ANTES = NULL, BAIXAS = 0",
         "", "N|N|100.000|0.000||0", 0},
        {"inteiro depois de um parcial", "PAGO = 'S', PARCIAL = 'N', VALOR = 70, VALORPAGO = 30, VALOR_ANTES = 100, BAIXAS = 1",
         "", "N|S|70.000|70.000|100.000|1", 0},
        {"dois parciais", "PAGO = 'N', PARCIAL = 'S', VALOR = 50, VALORPAGO = 20, VALOR_ANTES = 70, BAIXAS = 2",
         "100,NULL;70,100", "N|S|70.000|70.000|100.000|1", 1},
        {"um parcial", "PAGO = 'N', PARCIAL = 'S', VALOR = 70, VALORPAGO = 30, VALOR_ANTES = 100, BAIXAS = 1",
         "100,NULL", "N|N|100.000|100.000||0", 0},
    };
    for (const Caso &caso : casos) {
        // Adds the case's name to failure messages, since the cases share the same assertions.
        SCOPED_TRACE(caso.nome);
        // The cases share one instalment, so details left by the previous one are removed. TBCAIXA
        // is not emptied: its rows pile up and are compared after the loop, in the order of the
        // cases.
        executar(QStringLiteral("DELETE FROM TBPARCIALDETS"));
        executar(QStringLiteral("UPDATE TBCREDIARIO SET %1 WHERE COD = '00002202'").arg(QString::fromLatin1(caso.parcela)));
        // Each part between semicolons fills the last two columns, so "70,100" gives VALORANTES 70
        // and VAL_VAL_ANTES 100; SkipEmptyParts makes an empty text insert nothing. The rows share
        // one date, which therefore cannot tell the newer from the older.
        for (const QString &d : QString::fromLatin1(caso.detalhes).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            executar(QStringLiteral("INSERT INTO TBPARCIALDETS (CONTA, DATA, VALOR, VALORANTES, VAL_VAL_ANTES) "
                                    "VALUES ('00002202', CURRENT_DATE, 30, %1)").arg(d));
        // Read once and passed twice: it matches the row at the first reversal and no longer does
        // at the second.
        const auto lida = lerParcelaEstorno(*db, QStringLiteral("00002202"));
        ASSERT_TRUE(lida);
        EXPECT_EQ(manutencao(*lida), ResultadoEstornoParcela::Estornada);
        EXPECT_EQ(linhas(QStringLiteral("select PAGO, PARCIAL, VALOR, VALORPAGO, VALOR_ANTES, BAIXAS from TBCREDIARIO "
                                        "where COD = '00002202'")),
                  QStringList{QString::fromLatin1(caso.depois)});
        EXPECT_EQ(valor(QStringLiteral("select count(*) from TBPARCIALDETS")).toInt(), caso.detalhesDepois);
        // Changed meanwhile (here: by this very reversal): refused.
        EXPECT_NE(manutencao(*lida), ResultadoEstornoParcela::Estornada);
    }
    // No receipt of the program behind them: each gives back the instalment's VALORPAGO.
    EXPECT_EQ(valor(QStringLiteral("select list(DESCRICAO || '|' || TIPO || '|' || CONTA || '|' || VALOR, ';') "
                                   "from (select * from TBCAIXA order by COD)")),
              QStringLiteral("ESTORNO CNT - ANA MARIA|DINHEIRO|DEBITO|100.000;ESTORNO CNT - ANA MARIA|DINHEIRO|DEBITO|30.000;"
                             "ESTORNO CNT - ANA MARIA|DINHEIRO|DEBITO|20.000;ESTORNO CNT - ANA MARIA|DINHEIRO|DEBITO|30.000"));
    EXPECT_EQ(valor(QStringLiteral("select count(*) from TBCREDIARIO_EST")), QStringLiteral("0"));
}

TEST_F(Estorno, ManutencaoParcialSemDetalhesNaoMexe)
{
    // Marked as partly paid but without a row in TBPARCIALDETS, so there is no earlier value to go
    // back to: the reversal answers SemParcial and leaves both amounts alone.
    executar(QStringLiteral("UPDATE TBCREDIARIO SET PAGO = 'N', PARCIAL = 'S', VALOR = 70, VALORPAGO = 30, BAIXAS = 1 "
                            "WHERE COD = '00002202'"));
    const auto lida = lerParcelaEstorno(*db, QStringLiteral("00002202"));
    EXPECT_EQ(manutencao(*lida), ResultadoEstornoParcela::SemParcial);
    EXPECT_EQ(linhas(QStringLiteral("select VALOR, VALORPAGO from TBCREDIARIO where COD = '00002202'")),
              QStringList{QStringLiteral("70.000|30.000")});
}
