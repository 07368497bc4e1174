/*
 * Lays out a banded report and turns its pages into positioned elements on demand. Table rows are
 * encoded in blocks, which a store keeps in memory and, past a limit, in a temporary file. A
 * measuring pass walks the rows in order, breaks groups and pages, and stores just the placements
 * of the bands. Asking for a page reads its placements back, fetches the row values and builds
 * texts, boxes and rules. With a reader, rows arrive in batches as pages are asked for, so the
 * pass must have completed a page before it can be built.
 */
#include "platform/relatorio/Relatorio.h"

#include "platform/Firebird.h"
#include "platform/relatorio/Formato.h"

#include <QDir>
#include <QFontMetricsF>
#include <QRawFont>
#include <QTemporaryFile>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <cerrno>
#include <cstring>
#include <deque>
#include <limits>

#include <malloc.h>

namespace rel {

namespace {
void ajustarAlocador();
}

// ---- store -------------------------------------------------------------------------------------

namespace {
// 4 MiB, compared with what one store holds in memory; the value itself is shared by all stores of
// the process.
qint64 g_limiteMemoria = 4 << 20;

QString textoTemporario() { return QStringLiteral("Não foi possível gravar o arquivo temporário do relatório"); }
} // namespace

void Deposito::definirLimiteMemoria(qint64 bytes) { g_limiteMemoria = bytes; }

Deposito::Deposito() = default;
Deposito::~Deposito() = default;

QString motivoDaFalha(const QFileDevice &arquivo, int causa)
{
    // `causa` is the errno left by the failing call; 0 means the system gave no reason, so Qt's
    // own message is used.
    return causa ? QString::fromLocal8Bit(std::strerror(causa)) : arquivo.errorString();
}

qint64 Deposito::gravar(const QByteArray &bytes)
{
    // The offset returned is what ler() needs later. It stays valid when the store moves to disk,
    // because the memory part becomes the start of the file.
    const qint64 posicao = m_tamanho;
    // Happens at most once: the first write that would pass the limit copies the memory to a file,
    // and later blocks go straight there. With a limit of 4 MiB, exactly 4 MiB stays in memory and
    // one byte more goes to disk.
    if (!m_arquivo && m_memoria.size() + bytes.size() > g_limiteMemoria) {
        // The system's temporary folder; one named that does not exist is an error, not the root.
        const QString pasta = QDir::tempPath();
        if (pasta.isEmpty())
            throw ErroRelatorio(QStringLiteral("%1 em %2: a pasta não existe.").arg(textoTemporario(), qEnvironmentVariable("TMPDIR")));
        auto arquivo = std::make_unique<QTemporaryFile>(pasta + QStringLiteral("/corvantel-relatorio-XXXXXX"));
        // Cleared so that a failure without a system error does not report the errno of an earlier
        // call.
        errno = 0;
        if (!arquivo->open())
            throw ErroRelatorio(QStringLiteral("%1 em %2: %3").arg(textoTemporario(), pasta, motivoDaFalha(*arquivo, errno)));
        errno = 0;
        if (arquivo->write(m_memoria) != m_memoria.size())
            throw ErroRelatorio(QStringLiteral("%1 em %2: %3").arg(textoTemporario(), pasta, motivoDaFalha(*arquivo, errno)));
        m_memoria = QByteArray();
        // Set last, after the copy succeeded: if opening or copying throws, the store still has
        // its bytes in memory.
        m_arquivo = std::move(arquivo);
    }
    if (m_arquivo) {
        errno = 0;
        // The seek to the end is needed because ler() moves the position of the same file.
        if (!m_arquivo->seek(m_tamanho) || m_arquivo->write(bytes) != bytes.size())
            throw ErroRelatorio(QStringLiteral("%1: %2").arg(textoTemporario(), motivoDaFalha(*m_arquivo, errno)));
    } else {
        m_memoria.append(bytes);
    }
    // Grows after the write succeeded, so a failed block leaves no gap: the next one is written at
    // the same offset.
    m_tamanho += bytes.size();
    return posicao;
}

QByteArray Deposito::ler(qint64 posicao, qint64 tamanho) const
{
    if (!m_arquivo)
        return m_memoria.mid(posicao, tamanho);
    QByteArray dados;
    errno = 0;
    if (m_arquivo->seek(posicao)) // writes still buffered go out first, and may fail there
        dados = m_arquivo->read(tamanho);
    // A failed seek leaves `dados` empty, so this size test catches it together with a short read.
    if (dados.size() != tamanho)
        throw ErroRelatorio(QStringLiteral("Não foi possível ler o arquivo temporário do relatório: %1")
                                .arg(motivoDaFalha(*m_arquivo, errno)));
    return dados;
}

// ---- table -------------------------------------------------------------------------------------

namespace {

// A row is each value as a tag and its raw bytes; values of other kinds stay in memory.
enum Marca : char {
    // Null and invalid values have tags of their own, so a null text or an invalid date comes back
    // with its type instead of as a plain null.
    Nulo, Texto, TextoNulo, Inteiro, Int, Dec, Real, Data, DataInvalida, Hora, HoraInvalida, DataHora,
    DataHoraInvalida, Logico, Bytes, Outro
};
// Row r lives in block r / 256 at position r % 256, so a closed block must hold exactly this many
// rows.
constexpr int LinhasPorBloco = 256;

// Writes the value as it lies in memory; tirar() must read it with the same T, or the values after
// it are read from the wrong place.
template<typename T>
void poer(QByteArray &b, T v)
{
    b.append(reinterpret_cast<const char *>(&v), sizeof v);
}

template<typename T>
T tirar(const char *&p)
{
    T v;
    // Copied rather than cast, because values follow one-byte tags and so may not be aligned.
    std::memcpy(&v, p, sizeof v);
    p += sizeof v;
    return v;
}

void poerBytes(QByteArray &b, Marca marca, const QByteArray &bytes)
{
    b.append(char(marca));
    // The length goes first, so the content may hold any byte, zeros included.
    poer<quint32>(b, quint32(bytes.size()));
    b.append(bytes);
}

} // namespace

Tabela::Tabela() : m_deposito(std::make_shared<Deposito>()) {}

Tabela::Tabela(QStringList colunas) : m_colunas(std::move(colunas)), m_deposito(std::make_shared<Deposito>())
{
    // Upper case here and in coluna() makes names match whatever their case.
    for (QString &c : m_colunas)
        c = c.toUpper();
}

Tabela Tabela::deComando(fb::Comando &comando)
{
    comando.executar();
    Tabela t = colunasDe(comando);
    t.adicionarDe(comando);
    return t;
}

Tabela Tabela::colunasDe(fb::Comando &comando)
{
    ajustarAlocador();
    QStringList nomes;
    for (int i = 0; i < comando.colunas(); ++i)
        nomes << comando.nomeColuna(i);
    return Tabela(nomes);
}

// Reads the whole statement through fb::lerEmParalelo and adds the rows in the order the batches
// are handed over. Without `ajuste.colunas` the table takes the statement's columns; with them,
// statement columns are placed by name and the remaining table columns are null until `ajustar`
// fills them.
Tabela Tabela::deComandoEmParalelo(fb::Comando &comando, const AjusteLinha &ajuste)
{
    comando.executar();
    Tabela t = ajuste.colunas.isEmpty() ? colunasDe(comando) : Tabela(ajuste.colunas);
    // Where each of the statement's columns goes in the table's rows; the others start null.
    std::vector<std::size_t> destino, outras;
    for (int i = 0; i < comando.colunas(); ++i) {
        // For a table with columns A, B, C and a statement giving C, A, `destino` becomes {2, 0}
        // and `outras` {1}.
        const int c = ajuste.colunas.isEmpty() ? i : t.coluna(comando.nomeColuna(i));
        if (c < 0)
            throw ErroRelatorio(QStringLiteral("Coluna %1 fora da tabela do relatório").arg(comando.nomeColuna(i)));
        destino.push_back(std::size_t(c));
    }
    for (std::size_t c = 0; c < std::size_t(t.m_colunas.size()); ++c)
        if (std::find(destino.begin(), destino.end(), c) == destino.end())
            outras.push_back(c);
    std::vector<QVariant> linha(std::size_t(t.m_colunas.size()));
    fb::lerEmParalelo(
        comando,
        [&](const fb::LoteLido &lote) {
            for (std::size_t r = 0; r < lote.linhas.tamanho(); ++r) {
                for (std::size_t i = 0; i < destino.size(); ++i)
                    linha[destino[i]] = lote.linhas.variante(r, int(i));
                // `linha` is reused from row to row, so these columns must be cleared, or they
                // would carry what `ajustar` wrote for the row before.
                for (std::size_t c : outras)
                    linha[c] = QVariant();
                // `ajustar` may change the row in place, and returning false drops it. `escolhas`
                // is read only when `escolher` was given; otherwise a null is passed.
                if (!ajuste.ajustar || ajuste.ajustar(linha, ajuste.escolher ? lote.escolhas[r] : QVariant()))
                    t.adicionar(linha);
            }
        },
        ajuste.escolher);
    return t;
}

// Returns how many rows were added; a negative `maximo` reads to the end. Fewer rows than a
// positive `maximo` means the cursor ran out.
int Tabela::adicionarDe(fb::Comando &comando, int maximo)
{
    const int n = int(m_colunas.size());
    std::vector<QVariant> linha(n);
    int lidas = 0;
    // The count is tested before proximo(): the other way round, one row too many would be fetched
    // and lost to the next call.
    while ((maximo < 0 || lidas < maximo) && comando.proximo()) {
        for (int i = 0; i < n; ++i)
            linha[i] = comando.campo(i).variante();
        adicionar(linha);
        ++lidas;
    }
    return lidas;
}

int Tabela::coluna(const QString &nome) const
{
    return int(m_colunas.indexOf(nome.toUpper()));
}

QVariant Tabela::valor(int linha, int coluna) const
{
    // Covers a column name not found, for which coluna() gives -1, and the row -1 of bands that
    // have no row: both read as null.
    if (linha < 0 || coluna < 0 || linha >= linhas() || coluna >= m_colunas.size())
        return {};
    // With 5 columns, row 300 and column 2 are block 1 and value 44 * 5 + 2 = 222 inside it.
    return bloco(linha / LinhasPorBloco)[std::size_t(linha % LinhasPorBloco) * m_colunas.size() + coluna];
}

QVariant Tabela::valor(int linha, const QString &nome) const { return valor(linha, coluna(nome)); }

// Encodes a row at the end of the open block. A row shorter than the table is filled up with
// nulls, and extra values are ignored.
void Tabela::adicionar(const std::vector<QVariant> &linha)
{
    if (m_colunas.isEmpty())
        return;
    // The open block has the index after the last closed one; if it is the one decoded, that copy
    // is out of date once this row is added.
    if (m_blocoLido == int(m_blocos.size()))
        m_blocoLido = -1; // the block being filled changes
    QByteArray &b = m_atual;
    for (int i = 0; i < m_colunas.size(); ++i) {
        const QVariant &v = i < int(linha.size()) ? linha[i] : QVariant();
        const QMetaType tipo = v.metaType();
        if (!v.isValid()) {
            b.append(char(Nulo));
        } else if (tipo == QMetaType::fromType<QString>()) {
            const QString *s = static_cast<const QString *>(v.constData());
            if (s->isNull())
                b.append(char(TextoNulo));
            else
                poerBytes(b, Texto, s->toUtf8());
        } else if (tipo == QMetaType::fromType<Decimal>()) {
            // The raw 64-bit value keeps the decimal exact, with no trip through text or floating
            // point.
            b.append(char(Dec));
            poer<qint64>(b, static_cast<const Decimal *>(v.constData())->bruto());
        } else if (tipo == QMetaType::fromType<qlonglong>()) {
            b.append(char(Inteiro));
            poer<qint64>(b, v.toLongLong());
        } else if (tipo == QMetaType::fromType<int>()) {
            // int and qlonglong have separate tags so that a value returns with the type it came
            // in.
            b.append(char(Int));
            poer<qint32>(b, v.toInt());
        } else if (tipo == QMetaType::fromType<double>()) {
            b.append(char(Real));
            poer<double>(b, v.toDouble());
        } else if (tipo == QMetaType::fromType<QDate>()) {
            const QDate d = v.toDate();
            if (d.isValid()) {
                b.append(char(Data));
                poer<qint64>(b, d.toJulianDay());
            } else {
                b.append(char(DataInvalida));
            }
        } else if (tipo == QMetaType::fromType<QTime>()) {
            const QTime h = v.toTime();
            if (h.isValid()) {
                b.append(char(Hora));
                poer<qint32>(b, h.msecsSinceStartOfDay());
            } else {
                b.append(char(HoraInvalida));
            }
        } else if (tipo == QMetaType::fromType<QDateTime>() && v.toDateTime().timeSpec() == Qt::LocalTime) {
            // Date and time of day are enough to rebuild a local time. Other time specs fail the
            // test above and are kept whole in `m_outros`.
            const QDateTime dh = v.toDateTime();
            if (dh.isValid()) {
                b.append(char(DataHora));
                poer<qint64>(b, dh.date().toJulianDay());
                poer<qint32>(b, dh.time().msecsSinceStartOfDay());
            } else {
                b.append(char(DataHoraInvalida));
            }
        } else if (tipo == QMetaType::fromType<bool>()) {
            b.append(char(Logico));
            b.append(char(v.toBool()));
        } else if (tipo == QMetaType::fromType<QByteArray>()) {
            poerBytes(b, Bytes, v.toByteArray());
        } else {
            // The row holds just an index into `m_outros`, so entries there must not be moved or
            // removed.
            b.append(char(Outro));
            poer<quint32>(b, quint32(m_outros.size()));
            m_outros.push_back(v);
        }
    }
    if (++m_linhas % LinhasPorBloco == 0)
        fecharBloco();
}

// Moves the full block to the store and notes its offset and length, since texts make blocks of
// unequal size; the buffer then starts the next block.
void Tabela::fecharBloco()
{
    const qint64 posicao = m_deposito->gravar(m_atual);
    m_blocos.push_back({posicao, m_atual.size()});
    m_atual.clear();
}

// Decodes a block and keeps that one decoded, so reading neighbouring cells costs one read. The
// reference is good until another block is asked for.
const std::vector<QVariant> &Tabela::bloco(int indice) const
{
    if (m_blocoLido == indice)
        return m_lidos;
    // Marked invalid first: ler() may throw, and half-replaced values must not pass for a block.
    m_blocoLido = -1;
    // The index after the last closed block is the open one, whose bytes are still in `m_atual`.
    const QByteArray dados = indice < int(m_blocos.size())
                                 ? m_deposito->ler(m_blocos[indice].posicao, m_blocos[indice].tamanho)
                                 : m_atual;
    // The open block may be short: of 600 rows, block 2 holds min(256, 600 - 512) = 88.
    const int linhas = std::min(LinhasPorBloco, m_linhas - indice * LinhasPorBloco);
    m_lidos.resize(std::size_t(linhas) * m_colunas.size());
    const char *p = dados.constData();
    // No row marks are stored: the number of rows and columns tells where to stop, and the tag
    // tells how to read the bytes after it.
    for (QVariant &v : m_lidos) {
        switch (Marca(*p++)) {
        case Nulo: v = QVariant(); break;
        case Texto: {
            const quint32 n = tirar<quint32>(p);
            v = QString::fromUtf8(p, n);
            p += n;
            break;
        }
        case TextoNulo: v = QString(); break;
        case Inteiro: v = QVariant::fromValue<qlonglong>(tirar<qint64>(p)); break;
        case Int: v = QVariant::fromValue<int>(tirar<qint32>(p)); break;
        case Dec: v = QVariant::fromValue(Decimal::deBruto(tirar<qint64>(p))); break;
        case Real: v = QVariant::fromValue<double>(tirar<double>(p)); break;
        case Data: v = QDate::fromJulianDay(tirar<qint64>(p)); break;
        case DataInvalida: v = QDate(); break;
        case Hora: v = QTime::fromMSecsSinceStartOfDay(tirar<qint32>(p)); break;
        case HoraInvalida: v = QTime(); break;
        case DataHora: {
            const QDate d = QDate::fromJulianDay(tirar<qint64>(p));
            v = QDateTime(d, QTime::fromMSecsSinceStartOfDay(tirar<qint32>(p)));
            break;
        }
        case DataHoraInvalida: v = QDateTime(); break;
        case Logico: v = bool(*p++); break;
        case Bytes: {
            const quint32 n = tirar<quint32>(p);
            v = QByteArray(p, n);
            p += n;
            break;
        }
        case Outro: v = m_outros[tirar<quint32>(p)]; break;
        }
    }
    m_blocoLido = indice;
    return m_lidos;
}

QVariant Contexto::valor(const QString &coluna) const
{
    return tabela ? tabela->valor(linha, coluna) : QVariant();
}

QString Contexto::texto(const QString &coluna) const { return formatarValor(valor(coluna)); }

// ---- items -------------------------------------------------------------------------------------

Item Item::rotulo(QRectF caixa, QString texto, Fonte fonte, Alinhamento a)
{
    // The other text kinds start from this and change the type. `texto` then serves as the prefix
    // of fields, sums and page numbers.
    Item i;
    i.tipo = Tipo::Texto;
    i.caixa = caixa;
    i.texto = std::move(texto);
    i.fonte = std::move(fonte);
    i.alinhamento = a;
    return i;
}

Item Item::linhaInteira(QRectF caixa, QString texto, Fonte fonte, Alinhamento a)
{
    Item i = rotulo(caixa, std::move(texto), std::move(fonte), a);
    i.reduzirParaCaber = true;
    return i;
}

Item Item::campo(QRectF caixa, QString coluna, QString formato, Fonte fonte, Alinhamento a)
{
    Item i = rotulo(caixa, {}, std::move(fonte), a);
    i.tipo = Tipo::Campo;
    i.coluna = std::move(coluna);
    i.formato = std::move(formato);
    return i;
}

Item Item::calculado(QRectF caixa, std::function<QString(const Contexto &)> calculo, Fonte fonte, Alinhamento a)
{
    Item i = rotulo(caixa, {}, std::move(fonte), a);
    i.tipo = Tipo::Calculado;
    i.calculo = std::move(calculo);
    return i;
}

Item Item::soma(QRectF caixa, QString coluna, QString formato, QString prefixo, Fonte fonte, Alinhamento a)
{
    Item i = rotulo(caixa, std::move(prefixo), std::move(fonte), a);
    i.tipo = Tipo::Soma;
    i.coluna = std::move(coluna);
    i.formato = std::move(formato);
    return i;
}

Item Item::pagina(QRectF caixa, QString prefixo, Fonte fonte, Alinhamento a)
{
    Item i = rotulo(caixa, std::move(prefixo), std::move(fonte), a);
    i.tipo = Tipo::Pagina;
    return i;
}

Item Item::totalPaginas(QRectF caixa, QString prefixo, Fonte fonte, Alinhamento a)
{
    Item i = rotulo(caixa, std::move(prefixo), std::move(fonte), a);
    i.tipo = Tipo::TotalPaginas;
    return i;
}

Item Item::figura(QRectF caixa, std::shared_ptr<const QImage> imagem)
{
    Item i;
    i.tipo = Tipo::Imagem;
    i.caixa = caixa;
    i.imagem = std::move(imagem);
    return i;
}

Item Item::regua(double y, double x0, double x1, double espessura)
{
    Item i;
    i.tipo = Tipo::Linha;
    i.caixa = QRectF(x0, y, x1 - x0, 0);
    i.espessura = espessura;
    return i;
}

Item Item::retangulo(QRectF caixa, QColor fundo, QColor borda)
{
    Item i;
    i.tipo = Tipo::Retangulo;
    i.caixa = caixa;
    i.fundo = fundo;
    i.cor = borda;
    return i;
}

Banda *Relatorio::banda(TipoBanda tipo)
{
    // Takes the first band of that type, hidden ones included. The pointer leads into `bandas` and
    // may be invalid once that list changes.
    for (Banda &b : bandas)
        if (b.tipo == tipo)
            return &b;
    return nullptr;
}

// ---- text measure ------------------------------------------------------------------------------

QFont fonteQt(const Fonte &fonte)
{
    QFont f(fonte.familia);
    // Points become pixels of a 1200 dpi grid: 8 pt is 8 * 1200 / 72 = 133.3, set as 133. At least
    // 1, since Qt takes no pixel size of 0.
    f.setPixelSize(std::max(1, int(std::lround(fonte.pontos * 1200.0 / 72.0))));
    f.setBold(fonte.negrito);
    f.setItalic(fonte.italico);
    f.setHintingPreference(QFont::PreferNoHinting);
    // avanco() adds up the advances of single characters, which matches the line's width only when
    // pairs are not kerned.
    f.setKerning(false);
    return f;
}

namespace {

// The few fonts of a report, measured again and again while a document is drawn. A line of plain
// Latin-1 text (kerning is off) measures the sum of its characters' advances, which are looked up
// once per font: the text is shaped only when it is drawn.
struct MedidasFonte {
    Fonte fonte;
    QFontMetricsF metricas;
    std::array<double, 256> avancos{};
    QRawFont bruta;                       // the same face, for drawing glyphs without shaping
    std::array<quint32, 256> glifos{};    // 0: the font lacks the character (another font would draw it)
};

// Finds the measures of a font or builds them on first use. The deque keeps references valid while
// entries are added, but asking for a new font may empty the cache, so do not hold a reference
// across a call for another font.
const MedidasFonte &medidas(const Fonte &fonte)
{
    static std::deque<MedidasFonte> cache;
    for (const MedidasFonte &e : cache)
        if (e.fonte == fonte)
            return e;
    // Checked before adding: the 66th font finds 65 entries, clears them and starts over.
    if (cache.size() > 64)
        cache.clear();
    const QFont qfont = fonteQt(fonte);
    MedidasFonte &e = cache.emplace_back(MedidasFonte{fonte, QFontMetricsF(qfont), {}, QRawFont::fromFont(qfont), {}});
    for (int c = 0; c < 256; ++c) {
        const QString letra = QString(QChar(c));
        e.avancos[c] = e.metricas.horizontalAdvance(letra);
        const QList<quint32> g = e.bruta.isValid() ? e.bruta.glyphIndexesForString(letra) : QList<quint32>();
        // Anything but exactly one glyph counts as lacking, which makes glifosDaLinha() give up on
        // a line with this character.
        e.glifos[c] = g.size() == 1 ? g.front() : 0;
    }
    return e;
}

const QFontMetricsF &metricas(const Fonte &fonte) { return medidas(fonte).metricas; }

// Characters whose advance alone is their width in a line: Latin-1 without the control characters,
// and without "f", which starts the fonts' ligatures (fi, fl, ff...).
bool latinSimples(QChar c)
{
    const char16_t u = c.unicode();
    return ((u >= 0x20 && u < 0x7F) || (u >= 0xA0 && u <= 0xFF)) && u != u'f';
}

// Width of the first `n` characters of a line, px of the 1200 dpi grid.
double avanco(const MedidasFonte &f, const QString &texto, qsizetype n)
{
    double total = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texto[i];
        // One character outside the simple set is enough to have the metrics measure the whole
        // prefix, since shaping may join or replace neighbours.
        if (!latinSimples(c))
            return f.metricas.horizontalAdvance(texto.left(n));
        total += f.avancos[c.unicode()];
    }
    return total;
}

struct LinhaCortada {
    QString texto;
    double avanco; // px of the 1200 dpi grid
};

// One line of text cut at the end to fit its box, as a field of fixed width prints it, and the
// width of what is left.
LinhaCortada cortar(const QString &texto, const Fonte &fonte, double largura)
{
    const MedidasFonte &f = medidas(fonte);
    const double inteiro = avanco(f, texto, texto.size());
    // A box without width sets no limit: the text is left whole.
    if (texto.isEmpty() || largura <= 0)
        return {texto, inteiro};
    // The 0.01 px of slack keeps a text that just fits from being cut because of rounding.
    const double limite = largura * PixelsPorMm + 0.01;
    if (inteiro <= limite)
        return {texto, inteiro};
    // Binary search for the longest prefix that fits: `lo` characters are known to fit, more than
    // `hi` are known not to.
    int lo = 0, hi = int(texto.size());
    while (lo < hi) {
        // Rounded up, or the loop would not end: with lo 4 and hi 5, rounding down would try 4
        // again and again.
        const int meio = (lo + hi + 1) / 2;
        if (avanco(f, texto, meio) <= limite)
            lo = meio;
        else
            hi = meio - 1;
    }
    return {texto.left(lo), avanco(f, texto, lo)};
}

// The type a line needs to fit `largura` mm: its own when it fits, else smaller in quarter points,
// never below half its size (what still does not fit is then cut as any line).
Fonte fonteQueCabe(const QString &texto, const Fonte &fonte, double largura)
{
    const double limite = largura * PixelsPorMm + 0.01;
    const double inteiro = avanco(medidas(fonte), texto, texto.size());
    // The same limit as in cortar(), so a line that keeps its type here is not cut there.
    if (texto.isEmpty() || largura <= 0 || inteiro <= limite)
        return fonte;
    Fonte menor = fonte;
    const double minimo = fonte.pontos / 2;
    // Scales by the excess and rounds down to a quarter point: 8 pt text 1.3 times too wide gives
    // 6.15, so 6.0; its lowest size is 4.
    menor.pontos = std::max(minimo, std::floor(fonte.pontos * limite / inteiro * 4) / 4);
    // Widths do not shrink exactly in proportion, as fonteQt() rounds to whole pixels. The
    // estimate is therefore measured and lowered until it fits or the next step would pass the
    // minimum.
    while (menor.pontos - 0.25 >= minimo && avanco(medidas(menor), texto, texto.size()) > limite)
        menor.pontos -= 0.25;
    return menor;
}

bool ehNumerico(const QVariant &v)
{
    // Null values have no number. Neither has a text of digits, although valorDecimal() would read
    // it, so a code kept as text gives its element no `numero`.
    if (!v.isValid() || v.isNull())
        return false;
    const int id = v.metaType().id();
    return v.metaType() == QMetaType::fromType<Decimal>() || id == QMetaType::Int ||
           id == QMetaType::LongLong || id == QMetaType::Double;
}

using Somas = std::map<std::tuple<const Item *, int, int>, Decimal>;

// Adds up the rows from `inicio` up to but not including `fim`, skipping rows without a number.
// `valorCalculado` takes precedence over the column; without a table, or with neither a function
// nor a known column, the total is 0.
Decimal somar(const Item &item, const Contexto &ctx, Somas *somas)
{
    Decimal total;
    if (!ctx.tabela)
        return total;
    // A total over more than 1000 rows is kept, so repeating it on many pages adds it up once. The
    // key is the item's address and the range, not the content: items must stay where they are,
    // and rows already summed must not change.
    const bool guardar = somas && ctx.fim - ctx.inicio > 1000;
    if (guardar)
        if (auto it = somas->find({&item, ctx.inicio, ctx.fim}); it != somas->end())
            return it->second;
    const int col = ctx.tabela->coluna(item.coluna);
    Contexto c = ctx;
    for (int l = ctx.inicio; l < ctx.fim; ++l) {
        std::optional<Decimal> v;
        if (item.valorCalculado) {
            c.linha = l;
            v = item.valorCalculado(c);
        } else if (col >= 0) {
            v = valorDecimal(ctx.tabela->valor(l, col));
        }
        if (v)
            total += *v;
    }
    if (guardar)
        somas->emplace(std::tuple{&item, ctx.inicio, ctx.fim}, total);
    return total;
}

QString textoDoItem(const Item &item, const Contexto &ctx, std::optional<Decimal> *numero, Somas *somas = nullptr)
{
    // Besides the text, fills `numero`, when passed, for the kinds that have a number behind them.
    // Pictures, rules and rectangles give an empty text.
    switch (item.tipo) {
    case Item::Tipo::Texto:
        return item.texto;
    case Item::Tipo::Campo: {
        const QVariant v = ctx.valor(item.coluna);
        if (numero && ehNumerico(v))
            *numero = valorDecimal(v);
        return item.texto + formatarValor(v, item.formato);
    }
    case Item::Tipo::Calculado:
        if (numero && item.valorCalculado)
            *numero = item.valorCalculado(ctx);
        return item.calculo ? item.calculo(ctx) : QString();
    case Item::Tipo::Soma: {
        // The range in the context decides what is summed: the group's rows for a group footer,
        // all rows for the summary.
        const Decimal total = somar(item, ctx, somas);
        if (numero)
            *numero = total;
        return item.texto + formatarNumero(total, item.formato);
    }
    case Item::Tipo::Pagina:
        return item.texto + QString::number(ctx.pagina);
    case Item::Tipo::TotalPaginas:
        // 0 while the rows are still being read: the count is not known yet.
        return item.texto + (ctx.totalPaginas > 0 ? QString::number(ctx.totalPaginas) : QStringLiteral("..."));
    default:
        return {};
    }
}

} // namespace

