/*
 * Turns a paged report into one of five output formats and writes it to a file, or sends the text
 * form to a printer port. Control enters at exportar, which picks a writer by format; RTF, HTML
 * and text are built whole in memory and then written, while the spreadsheet and the PDF go to the
 * file by name. RTF, spreadsheet and text work on printed lines, which linhasDaPagina rebuilds
 * from the loose elements of a page; HTML places each element by its own box. Positions are in
 * millimetres until a writer converts them to its own unit. Failures to write are thrown as
 * ErroRelatorio.
 */
#include "platform/relatorio/Exportacao.h"

#include "platform/Portas.h"
#include "platform/SemAcentos.h"
#include "platform/relatorio/Renderizador.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace rel {

// The order matters beyond display: filtro falls back on the first entry when a format has none.
const std::vector<FiltroExportacao> &filtrosExportacao()
{
    static const std::vector<FiltroExportacao> f = {
        {FormatoExportacao::Rtf, QStringLiteral("Documento do Word"), QStringLiteral("rtf")},
        {FormatoExportacao::TextoLX300, QStringLiteral("Epson LX300"), QStringLiteral("txt")},
        {FormatoExportacao::Xlsx, QStringLiteral("Planilha Excel"), QStringLiteral("xlsx")},
        {FormatoExportacao::Html, QStringLiteral("Página da Web"), QStringLiteral("html")},
        {FormatoExportacao::Pdf, QStringLiteral("Documento PDF"), QStringLiteral("pdf")},
    };
    return f;
}

// The reference points into the static list, so callers may keep it for the life of the program.
const FiltroExportacao &filtro(FormatoExportacao formato)
{
    for (const FiltroExportacao &f : filtrosExportacao())
        if (f.formato == formato)
            return f;
    return filtrosExportacao().front();
}

namespace {

// QSaveFile writes to a temporary file and replaces the target only at commit, so a failed write
// leaves an earlier file of the same name as it was.
void gravarArquivo(const QString &arquivo, const QByteArray &dados)
{
    QSaveFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly) || f.write(dados) != dados.size() || !f.commit())
        throw ErroRelatorio(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(arquivo, f.errorString()));
}

// The printed lines of a page: texts whose tops lie within a millimetre, left to right.
struct LinhaImpressa {
    // topo is the top of the first text put in the line and doesn't move as others join; base is
    // the lowest bottom among its texts.
    double topo = 0, base = 0;
    // These point into the page's own elements, so the Pagina must outlive the lines made from it.
    std::vector<const Elemento *> textos;
    // Stays invalid when no wide filled rectangle lies behind the line.
    QColor fundo;
    bool regua = false;
};

// Works in three passes: sorts the texts by top and cuts them into lines, sorts each line by left
// edge, then hands the fills and horizontal rules to the lines they belong to. A page without
// texts gives no lines, and its fills and rules are then left out of the result.
std::vector<LinhaImpressa> linhasDaPagina(const Pagina &p)
{
    std::vector<const Elemento *> textos;
    for (const Elemento &e : p.elementos)
        if (e.tipo == Elemento::Tipo::Texto)
            textos.push_back(&e);
    // A stable sort keeps texts of equal top in page order, which later decides between texts that
    // also share a left edge.
    std::stable_sort(textos.begin(), textos.end(), [](const Elemento *a, const Elemento *b) {
        return a->caixa.top() < b->caixa.top();
    });
    std::vector<LinhaImpressa> linhas;
    for (const Elemento *e : textos) {
        // The distance is taken from the line's first text, not the previous one, so small steps
        // can't chain into one tall line. With tops 10.0, 10.8 and 11.2, the second joins the
        // first (0.8) and the third opens a new line (1.2).
        if (linhas.empty() || e->caixa.top() - linhas.back().topo > 1.0) {
            LinhaImpressa l;
            l.topo = e->caixa.top();
            linhas.push_back(l);
        }
        LinhaImpressa &l = linhas.back();
        l.textos.push_back(e);
        l.base = std::max(l.base, e->caixa.bottom());
    }
    for (LinhaImpressa &l : linhas)
        std::stable_sort(l.textos.begin(), l.textos.end(),
                         [](const Elemento *a, const Elemento *b) { return a->caixa.left() < b->caixa.left(); });
    for (const Elemento &e : p.elementos) {
        // Fills of 50 mm or less are taken as belonging to a single box rather than to the line.
        // Where several wide ones cover a line, the last in page order wins, as it would when
        // painted. The 0.1 mm slack absorbs rounding at the edges, so a line that starts at the
        // bottom edge of a band isn't coloured by it.
        if (e.tipo == Elemento::Tipo::Retangulo && e.fundo.isValid() && e.caixa.width() > 50) {
            for (LinhaImpressa &l : linhas)
                if (l.topo >= e.caixa.top() - 0.1 && l.topo < e.caixa.bottom() - 0.1)
                    l.fundo = e.fundo;
        } else if (e.tipo == Elemento::Tipo::Linha && e.caixa.height() == 0) {
            // the rule belongs to the last line above it
            LinhaImpressa *acima = nullptr;
            // The lines run top to bottom, so the last match is the nearest one above. A rule
            // above the first line finds none and is skipped.
            for (LinhaImpressa &l : linhas)
                if (l.topo < e.caixa.top() - 0.1)
                    acima = &l;
            if (acima)
                acima->regua = true;
        }
    }
    return linhas;
}

