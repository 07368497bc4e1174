/*
 * Reads values out of an XML document by looking for tag marks in its text, without building a
 * tree. The document is kept whole, and groups are views into it: isolating a group at one level
 * cuts it out of the text of the level above, and the readers then take their values from the
 * group isolated last. So setArquivo comes first, then the isolation of groups from the outer
 * level inwards, then the reads. Searches inside the document use an index of its tag marks, built
 * at the first such search; other texts are scanned directly, with the same matching rules.
 */
#include "nfe/regras/LeitorXML.h"

#include "nfe/regras/TextoNFe.h"

#include <QVarLengthArray>

#include <algorithm>
#include <functional>

namespace nfe {

namespace {

// Folds one UTF-16 unit to one unit, so a folded copy keeps the length of its source and a
// position in one is valid in the other. The index depends on this.
inline char16_t maiuscula(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
}

// The first "<tag>" and the first "</tag>" of g, ignoring the case of ASCII letters; -1 when absent.
// One pass over g for both.
void acharMarcasNoTexto(QStringView g, QStringView tag, qsizetype &abre, qsizetype &fecha)
{
    abre = fecha = -1;
    const char16_t *d = g.utf16();
    const qsizetype n = g.size();
    const qsizetype t = tag.size();
    const char16_t *nome = tag.utf16();
    for (qsizetype i = 0; i < n; ++i) {
        if (d[i] != u'<')
            continue;
        qsizetype j = i + 1;
        const bool eFechamento = j < n && d[j] == u'/';
        // A kind of mark already found is skipped, so the first one stays while the scan goes on
        // for the other kind.
        if (eFechamento ? fecha >= 0 : abre >= 0)
            continue;
        if (eFechamento)
            ++j;
        // The ">" is expected at j + t, so that position must lie inside g before the name is
        // compared.
        if (j + t >= n)
            continue;
        bool igual = true;
        for (qsizetype k = 0; k < t; ++k) {
            if (maiuscula(d[j + k]) != maiuscula(nome[k])) {
                igual = false;
                break;
            }
        }
        if (!igual || d[j + t] != u'>')
            continue;
        (eFechamento ? fecha : abre) = i;
        if (abre >= 0 && fecha >= 0)
            return;
    }
}

QString juntar(QStringView a, QStringView b, QStringView c = {})
{
    QString r;
    r.reserve(a.size() + b.size() + c.size());
    r.append(a).append(b).append(c);
    return r;
}

// The opening of `tag`: its first "<tag>", else its first "<tag " (with attributes), else its first
// "<tag:"; one pass. -1 when none.
qsizetype acharAberturaNoTexto(QStringView texto, QStringView tag)
{
    const QString abre = juntar(u"<", tag);
    qsizetype comBranco = -1, comDoisPontos = -1;
    // The search matches prefixes too, so the character after the name decides: for "det",
    // "<detalhe>" is passed over, and "<det>" wins even over an earlier "<det nItem".
    for (qsizetype i = texto.indexOf(abre); i >= 0; i = texto.indexOf(abre, i + 1)) {
        const qsizetype depois = i + abre.size();
        if (depois >= texto.size())
            break;
        const QChar c = texto[depois];
        if (c == u'>')
            return i;
        if (c == u' ' && comBranco < 0)
            comBranco = i;
        else if (c == u':' && comDoisPontos < 0)
            comDoisPontos = i;
    }
    return comBranco >= 0 ? comBranco : comDoisPontos;
}

// The first "</nome>" of texto from `de`, else (unless soComMaior) its first "</nome:", in one
// pass; -1 when neither.
qsizetype acharFechamentoNoTexto(QStringView texto, QStringView nome, qsizetype de, qsizetype &tamanho, bool soComMaior)
{
    const QString abre = juntar(u"</", nome);
    // The length covers "</", the name and one more character, 6 for "</det>". For a "</nome:"
    // closing it therefore reaches just past the colon, and a group cut with it ends there.
    tamanho = abre.size() + 1;
    qsizetype comDoisPontos = -1;
    for (qsizetype i = texto.indexOf(abre, de); i >= 0; i = texto.indexOf(abre, i + 1)) {
        const qsizetype depois = i + abre.size();
        if (depois >= texto.size())
            break;
        if (texto[depois] == u'>')
            return i;
        if (texto[depois] == u':' && comDoisPontos < 0 && !soComMaior)
            comDoisPontos = i;
    }
    return comDoisPontos;
}

// What ends a tag's name in the index. A name searched that holds one of these, or a "/", is
// searched in the text.
inline bool fimDeNome(char16_t c)
{
    return c == u'>' || c == u' ' || c == u':' || c == u'<';
}

// Such names would not be found under their own key. "/ide", for example, matches "</ide>" as an
// opening in a text scan, while the index files that mark as a closing of IDE. A self-closed
// "<ide/>" gets the key "IDE/", which no indexed search asks for.
bool nomeIndexavel(QStringView nome)
{
    if (nome.isEmpty())
        return false;
    for (QChar c : nome)
        if (fimDeNome(c.unicode()) || c == u'/')
            return false;
    return true;
}

// The first mark of `lista` at or after `de`.
template <class Lista>
auto aPartirDe(const Lista &lista, qsizetype de)
{
    // The binary search needs the marks sorted by position; they are, because the index is filled
    // in one pass from left to right.
    return std::lower_bound(lista.begin(), lista.end(), de, [](const auto &m, qsizetype p) { return m.pos < p; });
}

// Signs, points and letters are dropped; what is left converts with 0 as the fallback.
int inteiroDosDigitos(QStringView v)
{
    // "-1.50" gives 150 and "00012" gives 12, as leading zeros do not count as digits. An eleventh
    // counted digit returns 0 at once, which keeps n far from overflowing 64 bits; "2147483648"
    // passes that test but is above the int range and also gives 0.
    qint64 n = 0;
    int digitos = 0;
    for (QChar c : v) {
        if (c < u'0' || c > u'9')
            continue;
        if (digitos > 0 || c != u'0')
            ++digitos;
        if (digitos > 10)
            return 0;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n > INT32_MAX ? 0 : int(n);
}

} // namespace

// Null means that the index cannot serve this search and the caller must scan the text itself.
// Otherwise the marks of the whole document under that name come back, and `inicio` is the offset
// of `texto` in the document: callers must keep to the marks inside their view and subtract
// `inicio` from the positions.
const TLeitor::Ocorrencias *TLeitor::ocorrencias(QStringView texto, QStringView nome, qsizetype &inicio) const
{
    const QChar *doc = m_arquivo.constData();
    // std::less orders pointers even when they belong to different arrays, where the built-in "<"
    // guarantees nothing; `texto` may come from another string.
    const std::less<const QChar *> antes;
    if (texto.isEmpty() || antes(texto.data(), doc) || antes(doc + m_arquivo.size(), texto.data() + texto.size())
        || !nomeIndexavel(nome))
        return nullptr;
    inicio = texto.data() - doc;
    if (!m_indexado) {
        m_indexado = true;
        // The keys of m_marcas are views into this folded copy, so it must stay unchanged for as
        // long as the index has entries.
        m_maiusculas = m_arquivo;
        for (QChar &c : m_maiusculas)
            c = QChar(maiuscula(c.unicode()));
        const char16_t *d = reinterpret_cast<const char16_t *>(m_maiusculas.constData());
        const qsizetype n = m_maiusculas.size();
        m_marcas.reserve(128);
        for (qsizetype i = 0; i < n; ++i) {
            if (d[i] != u'<')
                continue;
            const bool fecha = i + 1 < n && d[i + 1] == u'/';
            const qsizetype nome = i + (fecha ? 2 : 1);
            qsizetype f = nome;
            while (f < n && !fimDeNome(d[f]))
                ++f;
            // A name with nothing after it in the document never ends a search.
            if (f == nome || f == n)
                continue;
            // Each mark keeps the position of its "<" and that of the character right after the
            // name, which tells the searches whether it is ">", a blank or a colon.
            Ocorrencias &o = m_marcas[QStringView(d + nome, f - nome)];
            (fecha ? o.fechamentos : o.aberturas).push_back({i, f});
        }
    }
    QVarLengthArray<char16_t, 32> chave(nome.size());
    for (qsizetype k = 0; k < nome.size(); ++k)
        chave[k] = maiuscula(nome[k].unicode());
    // An empty entry, not null: null would send the caller to scan the text for a name the index
    // already knows to be absent.
    static const Ocorrencias nenhuma;
    const auto it = m_marcas.constFind(QStringView(chave.constData(), chave.size()));
    return it == m_marcas.cend() ? &nenhuma : &*it;
}

qsizetype TLeitor::acharAbertura(QStringView texto, QStringView tag) const
{
    qsizetype inicio = 0;
    const Ocorrencias *o = ocorrencias(texto, tag, inicio);
    if (!o)
        return acharAberturaNoTexto(texto, tag);
    const qsizetype fim = inicio + texto.size();
    qsizetype comBranco = -1, comDoisPontos = -1;
    // fimNome < fim demands that the character after the name also lies in the view; a tag cut off
    // at the end of `texto` does not count, as in the text scan.
    for (auto it = aPartirDe(o->aberturas, inicio); it != o->aberturas.end() && it->fimNome < fim; ++it) {
        // The index joins names that differ in case, but openings and closings are matched with
        // exact case here. acharMarcas leaves this test out because it ignores case.
        if (QStringView(m_arquivo).mid(it->pos + 1, tag.size()) != tag)
            continue;
        const QChar c = m_arquivo[it->fimNome];
        if (c == u'>')
            return it->pos - inicio;
        if (c == u' ' && comBranco < 0)
            comBranco = it->pos - inicio;
        else if (c == u':' && comDoisPontos < 0)
            comDoisPontos = it->pos - inicio;
    }
    return comBranco >= 0 ? comBranco : comDoisPontos;
}

qsizetype TLeitor::acharFechamento(QStringView texto, QStringView nome, qsizetype de, qsizetype &tamanho,
                                   bool soComMaior) const
{
    qsizetype inicio = 0;
    const Ocorrencias *o = ocorrencias(texto, nome, inicio);
    if (!o)
        return acharFechamentoNoTexto(texto, nome, de, tamanho, soComMaior);
    tamanho = nome.size() + 3;
    const qsizetype fim = inicio + texto.size();
    qsizetype comDoisPontos = -1;
    for (auto it = aPartirDe(o->fechamentos, inicio + std::max<qsizetype>(de, 0));
         it != o->fechamentos.end() && it->fimNome < fim; ++it) {
        if (QStringView(m_arquivo).mid(it->pos + 2, nome.size()) != nome)
            continue;
        const QChar c = m_arquivo[it->fimNome];
        if (c == u'>')
            return it->pos - inicio;
        if (c == u':' && comDoisPontos < 0 && !soComMaior)
            comDoisPontos = it->pos - inicio;
    }
    return comDoisPontos;
}

void TLeitor::acharMarcas(QStringView g, QStringView tag, qsizetype &abre, qsizetype &fecha) const
{
    qsizetype inicio = 0;
    const Ocorrencias *o = ocorrencias(g, tag, inicio);
    if (!o) {
        acharMarcasNoTexto(g, tag, abre, fecha);
        return;
    }
    const qsizetype fim = inicio + g.size();
    // Takes just marks that end in ">". An opening with attributes therefore leaves `abre` at -1,
    // a case that valor handles on its own.
    const auto primeira = [&](const std::vector<Marca> &lista) -> qsizetype {
        for (auto it = aPartirDe(lista, inicio); it != lista.end() && it->fimNome < fim; ++it)
            if (m_arquivo[it->fimNome] == u'>')
                return it->pos - inicio;
        return -1;
    };
    abre = primeira(o->aberturas);
    fecha = primeira(o->fechamentos);
}

void TLeitor::setArquivo(QString texto)
{
    // The marks go before the folded text their keys point into. Base, levels and group are views
    // of the former document, so they are all set anew once m_arquivo has changed.
    m_marcas.clear();
    m_maiusculas.clear();
    m_indexado = false;
    m_arquivo = std::move(texto);
    m_grupoProprio.clear();
    m_base = m_arquivo;
    m_grupo = {};
    for (auto &n : m_niveis)
        n = {};
    m_niveis[0] = m_base;
}

QStringView TLeitor::TextoDoNivel(int nivel) const
{
    if (nivel < 0 || nivel >= Niveis)
        return {};
    return m_niveis[nivel];
}

// Keeps a view, not a copy, so the caller's text must outlive its use here. The deeper levels are
// emptied because they were cut from the former base; m_grupo is left alone, and the readers go on
// with the former group until another is set.
void TLeitor::definirBase(QStringView texto)
{
    m_base = texto;
    m_niveis[0] = texto;
    for (int i = 1; i < Niveis; ++i)
        m_niveis[i] = {};
}

// Level 0 is refused because it belongs to definirBase. The readers use the given text at once,
// without a search.
void TLeitor::definirNivel(int nivel, QStringView texto)
{
    if (nivel < 1 || nivel >= Niveis)
        return;
    m_niveis[nivel] = texto;
    m_grupo = texto;
}

void TLeitor::restaurarBase()
{
    definirBase(m_arquivo);
}

// Occurrences are counted by their closings: for the third, two closings are skipped and the cut
// starts after the second. An `ocorrencia` of 1 or less gives the first group, and too few
// closings give an empty one.
QStringView TLeitor::IsolarGrupo(int nivel, QStringView tag, int ocorrencia, QStringView tagFim)
{
    m_grupo = {};
    if (nivel < 1 || nivel >= Niveis)
        return {};
    m_niveis[0] = m_base;
    const QStringView texto = m_niveis[nivel - 1];
    QStringView nomeFim = aparado(tagFim);
    if (nomeFim.isEmpty())
        nomeFim = aparado(tag);
    qsizetype cursor = 0;
    for (int k = 1; k < ocorrencia; ++k) {
        qsizetype tamanho = 0;
        // Just "</nome>" counts while skipping; the cut itself also accepts "</nome:".
        const qsizetype c = acharFechamento(texto, nomeFim, cursor, tamanho, true);
        if (c < 0)
            return {};
        cursor = c + tamanho;
    }
    return isolarDe(nivel, tag, tagFim, texto, cursor);
}

// Cuts the next group at or after `cursor` and moves `cursor` behind it, so repeated calls walk
// through a list. In "<a>1</a><a>2</a>" the first call finds the closing at 4 and leaves the
// cursor at 8, the second leaves it at 16, the end. `nivel` is not checked here; the caller must
// pass one from 1 to Niveis - 1.
QStringView TLeitor::isolarDe(int nivel, QStringView tag, QStringView tagFim, QStringView texto, qsizetype &cursor)
{
    m_grupo = {};
    tag = aparado(tag);
    QStringView nomeFim = aparado(tagFim);
    if (nomeFim.isEmpty())
        nomeFim = tag;
    if (tag.isEmpty() || cursor >= texto.size()) {
        cursor = texto.size();
        return {};
    }
    // The group ends at the first closing of its name after the previous occurrence.
    qsizetype tamanho = 0;
    const qsizetype c = acharFechamento(texto, nomeFim, cursor, tamanho);
    if (c < 0) {
        cursor = texto.size();
        return {};
    }
    // The opening is sought just between the previous occurrence and this closing, so that of a
    // later group cannot be taken. The cursor has moved on by then, even if no opening is found.
    const QStringView trecho = texto.mid(cursor, c + tamanho - cursor);
    cursor = c + tamanho;
    const qsizetype abre = acharAbertura(trecho, tag);
    if (abre < 0)
        return {};
    QStringView resto = trecho.mid(abre);
    qsizetype t2 = 0;
    const qsizetype c2 = acharFechamento(resto, nomeFim, 0, t2);
    if (c2 < 0)
        return {};
    QStringView grupo = resto.left(c2 + t2);
    while (!grupo.isEmpty() && grupo.back().unicode() <= 32)
        grupo.chop(1);
    // Written on success alone: after a failed search the level still holds its former group,
    // although m_grupo is empty.
    m_niveis[nivel] = grupo;
    m_grupo = grupo;
    return grupo;
}

// In "<cUF>35</cUF>" the opening is at 0 and the closing at 7; the value starts at 0 + 3 + 2 = 5
// and is "35". With `tagParada` the value is dropped when that tag opens before `tag`; if it is
// not in the group, it sets no limit. The result is a view into the group.
QStringView TLeitor::valor(QStringView tag, QStringView tagParada) const
{
    tag = aparado(tag);
    if (tag.isEmpty())
        return {};
    const QStringView g = m_grupo;
    qsizetype p, fecha;
    acharMarcas(g, tag, p, fecha);
    qsizetype e;
    tagParada = aparado(tagParada);
    if (!tagParada.isEmpty()) {
        qsizetype fechaParada;
        acharMarcas(g, tagParada, e, fechaParada);
        if (e < 0)
            e = p;
    } else {
        e = fecha;
    }
    // Positions counted from 1, 0 for absent, as the rule is written.
    if (e + 1 < p + 1 || fecha < 0)
        return {};
    qsizetype inicio;
    if (p >= 0) {
        inicio = p + tag.size() + 2;
    } else {
        // An opening with attributes: the value starts after the last ">" before the closing.
        const qsizetype gt = fecha > 0 ? g.lastIndexOf(u'>', fecha - 1) : -1;
        // Without a ">" before the closing, gt is -1 and the value starts at 0. A closing at 0 is
        // kept out of lastIndexOf, where a start of -1 would mean the end of the text.
        inicio = gt + 1;
    }
    // With a stop tag the test above does not compare the closing with the opening, so the closing
    // may come first; this keeps the length from going negative.
    if (inicio > fecha)
        return {};
    return aparado(g.mid(inicio, fecha - inicio));
}

QString TLeitor::sem(QStringView v) const
{
    if (!m_semCRLF || !v.contains(u"\r\n"))
        return v.toString();
    QString r = v.toString();
    r.remove(QStringLiteral("\r\n"));
    return r;
}

// Always throws. Callers rely on it: they dereference their optional result right after the call.
void TLeitor::conteudoInvalido(QStringView tag, QStringView v) const
{
    throw ErroNFe(QStringLiteral("Tag <%1> com conteúdo inválido. %2").arg(aparado(tag).toString().toUpper(), v));
}

QString TLeitor::valorBruto(QStringView tag, QStringView tagParada)
{
    return sem(valor(tag, tagParada));
}

QString TLeitor::lerTexto(QStringView tag)
{
    const QStringView v = valor(tag, {});
    if (v.isEmpty())
        return {};
    // Line breaks are removed before decoding, so a break that decoding itself produces is kept.
    if (m_semCRLF && v.contains(u"\r\n"))
        return DecodeXMLText(sem(v));
    return DecodeXMLText(v);
}

QString TLeitor::lerBruto(QStringView tag)
{
    QString r = sem(valor(tag, {}));
    r.replace(QChar(u'\0'), u'?');
    return r;
}

int TLeitor::lerInteiro(QStringView tag)
{
    return inteiroDosDigitos(valor(tag, {}));
}

// A missing or unreadable value gives a default Decimal, but one out of range throws instead of
// passing as zero.
Decimal TLeitor::lerDecimal(QStringView tag)
{
    const QStringView v = valor(tag, {});
    if (v.isEmpty())
        return {};
    const NumeroLido n = lerNumeroDecimal(sem(v));
    if (n.estouro)
        throw ErroNFe(QStringLiteral("Tag <%1> com valor fora do limite. %2").arg(aparado(tag).toString().toUpper(), v));
    return n.valido ? n.valor : Decimal();
}

Decimal TLeitor::lerQuantidade(QStringView tag, int item, const QString &descricao)
{
    const QStringView v = valor(tag, {});
    // Checked before lerDecimal so that the error can name the item and its description;
    // lerDecimal then reads the same tag again and applies the range check.
    if (!v.isEmpty() && lerNumeroDecimal(sem(v)).alemDeQuatro)
        throw ErroNFe(msgQuantidadeCasas(item, descricao, sem(v)));
    return lerDecimal(tag);
}

double TLeitor::lerDouble(QStringView tag)
{
    const QStringView v = valor(tag, {});
    if (v.isEmpty())
        return 0;
    return lerNumeroDouble(sem(v)).value_or(0.0);
}

QDateTime TLeitor::lerDataHora(int codigo, QStringView tag)
{
    const QStringView v = valor(tag, {});
    if (v.isEmpty())
        return {};
    // The nfe:: is needed because the member of the same name hides the free function. An absent
    // value gives a null date, while one that is filled in but unreadable throws.
    const auto d = nfe::lerDataHora(codigo, v);
    if (!d)
        conteudoInvalido(tag, v);
    return *d;
}

QTime TLeitor::lerHora(int codigo, QStringView tag)
{
    const QStringView v = valor(tag, {});
    if (v.isEmpty())
        return {};
    const auto h = nfe::lerHora(codigo, v);
    if (!h)
        conteudoInvalido(tag, v);
    return *h;
}

QVariant TLeitor::LerValorTipado(int codigo, QStringView tag, QStringView tagParada)
{
    const QStringView v = valor(tag, tagParada);
    // Tested before the empty value, so a code out of range throws even when the tag is absent.
    if (codigo > 14 || codigo < 0)
        conteudoInvalido(tag, v);
    // For the codes that are not text, dates and times included, an absent value is the integer 0,
    // not a null date.
    if (v.isEmpty())
        return (codigo == tcStr || codigo == tcEsp) ? QVariant(QString()) : QVariant(0);
    switch (codigo) {
    case tcStr:
        return DecodeXMLText(sem(v));
    case tcEsp: {
        QString r = sem(v);
        r.replace(QChar(u'\0'), u'?');
        return r;
    }
    case tcInt:
        return inteiroDosDigitos(v);
    case tcHor:
    case tcHorCFe: {
        const auto h = nfe::lerHora(codigo, v);
        if (!h)
            conteudoInvalido(tag, v);
        return *h;
    }
    case tcDat:
    case tcDatHor:
    case tcDatCFe:
    case tcDatVcto:
    case tcDatHorCFe: {
        const auto d = nfe::lerDataHora(codigo, v);
        if (!d)
            conteudoInvalido(tag, v);
        return *d;
    }
    default:
        return lerNumeroDouble(sem(v)).value_or(0.0);
    }
}

// Searches the group as plain text, with exact case. For versao in <infNFe versao="4.00"> it finds
// "versao=" at 8, takes the quote that follows as the delimiter and reads 4 characters up to the
// next one, "4.00".
QString TLeitor::LerValorAtributo(QStringView atributo, QStringView tag)
{
    atributo = aparado(atributo);
    if (atributo.isEmpty())
        return {};
    tag = aparado(tag);
    const QStringView g = m_grupo;
    const qsizetype p = tag.isEmpty() ? -1 : g.indexOf(tag);
    QString procurado = atributo.toString();
    qsizetype achou;
    if (atributo.endsWith(u'=')) {
        achou = g.indexOf(procurado);
    } else {
        procurado = juntar(atributo, u"=");
        achou = g.indexOf(procurado);
        if (achou < 0) {
            // Covers a blank before the equals sign; the "=" then stays in the rest and is passed
            // over on the way to the first quote.
            procurado = juntar(atributo, u" ");
            achou = g.indexOf(procurado);
        }
    }
    // An attribute found before the tag's name belongs to something earlier, so the search is
    // repeated from the tag on.
    if (p >= 0 && achou >= 0 && achou < p)
        achou = g.indexOf(procurado, p);
    if (achou < 0)
        return {};
    const QStringView resto = aparado(g.mid(achou + procurado.size()));
    const qsizetype aspa = resto.indexOf(u'\'');
    const qsizetype dupla = resto.indexOf(u'"');
    QChar q;
    // Whichever quote comes first delimits the value, so the other kind may appear inside it.
    if (aspa >= 0 && (dupla < 0 || aspa < dupla))
        q = u'\'';
    else if (dupla >= 0)
        q = u'"';
    else
        return {};
    const QStringView depois = aparado(resto.mid(resto.indexOf(q) + 1));
    const qsizetype fim = depois.indexOf(q);
    // An empty value and a missing closing quote both give an empty result.
    if (fim <= 0)
        return {};
    return DecodeXMLText(depois.left(fim));
}

QString TLeitor::LerCNPJCPF()
{
    QString r = lerTexto(u"CNPJ");
    // A CNPJ tag that is present but blank counts as absent, so CPF is still read.
    if (aparado(r).isEmpty())
        r = lerTexto(u"CPF");
    return r;
}

} // namespace nfe
