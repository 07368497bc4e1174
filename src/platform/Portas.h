#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Printer and serial ports as the options name them (LPT1, COM1, USB, ...) and the Linux devices
// they stand for. Anything that is not a known port name is taken as a device or file path, which
// is also how tests read what was sent.
namespace Portas {

// "LPT1" -> "/dev/lp0", "COM2" -> "/dev/ttyS1", "USB" -> "/dev/usb/lp0"; case and blanks ignored.
// Other texts come back as they are.
QString dispositivo(const QString &porta);
// Whether the text names a port of the table.
bool ehPorta(const QString &porta);
// Points a port at another device (an installation whose printer sits elsewhere); an empty
// path puts the table's device back.
void definir(const QString &porta, const QString &caminho);

// Sends bytes at once to a port of the table or to a device or file path (a file is written
// anew). On failure, the message for the user.
std::optional<QString> enviar(const QString &portaOuArquivo, const QByteArray &dados);

} // namespace Portas