// ---- RTF ----------------------------------------------------------------------------------------

int twips(double mm) { return int(std::lround(mm * 1440.0 / 25.4)); }

// Backslash and braces are RTF syntax and need escaping, or a text holding them would break the
// group structure of the document.
QByteArray rtfTexto(const QString &t)
{
    QByteArray r;
    for (const QChar c : t) {
        const ushort u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            r += '\\';
            r += char(u);
        } else if (u == '\n') {
            r += "\\line ";
        } else if (u == '\t') {
            r += "\\tab ";
        } else if (u < 128) {
            r += char(u);
        } else {
            r += "\\u" + QByteArray::number(short(u)) + '?';
        }
    }
    return r;
}

} // namespace

// The body is written first because it fills the font and colour tables as it goes; the header
// that declares them is put together afterwards and placed before it.
QByteArray documentoRtf(const Documento &d)
{
    const Papel &papel = d.relatorio().papel;
    const QSizeF pag = papel.pagina();
    QByteArray r;
    QStringList fontes;
    std::vector<QColor> cores{QColor(Qt::black)};
    auto indiceFonte = [&](const QString &f) {
        int i = int(fontes.indexOf(f));
        if (i < 0) {
            fontes << f;
            i = int(fontes.size()) - 1;
        }
        return i;
    };
    // Numbers start at 1 because the colour table opens with an empty entry 0, the automatic
    // colour. Black is stored at position 0 and so is colour 1; the first new colour makes the
    // size 2 and is colour 2.
    auto indiceCor = [&](const QColor &c) {
        for (size_t i = 0; i < cores.size(); ++i)
            if (cores[i] == c)
                return int(i) + 1;
        cores.push_back(c);
        return int(cores.size());
    };
    QByteArray corpo;
    // Pictures (the logo) go in frames fixed on the page, encoded once at 150 dpi.
    std::vector<std::pair<const QImage *, QByteArray>> figuras;
    // The page repeats the same picture object, so the finished RTF is looked up by image address
    // before anything is scaled or encoded.
    auto figuraRtf = [&](const Elemento &e) -> QByteArray {
        for (const auto &[img, rtf] : figuras)
            if (img == e.imagem.get())
                return rtf;
        // A box 25.4 mm wide becomes 150 pixels. The floor of 1 keeps a very thin box from asking
        // for an empty image.
        const QSize tamanho(std::max(1, int(std::lround(e.caixa.width() / 25.4 * 150))),
                            std::max(1, int(std::lround(e.caixa.height() / 25.4 * 150))));
        const QImage reduzida = e.imagem->scaled(tamanho, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QByteArray png;
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        reduzida.save(&b, "PNG");
        QByteArray rtf = "{\\pict\\pngblip\\picw" + QByteArray::number(tamanho.width()) + "\\pich" +
                         QByteArray::number(tamanho.height()) + "\\picwgoal" + QByteArray::number(twips(e.caixa.width())) +
                         "\\pichgoal" + QByteArray::number(twips(e.caixa.height())) + "\n" + png.toHex() + "}";
        figuras.emplace_back(e.imagem.get(), rtf);
        return rtf;
    };
    for (int i = 0; i < d.paginas(); ++i) {
        const Pagina p = d.pagina(i);
        const std::vector<LinhaImpressa> linhas = linhasDaPagina(p);
        // Text flow starts at the top margin, so the first line's space before is measured from
        // there and not from the paper edge.
        double yAnterior = papel.margemSuperior;
        if (i > 0)
            corpo += "\\page\n";
        for (const Elemento &e : p.elementos) {
            if (e.tipo != Elemento::Tipo::Imagem || !e.imagem || e.imagem->isNull())
                continue;
            // The frame is positioned from the page corner, so margins are not subtracted here as
            // they are for tab stops. The negative height means exactly that height, not at least.
            corpo += "\\pard\\plain\\pvpg\\phpg\\posx" + QByteArray::number(twips(e.caixa.left())) + "\\posy" +
                     QByteArray::number(twips(e.caixa.top())) + "\\absw" + QByteArray::number(twips(e.caixa.width())) +
                     "\\absh-" + QByteArray::number(twips(e.caixa.height())) + "\\nowrap\\dxfrtext0 " + figuraRtf(e) +
                     "\\par\n";
        }
        for (size_t k = 0; k < linhas.size(); ++k) {
            const LinhaImpressa &l = linhas[k];
            // space before keeps the line at its height on the page
            const double antes = std::max(0.0, l.topo - yAnterior);
            // The line is as tall as the distance to the next top, which makes the next space
            // before come out as zero. With a 10 mm margin and tops at 15 and 20, the first line
            // gets 5 mm before and 5 mm of height, and the second starts right at 20. The last
            // line uses its own bottom instead.
            const double altura = std::max(3.0, (k + 1 < linhas.size() ? linhas[k + 1].topo : l.base) - l.topo);
            corpo += "\\pard\\plain";
            corpo += "\\sb" + QByteArray::number(twips(antes));
            // A negative value is an exact line height; a positive one would let a large font
            // stretch the line and push down what follows.
            corpo += "\\sl-" + QByteArray::number(twips(altura)) + "\\slmult0";
            if (l.fundo.isValid() && l.fundo != QColor(Qt::white))
                corpo += "\\cbpat" + QByteArray::number(indiceCor(l.fundo));
            if (l.regua)
                corpo += "\\brdrb\\brdrs\\brdrw10\\brsp20";
            yAnterior = l.topo + altura;
            // Only a text alone on its line can wrap as a paragraph. One that shares the line is
            // set with tab stops like its neighbours.
            const bool multilinha = l.textos.size() == 1 && l.textos.front()->multilinha;
            if (multilinha) {
                const Elemento *e = l.textos.front();
                // The later \sl0 overrides the exact height set above, so that wrapped lines take
                // their natural spacing. The box edges become paragraph indents, counted from the
                // margins.
                corpo += "\\sl0\\li" + QByteArray::number(twips(e->caixa.left() - papel.margemEsquerda));
                corpo += "\\ri" + QByteArray::number(twips(pag.width() - papel.margemDireita - e->caixa.right()));
                corpo += e->alinhamento == Alinhamento::Justificado ? "\\qj"
                         : e->alinhamento == Alinhamento::Centro    ? "\\qc"
                         : e->alinhamento == Alinhamento::Direita   ? "\\qr"
                                                                    : "\\ql";
                // The paragraph takes up its whole box, so the next line's space before is counted
                // from the bottom of the box.
                yAnterior = l.topo + e->caixa.height();
            } else {
                // Each text gets one tab stop here and one \tab in the loop below, in the same
                // order, so the nth tab leads to the nth text.
                for (const Elemento *e : l.textos) {
                    // The stop sits where the text is anchored: right edge, centre or left edge. A
                    // left edge of 35 mm with a 10 mm margin gives 25 mm, or 1417 twips.
                    const double x = e->alinhamento == Alinhamento::Direita  ? e->caixa.right()
                                     : e->alinhamento == Alinhamento::Centro ? e->caixa.center().x()
                                                                              : e->caixa.left();
                    // The alignment word applies to the next \tx, so it has to come before it.
                    if (e->alinhamento == Alinhamento::Direita)
                        corpo += "\\tqr";
                    else if (e->alinhamento == Alinhamento::Centro)
                        corpo += "\\tqc";
                    corpo += "\\tx" + QByteArray::number(std::max(0, twips(x - papel.margemEsquerda)));
                }
            }
            // This space ends the last control word and isn't printed; without it the first
            // characters of the content could be read as part of that word.
            corpo += ' ';
            for (const Elemento *e : l.textos) {
                if (!multilinha)
                    corpo += "\\tab";
                corpo += "{\\f" + QByteArray::number(indiceFonte(e->fonte.familia));
                // RTF sizes are in half points: 9.5 points is written as 19.
                corpo += "\\fs" + QByteArray::number(int(std::lround(e->fonte.pontos * 2)));
                if (e->fonte.negrito)
                    corpo += "\\b";
                if (e->fonte.italico)
                    corpo += "\\i";
                if (e->cor.isValid() && e->cor != QColor(Qt::black))
                    corpo += "\\cf" + QByteArray::number(indiceCor(e->cor));
                corpo += ' ' + rtfTexto(e->texto) + '}';
            }
            corpo += "\\par\n";
        }
    }
    r += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
    // \deff0 names font 0 as the default, so the table needs an entry even when no text was
    // printed.
    if (fontes.isEmpty())
        fontes << QStringLiteral("DejaVu Sans");
    for (int i = 0; i < fontes.size(); ++i)
        r += "{\\f" + QByteArray::number(i) + "\\fswiss " + rtfTexto(fontes[i]) + ";}";
    r += "}\n{\\colortbl;";
    for (const QColor &c : cores)
        r += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) + "\\blue" +
             QByteArray::number(c.blue()) + ';';
    r += "}\n{\\info{\\title " + rtfTexto(d.titulo()) + "}}\n";
    r += "\\paperw" + QByteArray::number(twips(pag.width())) + "\\paperh" + QByteArray::number(twips(pag.height()));
    r += "\\margl" + QByteArray::number(twips(papel.margemEsquerda)) + "\\margr" +
         QByteArray::number(twips(papel.margemDireita)) + "\\margt" + QByteArray::number(twips(papel.margemSuperior)) +
         "\\margb" + QByteArray::number(twips(papel.margemInferior));
    if (papel.orientacao == Orientacao::Paisagem)
        r += "\\landscape";
    r += "\n";
    r += corpo;
    r += "}\n";
    return r;
}

