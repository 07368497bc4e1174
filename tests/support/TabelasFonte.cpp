/*
 * Writes Paradox and dBase tables from one description: a list of fields and rows whose values
 * match the fields by position. The one-letter type of a field sets both its width in the file and
 * how its value is converted. In both formats a null value, or one missing at the end of a short
 * row, becomes a null field, and texts pass through codificarWindows1252. Paradox memos go to a
 * second file, while dBase gets them as character fields.
 */
#include "support/TabelasFonte.h"

#include "platform/TextoWindows.h"

#include <QDir>
#include <QFile>

extern "C" {
#include <paradox.h> // a C library whose header declares no C linkage
}
#include <shapefil.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {

// Maps the field letter to pxlib's type. An unknown letter throws while the fields are being
// built, before a file is created.
char tipoParadox(char t)
{
    switch (t) {
    case 'A': return pxfAlpha;
    case '$': return pxfCurrency;
    case 'N': return pxfNumber;
    case 'D': return pxfDate;
    case 'L': return pxfLogical;
    case '+': return pxfAutoInc;
    case 'M': return pxfMemoBLOb;
    case 'I': return pxfLong;
    default: throw std::invalid_argument("tipo Paradox");
    }
}

// Bytes the field takes in a record; only 'A' uses its own tamanho, the others have a fixed size.
int tamanhoParadox(const CampoFonte &c)
{
    switch (c.tipo) {
    case 'A': return c.tamanho;
    case '$': case 'N': return 8;
    case 'D': case '+': case 'I': return 4;
    case 'L': return 1;
    case 'M': return 11; // the record keeps one byte of the memo; the rest goes to the .MB
    default: return 0;
    }
}

} // namespace

void escreverParadox(const QString &pasta, const QString &nome, const std::vector<CampoFonte> &campos,
                     const std::vector<LinhaFonte> &linhas)
{
    pxdoc_t *doc = PX_new();
    std::vector<pxfield_t> f(campos.size());
    std::vector<QByteArray> nomes;
    for (size_t i = 0; i < campos.size(); ++i) {
        nomes.push_back(campos[i].nome.toLatin1());
        f[i].px_fname = PX_strdup(doc, nomes.back().constData());
        f[i].px_ftype = tipoParadox(campos[i].tipo);
        f[i].px_flen = tamanhoParadox(campos[i]);
        f[i].px_fdc = 0;
    }
    // pxlib takes the field array as its own.
    auto *fs = static_cast<pxfield_t *>(doc->malloc(doc, sizeof(pxfield_t) * f.size(), "campos"));
    // The local f stays valid beside the copy given to pxlib, and the row loop reads the field
    // types from it.
    std::memcpy(fs, f.data(), sizeof(pxfield_t) * f.size());
    const QString caminho = QDir(pasta).filePath(nome);
    if (PX_create_file(doc, fs, int(f.size()), QFile::encodeName(caminho).constData(), pxfFileTypNonIndexDB) < 0)
        throw std::runtime_error("PX_create_file");
    // Has to agree with the encoding codificarWindows1252 produces.
    PX_set_value(doc, "codepage", 1252);
    bool memo = false;
    for (const CampoFonte &c : campos)
        memo = memo || c.tipo == 'M';
    if (memo) {
        // "CLIENTES.DB" gives "CLIENTES.MB". The memo file is attached before the first record
        // because inserting a memo value writes to it.
        const QString mb = QDir(pasta).filePath(QString(nome).replace(QStringLiteral(".DB"), QStringLiteral(".MB"), Qt::CaseInsensitive));
        if (PX_set_blob_file(doc, QFile::encodeName(mb).constData()) < 0)
            throw std::runtime_error("PX_set_blob_file");
    }
    for (const LinhaFonte &linha : linhas) {
        std::vector<pxval_t *> valores(campos.size());
        // Owns the encoded bytes that str.val points to, so it has to live until PX_insert_record
        // has run.
        std::vector<QByteArray> textos(campos.size());
        for (size_t i = 0; i < campos.size(); ++i) {
            // Zeroed, so isnull is off until a null is found; freed after the insert.
            auto *v = static_cast<pxval_t *>(std::calloc(1, sizeof(pxval_t)));
            valores[i] = v;
            v->type = f[i].px_ftype;
            const QVariant x = i < linha.size() ? linha[i] : QVariant();
            if (!x.isValid() || x.isNull()) {
                v->isnull = 1;
                continue;
            }
            switch (campos[i].tipo) {
            case 'A': case 'M':
                textos[i] = codificarWindows1252(x.toString());
                if (campos[i].tipo == 'A')
                    textos[i].truncate(campos[i].tamanho); // as Paradox keeps it; pxlib would overrun
                v->value.str.val = textos[i].data();
                v->value.str.len = int(textos[i].size());
                break;
            case '$': case 'N': v->value.dval = x.toDouble(); break;
            case 'D': {
                const QDate d = x.toDate();
                // Turns the serial day number into days counted from 1 January of year 1 as day 1:
                // 1 January 2000 is 2451545 - 1721425 = 730120.
                v->value.lval = PX_GregorianToSdn(d.year(), d.month(), d.day()) - 1721425;
                break;
            }
            case 'L': v->value.lval = x.toBool() ? 1 : 0; break;
            // Reached by 'I' and '+': an auto-increment field is given the number in the row.
            default: v->value.lval = long(x.toLongLong()); break;
            }
        }
        if (PX_insert_record(doc, valores.data()) < 0)
            throw std::runtime_error("PX_insert_record");
        for (pxval_t *v : valores)
            std::free(v);
    }
    PX_close(doc);
    PX_delete(doc);
}