QString comQuebrasDeLinha(QString texto)
{
    // The pair goes first, or "\r\n" would become two breaks. QTextLayout starts a new line at the
    // separator, not at "\n".
    texto.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    texto.replace(QLatin1Char('\n'), QChar::LineSeparator);
    texto.replace(QLatin1Char('\r'), QChar::LineSeparator);
    return texto;
}

double alturaTexto(const QString &texto, const Fonte &fonte, double largura)
{
    const QFontMetricsF &m = metricas(fonte);
    // An empty text still counts as one line high.
    if (texto.isEmpty())
        return m.height() / PixelsPorMm;
    QTextLayout layout(comQuebrasDeLinha(texto), fonteQt(fonte));
    QTextOption opcao;
    // A word longer than the line is broken inside, so it cannot run past the box.
    opcao.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(opcao);
    layout.beginLayout();
    double altura = 0;
    for (QTextLine linha = layout.createLine(); linha.isValid(); linha = layout.createLine()) {
        // The width must be set before the height is read and the next line is made: it decides
        // how much text this line takes.
        linha.setLineWidth(largura * PixelsPorMm);
        altura += linha.height();
    }
    layout.endLayout();
    return altura / PixelsPorMm;
}

double larguraTexto(const QString &texto, const Fonte &fonte)
{
    return metricas(fonte).horizontalAdvance(texto) / PixelsPorMm;
}

