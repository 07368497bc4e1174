/*
 * Writes report pages as a PDF to a QIODevice. Each page added becomes a compressed content stream
 * and a page object right away, while fonts, shared resources, page tree and catalog wait for
 * concluir, when the glyphs in use are known. Objects get their number before they are written, so
 * they can refer to each other, and their byte offset is noted for the closing cross-reference
 * table. Text passes through fonteDe, which finds the PDF font of a face, and glifos, which
 * appends to an open text line; other drawing has to close that line first. The order is
 * constructor, adicionar for each page, then concluir once.
 */
#include "platform/relatorio/EscritorPdf.h"

#include "platform/relatorio/Relatorio.h"
#include "platform/relatorio/Renderizador.h"

#include <QDateTime>
#include <QGlyphRun>
#include <QHash>
#include <QIODevice>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <deque>
#include <map>

namespace rel {

namespace {

// Page streams and fonts are deflated at zlib's default level: level 1 saves a quarter of a long
// report's export time but writes a file a fifth bigger; level 9 takes half as long again for a
// file 6 % smaller.
constexpr int NivelCompressao = 6;

// The pages are drawn on the 1200 dpi grid, y down; a point is 1/72 inch.
constexpr double PontosPorPixel = 72.0 / 1200.0;
// Used for the page size alone: 210 mm is 595.276 points.
constexpr double PontosPorMm = 72.0 / 25.4;

// A glyph is placed by the font's own advance unless it lands further than this from where it
// belongs (pixels of the 1200 dpi grid: 1/1200 inch).
constexpr double Tolerancia = 1.0;

// Writes fixed point with no exponent and no trailing zeros: 12.5 gives "12.5", 3.0 gives "3",
// 0.05 gives "0.05". The value is rounded as a scaled integer first, so -0.004 at two places is a
// plain "0" and not "-0". `decimais` indexes Escala and must stay within 0..3.
void escreverNumero(QByteArray &b, double v, int decimais = 2)
{
    static constexpr long long Escala[] = {1, 10, 100, 1000};
    long long n = std::llround(v * double(Escala[decimais]));
    if (n < 0) {
        b += '-';
        n = -n;
    }
    char tmp[32];
    auto fim = std::to_chars(tmp, tmp + sizeof tmp, n / Escala[decimais]).ptr;
    long long fracao = n % Escala[decimais];
    if (fracao) {
        *fim++ = '.';
        for (int i = decimais - 1; i >= 0; --i)
            fim[i] = char('0' + fracao % 10), fracao /= 10;
        fim += decimais;
        while (fim[-1] == '0')
            --fim;
    }
    b.append(tmp, fim - tmp);
}

void inteiro(QByteArray &b, long long v)
{
    char tmp[24];
    b.append(tmp, std::to_chars(tmp, tmp + sizeof tmp, v).ptr - tmp);
}

// "n 0 R": the object numbered n.
void referencia(QByteArray &b, int objeto)
{
    inteiro(b, objeto);
    b += " 0 R";
}

// An entry of the resources' dictionary: "/F1 7 0 R".
void recurso(QByteArray &b, const char *prefixo, int indice, int objeto)
{
    b += " /";
    b += prefixo;
    inteiro(b, indice);
    b += ' ';
    referencia(b, objeto);
}

// Writes the low 16 bits alone, two bytes per code, which is the width that both the Identity-H
// text strings and the ToUnicode map use here.
void hex4(QByteArray &b, quint32 v)
{
    static constexpr char Digitos[] = "0123456789ABCDEF";
    const char c[4] = {Digitos[(v >> 12) & 15], Digitos[(v >> 8) & 15], Digitos[(v >> 4) & 15], Digitos[v & 15]};
    b.append(c, 4);
}

// Text outside a content stream (the title): UTF-16 with its byte order mark, in hex.
QByteArray textoPdf(const QString &s)
{
    QByteArray b = "<FEFF";
    for (const QChar c : s)
        hex4(b, c.unicode());
    b += '>';
    return b;
}

QByteArray comprimir(const QByteArray &dados)
{
    // qCompress puts the uncompressed size in front of the zlib stream.
    return qCompress(dados, NivelCompressao).mid(4);
}

// ---- TrueType ------------------------------------------------------------------------------------

quint16 u16(const QByteArray &b, qsizetype o)
{
    // A read past the end gives 0, so a short or absent table reads as zeros in the functions
    // built on this one. The offset must not be negative.
    return o + 2 <= b.size() ? quint16((uchar(b[o]) << 8) | uchar(b[o + 1])) : 0;
}
qint16 s16(const QByteArray &b, qsizetype o) { return qint16(u16(b, o)); }
quint32 u32(const QByteArray &b, qsizetype o) { return (quint32(u16(b, o)) << 16) | u16(b, o + 2); }
// Overwrites bytes that must already exist, with no length check of its own. For head, hhea and
// maxp the sizes tested in FaceTrueType::ler cover the offsets patched later.
void por16(QByteArray &b, qsizetype o, quint16 v)
{
    b[o] = char(v >> 8);
    b[o + 1] = char(v);
}
void por32(QByteArray &b, qsizetype o, quint32 v)
{
    por16(b, o, quint16(v >> 16));
    por16(b, o + 2, quint16(v));
}
void mais16(QByteArray &b, quint16 v)
{
    b += char(v >> 8);
    b += char(v);
}
void mais32(QByteArray &b, quint32 v)
{
    mais16(b, quint16(v >> 16));
    mais16(b, quint16(v));
}
void alinhar4(QByteArray &b)
{
    while (b.size() % 4)
        b += '\0';
}
// The sfnt checksum: big-endian 32-bit words added modulo 2^32, missing bytes at the end counted
// as zero. The bytes 01 02 03 04 05 give 0x01020304 + 0x05000000 = 0x06020304, the same sum the
// table has once padded to a multiple of four.
quint32 somaDeVerificacao(const QByteArray &b)
{
    quint32 soma = 0;
    for (qsizetype o = 0; o < b.size(); o += 4) {
        quint32 palavra = 0;
        for (int i = 0; i < 4; ++i)
            palavra = (palavra << 8) | (o + i < b.size() ? uchar(b[o + i]) : 0);
        soma += palavra;
    }
    return soma;
}

// A font file (sfnt) of these tables: `versao` 0x00010000 for TrueType outlines, "OTTO" for CFF
// ones. The head table's checkSumAdjustment is set for the whole file.
QByteArray montarSfnt(quint32 versao, std::vector<std::pair<QByteArray, QByteArray>> tabelas)
{
    // The sfnt directory has to list its tables in ascending order of tag; sorting the pairs
    // orders them by name.
    std::sort(tabelas.begin(), tabelas.end());
    const int qtd = int(tabelas.size());
    // The largest power of two within the table count feeds the directory's binary search fields.
    // For 9 tables it is 8 with log 3, which writes 128, 3 and 144 - 128 = 16.
    int potencia = 1, log = 0;
    while (potencia * 2 <= qtd)
        potencia *= 2, ++log;
    QByteArray fonte;
    mais32(fonte, versao);
    mais16(fonte, quint16(qtd));
    mais16(fonte, quint16(potencia * 16));
    mais16(fonte, quint16(log));
    mais16(fonte, quint16(qtd * 16 - potencia * 16));
    // Data begins after the 12-byte header and 16 bytes per directory entry. Each entry records
    // the table's true length, while the next position moves by that length rounded up to four: a
    // 54-byte table takes 56 bytes. The loop that appends the data must pad in the same way, or
    // the offsets would point elsewhere.
    quint32 posicao = quint32(12 + 16 * qtd);
    qsizetype posicaoHead = -1;
    for (auto &[nome, t] : tabelas) {
        if (nome == "head" && t.size() >= 12) {
            por32(t, 8, 0); // checkSumAdjustment, set below
            posicaoHead = posicao;
        }
        fonte += nome;
        mais32(fonte, somaDeVerificacao(t));
        mais32(fonte, posicao);
        mais32(fonte, quint32(t.size()));
        posicao += quint32((t.size() + 3) / 4 * 4);
    }
    for (const auto &[nome, t] : tabelas) {
        fonte += t;
        alinhar4(fonte);
    }
    // Summed while the field is still zero, so it has to come after the last table is appended.
    // Once filled in, it makes the whole file add up to 0xB1B0AFBA.
    if (posicaoHead >= 0)
        por32(fonte, posicaoHead + 8, 0xB1B0AFBA - somaDeVerificacao(fonte));
    return fonte;
}

// The tables of a face that a PDF needs to draw its glyphs: TrueType outlines (glyf), subset
// here, or CFF outlines, carried whole as an OpenType file.
struct FaceTrueType {
    QByteArray head, hhea, hmtx, maxp, loca, glyf, cvt, fpgm, prep, post, os2, cff, cmap, name;
    int glifos = 0;
    int metricas = 0;      // hhea's numberOfHMetrics
    int unidadesPorEm = 1000;
    bool locaLongo = false;
    bool contornosCff = false;

