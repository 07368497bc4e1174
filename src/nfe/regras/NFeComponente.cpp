/*
 * Turns the bytes or text of an XML or TXT file into notes. An XML load decodes the bytes, cuts
 * the text into documents and hands each one to a new NotaFiscal, whose reader fills its TNFe; a
 * TXT load cuts the lines at each A record and runs one TNFeRTXT per piece. The public loaders run
 * inside carregar, which compares the note count before and after and keeps the reason for a
 * failure in m_motivo. Loads append to the collection, so notes of an earlier load stay until
 * Clear, and errors leave as exceptions without undoing the notes already read.
 */
#include "nfe/regras/NFeComponente.h"

#include "nfe/regras/NFeRTXT.h"
#include "nfe/regras/TextoNFe.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace nfe {

namespace {

// Goes in front of the kept text, which LerTextoXML stores as UTF-8; declaration and bytes have to
// agree.
const QString declaracaoUtf8 = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
// The leading space belongs to the match, so removing it turns an opening NFe tag with this
// attribute into a plain one with no gap left.
const QString espacoNFe = QStringLiteral(" xmlns=\"http://www.portalfiscal.inf.br/nfe\"");

// The encoding named by the declaration in the prolog (what stands before the first element).
QByteArray codificacaoDeclarada(const QByteArray &bytes)
{
    // Index of the first "<" that opens neither a declaration nor a comment; -1 stays when there
    // is none, and then the whole input counts as prolog.
    qsizetype elemento = -1;
    for (qsizetype i = bytes.indexOf('<'); i >= 0; i = bytes.indexOf('<', i + 1)) {
        const char c = i + 1 < bytes.size() ? bytes[i + 1] : '\0';
        if (c != '?' && c != '!') {
            elemento = i;
            break;
        }
    }
    // Cutting here keeps the word "encoding" inside the note's own content from being taken for
    // the declaration.
    const QByteArray prologo = elemento < 0 ? bytes : bytes.left(elemento);
    const qsizetype decl = prologo.indexOf("<?xml");
    if (decl < 0)
        return {};
    const qsizetype fim = prologo.indexOf("?>", decl);
    // Without a closing "?>" the length is -1, which for mid means up to the end.
    const QByteArray d = prologo.mid(decl, fim < 0 ? -1 : fim - decl);
    const qsizetype e = d.indexOf("encoding");
    if (e < 0)
        return {};
    qsizetype i = d.indexOf('=', e);
    if (i < 0)
        return {};
    ++i;
    while (i < d.size() && (d[i] == ' ' || d[i] == '\t' || d[i] == '\r' || d[i] == '\n'))
        ++i;
    if (i >= d.size() || (d[i] != '"' && d[i] != '\''))
        return {};
    // The closing quote must be the same character as the opening one, so both quote styles are
    // read.
    const char aspa = d[i];
    const qsizetype f = d.indexOf(aspa, i + 1);
    if (f < 0)
        return {};
    // Lower case because DecodificarXML compares with lower-case names: encoding="ISO-8859-1"
    // gives "iso-8859-1".
    return d.mid(i + 1, f - i - 1).trimmed().toLower();
}

// Decodes strictly: the text when every byte sequence is valid UTF-8, else nothing. Stateless
// makes a sequence cut off at the end count as an error instead of being held back for a next
// call.
std::optional<QString> utf8Valido(QByteArrayView bytes)
{
    QStringDecoder d(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The type must be QString, not auto: decode returns a lazy object, and the conversion is what
    // runs the decoder, so hasError would otherwise be asked too early.
    QString r = d.decode(bytes);
    if (d.hasError())
        return std::nullopt;
    return r;
}

// Tells whether the "<" at i really opens this name, by looking at the character after it. For
// "NFe" that is i + 4: "<NFe>" and "<NFe " pass, a longer name that merely starts the same does
// not, nor does text ending right there.
bool aberturaDe(const QString &texto, qsizetype i, qsizetype tamanhoNome)
{
    const qsizetype depois = i + 1 + tamanhoNome;
    if (depois >= texto.size())
        return false;
    const QChar c = texto[depois];
    return c == u'>' || c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'/';
}

// First opening of element `nome` at or after `de`; -1 when none.
qsizetype abertura(const QString &texto, const QString &nome, qsizetype de)
{
    const QString procurado = u'<' + nome;
    for (qsizetype i = texto.indexOf(procurado, de); i >= 0; i = texto.indexOf(procurado, i + 1))
        if (aberturaDe(texto, i, nome.size()))
            return i;
    return -1;
}

} // namespace

// The order of the tests is the rule: a BOM wins over the declaration, and the declaration over
// guessing from the bytes. Every branch ends in limitarAWindows1252.
QString DecodificarXML(const QByteArray &bytes)
{
    QString r;
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        r = QString::fromUtf8(QByteArrayView(bytes).sliced(3));
    } else if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        // The BOM bytes are cut off below, so the byte order has to be named here: FF FE is little
        // endian, FE FF big endian.
        QStringDecoder d(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        r = d.decode(QByteArrayView(bytes).sliced(2));
    } else {
        const QByteArray declarada = codificacaoDeclarada(bytes);
        std::optional<QString> decodificado;
        if (declarada == "utf-8" || declarada == "utf8") {
            // Declared UTF-8 but holding other bytes: read byte for byte.
            decodificado = utf8Valido(bytes);
            if (!decodificado)
                decodificado = deWindows1252(bytes);
        } else if (declarada == "iso-8859-1" || declarada == "windows-1252" || declarada == "cp1252" ||
                   declarada == "latin1" || declarada == "iso-8859-15" || declarada == "us-ascii") {
            decodificado = deWindows1252(bytes);
        }
        // Reached without a value when nothing was declared or the name is not in the lists above.
        // The byte E7 followed by "a" is not valid UTF-8, for example, so such a text ends up read
        // as Windows-1252.
        if (!decodificado)
            decodificado = utf8Valido(bytes);
        r = decodificado ? *decodificado : deWindows1252(bytes);
    }
    limitarAWindows1252(r);
    return r;
}

