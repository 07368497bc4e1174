#pragma once

// The rules behind particular menu entries.

#include "platform/Firebird.h"

#include <QString>

// The product register: the older one only outside PAF mode and when the options ask for it.
QString janelaCadProdutos(bool modoPAF, bool usarCadProdAnt);
// Cost and margin of the product registers show as "#" above level 1.
inline bool ocultarCustosProduto(int nivel) { return nivel > 1; }

// "Receber": the current-account statement for a cash box of "CONTA CORRENTE", the instalment
// console for any other credit model (an empty one too).
QString janelaReceber(const QString &tipoCrediario);
// TBOPCOES.TIPOCREDIARIO of a cash box, read in a transaction of its own (empty when absent).
QString lerTipoCrediario(fb::Conexao &conexao, const QString &caixa);

// "Carga": runs PC_PRODCARGA for the load's cash box "A0000001" in a transaction of its own and
// commits it.
inline constexpr const char *kCaixaCarga = "A0000001";
void executarCarga(fb::Conexao &conexao);

// Switches the trigger that posts stock entries into stock (TG_ESTOQUE_ENTRADA) on or off, in a
// transaction of its own (tsEstoque), committed at once.
void alternarEntradasEstoque(fb::Conexao &conexao, bool ativar);