    // Collects the tables and decides whether the face can be carried in the PDF. On false, glifos
    // sends its characters to contornos as filled shapes. The size checks made here are what the
    // later fixed offsets into head, hhea and maxp rely on.
    bool ler(const QRawFont &f)
    {
        head = f.fontTable("head");
        hhea = f.fontTable("hhea");
        hmtx = f.fontTable("hmtx");
        maxp = f.fontTable("maxp");
        loca = f.fontTable("loca");
        glyf = f.fontTable("glyf");
        cvt = f.fontTable("cvt ");
        fpgm = f.fontTable("fpgm");
        prep = f.fontTable("prep");
        post = f.fontTable("post");
        os2 = f.fontTable("OS/2");
        if (head.size() < 54 || hhea.size() < 36 || maxp.size() < 6)
            return false;
        if (glyf.isEmpty()) {
            cff = f.fontTable("CFF ");
            if (cff.isEmpty())
                return false;
            contornosCff = true;
            cmap = f.fontTable("cmap");
            name = f.fontTable("name");
        } else if (loca.isEmpty()) {
            return false;
        }
        glifos = u16(maxp, 4);
        metricas = u16(hhea, 34);
        unidadesPorEm = u16(head, 18);
        locaLongo = s16(head, 50) == 1;
        // A face whose licence forbids embedding it (or allows its bitmaps only) prints as outlines.
        const quint16 licenca = os2.size() >= 10 ? u16(os2, 8) : 0;
        // Restriction holds only when 2 stands alone in the low four bits: a value of 6, which
        // also has a more permissive bit, lets the face be carried.
        if ((licenca & 0x000F) == 0x0002 || (licenca & 0x0200))
            return false;
        // hmtx needs four bytes for each full metric. loca needs one offset more than there are
        // glyphs, because a glyph ends where the next one begins; the offsets take 2 or 4 bytes
        // according to head.
        return glifos > 0 && metricas > 0 && unidadesPorEm > 0 && hmtx.size() >= metricas * 4 &&
               (contornosCff || loca.size() >= (glifos + 1) * (locaLongo ? 4 : 2));
    }
    // The whole face as an OpenType file with CFF outlines.
    QByteArray openTypeCff() const
    {
        std::vector<std::pair<QByteArray, QByteArray>> tabelas = {
            {"CFF ", cff}, {"head", head}, {"hhea", hhea}, {"hmtx", hmtx}, {"maxp", maxp}};
        for (const auto &[nome, t] : {std::pair{"OS/2", &os2}, {"cmap", &cmap}, {"name", &name}, {"post", &post}})
            if (!t->isEmpty())
                tabelas.emplace_back(nome, *t);
        return montarSfnt(0x4F54544F, std::move(tabelas)); // "OTTO"
    }
    // The short form of loca stores half of each offset, so a stored 0x0120 means byte 0x0240. `g`
    // may equal `glifos`, the closing offset, which contorno reads for the last glyph.
    quint32 inicio(int g) const { return locaLongo ? u32(loca, 4 * g) : quint32(u16(loca, 2 * g)) * 2; }
    // The glyph's outline as stored; empty when the table does not hold it whole.
    QByteArray contorno(int g) const
    {
        // Equal offsets are how loca marks a glyph without outline, such as a space. Offsets that
        // run backwards or past glyf end in the same empty result.
        const quint32 a = inicio(g), b = inicio(g + 1);
        if (b <= a || b > quint32(glyf.size()))
            return {};
        return glyf.mid(a, b - a);
    }
    // hmtx has a full entry for the first `metricas` glyphs alone; the later ones share the
    // advance of the last entry, hence the clamp.
    int avanco(int g) const { return u16(hmtx, 4 * std::min(g, metricas - 1)); }