QString ChaveDeAcesso(const TNFe &nfe)
{
    // Only a key of 44 digits: the protocol of an NFC-e of layout 3.00 writes "NFe" in front, and
    // the database column holds 44 characters.
    auto chave = [](const QString &texto) {
        // Collects ASCII digits only, so "NFe" plus 44 digits gives the 44 digits, while 43 digits
        // give an empty text and the next source is tried.
        QString digitos;
        for (QChar c : texto)
            if (c >= u'0' && c <= u'9')
                digitos += c;
        return digitos.size() == 44 ? digitos : QString();
    };
    const QString protocolo = chave(nfe.procNFe.chNFe);
    return protocolo.isEmpty() ? chave(nfe.infNFe.Id) : protocolo;
}

// m_leitor is built over this note's own NFe, which is declared before it and so already exists.
// The values set here are a starting point: reading a document overwrites those whose group it
// holds, and the others stay.
NotaFiscal::NotaFiscal(const TConfiguracoesNFe &c)
    : m_leitor(NFe)
{
    NFe.infNFe.setVersao(VersaoDFParaNumero(c.Geral.VersaoDF));
    NFe.Ide.mod = ModeloDFParaTexto(c.Geral.ModeloDF).toInt();
    NFe.Ide.tpNF = tnf1;
    NFe.Ide.indPag = ipg0;
    NFe.Ide.verProc = QStringLiteral("CorvantelNFe");
    NFe.Ide.tpAmb = c.WebServices.Ambiente;
    NFe.Ide.tpEmis = c.Geral.FormaEmissao;
    NFe.Emit.enderEmit.xPais = QStringLiteral("BRASIL");
    NFe.Emit.enderEmit.cPais = 1058;
    NFe.Emit.enderEmit.nro = QStringLiteral("SEM NUMERO");
    NFe.Dest.enderDest.xPais = QStringLiteral("BRASIL");
    NFe.Dest.enderDest.cPais = 1058;
}

