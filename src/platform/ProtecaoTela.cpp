/*
 * Asks the desktop over the session bus to hold back its screen saver, and keeps the returned
 * cookie as the only record that it did. Changes of the application's state lead to aplicar, which
 * calls the service only when the wanted state differs from the held one. The destructor goes the
 * same way, so a held cookie is given back.
 */
#include "platform/ProtecaoTela.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QGuiApplication>

namespace {
const QString kServico = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kCaminho = QStringLiteral("/org/freedesktop/ScreenSaver");
constexpr int kEsperaMs = 2000; // a desktop that does not answer must not freeze the program
} // namespace

InibidorProtecaoTela::InibidorProtecaoTela(QObject *parent)
    : InibidorProtecaoTela(QDBusConnection::sessionBus(), parent)
{
}

InibidorProtecaoTela::InibidorProtecaoTela(const QDBusConnection &barramento, QObject *parent)
    : QObject(parent), m_barramento(barramento)
{
}

InibidorProtecaoTela::~InibidorProtecaoTela() { aplicar(false); }

void InibidorProtecaoTela::acompanharAplicacao()
{
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this,
                [this](Qt::ApplicationState estado) { aplicar(estado == Qt::ApplicationActive); });
        // The signal reports only later changes, so the state at this moment is applied by hand.
        aplicar(app->applicationState() == Qt::ApplicationActive);
    }
}

void InibidorProtecaoTela::aplicar(bool emFrente)
{
    // Past this test a release has a cookie to send, since false differs from inibindo() only
    // while one is held.
    if (!m_barramento.isConnected() || emFrente == inibindo())
        return;
    if (emFrente) {
        if (!m_barramento.interface() || !m_barramento.interface()->isServiceRegistered(kServico))
            return;
        QDBusMessage m = QDBusMessage::createMethodCall(kServico, kCaminho, kServico, QStringLiteral("Inhibit"));
        m << QCoreApplication::applicationName() << QStringLiteral("Programa em uso");
        const QDBusReply<uint> r = m_barramento.call(m, QDBus::Block, kEsperaMs);
        // A failed call leaves no cookie, so the next activation asks again.
        if (r.isValid())
            m_cookie = r.value();
    } else {
        QDBusMessage m = QDBusMessage::createMethodCall(kServico, kCaminho, kServico, QStringLiteral("UnInhibit"));
        m << *m_cookie;
        m_barramento.call(m, QDBus::Block, kEsperaMs);
        m_cookie.reset();
    }
}
