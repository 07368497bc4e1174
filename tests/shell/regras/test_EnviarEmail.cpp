/*
 * Sends e-mail to a scripted SMTP server on the local machine and compares what the server
 * recorded, or the error raised, with what is expected. A RoteiroSmtp sets the server's behaviour
 * before it starts, and its RegistroSmtp is read once the sending call has returned or thrown. The
 * suite makes one certificate and key; SetUp names that certificate as the authority and writes
 * the attachment before each test. Most tests send through the fixture's helper, while the
 * implicit TLS test builds its message and names the TLS mode itself.
 */
#include "support/ServidorSmtp.h"

#include "platform/Email.h"
#include "shell/regras/Rotinas.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// The authority is set through a free function and so outlives the fixture object; SetUp and
// TearDown must stay paired. The certificate belongs to the suite, the attachment folder to a
// single test.
class EnviarEmailTeste : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Runs once, before the first test. The static paths filled here are what SetUp and the
        // servers use later, so the folder has to stay until the suite ends.
        pastaCert = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(criarCertificado(pastaCert->path(), certificado, chave));
    }
    // Resetting the pointer deletes the folder at the end of the suite instead of leaving that to
    // static destruction at program exit.
    static void TearDownTestSuite() { pastaCert.reset(); }

    void SetUp() override
    {
        email::definirAutoridades(certificado);
        anexo = pasta.filePath(QStringLiteral("recibo.pdf"));
        // The local QFile is flushed and closed when SetUp returns, so the test body finds the
        // complete content on disk.
        QFile f(anexo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudoAnexo);
    }
    // Replaces the authority set by SetUp, so that it does not carry over into tests outside this
    // fixture.
    void TearDown() override { email::definirAutoridades(QString()); }

    // The receipt e-mail as the credit windows send it, with two copies added.
    void enviar(quint16 porta, const QStringList &copias = {})
    {
        // The port travels as text, and anexo is read at the moment of the call, so a test can
        // point it at another path first. Copies go along only when the caller passes them.
        EnviarEmail(QStringLiteral("127.0.0.1"), QString::number(porta), QStringLiteral("loja@exemplo.com.br"),
                    QStringLiteral("s3nha"), QStringLiteral("loja@exemplo.com.br"),
                    QStringLiteral("cliente@exemplo.com.br"), QStringLiteral("Recibo de pagamento nº 12"),
                    {QStringLiteral("Prezado cliente,"), QStringLiteral("segue o recibo do seu pagamento.")}, true,
                    copias, {anexo});
    }

    static std::unique_ptr<QTemporaryDir> pastaCert;
    static QString certificado, chave;
    // GoogleTest builds a new fixture object for each test, so every test gets an empty folder of
    // its own, deleted with the object.
    QTemporaryDir pasta;
    QString anexo;
    // The 25 bytes give 36 base64 characters, less than one 76-character MIME line, so the tests
    // can look for the encoded text as one unbroken string.
    const QByteArray conteudoAnexo = QByteArrayLiteral("%PDF-1.4 recibo de teste\n");
};

std::unique_ptr<QTemporaryDir> EnviarEmailTeste::pastaCert;
QString EnviarEmailTeste::certificado;
QString EnviarEmailTeste::chave;

TEST(EmailSeguranca, PortDecidesImplicitTls)
{
    // Of the three ports only 465 starts with TLS at once; 587 and 25 must both upgrade with
    // STARTTLS, and plain text is not an option for either.
    EXPECT_EQ(email::segurancaDaPorta(465), email::Seguranca::TlsImplicito);
    EXPECT_EQ(email::segurancaDaPorta(587), email::Seguranca::StartTlsObrigatorio);
    EXPECT_EQ(email::segurancaDaPorta(25), email::Seguranca::StartTlsObrigatorio);
}

