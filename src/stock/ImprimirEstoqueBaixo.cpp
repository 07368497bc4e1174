/*
 * Holds the low-stock print hook, empty until the program sets it.
 */
#include "stock/ImprimirEstoqueBaixo.h"

std::function<void(const std::optional<GrupoEscolhido> &grupo)> imprimirEstoqueBaixo;
