/*
 * Checks how a ShopCash database is read as an import source. The reading tests create a database
 * file in the fixture's temporary folder, insert rows over a direct connection, close it, and read
 * the file back through FonteShopCash and TabelaShopCash. Text decoding, nulls, dates and floating
 * values are compared with what was inserted. The last test covers failures: a missing file, a
 * file marked as an older version and a database without the expected tables.
 */
#include "dataimport/ApoioShopCash.h"

#include "dataimport/regras/FonteShopCash.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class FonteShopCashTeste : public ::testing::Test {
protected:
    QString arquivo(const QString &nome) const { return QDir(pasta.path()).filePath(nome); }
    QTemporaryDir pasta;
};

// Inserts one product and commits it, so that a later connection sees it. The description is taken
// as raw bytes: the caller decides the encoding that reaches the file, which is what the text
// tests vary.
void inserirProduto(fb::Conexao &c, const QByteArray &descricao, std::optional<double> preco)
{
    fb::Transacao t(c);
    fb::Comando i(t, QStringLiteral("INSERT INTO PRODUTOS (ACODBARRAS, ADESCRICAO, NPRECOVENDA) "
                                    "VALUES ('789', :D, :P)"));
    i.definir(QStringLiteral("D"), descricao);
    i.definir(QStringLiteral("P"), preco);
    i.executar();
    t.commit();
}

} // namespace

TEST_F(FonteShopCashTeste, TextWithoutDeclaredCharacterSetIsWindows1252)
{
    const QString f = arquivo(QStringLiteral("SHOP.GDB"));
    criarFonteShopCash(f, true);
    {
        // This connection lives only inside the block, so it is closed before the source opens the
        // same file.
        fb::Conexao c(f, FonteShopCash::credenciais());
        // In Windows-1252, C9 is É, C3 is Ã and 80 is €. The last one tells it from Latin-1, where
        // 80 is a control character.
        inserirProduto(c, QByteArray("CAF\xC9 P\xC3O \x80"), 1.0);
    }
    FonteShopCash fonte;
    fonte.conectar(f);
    TabelaShopCash produtos(fonte, QStringLiteral("PRODUTOS"));
    EXPECT_EQ(produtos.linhas(), 1);
    ASSERT_TRUE(produtos.proxima());
    EXPECT_EQ(produtos.valor(QStringLiteral("ADESCRICAO")).texto(), QStringLiteral("CAFÉ PÃO €"));
    EXPECT_TRUE(produtos.valor(QStringLiteral("AREFERENCIA")).nulo());
    // Field names match without regard to case, while a name the table lacks throws instead of
    // reading as null.
    EXPECT_EQ(produtos.valor(QStringLiteral("adescricao")).texto(), QStringLiteral("CAFÉ PÃO €"));
    EXPECT_THROW(produtos.valor(QStringLiteral("ANAOEXISTE")), ErroTabelaDesktop);
    EXPECT_FALSE(produtos.proxima());
}

TEST_F(FonteShopCashTeste, TextOfAUtf8SourceReadsAsItIs)
{
    const QString f = arquivo(QStringLiteral("SHOP.FDB"));
    criarFonteShopCash(f, false);
    {
        fb::Conexao c(f, FonteShopCash::credenciais());
        // É becomes two bytes here, C3 89; decoding them as Windows-1252 would give two characters
        // and fail the comparison.
        inserirProduto(c, QStringLiteral("CAFÉ PÃO").toUtf8(), 1.0);
    }
    FonteShopCash fonte;
    fonte.conectar(f);
    TabelaShopCash produtos(fonte, QStringLiteral("PRODUTOS"));
    ASSERT_TRUE(produtos.proxima());
    EXPECT_EQ(produtos.valor(QStringLiteral("ADESCRICAO")).texto(), QStringLiteral("CAFÉ PÃO"));
}

TEST_F(FonteShopCashTeste, NumbersAndDatesKeepTheirType)
{
    const QString f = arquivo(QStringLiteral("SHOP.GDB"));
    criarFonteShopCash(f, true);
    {
        fb::Conexao c(f, FonteShopCash::credenciais());
        fb::Transacao t(c);
        t.executar(QStringLiteral("INSERT INTO CLIENTE (ANOME, DNASCIMENTO, DCADASTRO, NSALDO) "
                                  "VALUES ('ANA', '1980-05-10 14:30:00', NULL, 150.0049)"));
        t.commit();
    }
    FonteShopCash fonte;
    fonte.conectar(f);
    TabelaShopCash clientes(fonte, QStringLiteral("CLIENTE"));
    ASSERT_TRUE(clientes.proxima());
    // The inserted value also had a time, 14:30; data() gives the day alone.
    EXPECT_EQ(clientes.valor(QStringLiteral("DNASCIMENTO")).data(), QDate(1980, 5, 10));
    EXPECT_TRUE(clientes.valor(QStringLiteral("DCADASTRO")).nulo());
    // Floating values stay floating: the run rounds them to the column they go to.
    EXPECT_EQ(std::get<double>(clientes.valor(QStringLiteral("NSALDO")).dado()), 150.0049);
}

TEST_F(FonteShopCashTeste, FailuresNameTheFileAndLeaveNoAttachment)
{
    FonteShopCash fonte;
    const QString ausente = arquivo(QStringLiteral("NAOEXISTE.GDB"));
    try {
        fonte.conectar(ausente);
        FAIL() << "conectou a um arquivo ausente";
    } catch (const fb::ErroConexao &e) {
        EXPECT_TRUE(e.mensagem().contains(ausente)) << e.mensagem().toStdString();
    }
    EXPECT_FALSE(fonte.conectada());

    const QString antigo = arquivo(QStringLiteral("ANTIGO.GDB"));
    criarFonteShopCash(antigo, true);
    marcarVersaoAnterior(antigo);
    try {
        fonte.conectar(antigo);
        FAIL() << "conectou a um arquivo de versão anterior";
    } catch (const fb::ErroConexao &e) {
        EXPECT_EQ(e.mensagem(), mensagemVersaoAnterior(antigo));
        EXPECT_EQ(e.mensagem(),
                  QStringLiteral("O arquivo ") + antigo
                      + QStringLiteral(" é de uma versão anterior do banco de dados; restaure o seu backup com o "
                                       "gbak desta versão e importe o arquivo restaurado."));
    }
    EXPECT_FALSE(fonte.conectada());

    // A database of another program: the tables are missing.
    const QString outro = arquivo(QStringLiteral("OUTRO.FDB"));
    {
        fb::Conexao c;
        c.criarBanco(outro, FonteShopCash::credenciais());
    }
    // The same object connects after two failures. A database without the tables is accepted here
    // and refused only when one of them is opened.
    fonte.conectar(outro);
    try {
        TabelaShopCash t(fonte, QStringLiteral("PRODUTOS"));
        FAIL() << "abriu uma tabela ausente";
    } catch (const fb::Erro &e) {
        EXPECT_TRUE(e.mensagem().contains(outro)) << e.mensagem().toStdString();
        EXPECT_TRUE(e.mensagem().contains(QStringLiteral("PRODUTOS"))) << e.mensagem().toStdString();
    }
}
