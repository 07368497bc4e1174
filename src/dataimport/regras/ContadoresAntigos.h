#pragma once

// The counter migration of the maintenance window: the older generation's one-row table
// TBCODIGOS into the counters of TBCODIGOS2.

#include "platform/Firebird.h"

#include <QList>
#include <QString>

struct ContadorMigrado {
    QString tabela;     // the legacy column's name, the counter's TABELA
    std::int64_t legado = 0;  // its value read as a number, 0 when it is not one
    std::int64_t contador = 0; // the counter afterwards
};

// Raises every counter named by a column of TBCODIGOS (in column order) to its legacy value;
// a counter already higher keeps its value and a missing one is created. One commit at the end.
// Returns the columns read, with their values.
QList<ContadorMigrado> migrarContadores(fb::Conexao &conexao);
