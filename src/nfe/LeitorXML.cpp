/*
 * Reads values out of NF-e XML by searching the text for tag marks, without building a tree.
 * setArquivo sets the base text, IsolarGrupo cuts a group out of the level above and makes it
 * current, and the read methods then look a tag up in that current group. Levels and group are
 * views into stored text, or into text handed in by the caller, which must stay alive and
 * unchanged while they are in use. A missing tag reads as empty or zero, while a date or time that
 * cannot be converted throws.
 */
#include "nfe/LeitorXML.h"

#include "nfe/TextoNFe.h"

namespace nfe {

namespace {

// Folds a to z alone; an accented letter matches just itself.
inline char16_t maiuscula(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
}

// The first "<tag>" and the first "</tag>" of g, ignoring the case of ASCII letters; -1 when absent.
// One pass over g for both.
void acharMarcas(QStringView g, QStringView tag, qsizetype &abre, qsizetype &fecha)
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
        if (eFechamento ? fecha >= 0 : abre >= 0)
            continue;
        if (eFechamento)
            ++j;
        // Leaves room for the name and the character after it, which keeps the reads at j + k and
        // j + t in range.
        if (j + t >= n)
            continue;
        bool igual = true;
        for (qsizetype k = 0; k < t; ++k) {
            if (maiuscula(d[j + k]) != maiuscula(nome[k])) {
                igual = false;
                break;
            }
        }
        // The name must be followed at once by ">", so det does not match detPag, and an opening
        // with attributes does not count here.
        if (!igual || d[j + t] != u'>')
            continue;
        (eFechamento ? fecha : abre) = i;
        if (abre >= 0 && fecha >= 0)
            return;
    }
}

// "<tag>" in g, ignoring the case of ASCII letters; -1 when absent.
qsizetype acharAberturaSemCaixa(QStringView g, QStringView tag)
{
    qsizetype abre, fecha;
    acharMarcas(g, tag, abre, fecha);
    return abre;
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
qsizetype acharAbertura(QStringView texto, QStringView tag)
{
    const QString abre = juntar(u"<", tag);
    qsizetype comBranco = -1, comDoisPontos = -1;
    // A plain "<tag>" wins even when a form with attributes comes earlier. A longer name, such as
    // detPag when looking for det, fits none of the three forms and is passed over. Case matters
    // here, unlike in acharMarcas.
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

// The first "</nome>" of texto from `de`, else its first "</nome:", in one pass; -1 when neither.
qsizetype acharFechamento(QStringView texto, QStringView nome, qsizetype de, qsizetype &tamanho)
{
    const QString abre = juntar(u"</", nome);
    qsizetype comDoisPontos = -1;
    for (qsizetype i = texto.indexOf(abre, de); i >= 0; i = texto.indexOf(abre, i + 1)) {
        const qsizetype depois = i + abre.size();
        if (depois >= texto.size())
            break;
        if (texto[depois] == u'>') {
            tamanho = abre.size() + 1;
            return i;
        }
        if (texto[depois] == u':' && comDoisPontos < 0)
            comDoisPontos = i;
    }
    tamanho = abre.size() + 1;
    return comDoisPontos;
}


// Signs, points and letters are dropped; what is left converts with 0 as the fallback.
int inteiroDosDigitos(QStringView v)
{
    qint64 n = 0;
    int digitos = 0;
    for (QChar c : v) {
        if (c < u'0' || c > u'9')
            continue;
        // Leading zeros do not count as digits, so 00042 has two. Giving up past ten digits keeps
        // n far from overflowing.
        if (digitos > 0 || c != u'0')
            ++digitos;
        if (digitos > 10)
            return 0;
        n = n * 10 + (c.unicode() - u'0');
    }
    // 3000000000 passes the ten-digit test but exceeds an int and gives 0. As points are dropped,
    // 12.50 reads as 1250.
    return n > INT32_MAX ? 0 : int(n);
}

} // namespace

void TLeitor::setArquivo(QString texto)
{
    m_arquivo = std::move(texto);
    // Whatever pointed into the previous text is reset from here on, or it would dangle.
    m_grupoProprio.clear();
    m_base = m_arquivo;
    m_grupo = {};
    for (auto &n : m_niveis)
        n = {};
    m_niveis[0] = m_base;
}

void TLeitor::setGrupoTexto(QString grupo)
{
    // The group is a view and needs stored text behind it, so the reader holds this string itself.
    // The levels are not touched.
    m_grupoProprio = std::move(grupo);
    m_grupo = m_grupoProprio;
}

QStringView TLeitor::TextoDoNivel(int nivel) const
{
    if (nivel < 0 || nivel >= Niveis)
        return {};
    return m_niveis[nivel];
}

void TLeitor::definirBase(QStringView texto)
{
    m_base = texto;
    // Level 0 follows the base, and the deeper levels, which may point into the previous one, are
    // emptied. m_grupo is left as it is, so reads continue in the old group until another is set.
    m_niveis[0] = texto;
    for (int i = 1; i < Niveis; ++i)
        m_niveis[i] = {};
}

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

QStringView TLeitor::IsolarGrupo(int nivel, QStringView tag, int ocorrencia, QStringView tagFim)
{
    m_grupo = {};
    if (nivel < 1 || nivel >= Niveis)
        return {};
    m_niveis[0] = m_base;
    // The search is confined to the level above, so a parent must be isolated before its children,
    // and the children again once the parent moves to another occurrence.
    const QStringView texto = m_niveis[nivel - 1];
    QStringView nomeFim = aparado(tagFim);
    if (nomeFim.isEmpty())
        nomeFim = aparado(tag);
    const QString fechamento = juntar(u"</", nomeFim, u">");
    qsizetype cursor = 0;
    // Passes ocorrencia - 1 closings: for 3 the cursor stands after the second and isolarDe takes
    // the next. With too few closings the result is empty and m_niveis[nivel] keeps its earlier
    // text.
    for (int k = 1; k < ocorrencia; ++k) {
        const qsizetype c = texto.indexOf(fechamento, cursor);
        if (c < 0)
            return {};
        cursor = c + fechamento.size();
    }
    return isolarDe(nivel, tag, tagFim, texto, cursor);
}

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
    // Ends at the closing just found, so the opening of the next occurrence cannot be taken for
    // this one.
    const QStringView trecho = texto.mid(cursor, c + tamanho - cursor);
    // Moved on before the opening is looked for, so repeated calls advance even when this stretch
    // has none. In "<det>a</det><det>b</det>" the cursor goes from 0 to 12 to 24.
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
    m_niveis[nivel] = grupo;
    m_grupo = grupo;
    return grupo;
}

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
        // With a stop tag, the tag must open no later than the stop tag does; a stop tag that is
        // absent sets no limit.
        e = acharAberturaSemCaixa(g, tagParada);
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
        // In "<vNF>10</vNF>" the marks are at 0 and 7, so the value starts at 0 + 3 + 2 = 5 and
        // has 7 - 5 = 2 characters.
        inicio = p + tag.size() + 2;
    } else {
        // An opening with attributes: the value starts after the last ">" before the closing.
        const qsizetype gt = fecha > 0 ? g.lastIndexOf(u'>', fecha - 1) : -1;
        inicio = gt + 1;
    }
    // With a stop tag the order of opening and closing has not been tested yet; a closing that
    // comes first ends up here.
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