// Builds the glyphs of a measured single line straight from the font's table, without shaping.
// Gives nothing for wrapped, unmeasured or empty text, or when a character is not simple Latin-1
// or lacks a glyph; the line must then be drawn another way.
std::optional<QGlyphRun> glifosDaLinha(const Elemento &e)
{
    if (e.multilinha || e.avanco < 0 || e.texto.isEmpty())
        return std::nullopt;
    const MedidasFonte &f = medidas(e.fonte);
    QList<quint32> indices;
    QList<QPointF> posicoes;
    indices.reserve(e.texto.size());
    posicoes.reserve(e.texto.size());
    double x = 0;
    for (const QChar c : e.texto) {
        if (!latinSimples(c) || f.glifos[c.unicode()] == 0)
            return std::nullopt;
        indices.append(f.glifos[c.unicode()]);
        posicoes.append(QPointF(x, 0));
        // The same advances avanco() adds up, so the glyphs end at the width stored in the
        // element.
        x += f.avancos[c.unicode()];
    }
    QGlyphRun run;
    run.setRawFont(f.bruta);
    run.setGlyphIndexes(indices);
    run.setPositions(posicoes);
    return run;
}

// Start of the baseline in pixels of the 1200 dpi grid, not in millimetres. It needs a measured
// `avanco`, as the -1 of an unmeasured line would shift right-aligned and centred text. Left and
// justified lines start at the box's left edge.
QPointF origemDaLinha(const Elemento &e)
{
    const QFontMetricsF &m = metricas(e.fonte);
    const double largura = e.caixa.width() * PixelsPorMm;
    const double w = e.avanco * PixelsPorMm;
    double x = e.caixa.left() * PixelsPorMm;
    if (e.alinhamento == Alinhamento::Direita)
        x += largura - w;
    else if (e.alinhamento == Alinhamento::Centro)
        x += (largura - w) / 2;
    // Centres ascent plus descent in the box, then goes down to the baseline: height 200, ascent
    // 120 and descent 30 give (200 - 150) / 2 + 120 = 145 below the top.
    const double y = e.caixa.top() * PixelsPorMm + (e.caixa.height() * PixelsPorMm - (m.ascent() + m.descent())) / 2 + m.ascent();
    return QPointF(x, y);
}

