#pragma once

// Bulk repairs of the instalments: cutting open amounts to whole cents with the credit triggers
// switched off, filling the negative-listing flag older writers left empty, and writing into
// each customer the number of his open negative-listed instalments.

#include "platform/Firebird.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// The eight credit triggers, in the order the scripts name them.
const QStringList &TriggersCrediario();
// scDesativar ("Alter trigger X inactive;" for each) and scAtivar ("... active;").
QString scriptTriggersCrediario(bool ativar);
// Runs the script on the server connection in one transaction and commits it.
void executarScriptTriggers(fb::Conexao &servidor, bool ativar);

// Cuts VALOR and VALORPRINCIPAL of every open instalment (PAGO "N") as ArredondarValor does
// (negative amounts stay). The triggers are off meanwhile and on again in every case; the rows
// are changed in one transaction of its own, committed whole or rolled back whole (a row locked
// by another workstation rolls everything back and the error goes up). Returns the rows changed.
int truncarParcelasAbertas(fb::Conexao &principal, fb::Conexao &servidor);

// The flag filling: every instalment whose NEGATIVADO is null gets "N". `progresso(n, total)` is
// told before each row; the work is committed after every 50 rows and at the end (`aposCommit`
// is told the row count at each commit). Returns the rows filled.
struct AvisosPreenchimento {
    std::function<void(int n, int total)> progresso;
    std::function<void(int n)> aposCommit;
};
int preencherNegativados(fb::Conexao &conexao, const AvisosPreenchimento &avisos = {});

// One line of the grid: the customer and his open negative-listed instalments.
struct ContagemNegativados {
    int quantidade = 0;
    QString cliente;
};
// "select count(negativado), cliente from TBCREDIARIO where negativado = 'S' and pago = 'N'
//  group by cliente", read in a short read-only transaction.
std::vector<ContagemNegativados> lerContagemNegativados(fb::Conexao &conexao);
// Writes each count into DOCNEG of its customer, in one transaction committed at once; a code
// with no customer row is skipped. Returns the customers written.
int gravarContagemNegativados(fb::Conexao &conexao, const std::vector<ContagemNegativados> &contagens);
