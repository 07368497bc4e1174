/*
 * Reads Paradox and dBase tables row by row behind one interface, giving typed values with their
 * text already decoded. A table is opened by folder and name: the file is located, its declared
 * sizes are checked against its real ones, and only then does pxlib or shapelib open it. Callers
 * step with proxima and then ask valor for fields of the current row; ValorDesktop converts the
 * result to text, number, date or logical. Failures to open or read throw ErroTabelaDesktop or,
 * when the file is not there, ErroArquivoNaoEncontrado.
 */
#include "platform/TabelaDesktop.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

extern "C" {
#include <paradox.h> // a C library whose header declares no C linkage
}
#include <shapefil.h>

#include <iconv.h>

#include <cerrno>
#include <cmath>
#include <cstring>

namespace {

// Days from 1 January of year 1 to a Julian day number, as Paradox counts dates.
constexpr long DiaJulianoAno1 = 1721425;

QString naoEncontrado(const QString &pasta, const QString &nome)
{
    return QStringLiteral("Arquivo não encontrado: %1 na pasta %2").arg(nome, QDir::toNativeSeparators(pasta));
}

// Day 1 is 1 January of year 1: 1 + 1721425 = 1721426, the Julian day number of that date. Paradox
// dates and the whole days of a timestamp both come through here.
QDate dataDoDia(long diasDesdeAno1)
{
    int ano = 0, mes = 0, dia = 0;
    PX_SdnToGregorian(diasDesdeAno1 + DiaJulianoAno1, &ano, &mes, &dia);
    return QDate(ano, mes, dia);
}

// ------------------------------------------------------------------ Paradox

// What pxlib's handlers of one table share: its last error, and the table's bytes read ahead.
// pxlib seeks and reads the file anew for every record (its stream buffer is dropped by the seek);
// here the records come out of a window of the file read a good stretch at a time.
struct EstadoParadox {
    static constexpr qint64 Janela = 256 * 1024;

    // Set by tratarErroParadox and appended to the message by falhar; proxima clears it so that an
    // old error is not blamed on a new row.
    QString ultimo;
    QFile arquivo;
    QByteArray janela;
    // The file offset of the window's first byte. It changes only together with janela, as ler
    // needs the pair to turn a file position into an index.
    qint64 inicioJanela = 0;
    // Where pxlib believes the file stands; the file itself is sought only when the window is
    // refilled.
    qint64 posicao = 0;

    // pxlib's read: 1 when all `n` bytes at the position were read, 0 otherwise (fread's count).
    int ler(std::size_t n, void *destino)
    {
        const qint64 fim = posicao + qint64(n);
        // The request must lie wholly inside the window, else the window is reloaded from the
        // position asked for. With a window of 262144 bytes from 0, a read of 2048 bytes at 261120
        // would end at 263168, so a new window starts at 261120.
        if (posicao < inicioJanela || fim > inicioJanela + janela.size()) {
            if (!arquivo.seek(posicao))
                return 0;
            janela = arquivo.read(std::max(Janela, qint64(n)));
            inicioJanela = posicao;
            if (janela.size() < qint64(n))
                return 0;
        }
        std::memcpy(destino, janela.constData() + (posicao - inicioJanela), n);
        posicao = fim;
        return 1;
    }
    int buscar(long deslocamento, int deOnde)
    {
        const qint64 base = deOnde == SEEK_CUR ? posicao : deOnde == SEEK_END ? arquivo.size() : 0;
        // A target before the start is refused and the position kept; one past the end is
        // accepted, and a read there then fails.
        if (base + deslocamento < 0)
            return -1;
        posicao = base + deslocamento;
        return 0;
    }
};

// The stream callbacks get no pointer to the table, so the shared state is found through the user
// data given to PX_new3, which is the address of m_estado in TabelaParadox.
EstadoParadox &estado(pxdoc_t *p) { return *static_cast<EstadoParadox *>(p->errorhandler_user_data); }

void tratarErroParadox(pxdoc_t *, int tipo, const char *mensagem, void *dados)
{
    // Warnings are dropped, so they do not appear in the text of a failure. Nothing is thrown
    // here; the code that called the library looks at its result and throws.
    if (tipo == PX_Warning || !dados)
        return;
    static_cast<EstadoParadox *>(dados)->ultimo = QString::fromLocal8Bit(mensagem);
}

// Little-endian 32 bits from bytes at any alignment. The top byte is widened to unsigned before
// its shift, because as an int a byte of 0x80 or more shifted by 24 would reach the sign bit.
std::uint32_t le32(const unsigned char *p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }

// The memo file (.MB) of a Paradox table. Read here rather than through pxlib, whose reader of
// this file overruns its stack. A memo's record field ends with ten bytes: the block's offset in
// the file with the memo's slot in its low byte, the memo's length and a modification count;
// the memo's first bytes stay in the record.
class ArquivoMemo {
public:
    explicit ArquivoMemo(const QString &caminho) : m_arquivo(caminho) {}
    bool abrir() { return m_arquivo.open(QIODevice::ReadOnly); }
    bool aberto() const { return m_arquivo.isOpen(); }