// ---- layout ------------------------------------------------------------------------------------

namespace {
// A long report allocates and frees row values and page buffers by the thousand. By default the
// C library hands freed memory at the top of the heap back to the system each time and maps big
// blocks anew, and the page faults cost more than the drawing. Keeping up to 64 MB freed in the
// process halves the time of a 100,000-row PDF.
void ajustarAlocador()
{
    // A local static runs its initializer once, so callers may repeat the call freely.
    static const bool feito = [] {
        mallopt(M_TRIM_THRESHOLD, 64 << 20);
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TOP_PAD, 16 << 20);
        return true;
    }();
    (void)feito;
}
} // namespace

// The height a band needs for this row: at least its own, more when a wrapped text reaches lower.
// In a 5 mm band, a text 9 mm high starting at 2 mm gives 2 + 9 + 0.5 = 11.5. Single-line items do
// not stretch it.
double Documento::medir(const Banda &banda, const Contexto &ctx) const
{
    double altura = banda.altura;
    for (const Item &item : banda.itens) {
        if (!item.visivel || !item.multilinha)
            continue;
        const QString texto = textoDoItem(item, ctx, nullptr);
        altura = std::max(altura, item.caixa.top() + alturaTexto(texto, item.fonte, item.caixa.width()) + 0.5);
    }
    return altura;
}

