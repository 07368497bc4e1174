/*
 * Creates a pair of databases in a temporary folder, reads the stored settings, first user and
 * page cache back through a separate connection, and parses a small CSV text.
 */
#include "shell/regras/CriarBanco.h"
#include "support/BancoTeste.h"

#include <QTemporaryDir>

TEST(CriarBanco, CaixaEAdministrador)
{
    QTemporaryDir dir;
    OpcoesCriacao o;
    o.principal = dir.filePath(QStringLiteral("m.fdb"));
    o.auxiliar = dir.filePath(QStringLiteral("a.fdb"));
    o.caixa = QStringLiteral("002");
    criarBancos(o);
    {
        // The inner block ends the commands, the transaction and the connection before criarBancos
        // runs again on the same two paths.
        fb::Conexao c(o.principal);
        fb::Transacao t(c, fb::OpcoesTransacao::leitura());
        fb::Comando q(t, QStringLiteral("SELECT CAIXA FROM TBOPCOES"));
        ASSERT_TRUE(q.executarUmaLinha());
        EXPECT_EQ(q.campo(0).texto(), QStringLiteral("002"));
        fb::Comando u(t, QStringLiteral("SELECT NOME, SENHA, ACESSO FROM TBUSER"));
        ASSERT_TRUE(u.executarUmaLinha());
        EXPECT_EQ(u.campo(0).texto(), QStringLiteral("ADMIN"));
        // The main database keeps a larger page cache in its header.
        fb::Comando m(t, QStringLiteral("SELECT MON$PAGE_BUFFERS FROM MON$DATABASE"));
        ASSERT_TRUE(m.executarUmaLinha());
        EXPECT_EQ(m.campo(0).texto(), QStringLiteral("8192"));
    }
    // A second creation over existing files changes nothing.
    EXPECT_THROW(criarBancos(o), fb::Erro);
}

TEST(CriarBanco, CsvRfc4180)
{
    // Doubled quotes inside a quoted field become one, a quoted line break stays in its field, and
    // the final line break adds no fourth row.
    const auto linhas = lerCsv(QStringLiteral("A,B\r\n\"x, \"\"y\"\"\",01\n\"multi\nlinha\",2\n"));
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_EQ(linhas[1], (QStringList{QStringLiteral("x, \"y\""), QStringLiteral("01")}));
    EXPECT_EQ(linhas[2][0], QStringLiteral("multi\nlinha"));
}
