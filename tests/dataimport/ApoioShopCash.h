#pragma once

#include "platform/Firebird.h"

#include <QString>

// A source database of the other vendor, created from tests/dataimport/dados/fonte_shopcash.sql.
// `semConjunto`: created without a default character set, as the vendor's own files are; its text
// columns then hold Windows-1252 bytes.
void criarFonteShopCash(const QString &arquivo, bool semConjunto = true);

// Makes a database file claim an older on-disk version (the header's ODS major), as a file
// written by an older server reads to Firebird 3.
void marcarVersaoAnterior(const QString &arquivo);
