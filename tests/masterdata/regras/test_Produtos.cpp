/*
 * Pins down the product rules in two groups. The plain tests cover rounding, prices and margins,
 * short names, units, bar codes, tax codes and costs, with no database. The CadProdutosTeste cases
 * put products in through ProdutosBanco, call Produtos to insert, alter or read stock, and then
 * check the results, reading the tables directly for the writes. In those, the caller owns the
 * transaction, so what is found afterwards depends on its commit or rollback.
 */
#include "masterdata/regras/LinhaConferida.h"
#include "masterdata/regras/Produtos.h"
#include "support/BancoTeste.h"

#include "ApoioProdutos.h"

namespace {

// Rules apart from the window ---------------------------------------------------------------

TEST(Truncar, ArredondaAoCentavoEmDouble)
{
    // Despite its name, Truncar rounds, and it works on the value the double really holds. 0.125
    // and 10.125 are exact, and their ties go to the even cent; 0.235 is stored slightly below the
    // half and gives 0.23, while 1.245 is stored slightly above and gives 1.25.
    const struct {
        double x, esperado;
    } casos[] = {{12.346, 12.35}, {0.125, 0.12}, {10.125, 10.12}, {0.235, 0.23}, {1.245, 1.25}, {13.0, 13.0}};
    for (const auto &c : casos)
        EXPECT_NEAR(Truncar(c.x), c.esperado, 1e-9) << c.x;
    // A value too large to round comes back as it was.
    EXPECT_EQ(Truncar(1e300), 1e300);
}

TEST(PrecoEMargem, DaMargemEDoPreco)
{
    const Decimal dez = Decimal::deInteiro(10);
    EXPECT_EQ(precoDaMargem(dez, Decimal::deInteiro(30)), Decimal::deInteiro(13));
    // The price is rounded before the margin is taken: 12.346 becomes 12.35, and 2.35 over a cost
    // of 10 is 23.5 percent. From the unrounded price it would be 23.46.
    const PrecoMargem pm = margemDoPreco(dez, *Decimal::deTexto(u"12.346"));
    EXPECT_EQ(pm.preco.texto(3), QStringLiteral("12.350"));
    EXPECT_EQ(pm.margem.texto(3), QStringLiteral("23.500"));
}

TEST(AbreviaNome, Casos)
{
    // With three words or more, the first is cut to four letters, those between to three, and the
    // last stays whole; two words are left alone. Blanks at both ends go, but the double blank
    // after FEIJAO survives into the result.
    const struct {
        const char *entrada, *saida;
    } casos[] = {
        {"CAMISETA MASCULINA MANGA LONGA", "CAMI MAS MAN LONGA"},
        {"ARROZ INTEGRAL", "ARROZ INTEGRAL"},
        {"PAO DE QUEIJO MINAS", "PAO DE QUE MINAS"},
        {"  FEIJAO  PRETO TIPO 1 ", "FEIJ  PRE TIP 1"},
        {"", ""},
    };
    for (const auto &c : casos)
        EXPECT_EQ(AbreviaNome(QString::fromUtf8(c.entrada)), QString::fromUtf8(c.saida)) << c.entrada;
}

TEST(Unidades, AbreviacoesDaLista)
{
    EXPECT_EQ(nomesUnidades().size(), 27);
    // The lookup goes from the full name to the abbreviation and ignores case; a text it does not
    // find, such as PCT below, gives an empty string.
    EXPECT_EQ(BuscarAbreviacao(QStringLiteral("quilograma")), QStringLiteral("KG"));
    EXPECT_EQ(BuscarAbreviacao(QStringLiteral("METRO CUBICO")), QStringLiteral("M3"));
    EXPECT_EQ(BuscarAbreviacao(QStringLiteral("LITRO")), QStringLiteral("L"));
    EXPECT_EQ(BuscarAbreviacao(QStringLiteral("PCT")), QString());
}

TEST(CodigoBarrasInterno, Ean13ComDigito)
{
    // The code follows 2220, making twelve digits. With weights 1 and 3 in turn they add up to 2 +
    // 6 + 2 + 1 + 15 + 9 + 9 = 44, and 6 is what is missing to reach 50.
    EXPECT_EQ(codigoBarrasInterno(QStringLiteral("00001593")), QStringLiteral("2220000015936"));
}

TEST(CriticarTributacao, CsosnECfopNoSimples)
{
    // A null mensagem marks an accepted pair. The last two rows use codes that are each accepted
    // in another row, so what is refused there is the combination, not the code.
    const struct {
        const char *cson, *cfop, *mensagem;
    } casos[] = {
        {"0102", "5102", nullptr},
        {"0500", "5405", nullptr},
        {"0101", "5101", nullptr},
        {"0103", "5102", "Defina um CSOSN válido para simples nacional"},
        {"0500", "5403", "Defina um CFOP válido para simples nacional"},
        {"0101", "5405", "Combinaçãod de CSOSN e CFOP inválida, para simples nacional"},
        {"0500", "5102", "Combinaçãod de CSOSN e CFOP inválida para simples nacional"},
    };
    for (const auto &c : casos) {
        const QVariantHash l{{QStringLiteral("CSON"), QString::fromLatin1(c.cson)},
                             {QStringLiteral("CFOP"), QString::fromLatin1(c.cfop)}};
        const auto f = criticarTributacao(l, true);
        if (!c.mensagem) {
            EXPECT_FALSE(f) << c.cson << "/" << c.cfop;
            continue;
        }
        ASSERT_TRUE(f) << c.cson << "/" << c.cfop;
        EXPECT_EQ(f->linha1, QString::fromUtf8(c.mensagem));
        EXPECT_TRUE(f->tributacao);
        // Outside Simples Nacional nothing is checked.
        EXPECT_FALSE(criticarTributacao(l, false));
    }
}

class CadProdutosTeste : public ProdutosBanco {};

// Inserts and updates on the caller's transaction: nothing lands until it commits, a rollback
// leaves no product and no movement, and a new product gets only the columns named.
TEST_F(CadProdutosTeste, GravacoesNaTransacaoDoChamador)
{
    produto(QStringLiteral("00000010"), QStringLiteral("CANETA"));
    const QVariantHash novo{{QStringLiteral("COD"), QStringLiteral("00000020")},
                            {QStringLiteral("DESCRICAO"), QStringLiteral("LAPIS")},
                            {QStringLiteral("ESTUSO"), QVariant::fromValue(Decimal::deTexto(QStringLiteral("3")).value())},
                            {QStringLiteral("CEST"), QStringLiteral("1234567")}};
    // CEST has a value in novo but is not named here, so it must stay null in the new row; the
    // last SELECT on this product shows that.
    const QStringList colunas{QStringLiteral("COD"), QStringLiteral("DESCRICAO"), QStringLiteral("ESTUSO")};
    QVariantHash antiga{{QStringLiteral("COD"), QStringLiteral("00000010")}, {QStringLiteral("PRECO"), QStringLiteral("10")},
                        {QStringLiteral("CUSTO"), QStringLiteral("5")}};
    QVariantHash nova = antiga;
    nova.insert(QStringLiteral("PRECO"), QStringLiteral("12"));
    nova.insert(QStringLiteral("CUSTO"), QStringLiteral("6"));
    // The rollback pass has to come first: it leaves the tables as they were, so the second pass
    // can insert 00000020 again and antiga still holds the stored price. After a commit, neither
    // would be true.
    for (const bool confirmar : {false, true}) {
        fb::Transacao t(*db);
        Produtos::inserir(t, novo, colunas);
        // nova also changes CUSTO to 6, but only PRECO is in the list, so CUSTO must remain 5.000
        // even after the commit.
        EXPECT_EQ(Produtos::alterar(t, antiga, nova, {QStringLiteral("PRECO")}), QStringList{QStringLiteral("PRECO")});
        if (confirmar)
            t.commit();
        else
            t.rollback();
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBPRODUTOS WHERE COD = '00000020'")),
                  confirmar ? QStringLiteral("1") : QStringLiteral("0"));
        // Inserting the product brings one stock movement with it, in the same transaction, so
        // both appear or vanish together.
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBESTOQUESDET WHERE PRODUTO = '00000020'")),
                  confirmar ? QStringLiteral("1") : QStringLiteral("0"));
        EXPECT_EQ(valor(QStringLiteral("SELECT PRECO || '/' || CUSTO FROM TBPRODUTOS WHERE COD = '00000010'")),
                  confirmar ? QStringLiteral("12.000/5.000") : QStringLiteral("10.000/5.000"));
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT ESTUSO || '/' || COALESCE(CEST, 'nulo') FROM TBPRODUTOS WHERE COD = '00000020'")),
              QStringLiteral("3.000/nulo"));
    // A product gone meanwhile: the update refuses, the caller rolls back.
    executar(QStringLiteral("DELETE FROM TBPRODUTOS WHERE COD = '00000010'"));
    fb::Transacao t(*db);
    // With no row left to change, alterar has to throw; otherwise the caller would commit
    // believing the change was saved.
    EXPECT_THROW(Produtos::alterar(t, antiga, nova), ErroRegistroAlterado);
}

