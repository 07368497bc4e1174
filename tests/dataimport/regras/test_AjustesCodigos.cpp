/*
 * Checks the repairs of an existing database: padding codes to eight characters, adding and
 * removing check digits, and correcting units, short descriptions, barcodes, cash numbering,
 * taxes, repeated codes and counters. Plain tests cover the pure functions; the others run on a
 * main and an auxiliary database made ready by the fixture. The code repairs find what to change
 * through the table TBCOLUNAS_CODIGO, so the last part compares that list with the database's own
 * catalogue and follows a code through its columns. A refused run must leave its codes as they
 * were, which many tests check by reading them again.
 */
#include "dataimport/regras/AjustesCodigos.h"
#include "dataimport/regras/ContadoresAntigos.h"
#include "dataimport/regras/DuplosProdutos.h"
#include "platform/ScriptSql.h"
#include "shell/regras/Codigos.h"
#include "support/BancoTeste.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace {

// One unit name and existing abbreviation with the abbreviation expected from them; `nome` only
// labels a failure.
struct CasoUnidade {
    const char *nome;
    const char *unidade;
    const char *und;
    const char *esperada;
};

// A filled `und` can decide alone: QUALQUER with KL gives KG. Letter case matters, since PACOTE
// gives PC but Pacote only P, and a text with nothing usable, such as aeiou, falls back to UN.
const CasoUnidade CasosUnidade[] = {
    {"Unidade", "UNIDADE", "", "UN"},
    {"Quilo", "QUILO", "", "KG"},
    {"Kilo", "KILO", "", "KG"},
    {"Metro", "METRO", "", "MT"},
    {"Caixa", "CAIXA", "", "CX"},
    {"Pacote", "PACOTE", "", "PC"},
    {"PacoteMinusculo", "Pacote", "", "P"},
    {"UndKL", "QUALQUER", "KL", "KG"},
    {"UndPCT", "PACOTE", "PCT", "PC"},
    {"VaziaViraUnidade", "", "", "UN"},
    {"SoVogais", "aeiou", "", "UN"},
};

} // namespace

TEST(RegrasAjuste, AbreviaUnidadesComoNaTabela)
{
    for (const CasoUnidade &c : CasosUnidade)
        EXPECT_EQ(abreviarUnidade(QString::fromUtf8(c.unidade), QString::fromUtf8(c.und)), QString::fromUtf8(c.esperada))
            << c.nome;
}

TEST(RegrasAjuste, DigitosVerificadoresNosDoisSentidos)
{
    // The code with digits is the number followed by two check digits, padded to eight places:
    // 1234 with 39 gives 00123439, and 1 with 91 gives 00000191. Zero keeps all its zeros.
    const struct {
        std::int64_t n;
        const char *com;
        const char *sem;
    } casos[] = {{1234, "00123439", "00001234"}, {1, "00000191", "00000001"}, {123456, "12345601", "00123456"},
                 {0, "00000000", "00000000"}};
    for (const auto &c : casos) {
        EXPECT_EQ(comDigitos(c.n), QLatin1String(c.com)) << c.n;
        // A missing result becomes a question mark, so the comparison fails with a readable text
        // instead of reading an empty optional.
        EXPECT_EQ(semDigitos(QLatin1String(c.com)).value_or(QStringLiteral("?")), QLatin1String(c.sem)) << c.n;
    }
    // Plain codes, short codes and letters have no check digits.
    for (const char *sem : {"00001234", "1234", "0012343A", "001234390"})
        EXPECT_FALSE(semDigitos(QLatin1String(sem)).has_value()) << sem;
}

TEST(RegrasAjuste, TributoArredondaMeioParaLonge)
{
    // Dereferences the parsed result at once, so the texts given to it must be valid decimals.
    const auto d = [](const char *t) { return *Decimal::deTexto(QString::fromLatin1(t)); };
    // The first argument is a percentage and the second a price: 17.4% of 10.00 is 1.74.
    EXPECT_EQ(tributoAproximado(d("17.4"), d("10.00")).texto(), QStringLiteral("1.74"));
    EXPECT_EQ(tributoAproximado(d("10"), d("0.125")).texto(), QStringLiteral("0.01"));  // 0.0125
    EXPECT_EQ(tributoAproximado(d("10"), d("0.150")).texto(), QStringLiteral("0.02"));  // 0.015 up
    // The exact product is 0.3349665. Rounding it to three places first would give 0.335 and then
    // 0.34, so the result must be rounded only once.
    EXPECT_EQ(tributoAproximado(d("33.33"), d("1.005")).texto(), QStringLiteral("0.33")); // 0.33496...
    // Blanks around the code are dropped before it is padded, and a code already longer than eight
    // characters is returned whole, not cut.
    EXPECT_EQ(completarCodigo(QStringLiteral(" 123 ")), QStringLiteral("00000123"));
    EXPECT_EQ(completarCodigo(QStringLiteral("123456789")), QStringLiteral("123456789"));
}

// Holds the auxiliary database next to the main one and offers short inserts. The helpers paste
// their arguments into SQL, so values with an apostrophe would break the statement.
class AjustesCodigos : public BancoTeste {
protected:
    void SetUp() override
    {
        BancoTeste::SetUp();
        aux = novaConexaoAux();
    }
    void TearDown() override
    {
        // Closed before the base class tears down, the reverse of the order in SetUp.
        aux.reset();
        BancoTeste::TearDown();
    }
    // The auxiliary database is passed as a plain pointer; the fixture still owns the connection,
    // so the result must not be used after TearDown.
    BancosAjuste bancos() { return {*db, aux.get()}; }

    // `extra` lists further columns and `valores` their SQL literals, quotes included and in the
    // same order. With '00000005', UNIDADE and 'QUILO' the row gets that code, the description
    // PRODUTO 00000005 and the unit QUILO.
    void produto(const QString &cod, const QString &extra = {}, const QString &valores = {})
    {
        executar(QStringLiteral("INSERT INTO TBPRODUTOS (COD, DESCRICAO%1) VALUES ('%2', 'PRODUTO %2'%3)")
                     .arg(extra.isEmpty() ? QString() : QStringLiteral(", ") + extra, cod,
                          valores.isEmpty() ? QString() : QStringLiteral(", ") + valores));
    }
    void cliente(const QString &cod, const QString &nome)
    {
        executar(QStringLiteral("INSERT INTO TBCLIENTES (COD, NOME, TIPO) VALUES ('%1', '%2', 'CREDIARIO')").arg(cod, nome));
    }
    // The customer's code defaults to 00000001, which the tests using the default register first.
    void parcela(const QString &cod, const QString &cli = QStringLiteral("00000001"))
    {
        executar(QStringLiteral("INSERT INTO TBCREDIARIO (COD, CLIENTE, DATA, VALOR, VENCIMENTO) "
                                "VALUES ('%1', '%2', '2024-03-01', 100, '2024-04-01')")
                     .arg(cod, cli));
    }
    QStringList codigos(const QString &tabela)
    {
        // Codes are sorted as text, not as numbers: 00000123 comes before 123, and 0045 before 45.
        // The expected lists in the tests follow this order.
        QStringList r;
        fb::Transacao t(*db, fb::OpcoesTransacao::leitura());
        fb::Comando c(t, QStringLiteral("SELECT COD FROM %1 ORDER BY COD").arg(tabela));
        c.executar();
        while (c.proximo())
            r << c.campo(0).texto();
        return r;
    }
    template<typename F>
    QString recusa(F &&f)
    {
        // Only ErroAjuste counts as a refusal; another exception passes through and fails the
        // test. When nothing is thrown, the fixed text returned shows up in the failed comparison.
        try {
            f();
        } catch (const ErroAjuste &e) {
            return e.mensagem();
        }
        return QStringLiteral("(não recusou)");
    }

