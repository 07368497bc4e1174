#pragma once

// Brings an installed database to the schema version this program needs.
//
// The database records its version in CONTROLE_VERSAO_PC, one row per step applied (ID = the
// version the step reached, its date; version 1 is the schema the first installations got). The
// program carries numbered steps, db/<banco>/passos/NNNN_<nome>.sql: step N brings version N-1
// to N with table, column, index, generator and exception changes and data changes safe to run
// once, in one transaction together with its row, so a step is whole or not recorded. Firebird
// only lets a statement use a column or table after the transaction that made it commits: a step
// that adds a column and then fills it is two steps. Procedures, triggers and views are not in
// the steps: the steps run with the routines of the version they start from (a step that removes
// a column one of them uses drops that routine first); then the upgrade drops the routines that
// db/<banco>/2-rotinas defines, dependents first, so that a procedure may change the outputs
// another one or a view reads, and creates them again from the scripts as they stand. A step's
// row keeps VERSAO empty until the routines are back: an upgrade cut short there is finished on
// the next start.

#include "platform/Firebird.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <QDateTime>

#include <functional>

// "Este banco de dados é de uma versão mais nova do programa"
extern const QString TextoBancoMaisNovo;

// One step: brings version numero - 1 to numero.
struct PassoBanco {
    int numero = 0;
    QString nome; // the file's name, for messages
    QString sql;  // its statements (a comment alone is a step that changes only routines)
};

// What the program carries for one database ("main" or "aux").
struct PlanoBanco {
    QString banco;
    QList<PassoBanco> passos; // in order, numbered from 2 without gaps
    QStringList rotinas;      // the routine scripts (resource paths), in the order they run
    // The version the program needs: the last step's, 1 without steps.
    int versao() const { return passos.isEmpty() ? 1 : passos.last().numero; }
    // "principal" or "auxiliar", for messages.
    QString descricao() const;
};

// The plan of db/<banco> as compiled into the program. Throws fb::Erro when a step file's name
// has no number or the numbers leave a gap.
PlanoBanco planoDoBanco(const QString &banco);

// The database cannot be used as it is: not the program's, newer than the program, or open on
// other workstations while it needs an upgrade.
class ErroVersaoBanco : public fb::Erro {
public:
    using fb::Erro::Erro;
};

struct SituacaoBanco {
    int versao = 0;
    bool rotinasPendentes = false; // steps recorded, their routines not created again yet
    bool semTabelaVersao = false;  // the first installations' auxiliary database: version 1, no version table yet
};

// Reads the recorded version; changes nothing. The auxiliary database of the first installations
// has no CONTROLE_VERSAO_PC (or one left empty by a start cut short): version 1, and the upgrade
// makes the table after the backup. Any other database without it is not the program's
// (ErroVersaoBanco).
SituacaoBanco lerSituacao(fb::Conexao &conexao, const PlanoBanco &plano);

// The other attachments of the database, one text per workstation ("host (programa)").
QStringList outrasEstacoes(fb::Conexao &conexao);

// What an upgrade says and asks; the start-up answers with message boxes, the command on the console.
struct ConversaAtualizacao {
    // Before anything changes: the database is older, what will be done and where the backup goes.
    std::function<void(const QString &titulo, const QString &texto)> avisar;
    // Other workstations have the database open: true to look again, false to give up.
    std::function<bool(const QStringList &estacoes)> aguardarEstacoes;
    // One line per stage (the backup, each step, each routine script).
    std::function<void(const QString &)> progresso;
};

struct ResultadoAtualizacao {
    int de = 0;
    int para = 0;
    QString copia; // the backup made; empty when the database was already at the version
};

// Upgrades the database attached on `conexao` to the plan's version: refuses a newer one, waits
// for the other workstations to close, tells what it will do, holds the database for this program
// alone (single-user shutdown; the attachment is closed and opened again on the way), backs it up
// beside it (dated, with the database's permissions; written by the server for "host:path"),
// applies the missing steps in order, creates the routines again in one transaction and opens the
// database to all again, on failure too. A failure throws fb::Erro with the server's reason; the
// database stays at the last step applied, with its routines, and the message names the backup,
// which is always left in place. A database found held with nothing left to do is opened again.
ResultadoAtualizacao atualizarBanco(fb::Conexao &conexao, const PlanoBanco &plano, const ConversaAtualizacao &conversa,
                                    const fb::Credenciais &credenciais = {});


// A database just built from the scripts records every step of the plan as applied.
void registrarPassosAplicados(fb::Conexao &conexao, const PlanoBanco &plano);

// Where the backup of `caminho` taken at `momento` goes: beside the database, named after it, the
// version it had and the moment ("BDCORVANTEL-v1-20260315-143000.fbk").
QString arquivoCopiaSeguranca(const QString &caminho, int versao, const QDateTime &momento);