    // The memo whose record field is `campo` (`largura` bytes).
    std::optional<QByteArray> ler(const unsigned char *campo, int largura)
    {
        const int inicio = largura - 10;
        const std::uint32_t ponteiro = le32(campo + inicio);
        const std::uint32_t tamanho = le32(campo + inicio + 4);
        if (tamanho == 0)
            return QByteArray();
        // A memo that fits before the ten-byte tail is whole in the record and needs no .MB file:
        // in a field 20 bytes wide, one of 10 bytes or fewer.
        if (tamanho <= std::uint32_t(inicio))
            return QByteArray(reinterpret_cast<const char *>(campo), int(tamanho));
        // No value means the memo exists but could not be read, which valor turns into an
        // exception; an empty array is a memo of length zero.
        if (!m_arquivo.isOpen())
            return std::nullopt;
        // A pointer of 0x00001203 means the block at 0x1200 and slot 3. Its entry is then at
        // 0x1200 + 12 + 15 = 0x121B, and a first byte of 5 there puts the text at 0x1200 + 80 =
        // 0x1250.
        const qint64 bloco = ponteiro & 0xFFFFFF00u;
        const int slot = int(ponteiro & 0xFFu);
        qint64 dados = 0;
        if (slot == 0xFF) {
            dados = bloco + 9; // one memo in the block, after its 9-byte header
        } else {
            // A shared block: a table of 5-byte entries after its 12-byte header; the first byte
            // of the entry is the memo's start in 16-byte paragraphs.
            if (!m_arquivo.seek(bloco + 12 + qint64(slot) * 5))
                return std::nullopt;
            const QByteArray entrada = m_arquivo.read(5);
            if (entrada.size() < 5)
                return std::nullopt;
            dados = bloco + qint64(static_cast<unsigned char>(entrada[0])) * 16;
        }
        if (!m_arquivo.seek(dados))
            return std::nullopt;
        const QByteArray texto = m_arquivo.read(tamanho);
        // Fewer bytes than declared count as a failure, not as a shorter memo.
        if (texto.size() != qint64(tamanho))
            return std::nullopt;
        return texto;
    }

private:
    QFile m_arquivo;
};

// The width each Paradox field type takes in the record; 0 for a type whose width varies
// (1 to 255 bytes), -1 for a type this reader does not know. The value readers of the library
// trust these widths: a wider one overruns their buffers.
int larguraParadox(int tipo)
{
    switch (tipo) {
    case pxfAlpha: case pxfBytes:
    case pxfMemoBLOb: case pxfBLOb: case pxfFmtMemoBLOb: case pxfOLE: case pxfGraphic: return 0;
    case pxfLogical: return 1;
    case pxfShort: return 2;
    case pxfDate: case pxfLong: case pxfTime: case pxfAutoInc: return 4;
    case pxfCurrency: case pxfNumber: case pxfTimestamp: return 8;
    case pxfBCD: return 17;
    default: return -1;
    }
}

// The frame of a Paradox file checked before the library opens it (which follows the chain of data
// blocks with no end of its own): the header and every block it declares are in the file, and
// the chain from the first block stays among them and ends. The reason, or empty when sound.
QString conferirBlocosParadox(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("o arquivo não pôde ser aberto (%1)").arg(f.errorString());
    const qint64 tamanho = f.size();
    const QByteArray cab = f.read(0x60);
    if (cab.size() < 0x60)
        return QStringLiteral("o arquivo é curto demais para uma tabela Paradox");
    const auto *b = reinterpret_cast<const unsigned char *>(cab.constData());
    const auto le16 = [](const unsigned char *p) { return int(p[0] | (p[1] << 8)); };
    const int tamRegistro = le16(b);
    const int tamCabecalho = le16(b + 2);
    const qint64 bloco = qint64(b[5]) * 1024;
    const qint64 registros = le32(b + 6);
    const int blocos = le16(b + 0x0C);
    const int primeiro = le16(b + 0x0E);
    // Byte 5 gives the block size in units of 1024, so bloco is either 0, refused here, or at
    // least 1024. A record length of zero must not pass either, since it divides further down.
    if (tamRegistro < 1 || tamCabecalho < 0x58 || bloco <= 6)
        return QStringLiteral("o cabeçalho não é de uma tabela Paradox");
    // A password-protected table: its blocks are encrypted (the key at 0x25, or at 0x5C from
    // version 4 on, where 0x25 holds FF00FF00).
    const std::uint32_t chave1 = le32(b + 0x25);
    if ((chave1 != 0 && chave1 != 0xFF00FF00u) || (b[0x39] >= 5 && le32(b + 0x5C) != 0))
        return QStringLiteral("a tabela é protegida por senha; retire a senha antes de importar");
    // A header of 2048 bytes and 3 blocks of 4096 need 2048 + 3 * 4096 = 14336 bytes. A longer
    // file is accepted.
    const qint64 esperado = tamCabecalho + blocos * bloco;
    if (tamanho < esperado)
        return QStringLiteral("o arquivo tem %1 bytes, menos que os %2 que o cabeçalho declara").arg(tamanho).arg(esperado);
    // Each block starts with the next block's number, the previous one's, and the bytes its
    // records take after the first (negative: none).
    const QString danificada = QStringLiteral("a cadeia de blocos de dados está danificada");
    qint64 guardados = 0;
    int passos = 0;
    // Block numbers count from 1 and 0 ends the chain. A chain without repeats visits at most
    // blocos blocks, so one more step proves a loop; without that limit a block pointing back to
    // an earlier one would keep this running for good.
    for (int n = primeiro; n != 0; ++passos) {
        if (n > blocos || passos >= blocos)
            return danificada;
        unsigned char cabBloco[6];
        if (!f.seek(tamCabecalho + (n - 1) * bloco) || f.read(reinterpret_cast<char *>(cabBloco), 6) != 6)
            return danificada;
        // Read as signed, because an empty block stores a negative number. The value is the offset
        // of the last record from the first, so it has to lie within the block less its 6-byte
        // header.
        const auto ocupados = qint16(le16(cabBloco + 4));
        if (ocupados >= bloco - 6)
            return danificada;
        // Three records of 100 bytes give an offset of 200, and 200 / 100 + 1 = 3.
        if (ocupados >= 0)
            guardados += ocupados / tamRegistro + 1;
        n = le16(cabBloco);
    }
    // Blocks holding more rows than declared pass; with fewer, the library would be asked for rows
    // that are not there.
    if (registros > guardados)
        return QStringLiteral("o cabeçalho declara %1 linhas, mas os blocos de dados guardam %2").arg(registros).arg(guardados);
    return {};
}

// A Paradox document of the library, closed and freed with its owner.
struct DocParadox {
    pxdoc_t *doc = nullptr;
    // Set only after PX_open_file succeeds, so that a constructor that throws between the two
    // deletes the document without closing a file it did not open.
    bool aberto = false;
    DocParadox() = default;
    DocParadox(const DocParadox &) = delete;
    DocParadox &operator=(const DocParadox &) = delete;
    ~DocParadox()
    {
        if (!doc)
            return;
        if (aberto)
            PX_close(doc);
        PX_delete(doc);
    }
};

// A Paradox table read through pxlib, one record at a time into m_registro; valor decodes fields
// from that buffer at offsets fixed in the constructor. The constructor either leaves a table
// ready for proxima or throws.
class TabelaParadox final : public TabelaDesktop {
public:
    TabelaParadox(const QString &caminho, const QString &mb) : m_memo(mb)
    {
        m_arquivo = caminho;
        if (const QString motivo = conferirBlocosParadox(caminho); !motivo.isEmpty())
            falhar(motivo);
        m_px.doc = PX_new3(tratarErroParadox, nullptr, nullptr, nullptr, &m_estado);
        m_doc = m_px.doc;
        if (!m_doc)
            throw ErroTabelaDesktop(QStringLiteral("Não foi possível ler o arquivo %1: memória insuficiente").arg(caminho));
        if (PX_open_file(m_doc, QFile::encodeName(caminho).constData()) < 0)
            falhar(QStringLiteral("não é uma tabela Paradox"));
        m_px.aberto = true;
        conferirCabecalho();
        // The records through the read-ahead window; the library's own reads when it cannot open.
        m_estado.arquivo.setFileName(caminho);
        if (m_estado.arquivo.open(QIODevice::ReadOnly)) {
            // The lambdas capture nothing, as they must convert to plain function pointers. The
            // new position starts at 0 wherever the library's own stream stood, which works
            // because pxlib seeks before it reads each record.
            m_doc->read = m_doc->px_stream->read = [](pxdoc_t *p, pxstream_t *, std::size_t n, void *destino) -> std::size_t {
                return std::size_t(estado(p).ler(n, destino));
            };
            m_doc->seek = m_doc->px_stream->seek = [](pxdoc_t *p, pxstream_t *, long deslocamento, int deOnde) {
                return estado(p).buscar(deslocamento, deOnde);
            };
            m_doc->tell = m_doc->px_stream->tell = [](pxdoc_t *p, pxstream_t *) { return long(estado(p).posicao); };
        }
        // An absent .MB file (empty mb) is no error yet, since a table may have no memos, or only
        // ones short enough to sit in the record; valor reports it when a memo needs the file. One
        // that is there but cannot be opened fails at once.
        if (!mb.isEmpty() && !m_memo.abrir())
            falhar(QStringLiteral("o arquivo de memorandos %1 não pôde ser aberto").arg(QFileInfo(mb).fileName()));
        const int pagina = m_doc->px_head->px_doscodepage;
        // The header's number becomes an iconv name, 850 giving CP850; with none declared,
        // Windows-1252 is assumed.
        m_codePage = pagina > 0 ? QByteArray("CP") + QByteArray::number(pagina) : QByteArray("CP1252");
        const int n = PX_get_num_fields(m_doc);
        pxfield_t *f = PX_get_fields(m_doc);
        // Fields lie in the record one after another, so widths of 20, 8 and 4 give the offsets 0,
        // 20 and 28. conferirCabecalho has shown that the sum equals the record size.
        int deslocamento = 0;
        for (int i = 0; i < n; ++i) {
            CampoDesktop c;
            c.nome = decodificarCodePage(QByteArray(f[i].px_fname), m_codePage);
            c.tamanho = f[i].px_flen;
            c.decimais = f[i].px_fdc;
            switch (f[i].px_ftype) {
            case pxfAlpha: c.tipo = TipoCampoDesktop::Texto; c.tipoOriginal = 'A'; break;
            case pxfDate: c.tipo = TipoCampoDesktop::Data; c.tipoOriginal = 'D'; break;
            case pxfShort: c.tipo = TipoCampoDesktop::Inteiro; c.tipoOriginal = 'S'; break;
            case pxfLong: c.tipo = TipoCampoDesktop::Inteiro; c.tipoOriginal = 'I'; break;
            case pxfAutoInc: c.tipo = TipoCampoDesktop::Inteiro; c.tipoOriginal = '+'; break;
            case pxfCurrency: c.tipo = TipoCampoDesktop::Real; c.tipoOriginal = '$'; break;
            case pxfNumber: c.tipo = TipoCampoDesktop::Real; c.tipoOriginal = 'N'; break;
            case pxfLogical: c.tipo = TipoCampoDesktop::Logico; c.tipoOriginal = 'L'; break;
            case pxfMemoBLOb: c.tipo = TipoCampoDesktop::Memo; c.tipoOriginal = 'M'; break;
            case pxfFmtMemoBLOb: c.tipo = TipoCampoDesktop::Memo; c.tipoOriginal = 'F'; break;
            case pxfTime: c.tipo = TipoCampoDesktop::Hora; c.tipoOriginal = 'T'; break;
            case pxfTimestamp: c.tipo = TipoCampoDesktop::DataHora; c.tipoOriginal = '@'; break;
            default: c.tipo = TipoCampoDesktop::Bytes; c.tipoOriginal = 'B'; break;
            }
            m_campos.push_back(c);
            // pxfShort and the 4-byte integers share Inteiro, so valor needs the library's type to
            // pick the right reader.
            m_tiposPx.push_back(f[i].px_ftype);
            m_deslocamentos.push_back(deslocamento);
            deslocamento += f[i].px_flen;
        }
        m_registro.resize(std::max(PX_get_recordsize(m_doc), deslocamento));
        m_total = PX_get_num_records(m_doc);
    }

