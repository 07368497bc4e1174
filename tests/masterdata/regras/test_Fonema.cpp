/*
 * Checks that the database computes the FONEMA key itself, whatever value a statement supplies,
 * and that the key agrees with GerarFonemaTexto. Customers are written through SQL, and the key is
 * read back in separate read transactions by fonemaGravado or fonemaBruto. The rule thus exists on
 * two sides, and changing the result of one alone makes the first test fail for the names where
 * they differ.
 */
#include "shell/regras/Rotinas.h"
#include "support/BancoTeste.h"

// The database keeps FONEMA of every customer with the key the program searches with.
class FonemaClientes : public BancoTeste {
protected:
    // The text for a missing row keeps an absent customer apart from one whose key is empty.
    QString fonemaGravado(const QString &cod)
    {
        fb::Transacao t(*db, fb::OpcoesTransacao::leitura());
        fb::Comando c(t, QStringLiteral("SELECT FONEMA FROM TBCLIENTES WHERE COD = :C"));
        c.definir(QStringLiteral("C"), cod);
        return c.executarUmaLinha() ? c.campo(0).texto() : QStringLiteral("<sem linha>");
    }
    // The raw stored value, trailing blanks included.
    QString fonemaBruto(const QString &cod)
    {
        fb::Transacao t(*db, fb::OpcoesTransacao::leitura());
        // The bar closes the value so that trailing blanks are no longer at its end, and
        // chopped(1) takes it off again: an empty key arrives as a lone bar and returns empty,
        // while eight blanks stay eight blanks.
        fb::Comando c(t, QStringLiteral("SELECT FONEMA || '|' FROM TBCLIENTES WHERE COD = :C"));
        c.definir(QStringLiteral("C"), cod);
        return c.executarUmaLinha() ? c.campo(0).texto().chopped(1) : QStringLiteral("<sem linha>");
    }
};

TEST_F(FonemaClientes, GatilhoIgualAoDoPrograma)
{
    // A name's position becomes its COD, and the checks at the end look up 0, 1, 2, 5, 9 and 10 by
    // number, so new names belong at the end of the list.
    const QStringList nomes = {
        QStringLiteral("MANOEL"), QStringLiteral("JO"), QStringLiteral("AAA"), QStringLiteral("MARCUS"),
        QStringLiteral("MARCOS"), QStringLiteral("AGNALDO"), QStringLiteral("PEDRO"), QStringLiteral("PAULO"),
        QStringLiteral("ELIZABETH"), QStringLiteral("MARIA DA SILVA"), QStringLiteral("MARIA DA SILVA SANTOS"),
        QStringLiteral("  ANA  "), QStringLiteral("DAVID"), QStringLiteral("EDNA"), QStringLiteral("MANUEL"),
        QStringLiteral("SAMUEL"), QStringLiteral("GNOMO"), QStringLiteral("JOSÉ D'ÁVILA"), QStringLiteral("ROBERT"),
        QStringLiteral("123 COMERCIO"), QStringLiteral("ADRIANA"), QStringLiteral("ARNUE"), QStringLiteral("DDT"),
        QStringLiteral("KENNETH"), QStringLiteral("MARIA DE FÁTIMA DOS SANTOS"), QStringLiteral("zilda"),
    };
    fb::Transacao t(*db);
    // The key given here is wrong on purpose: a database that merely kept it would fail the
    // comparisons below.
    fb::Comando ins(t, QStringLiteral("INSERT INTO TBCLIENTES (COD, NOME, FONEMA) VALUES (:C, :N, 'LIXO')"));
    for (int i = 0; i < nomes.size(); ++i)
        ins.definir(QStringLiteral("C"), QString::number(i).rightJustified(8, u'0'))
            .definir(QStringLiteral("N"), nomes[i])
            .executar();
    t.commit();
    // Only the program's side gets the name in capitals, so zilda shows that the database must
    // give the same key for small letters.
    for (int i = 0; i < nomes.size(); ++i)
        EXPECT_EQ(fonemaBruto(QString::number(i).rightJustified(8, u'0')), GerarFonemaTexto(nomes[i].toUpper()))
            << nomes[i].toStdString();

    // The examples as the program documents them.
    EXPECT_EQ(fonemaBruto(QStringLiteral("00000000")), QStringLiteral("623     "));
    // JO gives an empty key while AAA, next, gives eight blanks; the two results are distinct and
    // must stay so.
    EXPECT_EQ(fonemaBruto(QStringLiteral("00000001")), QString());
    EXPECT_EQ(fonemaBruto(QStringLiteral("00000002")), QStringLiteral("        "));
    EXPECT_EQ(fonemaBruto(QStringLiteral("00000005")), QStringLiteral("432637  "));
    EXPECT_EQ(fonemaBruto(QStringLiteral("00000009")), QStringLiteral("6727123 "));
    // This key fills the whole width of eight; a shorter one that is not empty is padded with
    // blanks, as 623 is with five.
    EXPECT_EQ(fonemaBruto(QStringLiteral("00000010")), QStringLiteral("67271231"));
}

// A save that writes back the old key (a register writes every column) cannot leave it stale.
TEST_F(FonemaClientes, AlteracaoDoNomeRecalcula)
{
    executar(QStringLiteral("INSERT INTO TBCLIENTES (COD, NOME) VALUES ('00000001', 'PEDRO')"));
    EXPECT_EQ(fonemaGravado(QStringLiteral("00000001")), QStringLiteral("2727    "));
    executar(QStringLiteral("UPDATE TBCLIENTES SET NOME = 'MANOEL', FONEMA = '2727    ' WHERE COD = '00000001'"));
    EXPECT_EQ(fonemaGravado(QStringLiteral("00000001")), QStringLiteral("623     "));
    executar(QStringLiteral("UPDATE TBCLIENTES SET NOME = NULL WHERE COD = '00000001'"));
    EXPECT_EQ(fonemaGravado(QStringLiteral("00000001")), QString());
}
