#pragma once

// The company's and its accountant's registers (TB_SPEDF_EMPRESA, TB_SPEDF_CONT): their checks.

#include "masterdata/regras/RegrasCadastro.h"

#include <optional>

// The company's checks before saving, in their order: the first failure, or none. Masked fields
// hold digits only.
std::optional<FalhaCadastro> criticarEmpresa(const QVariantHash &linha);

// The accountant's checks before saving, in their order: the first failure, or none.
std::optional<FalhaCadastro> criticarContador(const QVariantHash &linha);