    int linhas() const override { return m_total; }

    bool proxima() override
    {
        // m_linhaAtual is the 0-based index of the row to fetch and, once raised, the 1-based
        // number of the row in the buffer. After the end the last row stays there and valor still
        // answers from it.
        if (m_linhaAtual >= m_total)
            return false;
        m_estado.ultimo.clear();
        if (!PX_get_record(m_doc, m_linhaAtual, m_registro.data()))
            falhar(QStringLiteral("a linha %1 não pôde ser lida").arg(m_linhaAtual + 1));
        ++m_linhaAtual;
        return true;
    }

    ValorDesktop valor(int i) const override
    {
        // Before the first proxima the buffer holds no row, so a field comes out empty; an index
        // out of range is answered the same way.
        if (m_linhaAtual == 0 || i < 0 || i >= int(m_campos.size()))
            return {};
        const CampoDesktop &c = m_campos[size_t(i)];
        char *dado = const_cast<char *>(m_registro.data()) + m_deslocamentos[size_t(i)];
        switch (c.tipo) {
        case TipoCampoDesktop::Texto: {
            char *v = nullptr;
            // A result of zero or less yields the empty value, here and in the numeric, logical
            // and date cases below.
            if (PX_get_data_alpha(m_doc, dado, c.tamanho, &v) <= 0 || !v)
                return {};
            QByteArray bruto(v);
            // The text came from the document's own allocator and has to go back to it, after
            // bruto has taken its copy.
            m_doc->free(m_doc, v);
            QString t = decodificarCodePage(bruto, m_codePage);
            while (!t.isEmpty() && t.back() == u' ')
                t.chop(1);
            return t;
        }
        case TipoCampoDesktop::Memo: {
            const auto *bytes = reinterpret_cast<const unsigned char *>(dado);
            // A field of zero bytes only is a blank memo, and is answered before any of it is read
            // as a pointer and a length.
            bool vazio = true;
            for (int k = 0; k < c.tamanho && vazio; ++k)
                vazio = bytes[k] == 0;
            if (vazio)
                return {};
            auto texto = const_cast<ArquivoMemo &>(m_memo).ler(bytes, c.tamanho);
            if (!texto)
                throw ErroTabelaDesktop(
                    QStringLiteral("Não foi possível ler o arquivo %1: o memorando do campo %2 da linha %3 não pôde ser lido%4")
                        .arg(QDir::toNativeSeparators(m_arquivo), c.nome)
                        .arg(m_linhaAtual)
                        .arg(m_memo.aberto() ? QString() : QStringLiteral(" (falta o arquivo .MB)")));
            // The memo ends at its first zero byte, if it has one; unlike in the text case,
            // trailing spaces are kept.
            const qsizetype fim = texto->indexOf('\0');
            if (fim >= 0)
                texto->truncate(fim);
            return decodificarCodePage(*texto, m_codePage);
        }
        case TipoCampoDesktop::Inteiro: {
            if (m_tiposPx[size_t(i)] == pxfShort) {
                short s = 0;
                if (PX_get_data_short(m_doc, dado, c.tamanho, &s) <= 0)
                    return {};
                return std::int64_t(s);
            }
            long l = 0;
            if (PX_get_data_long(m_doc, dado, c.tamanho, &l) <= 0)
                return {};
            return std::int64_t(l);
        }
        case TipoCampoDesktop::Real: {
            double d = 0;
            if (PX_get_data_double(m_doc, dado, c.tamanho, &d) <= 0)
                return {};
            return d;
        }
        case TipoCampoDesktop::Logico: {
            char b = 0;
            if (PX_get_data_byte(m_doc, dado, c.tamanho, &b) <= 0)
                return {};
            return b != 0;
        }
        case TipoCampoDesktop::Data: {
            long l = 0;
            if (PX_get_data_long(m_doc, dado, c.tamanho, &l) <= 0 || l <= 0)
                return {}; // day 0 is how some writers leave a date empty
            return dataDoDia(l);
        }
        case TipoCampoDesktop::Hora: {
            long l = 0;
            if (PX_get_data_long(m_doc, dado, c.tamanho, &l) <= 0)
                return {};
            // The stored number is milliseconds since midnight: 3600000 is 01:00.
            return QTime::fromMSecsSinceStartOfDay(int(l));
        }
        case TipoCampoDesktop::DataHora: {
            double ms = 0;
            if (PX_get_data_double(m_doc, dado, c.tamanho, &ms) <= 0)
                return {};
            // The number counts milliseconds on the same day scale as dates: 90000000 / 86400000
            // gives day 1, and the 3600000 left over are 01:00.
            const long dias = long(std::floor(ms / 86400000.0));
            return QDateTime(dataDoDia(dias), QTime::fromMSecsSinceStartOfDay(int(std::llround(ms - dias * 86400000.0))));
        }
        case TipoCampoDesktop::Numero:
        case TipoCampoDesktop::Bytes:
            return QByteArray(dado, c.tamanho);
        }
        return {};
    }

private:
    // Throws with the path, the reason and, when there is one, pxlib's last error in parentheses.
    // The constructor relies on it not returning: the lines after each call take the check as
    // passed.
    [[noreturn]] void falhar(const QString &motivo)
    {
        QString m = QStringLiteral("Não foi possível ler o arquivo %1: %2").arg(QDir::toNativeSeparators(m_arquivo), motivo);
        if (!m_estado.ultimo.isEmpty())
            m += QStringLiteral(" (%1)").arg(m_estado.ultimo);
        throw ErroTabelaDesktop(m);
    }

