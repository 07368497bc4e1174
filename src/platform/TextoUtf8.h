#pragma once

#include <QString>

// A literal of the source, accents and all (the files are UTF-8), as a QString.
inline QString u(const char *s) { return QString::fromUtf8(s); }