    std::unique_ptr<fb::Conexao> aux;
};

TEST_F(AjustesCodigos, CompletarCodigosDeProdutosEClientes)
{
    produto(QStringLiteral("45"));
    produto(QStringLiteral("00000046"));
    cliente(QStringLiteral("123"), QStringLiteral("ANA"));
    const ResultadoAjuste r = ajustarCodigosProdutos(bancos());
    // One call repairs products and customers alike. 45 and 123 are counted; 00000046 already has
    // eight characters and is not.
    EXPECT_EQ(r.alterados, 2);
    EXPECT_EQ(codigos(QStringLiteral("TBPRODUTOS")), (QStringList{"00000045", "00000046"}));
    EXPECT_EQ(codigos(QStringLiteral("TBCLIENTES")), QStringList{"00000123"});
}

TEST_F(AjustesCodigos, CodigoUsadoEmOutraTabelaSegueONovo)
{
    // The opening stock of an import, a picture in the auxiliary database, an instalment.
    produto(QStringLiteral("45"));
    // The balance, the TBESTOQUESTRAVA row and ESTUSO, read further down, are not written by the
    // test but derived from this movement. They must still show 3.000 under the new code, neither
    // lost nor counted twice.
    executar(QStringLiteral("INSERT INTO TBESTOQUESDET (PRODUTO, DATA, ENTRADA, SAIDA) VALUES ('45', '2024-01-02', 3, 0)"));
    {
        fb::Transacao t(*aux);
        t.executar(QStringLiteral("INSERT INTO TBPRODUTOS (ID, PRODUTO) VALUES (1, '45')"));
        // Committed before the repair starts, since another transaction would neither see the row
        // nor be free to change it.
        t.commit();
    }
    cliente(QStringLiteral("123"), QStringLiteral("ANA"));
    parcela(QStringLiteral("00000001"), QStringLiteral("123"));
    // The count is of codes, one product and one customer, not of the rows in other tables that
    // follow them.
    EXPECT_EQ(ajustarCodigosProdutos(bancos()).alterados, 2);
    EXPECT_EQ(codigos(QStringLiteral("TBPRODUTOS")), QStringList{"00000045"});
    EXPECT_EQ(codigos(QStringLiteral("TBCLIENTES")), QStringList{"00000123"});
    EXPECT_EQ(valor(QStringLiteral("SELECT PRODUTO || '/' || SALDO FROM TBESTOQUESDET")), QStringLiteral("00000045/3.000"));
    EXPECT_EQ(valor(QStringLiteral("SELECT PRODUTO FROM TBESTOQUESTRAVA")), QStringLiteral("00000045"));
    EXPECT_EQ(valor(QStringLiteral("SELECT ESTUSO FROM TBPRODUTOS")), QStringLiteral("3.000"));
    EXPECT_EQ(valor(QStringLiteral("SELECT CLIENTE FROM TBCREDIARIO")), QStringLiteral("00000123"));
    // The auxiliary database has a TBPRODUTOS of its own, so it is read through its own
    // connection.
    fb::Transacao t(*aux, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("SELECT PRODUTO FROM TBPRODUTOS"));
    ASSERT_TRUE(c.executarUmaLinha());
    EXPECT_EQ(c.campo(0).texto(), QStringLiteral("00000045"));
}

TEST_F(AjustesCodigos, CodigoQueJaExisteNaoMuda)
{
    // The customers are refused; the products, a run of their own, are padded.
    produto(QStringLiteral("45"));
    cliente(QStringLiteral("123"), QStringLiteral("ANA"));
    cliente(QStringLiteral("00000123"), QStringLiteral("BIA"));
    // One call makes two separate runs. The refusal of the customers is reported together with the
    // success of the products, which stays in place.
    EXPECT_EQ(recusa([&] { ajustarCodigosProdutos(bancos()); }),
              QStringLiteral("O código 123 passaria a 00000123, que já existe na tabela TBCLIENTES; nenhum código de "
                             "cliente foi alterado\nOs códigos dos produtos foram ajustados."));
    // Both customers keep their codes: 123 could not take 00000123 without merging with the other
    // one.
    EXPECT_EQ(codigos(QStringLiteral("TBCLIENTES")), (QStringList{"00000123", "123"}));
    EXPECT_EQ(codigos(QStringLiteral("TBPRODUTOS")), QStringList{"00000045"});
}

TEST_F(AjustesCodigos, NovoCodigoJaUsadoNoBancoAuxiliarNaoMuda)
{
    // A picture kept for a product no longer registered holds the new code.
    produto(QStringLiteral("77"));
    {
        fb::Transacao t(*aux);
        t.executar(QStringLiteral("INSERT INTO TBPRODUTOS (ID, PRODUTO) VALUES (1, '00000077')"));
        t.commit();
    }
    // The new code is free in the main database, so only a check of the auxiliary one can find the
    // clash. The customers' run has nothing to change here and is still reported as done.
    EXPECT_EQ(recusa([&] { ajustarCodigosProdutos(bancos()); }),
              QStringLiteral("O código 77 passaria a 00000077, que já é usado na tabela TBPRODUTOS do banco auxiliar; "
                             "nenhum código de produto foi alterado\nOs códigos dos clientes foram ajustados."));
    EXPECT_EQ(codigos(QStringLiteral("TBPRODUTOS")), QStringList{"77"});
}

TEST_F(AjustesCodigos, CodigosDoCrediarioLevamCopiasEParciais)
{
    cliente(QStringLiteral("00000001"), QStringLiteral("ANA"));
    parcela(QStringLiteral("123"));
    // The receipt number differs from the instalment's code, so a repair that changed the wrong
    // column would show.
    executar(QStringLiteral("INSERT INTO TBCREDIARIO_EST (COD, RECIBO, CLIENTE) VALUES ('123', '00000009', '00000001')"));
    executar(QStringLiteral("INSERT INTO TBPARCIALDETS (CONTA, VALOR) VALUES ('123', 10)"));
    ajustarCodigosCrediario(bancos());
    EXPECT_EQ(codigos(QStringLiteral("TBCREDIARIO")), QStringList{"00000123"});
    EXPECT_EQ(valor(QStringLiteral("SELECT COD FROM TBCREDIARIO_EST")), QStringLiteral("00000123"));
    // CONTA holds the instalment's code under another column name, so the repair has to know the
    // column from its list.
    EXPECT_EQ(valor(QStringLiteral("SELECT CONTA FROM TBPARCIALDETS")), QStringLiteral("00000123"));
}