    // The face with only the glyphs in `manter` (and the parts of composite glyphs) keeping their
    // outlines; the others stay as empty glyphs, so the glyph numbers do not change.
    QByteArray subconjunto(std::vector<bool> manter) const
    {
        // The list of used glyphs grows only as far as the highest number drawn, so it is
        // stretched to the face's size, the rest counting as unused.
        manter.resize(glifos, false);
        manter[0] = true; // .notdef
        std::vector<int> pendentes;
        for (int g = 0; g < glifos; ++g)
            if (manter[g])
                pendentes.push_back(g);
        // A part can be composite itself, so it goes through the same list. A glyph enters the
        // list when its mark changes from false to true, hence once at most, and parts that refer
        // to each other in a circle still come to an end.
        while (!pendentes.empty()) {
            const QByteArray c = contorno(pendentes.back());
            pendentes.pop_back();
            // The first 16 bits count the contours, and a negative count marks a composite. Simple
            // and empty glyphs bring in no others.
            if (c.size() < 10 || s16(c, 0) >= 0)
                continue;
            // A composite glyph: flags, part, arguments and transform, part after part.
            qsizetype o = 10;
            for (;;) {
                if (o + 4 > c.size())
                    break;
                const quint16 flags = u16(c, o);
                const int parte = u16(c, o + 2);
                if (parte < glifos && !manter[parte]) {
                    manter[parte] = true;
                    pendentes.push_back(parte);
                }
                // The step to the next part depends on its flags: 0x0001 makes the arguments words
                // instead of bytes, 0x0008 adds one scale, 0x0040 two scales and 0x0080 a 2x2
                // matrix. Flags of 0x0021 give 4 + 4 = 8 bytes, and the bit 0x0020 says another
                // part follows.
                o += 4 + ((flags & 0x0001) ? 4 : 2);
                if (flags & 0x0008)
                    o += 2;
                else if (flags & 0x0040)
                    o += 4;
                else if (flags & 0x0080)
                    o += 8;
                if (!(flags & 0x0020))
                    break;
            }
        }
        // Unused glyphs at the end are cut off, which renumbers none of those before them. With
        // 3000 glyphs and 87 the highest kept, n is 88; loca, hmtx, maxp and hhea below are all
        // written for that count. At least .notdef stays.
        int n = glifos;
        while (n > 1 && !manter[n - 1])
            --n;

        QByteArray novoGlyf, novaLoca;
        // The offset is noted before the outline is appended, so a glyph left out gets the same
        // offset as its successor and reads as empty. Padding keeps the outlines aligned, and the
        // extra offset after the loop closes the last glyph.
        for (int g = 0; g < n; ++g) {
            mais32(novaLoca, quint32(novoGlyf.size()));
            if (manter[g]) {
                novoGlyf += contorno(g);
                alinhar4(novoGlyf);
            }
        }
        mais32(novaLoca, quint32(novoGlyf.size()));
        QByteArray novoHead = head;
        por16(novoHead, 50, 1);  // long offsets in loca
        QByteArray novoMaxp = maxp;
        por16(novoMaxp, 4, quint16(n));
        QByteArray novoHhea = hhea;
        // hhea must not announce more full metrics than there are glyphs left.
        const int m = std::min(metricas, n);
        por16(novoHhea, 34, quint16(m));
        // The widths the PDF uses are its own: the glyphs left out keep none, which deflates to nothing.
        // A table shorter than its header says is completed with zeros, never written past.
        QByteArray novoHmtx = hmtx.left(m * 4 + (n - m) * 2);
        novoHmtx.resize(m * 4 + (n - m) * 2, '\0');
        for (int g = 0; g < n; ++g)
            if (!manter[g]) {
                // Full entries take 4 bytes; from glyph m on there is just a 2-byte side bearing.
                // With m = 3, glyph 5 lies at 4 * 3 + 2 * (5 - 3) = 16.
                const qsizetype o = g < m ? 4 * g : 4 * m + 2 * (g - m);
                std::fill(novoHmtx.begin() + o, novoHmtx.begin() + o + (g < m ? 4 : 2), '\0');
            }

        std::vector<std::pair<QByteArray, QByteArray>> tabelas = {
            {"glyf", novoGlyf}, {"head", novoHead}, {"hhea", novoHhea}, {"hmtx", novoHmtx},
            {"loca", novaLoca}, {"maxp", novoMaxp}};
        for (const auto &[nome, t] : {std::pair{"cvt ", &cvt}, {"fpgm", &fpgm}, {"prep", &prep}})
            if (!t->isEmpty())
                tabelas.emplace_back(nome, *t);
        return montarSfnt(0x00010000, std::move(tabelas));
    }
};

// A face of the report's fonts as the PDF carries it.
struct FontePdf {
    // The first size of the face that was met. It stands for the others when faces are compared,
    // and gives the name, weight and style written at the end.
    QRawFont bruta;
    int indice = 0;              // /F<indice>
    // Stays 0 for a face drawn as outlines, which has no object in the file.
    int objeto = 0;
    bool truetype = false;       // else its glyphs are drawn as outlines
    FaceTrueType face;
    std::vector<double> larguras; // advance of each glyph, 1/1000 of the size, as the PDF says it
    // Glyphs that the text or its annotation has touched: they decide the subset, the width list
    // and the tag of the font name.
    std::vector<bool> usados;
    std::vector<QString> unicode;

    // Grows `usados` and `unicode` together so their lengths stay equal. Code that sets unicode[g]
    // calls this first, and escreverFonte indexes one list by the size of the other.
    void usar(quint32 g)
    {
        if (g >= usados.size()) {
            usados.resize(g + 1, false);
            unicode.resize(g + 1);
        }
        usados[g] = true;
    }
    bool temUnicode(quint32 g) const { return g < unicode.size() && !unicode[g].isEmpty(); }
    double largura(quint32 g) const { return g < larguras.size() ? larguras[g] : 0; }
};

// A colour the painter leaves no trace of (Qt::transparent) is not painted at all.
bool pinta(const QColor &c) { return c.isValid() && c.alpha() > 0; }

// The face's family as its own 'name' table gives it (a Windows or Unicode record, else a Mac
// one). QRawFont::familyName is not asked: for a face Qt made without a family (a font far
// larger than any it renders) it reads past an empty list and ends the program.
QString familiaDaFace(const QRawFont &f)
{
    const QByteArray t = f.fontTable("name");
    if (t.size() < 6)
        return {};
    // Reads high byte first. Past the end it gives -1, which the test on each record turns into a
    // skipped record.
    auto le16 = [&t](qsizetype p) { return p + 2 <= t.size() ? int(quint8(t[p])) << 8 | quint8(t[p + 1]) : -1; };
    const int registros = le16(2), inicio = le16(4);
    QString mac;
    for (int i = 0; i < registros; ++i) {
        const qsizetype r = 6 + qsizetype(i) * 12;
        const int plataforma = le16(r), id = le16(r + 6), tamanho = le16(r + 8), posicao = le16(r + 10);
        // Name 1 is the family. The position counts from the string area, and a record reaching
        // beyond the table is passed over.
        if (id != 1 || tamanho < 0 || posicao < 0 || inicio + posicao + tamanho > t.size())
            continue;
        const QByteArray texto = t.mid(inicio + posicao, tamanho);
        // The first Unicode or Windows record ends the search, whatever its language, and is
        // decoded as big-endian UTF-16. A Mac record is just remembered, in case none of those
        // turns up.
        if (plataforma == 0 || plataforma == 3) {
            QString nome;
            for (qsizetype k = 0; k + 1 < texto.size(); k += 2)
                nome += QChar(char16_t(quint8(texto[k]) << 8 | quint8(texto[k + 1])));
            return nome;
        }
        if (plataforma == 1 && mac.isEmpty())
            mac = QString::fromLatin1(texto);
    }
    return mac;
}

// Spaces and delimiters would break a PDF name, so ASCII letters, digits and hyphens alone are
// kept: "DejaVu Sans" with style "Bold Oblique" becomes DejaVuSans-BoldOblique.
QByteArray nomePostScript(const QRawFont &f)
{
    QByteArray nome;
    for (const QChar c : familiaDaFace(f) + QLatin1Char('-') + f.styleName())
        if (c.unicode() < 128 && (c.isLetterOrNumber() || c == u'-'))
            nome += char(c.unicode());
    return nome;
}

} // namespace

// State of the file being written. Output has two stages: `conteudo` gathers the drawing operators
// of the current page, and `buffer` holds finished objects on their way to the device. The colour,
// width and line fields mirror what `conteudo` has already set, so repeated operators can be left
// out; writing such an operator without updating its field would make later elements take the
// wrong setting.
struct EscritorPdf::Dados {
    QIODevice &saida;
    QString titulo;
    QByteArray buffer;
    qint64 escrito = 0;
    // Entry 0 stands for the free object that heads the cross-reference table; real objects start
    // at 1.
    std::vector<qint64> posicoes{0}; // of each object, by number
    std::vector<int> paginas;
    // A deque, because `conhecidas` and `fonteLinha` keep pointers to its elements and appending
    // to a deque does not move them.
    std::deque<FontePdf> fontes;
    std::vector<std::pair<QRawFont, FontePdf *>> conhecidas; // each size of a face seen, its PDF font
    std::map<qint64, std::pair<int, int>> imagens;             // cacheKey -> (index, object)
    int catalogo = 0, arvore = 0, recursos = 0, info = 0;
    bool openType = false; // a face carried as OpenType (CFF outlines): the file is PDF 1.6

