#pragma once

// The collection control: the overdue instalments, the negative listing of one of them and the
// collection list TBCOBRANCA of customers to be charged. Every write is one transaction of its
// own, committed at once.

#include "platform/Firebird.h"

#include <QString>
#include <QStringList>

// The overdue list: all customers, or one (:CLI); its last line is the ORDER BY line.
inline constexpr const char *kSqlAtrasadosTodos =
    "select *  from PCATRASADOS(:dt)\n"
    "where ATS  between :i and :f\n"
    "order by vcm";
inline constexpr const char *kSqlAtrasadosCliente =
    "select *  from PCATRASADOS(:dt)\n"
    "where ATS  between :i and :f and CLT = :CLI\n"
    "order by vcm";

// Empties the collection list (the control window's opening).
void esvaziarListaCobranca(fb::Conexao &conexao);

// Puts each customer not yet on the collection list on it (COD from the counter "COBRANCA"),
// all in one transaction. Returns how many were added.
int adicionarACobranca(fb::Conexao &conexao, const QStringList &clientes);

enum class ResultadoNegativar {
    Negativada,
    JaNegativada, // "Esta conta já está negativada"
    NaoEmAberto,  // "Esta parcela não está mais em aberto"
};
QString mensagemNegativar(ResultadoNegativar r);

// Marks the open instalment as reported to the credit bureau (NEGATIVADO "S") and commits. An
// instalment paid or listed in the meantime is left alone.
ResultadoNegativar negativar(fb::Conexao &conexao, const QString &cd);