    // Before any row is read (the blocks checked before opening): every field's width fits its
    // type and the record is the sum of the fields.
    void conferirCabecalho()
    {
        const pxhead_t *h = m_doc->px_head;
        const int n = PX_get_num_fields(m_doc);
        const pxfield_t *f = PX_get_fields(m_doc);
        if (!h || n <= 0 || !f)
            falhar(QStringLiteral("a tabela não declara campos"));
        qint64 soma = 0;
        for (int i = 0; i < n; ++i) {
            const int tipo = static_cast<unsigned char>(f[i].px_ftype);
            const int largura = larguraParadox(tipo);
            const QString nome = QString::fromLatin1(f[i].px_fname ? f[i].px_fname : "");
            if (largura < 0)
                falhar(QStringLiteral("o campo %1 tem um tipo desconhecido (%2)").arg(nome).arg(tipo));
            // Fixed types must match exactly, so a date of 8 bytes is refused where 4 are due; the
            // varying ones may take 1 to 255.
            if (largura > 0 ? f[i].px_flen != largura : f[i].px_flen < 1 || f[i].px_flen > 255)
                falhar(QStringLiteral("o campo %1 declara %2 bytes, que o seu tipo não admite").arg(nome).arg(f[i].px_flen));
            soma += f[i].px_flen;
        }
        // Offsets in the record are built from the field widths, so a different total would read
        // fields from the wrong place or beyond the record.
        if (h->px_recordsize != soma)
            falhar(QStringLiteral("o registro declara %1 bytes, mas os campos somam %2").arg(h->px_recordsize).arg(soma));
    }

