#pragma once

// Reports on paper: the printer is the windows' business, the page model and its painting are the
// platform's (platform/relatorio/Renderizador.h).

#include "platform/relatorio/Relatorio.h"

#include <QString>

class QPrinter;

namespace rel {

// Prints every page (or the pages `de`..`ate`, from 1) on a printer already set up.
void imprimir(const Documento &documento, QPrinter &impressora, int de = 0, int ate = 0);

// Printing without the print dialog: the named printer (the default when empty), copies.
struct OpcoesImpressao {
    QString impressora;
    int copias = 1;
};
void imprimirDireto(const Documento &documento, const OpcoesImpressao &opcoes = {});

} // namespace rel
