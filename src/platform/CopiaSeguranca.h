#pragma once

// The database's backup as gbak makes it, through the Firebird service manager (defined beside
// the rest of the client calls, in Firebird.cpp).

#include "platform/Firebird.h"

namespace fb {

// Backs up the database `caminho` into `arquivo` through its server's service manager (the
// embedded engine's for a plain path): `arquivo` is a path as that server sees it, so for
// "host:path" the file is written on the server. Throws Erro with the server's reason (a full
// disk, a folder it cannot write, ...). The backup holds every password: where this machine sees
// the database file it gets the database's owner, group and permissions, never more; a server on
// another machine writes it with its own user and umask.
void copiarSeguranca(const QString &caminho, const QString &arquivo, const Credenciais &cred = {});

// The database held for one program alone (Firebird's single-user shutdown: every other attachment
// is ended, and only one attachment of SYSDBA or the owner gets in) or open to all again. Through the
// service manager of its server (the embedded engine's for a plain path), with no attachment of
// this program open on it. Throws Erro with the server's reason.
enum class ModoBanco { Exclusivo, Normal };
void mudarModoBanco(const QString &caminho, ModoBanco modo, const Credenciais &cred = {});

} // namespace fb