    // What the page being written has set.
    QByteArray conteudo;
    QRgb corPreenchimento = 0, corTraco = 0;
    double espessura = -1;
    // The text line open (one BT..ET with one TJ).
    FontePdf *fonteLinha = nullptr;
    // `xLinha` is where a viewer's pen stands after the glyphs written so far, in pixels of the
    // page grid; `yLinha` is the baseline.
    double tamanhoLinha = 0, yLinha = 0, xLinha = 0;
    QRgb corLinha = 0;
    // Whether a "<" is open within the TJ array: it decides what closes the string, here and
    // before an adjustment.
    bool emHex = false;

    Dados(QIODevice &s, const QString &t) : saida(s), titulo(t) {}

    // Offset from the first byte of the PDF, counting what is still in the buffer. The
    // cross-reference table is built from it, so the output has to begin at the start of the file.
    qint64 posicao() const { return escrito + buffer.size(); }
    void descarregar()
    {
        if (buffer.isEmpty())
            return;
        saida.write(buffer);
        escrito += buffer.size();
        buffer.clear();
    }
    // Hands out a number for an object not yet written, so that others can already refer to it.
    // Until abrirObjeto notes its offset, the entry stays -1.
    int reservar()
    {
        posicoes.push_back(-1);
        return int(posicoes.size() - 1);
    }
    void abrirObjeto(int n)
    {
        posicoes[n] = posicao();
        inteiro(buffer, n);
        buffer += " 0 obj\n";
    }
    void fecharObjeto()
    {
        buffer += "endobj\n";
        // Emptying the buffer after about 1 MiB keeps a long report from piling up in memory;
        // offsets stay right because posicao adds what has already left.
        if (buffer.size() > (1 << 20))
            descarregar();
    }
    void objeto(int n, const QByteArray &corpo)
    {
        abrirObjeto(n);
        buffer += corpo;
        buffer += '\n';
        fecharObjeto();
    }
    // A stream, deflated; `dicionario` holds what goes in its dictionary besides its length.
    void fluxo(int n, const QByteArray &dicionario, const QByteArray &dados)
    {
        const QByteArray z = comprimir(dados);
        abrirObjeto(n);
        buffer += "<<";
        buffer += dicionario;
        buffer += " /Filter /FlateDecode /Length ";
        // The length counts the compressed bytes alone, without the line break before "endstream".
        inteiro(buffer, z.size());
        buffer += ">>\nstream\n";
        buffer += z;
        buffer += "\nendstream\n";
        fecharObjeto();
    }

    // The PDF font of a face; none for a face Qt could not load (a size beyond what it renders).
    FontePdf *fonteDe(const QRawFont &f)
    {
        if (!f.isValid())
            return nullptr;
        // The first search compares the raw font, which differs from one size to another; the
        // second compares family, style name, weight and slant. Two sizes of a face therefore
        // share one PDF font and one subset, and the pairing is remembered for the next call.
        for (const auto &[bruta, pdf] : conhecidas)
            if (bruta == f)
                return pdf;
        FontePdf *pdf = nullptr;
        for (FontePdf &e : fontes)
            if (familiaDaFace(e.bruta) == familiaDaFace(f) && e.bruta.styleName() == f.styleName() &&
                e.bruta.weight() == f.weight() && e.bruta.style() == f.style())
                pdf = &e;
        if (!pdf) {
            pdf = &fontes.emplace_back();
            pdf->bruta = f;
            pdf->indice = int(fontes.size());
            pdf->truetype = pdf->face.ler(f);
            if (pdf->truetype) {
                pdf->objeto = reservar();
                pdf->larguras.resize(pdf->face.glifos);
                // Rounded to the two decimals that escreverNumero puts in the width list, so that
                // `xLinha` adds up the same widths a viewer does. An advance of 1229 in 2048 units
                // per em gives 60010 / 100 = 600.1.
                for (int g = 0; g < pdf->face.glifos; ++g)
                    pdf->larguras[g] = std::round(pdf->face.avanco(g) * 100000.0 / pdf->face.unidadesPorEm) / 100;
            }
        }
        conhecidas.emplace_back(f, pdf);
        return pdf;
    }

    void corDePreenchimento(QRgb c)
    {
        if (c == corPreenchimento)
            return;
        corPreenchimento = c;
        cor(c, "rg\n");
    }
    void corDeTraco(QRgb c)
    {
        if (c == corTraco)
            return;
        corTraco = c;
        cor(c, "RG\n");
    }
    void cor(QRgb c, const char *operador)
    {
        escreverNumero(conteudo, qRed(c) / 255.0, 3);
        conteudo += ' ';
        escreverNumero(conteudo, qGreen(c) / 255.0, 3);
        conteudo += ' ';
        escreverNumero(conteudo, qBlue(c) / 255.0, 3);
        conteudo += ' ';
        conteudo += operador;
    }
    void larguraDeTraco(double px)
    {
        if (px == espessura)
            return;
        espessura = px;
        escreverNumero(conteudo, px);
        conteudo += " w\n";
    }

    // Ends the open array and text object; with none open it does nothing. An open line is an
    // unfinished array, so an operator written before this call would land inside it.
    void fecharLinha()
    {
        if (!fonteLinha)
            return;
        conteudo += emHex ? ">] TJ ET\n" : "] TJ ET\n";
        fonteLinha = nullptr;
        emHex = false;
    }