    // Declared before m_px so that it is destroyed after it: the document holds this address and
    // its callbacks use it.
    EstadoParadox m_estado;
    DocParadox m_px;
    pxdoc_t *m_doc = nullptr;
    ArquivoMemo m_memo;
    std::vector<char> m_registro;
    std::vector<int> m_deslocamentos;
    std::vector<int> m_tiposPx;
    QByteArray m_codePage;
    int m_total = 0;
};

// ------------------------------------------------------------------ dBase

// The header of a dBase file checked before the library reads it: known field types, each of a
// width its type admits, the record the sum of the fields plus the deletion flag, and the file
// long enough for the header and every record it declares. The reason, or empty when sound.
QString conferirDbase(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("o arquivo não pôde ser aberto (%1)").arg(f.errorString());
    const qint64 tamanho = f.size();
    const QByteArray cab = f.read(32);
    if (cab.size() < 32)
        return QStringLiteral("o arquivo é curto demais para uma tabela dBase");
    const auto *b = reinterpret_cast<const unsigned char *>(cab.constData());
    const qint64 registros = le32(b + 4);
    const int tamCabecalho = b[8] | (b[9] << 8);
    const int tamRegistro = b[10] | (b[11] << 8);
    // The least header is 32 bytes, one 32-byte field descriptor and the end mark: 65.
    if (tamCabecalho < 32 + 32 + 1 || tamCabecalho > tamanho)
        return QStringLiteral("o cabeçalho declara %1 bytes e o arquivo tem %2").arg(tamCabecalho).arg(tamanho);
    const QByteArray campos = f.read(tamCabecalho - 32);
    qint64 soma = 1; // the deletion flag
    int n = 0;
    for (qsizetype p = 0; p + 32 <= campos.size() && static_cast<unsigned char>(campos[p]) != 0x0D; p += 32, ++n) {
        const auto *c = reinterpret_cast<const unsigned char *>(campos.constData() + p);
        // A name may fill all 11 bytes with no zero after it, so its length is bounded.
        const QString nome = QString::fromLatin1(reinterpret_cast<const char *>(c), int(qstrnlen(reinterpret_cast<const char *>(c), 11)));
        const char tipo = char(c[11]);
        // As the library reads it: a text's width may go on into the decimals byte.
        int largura = c[16];
        // Bytes 44 and 1 make a text of 44 + 256 = 300 characters. For N and F the second byte
        // holds the decimals and must stay out of the width.
        if (tipo != 'N' && tipo != 'F')
            largura += c[17] * 256;
        int fixa = 0;
        switch (tipo) {
        case 'C': case 'N': case 'F': case 'M': case 'B': case 'G': case 'V': case '0': break;
        case 'L': fixa = 1; break;
        case 'D': case 'T': case '@': case 'O': case 'Y': fixa = 8; break;
        case 'I': case '+': fixa = 4; break;
        default:
            return QStringLiteral("o campo %1 tem um tipo desconhecido (%2)").arg(nome, QString::fromLatin1(&tipo, 1));
        }
        if (largura < 1 || (fixa > 0 && largura != fixa) || ((tipo == 'N' || tipo == 'F') && largura > 32))
            return QStringLiteral("o campo %1 declara %2 bytes, que o seu tipo não admite").arg(nome).arg(largura);
        soma += largura;
    }
    if (n == 0)
        return QStringLiteral("a tabela não declara campos");
    if (tamRegistro != soma)
        return QStringLiteral("o registro declara %1 bytes, mas os campos somam %2").arg(tamRegistro).arg(soma);
    // 97 header bytes and 10 records of 50 need 597. Deleted records count too, as they still take
    // their place in the file.
    const qint64 esperado = tamCabecalho + registros * tamRegistro;
    if (tamanho < esperado)
        return QStringLiteral("o arquivo tem %1 bytes, menos que os %2 que o cabeçalho declara").arg(tamanho).arg(esperado);
    return {};
}

// A dBase table read through shapelib. Records marked as deleted stay in the file, so the physical
// position (m_registro) and the number of the row delivered (m_linhaAtual) are kept apart.
class TabelaDbase final : public TabelaDesktop {
public:
    explicit TabelaDbase(const QString &caminho)
    {
        m_arquivo = caminho;
        if (const QString motivo = conferirDbase(caminho); !motivo.isEmpty())
            throw ErroTabelaDesktop(QStringLiteral("Não foi possível ler o arquivo %1: %2")
                                        .arg(QDir::toNativeSeparators(caminho), motivo));
        m_dbf = DBFOpen(QFile::encodeName(caminho).constData(), "rb");
        if (!m_dbf)
            throw ErroTabelaDesktop(QStringLiteral("Não foi possível ler o arquivo %1: não é uma tabela dBase")
                                        .arg(QDir::toNativeSeparators(caminho)));
        // The language byte first; shapelib reads a ".cpg" beside the table in its place.
        const char *pagina = DBFGetCodePage(m_dbf);
        // Shapelib reports the language byte as text: LDID/87 gives 87, which is 0x57, and
        // codePageDbase turns it into CP1252. Anything without that prefix is read as the content
        // of a .cpg file.
        const QString texto = pagina ? QString::fromLatin1(pagina) : QString();
        if (texto.startsWith(QStringLiteral("LDID/")))
            m_codePage = codePageDbase(texto.mid(5).toInt());
        else if (!texto.isEmpty())
            m_codePage = codePageDeCpg(texto);
        // Reached with no declaration at all and with a language number that codePageDbase does
        // not know.
        if (m_codePage.isEmpty())
            m_codePage = "CP1252";
        const int n = DBFGetFieldCount(m_dbf);
        for (int i = 0; i < n; ++i) {
            char nome[XBASE_FLDNAME_LEN_READ + 1] = {};
            int largura = 0, decimais = 0;
            DBFGetFieldInfo(m_dbf, i, nome, &largura, &decimais);
            CampoDesktop c;
            c.nome = decodificarCodePage(QByteArray(nome), m_codePage);
            c.tamanho = largura;
            c.decimais = decimais;
            c.tipoOriginal = DBFGetNativeFieldType(m_dbf, i);
            switch (c.tipoOriginal) {
            case 'N': case 'F': c.tipo = TipoCampoDesktop::Numero; break;
            case 'D': c.tipo = TipoCampoDesktop::Data; break;
            case 'L': c.tipo = TipoCampoDesktop::Logico; break;
            default: c.tipo = TipoCampoDesktop::Texto; break;
            }
            m_campos.push_back(c);
        }
        m_registros = DBFGetRecordCount(m_dbf);
        // linhas must equal the number of times proxima succeeds, so deleted records are left out;
        // this visits every record once on opening.
        for (int r = 0; r < m_registros; ++r)
            if (!DBFIsRecordDeleted(m_dbf, r))
                ++m_total;
    }