TEST_F(AjustesCodigos, CodigoDoCrediarioNumReciboSegueONovo)
{
    cliente(QStringLiteral("00000001"), QStringLiteral("ANA"));
    parcela(QStringLiteral("123"));
    // DOCUMENTO names the instalment, while COD is the receipt's own number and is not what the
    // repair is after.
    executar(QStringLiteral("INSERT INTO TBRECIBOS (ID, COD, CLIENTE, DOCUMENTO) VALUES (1, '00000009', '00000001', '123')"));
    ajustarCodigosCrediario(bancos());
    EXPECT_EQ(codigos(QStringLiteral("TBCREDIARIO")), QStringList{"00000123"});
    EXPECT_EQ(valor(QStringLiteral("SELECT DOCUMENTO FROM TBRECIBOS")), QStringLiteral("00000123"));
}

TEST_F(AjustesCodigos, DigitosVerificadoresIdaEVolta)
{
    for (const char *c : {"00001234", "00000001", "00123456"})
        produto(QLatin1String(c));
    // Collects each progress notice as a pair of the number done and the total.
    std::vector<std::pair<int, int>> avisos;
    aplicarDigitosProdutos(bancos(), [&](int n, int total) { avisos.emplace_back(n, total); });
    EXPECT_EQ(codigos(QStringLiteral("TBPRODUTOS")), (QStringList{"00000191", "00123439", "12345601"}));
    ASSERT_FALSE(avisos.empty());
    // The number of notices is left open, but the last one must report all three products.
    EXPECT_EQ(avisos.back(), std::make_pair(3, 3));
    // Taking the digits off must bring back exactly the codes the test began with.
    removerDigitosProdutos(bancos());
    EXPECT_EQ(codigos(QStringLiteral("TBPRODUTOS")), (QStringList{"00000001", "00001234", "00123456"}));
}

TEST_F(AjustesCodigos, DigitosEmCadeiaNaoColidem)
{
    // 1 becomes 191, which another product holds until it moves to 19100 first.
    // Their movements follow each its own product along the chain.
    produto(QStringLiteral("00000001"));
    produto(QStringLiteral("00000191"));
    // The quantities 1 and 5 tell the two movements apart once their codes have changed.
    executar(QStringLiteral("INSERT INTO TBESTOQUESDET (PRODUTO, DATA, ENTRADA, SAIDA) VALUES ('00000001', '2024-01-02', 1, 0)"));
    executar(QStringLiteral("INSERT INTO TBESTOQUESDET (PRODUTO, DATA, ENTRADA, SAIDA) VALUES ('00000191', '2024-01-02', 5, 0)"));
    // The inner query sorts the rows before LIST joins them, so the text can be compared as a
    // whole.
    const QString movimentos = QStringLiteral("SELECT LIST(PRODUTO || ':' || ENTRADA, ' ') FROM "
                                              "(SELECT PRODUTO, ENTRADA FROM TBESTOQUESDET ORDER BY PRODUTO)");
    aplicarDigitosProdutos(bancos());
    EXPECT_EQ(codigos(QStringLiteral("TBPRODUTOS")), (QStringList{"00000191", "00019100"}));
    // Had 00000001 been renamed first, both movements would stand under 00000191 and the next step
    // would carry both to 00019100.
    EXPECT_EQ(valor(movimentos), QStringLiteral("00000191:1.000 00019100:5.000"));
    // Removal needs the opposite order: 00000191 must become 00000001 before 00019100 can take its
    // place.
    removerDigitosProdutos(bancos());
    EXPECT_EQ(codigos(QStringLiteral("TBPRODUTOS")), (QStringList{"00000001", "00000191"}));
    EXPECT_EQ(valor(movimentos), QStringLiteral("00000001:1.000 00000191:5.000"));
}

TEST_F(AjustesCodigos, DigitosRecusadosNadaMuda)
{
    // In each case the first product could be changed without trouble and the second is the reason
    // for refusal, so an unchanged first code proves that the run is all or nothing. 01000000 is a
    // number of seven digits, and two more would make nine, over the eight the column holds. In
    // the first case the clash is with a movement whose product is not registered.
    const struct {
        const char *nome;
        QStringList produtos;
        QString movimento; // product with a stock movement
        bool remover;
        QString mensagem;
    } casos[] = {
        {"NovoCodigoComMovimentoAntigo", {"00001234", "00000002"}, comDigitos(2), false,
         "O código 00000002 passaria a " + comDigitos(2) + ", que já é usado na tabela TBESTOQUESDET; nenhum código foi alterado"},
        {"NaoNumero", {"00001234", "ABC"}, {}, false, "O código ABC do produto não é um número; nenhum código foi alterado"},
        {"NoveDigitos", {"00001234", "01000000"}, {}, false,
         "O código 01000000 do produto teria nove dígitos com os dígitos verificadores; nenhum código foi alterado"},
        {"RemoverDeCodigosSimples", {"00123439", "00001234"}, {}, true,
         "O código 00001234 do produto não termina com dígitos verificadores válidos; nenhum código foi alterado"},
    };
    for (const auto &c : casos) {
        // Only the products are cleared between cases. The movement of the first case is not
        // deleted here, so a new case should not lead to comDigitos(2) unless it means to meet it.
        executar(QStringLiteral("DELETE FROM TBPRODUTOS"));
        for (const QString &p : c.produtos)
            produto(p);
        if (!c.movimento.isEmpty())
            executar(QStringLiteral("INSERT INTO TBESTOQUESDET (PRODUTO, DATA, ENTRADA, SAIDA) VALUES ('%1', '2024-01-02', 1, 0)")
                         .arg(c.movimento));
        const QStringList antes = codigos(QStringLiteral("TBPRODUTOS"));
        // The exact message is compared, so the reason, the code and the table named in it all
        // count.
        EXPECT_EQ(recusa([&] { c.remover ? removerDigitosProdutos(bancos()) : aplicarDigitosProdutos(bancos()); }),
                  c.mensagem)
            << c.nome;
        EXPECT_EQ(codigos(QStringLiteral("TBPRODUTOS")), antes) << c.nome;
    }
}