    // Glyphs of `f` at `origem` (plus each one's position), joined to the line open when they share
    // its font, colour and baseline.
    void glifos(const QRawFont &bruta, const QList<quint32> &indices, const QList<QPointF> &posicoes,
                QPointF origem, QRgb c)
    {
        FontePdf *f = fonteDe(bruta);
        if (!f)
            return;
        const double tamanho = bruta.pixelSize();
        if (!f->truetype) {
            fecharLinha();
            contornos(bruta, indices, posicoes, origem, c);
            return;
        }
        for (qsizetype i = 0; i < indices.size(); ++i) {
            const quint32 g = indices[i];
            const double x = origem.x() + posicoes[i].x();
            const double y = origem.y() + posicoes[i].y();
            // The line goes on as long as font, size, colour and baseline hold, even across
            // separate calls; a baseline off by up to a thousandth of a pixel counts as the same.
            if (fonteLinha != f || tamanhoLinha != tamanho || corLinha != c || std::abs(y - yLinha) > 1e-3) {
                fecharLinha();
                corDePreenchimento(c);
                conteudo += "BT /F";
                inteiro(conteudo, f->indice);
                conteudo += ' ';
                escreverNumero(conteudo, tamanho);
                // The page matrix turns y downwards, which would draw glyphs upside down; the -1
                // here turns them upright again.
                conteudo += " Tf 1 0 0 -1 ";
                escreverNumero(conteudo, x);
                conteudo += ' ';
                escreverNumero(conteudo, y);
                conteudo += " Tm [<";
                emHex = true;
                fonteLinha = f;
                tamanhoLinha = tamanho;
                corLinha = c;
                yLinha = y;
                xLinha = x;
            } else if (std::abs(x - xLinha) > Tolerancia) {
                // TJ adjustments are thousandths of the font size and are subtracted from the pen.
                // At size 100, with the pen at 500 and the glyph due at 512, the number is -120
                // and moves the pen 12 to the right. `xLinha` then follows the rounded number
                // rather than `x`, so rounding errors do not add up along the line.
                const long long ajuste = std::llround((xLinha - x) * 1000.0 / tamanho);
                if (ajuste) {
                    if (emHex)
                        conteudo += '>';
                    inteiro(conteudo, ajuste);
                    conteudo += '<';
                    emHex = true;
                    xLinha -= double(ajuste) * tamanho / 1000.0;
                }
            }
            if (!emHex) {
                conteudo += '<';
                emHex = true;
            }
            hex4(conteudo, g);
            f->usar(g);
            // The pen moves by the width declared in the PDF, not by Qt's positions; the
            // difference gathers here until it passes Tolerancia and is corrected.
            xLinha += f->largura(g) * tamanho / 1000.0;
        }
    }

    // A face the PDF cannot carry (no TrueType outlines, or a licence against embedding): its glyphs
    // as filled shapes.
    void contornos(const QRawFont &bruta, const QList<quint32> &indices, const QList<QPointF> &posicoes,
                   QPointF origem, QRgb c)
    {
        corDePreenchimento(c);
        for (qsizetype i = 0; i < indices.size(); ++i) {
            // The path comes at the font's pixel size with y down, as the page grid is, so moving
            // it into place is enough.
            const QPainterPath caminho = bruta.pathForGlyph(indices[i]).translated(origem + posicoes[i]);
            if (caminho.isEmpty())
                continue;
            for (int k = 0; k < caminho.elementCount(); ++k) {
                const QPainterPath::Element e = caminho.elementAt(k);
                auto ponto = [this](const QPainterPath::Element &p) {
                    escreverNumero(conteudo, p.x);
                    conteudo += ' ';
                    escreverNumero(conteudo, p.y);
                    conteudo += ' ';
                };
                if (e.isMoveTo()) {
                    ponto(e);
                    conteudo += "m\n";
                } else if (e.isLineTo()) {
                    ponto(e);
                    conteudo += "l\n";
                } else if (e.isCurveTo() && k + 2 < caminho.elementCount()) {
                    // QPainterPath keeps a cubic curve as three elements in a row: the first
                    // control point, then the second and the end point as data elements. They form
                    // a single operator, and the index skips the two already used.
                    ponto(e);
                    ponto(caminho.elementAt(k + 1));
                    ponto(caminho.elementAt(k + 2));
                    conteudo += "c\n";
                    k += 2;
                }
            }
            conteudo += caminho.fillRule() == Qt::OddEvenFill ? "f*\n" : "f\n";
        }
    }

    // Which characters each glyph of a shaped text stands for: the ligatures ("fi") too, so the
    // text comes back whole when it is searched or copied.
    void anotarTexto(const QTextLayout &layout, const QList<QGlyphRun> &runs)
    {
        // Asking the layout character by character is the slow part, so it is left out once each
        // glyph of these runs has its text.
        bool falta = false;
        for (const QGlyphRun &r : runs) {
            if (FontePdf *f = fonteDe(r.rawFont()))
                for (const quint32 g : r.glyphIndexes())
                    falta = falta || !f->temUnicode(g);
        }
        if (!falta)
            return;
        const QString texto = layout.text();
        // Keyed by position as well as glyph. When "f" and "i" both lead to the same glyph at the
        // same place, their texts join to "fi", while two separate "f" glyphs of the line stay
        // apart.
        std::map<std::tuple<FontePdf *, quint32, double, double>, QString> achados;
        for (qsizetype i = 0; i < texto.size();) {
            // A surrogate pair is asked for as one character, since half of it stands for nothing.
            const int n = texto[i].isHighSurrogate() && i + 1 < texto.size() ? 2 : 1;
            for (const QGlyphRun &r : layout.glyphRuns(int(i), n)) {
                FontePdf *f = fonteDe(r.rawFont());
                if (!f)
                    continue;
                const QList<quint32> g = r.glyphIndexes();
                const QList<QPointF> p = r.positions();
                for (qsizetype k = 0; k < g.size(); ++k)
                    achados[{f, g[k], p[k].x(), p[k].y()}] += texto.mid(i, n);
            }
            i += n;
        }
        for (const auto &[chave, s] : achados) {
            FontePdf *f = std::get<0>(chave);
            const quint32 g = std::get<1>(chave);
            // A glyph keeps the first text it was given, and blank text other than a single space
            // is not recorded.
            if (f->temUnicode(g) || (s.trimmed().isEmpty() && s != QStringLiteral(" ")))
                continue;
            f->usar(g);
            f->unicode[g] = s;
        }
    }

    void layout(const QTextLayout &layout, QPointF origem, QRgb c)
    {
        const QList<QGlyphRun> runs = layout.glyphRuns();
        anotarTexto(layout, runs);
        for (const QGlyphRun &r : runs) {
            if (!r.rawFont().isValid())
                continue;
            glifos(r.rawFont(), r.glyphIndexes(), r.positions(), origem, c);
            fecharLinha();
        }
    }