// The measuring pass, one row at a time: it can stop after any row and go on when more arrive.
struct Documento::Montagem {
    const Documento &doc;
    const Relatorio &r;
    std::shared_ptr<Tabela> tabela;   // filled by the reader (progressive layouts only)
    LeitorLinhas leitor;

    // Indexes into `r.bandas`, visible bands only. The group lists have one entry per group level,
    // outermost first.
    std::vector<int> cabecalhos, rodapes, detalhes, sumarios;
    std::vector<std::vector<int>> cabGrupo, rodGrupo;
    Contexto ctx;
    // In mm from the top of the page. `fundo` is where the bottom margin begins; `limite` lies
    // above it by the height reserved for page footers.
    double topo = 0, fundo = 0, alturaRodape = 0, limite = 0;
    int pagina = -1;
    double y = 0;
    // True once a band other than the headings is on the page; colocar() breaks the page only
    // then.
    bool temConteudo = false;
    std::vector<Colocacao> atual; // the placements of the page being laid out
    int ng = 0;
    // Per group level, the key of the open group and, below, the row it began with.
    std::vector<QVariant> chaves;
    std::vector<int> inicioGrupo;
    // Alternates from row to row across groups and pages, so the stripes do not restart.
    bool escura = false;
    int proxima = 0; // the next row to lay out

