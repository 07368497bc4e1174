#include "platform/Firebird.h"
#include "support/BancoTeste.h"
#include "support/ServidorProprio.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A workstation on a Firebird server that is killed (SIGKILL) and started again. The server is
// this test's own, on a port of its own: the machine's shared server is never touched.
// One server for the suite (its set-up is slow); each test has a database of its own on it.
class ConexaoPerdida : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        pasta = new QTemporaryDir;
        servidor = new ServidorProprio(pasta->path(), ServidorProprio::portaLivre(3061));
    }
    static void TearDownTestSuite()
    {
        delete servidor;
        servidor = nullptr;
        delete pasta;
        pasta = nullptr;
    }
    void SetUp() override
    {
        ASSERT_NE(servidor, nullptr);
        servidor->iniciar(); // a test that failed half way may have left it stopped
        const QString nome = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".fdb";
        const QString arquivo = servidor->arquivo(nome);
        ASSERT_TRUE(QFile::copy(BancoTeste::modeloPrincipal(), arquivo));
        QFile::setPermissions(arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        banco = servidor->banco(nome);
    }

    static std::int64_t usuarios(fb::Conexao &c)
    {
        fb::Transacao t(c, fb::OpcoesTransacao::leitura());
        fb::Comando k(t, QStringLiteral("SELECT COUNT(*) FROM TBUSER"));
        k.executarUmaLinha();
        return k.campo(0).inteiro();
    }

    static void inserirUsuario(fb::Transacao &t, const char *cod)
    {
        fb::Comando c(t, QStringLiteral("INSERT INTO TBUSER (COD, NOME, ACESSO, SENHA) VALUES (:COD, :COD, 2, 'X')"));
        c.definir(QStringLiteral("COD"), QString::fromLatin1(cod));
        c.executar();
    }

    static inline QTemporaryDir *pasta = nullptr;
    static inline ServidorProprio *servidor = nullptr;
    QString banco;
};

TEST_F(ConexaoPerdida, EstacaoContinuaDepoisQueOServidorVolta)
{
    fb::Conexao c(banco);
    fb::ReusoComandos reuso(c);              // statements kept prepared, as a run of saves keeps them
    fb::Transacao compartilhada(c, {}, false); // a long-lived named transaction, as BDTrans
    const std::int64_t antes = usuarios(c);
    inserirUsuario(compartilhada, "00000901"); // work in flight when the server dies

    servidor->matar();

    // The operation in flight is given up whole and says so in Portuguese.
    try {
        compartilhada.commit();
        FAIL() << "um commit sem servidor passou por gravado";
    } catch (const fb::ErroConexaoPerdida &e) {
        // The user's text is the program's sentence alone; the client library's goes apart, to the log.
        EXPECT_EQ(e.mensagem(), fb::textoConexaoPerdida());
        EXPECT_FALSE(e.detalhe().isEmpty());
    }
    EXPECT_TRUE(c.perdida());

    // While the server stays away every operation says so at once; nothing hangs or crashes.
    for (int i = 0; i < 3; ++i) {
        try {
            usuarios(c);
            FAIL() << "uma leitura sem servidor respondeu";
        } catch (const fb::ErroConexaoPerdida &e) {
            EXPECT_TRUE(e.mensagem().contains(QStringLiteral("não pôde ser refeita"))) << qPrintable(e.mensagem());
            EXPECT_FALSE(e.detalhe().isEmpty());
            EXPECT_FALSE(e.mensagem().contains(e.detalhe())) << qPrintable(e.mensagem());
            EXPECT_FALSE(e.mensagem().contains(QStringLiteral("network"), Qt::CaseInsensitive)) << qPrintable(e.mensagem());
        }
    }

    servidor->iniciar();

    // The next operation reattaches and works; what was in flight was not saved.
    EXPECT_EQ(usuarios(c), antes);
    EXPECT_FALSE(c.perdida());
    // The long-lived transaction and the kept statements carry on in the new attachment.
    inserirUsuario(compartilhada, "00000902");
    compartilhada.commit();
    EXPECT_EQ(usuarios(c), antes + 1);
    inserirUsuario(compartilhada, "00000903");
    compartilhada.commit();
    EXPECT_EQ(usuarios(c), antes + 2);
}

TEST_F(ConexaoPerdida, ServidorAusenteAindaDeixaFecharOPrograma)
{
    fb::Conexao c(banco);
    fb::Transacao compartilhada(c);
    inserirUsuario(compartilhada, "00000911");
    servidor->matar();
    EXPECT_THROW(usuarios(c), fb::ErroConexaoPerdida);
    // Shutting down: the rollback of what was open and the disconnection go through quietly.
    EXPECT_NO_THROW(compartilhada.rollback());
    EXPECT_NO_THROW(c.desconectar());
    EXPECT_FALSE(c.conectada());
}

TEST_F(ConexaoPerdida, OutrosErrosNaoSaoPerdaDeConexao)
{
    fb::Conexao c(banco);
    fb::Transacao t(c);
    EXPECT_THROW(fb::Comando(t, QStringLiteral("SELECT * FROM TABELA_QUE_NAO_EXISTE")), fb::Erro);
    EXPECT_FALSE(c.perdida());
    inserirUsuario(t, "00000921");
    EXPECT_THROW(inserirUsuario(t, "00000921"), fb::ErroChaveDuplicada);
    EXPECT_FALSE(c.perdida());
}

// A server restarted while the workstation had nothing in flight: the next operation opens the
// attachment again by itself and works at once.
TEST_F(ConexaoPerdida, ReinicioComEstacaoParadaNemSeNota)
{
    fb::Conexao c(banco);
    const std::int64_t antes = usuarios(c);
    servidor->matar();
    servidor->iniciar();
    EXPECT_EQ(usuarios(c), antes);
    EXPECT_FALSE(c.perdida());
}

// A database file that another program's embedded engine has open: said in Portuguese, the
// engine's own text kept apart for the log.
TEST(BancoEmUsoPorOutroPrograma, DitoEmPortugues)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("BDCORVANTEL.FDB"));
    ASSERT_TRUE(QFile::copy(BancoTeste::modeloPrincipal(), arquivo));
    QFile::setPermissions(arquivo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QProcess outro;
    outro.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), arquivo});
    ASSERT_TRUE(outro.waitForStarted());
    outro.write("SELECT 'ABERTO' FROM RDB$DATABASE;\n");
    while (!outro.readAllStandardOutput().contains("ABERTO"))
        ASSERT_TRUE(outro.waitForReadyRead(30000));
    try {
        fb::Conexao c(arquivo);
        FAIL() << "o banco aberto por outro programa foi aberto";
    } catch (const fb::ErroConexao &e) {
        EXPECT_TRUE(e.mensagem().contains(QStringLiteral("está aberto por outro programa"))) << qPrintable(e.mensagem());
        EXPECT_FALSE(e.mensagem().contains(QStringLiteral("lock"), Qt::CaseInsensitive)) << qPrintable(e.mensagem());
        EXPECT_FALSE(e.detalhe().isEmpty());
    }
    outro.closeWriteChannel();
    outro.waitForFinished(30000);
    fb::Conexao depois(arquivo); // free again once the other program ended
}
