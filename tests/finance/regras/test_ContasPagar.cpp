/*
 * Follows bills to pay from the typed form to the database. The first tests need no connection:
 * they turn a typed expense into instalments or a refusal, and check the SQL and the captions
 * chosen by the filter mask. The others save, total, pay, edit and remove bills through the
 * fixture's connection, some of them first generating the rows with the same function. A bill's
 * PAGO column decides what may happen to it: N is open, S is paid and E is removed, and changes
 * are accepted just while it is N.
 */
#include "finance/regras/ContasPagar.h"
#include "shell/regras/ValorDigitado.h"
#include "support/BancoTeste.h"

#include <gtest/gtest.h>

namespace {

// The text needs a decimal point and must be a valid number, since the optional result is
// dereferenced unchecked. Amounts typed in the form use a comma and go through valorDigitado
// instead.
Decimal dinheiro(const char *texto) { return *Decimal::deTexto(QString::fromLatin1(texto)); }

// Fills a form that is valid except for what the caller changes. Values stay as typed text, with a
// decimal comma and day/month/year dates, because parsing them is part of what gerarContasPagar
// does.
DespesaDigitada despesa(const QString &valor, const QString &parcelas, const QString &vencimento,
                        bool manterDia = false, const QString &periodo = QStringLiteral("30"))
{
    DespesaDigitada d;
    d.FORNECEDOR = QStringLiteral("00000015");
    d.TIPO = QStringLiteral("00000002");
    d.CCUSTO = QStringLiteral("00000003");
    d.CSALDO = QStringLiteral("00000004");
    d.TIPODOC = QStringLiteral("BOLETO");
    d.HISTORICO = QStringLiteral("ALUGUEL DA LOJA");
    d.NPARCELAS = parcelas;
    d.PERIODO = periodo;
    d.VALOR = valor;
    d.emissao = QStringLiteral("05/01/2026");
    d.vencimento = vencimento;
    d.manterDia = manterDia;
    return d;
}

class ContasPagarBanco : public BancoTeste {
protected:
    // One open bill with the given code, value and due date.
    void conta(const QString &cod, const QString &valor, const QString &vencimento, const QString &tipo = "BOLETO",
               const QString &fornecedor = "00000015", const QString &pago = "N")
    {
        // Columns not listed here, such as HISTORICO, stay unset. valor is placed without quotes,
        // so it needs a decimal point.
        executar(QStringLiteral("INSERT INTO TBCONTASPAGAR (COD, TIPO, VALOR, VENCIMENTO, FORNECEDOR, PAGO) "
                                "VALUES ('%1', '%2', %3, '%4', '%5', '%6')")
                     .arg(cod, tipo, valor, vencimento, fornecedor, pago));
    }
};

} // namespace