bool NotaFiscal::LerTextoXML(const QString &texto)
{
    // A working copy: the namespace is taken out of it for the reader, while the kept texts retain
    // it.
    QString documento = texto;
    // The kept text carries one UTF-8 declaration in front.
    QStringView semDeclaracao = aparado(documento);
    if (semDeclaracao.startsWith(u"<?xml")) {
        const qsizetype fim = semDeclaracao.indexOf(u"?>");
        // A declaration that never closes leaves nothing after it, so only the new declaration is
        // kept.
        semDeclaracao = fim < 0 ? QStringView() : semDeclaracao.mid(fim + 2);
    }
    TextoRecebido = (declaracaoUtf8 + semDeclaracao.toString()).toUtf8();
    TextoAssinado = ContemAssinatura(documento) ? TextoRecebido : QByteArray();

    // Must come after TextoRecebido is built: semDeclaracao is a view into documento, and remove
    // may rewrite the characters under it.
    documento.remove(espacoNFe);
    m_leitor.Leitor.setArquivo(std::move(documento));
    m_leitor.LerDocumento();
    return true;
}

// The pointer stays valid while more notes are added, because the vector holds unique_ptrs and the
// notes themselves do not move. Clear, or taking the note out, ends its life.
NotaFiscal *TNotasFiscais::Add()
{
    m_notas.push_back(std::make_unique<NotaFiscal>(m_dono.Configuracoes));
    return m_notas.back().get();
}

NotaFiscal *TNotasFiscais::GetItem(int indice) const
{
    if (indice < 0 || indice >= Count())
        throw ENFeException(QStringLiteral("Índice de nota fora da lista: %1 (a lista tem %2).").arg(indice).arg(Count()));
    return m_notas[std::size_t(indice)].get();
}

// Common frame of the public loaders. Only an ErroNFe leaves its message in m_motivo; another
// exception passes with the reason still empty.
template <class F>
bool TNotasFiscais::carregar(F &&f)
{
    const int antes = Count();
    m_motivo.clear();
    bool r = false;
    try {
        r = f();
    } catch (const ErroNFe &e) {
        m_motivo = e.mensagem();
        throw;
    }
    // Tests the count, not r: with 3 notes already loaded, an XML text without any note still
    // returns true, and only the unchanged 3 shows that nothing came in.
    if (Count() == antes)
        m_motivo = QStringLiteral("Arquivo NFe Inválido");
    return r;
}

bool TNotasFiscais::CarregarDeArquivo(const QString &arquivo, bool gerar)
{
    Q_UNUSED(gerar);
    return carregar([&] { return carregarDeArquivo(arquivo); });
}

bool TNotasFiscais::carregarDeArquivo(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw ENFeException(QStringLiteral("Não consegui abrir o arquivo %1: %2").arg(arquivo, f.errorString()));
    const QByteArray bytes = f.readAll();
    const int antes = Count();
    // Stamps the file name from its destructor, so it happens on a normal return and also when a
    // document throws halfway. Only notes from index antes on are touched.
    struct Origem {
        TNotasFiscais &notas;
        int antes;
        const QString &arquivo;
        ~Origem()
        {
            for (int i = antes; i < notas.Count(); ++i)
                notas[i].ArquivoDeOrigem = arquivo;
        }
    } origem{*this, antes, arquivo};
    return carregarDeTexto(DecodificarXML(bytes));
}

bool TNotasFiscais::CarregarDeTexto(const QByteArray &bytes, bool gerar)
{
    Q_UNUSED(gerar);
    return carregar([&] { return carregarDeTexto(DecodificarXML(bytes)); });
}

bool TNotasFiscais::CarregarDeTexto(const QString &texto, bool gerar)
{
    Q_UNUSED(gerar);
    return carregar([&] { return carregarDeTexto(texto); });
}

