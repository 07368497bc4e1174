#pragma once

// The duplicate finder of the maintenance window and its result list "Tb011.DBF", a dBase table
// in the data folder (COD C 8, CDOPROD C 8, DESCRICAO C 200).

#include "platform/Firebird.h"

#include <QList>
#include <QString>

enum class TipoDuplo { Produtos, Vendas, ContaCorrente };

struct LinhaDupla {
    QString cod;       // running number of the list, 8 digits
    QString cdoprod;   // the repeated code
    QString descricao; // the product's description, or the row's date for sales and postings
};

// "Tb011.DBF" in the given folder.
QString arquivoDuplos(const QString &pastaDados);

// Looks up the codes 00000001 to 00020000 in the table of `tipo` (TBPRODUTOS, TBVENDAS from
// 01/01/2008 on, TBCCHISTORICO) and appends to the list one row per row of every code found
// more than once; the list is created when absent. `tabela` replaces the table the query reads.
// Returns the rows appended.
int pegarDuplos(fb::Conexao &conexao, TipoDuplo tipo, const QString &arquivo, const QString &tabela = {});

// Empties the list (a new, empty file in its place).
void limparDuplos(const QString &arquivo);

// The rows of the list, in file order; none when the file is absent.
QList<LinhaDupla> lerDuplos(const QString &arquivo);