// Cents on the first instalment, labels counted from zero, both due-date rules.
TEST(GerarContasPagar, InstalmentsOfTheExamples)
{
    struct Caso {
        const char *nome;
        DespesaDigitada entrada;
        std::vector<const char *> valores;
        std::vector<QDate> vencimentos;
        std::vector<const char *> rotulos;
    };
    // 100,00 in 3 gives 33.33 three times, or 99.99, and the missing cent makes the first 33.34.
    // Thirty days after 10 January is 9 February, then 11 March. With manterDia the period of 30
    // is ignored: counting days from 15 December would give 14 January, while the expected date is
    // the 15th.
    const std::vector<Caso> casos = {
        {"100 em 3 a cada 30 dias", despesa("100,00", "3", "10/01/2026"),
         {"33.34", "33.33", "33.33"},
         {QDate(2026, 1, 10), QDate(2026, 2, 9), QDate(2026, 3, 11)},
         {"000/003", "001/003", "002/003"}},
        {"mesmo dia do mes, virando o ano", despesa("400", "4", "15/11/2026", true),
         {"100.00", "100.00", "100.00", "100.00"},
         {QDate(2026, 11, 15), QDate(2026, 12, 15), QDate(2027, 1, 15), QDate(2027, 2, 15)},
         {"000/004", "001/004", "002/004", "003/004"}},
        {"uma parcela", despesa("1.234,56", "1", "28/02/2026"), {"1234.56"}, {QDate(2026, 2, 28)}, {"000/001"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const auto r = gerarContasPagar(c.entrada);
        // The result is either the instalments or a refusal; asserting the kind first keeps
        // std::get from throwing.
        ASSERT_TRUE(std::holds_alternative<std::vector<ContaPagar>>(r));
        const auto &p = std::get<std::vector<ContaPagar>>(r);
        // The sizes must agree before the loop, which indexes the expected lists by the position
        // of the instalment.
        ASSERT_EQ(p.size(), c.valores.size());
        Decimal soma;
        for (size_t i = 0; i < p.size(); ++i) {
            EXPECT_EQ(p[i].VALOR, dinheiro(c.valores[i])) << i;
            EXPECT_EQ(p[i].VENCIMENTO, c.vencimentos[i]) << i;
            EXPECT_EQ(p[i].PARCELA, QString::fromLatin1(c.rotulos[i])) << i;
            EXPECT_EQ(p[i].DATA, QDate(2026, 1, 5));
            EXPECT_EQ(p[i].TIPO, "BOLETO");
            EXPECT_EQ(p[i].TDESPESA, "00000002");
            EXPECT_EQ(p[i].FORNECEDOR, "00000015");
            EXPECT_EQ(p[i].PAGO, "N");
            soma += p[i].VALOR;
        }
        // Whatever the rounding, the instalments must add up to the amount typed, here parsed
        // again from the form's own text.
        EXPECT_EQ(soma, *valorDigitado(c.entrada.VALOR));
    }
}

// Refusals name the field and say why; nothing is generated.
TEST(GerarContasPagar, RefusedEntries)
{
    struct Caso {
        const char *nome;
        DespesaDigitada entrada;
        CampoDespesa campo;
        QString mensagem;
        bool atencao;
    };
    DespesaDigitada semEmissao = despesa("100", "1", "10/01/2026");
    // A masked date field left blank still holds its slashes, so an empty date does not arrive as
    // an empty string.
    semEmissao.emissao = QStringLiteral("  /  /    ");
    // 0,009 is above zero but below one cent, and is refused just as zero is. Keeping the day from
    // 31/01 would need 31 February for the second instalment, so the entry is refused on the due
    // date although that date itself is valid. The period of 0 is tried with two instalments,
    // where the gap between due dates matters.
    const std::vector<Caso> casos = {
        {"sem emissao", semEmissao, CampoDespesa::Emissao, MensagensDespesa::InformeEmissao, true},
        {"vencimento impossivel", despesa("100", "1", "31/02/2026"), CampoDespesa::Vencimento,
         MensagensDespesa::InformeVencimento, true},
        {"valor zero", despesa("0,00", "1", "10/01/2026"), CampoDespesa::Valor, MensagensDespesa::ValorZero, false},
        {"valor abaixo de um centavo", despesa("0,009", "1", "10/01/2026"), CampoDespesa::Valor,
         MensagensDespesa::ValorZero, false},
        {"valor negativo", despesa("-5", "1", "10/01/2026"), CampoDespesa::Valor, MensagensDespesa::ValorZero, false},
        {"nenhuma parcela", despesa("100", "0", "10/01/2026"), CampoDespesa::Parcelas, MensagensDespesa::ParcelasZero,
         false},
        {"periodo zero", despesa("100", "2", "10/01/2026", false, "0"), CampoDespesa::Periodo,
         MensagensDespesa::PeriodoZero, false},
        {"31/01 mantendo o dia", despesa("100", "2", "31/01/2026", true), CampoDespesa::Vencimento,
         MensagensDespesa::ErroParcelas, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const auto r = gerarContasPagar(c.entrada);
        ASSERT_TRUE(std::holds_alternative<FalhaDespesa>(r));
        const FalhaDespesa &f = std::get<FalhaDespesa>(r);
        EXPECT_EQ(f.campo, c.campo);
        EXPECT_EQ(f.atencao, c.atencao);
        // A message can stand on either line of the refusal, so both are accepted.
        EXPECT_TRUE(f.linha1 == c.mensagem || f.linha2 == c.mensagem) << f.linha1.toStdString();
    }
}

// The mask is a sum of bits: 1 filters by document type, 2 by due date and 4 by supplier. Mask 7
// therefore carries all three conditions, and mask 0 leaves just the PAGO test.
TEST(GerarContasPagar, TextsOfTheListsFollowTheMask)
{
    EXPECT_EQ(sqlListaContas(SituacaoConta::Abertas, 0),
              "SELECT COD, DOCUMENTO, PARCELA, TIPO, HISTORICO, DATA, VENCIMENTO, VALOR FROM TBCONTASPAGAR "
              "WHERE PAGO = 'N'\nORDER BY VENCIMENTO");
    EXPECT_EQ(sqlTotalContas(SituacaoConta::Pagas, 7),
              "SELECT SUM(VALOR) FROM TBCONTASPAGAR WHERE PAGO = 'S' AND TIPO = :TD AND VENCIMENTO BETWEEN :DI AND "
              ":DF AND FORNECEDOR = :FRN");
    // The fields are filled once and remain filled for every mask; a value whose bit is off must
    // not appear in the caption.
    FiltrosContas f;
    f.tipo = QStringLiteral("CHEQUE");
    f.inicio = QDate(2026, 1, 1);
    f.fim = QDate(2026, 1, 31);
    f.nomeFornecedor = QStringLiteral("ATACADAO");
    // The position in this list is the mask: entry 5 is 1 + 4, type and supplier. With all three
    // the caption switches to the shorter "Doc tipo".
    const QStringList esperados = {
        "Todas as contas a pagar",
        "Documentos tipo CHEQUE",
        "Vencimento entre 01/01/2026 e 31/01/2026",
        "Documentos tipo CHEQUE e vencimento entre 01/01/2026 e 31/01/2026",
        "Fornecedor ATACADAO",
        "Documentos tipo CHEQUE e Fornecedor ATACADAO",
        "Fornecedor ATACADAO e vencimento entre 01/01/2026 e 31/01/2026",
        "Doc tipo CHEQUE, Fornecedor ATACADAO e vencimento entre 01/01/2026 e 31/01/2026",
    };
    for (int m = 0; m < 8; ++m) {
        f.mascara = m;
        EXPECT_EQ(textoFiltroContas(SituacaoConta::Abertas, f), esperados[m]) << m;
    }
    f.mascara = 0;
    EXPECT_EQ(textoFiltroContas(SituacaoConta::Pagas, f), "Todas as contas pagas");
}

// The codes are drawn while saving and written back into the caller's vector, so r can be checked
// without reading the table.
TEST_F(ContasPagarBanco, SavingDrawsACodeForEachInstalmentInOneTransaction)
{
    auto r = std::get<std::vector<ContaPagar>>(gerarContasPagar(despesa("100,00", "3", "10/01/2026")));
    // Just the middle row gets a document number, which shows that each instalment is saved with
    // its own values and not with those of the first.
    r[1].DOCUMENTO = QStringLiteral("NF 123");
    gravarContasPagar(*db, r);
    EXPECT_EQ(r[0].COD, "00000001");
    EXPECT_EQ(r[2].COD, "00000003");
    // The inner select fixes the order before LIST joins the rows. An empty document is shown as
    // '-', because joining a null would make the whole row's text null.
    EXPECT_EQ(valor("select list(trim(cod) || ':' || valor || ':' || parcela || ':' || coalesce(trim(documento), '-'), ' ') "
                    "from (select * from TBCONTASPAGAR order by cod)"),
              "00000001:33.340:000/003:- 00000002:33.330:001/003:NF 123 00000003:33.330:002/003:-");
    const auto lida = lerContaPagar(*db, QStringLiteral("00000002"));
    ASSERT_TRUE(lida);
    EXPECT_EQ(lida->HISTORICO, "ALUGUEL DA LOJA");
    EXPECT_EQ(lida->CSALDO, "00000004");
    EXPECT_EQ(lida->VENCIMENTO, QDate(2026, 2, 9));
}

// The code of the third instalment is occupied beforehand. The generator has drawn nothing yet, so
// saving takes 00000001 and 00000002 and then collides on 00000003.
TEST_F(ContasPagarBanco, AFailureOnTheThirdRowLeavesNothing)
{
    conta(QStringLiteral("00000003"), QStringLiteral("1"), QStringLiteral("2026-01-01"));
    auto r = std::get<std::vector<ContaPagar>>(gerarContasPagar(despesa("90", "3", "10/01/2026")));
    EXPECT_THROW(gravarContasPagar(*db, r), fb::ErroChaveDuplicada);
    // The one row left is the bill inserted at the start; the two instalments already written were
    // rolled back.
    EXPECT_EQ(valor("select count(*) from TBCONTASPAGAR"), "1");
    EXPECT_TRUE(r[0].COD.isEmpty()); // the rows stay as generated, for another try
}

// Overdue is strictly before today in every mask; the lists and totals read what the mask says.
TEST_F(ContasPagarBanco, TotalsAndOverdueInEveryMask)
{
    const QDate hoje(2026, 3, 10);
    // Amounts double from bill to bill, so each total identifies its rows. Open bills give 10 + 20
    // + 40 + 80 = 150, and those due before today 10 + 80 = 90. The paid 160 and the removed 320
    // also have past due dates but must stay out of both.
    conta("00000001", "10", "2026-03-09");                         // yesterday
    conta("00000002", "20", "2026-03-10");                         // today
    conta("00000003", "40", "2026-03-20", "CHEQUE");
    conta("00000004", "80", "2026-03-05", "BOLETO", "00000099");
    conta("00000005", "160", "2026-03-01", "BOLETO", "00000015", "S");
    conta("00000006", "320", "2026-03-01", "BOLETO", "00000015", "E");
    FiltrosContas f;
    f.tipo = QStringLiteral("BOLETO");
    f.inicio = QDate(2026, 3, 1);
    f.fim = QDate(2026, 3, 15);
    f.fornecedor = QStringLiteral("00000015");
    struct Esperado {
        const char *total;
        const char *vencidas;
    };
    // Indexed by mask. Mask 1 drops the CHEQUE of 40, giving 110; mask 2 drops the same bill
    // because the 20th lies after the period; mask 4 drops the 80 of the other supplier, giving
    // 70; masks 5 to 7 drop both and give 30.
    const Esperado esperados[8] = {{"150", "90"}, {"110", "90"}, {"110", "90"}, {"110", "90"},
                                   {"70", "10"},  {"30", "10"},  {"30", "10"},  {"30", "10"}};
    for (int m = 0; m < 8; ++m) {
        f.mascara = m;
        // One set of parameters serves both queries in every mask; today's date is included for
        // the overdue total.
        const QVariantHash p = parametrosContas(f, hoje);
        EXPECT_EQ(somarContas(*db, sqlTotalContas(SituacaoConta::Abertas, m), p), dinheiro(esperados[m].total)) << m;
        EXPECT_EQ(somarContas(*db, sqlTotalVencidas(m), p), dinheiro(esperados[m].vencidas)) << m;
    }
    f.mascara = 0;
    EXPECT_EQ(somarContas(*db, sqlTotalContas(SituacaoConta::Pagas, 0), parametrosContas(f, hoje)), dinheiro("160"));
    // No bill has this type. SUM over no rows is null, which comes back as an empty optional and
    // not as zero, so callers must handle that case.
    f.mascara = FiltroContas::Tipo;
    f.tipo = QStringLiteral("DUPLICATA");
    EXPECT_FALSE(somarContas(*db, sqlTotalContas(SituacaoConta::Abertas, f.mascara), parametrosContas(f, hoje)));
}

TEST_F(ContasPagarBanco, PaymentWritesOnlyAnOpenBill)
{
    conta("00000001", "100", "2026-03-09");
    ContaPagar c = *lerContaPagar(*db, "00000001");
    c.PAGAMENTO = QDate(2026, 3, 10);
    c.VALORPAGO = dinheiro("105.00");
    c.DOCUMENTO = QStringLiteral("BOLETO 77");
    // Paying also fills VARIACAO in the object passed in: 105.00 paid less the value of 100 is 5.
    pagarConta(*db, c);
    EXPECT_EQ(*c.VARIACAO, dinheiro("5"));
    EXPECT_EQ(valor("select trim(pago) || ' ' || pagamento || ' ' || valorpago || ' ' || variacao || ' ' || trim(documento) "
                    "from TBCONTASPAGAR"),
              "S 2026-03-10 105.000 5.000 BOLETO 77");

    // A second workstation that read the same bill while it was open is refused; the first payment stays.
    auto outra = novaConexao();
    // The copy is set back to N to act as data read before the payment. The refusal must therefore
    // come from the row in the database, not from the PAGO the caller holds.
    ContaPagar d = c;
    d.PAGO = QStringLiteral("N");
    d.PAGAMENTO = QDate(2026, 3, 11);
    d.VALORPAGO = dinheiro("100");
    EXPECT_THROW(pagarConta(*outra, d), ErroContaFechada);
    // Editing and removal obey the same rule as payment: once the bill is closed, each throws
    // ErroContaFechada.
    EXPECT_THROW(alterarContaPagar(*outra, d), ErroContaFechada);
    EXPECT_THROW(excluirContaPagar(*outra, d.COD), ErroContaFechada);
    EXPECT_EQ(valor("select trim(pago) || ' ' || pagamento || ' ' || valorpago from TBCONTASPAGAR"),
              "S 2026-03-10 105.000");
}

TEST_F(ContasPagarBanco, EditingAndRemovalOfAnOpenBill)
{
    conta("00000001", "100", "2026-03-09");
    ContaPagar c = *lerContaPagar(*db, "00000001");
    c.VENCIMENTO = QDate(2026, 4, 1);
    c.VALOR = dinheiro("99.90");
    c.DOCUMENTO = QStringLiteral("DOC 9");
    c.TIPO = QStringLiteral("DUPLICATA");
    // Editing does not write HISTORICO. The bill was inserted without one, so the column is still
    // null afterwards and is read back as '-'.
    c.HISTORICO = QStringLiteral("NAO GRAVA");
    alterarContaPagar(*db, c);
    EXPECT_EQ(valor("select vencimento || ' ' || valor || ' ' || trim(documento) || ' ' || trim(tipo) || ' ' || "
                    "trim(coalesce(historico, '-')) from TBCONTASPAGAR"),
              "2026-04-01 99.900 DOC 9 DUPLICATA -");
    // Removal marks the row with E and keeps it in the table, so queries must filter on PAGO to
    // leave removed bills out.
    excluirContaPagar(*db, c.COD);
    EXPECT_EQ(valor("select trim(pago) from TBCONTASPAGAR"), "E");
}
