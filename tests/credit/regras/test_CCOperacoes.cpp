/*
 * Checks the register of account operations: the type is kept as one letter and shown as a word,
 * and saved operations are found again through the search list. The first test needs no database;
 * the second saves two operations, loads the list from the search statement and looks rows up by
 * their position in it.
 */
#include "credit/regras/CCOperacoes.h"
#include "support/BancoTeste.h"

TEST(CCOperacoes, TipoGravadoPelaPrimeiraLetra)
{
    EXPECT_EQ(tipoGravado(QStringLiteral("DEBITO")), QStringLiteral("D"));
    EXPECT_EQ(tipoGravado(QStringLiteral("CREDITO")), QStringLiteral("C"));
    EXPECT_EQ(tipoMostrado(QStringLiteral("D")), QStringLiteral("DEBITO"));
    EXPECT_EQ(tipoMostrado(QStringLiteral("C")), QStringLiteral("CREDITO"));
    EXPECT_EQ(tipoMostrado(QStringLiteral("X")), QStringLiteral("CREDITO")); // the postings read any other value as credit
    // An empty type stays empty and does not fall back to credit as an unknown letter does.
    EXPECT_EQ(tipoMostrado(QString()), QString());
}

class CCOperacoesBanco : public BancoTeste {};

TEST_F(CCOperacoesBanco, GravaEPesquisa)
{
    QVariantHash nova{{QStringLiteral("COD"), QStringLiteral("00000001")},
                      {QStringLiteral("DESCRICAO"), QStringLiteral("PAGAMENTO EM DINHEIRO")},
                      {QStringLiteral("TIPO"), tipoGravado(QStringLiteral("DEBITO"))},
                      {QStringLiteral("CAIXA"), QStringLiteral("S")},
                      {QStringLiteral("FORMA"), QString()}};
    gravarOperacao(*db, std::nullopt, nova);
    // The same hash is reused with three values replaced, so CAIXA and FORMA carry over to the
    // second operation.
    nova.insert(QStringLiteral("COD"), QStringLiteral("00000002"));
    nova.insert(QStringLiteral("DESCRICAO"), QStringLiteral("Compra a prazo"));
    nova.insert(QStringLiteral("TIPO"), tipoGravado(QStringLiteral("CREDITO")));
    gravarOperacao(*db, std::nullopt, nova);
    // COALESCE tells NULL from an empty text: "DS/" shows that FORMA was stored as empty, not as
    // NULL.
    EXPECT_EQ(valor(QStringLiteral("SELECT TIPO || CAIXA || '/' || COALESCE(FORMA, '<nulo>') FROM TBCCOPERACAO WHERE COD = '00000001'")),
              QStringLiteral("DS/"));

    ModeloConsulta lista;
    lista.abrir(*db, sqlPesquisaOperacoes());
    lista.buscarTudo();
    // Positions count from 0. Lower-case "compra" finds "Compra a prazo", so case does not matter,
    // and the beginning of the description is enough.
    EXPECT_EQ(localizarOperacao(lista, QStringLiteral("compra")), 1);
    EXPECT_EQ(localizarOperacao(lista, QStringLiteral("PAG")), 0);
    EXPECT_EQ(localizarOperacao(lista, QStringLiteral("1")), -1); // no code search: a miss
    // A description of blanks alone counts as missing.
    EXPECT_EQ(criticarOperacao({{QStringLiteral("DESCRICAO"), QStringLiteral(" ")}})->linha1,
              QStringLiteral("Informe o nome do Solicitante"));
}