TEST(EmailSeguranca, EnhancedStatusDescription)
{
    // The three numbers are translated one by one and joined with " - ": 5 gives the class, 7 the
    // subject and 7.8 the detail.
    EXPECT_EQ(email::descricaoStatus(QStringLiteral("5.7.8")),
              QStringLiteral("Falha permanente - Segurança ou política - Credenciais de autenticação inválidas"));
    EXPECT_EQ(email::descricaoStatus(QStringLiteral("4.2.2")),
              QStringLiteral("Falha temporária - Caixa postal - Caixa postal cheia"));
    // When subject and detail are unknown, the class alone remains. An empty code gives an empty
    // text, which is why the reply without an extended code in EachStepNamesItsFailure has nothing
    // between "MailFrom: " and the line break.
    EXPECT_EQ(email::descricaoStatus(QStringLiteral("5.9.99")), QStringLiteral("Falha permanente"));
    EXPECT_EQ(email::descricaoStatus(QString()), QString());
}

TEST_F(EnviarEmailTeste, StartTlsMessageWithAttachmentAndHiddenCopies)
{
    ServidorSmtp servidor({}, certificado, chave);
    // A failed send ends the test here, before the checks read a record that would be incomplete.
    ASSERT_NO_THROW(enviar(servidor.porta(), {QStringLiteral("gerente@exemplo.com.br"),
                                              QStringLiteral("arquivo@exemplo.com.br")}));
    const RegistroSmtp &r = servidor.registro();
    EXPECT_TRUE(r.comandos.contains(QStringLiteral("STARTTLS")));
    // STARTTLS in the command list shows only that the upgrade was asked for; this shows that the
    // connection was already encrypted when the envelope began.
    EXPECT_TRUE(r.tlsNoMailFrom);
    EXPECT_EQ(r.usuario, QStringLiteral("loja@exemplo.com.br"));
    EXPECT_EQ(r.senha, QStringLiteral("s3nha"));
    EXPECT_EQ(r.mailFrom, QStringLiteral("<loja@exemplo.com.br>"));
    // The copies are ordinary envelope recipients, in the order given, after the main one. They
    // get the message through RCPT TO alone.
    EXPECT_EQ(r.rcpts, (QStringList{QStringLiteral("<cliente@exemplo.com.br>"), QStringLiteral("<gerente@exemplo.com.br>"),
                                    QStringLiteral("<arquivo@exemplo.com.br>")}));

    const QString dados = QString::fromUtf8(r.dados);
    // The header may follow another one or open the message, where no line break stands before it.
    EXPECT_TRUE(dados.contains(QStringLiteral("\r\nTo: <cliente@exemplo.com.br>\r\n")) || dados.startsWith(QStringLiteral("To: "))) << qPrintable(dados);
    EXPECT_TRUE(dados.contains(QStringLiteral("From: <loja@exemplo.com.br>")));
    // The º is not ASCII, so the whole subject becomes one base64 encoded word. Its 26 UTF-8 bytes
    // give 36 characters, 48 with the markers, within the limit of 75 and therefore not split.
    EXPECT_TRUE(dados.contains(QStringLiteral("Subject: =?UTF-8?B?") +
                               QString::fromLatin1(QStringLiteral("Recibo de pagamento nº 12").toUtf8().toBase64())));
    EXPECT_FALSE(dados.contains(QStringLiteral("gerente@"))) << "copies stand in no header";
    EXPECT_FALSE(dados.contains(QStringLiteral("arquivo@")));
    EXPECT_TRUE(dados.contains(QStringLiteral("multipart/mixed")));
    // The lines of the list are joined with CRLF, and the text part must be readable in the raw
    // data, not base64.
    EXPECT_TRUE(dados.contains(QStringLiteral("Prezado cliente,\r\nsegue o recibo do seu pagamento.")));
    EXPECT_TRUE(dados.contains(QStringLiteral("filename=\"recibo.pdf\"")));
    EXPECT_TRUE(dados.contains(QString::fromLatin1(conteudoAnexo.toBase64())));
}

