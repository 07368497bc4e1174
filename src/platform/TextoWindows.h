#pragma once

// Text in the Windows code page (1252) for files and devices read by other programs: one byte per
// character, a character the code page lacks written as "?".

#include <QByteArray>
#include <QString>

QByteArray codificarWindows1252(const QString &texto);