    // Sorts the visible bands by role, reserves the footers' height and opens the first page. The
    // document's report must be set before this runs.
    Montagem(const Documento &d, const Tabela &dados) : doc(d), r(*d.m_relatorio)
    {
        const QSizeF pag = r.papel.pagina();
        topo = r.papel.margemSuperior;
        fundo = pag.height() - r.papel.margemInferior;
        cabGrupo.resize(r.grupos.size());
        rodGrupo.resize(r.grupos.size());
        // The outer loop goes by type, so headings print as page header, title, column titles
        // whatever their order in the report; within a type the report's order holds.
        for (TipoBanda tipo : {TipoBanda::CabecalhoPagina, TipoBanda::Titulo, TipoBanda::TitulosColunas})
            for (int i = 0; i < int(r.bandas.size()); ++i)
                if (r.bandas[i].tipo == tipo && r.bandas[i].visivel)
                    cabecalhos.push_back(i);
        for (int i = 0; i < int(r.bandas.size()); ++i) {
            const Banda &b = r.bandas[i];
            if (!b.visivel)
                continue;
            switch (b.tipo) {
            case TipoBanda::RodapePagina: rodapes.push_back(i); break;
            case TipoBanda::Detalhe: detalhes.push_back(i); break;
            case TipoBanda::Sumario: sumarios.push_back(i); break;
            case TipoBanda::CabecalhoGrupo:
                // A band naming a group the report does not have is left out.
                if (b.grupo >= 0 && b.grupo < int(r.grupos.size()))
                    cabGrupo[b.grupo].push_back(i);
                break;
            case TipoBanda::RodapeGrupo:
                if (b.grupo >= 0 && b.grupo < int(r.grupos.size()))
                    rodGrupo[b.grupo].push_back(i);
                break;
            default: break;
            }
        }
        ctx.tabela = &dados;
        // The footers' height is kept free on every page. Floating footers follow the summary like
        // ordinary bands and reserve nothing.
        if (!r.rodapeFlutuante)
            for (int b : rodapes)
                alturaRodape += doc.medir(r.bandas[b], ctx);
        limite = fundo - alturaRodape;
        ng = int(r.grupos.size());
        chaves.resize(ng);
        inicioGrupo.assign(ng, 0);
        abrir();
    }