    ~TabelaDbase() override
    {
        if (m_dbf)
            DBFClose(m_dbf);
    }

    int linhas() const override { return m_total; }

    bool proxima() override
    {
        // Starts from -1. With records 0 to 3 and 1 deleted, successive calls stop at 0, 2 and 3
        // and then return false, while m_linhaAtual goes 1, 2, 3.
        ++m_registro;
        while (m_registro < m_registros && DBFIsRecordDeleted(m_dbf, m_registro))
            ++m_registro;
        if (m_registro >= m_registros)
            return false;
        ++m_linhaAtual;
        return true;
    }

    ValorDesktop valor(int i) const override
    {
        // Once proxima has returned false, m_registro is past the last record and no field has a
        // value, unlike in the Paradox reader.
        if (m_registro < 0 || m_registro >= m_registros || i < 0 || i >= int(m_campos.size()))
            return {};
        const char *bruto = DBFReadStringAttribute(m_dbf, m_registro, i);
        if (!bruto)
            throw ErroTabelaDesktop(QStringLiteral("Não foi possível ler o arquivo %1: a linha %2 não pôde ser lida")
                                        .arg(QDir::toNativeSeparators(m_arquivo))
                                        .arg(m_linhaAtual));
        // Copied at once: the pointer leads into a buffer of the library that its next read
        // reuses.
        const QByteArray bytes(bruto);
        const CampoDesktop &c = m_campos[size_t(i)];
        switch (c.tipo) {
        case TipoCampoDesktop::Numero: {
            const QString t = QString::fromLatin1(bytes).trimmed();
            // dBase fills a number too wide for its field with asterisks; that counts as no value,
            // like a blank one.
            if (t.isEmpty() || t.startsWith(u'*'))
                return {};
            if (auto d = Decimal::deTexto(t))
                return *d;
            return t; // not a number: the caller's conversion names it
        }
        case TipoCampoDesktop::Data: {
            const QString t = QString::fromLatin1(bytes).trimmed();
            if (t.isEmpty() || t == QStringLiteral("00000000"))
                return {};
            const QDate d = QDate::fromString(t, QStringLiteral("yyyyMMdd"));
            if (d.isValid())
                return d;
            // Text that is no date, such as 20230231, is passed on as it stands rather than lost.
            return t;
        }
        case TipoCampoDesktop::Logico: {
            const QString t = QString::fromLatin1(bytes).trimmed().toUpper();
            // S is also what ValorDesktop::texto writes for true. A blank, a question mark or
            // another letter is neither true nor false and gives the empty value.
            if (t == u"T" || t == u"Y" || t == u"S")
                return true;
            if (t == u"F" || t == u"N")
                return false;
            return {};
        }
        default: {
            QString t = decodificarCodePage(bytes, m_codePage);
            while (!t.isEmpty() && t.back() == u' ')
                t.chop(1);
            return t;
        }
        }
    }

private:
    DBFHandle m_dbf = nullptr;
    QByteArray m_codePage;
    int m_registros = 0;
    int m_registro = -1;
    int m_total = 0;
};

// Does not return; the return type only lets the opening functions use it in a return statement.
std::unique_ptr<TabelaDesktop> semArquivo(const QString &pasta, const QString &nome)
{
    throw ErroArquivoNaoEncontrado(naoEncontrado(pasta, nome));
}

} // namespace

// ------------------------------------------------------------------ values

