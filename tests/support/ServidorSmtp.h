#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <future>
#include <thread>

// What the loopback SMTP server of the e-mail tests offers and how it answers.
struct RoteiroSmtp {
    bool tlsImplicito = false;   // TLS from the first byte (else plain until STARTTLS)
    bool ofereceStartTls = true;
    QString respostaAuth = QStringLiteral("235 2.7.0 Autenticado");
    QString respostaMailFrom = QStringLiteral("250 2.1.0 Ok");
    QString rcptRecusado;        // this address gets respostaRcptRecusado
    QString respostaRcptRecusado = QStringLiteral("550 5.1.1 Caixa postal inexistente");
    QString respostaDados = QStringLiteral("250 2.0.0 Mensagem aceita");
    QString respostaQuit = QStringLiteral("221 2.0.0 Tchau");
    bool fecharNoQuit = false;   // hang up on QUIT without a reply
};

// What the server saw.
struct RegistroSmtp {
    bool conectou = false;
    QStringList comandos;
    QString usuario, senha;
    QString mailFrom;
    QStringList rcpts;
    bool tlsNoMailFrom = false;
    QByteArray dados;
};

// One connection on 127.0.0.1, served by a thread of its own with blocking sockets.
class ServidorSmtp {
public:
    ServidorSmtp(RoteiroSmtp roteiro, QString certificado, QString chave);
    ~ServidorSmtp();
    quint16 porta() const { return m_porta; }
    // Waits for the conversation to end and returns it.
    const RegistroSmtp &registro();

private:
    void atender(std::promise<quint16> porta);

    RoteiroSmtp m_roteiro;
    QString m_certificado, m_chave;
    RegistroSmtp m_registro;
    quint16 m_porta = 0;
    std::thread m_thread;
};

// Makes a self-signed certificate for localhost/127.0.0.1 with openssl in `pasta`.
bool criarCertificado(const QString &pasta, QString &certificado, QString &chave);
