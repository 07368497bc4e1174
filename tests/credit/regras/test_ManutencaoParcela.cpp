/*
 * Checks the upkeep of customer instalments: editing, removing, validating an edit and granting a
 * cash advance. Editing and removing take the instalment as it was read earlier and go through
 * only while the stored row still matches it, so each test reads first and writes afterwards. The
 * results are compared as joined SQL text from the instalment, history and cash tables, which
 * shows side effects as well as the row itself.
 */
#include "ManutencaoTeste.h"

using ManutencaoParcela = BaseManutencaoParcela;

TEST_F(ManutencaoParcela, EdicaoGravaSoOQueEditaNaLinhaComoLida)
{
    const auto lida = lerParcelaEditavel(*db, P11);
    ASSERT_TRUE(lida);
    ParcelaEditavel nova = *lida;
    nova.vencimento = QDate(2024, 4, 30);
    nova.valor = dinheiro("90.50");
    nova.documento = QStringLiteral("CHEQUE");
    ASSERT_TRUE(gravarParcelaEditada(*db, *lida, nova));
    // VALORPRINCIPAL keeps the value at posting; no copy, part payment or cash entry; the history
    // keeps what the edit took off.
    EXPECT_EQ(linha(P11), QStringLiteral("2024-04-30|90.500|CHEQUE|N|100.000"));
    for (const char *tabela : {"TBCREDIARIO_EST", "TBPARCIALDETS", "TBCAIXA"})
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela))), QStringLiteral("0"))
            << tabela;
    // The history holds the difference, 90.50 - 100.00 = -9.50, and the customer's open balance
    // after the edit: 90.50 plus the 80.00 of the other instalment gives 170.50.
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(DESCRICAO || '|' || VALOR || '|' || DOC || '|' || CLIENTE || '|' || TIPO "
                                   "|| '|' || SALDO) FROM TBHISTCLIENTE")),
              QStringLiteral("AJUSTE DE PARCELA 000000-11|-9.50|00000011|00000001|A|170.500"));

    // The edit read before a later save of the same row saves nothing.
    EXPECT_FALSE(gravarParcelaEditada(*db, *lida, nova));

    // Received meanwhile at another station: neither saved nor removed; the receipt stands.
    const auto antes = lerParcelaEditavel(*db, P13);
    ASSERT_TRUE(antes);
    // A second connection plays the other station. Its change has to be committed before the calls
    // below, or they would not meet the new state of the row.
    auto outra = novaConexao();
    {
        fb::Transacao t(*outra);
        fb::Comando(t, QStringLiteral("UPDATE TBCREDIARIO SET PAGO = 'S' WHERE COD = '00000013'")).executar();
        t.commit();
    }
    // Starts again from the row just read, so that the value is the sole edit and the refusal can
    // come only from the changed PAGO.
    nova = *antes;
    nova.valor = dinheiro("10");
    EXPECT_FALSE(gravarParcelaEditada(*db, *antes, nova));
    EXPECT_FALSE(excluirParcela(*db, *antes));
    EXPECT_EQ(linha(P13), QStringLiteral("2024-03-12|80.000|CREDIARIO|S|80.000"));
}

TEST_F(ManutencaoParcela, ExcluirTiraDoCrediario)
{
    EXPECT_EQ(listadas(Ana), 2);
    ASSERT_TRUE(excluirParcela(*db, *lerParcelaEditavel(*db, P11)));
    // Removing keeps the row and its amounts and marks PAGO with E, which takes it out of the
    // customer's list.
    EXPECT_EQ(linha(P11), QStringLiteral("2024-03-05|100.000|CREDIARIO|E|100.000"));
    EXPECT_EQ(listadas(Ana), 1);
}