TEST_F(AjustesCodigos, ProdutoBloqueadoPorOutraEstacao)
{
    produto(QStringLiteral("00001234"));
    produto(QStringLiteral("00000005"), QStringLiteral("UNIDADE"), QStringLiteral("'QUILO'"));
    produto(QStringLiteral("00000007"), QStringLiteral("UNIDADE"), QStringLiteral("'METRO'"));
    auto outra = novaConexao();
    // The update stays uncommitted, so the other connection holds the row of product 00000005
    // until the rollback at the end.
    fb::Transacao bloqueio(*outra);
    bloqueio.executar(QStringLiteral("UPDATE TBPRODUTOS SET PRECO = 1 WHERE COD = '00000005'"));

    // A code repair stops whole, naming the product.
    const QString msg = recusa([&] { aplicarDigitosProdutos(bancos()); });
    // Only the start and the end of the message are compared; what stands between them is left
    // unchecked.
    EXPECT_TRUE(msg.startsWith(QStringLiteral("Não foi possível alterar o código 00000005 para %1 na tabela TBPRODUTOS").arg(comDigitos(5)))) << msg.toStdString();
    EXPECT_TRUE(msg.endsWith(QStringLiteral("; nenhum código foi alterado")));
    // 00000007 and 00001234 were not locked, yet they keep their codes too, because the run is
    // undone as a whole.
    EXPECT_EQ(codigos(QStringLiteral("TBPRODUTOS")), (QStringList{"00000005", "00000007", "00001234"}));

    // The unit repair lists it and finishes the rest.
    const ResultadoAjuste r = ajustarUnidades(*db);
    // Here a locked product costs only itself: 00000007 gets MT from METRO, while 00000005 is
    // reported and its UND stays NULL.
    ASSERT_EQ(r.recusados.size(), 1);
    EXPECT_EQ(r.recusados.front().cod, QStringLiteral("00000005"));
    EXPECT_EQ(valor(QStringLiteral("SELECT UND FROM TBPRODUTOS WHERE COD = '00000007'")), QStringLiteral("MT"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COALESCE(UND, '-') FROM TBPRODUTOS WHERE COD = '00000005'")), QStringLiteral("-"));
    const ResultadoAjuste d = ajustarDescricoesAbreviadas(*db);
    ASSERT_EQ(d.recusados.size(), 1);
    EXPECT_EQ(d.recusados.front().cod, QStringLiteral("00000005"));
    bloqueio.rollback();
}

TEST_F(AjustesCodigos, UnidadesDescricoesEBarras)
{
    produto(QStringLiteral("00000001"), QStringLiteral("UNIDADE, UNIDADE_C, BARRAS"), QStringLiteral("'PACOTE', NULL, '789AB123'"));
    produto(QStringLiteral("00000002"), QStringLiteral("UND, BARRAS"), QStringLiteral("'KL', '789ab123'"));
    // The insert helper always writes a description, so this text and the NULL below have to be
    // set afterwards.
    executar(QStringLiteral("UPDATE TBPRODUTOS SET DESCRICAO = 'CAMISA MANGA LONGA AZUL' WHERE COD = '00000001'"));
    executar(QStringLiteral("UPDATE TBPRODUTOS SET DESCRICAO = NULL WHERE COD = '00000002'"));
    produto(QStringLiteral("00000003"));

    std::vector<int> avisos;
    ajustarUnidades(*db, [&](int n, int) { avisos.push_back(n); });
    EXPECT_TRUE(avisos.empty()); // fewer than 100 products
    // UNIDADE_C was NULL and is filled with UNIDADE, but UNDC takes PC, the same abbreviation as
    // UND, rather than the UN that UNIDADE would give.
    EXPECT_EQ(valor(QStringLiteral("SELECT UND || '/' || UNDC || '/' || UNIDADE || '/' || UNIDADE_C FROM TBPRODUTOS WHERE COD = '00000001'")),
              QStringLiteral("PC/PC/PACOTE/UNIDADE"));
    // The existing abbreviation KL becomes KG, while the missing unit name is filled with UNIDADE
    // without regard to it.
    EXPECT_EQ(valor(QStringLiteral("SELECT UND || '/' || UNIDADE FROM TBPRODUTOS WHERE COD = '00000002'")),
              QStringLiteral("KG/UNIDADE"));

    const ResultadoAjuste d = ajustarDescricoesAbreviadas(*db);
    EXPECT_TRUE(d.recusados.isEmpty());
    EXPECT_EQ(valor(QStringLiteral("SELECT DESCABREV FROM TBPRODUTOS WHERE COD = '00000001'")), QStringLiteral("CAMI MAN LON AZUL"));
    // A NULL description gives an empty short one. The brackets make the difference visible:
    // joined with a NULL, the whole text would be NULL.
    EXPECT_EQ(valor(QStringLiteral("SELECT '[' || DESCABREV || ']' FROM TBPRODUTOS WHERE COD = '00000002'")), QStringLiteral("[]"));

    // Only capital letters are removed, so 789AB123 is the single change; 789ab123 stays as it is
    // and a NULL barcode stays NULL.
    EXPECT_EQ(removerLetrasBarras(*db).alterados, 1);
    EXPECT_EQ(valor(QStringLiteral("SELECT BARRAS FROM TBPRODUTOS WHERE COD = '00000001'")), QStringLiteral("789123"));
    EXPECT_EQ(valor(QStringLiteral("SELECT BARRAS FROM TBPRODUTOS WHERE COD = '00000002'")), QStringLiteral("789ab123"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COALESCE(BARRAS, '-') FROM TBPRODUTOS WHERE COD = '00000003'")), QStringLiteral("-"));
}

TEST_F(AjustesCodigos, TipoDeCrediarioVazioPermitido)
{
    cliente(QStringLiteral("00000001"), QStringLiteral("ANA"));
    cliente(QStringLiteral("00000002"), QStringLiteral("BIA"));
    // An empty type is a valid choice and is written to both customers as an empty text, not taken
    // as nothing to do.
    EXPECT_EQ(ajustarTipoCrediario(*db, QString()).alterados, 2);
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBCLIENTES WHERE TIPO = ''")), QStringLiteral("2"));
    ajustarTipoCrediario(*db, QStringLiteral("CARNE"));
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM TBCLIENTES WHERE TIPO = 'CARNE'")), QStringLiteral("2"));
}

TEST_F(AjustesCodigos, IdCaixaNumeraEProximoContinua)
{
    executar(QStringLiteral("INSERT INTO TBCAIXA (COD, ID, VALOR) VALUES ('00000001', 30, 1)"));
    executar(QStringLiteral("INSERT INTO TBCAIXA (COD, ID, VALOR) VALUES ('00000002', NULL, 1)")); // trigger gives 1
    executar(QStringLiteral("INSERT INTO TBCAIXA (COD, ID, VALOR) VALUES ('00000003', 2, 1)"));
    // The insert trigger has already numbered this row, so the number is taken away again to get a
    // row without one.
    executar(QStringLiteral("UPDATE TBCAIXA SET ID = NULL WHERE COD = '00000002'"));
    // Rows are renumbered from 1 in the order of their old numbers, those without one last: 2
    // becomes 1, 30 becomes 2 and NULL becomes 3.
    numerarCaixa(*db);
    EXPECT_EQ(valor(QStringLiteral("SELECT LIST(COD || '=' || ID, ' ') FROM (SELECT COD, ID FROM TBCAIXA ORDER BY ID)")),
              QStringLiteral("00000003=1 00000001=2 00000002=3"));
    // The next insert must get 4, so the repair also has to move the source of the trigger's
    // numbers, not just the rows.
    executar(QStringLiteral("INSERT INTO TBCAIXA (COD, VALOR) VALUES ('00000004', 1)"));
    EXPECT_EQ(valor(QStringLiteral("SELECT ID FROM TBCAIXA WHERE COD = '00000004'")), QStringLiteral("4"));
}

TEST_F(AjustesCodigos, TributosPeloUltimoImpostoDoNCM)
{
    // The NCM of this product has no row in IMPOSTOS and the third product has no NCM. Both fall
    // back to 17.4%, which gives 1.74 on 10.00 and 3.48 on 20.00.
    produto(QStringLiteral("00000001"), QStringLiteral("NCM, PRECO"), QStringLiteral("'99999999', 10.00"));
    produto(QStringLiteral("00000002"), QStringLiteral("NCM, PRECO"), QStringLiteral("'61091000', 10.00"));
    produto(QStringLiteral("00000003"), QStringLiteral("PRECO"), QStringLiteral("20.00"));
    // Two rates share one NCM. The higher ID wins, although it is inserted first: 31.45% of 10.00
    // is 3.145, rounded to 3.15, where the other row would give 1.00.
    executar(QStringLiteral("INSERT INTO IMPOSTOS (ID, CODIGO, ALICNAC) VALUES (5, '61091000', 31.45)"));
    executar(QStringLiteral("INSERT INTO IMPOSTOS (ID, CODIGO, ALICNAC) VALUES (2, '61091000', 10.00)"));
    ajustarTributos(*db);
    EXPECT_EQ(valor(QStringLiteral("SELECT TRIBUTOS FROM TBPRODUTOS WHERE COD = '00000001'")), QStringLiteral("1.74"));
    EXPECT_EQ(valor(QStringLiteral("SELECT TRIBUTOS FROM TBPRODUTOS WHERE COD = '00000002'")), QStringLiteral("3.15"));
    EXPECT_EQ(valor(QStringLiteral("SELECT TRIBUTOS FROM TBPRODUTOS WHERE COD = '00000003'")), QStringLiteral("3.48"));
}

TEST_F(AjustesCodigos, ListaDeColunasExisteEUsaIndice)
{
    // Every listed column exists and is the first column of an index (the reference checks
    // look codes up by it).
    const auto verificar = [](fb::Conexao &conexao, const QList<QPair<QString, QString>> &colunas) {
        fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
        // Position 0 is the first column of an index. A column that comes later in an index would
        // not serve a lookup by that column alone.
        fb::Comando c(t, QStringLiteral("SELECT 1 FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S "
                                        "ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
                                        "WHERE I.RDB$RELATION_NAME = :T AND S.RDB$FIELD_NAME = :C AND S.RDB$FIELD_POSITION = 0"));
        for (const auto &[tabela, coluna] : colunas) {
            c.definir(QStringLiteral("T"), tabela).definir(QStringLiteral("C"), coluna);
            EXPECT_TRUE(c.executarUmaLinha()) << tabela.toStdString() << "." << coluna.toStdString();
            // The same statement runs again for the next column, so its cursor is closed first.
            c.fecharCursor();
        }
    };
    QList<QPair<QString, QString>> principal, auxiliar;
    {
        fb::Transacao t(*db, fb::OpcoesTransacao::leitura());
        fb::Comando c(t, QStringLiteral("SELECT BANCO, TABELA, COLUNA FROM TBCOLUNAS_CODIGO"));
        c.executar();
        // Each listed column goes to the check of the database it belongs to, since a table name
        // such as TBPRODUTOS exists in both.
        while (c.proximo())
            (c.campo(0).texto() == QLatin1String("AUXILIAR") ? auxiliar : principal)
                << qMakePair(c.campo(1).texto(), c.campo(2).texto());
    }
    // An empty list would let the checks below pass without looking at a single column.
    EXPECT_FALSE(principal.isEmpty());
    EXPECT_EQ(auxiliar.size(), 2);
    verificar(*db, principal);
    verificar(*aux, auxiliar);
}

TEST_F(AjustesCodigos, DuplosDeUmaTabelaSemChave)
{
    // Our tables keep their codes unique; a keyless copy holds what an older database could.
    executar(QStringLiteral("CREATE TABLE TBDUPLOS_TESTE (COD CHAR(8), DESCRICAO VARCHAR(50), DATA DATE)"));
    executar(QStringLiteral("INSERT INTO TBDUPLOS_TESTE VALUES ('00000005', 'CAMISA AZUL', '2007-12-31')"));
    executar(QStringLiteral("INSERT INTO TBDUPLOS_TESTE VALUES ('00000005', 'CALÇA JEANS', '2008-01-01')"));
    executar(QStringLiteral("INSERT INTO TBDUPLOS_TESTE VALUES ('00000006', 'MEIA', '2008-02-01')"));
    // This code is repeated as well, but lies outside the range of codes examined, so none of the
    // counts below include it.
    executar(QStringLiteral("INSERT INTO TBDUPLOS_TESTE VALUES ('00020001', 'FORA', '2008-02-01')"));
    executar(QStringLiteral("INSERT INTO TBDUPLOS_TESTE VALUES ('00020001', 'FORA', '2008-02-01')"));
    const QString arquivo = arquivoDuplos(pasta.path());
    ASSERT_FALSE(QFile::exists(arquivo));

    // The result counts rows, not codes: both rows of 00000005 are reported, and 00000006 occurs
    // only once.
    EXPECT_EQ(pegarDuplos(*db, TipoDuplo::Produtos, arquivo, QStringLiteral("TBDUPLOS_TESTE")), 2);
    ASSERT_TRUE(QFile::exists(arquivo));
    QList<LinhaDupla> linhas = lerDuplos(arquivo);
    ASSERT_EQ(linhas.size(), 2);
    // COD in the file is a running number of the line; the repeated code itself is in `cdoprod`.
    EXPECT_EQ(linhas[0].cod, QStringLiteral("00000001"));
    EXPECT_EQ(linhas[1].cod, QStringLiteral("00000002"));
    EXPECT_EQ(linhas[0].cdoprod, QStringLiteral("00000005"));
    // Compared as sets, because the order of two rows with the same code is not fixed.
    EXPECT_EQ(QSet<QString>({linhas[0].descricao, linhas[1].descricao}),
              QSet<QString>({QStringLiteral("CAMISA AZUL"), QStringLiteral("CALÇA JEANS")}));

    // Sales count from 01/01/2008 on: the code is no longer repeated; postings show the date.
    EXPECT_EQ(pegarDuplos(*db, TipoDuplo::Vendas, arquivo, QStringLiteral("TBDUPLOS_TESTE")), 0);
    // Both rows count again, as no date limit applies here. The lines are added to those already
    // in the file, hence four in total.
    EXPECT_EQ(pegarDuplos(*db, TipoDuplo::ContaCorrente, arquivo, QStringLiteral("TBDUPLOS_TESTE")), 2);
    linhas = lerDuplos(arquivo);
    ASSERT_EQ(linhas.size(), 4);
    EXPECT_EQ(QSet<QString>({linhas[2].descricao, linhas[3].descricao}),
              QSet<QString>({QStringLiteral("31/12/2007"), QStringLiteral("01/01/2008")}));

    // Clearing empties the file but keeps it in place.
    limparDuplos(arquivo);
    EXPECT_TRUE(lerDuplos(arquivo).isEmpty());
    EXPECT_TRUE(QFile::exists(arquivo));

    // A folder that cannot be written: the path is in the message.
    const QString semPasta = pasta.path() + QStringLiteral("/nao/existe/Tb011.DBF");
    EXPECT_EQ(recusa([&] { pegarDuplos(*db, TipoDuplo::Produtos, semPasta, QStringLiteral("TBDUPLOS_TESTE")); }),
              QStringLiteral("Não foi possível gravar o arquivo ") + semPasta);
}

TEST_F(AjustesCodigos, ContadoresAntigosNuncaDescem)
{
    // The counters start so that each rule shows: PRODUTOS is below its old value, CLIENTES above
    // it, and GRUPOS will meet a text that is no number.
    executar(QStringLiteral("UPDATE TBCODIGOS2 SET COD = 50 WHERE TABELA = 'PRODUTOS'"));
    executar(QStringLiteral("UPDATE TBCODIGOS2 SET COD = 5000 WHERE TABELA = 'CLIENTES'"));
    executar(QStringLiteral("UPDATE TBCODIGOS2 SET COD = 77 WHERE TABELA = 'GRUPOS'"));
    executar(QStringLiteral("INSERT INTO TBCODIGOS (PRODUTOS, CLIENTES, GRUPOS, VENDAS) VALUES (' 4000 ', '40', 'abc', '12')"));
    // A counter rises only to a larger number: ' 4000 ' is read without its blanks and replaces
    // 50, 40 does not lower 5000, and abc leaves 77 alone.
    const QList<ContadorMigrado> lidos = migrarContadores(*db);
    ASSERT_FALSE(lidos.isEmpty());
    EXPECT_EQ(lidos.front().tabela, QStringLiteral("CADCHEQUES")); // column order
    const auto contador = [&](const char *t) {
        return valor(QStringLiteral("SELECT COD FROM TBCODIGOS2 WHERE TABELA = '%1'").arg(QLatin1String(t)));
    };
    EXPECT_EQ(contador("PRODUTOS"), QStringLiteral("4000"));
    EXPECT_EQ(contador("CLIENTES"), QStringLiteral("5000"));
    EXPECT_EQ(contador("GRUPOS"), QStringLiteral("77"));
    EXPECT_EQ(contador("VENDAS"), QStringLiteral("12")); // created
    EXPECT_EQ(contador("CADCHEQUES"), QStringLiteral("0")); // empty legacy value counts 0
}

namespace {

// A column that holds product or customer codes, or reads like one by its name.
struct ColunaDeCodigo {
    // `tipo` is PRODUTO or CLIENTE, the same words the list table uses, so entries from both
    // sources can be compared.
    bool auxiliar = false;
    QString tabela, coluna, tipo;
    // Carries the database as a prefix, because the same table and column names can occur in both;
    // exclusions and comparisons use this text as the key.
    QString nome() const { return (auxiliar ? QStringLiteral("auxiliar ") : QString()) + tabela + u'.' + coluna; }
    // Orders by the name alone, without the kind, which puts two entries for one column next to
    // each other.
    bool operator<(const ColunaDeCodigo &o) const { return nome() < o.nome(); }
};

// Columns named like a product or customer code that hold something else.
const QSet<QString> NaoSaoCodigos = {
    QStringLiteral("TBNFE.NOME_CLIENTE"),            // the recipient's name
    QStringLiteral("TBNFE.EMAIL_CLIENTE"),           // the recipient's e-mail
    QStringLiteral("TBPRODUTO_IMPXML.PRODUTO"),      // the supplier's code of the item
    QStringLiteral("TBPRODUTO_IMPXML.IPI_CNPJPROD"), // the producer's CNPJ
    QStringLiteral("TBENTRADAS_AX.COD_PROD_FORN"),   // the supplier's code of the item
    QStringLiteral("TBPRODUCAOCT.PRODUCAO"),         // the production order
    QStringLiteral("TBCODIGOS.PRODUTOS"),            // the older generation's counters
    QStringLiteral("TBCODIGOS.CLIENTES"),
    QStringLiteral("TBOPCOESGERAIS.ULT_PRODUTO"),    // marks of the options row this system never writes
    QStringLiteral("TBOPCOESGERAIS.ULT_CLIENTE"),
};

// Text columns of the database's tables (8 characters or more) named like a product code (PROD)
// or a customer code (CLI).
QList<ColunaDeCodigo> colunasComNomeDeCodigo(fb::Conexao &conexao, bool auxiliar)
{
    QList<ColunaDeCodigo> r;
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    // Reads the catalogue: types 14 and 37 are CHAR and VARCHAR, and a relation with a view
    // definition is left out. The length is in characters where known, otherwise in bytes.
    fb::Comando c(t, QStringLiteral(
                         "SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS RF "
                         "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
                         "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                         "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND R.RDB$VIEW_BLR IS NULL "
                         "AND F.RDB$FIELD_TYPE IN (14, 37) AND COALESCE(F.RDB$CHARACTER_LENGTH, F.RDB$FIELD_LENGTH) >= 8 "
                         "AND (RF.RDB$FIELD_NAME CONTAINING 'PROD' OR RF.RDB$FIELD_NAME CONTAINING 'CLI')"));
    c.executar();
    while (c.proximo()) {
        const QString coluna = c.campo(1).texto();
        // CLI is tested first, so a name containing both CLI and PROD counts as a customer's.
        r.push_back({auxiliar, c.campo(0).texto(), coluna,
                     coluna.contains(QLatin1String("CLI")) ? QStringLiteral("CLIENTE") : QStringLiteral("PRODUTO")});
    }
    return r;
}

QList<ColunaDeCodigo> colunasDaLista(fb::Conexao &conexao)
{
    QList<ColunaDeCodigo> r;
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    // Rows marked 'S' in SEGUE are left out, and so would be a row with a NULL there, since the
    // comparison is then not true.
    fb::Comando c(t, QStringLiteral("SELECT BANCO, TABELA, COLUNA, TIPO FROM TBCOLUNAS_CODIGO "
                                    "WHERE TIPO IN ('PRODUTO', 'CLIENTE') AND SEGUE <> 'S'"));
    c.executar();
    while (c.proximo())
        r.push_back({c.campo(0).texto() == QLatin1String("AUXILIAR"), c.campo(1).texto(), c.campo(2).texto(),
                     c.campo(3).texto()});
    return r;
}

// One row of `tabela` whose `coluna` holds `codigo` (none when a trigger already wrote one); every
// other required column gets a value of its type, numbers and texts from `n`.
void linhaComCodigo(fb::Conexao &conexao, const QString &tabela, const QString &coluna, const QString &codigo, int &n)
{
    fb::Transacao t(conexao);
    {
        // The check has a block of its own, so its statement is gone before the transaction is
        // used for the insert.
        fb::Comando existe(t, QStringLiteral("SELECT 1 FROM %1 WHERE %2 = :C").arg(tabela, coluna));
        existe.definir(QStringLiteral("C"), codigo);
        if (existe.executarUmaLinha())
            return;
    }
    QStringList nomes{coluna}, valores{QStringLiteral("'%1'").arg(codigo)};
    // Looks for columns that an insert must fill: those that are NOT NULL, either directly or
    // through their domain, have no default and are not computed.
    fb::Comando c(t, QStringLiteral(
                         "SELECT TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, COALESCE(F.RDB$CHARACTER_LENGTH, 0) "
                         "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                         "WHERE RF.RDB$RELATION_NAME = :T AND RF.RDB$FIELD_NAME <> :C AND F.RDB$COMPUTED_BLR IS NULL "
                         "AND COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0) = 1 "
                         "AND RF.RDB$DEFAULT_SOURCE IS NULL AND F.RDB$DEFAULT_SOURCE IS NULL"));
    c.definir(QStringLiteral("T"), tabela).definir(QStringLiteral("C"), coluna);
    c.executar();
    while (c.proximo()) {
        // Quoted, so that a column whose name is a reserved word can still be listed; the name
        // comes from the catalogue in its exact case.
        nomes << QLatin1Char('"') + c.campo(0).texto() + QLatin1Char('"');
        // `n` is the caller's variable and keeps rising over all the calls, so filler values
        // differ from row to row.
        const QString numero = QString::number(++n);
        // Catalogue type codes: 12 is DATE, 13 TIME, 35 TIMESTAMP, 14 CHAR and 37 VARCHAR; the
        // others are given the plain number.
        switch (c.campo(1).inteiro()) {
        case 12: valores << QStringLiteral("'2024-01-02'"); break;
        case 13: valores << QStringLiteral("'00:00'"); break;
        case 35: valores << QStringLiteral("'2024-01-02 00:00'"); break;
        // Cut to the column's length from the left, so 1000001 becomes 10 in a column of two
        // characters, and narrow columns receive repeated values.
        case 14: case 37: valores << QLatin1Char('\'') + numero.left(int(c.campo(2).inteiro())) + QLatin1Char('\''); break;
        default: valores << numero; break;
        }
    }
    t.executar(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela, nomes.join(u','), valores.join(u',')));
    t.commit();
}

// A table without a counter row gives an empty text, which differs from a counter standing at 0.
QString contador(fb::Conexao &conexao, const char *tabela)
{
    fb::Transacao t(conexao, fb::OpcoesTransacao::leitura());
    fb::Comando c(t, QStringLiteral("SELECT COD FROM TBCODIGOS2 WHERE TABELA = :T"));
    c.definir(QStringLiteral("T"), tabela);
    return c.executarUmaLinha() ? c.campo(0).texto() : QString();
}

} // namespace

// Every column whose name reads like a product or customer code is in the list of the code
// repairs, in its database and of its kind, or named above as holding something else.
TEST_F(AjustesCodigos, ListaCobreTodasAsColunasDeCodigo)
{
    const QList<ColunaDeCodigo> lista = colunasDaLista(*db);
    QSet<QString> listadas;
    // The key joins kind, database, table and column, so a column listed under the wrong kind or
    // database counts as missing.
    for (const ColunaDeCodigo &c : lista)
        listadas.insert(c.tipo + u' ' + c.nome());
    QList<ColunaDeCodigo> doEsquema = colunasComNomeDeCodigo(*db, false) + colunasComNomeDeCodigo(*aux, true);
    QSet<QString> excluidasVistas;
    for (const ColunaDeCodigo &c : doEsquema) {
        // The exclusions apply to the main database only; a column of the auxiliary one has to be
        // in the list.
        if (!c.auxiliar && NaoSaoCodigos.contains(c.nome())) {
            excluidasVistas.insert(c.nome());
            continue;
        }
        EXPECT_TRUE(listadas.contains(c.tipo + u' ' + c.nome())) << c.tipo.toStdString() << " " << c.nome().toStdString();
    }
    // An exclusion names a column the database still has.
    for (const QString &e : NaoSaoCodigos)
        EXPECT_TRUE(excluidasVistas.contains(e)) << e.toStdString();
}

// A row naming the product 297 and the customer 1001 in every column that holds their codes:
// each follows the padding and then the check digits.
TEST_F(AjustesCodigos, CodigoSegueEmCadaColunaDaLista)
{
    produto(QStringLiteral("297"));
    cliente(QStringLiteral("1001"), QStringLiteral("ANA"));
    QList<ColunaDeCodigo> colunas = colunasDaLista(*db);
    // Adds the columns found by name to those of the list, so a column that the list lacks is
    // still followed and shows up as a code left behind.
    for (const ColunaDeCodigo &c : colunasComNomeDeCodigo(*db, false) + colunasComNomeDeCodigo(*aux, true))
        if (!NaoSaoCodigos.contains(c.nome()))
            colunas.push_back(c);
    // Most columns come from both sources. Sorting first matters, as std::unique drops only
    // neighbouring repeats.
    std::sort(colunas.begin(), colunas.end());
    colunas.erase(std::unique(colunas.begin(), colunas.end(),
                              [](const ColunaDeCodigo &a, const ColunaDeCodigo &b) { return a.nome() == b.nome(); }),
                  colunas.end());
    // Seven digits keep the filler numbers away from the codes 297 and 1001 that are being
    // followed.
    int n = 1000000;
    for (const ColunaDeCodigo &c : colunas)
        linhaComCodigo(c.auxiliar ? *aux : *db, c.tabela, c.coluna,
                       c.tipo == QLatin1String("CLIENTE") ? QStringLiteral("1001") : QStringLiteral("297"), n);

    const auto conferir = [&](const char *etapa, const QString &produto, const QString &cliente) {
        for (const ColunaDeCodigo &c : colunas) {
            const QString esperado = c.tipo == QLatin1String("CLIENTE") ? cliente : produto;
            fb::Transacao t(c.auxiliar ? *aux : *db, fb::OpcoesTransacao::leitura());
            // Joins the distinct values of the column, so the comparison holds only if every
            // filled row carries the new code; one left behind would appear as a second value.
            fb::Comando q(t, QStringLiteral("SELECT LIST(DISTINCT TRIM(%2), ' ') FROM %1 WHERE %2 IS NOT NULL")
                                 .arg(c.tabela, c.coluna));
            ASSERT_TRUE(q.executarUmaLinha());
            EXPECT_EQ(q.campo(0).texto().toStdString(), esperado.toStdString()) << etapa << " " << c.nome().toStdString();
        }
    };
    ajustarCodigosProdutos(bancos());
    conferir("completar", QStringLiteral("00000297"), QStringLiteral("00001001"));
    // Check digits are for products only, so the customer's code must come through this step
    // unchanged.
    aplicarDigitosProdutos(bancos());
    conferir("digitos", comDigitos(297), QStringLiteral("00001001"));
    // The steps above compare with the function's own result; this fixes it to a known value, 297
    // followed by 69.
    EXPECT_EQ(comDigitos(297), QStringLiteral("00029769"));
}

// After a repair that changes codes, each counter stands past the highest code; the counter
// never goes back, so after the digits come off it is still past them.
TEST_F(AjustesCodigos, ContadoresPassamDoMaiorCodigo)
{
    // Just above the highest plain code, 400459, but far below that code with its digits, which
    // has eight places. The repair therefore has to raise the counter.
    executar(QStringLiteral("UPDATE TBCODIGOS2 SET COD = 400461 WHERE TABELA = 'PRODUTOS'"));
    for (const char *c : {"00000001", "00400459", "00001234"})
        produto(QLatin1String(c));
    cliente(QStringLiteral("1001"), QStringLiteral("ANA"));
    cliente(QStringLiteral("00000007"), QStringLiteral("BIA"));
    parcela(QStringLiteral("123"), QStringLiteral("00000007"));

    aplicarDigitosProdutos(bancos());
    // All the codes have eight characters here, so the last one in text order is also the highest
    // number.
    EXPECT_EQ(codigos(QStringLiteral("TBPRODUTOS")).last(), comDigitos(400459));
    EXPECT_EQ(contador(*db, "PRODUTOS").toLongLong(), comDigitos(400459).toLongLong());
    // The next code generated must be one past the highest, or it would collide with a registered
    // product.
    EXPECT_EQ(gerarCodigo(*db, QStringLiteral("produtos"), 8).toLongLong(), comDigitos(400459).toLongLong() + 1);
    removerDigitosProdutos(bancos());
    EXPECT_GT(contador(*db, "PRODUTOS").toLongLong(), 400459);

    ajustarCodigosProdutos(bancos());
    // Compared as a number: 1001 is higher than 7, whatever the width of the stored codes.
    EXPECT_EQ(contador(*db, "CLIENTES"), QStringLiteral("1001"));
    ajustarCodigosCrediario(bancos());
    // The instalments have a counter of their own, CONTASR, raised by their own repair.
    EXPECT_EQ(contador(*db, "CONTASR"), QStringLiteral("123"));
}

// A listed column the database lacks, or two codes that would become one, refuse the run by
// name before anything is written; the other run of the button is still done.
TEST_F(AjustesCodigos, RecusasDaListaEDeCodigosQueSeJuntam)
{
    produto(QStringLiteral("45"));
    cliente(QStringLiteral("77"), QStringLiteral("ANA"));
    // Names a column that TBNFE does not have, as a list that no longer fits the database would.
    executar(QStringLiteral("INSERT INTO TBCOLUNAS_CODIGO (TIPO, BANCO, TABELA, COLUNA) VALUES "
                            "('CLIENTE', 'PRINCIPAL', 'TBNFE', 'CLIENTE_ANTIGO')"));
    EXPECT_EQ(recusa([&] { ajustarCodigosProdutos(bancos()); }),
              QStringLiteral("A coluna CLIENTE_ANTIGO da tabela TBNFE, da lista de colunas de códigos, não existe; nenhum "
                             "código de cliente foi alterado\nOs códigos dos produtos foram ajustados."));
    EXPECT_EQ(codigos(QStringLiteral("TBCLIENTES")), QStringList{"77"});
    // A refused run leaves the counter alone as well as the codes.
    EXPECT_EQ(contador(*db, "CLIENTES"), QStringLiteral("0"));
    EXPECT_EQ(codigos(QStringLiteral("TBPRODUTOS")), QStringList{"00000045"});
    executar(QStringLiteral("DELETE FROM TBCOLUNAS_CODIGO WHERE COLUNA = 'CLIENTE_ANTIGO'"));

    executar(QStringLiteral("INSERT INTO TBCOLUNAS_CODIGO (TIPO, BANCO, TABELA, COLUNA) VALUES "
                            "('PRODUTO', 'AUXILIAR', 'TBPRODUTOS', 'FOTO')"));
    // Also prepares the last part: 0045 and the 45 added below both pad to 00000045.
    executar(QStringLiteral("UPDATE TBPRODUTOS SET COD = '0045' WHERE COD = '00000045'"));
    EXPECT_EQ(recusa([&] { aplicarDigitosProdutos(bancos()); }),
              QStringLiteral("A coluna FOTO da tabela TBPRODUTOS do banco auxiliar, da lista de colunas de códigos, não "
                             "existe; nenhum código foi alterado"));
    EXPECT_EQ(codigos(QStringLiteral("TBPRODUTOS")), QStringList{"0045"});
    executar(QStringLiteral("DELETE FROM TBCOLUNAS_CODIGO WHERE COLUNA = 'FOTO'"));

    // 077 and the 77 left from the first refusal both pad to 00000077.
    cliente(QStringLiteral("077"), QStringLiteral("BIA"));
    produto(QStringLiteral("45"));
    // Both runs are refused this time. Neither new code exists yet, so the clash lies only between
    // the codes being changed and has to be found among them.
    const QString msg = recusa([&] { ajustarCodigosProdutos(bancos()); });
    EXPECT_TRUE(msg.contains(QStringLiteral("O código 00000045 seria dado a mais de um registro da tabela TBPRODUTOS; "
                                            "nenhum código de produto foi alterado")))
        << msg.toStdString();
    EXPECT_TRUE(msg.contains(QStringLiteral("O código 00000077 seria dado a mais de um registro da tabela TBCLIENTES; "
                                            "nenhum código de cliente foi alterado")))
        << msg.toStdString();
    EXPECT_EQ(codigos(QStringLiteral("TBPRODUTOS")), (QStringList{"0045", "45"}));
    EXPECT_EQ(codigos(QStringLiteral("TBCLIENTES")), (QStringList{"077", "77"}));
    EXPECT_EQ(contador(*db, "PRODUTOS"), QStringLiteral("45")); // from the first padding only
}

// The upgrade step brings a database of the previous version to the list and the indexes a new
// database is created with.
TEST_F(AjustesCodigos, PassoDaListaIgualAoBancoNovo)
{
    // Describes the code list and the user's indexes as one sorted text: for each index its name,
    // table, uniqueness, direction and columns. Two databases with the same text agree in all of
    // these.
    const auto metadados = [&] {
        return valor(QStringLiteral(
                   "SELECT LIST(L, ' ') FROM (SELECT TIPO || ':' || BANCO || ':' || TABELA || ':' || COLUNA || ':' || SEGUE AS L "
                   "FROM TBCOLUNAS_CODIGO ORDER BY 1)"))
               + u'\n'
               + valor(QStringLiteral(
                   "SELECT LIST(L, ' ') FROM (SELECT TRIM(I.RDB$INDEX_NAME) || ':' || TRIM(I.RDB$RELATION_NAME) || ':' || "
                   "COALESCE(I.RDB$UNIQUE_FLAG, 0) || ':' || COALESCE(I.RDB$INDEX_TYPE, 0) || ':' || "
                   "(SELECT LIST(TRIM(S.RDB$FIELD_NAME), ',') FROM RDB$INDEX_SEGMENTS S "
                   "WHERE S.RDB$INDEX_NAME = I.RDB$INDEX_NAME) AS L "
                   "FROM RDB$INDICES I WHERE COALESCE(I.RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1)"));
    };
    // Taken before anything is removed, as the state the upgrade step has to reach.
    const QString novo = metadados();
    // The previous version: neither the five columns nor their indexes.
    for (const char *indice : {"IX_TBTROCASDET_PRODUTO", "IX_TBNFEDETS_PRODUTO", "IX_TBTROCAS_CLIENTE", "IX_TBNFE_CLIENTE",
                               "IX_TBCARTOESCONTAS_CLIENTE"})
        executar(QStringLiteral("DROP INDEX %1").arg(QLatin1String(indice)));
    executar(QStringLiteral("DELETE FROM TBCOLUNAS_CODIGO WHERE TABELA IN ('TBTROCASDET', 'TBNFEDETS', 'TBTROCAS', 'TBNFE', "
                            "'TBCARTOESCONTAS')"));
    // Makes sure the removal changed something; otherwise the final comparison would pass even if
    // the step did nothing.
    ASSERT_NE(metadados(), novo);
    // The script is read from the program's resources, so the test runs the step itself and not a
    // copy of its statements.
    QFile passo(QStringLiteral(":/db/main/passos/0005_reparos.sql"));
    ASSERT_TRUE(passo.open(QIODevice::ReadOnly));
    executarScript(*db, QString::fromUtf8(passo.readAll()), QStringLiteral("0005_reparos.sql"));
    EXPECT_EQ(metadados().toStdString(), novo.toStdString());
}
