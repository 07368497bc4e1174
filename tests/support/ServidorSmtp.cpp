/*
 * Plays the server side of a single SMTP conversation on a thread of its own. The constructor
 * starts atender and blocks on a promise until the listening port is known; atender then takes one
 * client, notes what it sends and answers from the script until QUIT, a lost connection or a
 * timeout. The record is filled by that thread without a lock, so registro joins the thread before
 * handing it out.
 */
#include "support/ServidorSmtp.h"

#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>

#include <optional>

namespace {

constexpr int kEspera = 10000; // ms; a test that goes wrong ends instead of hanging

class Escuta : public QTcpServer {
public:
    qintptr descritor = -1;

protected:
    // Keeps the raw descriptor instead of letting QTcpServer make a plain QTcpSocket, because
    // atender needs it for a QSslSocket.
    void incomingConnection(qintptr d) override { descritor = d; }
};

class Conexao {
public:
    explicit Conexao(QSslSocket &s) : m_s(s) {}

    // Blocks until a whole line is there and returns it without its line ending: "QUIT\r\n"
    // becomes "QUIT". No value means a closed connection or kEspera without new data, while an
    // empty line is an empty array.
    std::optional<QByteArray> linha()
    {
        while (!m_s.canReadLine())
            if (!m_s.waitForReadyRead(kEspera))
                return std::nullopt;
        QByteArray l = m_s.readLine();
        while (l.endsWith('\n') || l.endsWith('\r'))
            l.chop(1);
        return l;
    }
    void escrever(const QString &texto)
    {
        m_s.write(texto.toUtf8() + "\r\n");
        // No event loop runs on this thread to send the buffer, so the write is waited for here.
        m_s.waitForBytesWritten(kEspera);
    }

private:
    QSslSocket &m_s;
};

} // namespace

ServidorSmtp::ServidorSmtp(RoteiroSmtp roteiro, QString certificado, QString chave)
    : m_roteiro(std::move(roteiro)), m_certificado(std::move(certificado)), m_chave(std::move(chave))
{
    std::promise<quint16> porta;
    auto futuro = porta.get_future();
    // Started in the body, once the members that atender reads are initialised. The promise moves
    // into the thread, and get() below returns only after the listen.
    m_thread = std::thread(&ServidorSmtp::atender, this, std::move(porta));
    m_porta = futuro.get();
}

ServidorSmtp::~ServidorSmtp()
{
    // Destroying a std::thread that is still joinable ends the program. With no client this join
    // lasts until kEspera runs out.
    if (m_thread.joinable())
        m_thread.join();
}

const RegistroSmtp &ServidorSmtp::registro()
{
    // Call it once the client is done: a client left idle on the calling thread would hold the
    // join until the timeout. A second call finds the thread joined and returns the same record.
    if (m_thread.joinable())
        m_thread.join();
    return m_registro;
}