    // A `fim` of -1, used by headings and page footers, stands for all rows; pagina() replaces it
    // when it builds the page.
    void adicionar(int banda, int linha, int inicio, int fim, double yb, double h, bool escuraBanda)
    {
        atual.push_back({banda, linha, inicio, fim, float(yb), float(h), escuraBanda});
    }
    // Places the page footers from a fixed height, however much room is left above them. It does
    // not store the page: abrir() or concluir() does that next.
    void fechar()
    {
        if (r.rodapeFlutuante)
            return;
        double yy = fundo - alturaRodape;
        for (int b : rodapes) {
            const double h = doc.medir(r.bandas[b], ctx);
            adicionar(b, -1, 0, -1, yy, h, false);
            yy += h;
        }
    }
    // Stores the page just filled, if there is one, and starts the next with its headings.
    // fechar() must come first, or the stored page lacks its footers.
    void abrir()
    {
        if (pagina >= 0)
            doc.guardarPagina(atual);
        ++pagina;
        y = topo;
        for (int b : cabecalhos) {
            if (r.bandas[b].somentePrimeiraPagina && pagina > 0)
                continue;
            const double h = doc.medir(r.bandas[b], ctx);
            adicionar(b, -1, 0, -1, y, h, false);
            y += h;
        }
        // Headings do not count: a band too tall for a fresh page is placed there and runs over,
        // instead of leaving a page with headings alone.
        temConteudo = false;
    }
    void colocar(int b, int linha, int inicio, int fim, bool escuraBanda)
    {
        Contexto c = ctx;
        c.linha = linha;
        c.inicio = inicio;
        c.fim = fim;
        const double h = doc.medir(r.bandas[b], c);
        // With `limite` 280 and `y` 275, a band of 6 mm goes to the next page and one of 5 mm
        // stays; the tiny slack absorbs rounding.
        if (y + h > limite + 1e-6 && temConteudo) {
            fechar();
            abrir();
        }
        adicionar(b, linha, inicio, fim, y, h, escuraBanda);
        y += h;
        temConteudo = true;
    }
    QVariant chaveDe(int g, int linha) const
    {
        Contexto c = ctx;
        c.linha = linha;
        const Grupo &gr = r.grupos[g];
        return gr.chave ? gr.chave(c) : c.valor(gr.coluna);
    }
    // Closes the levels from the innermost out to `desde`. A footer covers the rows from its
    // group's start up to but not including `fimLinhas`.
    void fecharGrupos(int desde, int ultimaLinha, int fimLinhas)
    {
        for (int g = ng - 1; g >= desde; --g)
            for (int b : rodGrupo[g])
                colocar(b, ultimaLinha, inicioGrupo[g], fimLinhas, false);
    }
    // Lays out the rows read so far.
    void linhas()
    {
        const int n = ctx.tabela->linhas();
        for (int l = proxima; l < n; ++l) {
            // The outermost level whose key differs, or `ng` when none does. A change also ends
            // the levels inside it: with 3 levels and a change at 1, footers 2 and 1 print, then
            // headers 1 and 2.
            int mudou = ng;
            for (int g = 0; g < ng; ++g) {
                const QVariant k = chaveDe(g, l);
                // Row 0 has no earlier key to compare with, so it opens all the groups.
                if (l == 0 || k != chaves[g]) {
                    mudou = g;
                    break;
                }
            }
            if (mudou < ng) {
                // Footers come before the loop below overwrites `inicioGrupo`, which gives them
                // their first row; they print with the last row of the old group.
                if (l > 0)
                    fecharGrupos(mudou, l - 1, l);
                for (int g = mudou; g < ng; ++g) {
                    chaves[g] = chaveDe(g, l);
                    inicioGrupo[g] = l;
                    // A header covers its first row alone, as the group's end is not known yet.
                    for (int b : cabGrupo[g])
                        colocar(b, l, l, l + 1, false);
                }
            }
            for (int b : detalhes)
                colocar(b, l, l, l + 1, r.bandas[b].zebrado && escura);
            escura = !escura;
        }
        // The next call goes on from here. Keys and group starts stay in the members, so a group
        // may run across batches.
        proxima = n;
    }
    // No more rows: the last groups, the summary and the last page.
    void concluir()
    {
        const int n = ctx.tabela->linhas();
        if (n > 0)
            fecharGrupos(0, n - 1, n);
        // Summary: after the rows, or at the foot of the last page.
        if (r.posicaoSumario == PosicaoSumario::PeDaPagina && !sumarios.empty()) {
            // The summary is measured as one piece: with `limite` 280 and 30 mm of summary it
            // starts at 250, or goes to a new page when `y` is already past 250.
            double total = 0;
            Contexto c = ctx;
            c.linha = n - 1;
            c.fim = n;
            for (int b : sumarios)
                total += doc.medir(r.bandas[b], c);
            if (y + total > limite + 1e-6 && temConteudo) {
                fechar();
                abrir();
            }
            // The maximum keeps a summary taller than the room on the page from moving up over
            // what is already placed.
            y = std::max(y, limite - total);
        }
        // Without rows the row is -1 and the range is empty, so fields are null and sums are 0.
        for (int b : sumarios)
            colocar(b, n - 1, 0, n, false);
        if (r.rodapeFlutuante)
            for (int b : rodapes)
                colocar(b, n - 1, 0, n, false);
        // No abrir() follows the last page, so it is closed and stored here.
        fechar();
        doc.guardarPagina(atual);
    }
};

Documento::Documento(std::shared_ptr<const Relatorio> relatorio)
    : m_relatorio(std::move(relatorio)), m_deposito(std::make_shared<Deposito>())
{
    ajustarAlocador();
    // The pass reads the report and writes pages to the store, both set by now. The table is
    // already filled, so one go lays out the whole document and the pass is then dropped.
    Montagem m(*this, *m_relatorio->dados);
    m.linhas();
    m.concluir();
}

// Lays out a report whose rows still come from `leitor`. pagina() takes its values from the
// report's `dados`, so that must be the table filled here.
Documento::Documento(std::shared_ptr<const Relatorio> relatorio, std::shared_ptr<Tabela> tabela, LeitorLinhas leitor)
    : m_relatorio(std::move(relatorio)), m_deposito(std::make_shared<Deposito>())
{
    ajustarAlocador();
    if (precisaDasUltimasLinhas(*m_relatorio)) {
        while (leitor(*tabela, 4096)) {
        }
        leitor = nullptr; // the cursor and its transaction end here
        Montagem m(*this, *tabela);
        m.linhas();
        m.concluir();
        return;
    }
    // The pass keeps the table's address, so it is built before the shared pointer moves in; the
    // move does not change that address.
    m_montagem = std::make_unique<Montagem>(*this, *tabela);
    m_montagem->tabela = std::move(tabela);
    m_montagem->leitor = std::move(leitor);
    // The first page is laid out before the document is handed over: a query that fails on its
    // first rows fails here, before any window opens.
    lerAte(1, 256);
}

Documento::~Documento() = default;

// Headings and page footers are laid out before the last row is read. A sum or calculated text
// there may need all the rows, so such a report is read whole first. Other bands are laid out once
// their rows have arrived and do not count.
bool Documento::precisaDasUltimasLinhas(const Relatorio &r)
{
    for (const Banda &b : r.bandas) {
        if (!b.visivel)
            continue;
        switch (b.tipo) {
        case TipoBanda::CabecalhoPagina:
        case TipoBanda::Titulo:
        case TipoBanda::TitulosColunas:
            break;
        case TipoBanda::RodapePagina:
            if (r.rodapeFlutuante)
                continue; // printed once, after the summary
            break;
        default: continue;
        }
        for (const Item &i : b.itens)
            if (i.visivel && (i.tipo == Item::Tipo::Soma || i.tipo == Item::Tipo::Calculado))
                return true;
    }
    return false;
}

