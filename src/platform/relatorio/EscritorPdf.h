#pragma once

// A PDF written straight from the page model, a page at a time: text as text in the report's own
// fonts (embedded, cut down to the glyphs printed, searchable), fills, rules and pictures. The
// pages look as imagemDaPagina draws them.

#include "platform/relatorio/Pagina.h"

#include <memory>

class QIODevice;

namespace rel {

class EscritorPdf {
public:
    // `saida` is open for writing; nothing is checked here about what its writes return.
    EscritorPdf(QIODevice &saida, const QString &titulo);
    ~EscritorPdf();
    EscritorPdf(const EscritorPdf &) = delete;
    EscritorPdf &operator=(const EscritorPdf &) = delete;

    void adicionar(const Pagina &pagina);
    // The fonts, the page list and the cross-reference table: the file is complete.
    void concluir();

private:
    struct Dados;
    std::unique_ptr<Dados> d;
};

} // namespace rel
