/*
 * Reads the "|"-separated TXT form of an NF-e into the TNFe the object holds. CarregarTexto fills
 * ConteudoArquivo; LerNotaTXT checks the header and line A, picks the field tables (m_layout, and
 * m_layoutW02 for W02) and passes the lines in file order to LerLinhaRegistro. That sets the
 * current-record state (Registro, ID, m_separadores, m_quantidade, m_idCampos), which valor and
 * the typed readers built on it use, and calls the record's handler. Detail records attach to the
 * last item, volume or payment read, so the order of lines matters. conferirNota then compares
 * items and totals; bad content raises ErroNFe and NFe keeps what was already stored.
 */
#include "nfe/regras/NFeRTXT.h"

#include "nfe/regras/LeitorXML.h"
#include "nfe/regras/TextoNFe.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

namespace nfe {

namespace {

constexpr char16_t marcaInicio = u'\u00A7'; // "§": start of a prepared line

// The conversion's ok flag is dropped on purpose of the call: a code the function does not know
// raises nothing here, and the record takes the value the function returned for it.
template <class F>
auto converter(F f, QStringView texto)
{
    bool ok = false;
    return f(ok, texto);
}

using Tratador = void (TNFeRTXT::*)();

// Whether a text is `tamanho` digits 0-9.
bool temDigitos(QStringView t, qsizetype tamanho)
{
    // The length is tested first, so an empty text passes only for a `tamanho` of 0, and a
    // 43-digit key fails without a look at its digits.
    if (t.size() != tamanho)
        return false;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

// The comparison is case-sensitive. The last test accepts the word after some other text on the
// line, but then it needs the "|" right behind it.
bool TNFeRTXT::EhCabecalhoTXT(QStringView l)
{
    return l.startsWith(u"NOTAFISCAL") || l.startsWith(u"NOTA FISCAL") || l.contains(u"NOTAFISCAL|");
}

// Goes from the surest sign to the weakest: a byte order mark decides at once, then the bytes must
// be valid UTF-8 as a whole, and what is left is taken as Windows-1252. Nearly any bytes can be
// read as Windows-1252, so trying it earlier would turn the two UTF-8 bytes of "ç" into two wrong
// characters.
QString TNFeRTXT::DecodificarBytes(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.sliced(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder d(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        // The two bytes of the mark are cut off before decoding, so the first line starts with its
        // own text and the header test can match its beginning.
        QString r = d.decode(bytes.sliced(2));
        limitarAWindows1252(r);
        return r;
    }
    // Stateless makes a sequence cut off at the end count as an error instead of being kept for a
    // next call, so a Windows-1252 file that ends in a lone accented letter still falls through to
    // the last line.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString r = utf8.decode(bytes);
    if (!utf8.hasError()) {
        limitarAWindows1252(r);
        return r;
    }
    return deWindows1252(bytes);
}

// Splits at CR LF, at LF alone and at CR alone, and drops the breaks. "A\r\nB\r" gives "A" and
// "B"; two breaks in a row give an empty line, which LerNotaTXT removes later.
QStringList TNFeRTXT::Linhas(QStringView texto)
{
    QStringList r;
    qsizetype inicio = 0;
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texto[i];
        if (c == u'\r' || c == u'\n') {
            r << texto.mid(inicio, i - inicio).toString();
            // CR LF is one break: without the skip, the LF would end a second, empty line.
            if (c == u'\r' && i + 1 < n && texto[i + 1] == u'\n')
                ++i;
            inicio = i + 1;
        }
    }
    // Adds a last line that has no break after it. When the text ends in a break, inicio equals n
    // and no empty line is added.
    if (inicio < n)
        r << texto.mid(inicio).toString();
    return r;
}

// False means the path is not an existing file; a file that exists but can't be opened raises
// instead. A true result only says the lines are loaded: LerNotaTXT still has to be called to read
// them.
bool TNFeRTXT::AbrirArquivoTXT(const QString &arquivo)
{
    if (!QFileInfo(arquivo).isFile())
        return false;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw ErroNFe(QStringLiteral("Não consegui ler o arquivo %1: %2").arg(arquivo, f.errorString()));
    CarregarTexto(DecodificarBytes(f.readAll()));
    return true;
}

void TNFeRTXT::CarregarTexto(QStringView texto)
{
    ConteudoArquivo = Linhas(texto);
}

// Gives the part before the first "|" in capitals, so "w02|1|2" is "W02". A line with no "|" is
// taken whole as the id.
QString TNFeRTXT::IdDaLinha(QStringView linha)
{
    const qsizetype fim = linha.indexOf(u'|');
    return maiusculasAscii(fim < 0 ? linha : linha.left(fim));
}

// The count is what chooses among the forms of a record in the layout tables. "I|a|b" has 2
// separators and 2 fields; "I|a|b|" has 3, less the closing one, so 2 as well. An empty last field
// therefore counts only when a closing "|" follows it.
int TNFeRTXT::QuantidadeDeCampos(QStringView linha)
{
    // The fields follow the id, each after a "|"; a closing "|" after the last one is optional.
    const qsizetype separadores = linha.count(u'|');
    return int(separadores - (linha.endsWith(u'|') ? 1 : 0));
}

// False means the text is empty or does not begin with the header; from there on, trouble raises
// ErroNFe. The lines are changed in place, so a second call needs CarregarTexto first: line A
// would begin with "§" and no longer be found. Items are appended to NFe.Det, which is not emptied
// here.
bool TNFeRTXT::LerNotaTXT()
{
    // Blank lines before the header, between records and at the end carry nothing.
    ConteudoArquivo.removeIf(LinhaEmBranco);
    if (ConteudoArquivo.isEmpty())
        return false;
    if (!EhCabecalhoTXT(ConteudoArquivo.first()))
        return false;
    const QString semLinhaA = QStringLiteral("O arquivo TXT da nota não tem a linha A depois do cabeçalho.");
    if (ConteudoArquivo.size() < 2)
        throw ErroNFe(semLinhaA);
    const QString &linhaA = ConteudoArquivo[1];
    const qsizetype fimId = linhaA.indexOf(u'|');
    if (fimId < 0 || IdDaLinha(linhaA) != u"A")
        throw ErroNFe(semLinhaA);
    // The version is a number: "4" and "4.0" are 4.00, "3.1" is 3.10.
    const qsizetype fimVersao = linhaA.indexOf(u'|', fimId + 1);
    // In "A|4.00|NFe..." fimId is 1 and fimVersao is 6, so 4 characters are taken from place 2:
    // "4.00". When no second "|" follows, the -1 takes the rest of the line, and the Id is left
    // empty below.
    const QString versao = linhaA.mid(fimId + 1, fimVersao < 0 ? -1 : fimVersao - fimId - 1);
    m_layout = LayoutTXT::daNumeroDeVersao(versao, &m_versao);
    if (!m_layout)
        throw ErroNFe(QStringLiteral("Versão do leiaute TXT não suportada: ") + versao);
    // W02 starts with the same table as the other records; escolherFormas may give it another.
    // Layouts before 3.10 skip that choice and keep this one.
    m_layoutW02 = m_layout;
    if (!antes310())
        escolherFormas();
    // Uses the view of line A while it is still unprepared; the loop that follows rewrites that
    // same string.
    NFe.infNFe.Id = fimVersao < 0 ? QString() : IdDaLinhaA(QStringView(linhaA).mid(fimVersao + 1));
    // "I|a|b" becomes "§I|a|b|". The added "|" closes the last field, because valor finds a field
    // only between two separators.
    for (QString &l : ConteudoArquivo)
        l = QChar(marcaInicio) + l + u'|';
    NFe.infNFe.setVersao(lerNumeroDouble(m_versao).value_or(0));
    // What conferirNota relies on is cleared for each note, or the items and W02 of an earlier
    // reading would count in this one. In m_cfopInvalido, -1 means that no bad CFOP was seen.
    m_itensComProduto = 0;
    m_entraNoTotal.clear();
    m_servico.clear();
    m_cfopInvalido = -1;
    m_leuW02 = false;
    // Starts after the header. Line A goes through as well, but it has no handler, so nothing it
    // gave above is changed.
    for (qsizetype i = 1; i < ConteudoArquivo.size(); ++i)
        LerLinhaRegistro(ConteudoArquivo[i]);
    // Comes after the last line because W02 can only be compared once the items and their ISSQN
    // records are in.
    conferirNota();
    return true;
}

// The result has the "NFe" prefix also when the file wrote "NFCe" or only the digits. Blanks
// around the key and after the prefix are cut. A key with 43 digits, or with a letter in it, gives
// an empty Id and no error.
QString TNFeRTXT::IdDaLinhaA(QStringView identificador)
{
    // "NFe" or "NFCe" and the 44-digit key, or the key alone; anything else is no key.
    QStringView t = identificador;
    if (const qsizetype fim = t.indexOf(u'|'); fim >= 0)
        t = t.left(fim);
    t = aparado(t);
    if (t.startsWith(u"NFCe", Qt::CaseInsensitive))
        t = aparado(t.mid(4));
    else if (t.startsWith(u"NFe", Qt::CaseInsensitive))
        t = aparado(t.mid(3));
    return temDigitos(t, 44) ? QStringLiteral("NFe") + t.toString() : QString();
}

bool TNFeRTXT::LinhaEmBranco(QStringView linha)
{
    return aparado(linha).isEmpty();
}

namespace {

// Field `posicao` (1-based) of a record line as the file has it, leading blanks removed.
QStringView campoDaLinha(QStringView linha, int posicao)
{
    // Position 0 is how the layout table says that it does not list a field. The caller then gets
    // an empty text, just as for a field past the end of the line.
    if (posicao <= 0)
        return {};
    qsizetype inicio = -1;
    // Each turn moves to the next separator. For position 2 of "I|a|b" the separators are found at
    // 1 and 3, so the value starts at 4 and, with no "|" after it, runs to the end: "b".
    for (int k = 0; k < posicao; ++k) {
        inicio = linha.indexOf(u'|', inicio + 1);
        if (inicio < 0)
            return {};
    }
    const qsizetype fim = linha.indexOf(u'|', inicio + 1);
    QStringView v = linha.mid(inicio + 1, fim < 0 ? -1 : fim - inicio - 1);
    // Only leading blanks go, as in valor. Trailing ones stay, so callers that compare or convert
    // the text trim it themselves.
    while (!v.isEmpty() && v.front() == u' ')
        v = v.mid(1);
    return v;
}

bool cfopValido(QStringView cfop)
{
    // A field the table does not list reads empty and fails here, which is how a table without a
    // CFOP at that place is turned down in escolherFormas.
    return temDigitos(aparado(cfop), 4);
}

// A money value in cents (halves away from zero), as the national validation compares totals.
std::int64_t centavos(Decimal d)
{
    // bruto() counts ten-thousandths, so 1.2350 is 12350: divided by 100 that is 123, rest 50, and
    // the rest raises it to 124 cents. For -1.2350 the rest is -50 and the result -124, since %
    // keeps the sign of the dividend.
    const std::int64_t b = d.bruto();
    std::int64_t q = b / 100;
    const std::int64_t r = b % 100;
    if (r >= 50)
        ++q;
    else if (r <= -50)
        --q;
    return q;
}

// The same of a field's text; no value for a text that is not a number.
std::optional<std::int64_t> centavos(QStringView texto)
{
    // The "0" in front makes an empty field 0 and turns "-5" into "0-5", which is no number.
    // decimal() does the same, so the choice of table and the later reading judge a value alike.
    const NumeroLido n = lerNumeroDecimal(QString(u'0' + aparado(texto).toString()));
    if (!n.valido || n.estouro)
        return std::nullopt;
    return centavos(n.valor);
}

} // namespace

namespace {

// An I record and whether its item is a service (an ISSQN group, U, before the next item).
struct LinhaItem {
    // A view into a string of ConteudoArquivo: it holds only while that string is unchanged, so a
    // LinhaItem must not outlive escolherFormas, after which the lines are rewritten.
    QStringView linha;
    bool servico = false;
};

// The items' vProd that enter the total (indTot 1, or none where the layout has none), in cents,
// as the table `t` reads them, the services' left out unless `comServicos`; no value when one is
// not a number.
std::optional<std::int64_t> somaDosItens(const std::vector<LinhaItem> &itens, const LayoutTXT &t, bool comServicos)
{
    std::int64_t soma = 0;
    for (const LinhaItem &item : itens) {
        if (item.servico && !comServicos)
            continue;
        const QStringView l = item.linha;
        const int n = TNFeRTXT::QuantidadeDeCampos(l);
        const QStringView indTot = aparado(campoDaLinha(l, t.posicao(u"I", u"indTot", n)));
        if (!indTot.isEmpty() && indTot != u"1")
            continue;
        // Each value is rounded to cents before it is added, as in conferirNota: two items of
        // 10.005 give 1001 + 1001 = 2002 cents, not 2001. The two places must round alike, or a
        // table chosen here could be refused there.
        const auto v = centavos(campoDaLinha(l, t.posicao(u"I", u"vProd", n)));
        if (!v || __builtin_add_overflow(soma, *v, &soma))
            return std::nullopt;
    }
    return soma;
}

// How well W02 read by the table `t` agrees: -1 when its vProd is not the items' sum; else more
// when vNF is what its parts make, and more when the form holds the record's fields.
int concordancia(QStringView w02, const LayoutTXT &t, std::int64_t soma)
{
    const int n = TNFeRTXT::QuantidadeDeCampos(w02);
    auto valor = [&](const char16_t *nome) { return centavos(campoDaLinha(w02, t.posicao(u"W02", nome, n))); };
    const auto vProd = valor(u"vProd");
    // The position is tested too, because an unlisted vProd reads as 0 and would agree with items
    // that add up to zero. A vProd that is not a number has no value and differs from any sum.
    if (t.posicao(u"W02", u"vProd", n) == 0 || vProd != soma)
        return -1;
    int pontos = 0;
    std::int64_t esperado = *vProd;
    bool legivel = true;
    // A part the table does not list adds 0. One that can't be read as a number costs only the
    // points for vNF; it does not rule the table out.
    for (const char16_t *parte : {u"vST", u"vFCPST", u"vFrete", u"vSeg", u"vOutro", u"vII", u"vIPI", u"vIPIDevol"}) {
        const auto v = valor(parte);
        legivel = legivel && v;
        esperado += v.value_or(0);
    }
    const auto vDesc = valor(u"vDesc"), vICMSDeson = valor(u"vICMSDeson"), vNF = valor(u"vNF");
    if (legivel && vDesc && vICMSDeson && vNF && t.posicao(u"W02", u"vNF", n) > 0) {
        // With vProd 100.00, vFrete 5.00 and vDesc 2.00 the expected vNF is 103.00. If vICMSDeson
        // is 3.00, then 100.00 is accepted as well.
        esperado -= *vDesc;
        // The relieved ICMS is taken off vNF, or not, as the operation says.
        if (*vNF == esperado || *vNF == esperado - *vICMSDeson)
            pontos += 4;
    }
    // A form with as many fields as the record earns 2 + 1, a longer one 2, a shorter one nothing.
    // The 4 points of a matching vNF outweigh those 3, so the amounts decide before the field
    // count does.
    const int campos = t.quantidadeDaForma(u"W02", n);
    if (campos >= n)
        pontos += 2;
    if (campos == n)
        pontos += 1;
    return pontos;
}

} // namespace

void TNFeRTXT::escolherFormas()
{
    // Which table the file follows is seen where its I records hold their CFOP, the layout's own
    // table first; and W02, which some programs write with another list, by its totals: its vProd
    // is the items' sum. When no table fits, the layout's reads the file and the checks after the
    // reading refuse it.
    std::vector<LinhaItem> itens;
    // Of several W02 records only the last is compared below, which is also the one whose values
    // stay in NFe, since each W02 overwrites the one before.
    std::vector<QStringView> totais;
    for (qsizetype i = 2; i < ConteudoArquivo.size(); ++i) {
        const QString id = IdDaLinha(ConteudoArquivo[i]);
        if (id == u"I")
            itens.push_back({ConteudoArquivo[i]});
        else if (id == u"U" && !itens.empty())
            itens.back().servico = true;
        else if (id == u"W02")
            totais.push_back(ConteudoArquivo[i]);
    }
    const LayoutTXT *primeira = nullptr;
    for (const LayoutTXT *f : LayoutTXT::familias(m_versao)) {
        bool serve = true;
        for (const LinhaItem &item : itens)
            serve = serve && cfopValido(campoDaLinha(item.linha, f->posicao(u"I", u"CFOP", QuantidadeDeCampos(item.linha))));
        if (!serve)
            continue;
        if (!primeira)
            primeira = f;
        // Without items or without a W02 there are no totals to tell the tables apart, so the
        // first that fits is used.
        if (itens.empty() || totais.empty())
            break;
        // W02's vProd is the goods' (the layout's rule); some programs add the services in.
        const auto soma = somaDosItens(itens, *f, false);
        const auto somaComServicos = somaDosItens(itens, *f, true);
        // A vProd that is not a number suggests another table's places, so the next table is tried
        // instead of raising here. The check is also needed before the sums are dereferenced in
        // concorda.
        if (!soma || !somaComServicos)
            continue;
        const auto concorda = [&](const LayoutTXT &w) {
            return std::max(concordancia(totais.back(), w, *soma), concordancia(totais.back(), w, *somaComServicos));
        };
        // The table's own W02 first, then every list W02 is written with.
        const LayoutTXT *melhor = nullptr;
        // May be -1, when the table's own W02 gives a vProd that is not the items' sum. Then
        // melhor stays null and any list with 0 points or more wins over it.
        int pontos = concorda(*f);
        if (pontos >= 0)
            melhor = f;
        // Only a higher score replaces the choice, so on a tie the table's own W02 stays, and
        // after it the earlier list in formasW02().
        for (const LayoutTXT &w : LayoutTXT::formasW02())
            if (const int p = concorda(w); p > pontos) {
                // The address is kept in m_layoutW02 after this method ends, so the lists
                // formasW02() gives must live as long as the reader uses them.
                melhor = &w;
                pontos = p;
            }
        if (melhor) {
            // The two tables are set together because the W02 list was judged by the sum of the
            // items as read with f. The first pair that agrees ends the search, so the order of
            // familias matters.
            m_layout = f;
            m_layoutW02 = melhor;
            return;
        }
    }
    // When no table fitted at all, m_layout keeps what LerNotaTXT set from the version.
    if (primeira)
        m_layout = primeira;
    m_layoutW02 = m_layout;
}

void TNFeRTXT::conferirNota()
{
    // A record read at another layout's places is caught by what it means: every item's CFOP has
    // four digits, and W02's vProd is the sum of the items' vProd that enter the total.
    if (m_cfopInvalido >= 0) {
        // m_cfopInvalido is the index of the first such item in NFe.Det, while the message shows
        // its nItem, which counts from 1.
        const auto &p = NFe.Det[m_cfopInvalido].Prod;
        throw ErroNFe(QStringLiteral("O CFOP do item %1 no registro I não tem quatro dígitos: \"%2\"")
                          .arg(QString::number(p.nItem), p.CFOP));
    }
    if (!m_leuW02 || m_itensComProduto == 0)
        return;
    // vProd is the goods' sum: a service item (ISSQN) is left out, or counted in by some programs.
    std::int64_t soma = 0, somaComServicos = 0;
    bool confere = true;
    for (int i = 0; i < NFe.Det.Count() && std::size_t(i) < m_entraNoTotal.size(); ++i)
        if (m_entraNoTotal[std::size_t(i)]) {
            const std::int64_t v = centavos(NFe.Det[i].Prod.vProd);
            const bool servico = std::size_t(i) < m_servico.size() && m_servico[std::size_t(i)];
            // With goods of 100.00 and a service of 50.00, soma ends at 10000 and somaComServicos
            // at 15000 cents, so a vProd of 100.00 or 150.00 passes and 120.00 raises. An overflow
            // makes confere false and is reported like a difference.
            confere = confere && !__builtin_add_overflow(somaComServicos, v, &somaComServicos)
                      && (servico || !__builtin_add_overflow(soma, v, &soma));
        }
    const std::int64_t vProd = centavos(NFe.Total.ICMSTot.vProd);
    confere = confere && (vProd == soma || vProd == somaComServicos);
    if (!confere)
        throw ErroNFe(QStringLiteral("Os totais do registro W02 não conferem com os itens da nota"));
}

// Makes one line the current record and runs its handler. A line whose id is not in the table is
// passed over without an error, which lets through records this reader does not store.
void TNFeRTXT::LerLinhaRegistro(const QString &linha)
{
    // Built on the first call and shared afterwards. Keys must be in capitals, because ID is. Many
    // handlers end in a plain else that takes the last id of their group, so an id added to a list
    // here needs its own branch there, or it will be read as that last record.
    static const QHash<QString, Tratador> tratadores = [] {
        QHash<QString, Tratador> t;
        auto por = [&t](std::initializer_list<const char16_t *> ids, Tratador f) {
            for (const char16_t *id : ids)
                t.insert(QString::fromUtf16(id), f);
        };
        por({u"B"}, &TNFeRTXT::registroIde);
        por({u"B13", u"BA02", u"B14", u"BA03", u"B20A", u"BA10", u"B20D", u"BA13", u"B20E", u"BA14", u"B20I", u"B20J", u"BA20"},
            &TNFeRTXT::registroNFref);
        por({u"C", u"C02", u"C02A", u"C05", u"D"}, &TNFeRTXT::registroEmit);
        por({u"F", u"F02", u"F02A", u"F02B", u"G", u"G02", u"G02A", u"G02B"}, &TNFeRTXT::registroLocal);
        por({u"E", u"E02", u"E03", u"E03A", u"E05", u"GA02", u"GA03"}, &TNFeRTXT::registroDest);
        por({u"W02", u"W04C", u"W04E", u"W04G", u"W17", u"W23"}, &TNFeRTXT::registroTotal);
        por({u"X", u"X03", u"X04", u"X05", u"X11", u"X18", u"X22", u"X25A", u"X25B", u"X26", u"X33"}, &TNFeRTXT::registroTransp);
        por({u"Y02", u"Y07", u"YA01", u"YA04", u"YA", u"YA09"}, &TNFeRTXT::registroCobrPag);
        por({u"Z", u"Z04", u"Z07", u"Z10", u"ZA", u"ZB", u"ZC", u"ZC04", u"ZC10", u"ZD01", u"ZD07"}, &TNFeRTXT::registroInfAdic);
        por({u"H"}, &TNFeRTXT::registroItem);
        por({u"I", u"I05A", u"I05C", u"LB", u"I18", u"I25", u"I50", u"I52", u"I80", u"J", u"JA", u"K", u"L", u"L01", u"LA",
             u"L105", u"LA07", u"LA11", u"L109", u"L114", u"L117"},
            &TNFeRTXT::registroProdDetalhe);
        por({u"N02", u"N02A", u"N03", u"N03A", u"N04", u"N05", u"N06", u"N07", u"N07A", u"N08", u"N08A", u"N09", u"N10", u"N10A", u"N10B", u"N10C", u"N10D", u"N10E",
             u"N10F", u"N10G", u"N10H"},
            &TNFeRTXT::registroICMS);
        por({u"M", u"NA", u"O", u"O07", u"O08", u"O10", u"O11", u"P", u"Q02", u"Q03", u"Q04", u"Q05", u"Q07", u"Q10", u"R",
             u"R02", u"R04", u"S02", u"S03", u"S04", u"S05", u"S07", u"S09", u"T", u"T02", u"T04", u"U", u"UA", u"UA3"},
            &TNFeRTXT::registroImposto);
        return t;
    }();

    Registro = linha;
    // Holds the place of each "|" in Registro, the appended one included, so field k lies between
    // entries k - 1 and k.
    m_separadores.clear();
    for (qsizetype i = 0; i < Registro.size(); ++i)
        if (Registro[i] == u'|')
            m_separadores.push_back(i);
    // A line without the "§" is accepted too, but then its last field is found by valor only if
    // the line itself ends in "|".
    const qsizetype inicio = (!Registro.isEmpty() && Registro[0] == QChar(marcaInicio)) ? 1 : 0;
    const qsizetype fim = m_separadores.empty() ? Registro.size() : m_separadores.front();
    ID = maiusculasAscii(QStringView(Registro).mid(inicio, fim - inicio));
    // The line as the file had it: a prepared line carries "§" in front and one "|" appended.
    QStringView original(Registro);
    if (inicio == 1 && original.endsWith(u'|'))
        original = original.mid(1, original.size() - 2);
    // Counted on the line without the additions: "I|a|b|" is prepared as "§I|a|b||", which would
    // count 3 fields instead of 2 and could select another form of the record.
    m_quantidade = QuantidadeDeCampos(original);
    // The id whose field list valor looks in. It must be set again for each record, because
    // registroICMS may point it to another record's list.
    m_idCampos = ID;
    // A line that begins with "|" has no id and is passed over.
    if (ID.isEmpty())
        return;
    const auto t = tratadores.constFind(ID);
    if (t != tratadores.constEnd())
        (this->**t)();
}

// Tells a field the layout does not have from one that is merely empty; valor gives an empty text
// for both. Handlers ask this where storing an empty value would wipe out what another record
// gave. It looks at the table, not at the content of the line.
bool TNFeRTXT::listado(QStringView campo) const
{
    return m_layout && (ID == u"W02" ? m_layoutW02 : m_layout)->posicao(m_idCampos, campo, m_quantidade) > 0;
}

// Finds the field's place in the table and cuts it out of Registro. In "§I|a|b|" the separators
// are at 2, 4 and 6, so position 2 runs from 5 up to 6: "b". The result is a view into Registro
// and does not survive the next LerLinhaRegistro.
QStringView TNFeRTXT::valor(QStringView campo) const
{
    if (!m_layout)
        return {};
    const int pos = (ID == u"W02" ? m_layoutW02 : m_layout)->posicao(m_idCampos, campo, m_quantidade);
    // A field needs a separator on both sides. Position 0 (not in the table) and a record shorter
    // than its form both give an empty text, so optional fields at the end can be left out of the
    // file.
    if (pos <= 0 || std::size_t(pos) >= m_separadores.size())
        return {};
    const qsizetype a = m_separadores[std::size_t(pos) - 1] + 1;
    const qsizetype b = m_separadores[std::size_t(pos)];
    QStringView v = QStringView(Registro).mid(a, b - a);
    while (!v.isEmpty() && v.front() == u' ')
        v = v.mid(1);
    // A field that itself begins with the line mark counts as empty.
    if (v.startsWith(QChar(marcaInicio)))
        return {};
    return v;
}

// Does not return. data, hora, duplo and decimal rely on that: they use the value right after the
// call without a second check.
void TNFeRTXT::invalido(QStringView campo, QStringView v) const
{
    throw ErroNFe(QStringLiteral("Erro ao ler o campo %1. Conteúdo inválido = %2").arg(campo, v));
}

// For free text: the field goes through DecodeXMLText, while bruto keeps it as written.
QString TNFeRTXT::texto(QStringView campo)
{
    return DecodeXMLText(valor(campo));
}

// For keys and codes that are kept as the file wrote them, apart from leading blanks; a null
// character becomes "?".
QString TNFeRTXT::bruto(QStringView campo)
{
    QString r = valor(campo).toString();
    r.replace(QChar(u'\0'), u'?');
    return r;
}

// Takes the digits and skips everything else, so a CEP "01310-100" is 1310100, "-5" is 5, and an
// empty or unlisted field is 0 without an error.
int TNFeRTXT::inteiro(QStringView campo)
{
    const QStringView v = valor(campo);
    qint64 n = 0;
    int temDigitos = 0;
    for (QChar c : v) {
        if (c < u'0' || c > u'9')
            continue;
        // Leading zeros are not counted, so a number padded with zeros to more than ten places is
        // still accepted.
        if (temDigitos > 0 || c != u'0')
            ++temDigitos;
        n = n * 10 + (c.unicode() - u'0');
        // Tested after each digit: n is at most INT32_MAX before the next multiplication by 10, so
        // the 64-bit value can't overflow. 2147483647 passes and 2147483648 raises.
        if (temDigitos > 10 || n > INT32_MAX)
            invalido(campo, v);
    }
    return int(n);
}

Decimal TNFeRTXT::decimal(QStringView campo)
{
    const QStringView v = valor(campo);
    // "0" in front: an empty field is 0, and a leading sign no longer forms a number.
    const NumeroLido n = lerNumeroDecimal(QString(u'0' + v.toString()));
    // A number too large for Decimal is refused like a text that is no number, instead of being
    // stored cut or wrapped.
    if (!n.valido || n.estouro)
        invalido(campo, v);
    return n.valor;
}

Decimal TNFeRTXT::quantidade(QStringView campo, const TProd &p)
{
    // A quantity flagged as having more than four decimals is refused with a message of its own,
    // which names the item. This comes before decimal(), and p must already hold nItem and xProd.
    if (lerNumeroDecimal(QString(u'0' + valor(campo).toString())).alemDeQuatro)
        throw ErroNFe(msgQuantidadeCasas(p.nItem, p.xProd, valor(campo)));
    return decimal(campo);
}

// For values that may need more than the four decimals of a Decimal, such as vUnCom. An empty
// field is 0, as in decimal().
double TNFeRTXT::duplo(QStringView campo)
{
    const QStringView v = valor(campo);
    const auto n = lerNumeroDouble(QString(u'0' + v.toString()));
    if (!n)
        invalido(campo, v);
    return *n;
}

QDateTime TNFeRTXT::data(int codigo, QStringView campo)
{
    const QStringView v = valor(campo);
    // An empty date is a null QDateTime and no error, so optional dates need no test in the
    // handlers. Text that is there but does not form a date raises.
    if (aparado(v).isEmpty())
        return {};
    // The characters between the parts are not looked at.
    const auto d = lerDataPosicional(v, codigo == tcDatHor);
    if (!d)
        invalido(campo, v);
    return *d;
}

QTime TNFeRTXT::hora(QStringView campo)
{
    const QStringView v = valor(campo);
    // An empty hour is a null QTime, as for dates.
    if (aparado(v).isEmpty())
        return {};
    // 9 is the same type code that LerValorTipado uses for an hour.
    const auto h = lerHora(9, v);
    if (!h)
        invalido(campo, v);
    return *h;
}

// Picks the reader by a numeric type code and wraps the result. An empty date or hour comes back
// as the integer 0 and not as a null QVariant, so callers must look at the type before taking a
// date out of it. Code 4 is the text without DecodeXMLText; a code not listed raises.
QVariant TNFeRTXT::LerValorTipado(int codigo, QStringView campo)
{
    switch (codigo) {
    case 0: return texto(campo);
    case 1: return inteiro(campo);
    case 2:
    case 3: {
        const QDateTime d = data(codigo, campo);
        return d.isNull() ? QVariant(0) : QVariant(d);
    }
    case 4: return bruto(campo);
    case 5:
    case 6:
    case 7:
    case 8: return duplo(campo);
    case 9: {
        const QTime h = hora(campo);
        return h.isNull() ? QVariant(0) : QVariant(h);
    }
    default: invalido(campo, valor(campo));
    }
}

TDetCollectionItem &TNFeRTXT::ultimoItem()
{
    if (NFe.Det.Count() == 0)
        throw ErroNFe(QStringLiteral("O registro %1 veio antes do primeiro item (registro H) da nota.").arg(ID));
    return NFe.Det[NFe.Det.Count() - 1];
}

namespace {

// The same rule for nested lists. `oQue` finishes the message after "veio antes", so it must begin
// with "do" or "da" and name the record that is missing.
template <class L>
auto &ultimo(L &lista, const QString &id, const char *oQue)
{
    if (lista.Count() == 0)
        throw ErroNFe(QStringLiteral("O registro %1 veio antes %2.").arg(id, QString::fromUtf8(oQue)));
    return lista[lista.Count() - 1];
}

} // namespace

// Fields that a layout does not list read as empty or 0, so the handler tests the version only
// where the field has another name or another form.
void TNFeRTXT::registroIde()
{
    auto &i = NFe.Ide;
    i.cUF = inteiro(u"cUF");
    i.cNF = inteiro(u"cNF");
    i.natOp = texto(u"natOp");
    // In 4.00 the payment records carry indPag, and here the member keeps its default.
    if (!versao400())
        i.indPag = converter(TextoParaIndPag, texto(u"indPag"));
    i.mod = inteiro(u"mod");
    i.serie = inteiro(u"serie");
    i.nNF = inteiro(u"nNF");
    // Before 3.10 date and hour are separate fields; from 3.10 on one field has both, and hSaiEnt
    // is left alone.
    if (antes310()) {
        i.dEmi = data(tcDat, u"dEmi");
        i.dSaiEnt = data(tcDat, u"dSaiEnt");
        i.hSaiEnt = hora(u"hSaiEnt");
    } else {
        i.dEmi = data(tcDatHor, u"dhEmi");
        i.dSaiEnt = data(tcDatHor, u"dhSaiEnt");
    }
    i.tpNF = converter(TextoParaTpNF, texto(u"tpNF"));
    i.idDest = converter(TextoParaIdDest, texto(u"idDest"));
    i.cMunFG = inteiro(u"cMunFG");
    i.tpImp = converter(TextoParaTpImp, texto(u"tpImp"));
    i.tpEmis = converter(TextoParaTpEmis, texto(u"tpEmis"));
    i.cDV = inteiro(u"cDV");
    i.tpAmb = converter(TextoParaTpAmb, texto(u"tpAmb"));
    i.finNFe = converter(TextoParaFinNFe, texto(u"finNFe"));
    i.indFinal = converter(TextoParaIndFinal, texto(u"indFinal"));
    i.indPres = converter(TextoParaIndPres, texto(u"indPres"));
    i.procEmi = converter(TextoParaProcEmi, texto(u"procEmi"));
    i.verProc = texto(u"verProc");
    i.dhCont = data(tcDatHor, u"dhCont");
    i.xJust = texto(u"xJust");
}

// Each referenced document opens an entry of its own, except that the CNPJ or CPF of a rural
// producer's note comes in a record after it and completes that entry.
void TNFeRTXT::registroNFref()
{
    auto &refs = NFe.Ide.NFref;
    if (ID == u"B13" || ID == u"BA02") {
        refs.New()->refNFe = bruto(u"refNFe");
    } else if (ID == u"B14" || ID == u"BA03") {
        auto &r = refs.New()->RefNF;
        r.cUF = inteiro(u"cUF");
        r.AAMM = bruto(u"AAMM");
        r.CNPJ = bruto(u"CNPJ");
        r.mod = inteiro(u"mod");
        r.serie = inteiro(u"serie");
        r.nNF = inteiro(u"nNF");
    } else if (ID == u"B20A" || ID == u"BA10") {
        auto *item = refs.New();
        auto &r = item->RefNFP;
        r.cUF = inteiro(u"cUF");
        r.AAMM = bruto(u"AAMM");
        r.IE = texto(u"IE");
        r.mod = texto(u"mod");
        r.serie = inteiro(u"serie");
        r.nNF = inteiro(u"nNF");
        // From 3.10 on the producer's record can also carry a refCTe, stored in the same entry;
        // older layouts have record B20I for it.
        if (!antes310())
            item->refCTe = bruto(u"refCTe");
    } else if (ID == u"B20D" || ID == u"BA13") {
        // Goes to the last entry, which is the producer's note when the records come in order.
        // With no entry yet, the record is passed over, where ultimo would raise.
        if (refs.Count() > 0)
            refs[refs.Count() - 1].RefNFP.CNPJCPF = bruto(u"CNPJ");
    } else if (ID == u"B20E" || ID == u"BA14") {
        if (refs.Count() > 0)
            refs[refs.Count() - 1].RefNFP.CNPJCPF = bruto(u"CPF");
    } else if (ID == u"B20I") {
        refs.New()->refCTe = bruto(u"refCTe");
    } else { // B20J, BA20
        auto &r = refs.New()->RefECF;
        r.mod = converter(TextoParaRefECFMod, texto(u"mod"));
        r.nECF = texto(u"nECF");
        r.nCOO = texto(u"nCOO");
    }
}

namespace {

// 1058 is Brazil's country code. The name is replaced together with the code, so the pair agrees;
// an address with another code keeps both as read.
void paisPadrao(TEndereco &e)
{
    if (e.cPais == 0) {
        e.cPais = 1058;
        e.xPais = QStringLiteral("BRASIL");
    }
}

} // namespace

void TNFeRTXT::registroEmit()
{
    auto &e = NFe.Emit;
    if (ID == u"C") {
        e.xNome = texto(u"xNome");
        e.xFant = texto(u"xFant");
        e.IE = texto(u"IE");
        e.IEST = texto(u"IEST");
        e.IM = texto(u"IM");
        e.CNAE = texto(u"CNAE");
        e.CRT = converter(TextoParaCRT, texto(u"CRT"));
        // No layout lists CNPJ or CPF on C: a CNPJ read before from C02 is kept, never emptied.
        QString documento = texto(u"CNPJ");
        if (documento.isEmpty())
            documento = texto(u"CPF");
        // A C record that does carry a document replaces the one read before, unlike C02 and C02A,
        // which only fill an empty one.
        if (!documento.isEmpty())
            e.CNPJCPF = documento;
    } else if (ID == u"C02") {
        // The first document wins. An empty C02 leaves the member empty, so a CPF in C02A is still
        // taken.
        if (e.CNPJCPF.isEmpty())
            e.CNPJCPF = texto(u"CNPJ");
    } else if (ID == u"C02A") {
        if (e.CNPJCPF.isEmpty())
            e.CNPJCPF = texto(u"CPF");
    } else if (ID == u"C05") {
        auto &d = e.enderEmit;
        d.xLgr = texto(u"xLgr");
        d.nro = texto(u"nro");
        d.xCpl = texto(u"xCpl");
        d.xBairro = texto(u"xBairro");
        d.cMun = inteiro(u"cMun");
        d.xMun = texto(u"xMun");
        d.UF = texto(u"UF");
        d.CEP = inteiro(u"CEP");
        d.cPais = inteiro(u"cPais");
        d.xPais = texto(u"xPais");
        d.fone = texto(u"fone");
        paisPadrao(d);
    } else { // D
        // D describes the issuing tax office of a single note, so it fills NFe.Avulsa and not the
        // issuer.
        auto &a = NFe.Avulsa;
        a.CNPJ = texto(u"CNPJ");
        a.xOrgao = texto(u"xOrgao");
        a.matr = texto(u"matr");
        a.xAgente = texto(u"xAgente");
        a.fone = texto(u"fone");
        a.UF = texto(u"UF");
        a.nDAR = texto(u"nDAR");
        a.dEmi = data(tcDat, u"dEmi");
        a.vDAR = decimal(u"vDAR");
        a.repEmi = texto(u"repEmi");
        a.dPag = data(tcDat, u"dPag");
    }
}

void TNFeRTXT::registroDest()
{
    auto &d = NFe.Dest;
    if (ID == u"E") {
        d.xNome = texto(u"xNome");
        d.indIEDest = converter(TextoParaIndIEDest, texto(u"indIEDest"));
        d.IE = texto(u"IE");
        d.ISUF = texto(u"ISUF");
        d.IM = texto(u"IM");
        d.email = texto(u"email");
    } else if (ID == u"E02") {
        d.CNPJCPF = texto(u"CNPJ");
    } else if (ID == u"E03") {
        d.CNPJCPF = texto(u"CPF");
    } else if (ID == u"E03A") {
        d.idEstrangeiro = texto(u"idEstrangeiro");
    } else if (ID == u"E05") {
        auto &e = d.enderDest;
        e.xLgr = texto(u"xLgr");
        e.nro = texto(u"nro");
        e.xCpl = texto(u"xCpl");
        e.xBairro = texto(u"xBairro");
        e.cMun = inteiro(u"cMun");
        e.xMun = texto(u"xMun");
        e.UF = texto(u"UF");
        e.CEP = inteiro(u"CEP");
        e.cPais = inteiro(u"cPais");
        e.xPais = texto(u"xPais");
        e.fone = texto(u"fone");
        paisPadrao(e);
    } else if (ID == u"GA02") {
        // Each GA02 or GA03 adds one more authorised document, while E02 and E03 write to the
        // single one of the recipient.
        NFe.autXML.New()->CNPJCPF = texto(u"CNPJ");
    } else { // GA03
        NFe.autXML.New()->CNPJCPF = texto(u"CPF");
    }
}

void TNFeRTXT::registroLocal()
{
    // F and G have the same records; the first letter chooses the place and the rest of the id
    // chooses the part.
    TLocal &l = ID.startsWith(u'F') ? NFe.Retirada : NFe.Entrega;
    const QStringView sufixo = QStringView(ID).mid(1);
    if (sufixo == u"02") {
        l.CNPJCPF = texto(u"CNPJ");
        return;
    }
    if (sufixo == u"02A") {
        l.CNPJCPF = texto(u"CPF");
        return;
    }
    if (sufixo == u"02B") {
        l.xNome = texto(u"xNome");
        return;
    }
    // Today's F and G carry the document and the name first.
    if (listado(u"CNPJ")) {
        // Read only where the layout lists it. In the older forms the document comes in F02 or
        // F02A, and an F read after them would empty it.
        l.CNPJCPF = texto(u"CNPJ");
        l.xNome = texto(u"xNome");
    }
    // No country default for the pick-up and delivery places.
    l.xLgr = texto(u"xLgr");
    l.nro = texto(u"nro");
    l.xCpl = texto(u"xCpl");
    l.xBairro = texto(u"xBairro");
    l.cMun = inteiro(u"cMun");
    l.xMun = texto(u"xMun");
    l.UF = texto(u"UF");
    l.CEP = inteiro(u"CEP");
    l.cPais = inteiro(u"cPais");
    l.xPais = texto(u"xPais");
    l.fone = texto(u"fone");
    l.email = texto(u"email");
    l.IE = texto(u"IE");
}

void TNFeRTXT::registroTotal()
{
    auto &t = NFe.Total;
    if (ID == u"W02") {
        auto &i = t.ICMSTot;
        i.vBC = decimal(u"vBC");
        i.vICMS = decimal(u"vICMS");
        i.vICMSDeson = decimal(u"vICMSDeson");
        i.vFCP = decimal(u"vFCP");
        i.vBCST = decimal(u"vBCST");
        i.vST = decimal(u"vST");
        i.vFCPST = decimal(u"vFCPST");
        i.vFCPSTRet = decimal(u"vFCPSTRet");
        i.vProd = decimal(u"vProd");
        i.vFrete = decimal(u"vFrete");
        i.vSeg = decimal(u"vSeg");
        i.vDesc = decimal(u"vDesc");
        i.vII = decimal(u"vII");
        i.vIPI = decimal(u"vIPI");
        i.vIPIDevol = decimal(u"vIPIDevol");
        i.vPIS = decimal(u"vPIS");
        i.vCOFINS = decimal(u"vCOFINS");
        i.vOutro = decimal(u"vOutro");
        i.vNF = decimal(u"vNF");
        i.vTotTrib = decimal(u"vTotTrib");
        // Today's W02 carries the destination state's shares too (else in W04c, W04e, W04g).
        if (listado(u"vICMSUFDest")) {
            // Without the test, an older W02 would read these as 0 and wipe what W04C, W04E or
            // W04G had already stored.
            i.vFCPUFDest = decimal(u"vFCPUFDest");
            i.vICMSUFDest = decimal(u"vICMSUFDest");
            i.vICMSUFRemet = decimal(u"vICMSUFRemet");
        }
        // Tells conferirNota that there are totals to compare.
        m_leuW02 = true;
    } else if (ID == u"W04C") {
        t.ICMSTot.vFCPUFDest = decimal(u"vFCPUFDest");
    } else if (ID == u"W04E") {
        t.ICMSTot.vICMSUFDest = decimal(u"vICMSUFDest");
    } else if (ID == u"W04G") {
        t.ICMSTot.vICMSUFRemet = decimal(u"vICMSUFRemet");
    } else if (ID == u"W17") {
        auto &s = t.ISSQNtot;
        s.vServ = decimal(u"vServ");
        s.vBC = decimal(u"vBC");
        s.vISS = decimal(u"vISS");
        s.vPIS = decimal(u"vPIS");
        s.vCOFINS = decimal(u"vCOFINS");
        s.dCompet = data(tcDat, u"dCompet");
        s.vDeducao = decimal(u"vDeducao");
        s.vOutro = decimal(u"vOutro");
        s.vDescIncond = decimal(u"vDescIncond");
        s.vDescCond = decimal(u"vDescCond");
        s.vISSRet = decimal(u"vISSRet");
        s.cRegTrib = converter(TextoParaCRegTrib, texto(u"cRegTrib"));
    } else { // W23
        auto &r = t.retTrib;
        r.vRetPIS = decimal(u"vRetPIS");
        r.vRetCOFINS = decimal(u"vRetCOFINS");
        r.vRetCSLL = decimal(u"vRetCSLL");
        r.vBCIRRF = decimal(u"vBCIRRF");
        r.vIRRF = decimal(u"vIRRF");
        r.vBCRetPrev = decimal(u"vBCRetPrev");
        r.vRetPrev = decimal(u"vRetPrev");
    }
}

void TNFeRTXT::registroTransp()
{
    auto &t = NFe.Transp;
    if (ID == u"X") {
        t.modFrete = converter(TextoParaModFrete, texto(u"modFrete"));
    } else if (ID == u"X03") {
        t.Transporta.xNome = texto(u"xNome");
        t.Transporta.IE = texto(u"IE");
        t.Transporta.xEnder = texto(u"xEnder");
        t.Transporta.xMun = texto(u"xMun");
        t.Transporta.UF = texto(u"UF");
    } else if (ID == u"X04") {
        t.Transporta.CNPJCPF = texto(u"CNPJ");
    } else if (ID == u"X05") {
        t.Transporta.CNPJCPF = texto(u"CPF");
    } else if (ID == u"X11") {
        auto &r = t.retTransp;
        r.vServ = decimal(u"vServ");
        r.vBCRet = decimal(u"vBCRet");
        r.pICMSRet = decimal(u"pICMSRet");
        r.vICMSRet = decimal(u"vICMSRet");
        r.CFOP = bruto(u"CFOP");
        // Converted here and not by inteiro, so it is stricter: an empty code, or one with other
        // characters among the digits, raises instead of giving 0 or the digits alone.
        const QString cMunFG = texto(u"cMunFG");
        bool ok = false;
        const int n = cMunFG.toInt(&ok);
        if (!ok)
            invalido(u"cMunFG", cMunFG);
        r.cMunFG = n;
    } else if (ID == u"X18") {
        t.veicTransp.placa = texto(u"placa");
        t.veicTransp.UF = texto(u"UF");
        t.veicTransp.RNTC = texto(u"RNTC");
    } else if (ID == u"X22") {
        // One trailer for each X22; veicTransp above is a single vehicle, and a second X18 would
        // overwrite it.
        auto *r = t.reboque.New();
        r->placa = texto(u"placa");
        r->UF = texto(u"UF");
        r->RNTC = texto(u"RNTC");
    } else if (ID == u"X25A") {
        t.vagao = texto(u"vagao");
    } else if (ID == u"X25B") {
        t.balsa = texto(u"balsa");
    } else if (ID == u"X26") {
        auto *v = t.Vol.New();
        v->qVol = inteiro(u"qVol");
        v->esp = texto(u"esp");
        v->marca = texto(u"marca");
        v->nVol = texto(u"nVol");
        v->pesoL = decimal(u"pesoL");
        v->pesoB = decimal(u"pesoB");
    } else { // X33
        // A seal belongs to the last volume read, so several X33 after one X26 add to the same
        // volume.
        ultimo(t.Vol, ID, "do primeiro volume (registro X26)").Lacres.New()->nLacre = texto(u"nLacre");
    }
}

void TNFeRTXT::registroCobrPag()
{
    if (ID == u"Y02") {
        auto &f = NFe.Cobr.Fat;
        f.nFat = texto(u"nFat");
        f.vOrig = decimal(u"vOrig");
        f.vDesc = decimal(u"vDesc");
        f.vLiq = decimal(u"vLiq");
    } else if (ID == u"Y07") {
        auto *d = NFe.Cobr.Dup.New();
        d->nDup = texto(u"nDup");
        d->dVenc = data(tcDat, u"dVenc");
        d->vDup = decimal(u"vDup");
    } else if (ID == u"YA01") {
        auto *p = NFe.pag.New();
        p->indPag = converter(TextoParaIndPag, texto(u"indPag"));
        p->tPag = converter(TextoParaTPag, texto(u"tPag"));
        p->vPag = decimal(u"vPag");
    } else if (ID == u"YA04") {
        auto &p = ultimo(NFe.pag, ID, "do primeiro pagamento (registro YA01)");
        // A YA04 sets tit1 without reading a field for it; in the YA form the type is read from
        // the record.
        p.tpIntegra = tit1;
        p.CNPJ = texto(u"CNPJ");
        p.tBand = converter(TextoParaTBand, texto(u"tBand"));
        p.cAut = texto(u"cAut");
    } else if (ID == u"YA") {
        // The layout's 4.00 YA only opens the group; today's 4.00 files write a payment in it.
        if (versao400() && !listado(u"tPag"))
            return;
        // Before 4.00 each YA adds a payment, whether or not the table lists tPag.
        auto *p = NFe.pag.New();
        if (listado(u"indPag"))
            p->indPag = converter(TextoParaIndPag, texto(u"indPag"));
        p->tPag = converter(TextoParaTPag, texto(u"tPag"));
        p->vPag = decimal(u"vPag");
        // The table's name for the integration type in this record is "card".
        p->tpIntegra = converter(TextoParaTpIntegra, texto(u"card"));
        p->CNPJ = texto(u"CNPJ");
        p->tBand = converter(TextoParaTBand, texto(u"tBand"));
        p->cAut = texto(u"cAut");
    } else { // YA09
        // The change is a single value for the whole note, kept on the payment list itself and not
        // on a payment.
        NFe.pag.vTroco = decimal(u"vTroco");
    }
}

void TNFeRTXT::registroInfAdic()
{
    auto &i = NFe.InfAdic;
    if (ID == u"Z") {
        i.infAdFisco = texto(u"infAdFisco");
        i.infCpl = texto(u"infCpl");
    } else if (ID == u"Z04" || ID == u"Z07") {
        // Both kinds of remark have the same fields; only the list they go to differs.
        auto *o = ID == u"Z04" ? i.obsCont.New() : i.obsFisco.New();
        o->xCampo = texto(u"xCampo");
        o->xTexto = texto(u"xTexto");
    } else if (ID == u"Z10") {
        auto *p = i.procRef.New();
        p->nProc = texto(u"nProc");
        p->indProc = converter(TextoParaIndProc, texto(u"indProc"));
    } else if (ID == u"ZA") {
        auto &e = NFe.exporta;
        // The quoted names are the keys of the layout table and in places differ from the member,
        // as UFembarq does here; making them alike could leave the field unfound and empty.
        e.UFEmbarq = texto(u"UFembarq");
        e.xLocEmbarq = texto(u"xLocEmbarq");
        e.UFSaidaPais = texto(u"UFSaidaPais");
        e.xLocExporta = texto(u"xLocExporta");
        e.xLocDespacho = texto(u"xLocDespacho");
    } else if (ID == u"ZB") {
        NFe.compra.xNEmp = texto(u"xNEmp");
        NFe.compra.xPed = texto(u"xPed");
        NFe.compra.xCont = texto(u"xCont");
    } else if (ID == u"ZC") {
        auto &c = NFe.cana;
        c.safra = texto(u"safra");
        c.ref = texto(u"ref");
        c.qTotMes = duplo(u"qTotMes");
        c.qTotAnt = duplo(u"qTotAnt");
        c.qTotGer = duplo(u"qTotGer");
        c.vFor = decimal(u"vFor");
        c.vTotDed = decimal(u"vTotDed");
        c.vLiqFor = decimal(u"vLiqFor");
    } else if (ID == u"ZC04") {
        // One entry for each day's supply, added to the cana group that ZC fills; ZC and its
        // details may come in any order.
        auto *f = NFe.cana.ForDia.New();
        f->dia = inteiro(u"dia");
        f->qtde = decimal(u"qtde");
    } else if (ID == u"ZC10") {
        auto *d = NFe.cana.Deduc.New();
        d->xDed = texto(u"xDed");
        d->vDed = decimal(u"vDed");
    } else if (ID == u"ZD01") {
        auto &r = NFe.infRespTec;
        r.CNPJ = texto(u"CNPJ");
        r.xContato = texto(u"xContato");
        r.email = texto(u"email");
        r.fone = texto(u"fone");
    } else { // ZD07
        // Completes the group of ZD01 without touching its fields.
        NFe.infRespTec.idCSRT = inteiro(u"idCSRT");
        NFe.infRespTec.hashCSRT = texto(u"hashCSRT");
    }
}

void TNFeRTXT::registroItem()
{
    auto *item = NFe.Det.New();
    // New() has already added the item, so the first gets 1. The number comes from the order of
    // the H records; whatever number H itself carries is not used.
    item->Prod.nItem = NFe.Det.Count();
    // An item without an ICMS group (a service, only the tax-reform groups, only IPI) has no CST.
    item->Imposto.ICMS.CST = cstNenhum;
    item->infAdProd = texto(u"infAdProd");
}

void TNFeRTXT::registroProdDetalhe()
{
    auto &item = ultimoItem();
    auto &p = item.Prod;
    if (ID == u"I") {
        p.cProd = texto(u"cProd");
        p.cEAN = texto(u"cEAN");
        p.xProd = texto(u"xProd");
        p.NCM = texto(u"NCM");
        p.EXTIPI = texto(u"EXTIPI");
        p.CFOP = bruto(u"CFOP");
        p.uCom = texto(u"uCom");
        // nItem and xProd are set by now, and quantidade puts both in its message, so the
        // quantities must stay below them.
        p.qCom = quantidade(u"qCom", p);
        p.vUnCom = duplo(u"vUnCom");
        p.vProd = decimal(u"vProd");
        p.cEANTrib = texto(u"cEANTrib");
        p.uTrib = texto(u"uTrib");
        p.qTrib = quantidade(u"qTrib", p);
        p.vUnTrib = duplo(u"vUnTrib");
        p.vFrete = decimal(u"vFrete");
        p.vSeg = decimal(u"vSeg");
        p.vDesc = decimal(u"vDesc");
        p.vOutro = decimal(u"vOutro");
        p.indTot = converter(TextoParaIndTot, texto(u"indTot"));
        p.xPed = texto(u"xPed");
        p.nItemPed = texto(u"nItemPed");
        p.nFCI = texto(u"nFCI");
        if (versao400()) {
            // Read only for 4.00; in older layouts these members keep their defaults.
            p.indEscala = converter(TextoParaIndEscala, texto(u"indEscala"));
            p.CNPJFab = texto(u"CNPJFab");
            p.cBenef = texto(u"cBenef");
        }
        // Some forms carry NVE and CEST in I itself.
        if (const QString nve = texto(u"NVE"); !nve.isEmpty())
            p.NVE.New()->NVE = nve;
        if (const QString cest = texto(u"CEST"); !cest.isEmpty())
            p.CEST = cest;
        // An item enters the total with indTot 1, or where the layout has no indTot (1.10).
        const int indice = NFe.Det.Count() - 1;
        if (m_entraNoTotal.size() <= std::size_t(indice))
            m_entraNoTotal.resize(std::size_t(indice) + 1, false);
        const QString indTot = texto(u"indTot");
        // The same rule as in somaDosItens. If one changes, the other must too, or the table is
        // chosen by one sum and the note checked by another.
        m_entraNoTotal[std::size_t(indice)] = indTot.isEmpty() || indTot == u"1";
        ++m_itensComProduto;
        // Only noted here: the record is read to its end and conferirNota raises after the last
        // line. The first bad item is kept, not the last.
        if (m_cfopInvalido < 0 && !cfopValido(p.CFOP))
            m_cfopInvalido = NFe.Det.Count() - 1;
    } else if (ID == u"I05A") {
        p.NVE.New()->NVE = texto(u"NVE");
    } else if (ID == u"I05C") {
        p.CEST = texto(u"CEST");
    } else if (ID == u"LB") {
        p.nRECOPI = texto(u"nRECOPI");
    } else if (ID == u"I18") {
        auto *d = p.DI.New();
        d->nDI = texto(u"nDI");
        d->dDI = data(tcDat, u"dDI");
        d->xLocDesemb = texto(u"xLocDesemb");
        d->UFDesemb = texto(u"UFDesemb");
        d->dDesemb = data(tcDat, u"dDesemb");
        d->tpViaTransp = converter(TextoParaTpViaTransp, texto(u"tpViaTransp"));
        // Fields that came with 3.10. Before it they are not touched, so they stay as New() made
        // them.
        if (!antes310()) {
            d->vAFRMM = decimal(u"vAFRMM");
            d->tpIntermedio = converter(TextoParaTpIntermedio, texto(u"tpIntermedio"));
            d->CNPJ = texto(u"CNPJ");
            d->UFTerceiro = texto(u"UFTerceiro");
        }
        d->cExportador = texto(u"cExportador");
    } else if (ID == u"I25") {
        // An addition belongs to the last import declaration of the same item; one that comes
        // before any I18 of the item raises.
        auto *a = ultimo(p.DI, ID, "da primeira declaração de importação (registro I18) do item").adi.New();
        a->nAdicao = inteiro(u"nAdicao");
        a->nSeqAdic = inteiro(u"nSeqAdic");
        a->cFabricante = texto(u"cFabricante");
        a->vDescDI = decimal(u"vDescDI");
        a->nDraw = texto(u"nDraw");
    } else if (ID == u"I50") {
        p.detExport.New()->nDraw = texto(u"nDraw");
    } else if (ID == u"I52") {
        // I52 adds nothing new: it completes the export detail opened by the last I50.
        auto &e = ultimo(p.detExport, ID, "do primeiro detalhe de exportação (registro I50) do item");
        e.nRE = texto(u"nRE");
        e.chNFe = texto(u"chNFe");
        e.qExport = decimal(u"qExport");
    } else if (ID == u"I80") {
        auto *r = p.Rastro.New();
        r->nLote = texto(u"nLote");
        r->qLote = decimal(u"qLote");
        r->dFab = data(tcDat, u"dFab");
        r->dVal = data(tcDat, u"dVal");
        r->cAgreg = texto(u"cAgreg");
    } else if (ID == u"J" || ID == u"JA") {
        auto &v = p.veicProd;
        v.tpOp = converter(TextoParaTpOp, texto(u"tpOp"));
        v.chassi = texto(u"chassi");
        v.cCor = texto(u"cCor");
        v.xCor = texto(u"xCor");
        v.pot = texto(u"pot");
        v.cilin = texto(u"Cilin");
        v.pesoL = texto(u"pesoL");
        v.pesoB = texto(u"pesoB");
        v.nSerie = texto(u"nSerie");
        v.tpComb = texto(u"tpComb");
        v.nMotor = texto(u"nMotor");
        v.CMT = texto(u"CMT");
        v.dist = texto(u"dist");
        v.anoMod = inteiro(u"anoMod");
        v.anoFab = inteiro(u"anoFab");
        v.tpPint = texto(u"tpPint");
        v.tpVeic = inteiro(u"tpVeic");
        v.espVeic = inteiro(u"espVeic");
        v.VIN = texto(u"VIN");
        v.condVeic = converter(TextoParaCondVeic, texto(u"condVeic"));
        v.cMod = texto(u"cMod");
        v.cCorDENATRAN = texto(u"cCorDenatran");
        v.lota = inteiro(u"lota");
        v.tpRest = inteiro(u"tpRest");
    } else if (ID == u"K") {
        auto *m = p.med.New();
        // In 4.00 lots and their dates come in I80 records, and K has the ANVISA data instead.
        if (versao400()) {
            m->cProdANVISA = texto(u"cProdANVISA");
            m->xMotivoIsencao = texto(u"xMotivoIsencao");
        } else {
            m->nLote = texto(u"nLote");
            m->qLote = decimal(u"qLote");
            m->dFab = data(tcDat, u"dFab");
            m->dVal = data(tcDat, u"dVal");
        }
        m->vPMC = decimal(u"vPMC");
    } else if (ID == u"L") {
        auto *a = p.arma.New();
        a->tpArma = converter(TextoParaTpArma, texto(u"tpArma"));
        a->nSerie = texto(u"nSerie");
        a->nCano = texto(u"nCano");
        a->descr = texto(u"descr");
    } else if (ID == u"L01" || ID == u"LA") {
        auto &c = p.Comb;
        c.cProdANP = inteiro(u"cProdANP");
        // The 4.00 layout replaced pMixGN with the shares of each gas, so one of the two sets
        // stays at its defaults.
        if (versao400()) {
            c.descANP = texto(u"descANP");
            c.pGLP = decimal(u"pGLP");
            c.pGNn = decimal(u"pGNn");
            c.pGNi = decimal(u"pGNi");
            c.vPart = decimal(u"vPart");
        } else {
            c.pMixGN = decimal(u"pMixGN");
        }
        c.CODIF = bruto(u"CODIF");
        c.qTemp = decimal(u"qTemp");
        c.UFCons = texto(u"UFCons");
    } else if (ID == u"L105" || ID == u"LA07") {
        auto &c = p.Comb.CIDE;
        c.qBCProd = decimal(u"qBCprod");
        c.vAliqProd = decimal(u"vAliqProd");
        c.vCIDE = decimal(u"vCIDE");
    } else if (ID == u"LA11") {
        auto &e = p.Comb.encerrante;
        e.nBico = inteiro(u"nBico");
        e.nBomba = inteiro(u"nBomba");
        e.nTanque = inteiro(u"nTanque");
        e.vEncIni = decimal(u"vEncIni");
        e.vEncFin = decimal(u"vEncFin");
    } else if (ID == u"L109") {
        auto &c = p.Comb.ICMSComb;
        c.vBCICMS = decimal(u"vBCICMS");
        c.vICMS = decimal(u"vICMS");
        c.vBCICMSST = decimal(u"vBCICMSST");
        c.vICMSST = decimal(u"vICMSST");
    } else if (ID == u"L114") {
        p.Comb.ICMSInter.vBCICMSSTDest = decimal(u"vBCICMSSTDest");
        p.Comb.ICMSInter.vICMSSTDest = decimal(u"vICMSSTDest");
    } else { // L117
        auto &c = p.Comb.ICMSCons;
        c.vBCICMSSTCons = decimal(u"vBCICMSSTCons");
        c.vICMSSTCons = decimal(u"vICMSSTCons");
        c.UFcons = texto(u"UFcons");
    }
}

void TNFeRTXT::registroICMS()
{
    auto &i = ultimoItem().Imposto.ICMS;
    // Every record of the group stores the whole list; what it does not carry reads empty.
    i.orig = converter(TextoParaOrig, texto(u"orig"));
    // orig and CST are read with the record's own field list, because the CST decides below
    // whether the remaining fields use another list.
    i.CST = converter(TextoParaCSTICMS, texto(u"CST"));
    // The single-phase fuel CSTs have fields of their own, also when written on the record of the
    // group they came after.
    static const QHash<int, QString> monofasico{
        {cst02, QStringLiteral("N02A")}, {cst15, QStringLiteral("N03A")}, {cst53, QStringLiteral("N07A")}, {cst61, QStringLiteral("N08A")}};
    // An N02 record with CST 15 is read from here on with the list of N03A. The switch is made
    // only if the table has that list; otherwise the record's own stays. It must come before the
    // fields below, which would else be taken from the wrong places.
    if (const auto m = monofasico.constFind(i.CST); m != monofasico.constEnd() && m_layout->posicao(*m, u"CST") > 0)
        m_idCampos = *m;
    if (ID == u"N10A") {
        // The CST texts "10" and "90" also occur in other ICMS groups. The record id is what tells
        // a shared-ICMS group apart, so the value is changed to the one for that group; other CSTs
        // stay as read.
        if (i.CST == cst10)
            i.CST = cst10Part;
        else if (i.CST == cst90)
            i.CST = cst90Part;
    } else if (ID == u"N10B") {
        // The same for N10B: "41" and "60" here mean the group for ICMS withheld earlier and
        // passed on, not the plain groups with those codes.
        if (i.CST == cst41)
            i.CST = cst41Rep;
        else if (i.CST == cst60)
            i.CST = cst60Rep;
    }
    i.CSOSN = converter(TextoParaCSOSN, texto(u"CSOSN"));
    i.modBC = converter(TextoParaModBC, texto(u"modBC"));
    i.pRedBC = decimal(u"pRedBC");
    i.vBC = decimal(u"vBC");
    i.pICMS = decimal(u"pICMS");
    i.vICMS = decimal(u"vICMS");
    i.modBCST = converter(TextoParaModBCST, texto(u"modBCST"));
    i.pMVAST = decimal(u"pMVAST");
    i.pRedBCST = decimal(u"pRedBCST");
    i.vBCST = decimal(u"vBCST");
    i.pICMSST = decimal(u"pICMSST");
    i.vICMSST = decimal(u"vICMSST");
    i.UFST = texto(u"UFST");
    i.pBCOp = decimal(u"pBCOp");
    i.vBCSTRet = decimal(u"vBCSTRet");
    i.vICMSSTRet = decimal(u"vICMSSTRet");
    i.motDesICMS = converter(TextoParaMotDesICMS, texto(u"motDesICMS"));
    i.pCredSN = decimal(u"pCredSN");
    i.vCredICMSSN = decimal(u"vCredICMSSN");
    i.vBCSTDest = decimal(u"vBCSTDest");
    i.vICMSDeson = decimal(u"vICMSDeson");
    if (versao400()) {
        // Before 4.00 the FCP, pST and effective-rate members are left untouched.
        i.pFCP = decimal(u"pFCP");
        i.vFCP = decimal(u"vFCP");
        i.vBCFCP = decimal(u"vBCFCP");
        i.vBCFCPST = decimal(u"vBCFCPST");
        i.pFCPST = decimal(u"pFCPST");
        i.vFCPST = decimal(u"vFCPST");
        i.pST = decimal(u"pST");
        i.vICMSSubstituto = decimal(u"vICMSSubstituto");
        i.vBCFCPSTRet = decimal(u"vBCFCPSTRet");
        i.pFCPSTRet = decimal(u"pFCPSTRet");
        i.vFCPSTRet = decimal(u"vFCPSTRet");
        i.pRedBCEfet = decimal(u"pRedBCEfet");
        i.vBCEfet = decimal(u"vBCEfet");
        i.pICMSEfet = decimal(u"pICMSEfet");
        i.vICMSEfet = decimal(u"vICMSEfet");
    }
}

// Each tax comes as a head record with detail records after it, and they share one group of the
// last item. A detail record sets only its own fields, so that it does not clear what the head
// stored.
void TNFeRTXT::registroImposto()
{
    auto &item = ultimoItem();
    auto &imp = item.Imposto;
    const QString &id = ID;
    if (id == u"M") {
        imp.vTotTrib = decimal(u"vTotTrib");
    } else if (id == u"NA") {
        auto &u = imp.ICMSUFDest;
        u.vBCUFDest = decimal(u"vBCUFDest");
        if (versao400())
            u.vBCFCPUFDest = decimal(u"vBCFCPUFDest");
        u.pFCPUFDest = decimal(u"pFCPUFDest");
        u.vFCPUFDest = decimal(u"vFCPUFDest");
        u.pICMSUFDest = decimal(u"pICMSUFDest");
        u.pICMSInter = decimal(u"pICMSInter");
        u.pICMSInterPart = decimal(u"pICMSInterPart");
        u.vICMSUFDest = decimal(u"vICMSUFDest");
        u.vICMSUFRemet = decimal(u"vICMSUFRemet");
    } else if (id == u"O") {
        // 4.00 has no clEnq, so the member is left alone there.
        if (!versao400())
            imp.IPI.clEnq = texto(u"clEnq");
        imp.IPI.CNPJProd = texto(u"CNPJProd");
        imp.IPI.cSelo = texto(u"cSelo");
        imp.IPI.qSelo = inteiro(u"qSelo");
        imp.IPI.cEnq = texto(u"cEnq");
    } else if (id == u"O07") {
        imp.IPI.CST = converter(TextoParaCSTIPI, texto(u"CST"));
        imp.IPI.vIPI = decimal(u"vIPI");
    } else if (id == u"O08") {
        // An untaxed IPI has only a CST, so the amounts are not touched.
        imp.IPI.CST = converter(TextoParaCSTIPI, texto(u"CST"));
    } else if (id == u"O10" || id == u"O11") {
        if (id == u"O10") {
            imp.IPI.vBC = decimal(u"vBC");
            imp.IPI.pIPI = decimal(u"pIPI");
        } else {
            imp.IPI.qUnid = decimal(u"qUnid");
            imp.IPI.vUnid = decimal(u"vUnid");
        }
        // An empty or zero vIPI keeps the value of O07.
        const Decimal vIPI = decimal(u"vIPI");
        if (!vIPI.zero())
            imp.IPI.vIPI = vIPI;
    } else if (id == u"P") {
        imp.II.vBC = decimal(u"vBC");
        imp.II.vDespAdu = decimal(u"vDespAdu");
        imp.II.vII = decimal(u"vII");
        imp.II.vIOF = decimal(u"vIOF");
    } else if (id.startsWith(u'Q')) {
        auto &p = imp.PIS;
        // Q07 and Q10 are details that follow Q05. They carry no CST, and reading one would
        // replace that of Q05 with the result of an empty text.
        if (id == u"Q02" || id == u"Q03" || id == u"Q04" || id == u"Q05")
            p.CST = converter(TextoParaCSTPIS, texto(u"CST"));
        if (id == u"Q02") {
            p.vBC = decimal(u"vBC");
            p.pPIS = decimal(u"pPIS");
            p.vPIS = decimal(u"vPIS");
        } else if (id == u"Q03") {
            p.qBCProd = decimal(u"qBCProd");
            p.vAliqProd = decimal(u"vAliqProd");
            p.vPIS = decimal(u"vPIS");
        } else if (id == u"Q05") {
            p.vPIS = decimal(u"vPIS");
        } else if (id == u"Q07") {
            p.vBC = decimal(u"vBC");
            p.pPIS = decimal(u"pPIS");
            // Before 3.10 the amount stays as Q05 gave it; from 3.10 on the one in Q07 replaces
            // it.
            if (!antes310())
                p.vPIS = decimal(u"vPIS");
        } else if (id == u"Q10") {
            p.qBCProd = decimal(u"qBCProd");
            p.vAliqProd = decimal(u"vAliqProd");
        }
    } else if (id.startsWith(u'R')) {
        auto &p = imp.PISST;
        if (id == u"R") {
            // The amount is in R and its base in R02 (by rate) or R04 (by quantity); the three
            // write different members, so their order does not matter.
            p.vPIS = decimal(u"vPIS");
        } else if (id == u"R02") {
            p.vBC = decimal(u"vBC");
            p.pPIS = decimal(u"pPIS");
        } else {
            p.qBCProd = decimal(u"qBCProd");
            p.vAliqProd = decimal(u"vAliqProd");
        }
    } else if (id.startsWith(u'S')) {
        auto &c = imp.COFINS;
        // As for PIS, the details S07 and S09 leave the CST of S05 in place, and they leave its
        // vCOFINS as well.
        if (id == u"S02" || id == u"S03" || id == u"S04" || id == u"S05")
            c.CST = converter(TextoParaCSTCOFINS, texto(u"CST"));
        if (id == u"S02") {
            c.vBC = decimal(u"vBC");
            c.pCOFINS = decimal(u"pCOFINS");
            c.vCOFINS = decimal(u"vCOFINS");
        } else if (id == u"S03") {
            c.qBCProd = decimal(u"qBCProd");
            c.vAliqProd = decimal(u"vAliqProd");
            c.vCOFINS = decimal(u"vCOFINS");
        } else if (id == u"S05") {
            c.vCOFINS = decimal(u"vCOFINS");
        } else if (id == u"S07") {
            c.vBC = decimal(u"vBC");
            c.pCOFINS = decimal(u"pCOFINS");
        } else if (id == u"S09") {
            c.qBCProd = decimal(u"qBCProd");
            c.vAliqProd = decimal(u"vAliqProd");
        }
    } else if (id.startsWith(u'T')) {
        auto &c = imp.COFINSST;
        if (id == u"T") {
            c.vCOFINS = decimal(u"vCOFINS");
        } else if (id == u"T02") {
            c.vBC = decimal(u"vBC");
            c.pCOFINS = decimal(u"pCOFINS");
        } else {
            c.qBCProd = decimal(u"qBCProd");
            c.vAliqProd = decimal(u"vAliqProd");
        }
    } else if (id == u"U") {
        // An item is a service because a U record exists for it, whatever that record holds.
        // conferirNota uses the mark to leave the item out of the goods' sum.
        const std::size_t indice = std::size_t(NFe.Det.Count() - 1);
        // Items before this one that had no U are filled with false, which keeps the index equal
        // to that in NFe.Det.
        if (m_servico.size() <= indice)
            m_servico.resize(indice + 1, false);
        m_servico[indice] = true;
        auto &s = imp.ISSQN;
        s.vBC = decimal(u"vBC");
        s.vAliq = decimal(u"vAliq");
        s.vISSQN = decimal(u"vISSQN");
        s.cMunFG = inteiro(u"cMunFG");
        s.cListServ = texto(u"cListServ");
        s.vDeducao = decimal(u"vDeducao");
        s.vOutro = decimal(u"vOutro");
        s.vDescIncond = decimal(u"vDescIncond");
        s.vDescCond = decimal(u"vDescCond");
        s.vISSRet = decimal(u"vISSRet");
        s.indISS = converter(TextoParaIndISS, texto(u"indISS"));
        s.cServico = texto(u"cServico");
        s.cMun = inteiro(u"cMun");
        s.cPais = inteiro(u"cPais");
        s.nProcesso = texto(u"nProcesso");
        s.indIncentivo = converter(TextoParaIndIncentivo, texto(u"indIncentivo"));
        s.cSitTrib = converter(TextoParaCSitTrib, texto(u"cSitTrib"));
    } else if (id == u"UA") {
        // The returned share and its IPI belong to the item itself, outside its Imposto group.
        item.pDevol = decimal(u"pDevol");
    } else { // UA3
        item.vIPIDevol = decimal(u"vIPIDevol");
    }
}

} // namespace nfe