// A cancelled document is not complete: the number of its pages is not the report's total.
bool Documento::concluido() const { return !m_montagem && !m_cancelado; }
bool Documento::cancelado() const { return m_cancelado; }
int Documento::paginasProntas() const { return int(m_paginas.size()); }

// Reads and lays out one batch, and returns true while more rows may come. The last batch also
// finishes the groups, the summary and the last page.
bool Documento::avancar(int linhas) const
{
    if (!m_montagem)
        return false;
    Montagem &m = *m_montagem;
    bool mais = false;
    try {
        mais = m.leitor(*m.tabela, linhas);
        m.linhas();
        if (!mais) {
            m.leitor = nullptr;
            m.concluir();
        }
    } catch (...) {
        // A cursor that failed half way gives no report: nothing more is read or laid out.
        m_montagem.reset();
        m_cancelado = true;
        throw;
    }
    // From here on `m` refers to nothing and concluido() is true.
    if (!mais)
        m_montagem.reset();
    return mais;
}

void Documento::lerAte(int prontas, int lote) const
{
    // Ends when enough pages are stored or no pass is left, be it finished or cancelled. A batch
    // may complete several pages or none, so more pages than asked for can be ready.
    while (m_montagem && paginasProntas() < prontas)
        avancar(lote);
}

int Documento::paginas() const
{
    lerAte(std::numeric_limits<int>::max());
    return paginasProntas();
}

// Stops reading for good. Pages already stored stay readable, while the one being filled is
// dropped; a finished document is not affected.
void Documento::cancelar() const
{
    if (!m_montagem)
        return;
    m_montagem.reset();
    m_cancelado = true;
}

// Stores the placements as raw bytes, so Colocacao must stay trivially copyable. Emptying the
// vector readies it for the next page.
void Documento::guardarPagina(std::vector<Colocacao> &colocacoes) const
{
    const QByteArray bytes(reinterpret_cast<const char *>(colocacoes.data()), qsizetype(colocacoes.size() * sizeof(Colocacao)));
    m_paginas.push_back({m_deposito->gravar(bytes), int(colocacoes.size())});
    colocacoes.clear();
}

// Builds the page anew from its placements, first laying out further if it is not ready. An index
// below 0 or past the last page gives an empty page with `numero` 0.
Pagina Documento::pagina(int indice) const
{
    Pagina p;
    // Index 4 needs 5 pages ready; the largest int is passed as it is, since adding 1 would
    // overflow.
    if (indice >= 0)
        lerAte(indice == std::numeric_limits<int>::max() ? indice : indice + 1);
    if (indice < 0 || indice >= paginasProntas())
        return p;
    const Relatorio &r = *m_relatorio;
    p.numero = indice + 1;
    p.tamanho = r.papel.pagina();
    const double x0 = r.papel.margemEsquerda;
    const double largura = r.papel.larguraUtil();

    Contexto ctx;
    ctx.tabela = r.dados.get();
    ctx.pagina = indice + 1;
    // 0 while rows are still being read and after a cancel; page totals then print as "...".
    ctx.totalPaginas = concluido() ? paginasProntas() : 0;

    const PaginaGuardada &guardada = m_paginas[indice];
    const QByteArray bytes = m_deposito->ler(guardada.posicao, qint64(guardada.colocacoes) * qint64(sizeof(Colocacao)));
    std::vector<Colocacao> colocacoes(guardada.colocacoes);
    std::memcpy(colocacoes.data(), bytes.constData(), colocacoes.size() * sizeof(Colocacao));
    for (const Colocacao &c : colocacoes) {
        const Banda &b = r.bandas[c.banda];
        ctx.linha = c.linha;
        ctx.inicio = c.inicio;
        ctx.fim = c.fim < 0 ? ctx.tabela->linhas() : c.fim;
        const double y0 = c.y;
        // A dark stripe replaces the band's own background. The rectangle is added before the
        // items, so what is drawn in list order lies over it.
        const QColor fundo = (b.zebrado && c.escura) ? b.corZebra : b.fundo;
        if (fundo.isValid()) {
            Elemento e;
            e.tipo = Elemento::Tipo::Retangulo;
            e.caixa = QRectF(x0, y0, largura, c.altura);
            e.fundo = fundo;
            e.cor = QColor();
            p.elementos.push_back(std::move(e));
        }
        for (const Item &item : b.itens) {
            if (!item.visivel)
                continue;
            Elemento e;
            // Item boxes are relative to the band; this moves them to page coordinates.
            e.caixa = item.caixa.translated(x0, y0);
            e.cor = item.cor;
            e.fundo = item.fundo;
            e.espessura = item.espessura;
            switch (item.tipo) {
            case Item::Tipo::Imagem:
                e.tipo = Elemento::Tipo::Imagem;
                e.imagem = item.imagem;
                break;
            case Item::Tipo::Linha:
                e.tipo = Elemento::Tipo::Linha;
                break;
            case Item::Tipo::Retangulo:
                e.tipo = Elemento::Tipo::Retangulo;
                break;
            default: {
                e.tipo = Elemento::Tipo::Texto;
                e.fonte = item.fonte;
                e.alinhamento = item.alinhamento;
                e.multilinha = item.multilinha;
                std::optional<Decimal> numero;
                QString texto = textoDoItem(item, ctx, &numero, &m_somas);
                if (item.multilinha) {
                    // Reaches down to the band's measured bottom: in a band stretched to 11.5 mm,
                    // an item starting at 2 gets 9.5 mm, though not less than its own height.
                    e.caixa.setHeight(std::max(item.caixa.height(), double(c.altura) - item.caixa.top()));
                } else {
                    // Shrinking comes before cutting, so that a line is cut only if it is still
                    // too wide in the smaller type.
                    if (item.reduzirParaCaber)
                        e.fonte = fonteQueCabe(texto, item.fonte, item.caixa.width());
                    LinhaCortada linha = cortar(texto, e.fonte, item.caixa.width());
                    texto = std::move(linha.texto);
                    e.avanco = linha.avanco / PixelsPorMm;
                }
                // An empty text adds no element, so the item's background is not painted either.
                if (texto.isEmpty())
                    continue;
                e.texto = std::move(texto);
                // The full value, even when the printed text was cut.
                e.numero = numero;
                break;
            }
            }
            p.elementos.push_back(std::move(e));
        }
        // Placed at the measured bottom, so the rule moves down with a stretched band.
        if (b.reguaInferior) {
            Elemento e;
            e.tipo = Elemento::Tipo::Linha;
            e.caixa = QRectF(x0, y0 + c.altura, largura, 0);
            e.espessura = 0.3;
            p.elementos.push_back(std::move(e));
        }
    }
    return p;
}

} // namespace rel