TEST_F(CadProdutosTeste, EstoqueDoMovimentoMaisNovo)
{
    produto(QStringLiteral("00000001"), QStringLiteral("A"));
    produto(QStringLiteral("00000002"), QStringLiteral("B"));
    executar(QStringLiteral("UPDATE TBPRODUTOS SET RELACAO = 4 WHERE COD = '00000002'"));
    // produto() always writes RELACAO as 1, so the other values have to be set afterwards.
    executar(QStringLiteral("UPDATE TBPRODUTOS SET RELACAO = 0 WHERE COD = '00000001'"));
    executar(QStringLiteral("INSERT INTO TBESTOQUESDET (PRODUTO, ENTRADA, SAIDA) VALUES ('00000002', 10, 0)"));
    executar(QStringLiteral("INSERT INTO TBESTOQUESDET (PRODUTO, ENTRADA, SAIDA) VALUES ('00000002', 0, 2)"));
    executar(QStringLiteral("INSERT INTO TBESTOQUESDET (PRODUTO, ENTRADA, SAIDA) VALUES ('00000001', 3, 0)"));
    // Movements of 10 in and 2 out leave 8 at retail, and RELACAO 4 makes that 8 / 4 = 2 at
    // wholesale.
    const EstoqueProduto b = Produtos::estoque(*db, QStringLiteral("00000002"));
    EXPECT_EQ(b.varejo, Decimal::deInteiro(8));
    EXPECT_EQ(b.atacado, Decimal::deInteiro(2));
    const EstoqueProduto a = Produtos::estoque(*db, QStringLiteral("00000001"));
    EXPECT_EQ(a.atacado, Decimal::deInteiro(3)); // RELACAO 0: the same as VAREJO
    // A product that does not exist has zero stock rather than an error.
    EXPECT_EQ(Produtos::estoque(*db, QStringLiteral("99999999")).varejo, Decimal());
}

