#pragma once

#include "platform/Firebird.h"

#include <QString>
#include <QStringList>

// Builds the installed database from db/ (carried inside the program as resources).
struct OpcoesCriacao {
    QString principal;       // BDCORVANTEL.FDB: a path (embedded) or host:path
    QString auxiliar;        // BDAuxiliar.FDB
    QString caixa = QStringLiteral("001"); // the first workstation's cash box
    QString pastaRefdata;    // IBGE, NCM, CFOP and CST tables; empty: not loaded
    fb::Credenciais credenciais;
};

// The main database's page cache, kept in its header (pages of 8 KB: 64 MB). A posting touches
// the product indexes of the movements at random pages, and the default 2,048 pages make a
// 990-item note of known products write most of them twice.
constexpr int PaginasCachePrincipal = 8192;

// The scripts of one database ("main" or "aux") in the order they run: tables, routines, data
// (the upgrade steps, db/<banco>/passos, are not among them).
QStringList scriptsDoBanco(const QString &banco);

// The text of one of those scripts (a resource path); throws fb::Erro when missing.
QString lerScript(const QString &caminho);

// Creates both databases at the newest version, every upgrade step recorded as applied. Fails if a
// file already exists; a failure names the script and statement.
void criarBancos(const OpcoesCriacao &opcoes);

// Gives a cash box its option row, with the columns' defaults (nothing when it has one). One short
// transaction; two workstations starting at once make one row.
void criarCaixa(fb::Conexao &principal, const QString &caixa);

// Draws this installation's secret (the supervisor dialog's daily override code comes from it).
void gravarSegredo(fb::Conexao &principal);

// Loads the reference CSV files into the tables of the same name that the database has.
// Columns of a file that the table lacks are skipped. Returns the rows loaded per table.
QList<QPair<QString, int>> carregarRefdata(fb::Conexao &principal, const QString &pasta);

// RFC 4180 rows of a CSV text (the header row included).
QList<QStringList> lerCsv(const QString &texto);