TEST_F(ManutencaoParcela, CriticaDaEdicao)
{
    struct Caso {
        const char *nome;
        // Two ways of having no date are covered: an empty optional, and an optional holding a
        // QDate that is not valid, such as 30 February.
        std::optional<QDate> data;
        std::optional<Decimal> valor;
        QString mensagem;
    } casos[] = {
        {"sem data", std::nullopt, dinheiro("1"), QStringLiteral("Data inválida")},
        {"data impossível", QDate(2024, 2, 30), dinheiro("1"), QStringLiteral("Data inválida")},
        {"valor zero", Hoje, dinheiro("0"), QStringLiteral("Valor invalído para este lançamento")},
        {"valor negativo", Hoje, dinheiro("-5"), QStringLiteral("Valor invalído para este lançamento")},
        {"sem valor", Hoje, std::nullopt, QStringLiteral("Valor invalído para este lançamento")},
        {"bom", Hoje, dinheiro("0.01"), QString()},
    };
    for (const Caso &c : casos) {
        const auto falha = criticarEdicao(c.data, c.valor);
        // An empty message stands for an accepted edit. One cent is the smallest amount tried that
        // passes.
        EXPECT_EQ(falha ? falha->linha1 : QString(), c.mensagem) << c.nome;
    }
    EXPECT_EQ(criticarEdicao(std::nullopt, dinheiro("1"))->linha2, QStringLiteral("informe uma data válida"));
}

TEST_F(ManutencaoParcela, AdiantamentoEmUmaTransacao)
{
    const AdiantamentoGravado a =
        lancarAdiantamento(*db, Bruno, QStringLiteral("ADIANTAMENTO EM DINHEIRO"), dinheiro("50"), Hoje, QTime(10, 20, 30));
    EXPECT_EQ(a.cod, QStringLiteral("90000011"));
    // The balance returned already includes the advance: 100 owed before plus 50 makes 150.
    EXPECT_EQ(a.saldo, dinheiro("150"));
    // The due date is 30 days after the posting, 15 March to 14 April, and VALORPRINCIPAL starts
    // equal to VALOR.
    EXPECT_EQ(valor(QStringLiteral("SELECT CLIENTE || '|' || DATA || '|' || VENCIMENTO || '|' || VALOR || '|' || "
                                   "VALORPRINCIPAL || '|' || DOCUMENTO || '|' || HISTORICO || '|' || PARCIAL || PAGO || "
                                   "NEGATIVADO FROM TBCREDIARIO WHERE COD = '90000011'")),
              QStringLiteral("00000002|2024-03-15|2024-04-14|50.000|50.000|PROMISSORIA|ADIANTAMENTO EM DINHEIRO|NNN"));
    EXPECT_EQ(valor(QStringLiteral("SELECT DESCRICAO || '|' || VALOR || '|' || TIPO || '|' || SALDO || '|' || HORA "
                                   "FROM TBHISTCLIENTE WHERE CLIENTE = '00000002'")),
              QStringLiteral("ADIANTAMENTO EM DINHEIRO|50.00|D|150.000|10:20:30.0000"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBCAIXA")), QStringLiteral("0"));

    // A text too long for the history line: the instalment goes too.
    const QString longo(60, u'X');
    EXPECT_THROW(lancarAdiantamento(*db, Bruno, longo, dinheiro("10"), Hoje, QTime(10, 0)), fb::Erro);
    // Still two rows, Bruno's earlier instalment and the first advance, so the failure in the
    // history undid the instalment as well.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBCREDIARIO WHERE CLIENTE = '00000002'")), QStringLiteral("2"));
    // A counter past six digits makes a code past 8 characters: nothing is written.
    executar(QStringLiteral("UPDATE TBCODIGOS2 SET COD = 999999 WHERE TABELA = 'CONTASR'"));
    // After 999999 comes 1000000, which behind the leading 90 would give a code of nine
    // characters.
    EXPECT_THROW(lancarAdiantamento(*db, Bruno, QStringLiteral("X"), dinheiro("10"), Hoje, QTime(10, 0)), fb::Erro);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBCREDIARIO WHERE CLIENTE = '00000002'")), QStringLiteral("2"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBHISTCLIENTE")), QStringLiteral("1"));
}