// The arguments are the wholesale margin and price, the retail margin and price, then RELACAO.
// Cost is price / (1 + margin / 100), so 26 / 1.3 = 20 at wholesale and 13 / 1.3 = 10 at retail.
TEST(CalcularCustos, CustosDosPrecos)
{
    // PRECO 13.00 at MARGEM 30: CUSTO 10; the wholesale side likewise.
    CustosCalculados c = calcularcustos(30, 26, 30, 13, 1);
    ASSERT_TRUE(c.custo && c.custoC);
    EXPECT_EQ(c.custo->texto(3), QStringLiteral("10.000"));
    EXPECT_EQ(c.custoC->texto(3), QStringLiteral("20.000"));
    // margem is filled only when the calculation replaces the retail margin, so it stays empty
    // while the given 30 is used.
    EXPECT_FALSE(c.margem);
    EXPECT_TRUE(c.erros.isEmpty());
    // A retail margin of 0 takes the wholesale one when one unit is one unit.
    c = calcularcustos(25, 12.5, 0, 12.5, 1);
    EXPECT_EQ(c.margem->texto(3), QStringLiteral("25.000"));
    // The cost already uses the margin taken over: 12.5 / 1.25 = 10, where a margin of 0 would
    // have given 12.5.
    EXPECT_EQ(c.custo->texto(3), QStringLiteral("10.000"));
    // A margin of -100: the message, that cost unchanged.
    c = calcularcustos(-100, 10, 30, 13, 12);
    // A margin of -100 makes the divisor 1 - 1 = 0, so there is no cost to return; the empty
    // optional tells the caller to keep the old one.
    EXPECT_FALSE(c.custoC);
    EXPECT_EQ(c.erros, QStringList{QStringLiteral("Erro ao tenta calcular preço de custo")});
    // Here the retail margin is the impossible one, and the different message tells which of the
    // two costs failed.
    c = calcularcustos(30, 13, -100, 13, 12);
    EXPECT_FALSE(c.custo);
    EXPECT_EQ(c.erros, QStringList{QStringLiteral("Erro ao tenta calcular preço de custo untario")});
}

} // namespace