QString ValorDesktop::texto() const
{
    // The form depends on the type held: nothing gives an empty string, dates and times ISO 8601,
    // logicals S or N, and raw bytes one Latin-1 character each.
    return std::visit(
        [](const auto &v) -> QString {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return {};
            else if constexpr (std::is_same_v<T, QString>)
                return v;
            else if constexpr (std::is_same_v<T, std::int64_t>)
                return QString::number(v);
            else if constexpr (std::is_same_v<T, Decimal>) {
                QString t = v.texto(Decimal::Casas);
                // The decimal point stops this loop, so zeros of the whole part stay: 12.50
                // becomes 12.5, and 100.00 becomes 100. and then 100.
                while (t.endsWith(u'0'))
                    t.chop(1);
                if (t.endsWith(u'.'))
                    t.chop(1);
                return t;
            } else if constexpr (std::is_same_v<T, double>)
                return QString::number(v, 'g', 15);
            else if constexpr (std::is_same_v<T, QDate>)
                return v.toString(Qt::ISODate);
            else if constexpr (std::is_same_v<T, QTime>)
                return v.toString(Qt::ISODate);
            else if constexpr (std::is_same_v<T, QDateTime>)
                return v.toString(Qt::ISODate);
            else if constexpr (std::is_same_v<T, bool>)
                return v ? QStringLiteral("S") : QStringLiteral("N");
            else
                return QString::fromLatin1(v);
        },
        m_dado);
}

std::optional<Decimal> ValorDesktop::numero() const
{
    if (const auto *d = std::get_if<Decimal>(&m_dado))
        return *d;
    if (const auto *i = std::get_if<std::int64_t>(&m_dado))
        return Decimal::deInteiro(*i);
    if (const auto *r = std::get_if<double>(&m_dado)) {
        if (!std::isfinite(*r))
            return std::nullopt;
        // Fifteen significant digits give back the decimal the file's user typed (19.99, not
        // 19.98999...).
        QString t = QString::number(*r, 'g', 15);
        // The g format turns to an exponent for very small or large values: 0.00001 is written
        // 1e-05, and is then rewritten with ten decimals as 0.0000100000.
        if (t.contains(u'e'))
            t = QString::number(*r, 'f', 10);
        return Decimal::deTexto(t);
    }
    if (const auto *t = std::get_if<QString>(&m_dado)) {
        const QString s = t->trimmed();
        if (s.isEmpty())
            return std::nullopt;
        // A comma anywhere makes the comma the decimal separator, so 1,5 is one and a half.
        return s.contains(u',') ? Decimal::deTexto(s, u',') : Decimal::deTexto(s);
    }
    if (const auto *b = std::get_if<bool>(&m_dado))
        return Decimal::deInteiro(*b ? 1 : 0);
    return std::nullopt;
}