void ServidorSmtp::atender(std::promise<quint16> porta)
{
    Escuta escuta;
    // Port 0 lets the system choose a free one, which serverPort then tells.
    escuta.listen(QHostAddress::LocalHost, 0);
    porta.set_value(escuta.serverPort());
    if (!escuta.waitForNewConnection(kEspera) || escuta.descritor < 0)
        return;
    // Set before any TLS, so a failed handshake leaves a record with conectou true and no
    // commands.
    m_registro.conectou = true;

    QSslSocket s;
    s.setSocketDescriptor(escuta.descritor);
    QFile fc(m_certificado), fk(m_chave);
    fc.open(QIODevice::ReadOnly);
    fk.open(QIODevice::ReadOnly);
    // Loaded even for a plain start, because STARTTLS may need the certificate and key later on
    // the same socket.
    s.setLocalCertificate(QSslCertificate(fc.readAll(), QSsl::Pem));
    s.setPrivateKey(QSslKey(fk.readAll(), QSsl::Rsa, QSsl::Pem));
    s.setPeerVerifyMode(QSslSocket::VerifyNone);
    if (m_roteiro.tlsImplicito) {
        s.startServerEncryption();
        if (!s.waitForEncrypted(kEspera))
            return;
    }
    Conexao c(s);
    c.escrever(QStringLiteral("220 localhost ESMTP de teste"));
    for (;;) {
        const auto lida = c.linha();
        if (!lida)
            return;
        const QString linha = QString::fromUtf8(*lida);
        // Noted before it is understood, so unknown commands appear too. Answers to an AUTH
        // challenge and the lines of the message are read elsewhere and do not.
        m_registro.comandos.append(linha);
        const QString cmd = linha.section(QLatin1Char(' '), 0, 0).toUpper();
        if (cmd == QLatin1String("EHLO") || cmd == QLatin1String("HELO")) {
            QStringList ofertas{QStringLiteral("localhost")};
            // Once the channel is encrypted, the client's next EHLO no longer sees STARTTLS.
            if (m_roteiro.ofereceStartTls && !s.isEncrypted())
                ofertas << QStringLiteral("STARTTLS");
            ofertas << QStringLiteral("AUTH PLAIN LOGIN") << QStringLiteral("8BITMIME");
            // A hyphen after the code means more lines follow; the last has a space. With STARTTLS
            // on offer: "250-localhost", "250-STARTTLS", "250-AUTH PLAIN LOGIN", "250 8BITMIME".
            for (int i = 0; i < ofertas.size(); ++i)
                c.escrever(QStringLiteral("250") + (i + 1 < ofertas.size() ? QLatin1Char('-') : QLatin1Char(' ')) +
                           ofertas[i]);
        } else if (cmd == QLatin1String("STARTTLS")) {
            // This reply has to leave in clear text before the handshake. Afterwards the same
            // socket and Conexao go on, now encrypted.
            c.escrever(QStringLiteral("220 2.0.0 Pronto para TLS"));
            s.startServerEncryption();
            if (!s.waitForEncrypted(kEspera))
                return;
        } else if (cmd == QLatin1String("AUTH")) {
            const QString mecanismo = linha.section(QLatin1Char(' '), 1, 1).toUpper();
            QString inicial = linha.section(QLatin1Char(' '), 2, 2);
            if (mecanismo == QLatin1String("PLAIN")) {
                // The client may send its credentials on the AUTH line; if not, an empty challenge
                // asks for them on the next one.
                if (inicial.isEmpty()) {
                    c.escrever(QStringLiteral("334 "));
                    const auto r = c.linha();
                    if (!r)
                        return;
                    inicial = QString::fromUtf8(*r);
                }
                // PLAIN packs identity, user and password with NUL between them: "\0ana\0abc"
                // splits into "", "ana" and "abc". With another number of parts usuario and senha
                // stay as they were.
                const QList<QByteArray> partes = QByteArray::fromBase64(inicial.toLatin1()).split('\0');
                if (partes.size() == 3) {
                    m_registro.usuario = QString::fromUtf8(partes[1]);
                    m_registro.senha = QString::fromUtf8(partes[2]);
                }
            } else {
                // Any mechanism but PLAIN takes the LOGIN steps: the user, perhaps already on the
                // AUTH line, then the password on a line of its own, each in base64.
                if (inicial.isEmpty()) {
                    c.escrever(QStringLiteral("334 VXNlcm5hbWU6"));
                    const auto r = c.linha();
                    if (!r)
                        return;
                    inicial = QString::fromUtf8(*r);
                }
                m_registro.usuario = QString::fromUtf8(QByteArray::fromBase64(inicial.toLatin1()));
                c.escrever(QStringLiteral("334 UGFzc3dvcmQ6"));
                const auto r = c.linha();
                if (!r)
                    return;
                m_registro.senha = QString::fromUtf8(QByteArray::fromBase64(*r));
            }
            // The script decides the reply whatever the credentials were; a test compares those
            // through the record.
            c.escrever(m_roteiro.respostaAuth);
        } else if (linha.startsWith(QLatin1String("MAIL FROM:"), Qt::CaseInsensitive)) {
            // The prefix has 10 characters, and parameters after a space are dropped: "MAIL
            // FROM:<a@x> SIZE=9" gives "<a@x>", brackets kept.
            m_registro.mailFrom = linha.mid(10).section(QLatin1Char(' '), 0, 0);
            m_registro.tlsNoMailFrom = s.isEncrypted();
            c.escrever(m_roteiro.respostaMailFrom);
        } else if (linha.startsWith(QLatin1String("RCPT TO:"), Qt::CaseInsensitive)) {
            const QString endereco = linha.mid(8).section(QLatin1Char(' '), 0, 0);
            m_registro.rcpts.append(endereco);
            // An address still has its brackets, hence contains. An empty rcptRecusado would match
            // every address, so it is ruled out first. Refused recipients are in the record too.
            if (!m_roteiro.rcptRecusado.isEmpty() && endereco.contains(m_roteiro.rcptRecusado))
                c.escrever(m_roteiro.respostaRcptRecusado);
            else
                c.escrever(QStringLiteral("250 2.1.5 Ok"));
        } else if (cmd == QLatin1String("DATA")) {
            c.escrever(QStringLiteral("354 Termine com <CRLF>.<CRLF>"));
            for (;;) {
                const auto r = c.linha();
                if (!r)
                    return;
                // Only a lone dot ends the message. Other lines are kept as sent with their CRLF
                // put back, so a leading dot doubled by the client stays doubled.
                if (*r == ".")
                    break;
                m_registro.dados += *r + "\r\n";
            }
            c.escrever(m_roteiro.respostaDados);
        } else if (cmd == QLatin1String("QUIT")) {
            if (!m_roteiro.fecharNoQuit)
                c.escrever(m_roteiro.respostaQuit);
            s.disconnectFromHost();
            // The disconnect may already be complete, and then there is nothing to wait for.
            if (s.state() != QAbstractSocket::UnconnectedState)
                s.waitForDisconnected(kEspera);
            return;
        } else if (cmd == QLatin1String("RSET") || cmd == QLatin1String("NOOP")) {
            c.escrever(QStringLiteral("250 2.0.0 Ok"));
        } else {
            c.escrever(QStringLiteral("502 5.5.1 Comando desconhecido"));
        }
    }
}

bool criarCertificado(const QString &pasta, QString &certificado, QString &chave)
{
    certificado = pasta + QStringLiteral("/servidor.pem");
    chave = pasta + QStringLiteral("/servidor.key");
    QProcess p;
    // With -nodes the key is written unencrypted, which atender relies on because it loads the key
    // without a passphrase; it also expects RSA.
    p.start(QStringLiteral("openssl"),
            {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
             QStringLiteral("-nodes"), QStringLiteral("-keyout"), chave, QStringLiteral("-out"), certificado,
             QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost"),
             QStringLiteral("-addext"), QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1")});
    // False as well when openssl cannot be started; the two paths are set in either case.
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}