    // A line of text shaped here, as QPainter::drawText shapes it; its baseline at `y` = 0.
    static void umaLinha(QTextLayout &layout)
    {
        QTextOption opcao;
        opcao.setWrapMode(QTextOption::NoWrap);
        layout.setTextOption(opcao);
        layout.beginLayout();
        QTextLine linha = layout.createLine();
        if (linha.isValid()) {
            // A width that text does not reach, with wrapping off, leaves one line starting at x =
            // 0. Alignment is worked out afterwards from the natural width.
            linha.setLineWidth(1e9);
            linha.setPosition(QPointF(0, 0));
        }
        layout.endLayout();
    }

    void texto(const Elemento &e, const QRectF &caixa, QRgb c)
    {
        if (e.texto.isEmpty())
            return;
        if (e.multilinha) {
            QTextLayout l(comQuebrasDeLinha(e.texto), fonteQt(e.fonte));
            disporMultilinha(l, e, caixa.width());
            layout(l, caixa.topLeft(), c);
            return;
        }
        QString t = e.texto;
        // A line break inside a single-line element counts as a space, so the text stays on one
        // line.
        t.replace(QLatin1Char('\n'), QLatin1Char(' '));
        QTextLayout l(t, fonteQt(e.fonte));
        umaLinha(l);
        if (l.lineCount() == 0)
            return;
        const QTextLine linha = l.lineAt(0);
        // Glyph positions in a layout count from its top, with the baseline one ascent below. Both
        // branches therefore work out the top left corner of the line, the measured one by going
        // up from its baseline.
        QPointF origem;
        if (e.avanco >= 0) {
            // The baseline where the layout measured it.
            origem = origemDaLinha(e) - QPointF(0, linha.ascent());
        } else {
            // With a box 1000 wide and a text of 300, right alignment moves it by 700 and centring
            // by 350. A text wider than its box gives a negative shift and sticks out on the left,
            // or on both sides when centred.
            const double w = linha.naturalTextWidth();
            double x = caixa.left();
            if (e.alinhamento == Alinhamento::Direita)
                x += caixa.width() - w;
            else if (e.alinhamento == Alinhamento::Centro)
                x += (caixa.width() - w) / 2;
            origem = QPointF(x, caixa.top() + (caixa.height() - linha.height()) / 2);
        }
        layout(l, origem, c);
    }

    void retangulo(const QRectF &r, const char *operador)
    {
        escreverNumero(conteudo, r.left());
        conteudo += ' ';
        escreverNumero(conteudo, r.top());
        conteudo += ' ';
        escreverNumero(conteudo, r.width());
        conteudo += ' ';
        escreverNumero(conteudo, r.height());
        conteudo += " re ";
        conteudo += operador;
        conteudo += '\n';
    }