// ---- HTML ---------------------------------------------------------------------------------------

namespace {

// QString::number writes a decimal point whatever the system language, which CSS requires; a comma
// would void the declaration.
QString mm(double v) { return QString::number(v, 'f', 2) + QStringLiteral("mm"); }

QString html(const QString &t) { return t.toHtmlEscaped(); }

} // namespace

// Fonts and pictures become numbered CSS classes the first time an element uses them, so their
// rules are complete only after the last page and the head is assembled after the body.
QByteArray documentoHtml(const Documento &d)
{
    QHash<QString, int> classesFonte;
    QString estilosFonte;
    // Holding the shared pointers keeps each image alive until the end, so an equal pointer is
    // sure to mean the same picture.
    std::vector<std::shared_ptr<const QImage>> imagens;
    QString estilosImagem;
    // The class number is the table's size before insertion: 0, 1, 2 and so on. The CSS rule is
    // added only on that first use.
    auto classeFonte = [&](const Fonte &f) {
        const QString chave = QStringLiteral("%1|%2|%3|%4").arg(f.familia).arg(f.pontos).arg(f.negrito).arg(f.italico);
        auto it = classesFonte.find(chave);
        if (it != classesFonte.end())
            return *it;
        const int n = int(classesFonte.size());
        classesFonte.insert(chave, n);
        estilosFonte += QStringLiteral(".f%1{font-family:'%2',sans-serif;font-size:%3pt;font-weight:%4;font-style:%5}\n")
                            .arg(n)
                            .arg(f.familia)
                            .arg(f.pontos)
                            .arg(f.negrito ? QStringLiteral("bold") : QStringLiteral("normal"))
                            .arg(f.italico ? QStringLiteral("italic") : QStringLiteral("normal"));
        return n;
    };
    // The picture data is embedded once in a style rule, and each place that shows it only names
    // the class. A logo on 200 pages is therefore encoded and stored one time.
    auto classeImagem = [&](const std::shared_ptr<const QImage> &img) {
        for (size_t i = 0; i < imagens.size(); ++i)
            if (imagens[i] == img)
                return int(i);
        QByteArray png;
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        img->save(&b, "PNG");
        imagens.push_back(img);
        const int n = int(imagens.size()) - 1;
        estilosImagem += QStringLiteral(".i%1{background-image:url(data:image/png;base64,%2)}\n")
                             .arg(n)
                             .arg(QString::fromLatin1(png.toBase64()));
        return n;
    };

    QString corpo;
    for (int i = 0; i < d.paginas(); ++i) {
        const Pagina p = d.pagina(i);
        corpo += QStringLiteral("<div class=\"pg\" style=\"width:%1;height:%2\">\n")
                     .arg(mm(p.tamanho.width()), mm(p.tamanho.height()));
        for (const Elemento &e : p.elementos) {
            // Positions count from the corner of the page's div, because .pg is positioned and .a
            // is absolute inside it.
            const QString pos = QStringLiteral("left:%1;top:%2;width:%3;height:%4")
                                    .arg(mm(e.caixa.left()), mm(e.caixa.top()), mm(e.caixa.width()),
                                         mm(e.caixa.height()));
            switch (e.tipo) {
            case Elemento::Tipo::Retangulo:
                corpo += QStringLiteral("<div class=\"a\" style=\"%1;%2%3\"></div>\n")
                             .arg(pos,
                                  e.fundo.isValid() ? QStringLiteral("background:%1;").arg(e.fundo.name()) : QString(),
                                  e.cor.isValid() ? QStringLiteral("border:1px solid %1").arg(e.cor.name()) : QString());
                break;
            case Elemento::Tipo::Linha:
                // The rule is drawn as the top border of a div without height, which gives it its
                // own thickness. An invalid colour falls back to black.
                corpo += QStringLiteral("<div class=\"a\" style=\"left:%1;top:%2;width:%3;border-top:%4 solid %5\"></div>\n")
                             .arg(mm(e.caixa.left()), mm(e.caixa.top()), mm(e.caixa.width()), mm(e.espessura),
                                  (e.cor.isValid() ? e.cor : QColor(Qt::black)).name());
                break;
            case Elemento::Tipo::Imagem:
                if (e.imagem && !e.imagem->isNull())
                    corpo += QStringLiteral("<div class=\"a img i%1\" style=\"%2\"></div>\n")
                                 .arg(classeImagem(e.imagem))
                                 .arg(pos);
                break;
            case Elemento::Tipo::Texto: {
                QString classes = QStringLiteral("a t f%1").arg(classeFonte(e.fonte));
                if (e.multilinha)
                    classes += QStringLiteral(" m");
                switch (e.alinhamento) {
                case Alinhamento::Direita: classes += QStringLiteral(" r"); break;
                case Alinhamento::Centro: classes += QStringLiteral(" c"); break;
                case Alinhamento::Justificado: classes += QStringLiteral(" j"); break;
                default: break;
                }
                QString estilo = pos;
                // A line height equal to the box height centres a single line vertically in its
                // box. On wrapped text it would spread the lines apart, so that is left with
                // normal spacing.
                if (!e.multilinha)
                    estilo += QStringLiteral(";line-height:%1").arg(mm(e.caixa.height()));
                if (e.cor.isValid() && e.cor != QColor(Qt::black))
                    estilo += QStringLiteral(";color:%1").arg(e.cor.name());
                // The three-argument arg replaces all the markers in one pass, so a printed text
                // that holds %1 or %2 stays as it is. Chained calls would fill it in.
                corpo += QStringLiteral("<div class=\"%1\" style=\"%2\">%3</div>\n").arg(classes, estilo, html(e.texto));
                break;
            }
            }
        }
        corpo += QStringLiteral("</div>\n");
    }
    QString r = QStringLiteral("<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n")
                    .arg(html(d.titulo()));
    // .m has to come after .t: both have the same weight, and the later rule is what lets
    // multi-line text wrap. The page break after each .pg puts each report page on its own sheet.
    r += QStringLiteral(
        "<style>\n"
        "body{background:#808080;margin:0;padding:8px}\n"
        ".pg{position:relative;background:#fff;margin:0 auto 8px auto;overflow:hidden;page-break-after:always}\n"
        ".a{position:absolute}\n"
        ".t{white-space:pre;overflow:hidden}\n"
        ".m{white-space:normal}\n"
        ".r{text-align:right}.c{text-align:center}.j{text-align:justify}\n"
        ".img{background-size:100% 100%;background-repeat:no-repeat}\n"
        "@media print{body{background:#fff;padding:0}.pg{margin:0}}\n");
    r += estilosFonte + estilosImagem;
    r += QStringLiteral("</style>\n</head>\n<body>\n");
    r += corpo;
    r += QStringLiteral("</body>\n</html>\n");
    return r.toUtf8();
}