TEST_F(EnviarEmailTeste, ImplicitTlsFromTheFirstByte)
{
    RoteiroSmtp roteiro;
    roteiro.tlsImplicito = true;
    ServidorSmtp servidor(roteiro, certificado, chave);
    email::Mensagem m;
    m.host = QStringLiteral("127.0.0.1");
    m.porta = servidor.porta();
    m.remetente = QStringLiteral("loja@exemplo.com.br");
    m.destinatario = QStringLiteral("cliente@exemplo.com.br");
    m.assunto = QStringLiteral("Recibo");
    m.anexos = {anexo};
    // The mode is passed explicitly, as the server's port is not one that segurancaDaPorta would
    // map to implicit TLS.
    ASSERT_NO_THROW(email::enviar(m, email::Seguranca::TlsImplicito));
    const RegistroSmtp &r = servidor.registro();
    EXPECT_FALSE(r.comandos.contains(QStringLiteral("STARTTLS")));
    EXPECT_TRUE(r.tlsNoMailFrom);
    EXPECT_TRUE(r.usuario.isEmpty()) << "no user: no AUTH";
    EXPECT_TRUE(r.dados.contains(conteudoAnexo.toBase64()));
}

TEST_F(EnviarEmailTeste, ServerWithoutTlsIsRefusedBeforeThePasswordGoes)
{
    RoteiroSmtp roteiro;
    roteiro.ofereceStartTls = false;
    ServidorSmtp servidor(roteiro, certificado, chave);
    try {
        enviar(servidor.porta());
        // FAIL records the failure and returns from the test; it throws nothing, so the catch
        // below sees only errors from sending.
        FAIL() << "sent without TLS";
    } catch (const email::ErroEmail &e) {
        // The missing upgrade is reported under the Login step, although the server never received
        // a password.
        EXPECT_EQ(e.etapa(), email::EtapaSmtp::Login);
        EXPECT_TRUE(e.mensagem().startsWith(QStringLiteral("SMTP ERROR: Login: "))) << qPrintable(e.mensagem());
        EXPECT_TRUE(e.mensagem().contains(QStringLiteral("conexão segura"))) << qPrintable(e.mensagem());
    }
    const RegistroSmtp &r = servidor.registro();
    // Neither the password nor the envelope may have reached the server over the unencrypted
    // connection.
    EXPECT_TRUE(r.senha.isEmpty());
    EXPECT_TRUE(r.mailFrom.isEmpty());
}

TEST_F(EnviarEmailTeste, UntrustedCertificateIsRefused)
{
    // Overrides the authority from SetUp and so has to come before the send. The server still
    // presents the suite's certificate, but now nothing vouches for it.
    email::definirAutoridades(QStringLiteral("/nonexistent/none.pem"));
    ServidorSmtp servidor({}, certificado, chave);
    try {
        enviar(servidor.porta());
        FAIL() << "trusted an unknown certificate";
    } catch (const email::ErroEmail &e) {
        EXPECT_TRUE(e.mensagem().startsWith(QStringLiteral("SMTP ERROR: Login: "))) << qPrintable(e.mensagem());
    }
    EXPECT_TRUE(servidor.registro().senha.isEmpty());
}

