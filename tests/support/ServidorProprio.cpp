/*
 * Runs a private Firebird process out of a root folder filled from the system's installation. The
 * constructor lays out the folder, sets the SYSDBA password by running isql-fb straight on the
 * copied security database, and then calls iniciar. After that matar and iniciar may alternate on
 * the same folder, since both look at rodando first. The environment prepared in the constructor
 * stays in m_processo, so a later start uses the same root, lock and temporary folders.
 */
#include "ServidorProprio.h"

#include "platform/Firebird.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <stdexcept>

namespace {

const QString BibliotecaFirebird = QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0");

} // namespace

bool ServidorProprio::portaResponde(int porta, int milissegundos)
{
    // Non-blocking, so connect returns at once and poll can apply the time limit; SOCK_CLOEXEC
    // keeps the descriptor out of child processes.
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (s < 0)
        return false;
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_port = htons(static_cast<uint16_t>(porta));
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = false;
    if (::connect(s, reinterpret_cast<sockaddr *>(&endereco), sizeof endereco) == 0) {
        ok = true;
    } else if (errno == EINPROGRESS) {
        // A pending connect turns writable both when it is accepted and when it is refused, so
        // SO_ERROR decides: zero is an answer, ECONNREFUSED is not. Running out of time also
        // counts as no answer.
        pollfd p{s, POLLOUT, 0};
        if (::poll(&p, 1, milissegundos) == 1) {
            int erro = 0;
            socklen_t tam = sizeof erro;
            ok = ::getsockopt(s, SOL_SOCKET, SO_ERROR, &erro, &tam) == 0 && erro == 0;
        }
    }
    ::close(s);
    return ok;
}

int ServidorProprio::portaLivre(int de)
{
    // Tries a hundred ports: from 3060 it goes up to 3159. The port is only probed, not held for
    // the caller.
    for (int p = de; p < de + 100; ++p)
        if (!portaResponde(p))
            return p;
    throw std::runtime_error("nenhuma porta livre para o servidor Firebird de teste");
}

ServidorProprio::ServidorProprio(const QString &raiz, int porta) : m_raiz(raiz), m_porta(porta)
{
    // Another server already on the port would later be taken by iniciar for this one.
    if (portaResponde(porta, 500))
        throw std::runtime_error(QStringLiteral("a porta %1 já está em uso").arg(porta).toStdString());
    for (const char *pasta : {"lock", "tmp", "dados"})
        QDir().mkpath(raiz + u'/' + QLatin1String(pasta));
    for (const char *n : {"plugins", "intl", "firebird.msg", "UDF"})
        QFile::link(BibliotecaFirebird + u'/' + QLatin1String(n), raiz + u'/' + QLatin1String(n));
    QFile::copy(QStringLiteral("/etc/firebird/3.0/plugins.conf"), raiz + QStringLiteral("/plugins.conf"));
    const QString seguranca = raiz + QStringLiteral("/security3.fdb");
    // QFile::copy does not overwrite, so a root that already holds security3.fdb ends here: each
    // object needs a fresh folder.
    if (!QFile::copy(QStringLiteral("/var/lib/firebird/3.0/system/security3.fdb"), seguranca))
        throw std::runtime_error("não foi possível copiar o banco de segurança do Firebird (firebird3.0-server instalado?)");
    QFile::setPermissions(seguranca, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    escrever(QStringLiteral("firebird.conf"), QStringLiteral("RemoteServicePort = %1\nRemoteBindAddress = 127.0.0.1\n"
                                                             "SecurityDatabase = %2\n")
                                                  .arg(porta)
                                                  .arg(seguranca));
    escrever(QStringLiteral("databases.conf"), QStringLiteral("security.db = %1\n{\n RemoteAccess = false\n}\n").arg(seguranca));

    QProcessEnvironment amb = QProcessEnvironment::systemEnvironment();
    amb.insert(QStringLiteral("FIREBIRD"), m_raiz);
    amb.insert(QStringLiteral("FIREBIRD_LOCK"), m_raiz + QStringLiteral("/lock"));
    amb.insert(QStringLiteral("FIREBIRD_TMP"), m_raiz + QStringLiteral("/tmp"));
    QProcess isql;
    isql.setProcessEnvironment(amb);
    // Given a plain path with no host, isql opens the file embedded, which needs neither a running
    // server nor the old password.
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), seguranca});
    isql.write(QStringLiteral("create or alter user SYSDBA password '%1' using plugin Srp;\ncommit;\n")
                   .arg(fb::Credenciais{}.senha)
                   .toUtf8());
    // End of input makes isql leave; without it the wait below would run out.
    isql.closeWriteChannel();
    if (!isql.waitForFinished(60000) || isql.exitCode() != 0)
        throw std::runtime_error("isql-fb falhou ao definir a senha do SYSDBA");
    m_processo.setProcessEnvironment(amb);
    m_processo.setProcessChannelMode(QProcess::ForwardedChannels);
    // The server ends with the program that owns it, even when that one is killed.
    m_processo.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    iniciar();
}

ServidorProprio::~ServidorProprio()
{
    if (!rodando())
        return;
    // An orderly shutdown gets ten seconds before SIGKILL.
    m_processo.terminate();
    if (!m_processo.waitForFinished(10000)) {
        m_processo.kill();
        m_processo.waitForFinished(5000);
    }
}

void ServidorProprio::iniciar()
{
    if (rodando())
        return;
    m_processo.start(QStringLiteral("/usr/sbin/firebird"), {});
    if (!m_processo.waitForStarted(10000))
        throw std::runtime_error("o servidor Firebird não iniciou (firebird3.0-server instalado?)");
    // A started process is not yet listening, so the port is polled. Refused loopback connects
    // return at once, which makes this about 10 s (200 × 50 ms); if each probe used its full 100
    // ms it would be about 30 s.
    for (int i = 0; i < 200; ++i) {
        if (portaResponde(m_porta, 100))
            return;
        // A server that has already exited will not answer, so the wait ends early.
        if (!rodando())
            break;
        QThread::msleep(50);
    }
    throw std::runtime_error(QStringLiteral("o servidor Firebird não respondeu na porta %1").arg(m_porta).toStdString());
}

void ServidorProprio::matar()
{
    if (!rodando())
        return;
    m_processo.kill();
    // Reaps the process, so that rodando is false and a following iniciar really starts a new one.
    m_processo.waitForFinished(10000);
}

QString ServidorProprio::banco(const QString &nome) const
{
    return QStringLiteral("127.0.0.1/%1:%2/dados/%3").arg(m_porta).arg(m_raiz, nome);
}

QString ServidorProprio::arquivo(const QString &nome) const { return m_raiz + QStringLiteral("/dados/") + nome; }

void ServidorProprio::escrever(const QString &nome, const QString &texto)
{
    QFile f(m_raiz + u'/' + nome);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(texto.toUtf8()) < 0)
        throw std::runtime_error(QStringLiteral("não foi possível escrever %1").arg(f.fileName()).toStdString());
}