    // Gives the picture's index in the resources and its object number, writing it on first use.
    // The cache key recognises a picture drawn again, on the same or on another page, so its data
    // is stored once.
    std::pair<int, int> imagem(const QImage &original)
    {
        if (auto it = imagens.find(original.cacheKey()); it != imagens.end())
            return it->second;
        // PDF keeps colour and transparency in separate images, so an alpha channel is split off
        // into a grey one that serves as soft mask.
        const bool alfa = original.hasAlphaChannel();
        const QImage img = original.convertToFormat(alfa ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
        QByteArray rgb, transparencia;
        rgb.reserve(qsizetype(img.width()) * img.height() * 3);
        for (int y = 0; y < img.height(); ++y) {
            const uchar *linha = img.constScanLine(y);
            if (!alfa) {
                // QImage pads its rows to a multiple of four bytes and the PDF wants none of it,
                // so each row is copied by its real width: 303 of 304 bytes for 101 pixels.
                rgb.append(reinterpret_cast<const char *>(linha), img.width() * 3);
                continue;
            }
            for (int x = 0; x < img.width(); ++x) {
                rgb.append(reinterpret_cast<const char *>(linha + 4 * x), 3);
                transparencia += char(linha[4 * x + 3]);
            }
        }
        QByteArray dimensoes = " /Type /XObject /Subtype /Image /Width ";
        inteiro(dimensoes, img.width());
        dimensoes += " /Height ";
        inteiro(dimensoes, img.height());
        dimensoes += " /BitsPerComponent 8 /Interpolate true";
        int mascara = 0;
        if (alfa) {
            mascara = reservar();
            fluxo(mascara, dimensoes + " /ColorSpace /DeviceGray", transparencia);
        }
        const int n = reservar();
        QByteArray dic = dimensoes + " /ColorSpace /DeviceRGB";
        if (mascara) {
            dic += " /SMask ";
            referencia(dic, mascara);
        }
        fluxo(n, dic, rgb);
        // The right side is evaluated before operator[] inserts the key, so the first picture gets
        // 0 + 1 = 1 as its index.
        return imagens[original.cacheKey()] = {int(imagens.size()) + 1, n};
    }

    // Writes a font as five linked objects: the composite font, its descendant with the widths,
    // the descriptor, the font file and the map back to text. It has to run after the last page,
    // as glyphs used later would miss from the subset. The number in `objeto` was reserved when
    // the face was first met.
    void escreverFonte(FontePdf &f)
    {
        if (!f.truetype)
            return; // drawn as outlines: not a font of the file
        const FaceTrueType &t = f.face;
        // Brings font units to thousandths of the em: with 2048 units, an ascent of 1901 becomes
        // 928.
        const double escala = 1000.0 / t.unidadesPorEm;
        // The subset's tag: six capitals drawn from the glyphs it holds.
        quint32 h = 2166136261u;
        for (size_t g = 0; g < f.usados.size(); ++g)
            if (f.usados[g])
                h = (h ^ quint32(g)) * 16777619u;
        // Two faces that used the same glyph numbers would get the same hash; the font's index
        // tells them apart.
        h ^= quint32(f.indice);
        QByteArray nome;
        for (int i = 0; i < 6; ++i, h /= 26)
            nome += char('A' + h % 26);
        nome += '+' + nomePostScript(f.bruta);

        const int descendente = reservar(), descritor = reservar(), arquivo = reservar(), unicode = reservar();
        QByteArray b = "<< /Type /Font /Subtype /Type0 /BaseFont /" + nome + " /Encoding /Identity-H /DescendantFonts [";
        referencia(b, descendente);
        b += "] /ToUnicode ";
        referencia(b, unicode);
        b += " >>";
        objeto(f.objeto, b);

        // CFF outlines: the glyph numbers are the CIDs of the OpenType file, as for TrueType ones.
        b = QByteArray("<< /Type /Font /Subtype ") + (t.contornosCff ? "/CIDFontType0" : "/CIDFontType2") +
            " /BaseFont /" + nome + " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor ";
        referencia(b, descritor);
        b += t.contornosCff ? " /DW 0 /W [" : " /CIDToGIDMap /Identity /DW 0 /W [";
        // Neighbouring glyphs share one entry, "first [widths]": using 36, 37 and 40 gives "36 [w
        // w] 40 [w]". Those not listed fall back to the default width of 0.
        for (size_t g = 0; g < f.usados.size();) {
            if (!f.usados[g]) {
                ++g;
                continue;
            }
            inteiro(b, qint64(g));
            b += " [";
            for (bool primeiro = true; g < f.usados.size() && f.usados[g]; ++g, primeiro = false) {
                if (!primeiro)
                    b += ' ';
                escreverNumero(b, f.largura(quint32(g)));
            }
            b += "] ";
        }
        b += "] >>";
        objeto(descendente, b);

        // The angle is a signed 16.16 number, whole part first: 0xFFF4 and 0x8000 give -12 + 0.5 =
        // -11.5. A missing post table reads as 0, an upright face.
        const double italico = s16(t.post, 4) + u16(t.post, 6) / 65536.0;
        const bool fixo = t.post.size() >= 16 && u32(t.post, 12) != 0;
        const int peso = t.os2.size() >= 6 ? u16(t.os2, 4) : (f.bruta.weight() >= QFont::Bold ? 700 : 400);
        const int ascendente = s16(t.hhea, 4), descendenteFonte = s16(t.hhea, 6);
        // OS/2 has the height of capitals from version 2 on; in an older or shorter table the
        // ascent takes its place.
        const int maiusculas = t.os2.size() >= 90 && u16(t.os2, 0) >= 2 ? s16(t.os2, 88) : ascendente;
        // Descriptor bits: 32 for a nonsymbolic font, 1 for fixed pitch, 64 for italic.
        int flags = 32;
        if (fixo)
            flags |= 1;
        if (italico != 0 || f.bruta.style() != QFont::StyleNormal)
            flags |= 64;
        b = "<< /Type /FontDescriptor /FontName /" + nome + " /Flags ";
        inteiro(b, flags);
        b += " /FontBBox [";
        for (int o = 36; o <= 42; o += 2) {
            escreverNumero(b, s16(t.head, o) * escala, 0);
            b += o < 42 ? " " : "]";
        }
        b += " /ItalicAngle ";
        escreverNumero(b, italico);
        b += " /Ascent ";
        escreverNumero(b, ascendente * escala, 0);
        b += " /Descent ";
        escreverNumero(b, descendenteFonte * escala, 0);
        b += " /CapHeight ";
        escreverNumero(b, maiusculas * escala, 0);
        b += " /StemV ";
        // The font tables read here give no stem width, so it is estimated from the weight with
        // integer division: 400 gives 50 + 6 * 6 = 86, and 700 gives 50 + 10 * 10 = 150.
        inteiro(b, 50 + (peso / 65) * (peso / 65));
        b += t.contornosCff ? " /FontFile3 " : " /FontFile2 ";
        referencia(b, arquivo);
        b += " >>";
        objeto(descritor, b);

        if (t.contornosCff) {
            // Read by concluir when it writes the catalog, which is why fonts are written before
            // it.
            openType = true;
            fluxo(arquivo, " /Subtype /OpenType", t.openTypeCff());
        } else {
            const QByteArray fonte = t.subconjunto(f.usados);
            // /Length1 is the size of the font before compression; fluxo adds the compressed
            // length by itself.
            QByteArray dic = " /Length1 ";
            inteiro(dic, fonte.size());
            fluxo(arquivo, dic, fonte);
        }

        QByteArray cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                          "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                          "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                          "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
        std::vector<quint32> mapeados;
        for (size_t g = 0; g < f.unicode.size(); ++g)
            if (f.usados[g] && !f.unicode[g].isEmpty())
                mapeados.push_back(quint32(g));
        // A bfchar block may hold at most 100 entries, so 250 glyphs are written as blocks of 100,
        // 100 and 50.
        for (size_t i = 0; i < mapeados.size(); i += 100) {
            const size_t fim = std::min(mapeados.size(), i + 100);
            inteiro(cmap, qint64(fim - i));
            cmap += " beginbfchar\n";
            for (size_t k = i; k < fim; ++k) {
                cmap += '<';
                hex4(cmap, mapeados[k]);
                cmap += "> <";
                // The text goes out as UTF-16 units, so one glyph can stand for several
                // characters: "fi" is written 00660069.
                for (const QChar c : f.unicode[mapeados[k]])
                    hex4(cmap, c.unicode());
                cmap += ">\n";
            }
            cmap += "endbfchar\n";
        }
        cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
        fluxo(unicode, {}, cmap);
    }
};

// The four shared objects get their numbers before the first page, because each page refers to the
// page tree and the resources, although both are written at the end.
EscritorPdf::EscritorPdf(QIODevice &saida, const QString &titulo) : d(std::make_unique<Dados>(saida, titulo))
{
    d->catalogo = d->reservar();
    d->arvore = d->reservar();
    d->recursos = d->reservar();
    d->info = d->reservar();
    // A binary comment after the header tells file transfers the file is not text.
    d->buffer = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
}

EscritorPdf::~EscritorPdf() = default;

// Draws the elements in list order, later ones over earlier ones, then writes the content stream
// and the page object. Every page points to the one shared resources object, so a font or picture
// met on one page can be used on any other without being written again.
void EscritorPdf::adicionar(const Pagina &pagina)
{
    Dados &x = *d;
    const double altura = pagina.tamanho.height() * PontosPorMm;
    x.conteudo.clear();
    x.conteudo.reserve(64 << 10);
    // A page begins with PDF's own black for fill and stroke, whatever the page before had set, so
    // black needs no operator at first. A width of -1 matches no real one and makes the first
    // stroke write its own.
    x.corPreenchimento = x.corTraco = qRgb(0, 0, 0);
    x.espessura = -1;
    // Drawn on the 1200 dpi grid from the top left corner, as the page model is laid out; squared
    // ends and bevelled corners as the painter's pens draw them.
    x.conteudo += "0.06 0 0 -0.06 0 ";
    // The height moves the origin to the top edge while the negative factor turns y down: on a
    // page 297 mm high, 841.89 points, y = 0 is the top and y = 14031 comes within 0.03 points of
    // the bottom.
    escreverNumero(x.conteudo, altura, 3);
    x.conteudo += " cm 2 J 2 j\n";
    auto corDe = [](const QColor &c) { return c.isValid() ? c.rgb() : qRgb(0, 0, 0); };
    for (const Elemento &e : pagina.elementos) {
        const QRectF caixa(e.caixa.left() * PixelsPorMm, e.caixa.top() * PixelsPorMm, e.caixa.width() * PixelsPorMm,
                           e.caixa.height() * PixelsPorMm);
        // A single line measured once already and drawable as glyphs joins the line being written.
        if (e.tipo == Elemento::Tipo::Texto && !e.fundo.isValid() && !e.multilinha && e.avanco >= 0) {
            // When this gives no glyphs, the element goes on to the general text case below, which
            // shapes it anew.
            if (const auto glifos = glifosDaLinha(e)) {
                if (e.cor.isValid() && !pinta(e.cor))
                    continue;
                FontePdf *f = x.fonteDe(glifos->rawFont());
                if (!f)
                    continue; // a face Qt could not load draws nothing, as on the screen
                const QList<quint32> indices = glifos->glyphIndexes();
                // Glyph i is paired with character i of the text without asking a layout; a glyph
                // that already has its text keeps it.
                for (qsizetype i = 0; i < indices.size() && i < e.texto.size(); ++i)
                    if (!f->temUnicode(indices[i])) {
                        f->usar(indices[i]);
                        f->unicode[indices[i]] = e.texto.mid(i, 1);
                    }
                x.glifos(glifos->rawFont(), indices, glifos->positions(), origemDaLinha(e), corDe(e.cor));
                continue;
            }
        }
        x.fecharLinha();
        switch (e.tipo) {
        case Elemento::Tipo::Retangulo:
            if (pinta(e.fundo)) {
                x.corDePreenchimento(e.fundo.rgb());
                x.retangulo(caixa, "f");
            }
            // An invalid colour means no outline for a rectangle, whereas for lines and texts
            // corDe turns it into black. The outline comes after the fill, which would otherwise
            // cover its inner half.
            if (pinta(e.cor)) {
                x.corDeTraco(e.cor.rgb());
                x.larguraDeTraco(e.espessura * PixelsPorMm);
                x.retangulo(caixa, "S");
            }
            break;
        case Elemento::Tipo::Linha:
            if (e.cor.isValid() && !pinta(e.cor))
                break;
            x.corDeTraco(corDe(e.cor));
            x.larguraDeTraco(e.espessura * PixelsPorMm);
            escreverNumero(x.conteudo, caixa.left());
            x.conteudo += ' ';
            escreverNumero(x.conteudo, caixa.top());
            x.conteudo += " m ";
            escreverNumero(x.conteudo, caixa.right());
            x.conteudo += ' ';
            escreverNumero(x.conteudo, caixa.bottom());
            x.conteudo += " l S\n";
            break;
        case Elemento::Tipo::Imagem: {
            if (!e.imagem || e.imagem->isNull())
                break;
            const auto [indice, objeto] = x.imagem(*e.imagem);
            (void)objeto;
            // The picture's unit square, its first row at the top of the box.
            x.conteudo += "q ";
            // The matrix sends the square's upper edge to bottom - height: for a box from 200 to
            // 500, 500 - 300 = 200, its top. Saving and restoring the state around it keeps the
            // matrix from reaching later elements.
            escreverNumero(x.conteudo, caixa.width());
            x.conteudo += " 0 0 ";
            escreverNumero(x.conteudo, -caixa.height());
            x.conteudo += ' ';
            escreverNumero(x.conteudo, caixa.left());
            x.conteudo += ' ';
            escreverNumero(x.conteudo, caixa.bottom());
            x.conteudo += " cm /Im";
            inteiro(x.conteudo, indice);
            x.conteudo += " Do Q\n";
            break;
        }
        case Elemento::Tipo::Texto:
            if (pinta(e.fundo)) {
                x.corDePreenchimento(e.fundo.rgb());
                x.retangulo(caixa, "f");
            }
            if (!e.cor.isValid() || pinta(e.cor))
                x.texto(e, caixa, corDe(e.cor));
            break;
        }
    }
    x.fecharLinha();

    const int conteudo = x.reservar();
    x.fluxo(conteudo, {}, x.conteudo);
    const int n = x.reservar();
    QByteArray b = "<< /Type /Page /Parent ";
    referencia(b, x.arvore);
    b += " /MediaBox [0 0 ";
    escreverNumero(b, pagina.tamanho.width() * PontosPorMm, 3);
    b += ' ';
    escreverNumero(b, altura, 3);
    b += "] /Resources ";
    referencia(b, x.recursos);
    b += " /Contents ";
    referencia(b, conteudo);
    b += " >>";
    x.objeto(n, b);
    // The order of this list is the order of the pages in the document.
    x.paginas.push_back(n);
}

// Completes the file, once, after the last page. Fonts go first, since the resources point to
// their objects and the catalog needs to know whether one is OpenType; the cross-reference table
// comes last because it lists the offsets of all objects before it.
void EscritorPdf::concluir()
{
    Dados &x = *d;
    for (FontePdf &f : x.fontes)
        x.escreverFonte(f);

    QByteArray b = "<< /ProcSet [/PDF /Text /ImageB /ImageC] /Font <<";
    for (const FontePdf &f : x.fontes) {
        if (f.truetype)
            recurso(b, "F", f.indice, f.objeto);
    }
    b += " >> /XObject <<";
    for (const auto &[chave, imagem] : x.imagens)
        recurso(b, "Im", imagem.first, imagem.second);
    b += " >> >>";
    x.objeto(x.recursos, b);

    b = "<< /Type /Pages /Count ";
    inteiro(b, qint64(x.paginas.size()));
    b += " /Kids [";
    for (size_t i = 0; i < x.paginas.size(); ++i) {
        if (i)
            b += ' ';
        referencia(b, x.paginas[i]);
    }
    b += "] >>";
    x.objeto(x.arvore, b);

    b = "<< /Type /Catalog /Pages ";
    referencia(b, x.arvore);
    // The header has said 1.4 since the constructor and may have left for the device already; the
    // version in the catalog takes precedence over it.
    if (x.openType)
        b += " /Version /1.6";
    b += " >>";
    x.objeto(x.catalogo, b);

    const QString agora = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    x.objeto(x.info, "<< /Title " + textoPdf(x.titulo) + " /Creator (Corvantel) /Producer (Corvantel) /CreationDate (D:" +
                         agora.toLatin1() + ") >>");

    // Taken before the table enters the buffer, as startxref has to point at its first byte.
    const qint64 xref = x.posicao();
    b = "xref\n0 ";
    inteiro(b, qint64(x.posicoes.size()));
    b += "\n0000000000 65535 f \n";
    x.buffer += b;
    // Each entry must be exactly 20 bytes, since readers find an object by multiplying its number:
    // offset 1234 becomes "0000001234 00000 n", a space and a line break.
    for (size_t n = 1; n < x.posicoes.size(); ++n)
        x.buffer += QByteArray::number(std::max<qint64>(x.posicoes[n], 0)).rightJustified(10, '0') + " 00000 n \n";
    b = "trailer\n<< /Size ";
    inteiro(b, qint64(x.posicoes.size()));
    b += " /Root ";
    referencia(b, x.catalogo);
    b += " /Info ";
    referencia(b, x.info);
    b += " >>\nstartxref\n";
    inteiro(b, xref);
    b += "\n%%EOF\n";
    x.buffer += b;
    // Sends what the size limit has not yet sent; the device itself is left open for the caller.
    x.descarregar();
}

} // namespace rel
