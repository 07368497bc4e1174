/*
 * Draws laid-out pages with a QPainter, turns one into an image, and writes a whole document to a
 * PDF file. Page elements are in millimetres; drawing maps them to the 1200 dpi grid the text was
 * measured on and lets the painter's scale bring that grid to the device, so line breaks and
 * widths do not depend on the output. Single-line texts that can be drawn as glyphs are gathered
 * into runs, the rest is painted one by one in page order. The PDF export takes pages from the
 * document one at a time and sends its bytes through a device that remembers the first write
 * failure.
 */
#include "platform/relatorio/Renderizador.h"

#include "platform/relatorio/EscritorPdf.h"

#include <QFile>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>
#include <QTextLayout>

#include <cerrno>
#include <cmath>
#include <cstring>

namespace rel {

namespace {

QRectF emPixels(const QRectF &mm) // page-model mm to the 1200 dpi grid
{
    return QRectF(mm.left() * PixelsPorMm, mm.top() * PixelsPorMm, mm.width() * PixelsPorMm,
                  mm.height() * PixelsPorMm);
}

// The line breaks are worked out again here from the box width in grid pixels, so the painter must
// already carry the scale set by desenharPagina.
void desenharMultilinha(QPainter &p, const Elemento &e, const QRectF &caixa)
{
    QTextLayout layout(comQuebrasDeLinha(e.texto), fonteQt(e.fonte));
    disporMultilinha(layout, e, caixa.width());
    layout.draw(&p, caixa.topLeft());
}

// The cells of a printed line that share a font, a colour and a baseline, drawn as one glyph run:
// a long report's page holds a few dozen runs instead of hundreds.
class LinhaDeGlifos {
public:
    // Whether `glifos` (at `origem`) joined the line; false when it must start a new one.
    bool juntar(const QGlyphRun &glifos, QPointF origem, const QColor &cor)
    {
        // A run has one origin, one pen and one font, so a cell differing in any of them is
        // refused and nothing is changed. The baselines must match exactly.
        if (!m_indices.isEmpty() && (origem.y() != m_origem.y() || cor != m_cor || glifos.rawFont() != m_fonte))
            return false;
        if (m_indices.isEmpty()) {
            m_origem = origem;
            m_cor = cor;
            m_fonte = glifos.rawFont();
        }
        // Glyph positions are relative to the first cell's origin, so a later cell is shifted by
        // its distance from it: a first cell at x 400 and a second at x 1000 give dx 600, and a
        // glyph at 12 in the second is stored at 612.
        const double dx = origem.x() - m_origem.x();
        m_indices += glifos.glyphIndexes();
        for (const QPointF &pos : glifos.positions())
            m_posicoes.append(QPointF(pos.x() + dx, pos.y()));
        return true;
    }
    void desenhar(QPainter &p)
    {
        if (m_indices.isEmpty())
            return;
        QGlyphRun run;
        run.setRawFont(m_fonte);
        run.setGlyphIndexes(m_indices);
        run.setPositions(m_posicoes);
        p.setPen(m_cor);
        p.drawGlyphRun(m_origem, run);
        // Emptying the indices is what marks the line as free: the next juntar then replaces the
        // old origin, colour and font.
        m_indices.clear();
        m_posicoes.clear();
    }

private:
    QPointF m_origem;
    QColor m_cor;
    QRawFont m_fonte;
    QList<quint32> m_indices;
    QList<QPointF> m_posicoes;
};

} // namespace

// Breaks the text into lines of `largura` and stacks them from y 0. The width must be in the same
// unit as the layout's font, here grid pixels. A word wider than the line is broken inside.
void disporMultilinha(QTextLayout &layout, const Elemento &e, double largura)
{
    QTextOption opcao;
    opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    switch (e.alinhamento) {
    case Alinhamento::Centro: opcao.setAlignment(Qt::AlignHCenter); break;
    case Alinhamento::Direita: opcao.setAlignment(Qt::AlignRight); break;
    case Alinhamento::Justificado: opcao.setAlignment(Qt::AlignJustify); break;
    default: opcao.setAlignment(Qt::AlignLeft); break;
    }
    layout.setTextOption(opcao);
    layout.beginLayout();
    double y = 0;
    for (QTextLine linha = layout.createLine(); linha.isValid(); linha = layout.createLine()) {
        // The width comes first: it decides how much text the line takes, and its height is only
        // known after that.
        linha.setLineWidth(largura);
        linha.setPosition(QPointF(0, y));
        y += linha.height();
    }
    layout.endLayout();
}

void desenharPagina(QPainter &p, const Pagina &pagina, double pixelsPorMm)
{
    p.save();
    // Grid pixels to device pixels: at 300 dpi, 11.81 / 47.24 gives 0.25, so four grid pixels make
    // one device pixel.
    p.scale(pixelsPorMm / PixelsPorMm, pixelsPorMm / PixelsPorMm);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    Fonte fonteAtual;
    // Needed because a default Fonte could equal the first element's font while the painter still
    // has another one set.
    bool temFonte = false;
    LinhaDeGlifos linha;
    for (const Elemento &e : pagina.elementos) {
        const QRectF caixa = emPixels(e.caixa);
        // A single line measured once already and drawable as glyphs joins the line being drawn.
        if (e.tipo == Elemento::Tipo::Texto && !e.fundo.isValid() && !e.multilinha && e.avanco >= 0) {
            if (const auto glifos = glifosDaLinha(e)) {
                const QColor cor = e.cor.isValid() ? e.cor : QColor(Qt::black);
                const QPointF origem = origemDaLinha(e);
                // A refused cell ends the current run. Drawing empties it, so the second juntar
                // always succeeds.
                if (!linha.juntar(*glifos, origem, cor)) {
                    linha.desenhar(p);
                    linha.juntar(*glifos, origem, cor);
                }
                continue;
            }
        }
        // Pending glyphs go out before any other element, so that what comes later in the page is
        // painted over them and not under.
        linha.desenhar(p);
        switch (e.tipo) {
        case Elemento::Tipo::Retangulo:
            if (e.fundo.isValid())
                p.fillRect(caixa, e.fundo);
            if (e.cor.isValid()) {
                p.setPen(QPen(e.cor, e.espessura * PixelsPorMm));
                p.setBrush(Qt::NoBrush);
                p.drawRect(caixa);
            }
            break;
        case Elemento::Tipo::Linha:
            p.setPen(QPen(e.cor.isValid() ? e.cor : QColor(Qt::black), e.espessura * PixelsPorMm));
            p.drawLine(caixa.topLeft(), caixa.bottomRight());
            break;
        case Elemento::Tipo::Imagem:
            if (e.imagem && !e.imagem->isNull())
                p.drawImage(caixa, *e.imagem);
            break;
        case Elemento::Tipo::Texto: {
            if (e.fundo.isValid())
                p.fillRect(caixa, e.fundo);
            if (!temFonte || !(fonteAtual == e.fonte)) {
                p.setFont(fonteQt(e.fonte));
                fonteAtual = e.fonte;
                temFonte = true;
            }
            p.setPen(e.cor.isValid() ? e.cor : QColor(Qt::black));
            if (e.multilinha) {
                desenharMultilinha(p, e, caixa);
            } else if (e.avanco >= 0) {
                // Measured once already: drawn as glyphs when it can be, else shaped only here.
                if (const auto glifos = glifosDaLinha(e))
                    p.drawGlyphRun(origemDaLinha(e), *glifos);
                else
                    p.drawText(origemDaLinha(e), e.texto);
            } else {
                // A negative advance means the line was not measured, so Qt aligns it in the box;
                // text wider than the box runs past it uncut.
                int flags = Qt::TextSingleLine | Qt::TextDontClip | Qt::AlignVCenter;
                flags |= e.alinhamento == Alinhamento::Direita  ? Qt::AlignRight
                         : e.alinhamento == Alinhamento::Centro ? Qt::AlignHCenter
                                                                 : Qt::AlignLeft;
                p.drawText(caixa, flags, e.texto);
            }
            break;
        }
        }
    }
    // The last run has no following element to push it out.
    linha.desenhar(p);
    p.restore();
}

QImage imagemDaPagina(const Pagina &pagina, double dpi)
{
    const double pxmm = dpi / 25.4;
    // A4 at 96 dpi gives 210 * 3.7795 = 793.7, so 794 pixels wide, and 1123 high. The minimum of 1
    // keeps a tiny page from giving a null image, which cannot be painted on.
    QImage img(std::max(1, int(std::lround(pagina.tamanho.width() * pxmm))),
               std::max(1, int(std::lround(pagina.tamanho.height() * pxmm))), QImage::Format_RGB32);
    img.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    img.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    img.fill(Qt::white);
    QPainter p(&img);
    desenharPagina(p, pagina, pxmm);
    return img;
}

namespace {

// The PDF writer never looks at what its writes return: this device keeps the first failure (a full
// disk, a file-size limit) so that a file written in part never passes for a saved one.
class ArquivoVigiado : public QIODevice {
public:
    explicit ArquivoVigiado(const QString &nome) : m_arquivo(nome) {}

