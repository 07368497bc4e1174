#pragma once

#include "platform/Firebird.h"

#include <QString>
#include <QStringList>

// Firebird scripts as isql reads them: statements end at the current terminator, which
// "SET TERM x ;" changes; comments and quoted text never end a statement.
QStringList dividirScript(const QString &script);

// Runs every statement of the script, each committed on its own (DDL must be committed before
// later statements use it). A failure names the file and the statement.
void executarScript(fb::Conexao &conexao, const QString &script, const QString &nomeArquivo);