// ---- XLSX ---------------------------------------------------------------------------------------

void gravarXlsx(const Documento &d, const QString &arquivo)
{
    {
        // Opening the file first gives the system's own reason when it can't be written. It
        // creates or empties the file, and the inner scope closes it before the library opens it.
        QFile teste(arquivo);
        if (!teste.open(QIODevice::WriteOnly))
            throw ErroRelatorio(QStringLiteral("Não foi possível gravar o arquivo %1: %2").arg(arquivo, teste.errorString()));
    }
    lxw_workbook_options opcoes{};
    // In this mode a row is flushed once a later one begins, so rows must be written from top to
    // bottom. The row counter below only goes up.
    opcoes.constant_memory = LXW_TRUE;
    const QByteArray caminho = QFile::encodeName(arquivo);
    lxw_workbook *livro = workbook_new_opt(caminho.constData(), &opcoes);
    if (!livro)
        throw ErroRelatorio(QStringLiteral("Não foi possível criar a planilha %1.").arg(arquivo));
    lxw_worksheet *folha = workbook_add_worksheet(livro, "Relatório");
    lxw_format *negrito = workbook_add_format(livro);
    format_set_bold(negrito);
    std::map<std::pair<bool, int>, lxw_format *> formatosNumero;
    // One format is kept for each pair of weight and decimal places, so a long report doesn't add
    // one per cell. Two places give #,##0.00 and none gives #,##0.
    auto formatoNumero = [&](bool emNegrito, int casas) {
        auto it = formatosNumero.find({emNegrito, casas});
        if (it != formatosNumero.end())
            return it->second;
        lxw_format *f = workbook_add_format(livro);
        if (emNegrito)
            format_set_bold(f);
        const QByteArray mascara = casas > 0 ? "#,##0." + QByteArray(casas, '0') : QByteArray("#,##0");
        format_set_num_format(f, mascara.constData());
        formatosNumero[{emNegrito, casas}] = f;
        return f;
    };

    // Columns: the left edges of the texts of the first page, a millimetre apart.
    std::vector<double> colunas;
    if (d.paginas() > 0) {
        const Pagina p = d.pagina(0);
        for (const Elemento &e : p.elementos)
            if (e.tipo == Elemento::Tipo::Texto)
                colunas.push_back(e.caixa.left());
        std::sort(colunas.begin(), colunas.end());
        // Each edge is compared with the last one kept: 10.0, 10.6 and 40.0 leave 10.0 and 40.0.
        std::vector<double> unicas;
        for (double x : colunas)
            if (unicas.empty() || x - unicas.back() > 1.0)
                unicas.push_back(x);
        colunas = unicas;
    }
    for (size_t c = 0; c < colunas.size(); ++c) {
        // The width is the gap to the next column, or 30 mm for the last one, at about 2 mm a
        // character: a 30 mm gap becomes 15 characters.
        const double largura = (c + 1 < colunas.size() ? colunas[c + 1] : colunas[c] + 30) - colunas[c];
        worksheet_set_column(folha, lxw_col_t(c), lxw_col_t(c), std::max(2.0, largura / 2.0), nullptr);
    }
    // Picks the last column that starts no more than a millimetre to the right of x. With columns
    // at 10 and 40, a text at 39.5 goes to the second and one at 25 to the first. A text left of
    // them all also goes to the first.
    auto colunaDe = [&](double x) {
        int c = 0;
        for (size_t i = 0; i < colunas.size(); ++i)
            if (colunas[i] <= x + 1.0)
                c = int(i);
        return c;
    };

    lxw_row_t linha = 0;
    for (int i = 0; i < d.paginas(); ++i) {
        const Pagina p = d.pagina(i);
        for (const LinhaImpressa &l : linhasDaPagina(p)) {
            int ultima = -1;
            for (const Elemento *e : l.textos) {
                int c = colunaDe(e->caixa.left());
                // Two texts may fall in the same column, above all on later pages, whose edges had
                // no part in choosing the columns. The second moves one cell right instead of
                // overwriting the first.
                if (c <= ultima)
                    c = ultima + 1;
                ultima = c;
                // 16383 is the last column of a sheet, counted from zero; what remains of the line
                // is left out.
                if (c > 16383)
                    break;
                if (e->numero) {
                    const QString t = e->texto;
                    const int virgula = int(t.lastIndexOf(u','));
                    // The decimals shown are taken from the printed text, while the cell gets the
                    // number itself: 1.234,50 gives two places and 1.234, without a comma, gives
                    // none. Counting stops at the first non-digit, so 12,5% gives one.
                    int casas = 0;
                    if (virgula >= 0)
                        while (virgula + 1 + casas < t.size() && t[virgula + 1 + casas].isDigit())
                            ++casas;
                    worksheet_write_number(folha, linha, lxw_col_t(c), e->numero->paraDouble(),
                                           formatoNumero(e->fonte.negrito, casas));
                } else {
                    const QByteArray texto = e->texto.toUtf8();
                    worksheet_write_string(folha, linha, lxw_col_t(c), texto.constData(),
                                           e->fonte.negrito ? negrito : nullptr);
                }
            }
            // This break leaves only the current page; the same test after the loop ends the
            // document once the sheet is full.
            if (++linha >= LXW_ROW_MAX)
                break;
        }
        if (linha >= LXW_ROW_MAX)
            break;
    }
    // The close finishes the file and frees the workbook along with its sheet and formats, so none
    // of those pointers may be used after it.
    const lxw_error erro = workbook_close(livro);
    if (erro != LXW_NO_ERROR)
        throw ErroRelatorio(QStringLiteral("Não foi possível gravar a planilha %1: %2")
                                .arg(arquivo, QString::fromUtf8(lxw_strerror(erro))));
}

