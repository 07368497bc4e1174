#pragma once

#include "shell/LancadorRelatorio.h"

#include <vector>

// The report launchers of the "Relatórios" menu, one row per entry: its prompts, the window it
// creates and how it sets it up before the preview.
const std::vector<LinhaLancador> &linhasLancadores();

// "TOTAL DO CREDIÁRIO: R$ " + the total as "%*.*f" with width 10 and 2 decimals (0,00 when empty).
QString textoTotalCrediario(const QVariant &gt);
