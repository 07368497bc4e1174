#pragma once

// The sale taxation options an import window saves with.

#include "masterdata/regras/Produtos.h"
#include "platform/Firebird.h"

namespace estoque {

// The main window's, read at login; the database's without it.
ConfiguracaoProdutos configuracaoGravacao(fb::Conexao &conexao);

} // namespace estoque
