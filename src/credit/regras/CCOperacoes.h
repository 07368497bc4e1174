#pragma once

// Current-account operation types (TBCCOPERACAO): credit or debit, the payment form written on
// the cash-box entry, and whether a posting of the type enters the cash box.

#include "masterdata/regras/LinhaConferida.h"
#include "platform/ModeloConsulta.h"

#include <optional>

inline const QString ContadorCCOperacoes = QStringLiteral("CCOPERACOES");

// The kind as the register offers it ("CREDITO", "DEBITO") and as it is stored (its first
// letter, "C" or "D"). A stored value other than "D" shows as a credit, as the postings read it.
QString tipoGravado(const QString &mostrado);
QString tipoMostrado(const QString &gravado);
const QStringList &tiposOperacao();   // "CREDITO", "DEBITO"
const QStringList &formasOperacao();  // "DINHEIRO", "CHEQUE", ""

// The columns the register writes besides the key.
const QStringList &colunasOperacao();

// An empty description: "Informe o nome do Solicitante".
std::optional<FalhaCadastro> criticarOperacao(const QVariantHash &linha);

// Inserts the new type or writes the row of `antiga`'s key; committed at once.
void gravarOperacao(fb::Conexao &conexao, const std::optional<QVariantHash> &antiga, const QVariantHash &nova);
// Deletes the operation type, committed at once; ErroRegistroAlterado when it is already gone.
void excluirOperacao(fb::Conexao &conexao, const QString &cod);

// The pick list's query.
QString sqlPesquisaOperacoes();
// The first operation of the list whose description starts with the answer (any letter case);
// -1 when none.
int localizarOperacao(const ModeloConsulta &lista, const QString &resposta);