std::optional<QDate> ValorDesktop::data() const
{
    if (const auto *d = std::get_if<QDate>(&m_dado))
        return d->isValid() ? std::optional(*d) : std::nullopt;
    if (const auto *dt = std::get_if<QDateTime>(&m_dado))
        return dt->date();
    if (const auto *t = std::get_if<QString>(&m_dado)) {
        // Tried in this order, and each must match the whole text: 03/04/2020 is 3 April, day
        // before month. Text fitting none of them gives nullopt.
        for (const QString &formato : {QStringLiteral("dd/MM/yyyy"), QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyyMMdd")}) {
            const QDate d = QDate::fromString(t->trimmed(), formato);
            if (d.isValid())
                return d;
        }
    }
    return std::nullopt;
}

std::optional<bool> ValorDesktop::logico() const
{
    if (const auto *b = std::get_if<bool>(&m_dado))
        return *b;
    if (const auto *i = std::get_if<std::int64_t>(&m_dado))
        return *i != 0;
    // Text is not interpreted here: a stored S gives nullopt, not true.
    return std::nullopt;
}

// ------------------------------------------------------------------ tables

int TabelaDesktop::indice(const QString &nome) const
{
    // Names compare without case, and of two equal ones the first wins.
    for (size_t i = 0; i < m_campos.size(); ++i)
        if (m_campos[i].nome.compare(nome, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

ValorDesktop TabelaDesktop::valor(const QString &nome) const
{
    const int i = indice(nome);
    // A wrong name throws, unlike a wrong index, which valor(int) of both readers answers with an
    // empty value.
    if (i < 0)
        throw ErroTabelaDesktop(QStringLiteral("O campo %1 não existe na tabela %2.")
                                    .arg(nome, QFileInfo(m_arquivo).fileName()));
    return valor(i);
}

// The exact name is tried first; otherwise the folder is listed and the first name equal but for
// case is taken, so CLIENTES.DB finds clientes.db where the file system tells case apart. The
// result is empty when nothing fits.
QString localizarArquivo(const QString &pasta, const QString &nome)
{
    const QDir dir(pasta);
    // An empty folder name would make QDir mean the current directory, so it is refused.
    if (pasta.isEmpty() || !dir.exists())
        return {};
    if (QFileInfo::exists(dir.filePath(nome)))
        return dir.filePath(nome);
    const QStringList todos = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString &f : todos)
        if (f.compare(nome, Qt::CaseInsensitive) == 0)
            return dir.filePath(f);
    return {};
}

std::unique_ptr<TabelaDesktop> abrirParadox(const QString &pasta, const QString &nome)
{
    const QString caminho = localizarArquivo(pasta, nome);
    if (caminho.isEmpty())
        return semArquivo(pasta, nome);
    // Only the last extension is replaced, clientes.db giving clientes.MB. The result may be
    // empty, which TabelaParadox accepts.
    const QString mb = localizarArquivo(pasta, QFileInfo(caminho).completeBaseName() + QStringLiteral(".MB"));
    return std::make_unique<TabelaParadox>(caminho, mb);
}

std::unique_ptr<TabelaDesktop> abrirDbase(const QString &pasta, const QString &nome)
{
    const QString caminho = localizarArquivo(pasta, nome);
    if (caminho.isEmpty())
        return semArquivo(pasta, nome);
    return std::make_unique<TabelaDbase>(caminho);
}

// The extension alone decides: .DBF in upper or lower case goes to the dBase reader and each other
// name to the Paradox one.
std::unique_ptr<TabelaDesktop> abrirTabelaDesktop(const QString &pasta, const QString &nome)
{
    if (nome.endsWith(QStringLiteral(".DBF"), Qt::CaseInsensitive))
        return abrirDbase(pasta, nome);
    return abrirParadox(pasta, nome);
}

// ------------------------------------------------------------------ code pages

QString decodificarCodePage(const QByteArray &bytes, const QByteArray &codePage)
{
    if (bytes.isEmpty())
        return {};
    // Bytes below 0x80 are taken to mean the same in the code pages used here, so plain ASCII text
    // skips iconv.
    bool ascii = true;
    for (char ch : bytes)
        if (static_cast<unsigned char>(ch) >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii)
        return QString::fromLatin1(bytes);
    iconv_t cd = iconv_open("UTF-8", codePage.constData());
    // A name iconv does not know, which a .cpg file may well contain, falls back to Windows-1252.
    if (cd == iconv_t(-1))
        cd = iconv_open("UTF-8", "CP1252");
    QByteArray saida;
    saida.resize(bytes.size() * 4 + 4);
    char *entrada = const_cast<char *>(bytes.constData());
    size_t restaEntrada = size_t(bytes.size());
    char *destino = saida.data();
    size_t restaSaida = size_t(saida.size());
    while (restaEntrada > 0) {
        // iconv moves both pointers and both counts as it goes, so after an error entrada stands
        // on the offending byte and what came before is already written. In five single-byte
        // characters with a bad third, two are converted, the third is replaced and the loop
        // resumes at the fourth.
        if (iconv(cd, &entrada, &restaEntrada, &destino, &restaSaida) != size_t(-1))
            break;
        if (errno == EILSEQ || errno == EINVAL) {
            // A byte the code page lacks: the replacement character, and on.
            static const char subst[] = "\xEF\xBF\xBD";
            if (restaSaida < 3)
                break;
            std::memcpy(destino, subst, 3);
            destino += 3;
            restaSaida -= 3;
            ++entrada;
            --restaEntrada;
        } else {
            break;
        }
    }
    iconv_close(cd);
    saida.truncate(destino - saida.data());
    return QString::fromUtf8(saida);
}

// Maps the language byte of a dBase header to an iconv name. Several numbers share a code page; an
// unknown one gives an empty name, and the caller chooses the default.
QByteArray codePageDbase(int ldid)
{
    switch (ldid) {
    case 0x01: return "CP437";
    case 0x02: return "CP850";
    case 0x03: return "CP1252";
    case 0x08: return "CP865";
    case 0x09: return "CP437";
    case 0x0A: return "CP850";
    case 0x0B: return "CP437";
    case 0x0D: return "CP437";
    case 0x0E: return "CP850";
    case 0x0F: return "CP437";
    case 0x10: return "CP850";
    case 0x11: return "CP437";
    case 0x12: return "CP850";
    case 0x13: return "CP932";
    case 0x14: return "CP850";
    case 0x15: return "CP437";
    case 0x16: return "CP850";
    case 0x17: return "CP865";
    case 0x18: return "CP437";
    case 0x19: return "CP437";
    case 0x1A: return "CP850";
    case 0x1B: return "CP437";
    case 0x1C: return "CP863";
    case 0x1D: return "CP850";
    case 0x1F: return "CP852";
    case 0x22: return "CP852";
    case 0x23: return "CP852";
    case 0x24: return "CP860";
    case 0x25: return "CP850";
    case 0x26: return "CP866";
    case 0x37: return "CP850";
    case 0x40: return "CP852";
    case 0x4D: return "CP936";
    case 0x4E: return "CP949";
    case 0x4F: return "CP950";
    case 0x50: return "CP874";
    case 0x57: return "CP1252";
    case 0x58: return "CP1252";
    case 0x59: return "CP1252";
    case 0x64: return "CP852";
    case 0x65: return "CP866";
    case 0x66: return "CP865";
    case 0x67: return "CP861";
    case 0x6A: return "CP737";
    case 0x6B: return "CP857";
    case 0x78: return "CP950";
    case 0x79: return "CP949";
    case 0x7A: return "CP936";
    case 0x7B: return "CP932";
    case 0x7C: return "CP874";
    case 0x7D: return "CP1255";
    case 0x7E: return "CP1256";
    case 0xC8: return "CP1250";
    case 0xC9: return "CP1251";
    case 0xCA: return "CP1254";
    case 0xCB: return "CP1253";
    default: return {};
    }
}

// Accepts a bare number, ANSI and a number, or a name. Empty input gives an empty name, for which
// TabelaDbase uses CP1252.
QByteArray codePageDeCpg(const QString &conteudo)
{
    const QString t = conteudo.trimmed().toUpper();
    if (t.isEmpty())
        return {};
    bool numero = false;
    const int n = t.toInt(&numero);
    if (numero) {
        if (n >= 88591 && n <= 885916)
            return "ISO-8859-" + QByteArray::number(n - 88590);
        return "CP" + QByteArray::number(n);
    }
    if (t == u"UTF-8" || t == u"UTF8")
        return "UTF-8";
    // ANSI 1251 becomes CP1251: the five characters before the number are cut off.
    if (t.startsWith(QStringLiteral("ANSI ")))
        return "CP" + t.mid(5).toLatin1();
    // Other names go on in upper case as they are; decodificarCodePage has a default for those
    // iconv does not know.
    return t.toLatin1();
}