TEST_F(EnviarEmailTeste, EachStepNamesItsFailure)
{
    // Each case changes one reply of the script and expects the step plus the full text: the step
    // name, the description of the extended code, a line break and the server's reply unchanged.
    // The lambdas capture nothing, so they convert to the plain function pointer.
    struct Caso {
        const char *nome;
        void (*ajustar)(RoteiroSmtp &);
        QStringList copias;
        email::EtapaSmtp etapa;
        QString texto;
    } casos[] = {
        {"senha recusada", [](RoteiroSmtp &r) { r.respostaAuth = QStringLiteral("535 5.7.8 Credenciais invalidas"); }, {},
         email::EtapaSmtp::Login,
         QStringLiteral("SMTP ERROR: Login: Falha permanente - Segurança ou política - Credenciais de autenticação "
                        "inválidas\n535 5.7.8 Credenciais invalidas")},
        {"remetente recusado",
         [](RoteiroSmtp &r) { r.respostaMailFrom = QStringLiteral("553 5.1.8 Remetente nao autorizado"); }, {},
         email::EtapaSmtp::MailFrom,
         QStringLiteral("SMTP ERROR: MailFrom: Falha permanente - Endereço - Sistema do remetente inválido\n"
                        "553 5.1.8 Remetente nao autorizado")},
        {"destinatario recusado", [](RoteiroSmtp &r) { r.rcptRecusado = QStringLiteral("cliente@"); }, {},
         email::EtapaSmtp::MailTo,
         QStringLiteral("SMTP ERROR: MailTo: Falha permanente - Endereço - Caixa postal de destino inexistente\n"
                        "550 5.1.1 Caixa postal inexistente")},
        {"copia recusada", [](RoteiroSmtp &r) { r.rcptRecusado = QStringLiteral("gerente@"); },
         {QStringLiteral("gerente@exemplo.com.br")}, email::EtapaSmtp::MailTo,
         QStringLiteral("SMTP ERROR: MailTo: Falha permanente - Endereço - Caixa postal de destino inexistente\n"
                        "550 5.1.1 Caixa postal inexistente")},
        {"mensagem recusada",
         [](RoteiroSmtp &r) { r.respostaDados = QStringLiteral("554 5.6.0 Conteudo recusado"); }, {},
         email::EtapaSmtp::MailData,
         QStringLiteral("SMTP ERROR: MailData: Falha permanente - Conteúdo da mensagem - Outro erro de conteúdo\n"
                        "554 5.6.0 Conteudo recusado")},
        {"sem codigo estendido", [](RoteiroSmtp &r) { r.respostaMailFrom = QStringLiteral("451 Tente mais tarde"); }, {},
         email::EtapaSmtp::MailFrom, QStringLiteral("SMTP ERROR: MailFrom: \n451 Tente mais tarde")},
    };
    for (const auto &c : casos) {
        // A new script and server for each case keep one refusal from reaching the next.
        RoteiroSmtp roteiro;
        c.ajustar(roteiro);
        ServidorSmtp servidor(roteiro, certificado, chave);
        try {
            enviar(servidor.porta(), c.copias);
            // ADD_FAILURE, unlike FAIL, lets the remaining cases run.
            ADD_FAILURE() << c.nome << ": no error";
        } catch (const email::ErroEmail &e) {
            EXPECT_EQ(e.etapa(), c.etapa) << c.nome;
            EXPECT_EQ(e.mensagem(), c.texto) << c.nome;
        }
        // Only a refusal of the content itself may leave data on the server, because that reply
        // comes after the message was transmitted. A refusal at an earlier step must stop the
        // sending before it.
        EXPECT_TRUE(servidor.registro().dados.isEmpty() || c.etapa == email::EtapaSmtp::MailData) << c.nome;
    }
}

TEST_F(EnviarEmailTeste, FailingQuitAfterAcceptanceIsNoFailure)
{
    // The first pass answers QUIT with an error, the second also turns on fecharNoQuit. By then
    // the server has accepted the message, and reporting a failure would invite a second sending.
    for (bool fechar : {false, true}) {
        RoteiroSmtp roteiro;
        roteiro.respostaQuit = QStringLiteral("421 4.3.0 Erro ao encerrar");
        roteiro.fecharNoQuit = fechar;
        ServidorSmtp servidor(roteiro, certificado, chave);
        EXPECT_NO_THROW(enviar(servidor.porta())) << fechar;
        EXPECT_FALSE(servidor.registro().dados.isEmpty());
        // Proves that QUIT was really sent, so the test does not pass merely because the step was
        // left out.
        EXPECT_EQ(servidor.registro().comandos.last(), QStringLiteral("QUIT"));
    }
}

TEST_F(EnviarEmailTeste, MissingAttachmentFailsBeforeConnecting)
{
    anexo = pasta.filePath(QStringLiteral("nao-existe.pdf"));
    EXPECT_THROW(enviar(1), email::ErroMensagem); // nothing listens there: no connection was tried
    // A port that is not a number, here with empty sender and recipient, gives ErroMensagem too,
    // not the ErroEmail that carries an SMTP step.
    EXPECT_THROW(EnviarEmail(QStringLiteral("127.0.0.1"), QStringLiteral("abc"), {}, {}, {}, {}, {}, {}, true, {}, {}),
                 email::ErroMensagem);
}