Decimal TLeitor::lerDecimal(QStringView tag)
{
    const QStringView v = valor(tag, {});
    if (v.isEmpty())
        return {};
    const NumeroLido n = lerNumeroDecimal(sem(v));
    // A number that does not fit throws, while text that is no number reads as zero.
    if (n.estouro)
        throw ErroNFe(QStringLiteral("Tag <%1> com valor fora do limite. %2").arg(aparado(tag).toString().toUpper(), v));
    return n.valido ? n.valor : Decimal();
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
    // The nfe:: prefix is needed because this member hides the function of the same name.
    // conteudoInvalido throws, so the dereference below is reached just when there is a value.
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
    // A code outside 0 to 14 throws even when the tag is absent, because this test comes before
    // the empty check.
    if (codigo > 14 || codigo < 0)
        conteudoInvalido(tag, v);
    // Dates and times also come back as the integer 0 when empty, so a caller must not count on a
    // QDateTime.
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
        // Second try, for a blank between the name and "=".
        if (achou < 0) {
            procurado = juntar(atributo, u" ");
            achou = g.indexOf(procurado);
        }
    }
    // A match before the tag belongs to something earlier in the group, so the search starts again
    // at the tag. A tag that is not found sets no limit.
    if (p >= 0 && achou >= 0 && achou < p)
        achou = g.indexOf(procurado, p);
    if (achou < 0)
        return {};
    const QStringView resto = aparado(g.mid(achou + procurado.size()));
    const qsizetype aspa = resto.indexOf(u'\'');
    const qsizetype dupla = resto.indexOf(u'"');
    QChar q;
    // The quote that comes first is the delimiter, so the other kind may occur inside the value.
    if (aspa >= 0 && (dupla < 0 || aspa < dupla))
        q = u'\'';
    else if (dupla >= 0)
        q = u'"';
    else
        return {};
    const QStringView depois = aparado(resto.mid(resto.indexOf(q) + 1));
    const qsizetype fim = depois.indexOf(q);
    if (fim <= 0)
        return {};
    return DecodeXMLText(depois.left(fim));
}

QString TLeitor::LerCNPJCPF()
{
    // CPF is tried when CNPJ is missing or blank. Both are read from the current group, which must
    // be set first.
    QString r = lerTexto(u"CNPJ");
    if (aparado(r).isEmpty())
        r = lerTexto(u"CPF");
    return r;
}

} // namespace nfe
