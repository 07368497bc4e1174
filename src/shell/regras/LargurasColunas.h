#pragma once

#include "platform/Firebird.h"

#include <QHash>
#include <QString>

// The width in characters of each CHAR and VARCHAR column of `tabela` (upper-case names), as the
// database declares it: an edit field of a column takes no more than this.
QHash<QString, int> largurasDeTexto(fb::Conexao &conexao, const QString &tabela);
