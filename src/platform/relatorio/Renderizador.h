#pragma once

// Painting pages of the page model: on screen (the preview) and into PDF. Paper is the windows' part
// (shell/Impressao.h).

#include "platform/relatorio/Relatorio.h"

#include <QImage>
#include <QString>

class QPainter;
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

} // namespace rel
