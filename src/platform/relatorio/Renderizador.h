#pragma once

// Painting pages of the page model: on screen (the preview), on paper (QPrinter) and into PDF.

#include "platform/relatorio/Relatorio.h"

#include <QImage>
#include <QString>

class QPainter;
class QPrinter;
class QTextLayout;

namespace rel {

// Paints one page with its top left corner at the painter's origin, `pixelsPorMm` device pixels
// per millimetre.
void desenharPagina(QPainter &painter, const Pagina &pagina, double pixelsPorMm);
// A multi-line text element's lines laid out in `largura` (px of the 1200 dpi grid), wrapped and
// aligned as it prints, from the layout's top left corner.
void disporMultilinha(QTextLayout &layout, const Elemento &e, double largura);
// The page as a picture at `dpi` dots per inch, on white.
QImage imagemDaPagina(const Pagina &pagina, double dpi);

// Writes the whole document as PDF, a page at a time (EscritorPdf). Throws ErroRelatorio.
void exportarPdf(const Documento &documento, const QString &arquivo);

// Prints every page (or the pages `de`..`ate`, from 1) on a printer already set up.
void imprimir(const Documento &documento, QPrinter &impressora, int de = 0, int ate = 0);

// Printing without the print dialog: the named printer (the default when empty), copies.
struct OpcoesImpressao {
    QString impressora;
    int copias = 1;
};
void imprimirDireto(const Documento &documento, const OpcoesImpressao &opcoes = {});

} // namespace rel
