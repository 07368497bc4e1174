#pragma once

// The databases of version 1, as the first installations got them, for the upgrade tests; and
// what two databases are compared by: their metadata and their rows.

#include "platform/Firebird.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <string>

// Restores tests/dados/versao1-main.fbk or versao1-aux.fbk once per test program (forced writes
// off) and returns the restored file, a model to copy from.
QString modeloVersao1(bool auxiliar);

// Runs a program to its end; false (with its output in `saida`) when it fails.
bool rodarPrograma(const QString &programa, const QStringList &argumentos, QString *saida = nullptr);

// The metadata as `isql-fb -x` extracts it, without the database's path and with the names the
// server generates (RDB$PRIMARY12, INTEG_34, ...) made equal.
std::string metadados(const QString &caminho);

// The columns of every table, per table.
QMap<QString, QStringList> colunasDasTabelas(fb::Conexao &conexao);
// Every row of the tables named, as text of the columns named (a later version may have more), per table.
QMap<QString, QStringList> linhasDasTabelas(fb::Conexao &conexao, const QMap<QString, QStringList> &colunas);