    bool abrir()
    {
        if (!m_arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            m_erro = m_arquivo.errorString();
            return false;
        }
        // The base device must be open too, or QIODevice refuses the writes before they reach
        // writeData.
        return QIODevice::open(QIODevice::WriteOnly);
    }
    // Flushes and closes the file; false when any write, the flush or the close failed.
    bool concluir()
    {
        QIODevice::close();
        errno = 0;
        if (m_erro.isEmpty() && !m_arquivo.flush())
            anotar();
        m_arquivo.close();
        // Closing can fail even after a good flush; an earlier reason is kept, since it is the one
        // that explains the failure.
        if (m_erro.isEmpty() && m_arquivo.error() != QFileDevice::NoError)
            m_erro = m_arquivo.errorString();
        return m_erro.isEmpty();
    }
    const QString &erro() const { return m_erro; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *dados, qint64 tamanho) override
    {
        // After the first failure nothing more is written, so m_erro keeps the original reason.
        if (!m_erro.isEmpty())
            return -1;
        // Cleared so that anotar does not report an errno left by some earlier call. A short write
        // counts as a failure too.
        errno = 0;
        if (m_arquivo.write(dados, tamanho) != tamanho) {
            anotar();
            return -1;
        }
        return tamanho;
    }

private:
    void anotar() { m_erro = motivoDaFalha(m_arquivo, errno); }

    QFile m_arquivo;
    QString m_erro;
};

} // namespace

void exportarPdf(const Documento &documento, const QString &arquivo)
{
    auto falhou = [&arquivo](const QString &motivo) {
        return ErroRelatorio(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(arquivo, motivo));
    };
    ArquivoVigiado destino(arquivo);
    if (!destino.abrir())
        throw falhou(destino.erro());
    try {
        EscritorPdf pdf(destino, documento.titulo());
        // Unless reading was cancelled, paginas() lays out every row before the first page is
        // drawn, so "total pages" items print the final count.
        for (int i = 0; i < documento.paginas(); ++i)
            pdf.adicionar(documento.pagina(i));
        pdf.concluir();
    } catch (...) {
        // The file is closed before it is removed, as Windows does not delete an open one. The
        // result is ignored because the exception already under way is the one to report.
        destino.concluir();
        QFile::remove(arquivo);
        throw;
    }
    if (!destino.concluir()) {
        // What was written in part is no PDF: it does not stay behind to be archived or mailed.
        QFile::remove(arquivo);
        throw falhou(destino.erro());
    }
}

} // namespace rel