// ---- text mode ----------------------------------------------------------------------------------

namespace {

// Stands for a rule while the page is a grid of characters; documentoTexto turns it into the
// printer's own byte.
constexpr char16_t Regua = u'\u2500';

// Breaks at spaces and cuts only words longer than the width. Width 5 and "ab cdefghijk" give
// "ab", "cdefg" and "hijk". The width must be at least 1, or the cutting loop would never end.
// Line breaks in the text count as spaces, and a blank text gives an empty list.
QStringList quebrar(const QString &texto, int largura)
{
    QStringList linhas;
    QString atual;
    for (const QString &palavra : texto.simplified().split(u' ', Qt::SkipEmptyParts)) {
        if (!atual.isEmpty() && atual.size() + 1 + palavra.size() > largura) {
            linhas << atual;
            atual.clear();
        }
        atual += (atual.isEmpty() ? QString() : QStringLiteral(" ")) + palavra;
        while (atual.size() > largura) {
            linhas << atual.left(largura);
            atual = atual.mid(largura);
        }
    }
    if (!atual.isEmpty())
        linhas << atual;
    return linhas;
}

} // namespace

// Each page becomes a list of text lines, laid out on a grid of fixed character cells. Pages are
// independent: each starts again at the top of its own grid.
std::vector<QStringList> paginasTexto(const Documento &d)
{
    const double larguraCaractere = 25.4 / ModoTexto::CaracteresPorPolegada;
    const double alturaLinha = 25.4 / ModoTexto::LinhasPorPolegada;
    const int colunas = int(std::floor(d.tamanhoPagina().width() / larguraCaractere));
    std::vector<QStringList> paginas;
    for (int i = 0; i < d.paginas(); ++i) {
        const Pagina p = d.pagina(i);
        // Printed lines and rules top to bottom. Each printed line takes the next line of the
        // form (more when the page leaves a gap), and each rule a line of its own: on a grid of
        // 6 lines per inch nothing overlaps and nothing is dropped.
        struct Passo {
            double y;
            const LinhaImpressa *linha;
            const Elemento *regua;
        };
        // The steps below point into this vector and into the page, so both stay unchanged until
        // the page is done.
        const std::vector<LinhaImpressa> linhas = linhasDaPagina(p);
        std::vector<Passo> passos;
        for (const LinhaImpressa &l : linhas)
            passos.push_back({l.topo, &l, nullptr});
        for (const Elemento &e : p.elementos)
            if (e.tipo == Elemento::Tipo::Linha && e.caixa.height() == 0)
                passos.push_back({e.caixa.top(), nullptr, &e});
        // Texts were added before rules, and the stable sort keeps that order at equal height, so
        // the text comes above the rule.
        std::stable_sort(passos.begin(), passos.end(), [](const Passo &a, const Passo &b) { return a.y < b.y; });

        std::vector<QString> grade;
        // The grid grows with blank rows down to the one asked for. Characters beyond either side
        // are dropped one by one, so a text that starts left of the page still shows its
        // remainder.
        auto escrever = [&](int lin, int col, const QString &t) {
            while (int(grade.size()) <= lin)
                grade.push_back(QString(colunas, u' '));
            for (int k = 0; k < t.size(); ++k)
                if (col + k >= 0 && col + k < colunas)
                    grade[lin][col + k] = t[k];
        };
        int linhaAtual = -1;
        double yAtual = 0;
        for (const Passo &passo : passos) {
            // The first step is placed by its distance from the top of the page, later ones by
            // their distance from the step before, with at least one line between. At 6 lines per
            // inch (4.23 mm), a first top of 21.2 goes to row 5; a next one at 22 rounds to a gap
            // of 0 and is moved to row 6.
            const int salto = linhaAtual < 0 ? int(std::lround(passo.y / alturaLinha))
                                             : std::max(1, int(std::lround((passo.y - yAtual) / alturaLinha)));
            const int lin = linhaAtual + (linhaAtual < 0 ? 1 + salto : salto);
            if (passo.regua) {
                const Elemento &e = *passo.regua;
                const int c0 = std::max(0, int(std::lround(e.caixa.left() / larguraCaractere)));
                const int c1 = std::min(colunas, int(std::lround(e.caixa.right() / larguraCaractere)));
                escrever(lin, c0, QString(std::max(0, c1 - c0), QChar(Regua)));
                linhaAtual = lin;
                yAtual = passo.y;
                continue;
            }
            // Tracks the lowest row that any text of this line reaches, since a wrapped text may
            // run below its neighbours.
            int ultima = lin;
            for (const Elemento *e : passo.linha->textos) {
                const QString texto = textoSemAcentos(e->texto);
                // At least 1, which quebrar relies on to finish.
                const int largura = std::max(1, int(std::lround(e->caixa.width() / larguraCaractere)));
                const QStringList partes = e->multilinha ? quebrar(texto, largura) : QStringList{texto};
                int l = lin;
                for (QString parte : partes) {
                    // Cut to its box so it can't run over the next text. The start is what is
                    // kept, even when aligned right.
                    if (!e->multilinha && parte.size() > largura)
                        parte = parte.left(largura);
                    int col = int(std::lround(e->caixa.left() / larguraCaractere));
                    // The column is worked out from the part's own length: a right edge at column
                    // 60 and 8 characters start at 52, and a centre at 40 with 5 characters starts
                    // at 38.
                    if (e->alinhamento == Alinhamento::Direita)
                        col = int(std::lround(e->caixa.right() / larguraCaractere)) - int(parte.size());
                    else if (e->alinhamento == Alinhamento::Centro)
                        col = int(std::lround(e->caixa.center().x() / larguraCaractere)) - int(parte.size()) / 2;
                    escrever(l++, col, parte);
                }
                ultima = std::max(ultima, l - 1);
            }
            // Wrapped rows count as height already used. If a text starts on row 10 and ends on
            // 12, the reference moves down two lines, so a step three lines below its top lands on
            // row 13 and not on 15.
            yAtual = passo.y + (ultima - lin) * alturaLinha;
            linhaAtual = ultima;
        }
        // Trailing blanks carry nothing.
        QStringList pagina;
        for (QString &l : grade) {
            while (l.endsWith(u' '))
                l.chop(1);
            // Rows left empty are kept, as they hold the vertical position of what follows.
            pagina << l;
        }
        paginas.push_back(pagina);
    }
    return paginas;
}