void escreverDbase(const QString &pasta, const QString &nome, const std::vector<CampoFonte> &campos,
                   const std::vector<LinhaFonte> &linhas, const QString &codePage, const std::vector<int> &apagadas)
{
    const QString caminho = QDir(pasta).filePath(nome);
    // shapelib writes the language byte for "LDID/n" and a ".cpg" for any other text.
    const QByteArray pagina = codePage.toLatin1();
    // Empty text has to become a null pointer for shapelib to write neither mark.
    DBFHandle dbf = DBFCreateEx(QFile::encodeName(caminho).constData(), pagina.isEmpty() ? nullptr : pagina.constData());
    if (!dbf)
        throw std::runtime_error("DBFCreate");
    for (const CampoFonte &c : campos) {
        const QByteArray n = c.nome.toLatin1();
        // A memo becomes a character field as wide as its tamanho.
        const char tipo = c.tipo == 'M' ? 'C' : c.tipo;
        // Dates are 8 wide for yyyyMMdd and logicals 1, whatever tamanho says.
        const int largura = tipo == 'D' ? 8 : tipo == 'L' ? 1 : c.tamanho;
        if (DBFAddNativeFieldType(dbf, n.constData(), tipo, largura, c.decimais) < 0)
            throw std::runtime_error("DBFAddField");
    }
    int r = 0;
    for (const LinhaFonte &linha : linhas) {
        for (size_t i = 0; i < campos.size(); ++i) {
            const QVariant x = i < linha.size() ? linha[i] : QVariant();
            if (!x.isValid() || x.isNull()) {
                DBFWriteNULLAttribute(dbf, r, int(i));
                continue;
            }
            QByteArray bytes;
            switch (campos[i].tipo) {
            case 'D': bytes = x.toDate().toString(QStringLiteral("yyyyMMdd")).toLatin1(); break;
            case 'L': bytes = x.toBool() ? "T" : "F"; break;
            // Numbers are padded on the left: 12.5 in width 8 is four spaces and "12.5". The
            // digits are those of the QVariant, so decimais does not add zeros.
            case 'N': bytes = x.toString().rightJustified(campos[i].tamanho, u' ').toLatin1(); break;
            default: bytes = codificarWindows1252(x.toString()); break;
            }
            // Stores the bytes without formatting them, which is why each case above already
            // builds the text form that dBase uses.
            DBFWriteAttributeDirectly(dbf, r, int(i), bytes.data());
        }
        // Counts short and null rows too, so the numbers in apagadas match positions in linhas.
        ++r;
    }
    // Sets only the deletion flag; the record and its values stay in the file.
    for (int a : apagadas)
        DBFMarkRecordDeleted(dbf, a, 1);
    DBFClose(dbf);
}