// Each round takes the nearest opening at or after pos, finds the end that belongs to it and reads
// the text from pos to that end as one document.
bool TNotasFiscais::carregarDeTexto(const QString &texto)
{
    // Each document ends at the closing of its own outer element: a bare NFe at "</NFe>", an
    // nfeProc at "</nfeProc>", a procNFe at "</procNFe>".
    struct Forma {
        QString nome, fecha;
        qsizetype abertura = -2; // next opening at or after the cut; -1 none left, -2 not searched
        qsizetype fechamento = -2;
    };
    Forma formas[] = {{QStringLiteral("nfeProc"), QStringLiteral("</nfeProc>")},
                      {QStringLiteral("procNFe"), QStringLiteral("</procNFe>")},
                      {QStringLiteral("NFe"), QStringLiteral("</NFe>")}};
    Forma &nfe = formas[2];
    // Searches that go forward only, so a file of many documents is read in one pass.
    auto proxima = [](qsizetype &cache, qsizetype de, auto buscar) {
        // A position still ahead of de is reused, and -1 is final because the cut only moves
        // forward. With 500 cached, a search from 200 returns 500 and one from 600 searches again.
        if (cache == -2 || (cache >= 0 && cache < de))
            cache = buscar(de);
        return cache;
    };
    qsizetype pos = 0;
    qsizetype fechaNFe = -2; // the first "</NFe>" after the cut (its own cache: the cut only moves on)
    for (;;) {
        // Without a further "</NFe>" no note is left, and whatever text remains is ignored.
        const qsizetype primeiroFecha =
            proxima(fechaNFe, pos, [&](qsizetype de) { return texto.indexOf(nfe.fecha, de); });
        if (primeiroFecha < 0)
            break;
        qsizetype inicio = -1;
        Forma *forma = nullptr;
        for (Forma &f : formas) {
            const qsizetype a = proxima(f.abertura, pos, [&](qsizetype de) { return abertura(texto, f.nome, de); });
            // The earliest opening wins: an nfeProc at 40 beats the NFe inside it at 90, so the
            // protocol after the inner note stays in the same document.
            if (a >= 0 && (inicio < 0 || a < inicio)) {
                inicio = a;
                forma = &f;
            }
        }
        qsizetype fim = -1;
        if (forma) {
            fim = proxima(forma->fechamento, inicio, [&](qsizetype de) { return texto.indexOf(forma->fecha, de); });
            if (fim >= 0)
                fim += forma->fecha.size();
        }
        // No opening, or an outer element that never closes: the document then ends after the next
        // "</NFe>".
        if (fim < 0)
            fim = primeiroFecha + nfe.fecha.size();
        // Starts at pos, not at inicio, so a declaration before the outer element goes along.
        const QString documento = texto.mid(pos, fim - pos);
        pos = fim;
        while (pos < texto.size() && texto[pos].unicode() <= 32)
            ++pos;
        Add()->LerTextoXML(documento);
    }
    // Counts the whole collection, notes of earlier loads included.
    return Count() > 0;
}

bool TNotasFiscais::CarregarTXTDeArquivo(const QString &arquivo)
{
    return carregar([&] { return carregarTXTDeArquivo(arquivo); });
}

bool TNotasFiscais::carregarTXTDeArquivo(const QString &arquivo)
{
    // A missing file is a plain false, while one that exists but cannot be opened raises.
    if (!QFileInfo(arquivo).isFile())
        return false;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw ENFeException(QStringLiteral("Não consegui abrir o arquivo %1: %2").arg(arquivo, f.errorString()));
    const int antes = Count();
    bool lida = false;
    try {
        lida = carregarTXTDeTexto(TNFeRTXT::DecodificarBytes(f.readAll()), arquivo);
    } catch (...) {
        // Notes read before the refused one stay in the collection, so they need their file name
        // too.
        for (int i = antes; i < Count(); ++i)
            (*this)[i].ArquivoDeOrigem = arquivo;
        throw;
    }
    for (int i = antes; i < Count(); ++i)
        (*this)[i].ArquivoDeOrigem = arquivo;
    return lida;
}

