#pragma once

// The low-stock report the group picker of the stock reports prints: the product list of the
// reports subsystem, which this subsystem does not link; the program sets it at start. All
// groups (none) or one group.

#include "shell/untSelGrupoBase.h"

#include <functional>
#include <optional>

extern std::function<void(const std::optional<GrupoEscolhido> &grupo)> imprimirEstoqueBaixo;