// Wraps the character pages in printer control codes: set up once, one form feed per page, and
// condensed mode switched off at the end so it doesn't carry over to the next job.
QByteArray documentoTexto(const Documento &d)
{
    const int linhasPagina = int(std::floor(d.tamanhoPagina().height() / (25.4 / ModoTexto::LinhasPorPolegada)));
    QByteArray r;
    r += "\x1b@";                                      // reset
    r += "\x1bt\x01";                                  // graphic character table (frames)
    // The literal is split because a hex escape takes in every hex digit after it: joined, the 2
    // here or the C below would become part of the escape.
    r += "\x1b" "2";                                   // 1/6 inch line spacing
    // The length is counted in lines of the current spacing, so the spacing has to be set first.
    // It tells the printer where a form feed must stop: a 297 mm page at 6 lines per inch has 70
    // lines.
    r += "\x1b" "C" + QByteArray(1, char(std::min(127, linhasPagina))); // page length in lines
    r += '\x0f';                                       // condensed: 17 characters per inch
    for (const QStringList &pagina : paginasTexto(d)) {
        for (const QString &linha : pagina) {
            // The rule becomes byte 0xC4, the horizontal line in the graphic table chosen above.
            // Other characters beyond ASCII print as a question mark, so each still takes one
            // column and the alignment holds.
            for (const QChar c : linha)
                r += c == QChar(Regua) ? char(0xC4) : (c.unicode() < 128 ? char(c.unicode()) : '?');
            r += "\r\n";
        }
        r += '\x0c';
    }
    r += '\x12'; // condensed off
    return r;
}

// Runs to the end or throws; there is no result to check.
void exportar(const Documento &documento, FormatoExportacao formato, const QString &arquivo)
{
    switch (formato) {
    case FormatoExportacao::Rtf: gravarArquivo(arquivo, documentoRtf(documento)); break;
    case FormatoExportacao::TextoLX300: {
        // A port typed as the file name (LPT1, COM1, ...) sends the text straight to the printer.
        const QString nome = QFileInfo(arquivo).fileName();
        // Only the last part of the path is tested, so a port name is still recognised when a
        // folder has been put in front of it.
        if (Portas::ehPorta(nome)) {
            if (const auto erro = Portas::enviar(nome, documentoTexto(documento)))
                throw ErroRelatorio(*erro);
        } else {
            gravarArquivo(arquivo, documentoTexto(documento));
        }
        break;
    }
    case FormatoExportacao::Xlsx: gravarXlsx(documento, arquivo); break;
    case FormatoExportacao::Html: gravarArquivo(arquivo, documentoHtml(documento)); break;
    case FormatoExportacao::Pdf: exportarPdf(documento, arquivo); break;
    }
}

} // namespace rel