bool TNotasFiscais::CarregarTXTDeTexto(const QString &texto)
{
    return carregar([&] { return carregarTXTDeTexto(texto, {}); });
}

bool TNotasFiscais::carregarTXTDeTexto(const QString &texto, const QString &arquivo)
{
    // The first line that is not blank says whether this is a TXT note: another file is not cut
    // into lines.
    QStringView primeira;
    // Between "\r" and "\n" lies an empty slice; it leaves primeira empty and the loop goes on to
    // the next line.
    for (qsizetype inicio = 0; inicio < texto.size() && primeira.isEmpty();) {
        qsizetype fim = inicio;
        while (fim < texto.size() && texto[fim] != u'\r' && texto[fim] != u'\n')
            ++fim;
        if (!TNFeRTXT::LinhaEmBranco(QStringView(texto).mid(inicio, fim - inicio)))
            primeira = QStringView(texto).mid(inicio, fim - inicio);
        inicio = fim + 1;
    }
    if (primeira.isEmpty() || !TNFeRTXT::EhCabecalhoTXT(primeira))
        return false;
    QStringList linhas = TNFeRTXT::Linhas(texto);
    linhas.removeIf(TNFeRTXT::LinhaEmBranco);
    const QString origem = arquivo.isEmpty() ? QStringLiteral("O arquivo TXT") : QStringLiteral("O arquivo ") + arquivo;
    if (linhas.size() < 2 || TNFeRTXT::IdDaLinha(linhas[1]) != u"A")
        throw ErroNFe(origem + QStringLiteral(" não traz nenhuma nota: falta a linha A depois do cabeçalho."));
    // One piece per A record: the header, the A line and the records up to the next A.
    std::vector<QStringList> pecas;
    // linhas[1] was checked to be an A line, so the first round creates a piece and back() is
    // valid. Header, A, B, H, A, H become two pieces: header, A, B, H and header, A, H.
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        if (TNFeRTXT::IdDaLinha(linhas[i]) == u"A")
            pecas.push_back(QStringList{linhas.first()});
        pecas.back() << linhas[i];
    }
    for (std::size_t k = 0; k < pecas.size(); ++k) {
        NotaFiscal *nota = Add();
        TNFeRTXT leitor(nota->NFe);
        leitor.ConteudoArquivo = pecas[k];
        bool lida = false;
        try {
            lida = leitor.LerNotaTXT();
        } catch (...) {
            // A refused note is not kept half read.
            m_notas.pop_back();
            throw;
        }
        if (!lida) {
            m_notas.pop_back();
            // Refused at the first note, this load has added nothing, so it can answer false;
            // later on, earlier notes are already in, and the error names the note counted from 1
            // and its A line.
            if (k == 0)
                return false;
            throw ErroNFe(QStringLiteral("A nota %1 do arquivo TXT não tem uma versão de layout conhecida: \"%2\"")
                              .arg(k + 1)
                              .arg(pecas[k].value(1)));
        }
        // A note without items brings nothing into stock.
        if (nota->NFe.Det.Count() == 0) {
            m_notas.pop_back();
            if (pecas.size() == 1)
                throw ErroNFe(origem + QStringLiteral(" não traz nenhuma nota: falta o primeiro item (registro H)."));
            throw ErroNFe(origem + QStringLiteral(": a nota %1 não tem nenhum item (registro H).").arg(k + 1));
        }
    }
    return true;
}

// NotasFiscais stores a reference to this component and reads Configuracoes on each Add, so a
// changed configuration applies to notes added afterwards.
TNFeComponente::TNFeComponente(QObject *dono)
    : QObject(dono)
    , NotasFiscais(*this)
{
}

TNFeComponente::~TNFeComponente() = default;

} // namespace nfe
