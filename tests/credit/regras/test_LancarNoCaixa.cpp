/*
 * Posts entries to the cash table TBCAIXA and reads the rows back with SQL to check what was
 * stored. A posting runs inside a transaction handed to it and returns the new row's code as an
 * optional. Some tests go through the lancar helper, while those that steer the commits or the
 * user text open the transactions themselves and call LancarNoCaixa directly.
 */
#include "CaixaTeste.h"

TEST_F(CaixaTeste, UmaLinhaComoOsRecebimentosAGravam)
{
    const LancamentoCaixa l = recebimento();
    // Guards the DESCRICAO check below: with 40 characters or fewer, left(40) would equal the
    // whole text and prove no cut.
    ASSERT_GT(l.descricao.size(), 40);
    const auto cod = lancar(*db, l, ConferirCaixa::Sim, QStringLiteral("001"));
    ASSERT_TRUE(cod);
    EXPECT_EQ(*cod, QStringLiteral("00000001"));

    fb::Transacao t(*db, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("SELECT * FROM TBCAIXA"));
    ASSERT_TRUE(c.executarUmaLinha());
    EXPECT_EQ(c[QStringLiteral("COD")].texto(), *cod);
    EXPECT_EQ(c[QStringLiteral("CAIXA")].texto(), QStringLiteral("001"));
    EXPECT_EQ(c[QStringLiteral("DESCRICAO")].texto(), l.descricao.left(40));
    EXPECT_EQ(c[QStringLiteral("DATA")].data(), QDate(2024, 3, 15));
    EXPECT_EQ(c[QStringLiteral("HORA")].hora(), QTime(10, 20, 30));
    EXPECT_EQ(c[QStringLiteral("TIPO")].texto(), QStringLiteral("DINHEIRO"));
    EXPECT_EQ(c[QStringLiteral("CONTA")].texto(), QStringLiteral("CREDITO"));
    EXPECT_EQ(c[QStringLiteral("USER")].texto(), QStringLiteral("00000007"));
    EXPECT_EQ(c[QStringLiteral("VALOR")].decimal(), *Decimal::deTexto(u"19.99"));
    // The column keeps three decimals, so the same 19.99 reads back as text with a trailing zero.
    EXPECT_EQ(c[QStringLiteral("VALOR")].texto(), QStringLiteral("19.990"));
    EXPECT_EQ(c[QStringLiteral("VENDA")].texto(), QStringLiteral("N"));
    EXPECT_TRUE(c[QStringLiteral("CODVENDA")].nulo());
    EXPECT_TRUE(c[QStringLiteral("CENTRO")].nulo());
    EXPECT_FALSE(c[QStringLiteral("ID")].nulo()); // given by the database
    EXPECT_FALSE(c.proximo());
}

TEST_F(CaixaTeste, DoisCaixasTiramCodigosDistintosDoMesmoContador)
{
    auto outra = novaConexao();
    fb::Transacao t1(*db);
    fb::Transacao t2(*outra);
    const auto a = LancarNoCaixa(t1, recebimento(), ConferirCaixa::Sim, QStringLiteral("001"), QStringLiteral("00000001"));
    // Taken while t1 still holds its first posting uncommitted, so the second cash box must get
    // its number without waiting for t1 to end.
    const auto b = LancarNoCaixa(t2, recebimento(), ConferirCaixa::Sim, QStringLiteral("002"), QStringLiteral("00000002"));
    const auto c = LancarNoCaixa(t1, recebimento(), ConferirCaixa::Sim, QStringLiteral("001"), QStringLiteral("00000001"));
    t1.commit();
    t2.commit();
    ASSERT_TRUE(a && b && c);
    EXPECT_NE(*a, *b);
    EXPECT_NE(*a, *c);
    EXPECT_NE(*b, *c);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(DISTINCT CAIXA) FROM TBCAIXA")), QStringLiteral("2"));
    EXPECT_EQ(valor(QStringLiteral("SELECT CAIXA FROM TBCAIXA WHERE COD = '%1'").arg(*b)), QStringLiteral("002"));
}

TEST_F(CaixaTeste, DesfeitoComATransacaoDoChamador)
{
    lancar(*db, recebimento(), ConferirCaixa::Sim, QStringLiteral("001"), false);
    // Zero rows here means the posting left the commit to the transaction it ran in and did not
    // commit by itself.
    EXPECT_EQ(linhasCaixa(), 0);
}

TEST_F(CaixaTeste, LancamentoDeContaCorrenteEAspasComoDado)
{
    LancamentoCaixa l;
    l.descricao = QStringLiteral("D'AVILA 100% - JOÃO \"ZÉ\"");
    l.tipo = QStringLiteral("PIX");
    l.conta = QStringLiteral("DEBITO");
    // Half a cent checks that the third decimal survives and is not rounded to 0.01 or 0.00.
    l.valor = *Decimal::deTexto(u"0.005");
    // A code of zeros is still a value: it is stored as given, while the receipt in the first test
    // leaves CODVENDA null.
    l.codVenda = QStringLiteral("00000000");
    ASSERT_TRUE(lancar(*db, l, ConferirCaixa::Nao, QStringLiteral("002")));
    EXPECT_EQ(valor(QStringLiteral("SELECT DESCRICAO FROM TBCAIXA")), l.descricao);
    EXPECT_EQ(valor(QStringLiteral("SELECT CODVENDA FROM TBCAIXA")), QStringLiteral("00000000"));
    EXPECT_EQ(valor(QStringLiteral("SELECT VALOR FROM TBCAIXA")), QStringLiteral("0.005"));
    EXPECT_EQ(valor(QStringLiteral("SELECT CONTA FROM TBCAIXA")), QStringLiteral("DEBITO"));
}

TEST_F(CaixaTeste, NomeDoAprovadorNoLugarDoUsuarioCabeNaColuna)
{
    fb::Transacao t(*db);
    ASSERT_TRUE(LancarNoCaixa(t, recebimento(), ConferirCaixa::Sim, QStringLiteral("001"),
                              QStringLiteral("SUPERVISORA MARIA")));
    t.commit();
    // The name is cut to its first 8 characters. USER is a reserved word in Firebird, so the
    // column name needs the quotes.
    EXPECT_EQ(valor(QStringLiteral("SELECT \"USER\" FROM TBCAIXA")), QStringLiteral("SUPERVIS"));
}
