#include "platform/ProtecaoTela.h"

#include <QDBusConnection>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

namespace {

// The desktop's screen-saver service, answering on a private bus from a thread of its own.
class ProtetorFalso : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")
public:
    // Atomic because the slots write these on the service's thread while the test reads them from
    // its own.
    std::atomic<int> inibicoes{0};
    std::atomic<int> liberacoes{0};
    std::atomic<uint> cookieLiberado{0};

public slots:
    uint Inhibit(const QString &, const QString &)
    {
        ++inibicoes;
        return 42;
    }
    void UnInhibit(uint cookie)
    {
        cookieLiberado = cookie;
        ++liberacoes;
    }
};

class BarramentoPrivado {
public:
    BarramentoPrivado()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            return;
        // With --nofork the daemon stays the direct child of this process, so the destructor's
        // kill reaches it.
        m_processo.start(daemon, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                  QStringLiteral("--print-address")});
        if (!m_processo.waitForStarted(10000))
            return;
        while (!m_processo.canReadLine())
            if (!m_processo.waitForReadyRead(10000))
                return;
        endereco = QString::fromUtf8(m_processo.readLine()).trimmed();
    }
    ~BarramentoPrivado()
    {
        QDBusConnection::disconnectFromBus(QStringLiteral("servidor"));
        QDBusConnection::disconnectFromBus(QStringLiteral("cliente"));
        if (m_processo.state() != QProcess::NotRunning) {
            m_processo.kill();
            m_processo.waitForFinished(10000);
        }
    }
    QString endereco;

private:
    QProcess m_processo;
};

} // namespace

TEST(ProtecaoTela, InhibitsWhileInFrontAndReleasesAfter)
{
    BarramentoPrivado barramento;
    if (barramento.endereco.isEmpty())
        GTEST_SKIP() << "sem dbus-daemon";
    QDBusConnection servidor = QDBusConnection::connectToBus(barramento.endereco, QStringLiteral("servidor"));
    QDBusConnection cliente = QDBusConnection::connectToBus(barramento.endereco, QStringLiteral("cliente"));
    ASSERT_TRUE(servidor.isConnected());
    ASSERT_TRUE(cliente.isConnected());

    InibidorProtecaoTela semServico(cliente, nullptr);
    semServico.aplicar(true); // no desktop service: nothing happens
    EXPECT_FALSE(semServico.inibindo());

    QThread linha;
    ProtetorFalso protetor;
    // The inhibitor is expected to know the result when aplicar returns. A service living on the
    // test's own thread could not answer while that thread waits for the call.
    protetor.moveToThread(&linha);
    linha.start();
    ASSERT_TRUE(servidor.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
    ASSERT_TRUE(servidor.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"), &protetor,
                                        QDBusConnection::ExportAllSlots));
    {
        InibidorProtecaoTela inibidor(cliente, nullptr);
        inibidor.aplicar(true);
        EXPECT_TRUE(inibidor.inibindo());
        inibidor.aplicar(true);
        // Still one: asking again while already inhibiting sends no second request.
        EXPECT_EQ(protetor.inibicoes, 1);
        inibidor.aplicar(false);
        EXPECT_FALSE(inibidor.inibindo());
        EXPECT_EQ(protetor.liberacoes, 1);
        EXPECT_EQ(protetor.cookieLiberado, 42u);
        inibidor.aplicar(true);
    } // leaving releases
    EXPECT_EQ(protetor.inibicoes, 2);
    EXPECT_EQ(protetor.liberacoes, 2);

    servidor.unregisterObject(QStringLiteral("/org/freedesktop/ScreenSaver"));
    // Locals are destroyed in reverse order, protetor before linha, so the thread must have ended
    // before the block does.
    linha.quit();
    linha.wait();
}

#include "test_ProtecaoTela.moc"
