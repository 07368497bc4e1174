#pragma once

#include <QDBusConnection>
#include <QObject>

#include <optional>

// Keeps the screen saver from starting while the program is in front, through the desktop's
// org.freedesktop.ScreenSaver Inhibit call. Where the desktop offers no such service nothing
// happens; the other window commands (minimise, close, move) are never touched.
class InibidorProtecaoTela : public QObject {
    Q_OBJECT
public:
    explicit InibidorProtecaoTela(QObject *parent = nullptr);
    InibidorProtecaoTela(const QDBusConnection &barramento, QObject *parent);
    ~InibidorProtecaoTela() override;

    // Follows the application's state from now on: active inhibits, anything else releases.
    void acompanharAplicacao();
    // Inhibits (true) or releases (false); repeated calls change nothing.
    void aplicar(bool emFrente);
    bool inibindo() const { return m_cookie.has_value(); }

private:
    QDBusConnection m_barramento;
    std::optional<uint> m_cookie;
};
