#pragma once

// The database's backup as gbak makes it, through the Firebird service manager (defined beside
// the rest of the client calls, in Firebird.cpp).

#include "platform/Firebird.h"

namespace fb {

// Backs up the database `caminho` into `arquivo` through its server's service manager (the
// embedded engine's for a plain path): `arquivo` is a path as that server sees it, so for
// "host:path" the file is written on the server. Throws Erro with the server's reason (a full
// disk, a folder it cannot write, ...).
void copiarSeguranca(const QString &caminho, const QString &arquivo, const Credenciais &cred = {});

} // namespace fb
