/*
 * Collects receipt or report lines as ESC/POS or ESC/P bytes and hands them to the system's print
 * queue. The escrever calls, avancar and saltarPagina append to m_corpo in order; bytes() puts the
 * reset and page setup in front, and enviarParaFila pipes the result to lp. Nothing reaches the
 * printer before that last call.
 */
#include "platform/ImpressoraTexto.h"

#include "platform/SemAcentos.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

// Receipt and dot-matrix printers use different code pages; plain letters print on all of them.
QByteArray paraImpressora(const QString &texto)
{
    const QString plano = textoSemAcentos(texto);
    QByteArray r;
    r.reserve(plano.size());
    // What is still not ASCII after the accents are removed becomes "?", which holds its place so
    // the columns stay aligned.
    for (const QChar c : plano)
        r += c.unicode() < 128 ? char(c.unicode()) : '?';
    return r;
}

} // namespace

ImpressoraTexto::ImpressoraTexto(int colunas, Linguagem linguagem) : m_colunas(colunas), m_linguagem(linguagem) {}

// The length is later sent as a single byte, so 200 becomes 127. Zero, or a negative number turned
// into zero, leaves the printer's own page length.
void ImpressoraTexto::definirLinhasPorPagina(int linhas) { m_linhasPorPagina = std::max(0, std::min(linhas, 127)); }

// The explicit lengths are needed because several codes hold a zero byte, where a plain C string
// would end.
QByteArray ImpressoraTexto::codigoTipo(Tipo tipo) const
{
    if (m_linguagem == Linguagem::EscPos) {
        // ESC ! n: bit 0 the small font, bits 4 and 5 double height and width.
        switch (tipo) {
        case Tipo::Normal: return QByteArray("\x1b!\x00", 3);
        case Tipo::Condensado: return QByteArray("\x1b!\x01", 3);
        case Tipo::Grande: return QByteArray("\x1b!\x30", 3);
        case Tipo::Elite: return QByteArray("\x1b!\x01", 3);
        }
    }
    // ESC/P: SI condensed, DC2 cancels it; ESC W 1 / ESC W 0 double width.
    switch (tipo) {
    // ESC W is part of each of these codes, so the double width of a Grande line does not carry
    // over to the next line.
    case Tipo::Normal: return QByteArray("\x12\x1bW\x00", 4);
    case Tipo::Condensado: return QByteArray("\x0f\x1bW\x00", 4);
    case Tipo::Grande: return QByteArray("\x0f\x1bW\x01", 4);
    case Tipo::Elite: return QByteArray("\x0f\x1bM\x1bW\x00", 6);
    }
    return {};
}

void ImpressoraTexto::escrever(const QString &linha, Tipo tipo)
{
    m_corpo += codigoTipo(tipo);
    m_corpo += paraImpressora(linha);
    m_corpo += "\r\n";
    // Keeps the text as given, accents included, while m_corpo holds the reduced bytes.
    m_linhas << linha;
}

void ImpressoraTexto::escrever(const QString &linha, Tipo tipo, Estilo estilo)
{
    // The literals are split because E and F are hexadecimal digits: written together, "\x1bE"
    // would be read as one longer escape. The same goes for the digits below.
    m_corpo += estilo.negrito ? QByteArray("\x1b" "E") : QByteArray("\x1b" "F");
    if (m_linguagem == Linguagem::EscP)
        m_corpo += estilo.italico ? QByteArray("\x1b" "4") : QByteArray("\x1b" "5");
    escrever(linha, tipo);
}

void ImpressoraTexto::avancar(int linhas)
{
    // These feeds go into the bytes only and add no entry to m_linhas.
    if (linhas > 0)
        m_corpo += QByteArray(linhas, '\n');
}

void ImpressoraTexto::saltarPagina()
{
    m_corpo += '\x0c';
}

QByteArray ImpressoraTexto::bytes() const
{
    // The reset must come first, since it would undo any setting sent before it.
    QByteArray r("\x1b@", 2); // reset
    if (m_linguagem == Linguagem::EscP) {
        r += "\x1bx";
        // Appended as a single character, because a zero byte inside a literal would end it.
        r += '\x00';         // draft quality
        r += "\x1b" "2";     // 6 lines per inch
        // The page length is counted in lines at the current spacing, so this follows the 6 lines
        // per inch above. It is read here, so it may be set after the lines are written.
        if (m_linhasPorPagina > 0)
            r += "\x1b" "C" + QByteArray(1, char(m_linhasPorPagina));
    }
    r += m_corpo;
    return r;
}

void ImpressoraTexto::enviarParaFila(const QString &impressora) const
{
    const QString lp = QStandardPaths::findExecutable(QStringLiteral("lp"));
    if (lp.isEmpty())
        throw ErroImpressoraTexto(QStringLiteral("O serviço de impressão (lp) não está instalado."));
    // "raw" makes the queue pass the control codes through unfiltered. Without -d, lp uses the
    // default printer.
    QStringList args{QStringLiteral("-o"), QStringLiteral("raw"), QStringLiteral("-s")};
    if (!impressora.isEmpty())
        args << QStringLiteral("-d") << impressora;
    QProcess p;
    p.start(lp, args);
    if (!p.waitForStarted(5000))
        throw ErroImpressoraTexto(QStringLiteral("Não foi possível iniciar a impressão."));
    p.write(bytes());
    // lp reads its input to the end, so without this it would keep waiting until the 30 second
    // limit.
    p.closeWriteChannel();
    // Success means that the queue took the job, not that the paper has been printed.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw ErroImpressoraTexto(QStringLiteral("A impressora recusou o texto: %1")
                                      .arg(QString::fromLocal8Bit(p.readAllStandardError()).trimmed()));
}
