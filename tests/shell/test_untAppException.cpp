/*
 * Checks how TAppException writes an error to its log and shows it to the user, and how exceptions
 * reach it through the handler installed in TAplicacao. The fixture puts the log in a temporary
 * folder, collects shown messages in a list and fixes the clock, so that whole log entries can be
 * compared byte for byte. Tests that install the handler take it out again at the end, because it
 * points to a member of the fixture.
 */
#include "platform/Ambiente.h"
#include "platform/Firebird.h"
#include "shell/untAppException.h"
#include "shell/untRotinas.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

struct LogTeste : ::testing::Test {
    QTemporaryDir dir;
    TAppException log;
    QStringList mostrados;
    void SetUp() override
    {
        log.ErrorLog = dir.filePath(QStringLiteral("Cvterros.log"));
        // The hook is static, so it is set again for each test and messages land in the list of
        // the fixture now running.
        TAppException::mostrarErro = [this](const QString &m) { mostrados << m; };
        // The single-digit hour, minute and second show the zero padding: the log must read
        // 09:05:07.
        Ambiente::definirAgora(QDateTime(QDate(2026, 12, 12), QTime(9, 5, 7)));
    }
    // Clears the fixed time so that it does not carry over into later tests.
    void TearDown() override { Ambiente::definirAgora({}); }
    // Opened without text mode, so the \r\n line ends stay as written and can be compared.
    QByteArray conteudo() const
    {
        QFile f(log.ErrorLog);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
};

} // namespace

TEST_F(LogTeste, PrimeiroErroCriaOArquivoEOSeguinteAcrescenta)
{
    log.FormAtual = QStringLiteral("Form Principal");
    log.UserName = QStringLiteral("OPERADOR");
    log.TratarExcecao(QStringLiteral("primeiro"));
    log.TratarExcecao(QStringLiteral("segundo"));
    // The second entry follows the first unchanged, so the file is extended and not rewritten. The
    // accent in "Usuário" makes the UTF-8 encoding part of the check.
    const QByteArray esperado = QStringLiteral(
        "Janela Ativa: Form Principal\r\nUsuário: OPERADOR\r\nData e Hora: 12/12/2026 09:05:07\r\n"
        "Mensagem: primeiro\r\n********************************\r\n\r\n"
        "Janela Ativa: Form Principal\r\nUsuário: OPERADOR\r\nData e Hora: 12/12/2026 09:05:07\r\n"
        "Mensagem: segundo\r\n********************************\r\n\r\n").toUtf8();
    EXPECT_EQ(conteudo(), esperado);
    EXPECT_EQ(mostrados, (QStringList{QStringLiteral("primeiro"), QStringLiteral("segundo")}));
}

TEST_F(LogTeste, SemJanelaNemUsuarioSaoQuatroLinhasEShowExcepFalsoNaoMostra)
{
    // ShowExcep affects the display alone; the entry is still written. With FormAtual and UserName
    // unset, their lines are left out, not written empty.
    log.ShowExcep = false;
    log.TratarExcecao(QStringLiteral("falhou"));
    EXPECT_EQ(conteudo(), QByteArray("Data e Hora: 12/12/2026 09:05:07\r\nMensagem: falhou\r\n"
                                     "********************************\r\n\r\n"));
    EXPECT_TRUE(mostrados.isEmpty());
}

TEST_F(LogTeste, LogQueNaoGravaAindaMostraOErro)
{
    // The missing folders make the log impossible to open. That failure must not stop the original
    // message from being shown.
    log.ErrorLog = dir.filePath(QStringLiteral("nao/existe/Cvterros.log"));
    log.TratarExcecao(QStringLiteral("perdido?"));
    EXPECT_EQ(mostrados, QStringList{QStringLiteral("perdido?")});
}

TEST_F(LogTeste, ErroDentroDeUmBotaoVaiParaOLog)
{
    log.FormAtual = QStringLiteral("Form Principal");
    log.UserName = QStringLiteral("Corvantel");
    // Must be in place before the click: the exception leaves the slot during event delivery and
    // has to be caught there, or it would end the test at mouseClick.
    TAplicacao::instalarTratador(&log);
    QPushButton botao;
    QObject::connect(&botao, &QPushButton::clicked, [] { throw std::runtime_error("falha no clique"); });
    botao.resize(20, 20);
    QTest::mouseClick(&botao, Qt::LeftButton);
    TAplicacao::instalarTratador(nullptr);
    EXPECT_EQ(conteudo(), QStringLiteral("Janela Ativa: Form Principal\r\nUsuário: Corvantel\r\n"
                                         "Data e Hora: 12/12/2026 09:05:07\r\nMensagem: falha no clique\r\n"
                                         "********************************\r\n\r\n").toUtf8());
    EXPECT_EQ(mostrados, QStringList{QStringLiteral("falha no clique")});
}

// A lost connection reaches the user even from a window that shows only its own words; a window
// that shows the error's text shows it once.
TEST_F(LogTeste, ConexaoPerdidaChegaAoUsuario)
{
    TAplicacao::instalarTratador(&log);
    const fb::ErroConexaoPerdida perdida(fb::textoConexaoPerdida(), 0, 0, QStringLiteral("Error writing data to the connection."));
    // Answers the message boxes by script, so the test does not wait for a user, and records what
    // they said.
    RoteiroModal mensagens(pontoMostrarMensagem);
    mensagens.semprePadrao(mrOk);
    registrarNoLog(perdida);
    ASSERT_EQ(mensagens.chamadas().size(), 1u);
    EXPECT_EQ(std::get<2>(mensagens.ultima()), fb::textoConexaoPerdida()); // Portuguese, whole
    avisarErro(QStringLiteral("Erro ao gravar"), perdida);
    // One message from registrarNoLog plus one from avisarErro makes 2; a count of 3 would mean
    // that avisarErro showed the loss twice.
    EXPECT_EQ(mensagens.chamadas().size(), 2u);
    EXPECT_EQ(std::get<2>(mensagens.ultima()), fb::textoConexaoPerdida());
    // The server's own text is in the log, for whoever looks into it.
    EXPECT_EQ(QString::fromUtf8(conteudo()).count(QStringLiteral("Error writing data to the connection.")), 2);
    // Other errors stay in the log only.
    registrarNoLog(std::runtime_error("outro"));
    EXPECT_EQ(mensagens.chamadas().size(), 2u);
    TAplicacao::instalarTratador(nullptr);
    // The log now holds three entries, but the last one, "outro", does not speak of a lost
    // connection.
    EXPECT_EQ(QString::fromUtf8(conteudo()).count(QStringLiteral("foi perdida")), 2);
}
