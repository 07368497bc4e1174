/*
 * Sends a report's pages to a printer. imprimirDireto chooses and checks the printer, then hands
 * it to imprimir, which sets the paper from the document and paints the chosen pages one by one.
 * Failures are thrown as ErroRelatorio.
 */
#include "shell/Impressao.h"

#include "platform/relatorio/Renderizador.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

namespace rel {

namespace {

// The paper size is given upright and the orientation turns it: a page of 297 x 210 mm becomes 210
// x 297 with Landscape.
QPageLayout layoutDe(const Documento &d)
{
    const QSizeF t = d.tamanhoPagina();
    const bool paisagem = t.width() > t.height();
    const QSizeF retrato = paisagem ? QSizeF(t.height(), t.width()) : t;
    return QPageLayout(QPageSize(retrato, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       paisagem ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter, QMarginsF(0, 0, 0, 0));
}

void desenharTudo(const Documento &d, QPagedPaintDevice &dispositivo, double dpi, int de, int ate)
{
    QPainter p;
    if (!p.begin(&dispositivo))
        throw ErroRelatorio(QStringLiteral("Não foi possível iniciar a impressão."));
    // Pages count from 1 outside and from 0 here, and 0 leaves that end open. With 5 pages, 2 to 9
    // prints indexes 1 to 4.
    const int primeira = de > 0 ? de - 1 : 0;
    const int ultima = ate > 0 ? std::min(ate, d.paginas()) - 1 : d.paginas() - 1;
    for (int i = primeira; i <= ultima; ++i) {
        // The painter already starts on a first page, so asking for one before it would put out a
        // blank sheet.
        if (i > primeira)
            dispositivo.newPage();
        // Dots per millimetre: 600 dpi gives about 23.6.
        desenharPagina(p, d.pagina(i), dpi / 25.4);
    }
    p.end();
}

} // namespace

void imprimir(const Documento &documento, QPrinter &impressora, int de, int ate)
{
    impressora.setDocName(documento.titulo());
    impressora.setFullPage(true);
    // The layout must be set before the painter begins, so that the first page already has it.
    impressora.setPageLayout(layoutDe(documento));
    desenharTudo(documento, impressora, impressora.resolution(), de, ate);
}

void imprimirDireto(const Documento &documento, const OpcoesImpressao &opcoes)
{
    QPrinter impressora(QPrinter::HighResolution);
    if (!opcoes.impressora.isEmpty()) {
        const QPrinterInfo info = QPrinterInfo::printerInfo(opcoes.impressora);
        if (info.isNull())
            throw ErroRelatorio(QStringLiteral("A impressora %1 não foi encontrada.").arg(opcoes.impressora));
        impressora.setPrinterName(opcoes.impressora);
    } else if (QPrinterInfo::defaultPrinter().isNull()) {
        throw ErroRelatorio(QStringLiteral("Nenhuma impressora padrão está instalada."));
    }
    impressora.setCopyCount(std::max(1, opcoes.copias));
    imprimir(documento, impressora);
}

} // namespace rel
