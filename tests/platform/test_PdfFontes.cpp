#include "platform/Ambiente.h"
#include "platform/relatorio/Relatorio.h"
#include "platform/relatorio/Renderizador.h"
#include "support/DiscoCheio.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

using namespace rel;

namespace {

// A tool of poppler-utils or qpdf; the PDF tests fail without them (scripts/dependencias.sh
// installs them), they never skip.
QString ferramenta(const char *nome)
{
    const QString caminho = QStandardPaths::findExecutable(QString::fromLatin1(nome));
    EXPECT_FALSE(caminho.isEmpty()) << nome << " ausente: instale-o com scripts/dependencias.sh";
    return caminho;
}

struct Saida {
    int codigo = -1;
    QString texto;
};

Saida rodarFerramenta(const QString &programa, const QStringList &argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    if (!p.waitForFinished(60000))
        return {};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

// qpdf --check of a file written: its structure, cross-reference table and streams are sound.
void conferirPdf(const QString &arquivo, const std::string &caso)
{
    ASSERT_TRUE(QFileInfo(arquivo).size() > 0) << caso;
    const Saida s = rodarFerramenta(ferramenta("qpdf"), {QStringLiteral("--check"), arquivo});
    EXPECT_EQ(s.codigo, 0) << caso << "\n" << s.texto.toStdString();
}

// One line of `texto` in the font `fonte`.
std::shared_ptr<Relatorio> umaLinha(const Fonte &fonte, const QString &texto)
{
    auto r = std::make_shared<Relatorio>();
    r->titulo = QStringLiteral("Fontes");
    r->papel.tamanho = QSizeF(210, 297);
    Banda &b = r->adicionarBanda(TipoBanda::Titulo, 40);
    b.adicionar(Item::rotulo({0, 0, 190, 40}, texto, fonte));
    return r;
}

const QString TextoDeTeste = QStringLiteral("Preço R$ 1.234,56 AÇÃO Ωmega € fim");

// --- a TrueType file taken apart and put back with some tables changed ---------------------------

quint32 ler32(const QByteArray &b, qsizetype o)
{
    return (quint32(uchar(b[o])) << 24) | (quint32(uchar(b[o + 1])) << 16) | (quint32(uchar(b[o + 2])) << 8) | uchar(b[o + 3]);
}
quint16 ler16(const QByteArray &b, qsizetype o) { return quint16((uchar(b[o]) << 8) | uchar(b[o + 1])); }
void poer16(QByteArray &b, qsizetype o, quint16 v)
{
    b[o] = char(v >> 8);
    b[o + 1] = char(v);
}
void poer32(QByteArray &b, qsizetype o, quint32 v)
{
    poer16(b, o, quint16(v >> 16));
    poer16(b, o + 2, quint16(v));
}

// The table directory of a font file: tag -> (offset of its record, offset of the table, length).
struct Entrada {
    qsizetype registro;
    quint32 posicao;
    quint32 tamanho;
};
std::map<QByteArray, Entrada> diretorio(const QByteArray &fonte)
{
    std::map<QByteArray, Entrada> d;
    const int n = ler16(fonte, 4);
    for (int i = 0; i < n; ++i) {
        const qsizetype r = 12 + 16 * i;
        d[fonte.mid(r, 4)] = {r, ler32(fonte, r + 8), ler32(fonte, r + 12)};
    }
    return d;
}

// The family renamed to "DejaVu Fz" + `marca` (two letters), so that the changed face never
// stands in for the real one.
QByteArray renomear(QByteArray fonte, const QByteArray &marca)
{
    const Entrada nome = diretorio(fonte).at("name");
    QByteArray tabela = fonte.mid(nome.posicao, nome.tamanho);
    const QByteArray novo = "Fz" + marca;
    tabela.replace(QByteArray("Sans"), novo);
    QByteArray utf16Velho, utf16Novo;
    for (char c : QByteArray("Sans"))
        utf16Velho += '\0', utf16Velho += c;
    for (char c : novo)
        utf16Novo += '\0', utf16Novo += c;
    tabela.replace(utf16Velho, utf16Novo);
    fonte.replace(nome.posicao, nome.tamanho, tabela);
    return fonte;
}

QString familiaRenomeada(const QByteArray &marca) { return QStringLiteral("DejaVu Fz") + QString::fromLatin1(marca); }

QByteArray dejaVuSans()
{
    QFile f(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << "fonts-dejavu-core ausente: scripts/dependencias.sh o instala";
    return f.readAll();
}

// Exports one line in the face `fonte` registered under its new family; the file must be a sound
// PDF, or the export must refuse with a message. Nothing may crash. False when Qt itself refuses
// the face (no report can use it then).
bool exportarCom(const QByteArray &fonte, const QByteArray &marca, const QString &pasta, const std::string &caso)
{
    const int id = QFontDatabase::addApplicationFontFromData(fonte);
    if (id < 0)
        return false;
    Fonte f;
    f.familia = familiaRenomeada(marca);
    f.pontos = 14;
    const QString arquivo = pasta + QStringLiteral("/fonte-") + QString::fromLatin1(marca) + QStringLiteral(".pdf");
    try {
        exportarPdf(Documento(umaLinha(f, TextoDeTeste)), arquivo);
        conferirPdf(arquivo, caso);
    } catch (const ErroRelatorio &e) {
        EXPECT_FALSE(e.mensagem().isEmpty()) << caso;
    }
    QFontDatabase::removeApplicationFont(id);
    return true;
}

} // namespace

// A font of 4,000 points or more: Qt gives no face for it; the export writes a sound file anyway.
TEST(PdfFontes, FonteEnormeNaoDerrubaAExportacao)
{
    QTemporaryDir dir;
    for (const double pontos : {3999.0, 4000.0, 6000.0, 20000.0}) {
        Fonte f;
        f.pontos = pontos;
        const QString arquivo = dir.filePath(QStringLiteral("enorme-%1.pdf").arg(pontos));
        exportarPdf(Documento(umaLinha(f, QStringLiteral("AB"))), arquivo);
        conferirPdf(arquivo, std::to_string(pontos));
    }
    // The report layouts' own families (found or substituted), bold and italic too.
    for (const char *familia : {"Arial", "Verdana", "Courier New", "Times New Roman", "DejaVu Serif"})
        for (const auto &[negrito, italico] : {std::pair{false, false}, {true, false}, {false, true}}) {
            Fonte f;
            f.familia = QString::fromLatin1(familia);
            f.pontos = 4000;
            f.negrito = negrito;
            f.italico = italico;
            const std::string caso = std::string(familia) + (negrito ? " negrito" : "") + (italico ? " itálico" : "");
            const QString arquivo = dir.filePath(QStringLiteral("enorme-%1-%2%3.pdf").arg(QString::fromLatin1(familia)).arg(negrito).arg(italico));
            exportarPdf(Documento(umaLinha(f, QStringLiteral("AB Ação € ✓ 中文 ∑"))), arquivo);
            conferirPdf(arquivo, caso);
        }
}

// Faces whose tables say more than they hold (the widths shorter than their header says, counts
// beyond the tables): the subset writer reads and writes only inside each table. A table of the
// cases found, then changes drawn at random with a fixed seed.
TEST(PdfFontes, TabelasQueNaoBatemComOCabecalho)
{
    const QByteArray original = dejaVuSans();
    ASSERT_FALSE(original.isEmpty());
    QTemporaryDir dir;
    struct Alteracao {
        const char *nome;
        std::function<void(QByteArray &)> aplicar;
    };
    auto tabela = [](QByteArray &f, const char *tag) { return diretorio(f).at(QByteArray(tag)); };
    // hhea says 100 full metrics; hmtx holds them and a few more, far fewer than the glyphs need.
    auto hmtxCurto = [&](QByteArray &f) {
        poer16(f, tabela(f, "hhea").posicao + 34, 100);
        poer32(f, tabela(f, "hmtx").registro + 12, 100 * 4 + 6);
    };
    const Alteracao casos[] = {
        {"hmtx mais curto que o cabeçalho diz", hmtxCurto},
        {"hmtx vazio", [&](QByteArray &f) { poer32(f, tabela(f, "hmtx").registro + 12, 0); }},
        {"numberOfHMetrics zero", [&](QByteArray &f) { poer16(f, tabela(f, "hhea").posicao + 34, 0); }},
        {"numGlyphs além de loca", [&](QByteArray &f) { poer16(f, tabela(f, "maxp").posicao + 4, 65535); }},
        {"loca cortada", [&](QByteArray &f) { poer32(f, tabela(f, "loca").registro + 12, 10); }},
        {"glyf cortada", [&](QByteArray &f) { poer32(f, tabela(f, "glyf").registro + 12, 100); }},
        {"loca longa trocada por curta", [&](QByteArray &f) { poer16(f, tabela(f, "head").posicao + 50, 0); }},
        {"head curta", [&](QByteArray &f) { poer32(f, tabela(f, "head").registro + 12, 20); }},
        {"OS/2 vazia", [&](QByteArray &f) { poer32(f, tabela(f, "OS/2").registro + 12, 0); }},
    };
    int n = 0;
    auto marca = [&n] {
        const int i = n++;
        return QByteArray(1, char('A' + (i / 26) % 26)) + char('A' + i % 26);
    };
    for (const Alteracao &c : casos) {
        QByteArray f = original;
        c.aplicar(f);
        const QByteArray m = marca();
        const bool usada = exportarCom(renomear(f, m), m, dir.path(), c.nome);
        // The case that wrote past the subset's widths: Qt takes the face, so the writer meets it.
        if (&c == &casos[0]) {
            EXPECT_TRUE(usada) << c.nome;
        }
    }
    // Random changes to the lengths and first bytes of the tables the writer reads.
    QRandomGenerator sorteio(20261213);
    const char *tags[] = {"head", "hhea", "hmtx", "maxp", "loca", "glyf", "post", "OS/2"};
    for (int i = 0; i < 40; ++i) {
        QByteArray f = original;
        const Entrada e = tabela(f, tags[sorteio.bounded(int(std::size(tags)))]);
        if (sorteio.bounded(2) == 0) {
            poer32(f, e.registro + 12, sorteio.bounded(e.tamanho + 1));
        } else {
            for (int k = 0; k < 4; ++k)
                f[e.posicao + sorteio.bounded(int(std::min<quint32>(e.tamanho, 64)))] = char(sorteio.bounded(256));
        }
        const QByteArray m = marca();
        exportarCom(renomear(f, m), m, dir.path(), "sorteio " + std::to_string(i));
    }
}

// A face with CFF outlines (OpenType, no glyf table) keeps its text as text: the file carries
// the face, and the text comes back when it is searched.
TEST(PdfFontes, FaceCffFicaTexto)
{
    const QString otf = QStringLiteral("/usr/share/fonts/opentype/freefont/FreeSans.otf");
    ASSERT_TRUE(QFileInfo::exists(otf)) << "fonts-freefont-otf ausente: scripts/dependencias.sh o instala";
    const int id = QFontDatabase::addApplicationFont(otf);
    ASSERT_GE(id, 0);
    const QString familia = QFontDatabase::applicationFontFamilies(id).value(0);
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("cff.pdf"));
    Fonte f;
    f.familia = familia;
    f.pontos = 14;
    exportarPdf(Documento(umaLinha(f, TextoDeTeste)), arquivo);
    QFontDatabase::removeApplicationFont(id);
    conferirPdf(arquivo, "cff");
    const Saida fontes = rodarFerramenta(ferramenta("pdffonts"), {arquivo});
    EXPECT_TRUE(fontes.texto.contains(QRegularExpression(QStringLiteral("CID Type 0C \\(OT\\)\\s+Identity-H\\s+yes"))))
        << fontes.texto.toStdString();
    const Saida texto = rodarFerramenta(ferramenta("pdftotext"), {arquivo, QStringLiteral("-")});
    EXPECT_TRUE(texto.texto.contains(TextoDeTeste)) << texto.texto.toStdString();
}

// A full temporary folder: the report says the system's reason, not "Unknown error".
TEST(PdfFontes, PastaTemporariaCheiaDizOMotivo)
{
    const QString esperado = QString::fromLocal8Bit(std::strerror(EFBIG));
    const int codigo = rodarComArquivosLimitados(4096, [&] {
        Deposito::definirLimiteMemoria(0);
        Deposito d;
        try {
            for (int i = 0; i < 100; ++i)
                d.gravar(QByteArray(1000, 'x'));
            d.ler(0, 1000);
        } catch (const ErroRelatorio &e) {
            return e.mensagem().contains(QStringLiteral("arquivo temporário do relatório")) && e.mensagem().contains(esperado)
                       ? 0
                       : 2;
        }
        return 1;
    });
    EXPECT_EQ(codigo, 0) << "1: nada falhou; 2: a mensagem não trouxe o motivo (" << esperado.toStdString() << ")";
}

// A file-size limit (ulimit -f) on the program: the signal is ignored as the program starts, so the
// PDF export fails like a full disk instead of ending the process with a file half written.
TEST(PdfFontes, LimiteDeArquivoFalhaComoDiscoCheio)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("limitado.pdf"));
    const int codigo = rodarComArquivosLimitados(
        8192,
        [&] {
            Ambiente::ignorarLimiteDeArquivo();
            auto r = umaLinha(Fonte{}, TextoDeTeste);
            Banda &det = r->adicionarBanda(TipoBanda::Detalhe, 5);
            auto t = std::make_shared<Tabela>(QStringList{QStringLiteral("N")});
            for (int i = 0; i < 3000; ++i)
                t->adicionar({QStringLiteral("linha %1 de um relatório comprido").arg(i)});
            r->dados = t;
            det.adicionar(Item::campo({0, 0, 190, 5}, QStringLiteral("N")));
            try {
                exportarPdf(Documento(r), arquivo);
            } catch (const ErroRelatorio &e) {
                return e.mensagem().contains(QString::fromLocal8Bit(std::strerror(EFBIG))) ? 0 : 2;
            }
            return 1;
        },
        false);
    EXPECT_EQ(codigo, 0) << "-1: o processo terminou pelo sinal; 1: passou por salvo; 2: sem o motivo";
    EXPECT_FALSE(QFileInfo::exists(arquivo));
}
