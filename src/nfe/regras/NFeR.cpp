/*
 * Fills a TNFe from the text of one document held in Leitor. LerDocumento is the entry point: it
 * settles the Id and the layout version first, since later steps choose their fields by version,
 * and then runs the readers group by group. They share one piece of state, the group isolated last
 * in Leitor: IsolarGrupo and ParaCadaGrupo set it, and the field reads that follow depend on it,
 * so names like vBC or CNPJ get their meaning from the order of calls. Items are a special case:
 * lerItens cuts them out itself and makes each one the reader's base for a while. Groups that are
 * absent mostly leave their fields as they were, and a few malformed values raise ErroNFe.
 */
#include "nfe/regras/NFeR.h"

#include "nfe/regras/TextoNFe.h"

namespace nfe {

namespace {

// The readers pass the flag and never look at it: an unknown code is the table's first value.
template <class F>
auto converterTexto(F f, QStringView texto)
{
    // The conversion functions demand this flag; its result is dropped here.
    bool ok = false;
    return f(ok, texto);
}

// Writes a number in its shortest form up to 15 significant digits, so 1.0 becomes "1", the form
// in which a code table can find it.
QString textoDoNumero(double v)
{
    return QString::number(v, 'g', 15);
}

// A whole number as text conversion reads it: optional sign and digits, within 32 bits.
std::optional<int> inteiroEstrito(QStringView s)
{
    // For values where a bad text must be noticed: empty text, "12a", "1.5" and 3000000000 all
    // give nothing, while " 12 " gives 12. The callers turn nothing into an ErroNFe that quotes
    // the text.
    s = aparado(s);
    bool ok = false;
    const int v = s.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

} // namespace

// Looks for the start of the tag in any letter case, without parsing. A tag with a namespace
// prefix before the name does not match. LerTextoXML uses the answer to decide whether
// TextoAssinado is kept.
bool ContemAssinatura(QStringView texto)
{
    return texto.contains(u"<signature", Qt::CaseInsensitive);
}

// Reads the whole document in a fixed order and returns true; failures come out as exceptions,
// leaving NFe filled up to that point.
bool TNFeR::LerDocumento()
{
    TLeitor &L = Leitor;
    // Starts from the complete text, whatever base or group was set before.
    L.restaurarBase();
    L.setGrupoDocumento();

    NFe.infNFe.Id = L.LerValorAtributo(u"Id=", u"infNFe");
    // Checked apart from emptiness so that the two failures get different messages: no Id at all,
    // or an Id without a single digit.
    bool temDigito = false;
    for (QChar c : NFe.infNFe.Id)
        temDigito = temDigito || (c >= u'0' && c <= u'9');
    if (NFe.infNFe.Id.trimmed().isEmpty())
        throw ErroNFe(QStringLiteral("Não encontrei o atributo: Id"));
    // An Id that is there but holds no key ("NFeTest") is named as such.
    if (!temDigito)
        throw ErroNFe(QStringLiteral("O atributo Id da nota (\"%1\") não é uma chave de acesso").arg(NFe.infNFe.Id));

    const QString versao = L.LerValorAtributo(u"versao=", u"infNFe");
    // A missing and an unreadable version both become -1 and share one error.
    const double v = lerNumeroDouble(versao).value_or(-1);
    if (v == -1)
        throw ErroNFe(QStringLiteral("Não encontrei o atributo: versao"));
    // Has to be set before the group readers run: lerIde, lerDest, lerItem, lerTotal and lerPag
    // ask versao() which fields to read.
    NFe.infNFe.setVersao(v);

    // Must run before lerItens, because lerImposto picks a default IPI code from Ide.tpNF.
    lerIde();
    lerEmit();
    lerAvulsa();
    lerDest();
    // lerLocal isolates nothing itself, so the group tested here is the one it reads; delivery
    // below works the same way.
    if (!L.IsolarGrupo(1, u"retirada").isEmpty())
        lerLocal(NFe.Retirada);
    if (!L.IsolarGrupo(1, u"entrega").isEmpty())
        lerLocal(NFe.Entrega);

    // Lists are emptied before they are filled, so reading into the same NFe again does not double
    // them.
    NFe.autXML.Clear();
    L.ParaCadaGrupo(1, u"autXML", [&] { NFe.autXML.New()->CNPJCPF = L.LerCNPJCPF(); });

    lerItens();

    lerTotal();
    lerTransp();
    lerCobr();
    lerPag();
    lerInfAdic();

    // From here on, optional groups without a method of their own: when absent, their fields keep
    // the values they had.
    if (!L.IsolarGrupo(1, u"exporta").isEmpty()) {
        auto &e = NFe.exporta;
        e.UFEmbarq = L.lerTexto(u"UFEmbarq");
        e.xLocEmbarq = L.lerTexto(u"xLocEmbarq");
        e.UFSaidaPais = L.lerTexto(u"UFSaidaPais");
        e.xLocExporta = L.lerTexto(u"xLocExporta");
        e.xLocDespacho = L.lerTexto(u"xLocDespacho");
    }
    if (!L.IsolarGrupo(1, u"compra").isEmpty()) {
        NFe.compra.xNEmp = L.lerTexto(u"xNEmp");
        NFe.compra.xPed = L.lerTexto(u"xPed");
        NFe.compra.xCont = L.lerTexto(u"xCont");
    }
    lerCana();
    if (!L.IsolarGrupo(1, u"infRespTec").isEmpty()) {
        auto &r = NFe.infRespTec;
        r.CNPJ = L.lerTexto(u"CNPJ");
        r.xContato = L.lerTexto(u"xContato");
        r.email = L.lerTexto(u"email");
        r.fone = L.lerTexto(u"fone");
        r.idCSRT = L.lerInteiro(u"idCSRT");
        r.hashCSRT = L.lerTexto(u"hashCSRT");
    }

    // The signature is no group: its first occurrences in the whole document.
    L.setGrupoDocumento();
    // Called without a group name, with element and attribute together as the search text.
    NFe.Signature.URI = L.LerValorAtributo(u"Reference URI=");
    NFe.Signature.DigestValue = L.lerTexto(u"DigestValue");
    NFe.Signature.SignatureValue = L.lerTexto(u"SignatureValue");
    NFe.Signature.X509Certificate = L.lerTexto(u"X509Certificate");

    if (!L.IsolarGrupo(1, u"infNFeSupl").isEmpty()) {
        // The address may come wrapped in CDATA. The 9 characters of the opening mark and the 3 of
        // the closing one are removed, so "<![CDATA[abc]]>" becomes "abc". The closing mark is
        // searched after the first removal, because that shifts its index.
        QString qr = L.lerTexto(u"qrCode");
        const qsizetype a = qr.indexOf(u"<![CDATA[");
        if (a >= 0)
            qr.remove(a, 9);
        const qsizetype f = qr.indexOf(u"]]>");
        if (f >= 0)
            qr.remove(f, 3);
        NFe.infNFeSupl.qrCode = qr;
        NFe.infNFeSupl.urlChave = L.lerTexto(u"urlChave");
    }
    // Fills procNFe, whose chNFe ChaveDeAcesso prefers over the Id read at the top.
    lerProtocolo();
    return true;
}

// Without an ide group the method leaves Ide alone, so the values NotaFiscal took from the
// configuration remain.
void TNFeR::lerIde()
{
    TLeitor &L = Leitor;
    if (L.IsolarGrupo(1, u"ide").isEmpty())
        return;
    auto &i = NFe.Ide;
    const double versao = NFe.infNFe.versao();
    i.cUF = L.lerInteiro(u"cUF");
    i.cNF = L.lerInteiro(u"cNF");
    // A code of 0 is replaced by -2, so cNF never keeps 0 after this.
    if (i.cNF == 0)
        i.cNF = -2;
    i.natOp = L.lerTexto(u"natOp");
    i.indPag = converterTexto(TextoParaIndPag, L.lerTexto(u"indPag"));
    i.mod = L.lerInteiro(u"mod");
    i.serie = L.lerInteiro(u"serie");
    i.nNF = L.lerInteiro(u"nNF");
    // From 3.00 on, issue and exit carry date and time in one field; before that the dates stand
    // alone and the exit time has its own tag. Version 3.10 reads dhEmi, version 2.00 reads dEmi
    // and hSaiEnt.
    if (versao >= 3.00) {
        i.dEmi = L.lerDataHora(tcDatHor, u"dhEmi");
        i.dSaiEnt = L.lerDataHora(tcDatHor, u"dhSaiEnt");
    } else {
        i.dEmi = L.lerDataHora(tcDat, u"dEmi");
        i.dSaiEnt = L.lerDataHora(tcDat, u"dSaiEnt");
        i.hSaiEnt = L.lerHora(tcHor, u"hSaiEnt");
    }
    i.tpNF = converterTexto(TextoParaTpNF, L.lerTexto(u"tpNF"));
    // Below 3.00 idDest keeps its earlier value; indFinal and indPres further down follow the same
    // rule.
    if (versao >= 3.00)
        i.idDest = converterTexto(TextoParaIdDest, L.lerTexto(u"idDest"));
    i.cMunFG = L.lerInteiro(u"cMunFG");
    i.tpImp = converterTexto(TextoParaTpImp, L.lerTexto(u"tpImp"));
    i.tpEmis = converterTexto(TextoParaTpEmis, L.lerTexto(u"tpEmis"));
    i.cDV = L.lerInteiro(u"cDV");
    i.tpAmb = converterTexto(TextoParaTpAmb, L.lerTexto(u"tpAmb"));
    i.finNFe = converterTexto(TextoParaFinNFe, L.lerTexto(u"finNFe"));
    if (versao >= 3.00) {
        i.indFinal = converterTexto(TextoParaIndFinal, L.lerTexto(u"indFinal"));
        i.indPres = converterTexto(TextoParaIndPres, L.lerTexto(u"indPres"));
    }
    i.procEmi = converterTexto(TextoParaProcEmi, L.lerTexto(u"procEmi"));
    i.verProc = L.lerTexto(u"verProc");
    i.dhCont = L.lerDataHora(tcDatHor, u"dhCont");
    i.xJust = L.lerTexto(u"xJust");

    // Referenced documents: each searched in its whole NFref group.
    L.IsolarGrupo(1, u"ide");
    // The reads above used ide itself; it was isolated anew so that the level 2 search for NFref
    // starts from it.
    i.NFref.Clear();
    L.ParaCadaGrupo(2, u"NFref", [&] {
        auto *r = i.NFref.New();
        r->refNFe = L.lerBruto(u"refNFe");
        // The raw content of refNF only serves as a test that the element is there. Its fields are
        // then read from the whole NFref, and since refNFP uses the same names, this test is what
        // keeps one kind out of the other's record.
        if (!aparado(L.lerBruto(u"refNF")).isEmpty()) {
            r->RefNF.cUF = L.lerInteiro(u"cUF");
            r->RefNF.AAMM = L.lerBruto(u"AAMM");
            r->RefNF.CNPJ = L.lerBruto(u"CNPJ");
            r->RefNF.mod = L.lerInteiro(u"mod");
            r->RefNF.serie = L.lerInteiro(u"serie");
            r->RefNF.nNF = L.lerInteiro(u"nNF");
        }
        if (!aparado(L.lerBruto(u"refNFP")).isEmpty()) {
            r->RefNFP.cUF = L.lerInteiro(u"cUF");
            r->RefNFP.AAMM = L.lerBruto(u"AAMM");
            r->RefNFP.CNPJCPF = L.LerCNPJCPF();
            r->RefNFP.IE = L.lerBruto(u"IE");
            // Goes through a number, so a model written "04" is stored as "4".
            r->RefNFP.mod = QString::number(L.lerInteiro(u"mod"));
            r->RefNFP.serie = L.lerInteiro(u"serie");
            r->RefNFP.nNF = L.lerInteiro(u"nNF");
        }
        r->refCTe = L.lerBruto(u"refCTe");
        r->RefECF.mod = converterTexto(TextoParaRefECFMod, L.lerTexto(u"mod"));
        r->RefECF.nECF = L.lerTexto(u"nECF");
        r->RefECF.nCOO = L.lerTexto(u"nCOO");
    });
}

namespace {

// Shared by issuer and recipient. The caller must have isolated enderEmit or enderDest, or the
// tags would be looked up in the wrong group.
void lerEndereco(TLeitor &L, TEndereco &e)
{
    e.xLgr = L.lerTexto(u"xLgr");
    e.nro = L.lerTexto(u"nro");
    e.xCpl = L.lerTexto(u"xCpl");
    e.xBairro = L.lerTexto(u"xBairro");
    e.cMun = L.lerInteiro(u"cMun");
    e.xMun = L.lerTexto(u"xMun");
    e.UF = L.lerTexto(u"UF");
    e.CEP = L.lerInteiro(u"CEP");
    e.cPais = L.lerInteiro(u"cPais");
    // Code and name get their defaults independently of each other: a 0 becomes 1058, an empty
    // name becomes BRASIL, the same pair the NotaFiscal constructor sets.
    if (e.cPais == 0)
        e.cPais = 1058;
    e.xPais = L.lerTexto(u"xPais");
    if (e.xPais.isEmpty())
        e.xPais = QStringLiteral("BRASIL");
    e.fone = L.lerTexto(u"fone");
}

} // namespace

// Takes the issuer's own fields from emit first and narrows to the address afterwards.
void TNFeR::lerEmit()
{
    TLeitor &L = Leitor;
    if (L.IsolarGrupo(1, u"emit").isEmpty())
        return;
    auto &e = NFe.Emit;
    e.CNPJCPF = L.LerCNPJCPF();
    e.xNome = L.lerTexto(u"xNome");
    e.xFant = L.lerTexto(u"xFant");
    e.IE = L.lerTexto(u"IE");
    e.IEST = L.lerTexto(u"IEST");
    e.IM = L.lerTexto(u"IM");
    e.CNAE = L.lerTexto(u"CNAE");
    e.CRT = converterTexto(TextoParaCRT, L.lerTexto(u"CRT"));
    // Back to the parent before going one level down, so that enderEmit is searched inside emit.
    // lerDest does the same with dest.
    L.IsolarGrupo(1, u"emit");
    if (!L.IsolarGrupo(2, u"enderEmit").isEmpty())
        lerEndereco(L, e.enderEmit);
}

// Returns early when the group is absent, leaving Avulsa as it was. Both dates are read as plain
// dates without a time.
void TNFeR::lerAvulsa()
{
    TLeitor &L = Leitor;
    if (L.IsolarGrupo(1, u"avulsa").isEmpty())
        return;
    auto &a = NFe.Avulsa;
    a.CNPJ = L.lerTexto(u"CNPJ");
    a.xOrgao = L.lerTexto(u"xOrgao");
    a.matr = L.lerTexto(u"matr");
    a.xAgente = L.lerTexto(u"xAgente");
    a.fone = L.lerTexto(u"fone");
    a.UF = L.lerTexto(u"UF");
    a.nDAR = L.lerTexto(u"nDAR");
    a.dEmi = L.lerDataHora(tcDat, u"dEmi");
    a.vDAR = L.lerDecimal(u"vDAR");
    a.repEmi = L.lerTexto(u"repEmi");
    a.dPag = L.lerDataHora(tcDat, u"dPag");
}

void TNFeR::lerDest()
{
    TLeitor &L = Leitor;
    auto &d = NFe.Dest;
    // A note without a recipient still gets a definite indIEDest; the other fields of Dest stay
    // untouched.
    if (L.IsolarGrupo(1, u"dest").isEmpty()) {
        d.indIEDest = iie9;
        return;
    }
    // Foreign id, indIEDest and IM are read only from layout 3.00 on; for a 2.00 note they keep
    // their previous values.
    const bool v3 = NFe.infNFe.versao() >= 3.00;
    d.CNPJCPF = L.LerCNPJCPF();
    if (v3)
        d.idEstrangeiro = L.lerTexto(u"idEstrangeiro");
    d.xNome = L.lerTexto(u"xNome");
    if (v3)
        d.indIEDest = converterTexto(TextoParaIndIEDest, L.lerTexto(u"indIEDest"));
    d.IE = L.lerTexto(u"IE");
    d.ISUF = L.lerTexto(u"ISUF");
    if (v3)
        d.IM = L.lerTexto(u"IM");
    d.email = L.lerTexto(u"email");
    L.IsolarGrupo(1, u"dest");
    if (!L.IsolarGrupo(2, u"enderDest").isEmpty())
        lerEndereco(L, d.enderDest);
}

// Reads pickup or delivery place from the group its caller has just isolated. The address fields
// lie directly in that group, and country code and name get no default here, unlike in
// lerEndereco.
void TNFeR::lerLocal(TLocal &l)
{
    TLeitor &L = Leitor;
    l.CNPJCPF = L.LerCNPJCPF();
    l.xNome = L.lerTexto(u"xNome");
    l.xLgr = L.lerTexto(u"xLgr");
    l.nro = L.lerTexto(u"nro");
    l.xCpl = L.lerTexto(u"xCpl");
    l.xBairro = L.lerTexto(u"xBairro");
    l.cMun = L.lerInteiro(u"cMun");
    l.xMun = L.lerTexto(u"xMun");
    l.UF = L.lerTexto(u"UF");
    l.CEP = L.lerInteiro(u"CEP");
    l.cPais = L.lerInteiro(u"cPais");
    l.xPais = L.lerTexto(u"xPais");
    l.fone = L.lerTexto(u"fone");
    l.email = L.lerTexto(u"email");
    l.IE = L.lerTexto(u"IE");
}

namespace {

// A det opening: "<det" followed by a blank, with an nItem attribute inside the tag.
struct AberturaDet {
    // Index of the "<" of the opening; meaningful only when comNItem is true.
    qsizetype inicio = -1;
    qsizetype fimTag = -1; // index of the ">" that closes the opening
    // A view into the searched text, without quotes; it must not outlive that text.
    QStringView nItem;
    // Also the success mark: false means no further item was found before the limit.
    bool comNItem = false;
};

// Finds the next item opening between de and ate by scanning the text directly. Candidates without
// a blank after the name or without nItem are passed over, and the search goes on behind them.
AberturaDet proximaAbertura(QStringView texto, qsizetype de, qsizetype ate)
{
    AberturaDet a;
    for (qsizetype i = texto.indexOf(u"<det", de); i >= 0 && i < ate; i = texto.indexOf(u"<det", i + 4)) {
        if (i + 4 >= texto.size())
            break;
        // The character after the 4 of "<det" decides: a blank means an item, while "<detPag" and
        // "<detExport" continue with a letter and are skipped.
        const char16_t c = texto[i + 4].unicode();
        if (c != u' ' && c != u'\t' && c != u'\r' && c != u'\n')
            continue;
        // The opening ends at its ">"; a "<" before it means this was no opening (and the search
        // goes on from there, so each character is looked at once).
        qsizetype gt = i + 4;
        while (gt < ate && texto[gt] != u'>' && texto[gt] != u'<')
            ++gt;
        // No tag end before the limit, so no complete opening can follow.
        if (gt >= ate)
            break;
        if (texto[gt] == u'<') {
            // The loop step searches from i + 4, so setting i to gt - 4 resumes exactly at the "<"
            // just found: with gt at 30, i is 26 and the search starts at 30.
            i = gt - 4;
            continue;
        }
        const QStringView tag = texto.mid(i, gt - i);
        const qsizetype n = tag.indexOf(u"nItem=");
        if (n < 0)
            continue;
        a.inicio = i;
        a.fimTag = gt;
        a.comNItem = true;
        // Skips the 6 characters of "nItem=" and any blanks after them.
        QStringView resto = aparado(tag.mid(n + 6));
        // nItem="3" gives 3 with either kind of quote. An unclosed quote, or no quote at all,
        // takes the rest of the tag, which lerItens then checks as a number.
        if (!resto.isEmpty() && (resto[0] == u'"' || resto[0] == u'\'')) {
            const QChar q = resto[0];
            const qsizetype f = resto.indexOf(q, 1);
            a.nItem = f < 0 ? resto.mid(1) : resto.mid(1, f - 1);
        } else {
            a.nItem = resto;
        }
        return a;
    }
    return a;
}

} // namespace

// Walks through the det elements in document order. For each one it narrows the reader to that
// item's text and calls lerItem, then gives the reader back the whole document for the groups that
// follow.
void TNFeR::lerItens()
{
    TLeitor &L = Leitor;
    const QStringView doc = L.Arquivo();
    NFe.Det.Clear();
    // The items stand before the first "<total".
    const qsizetype total = doc.indexOf(u"<total");
    // Det is already empty here, so a text without a total yields a note without items.
    if (total < 0)
        return;
    // A mode of the shared reader that is meant for items only, so every way out of the loop
    // below, exceptions included, has to switch it off again.
    L.setSemQuebraDeLinha(true);
    qsizetype pos = 0;
    int i = 0;
    for (;;) {
        const AberturaDet a = proximaAbertura(doc, pos, total);
        if (!a.comNItem)
            break;
        // Searched from the end of the opening tag; 6 is the length of "</det>".
        const qsizetype fecha = doc.indexOf(u"</det>", a.fimTag);
        // The item must be closed before the total begins. With the total at 100, a closing tag at
        // 94 ends exactly at 100 and is accepted; at 95 the loop stops.
        if (fecha < 0 || fecha + 6 > total)
            break;
        // nItem is only checked for being a number. The number stored is the item's position, so
        // items marked 5 and 7 become 1 and 2. State is restored before the throw because the
        // catch further down does not cover this spot.
        if (!inteiroEstrito(a.nItem)) {
            L.setSemQuebraDeLinha(false);
            L.restaurarBase();
            throw ErroNFe(QStringLiteral("O item %1 da nota tem o atributo nItem inválido: \"%2\"")
                              .arg(i + 1)
                              .arg(a.nItem));
        }
        // Covers the item from its "<det" through its "</det>", both included; a view, so nothing
        // is copied.
        const QStringView textoItem = doc.mid(a.inicio, fecha + 6 - a.inicio);
        pos = fecha + 6;
        // The item is read in its own text only.
        L.definirBase(textoItem);
        // Level 1 is set by hand to the item, so the level 2 searches in lerItem for prod, imposto
        // and impostoDevol stay inside it.
        L.definirNivel(1, textoItem);
        auto *item = NFe.Det.New();
        // Set before lerItem runs, which passes it to the quantity reader.
        item->Prod.nItem = i + 1;
        try {
            lerItem(*item);
        } catch (...) {
            // The same cleanup as at the end of the loop, so a failed item does not leave the
            // reader stuck in its text or mode.
            L.setSemQuebraDeLinha(false);
            L.restaurarBase();
            throw;
        }
        ++i;
    }
    L.setSemQuebraDeLinha(false);
    // Needed by lerTotal and the later readers, which look for their groups in the whole document.
    L.restaurarBase();
}

// Expects the reader to be based on one item, as lerItens arranges. It takes product, taxes and
// returned tax in turn, each isolated at level 2.
void TNFeR::lerItem(TDetCollectionItem &item)
{
    TLeitor &L = Leitor;
    const double versao = NFe.infNFe.versao();
    // Read before prod is isolated, since infAdProd stands beside prod and not within it.
    item.infAdProd = L.lerTexto(u"infAdProd");

    L.IsolarGrupo(2, u"prod");
    auto &p = item.Prod;
    p.cProd = L.lerTexto(u"cProd");
    p.cEAN = L.lerTexto(u"cEAN");
    p.xProd = L.lerTexto(u"xProd");
    p.NCM = L.lerTexto(u"NCM");
    p.CEST = L.lerTexto(u"CEST");
    // These fields are read for 4.00 and later; older notes leave them as the new item had them.
    if (versao >= 4.00) {
        p.indEscala = converterTexto(TextoParaIndEscala, L.lerTexto(u"indEscala"));
        p.CNPJFab = L.lerTexto(u"CNPJFab");
        p.cBenef = L.lerTexto(u"cBenef");
    }
    p.EXTIPI = L.lerTexto(u"EXTIPI");
    p.CFOP = L.lerBruto(u"CFOP");
    p.uCom = L.lerTexto(u"uCom");
    // Receives the item number and product name, so xProd has to be read before both quantities.
    p.qCom = L.lerQuantidade(u"qCom", p.nItem, p.xProd);
    p.vUnCom = L.lerDouble(u"vUnCom");
    p.vProd = L.lerDecimal(u"vProd");
    p.cEANTrib = L.lerTexto(u"cEANTrib");
    p.uTrib = L.lerTexto(u"uTrib");
    p.qTrib = L.lerQuantidade(u"qTrib", p.nItem, p.xProd);
    p.vUnTrib = L.lerDouble(u"vUnTrib");
    p.vFrete = L.lerDecimal(u"vFrete");
    p.vSeg = L.lerDecimal(u"vSeg");
    p.vDesc = L.lerDecimal(u"vDesc");
    p.vOutro = L.lerDecimal(u"vOutro");
    // Read as a number and written back as text, so different spellings of 1 all reach the table
    // as "1".
    p.indTot = converterTexto(TextoParaIndTot, textoDoNumero(L.lerDouble(u"indTot")));
    p.xPed = L.lerTexto(u"xPed");
    p.nItemPed = L.lerTexto(u"nItemPed");
    p.nRECOPI = L.lerTexto(u"nRECOPI");
    p.nFCI = L.lerTexto(u"nFCI");

    p.NVE.Clear();
    // NVE is a repeated simple element, so the same tag serves first as the group to visit and
    // then as the field to read.
    L.ParaCadaGrupo(3, u"NVE", [&] { p.NVE.New()->NVE = L.lerTexto(u"NVE"); });

    p.DI.Clear();
    // Declarations sit at level 3 inside prod, their additions at level 4 inside each declaration.
    // The declaration's own fields are read before the inner loop moves the reader on to the
    // additions.
    L.ParaCadaGrupo(3, u"DI", [&] {
        auto *di = p.DI.New();
        di->nDI = L.lerTexto(u"nDI");
        di->dDI = L.lerDataHora(tcDat, u"dDI");
        di->xLocDesemb = L.lerTexto(u"xLocDesemb");
        di->UFDesemb = L.lerTexto(u"UFDesemb");
        di->dDesemb = L.lerDataHora(tcDat, u"dDesemb");
        // Passing through an integer drops leading zeros, so "07" and "7" look up the same entry;
        // tpIntermedio is treated alike.
        di->tpViaTransp = converterTexto(TextoParaTpViaTransp, QString::number(L.lerInteiro(u"tpViaTransp")));
        di->vAFRMM = L.lerDecimal(u"vAFRMM");
        di->tpIntermedio = converterTexto(TextoParaTpIntermedio, QString::number(L.lerInteiro(u"tpIntermedio")));
        di->CNPJ = L.LerCNPJCPF();
        di->UFTerceiro = L.lerTexto(u"UFTerceiro");
        di->cExportador = L.lerTexto(u"cExportador");
        di->adi.Clear();
        L.ParaCadaGrupo(4, u"adi", [&] {
            auto *a = di->adi.New();
            a->nAdicao = L.lerInteiro(u"nAdicao");
            a->nSeqAdic = L.lerInteiro(u"nSeqAdic");
            a->cFabricante = L.lerTexto(u"cFabricante");
            a->vDescDI = L.lerDecimal(u"vDescDI");
            a->nDraw = L.lerTexto(u"nDraw");
        });
    });

    p.detExport.Clear();
    L.ParaCadaGrupo(3, u"detExport", [&] {
        auto *d = p.detExport.New();
        d->nDraw = L.lerTexto(u"nDraw");
        // nDraw belongs to detExport itself and is read first; the three fields after this line
        // come from the inner exportInd.
        L.IsolarGrupo(4, u"exportInd");
        d->nRE = L.lerTexto(u"nRE");
        d->chNFe = L.lerTexto(u"chNFe");
        d->qExport = L.lerDecimal(u"qExport");
    });

    p.Rastro.Clear();
    // Lot and date names recur in the med group further down; being read inside their own groups
    // keeps the two apart.
    L.ParaCadaGrupo(3, u"rastro", [&] {
        auto *r = p.Rastro.New();
        r->nLote = L.lerTexto(u"nLote");
        r->qLote = L.lerDecimal(u"qLote");
        r->dFab = L.lerDataHora(tcDat, u"dFab");
        r->dVal = L.lerDataHora(tcDat, u"dVal");
        r->cAgreg = L.lerTexto(u"cAgreg");
    });

    // At most one vehicle per product, hence a plain record and no list. Weights and power stay as
    // text here, unlike the weights of the transport volumes.
    if (!L.IsolarGrupo(3, u"veicProd").isEmpty()) {
        auto &v = p.veicProd;
        v.tpOp = converterTexto(TextoParaTpOp, L.lerTexto(u"tpOp"));
        v.chassi = L.lerTexto(u"chassi");
        v.cCor = L.lerTexto(u"cCor");
        v.xCor = L.lerTexto(u"xCor");
        v.pot = L.lerTexto(u"pot");
        v.cilin = L.lerTexto(u"cilin");
        v.pesoL = L.lerTexto(u"pesoL");
        v.pesoB = L.lerTexto(u"pesoB");
        v.nSerie = L.lerTexto(u"nSerie");
        v.tpComb = L.lerTexto(u"tpComb");
        v.nMotor = L.lerTexto(u"nMotor");
        v.CMT = L.lerTexto(u"CMT");
        v.dist = L.lerTexto(u"dist");
        v.anoMod = L.lerInteiro(u"anoMod");
        v.anoFab = L.lerInteiro(u"anoFab");
        v.tpPint = L.lerTexto(u"tpPint");
        v.tpVeic = L.lerInteiro(u"tpVeic");
        v.espVeic = L.lerInteiro(u"espVeic");
        v.VIN = L.lerTexto(u"VIN");
        v.condVeic = converterTexto(TextoParaCondVeic, L.lerTexto(u"condVeic"));
        v.cMod = L.lerTexto(u"cMod");
        v.cCorDENATRAN = L.lerTexto(u"cCorDENATRAN");
        v.lota = L.lerInteiro(u"lota");
        v.tpRest = L.lerInteiro(u"tpRest");
    }

    p.med.Clear();
    // One entry per med group, with lot and dates read from that group only.
    L.ParaCadaGrupo(3, u"med", [&] {
        auto *m = p.med.New();
        m->cProdANVISA = L.lerTexto(u"cProdANVISA");
        m->xMotivoIsencao = L.lerTexto(u"xMotivoIsencao");
        m->nLote = L.lerTexto(u"nLote");
        m->qLote = L.lerDecimal(u"qLote");
        m->dFab = L.lerDataHora(tcDat, u"dFab");
        m->dVal = L.lerDataHora(tcDat, u"dVal");
        m->vPMC = L.lerDecimal(u"vPMC");
    });

    p.arma.Clear();
    // nSerie here is the weapon's; veicProd has a field of the same name, read from its own group.
    L.ParaCadaGrupo(3, u"arma", [&] {
        auto *a = p.arma.New();
        a->tpArma = converterTexto(TextoParaTpArma, L.lerTexto(u"tpArma"));
        a->nSerie = L.lerTexto(u"nSerie");
        a->nCano = L.lerTexto(u"nCano");
        a->descr = L.lerTexto(u"descr");
    });

    // The fuel's direct fields come first, then its subgroups at level 4, each optional and tested
    // on its own.
    if (!L.IsolarGrupo(3, u"comb").isEmpty()) {
        auto &c = p.Comb;
        c.cProdANP = L.lerInteiro(u"cProdANP");
        c.pMixGN = L.lerDecimal(u"pMixGN");
        c.descANP = L.lerTexto(u"descANP");
        c.pGLP = L.lerDecimal(u"pGLP");
        c.pGNn = L.lerDecimal(u"pGNn");
        c.pGNi = L.lerDecimal(u"pGNi");
        c.vPart = L.lerDecimal(u"vPart");
        c.CODIF = L.lerBruto(u"CODIF");
        c.qTemp = L.lerDecimal(u"qTemp");
        c.UFCons = L.lerTexto(u"UFCons");
        // The state of consumption is kept in two places. When an ICMSCons group exists, its own
        // UFCons replaces this copy below.
        c.ICMSCons.UFcons = L.lerTexto(u"UFCons");
        if (!L.IsolarGrupo(4, u"CIDE").isEmpty()) {
            c.CIDE.qBCProd = L.lerDecimal(u"qBCProd");
            c.CIDE.vAliqProd = L.lerDecimal(u"vAliqProd");
            c.CIDE.vCIDE = L.lerDecimal(u"vCIDE");
        }
        if (!L.IsolarGrupo(4, u"encerrante").isEmpty()) {
            c.encerrante.nBico = L.lerInteiro(u"nBico");
            c.encerrante.nBomba = L.lerInteiro(u"nBomba");
            c.encerrante.nTanque = L.lerInteiro(u"nTanque");
            c.encerrante.vEncIni = L.lerDecimal(u"vEncIni");
            c.encerrante.vEncFin = L.lerDecimal(u"vEncFin");
        }
        if (!L.IsolarGrupo(4, u"ICMSComb").isEmpty()) {
            c.ICMSComb.vBCICMS = L.lerDecimal(u"vBCICMS");
            c.ICMSComb.vICMS = L.lerDecimal(u"vICMS");
            c.ICMSComb.vBCICMSST = L.lerDecimal(u"vBCICMSST");
            c.ICMSComb.vICMSST = L.lerDecimal(u"vICMSST");
        }
        if (!L.IsolarGrupo(4, u"ICMSInter").isEmpty()) {
            c.ICMSInter.vBCICMSSTDest = L.lerDecimal(u"vBCICMSSTDest");
            c.ICMSInter.vICMSSTDest = L.lerDecimal(u"vICMSSTDest");
        }
        if (!L.IsolarGrupo(4, u"ICMSCons").isEmpty()) {
            c.ICMSCons.vBCICMSSTCons = L.lerDecimal(u"vBCICMSSTCons");
            c.ICMSCons.vICMSSTCons = L.lerDecimal(u"vICMSSTCons");
            c.ICMSCons.UFcons = L.lerTexto(u"UFCons");
        }
    }

    // Works at level 2 on imposto; the next block isolates impostoDevol at the same level, so it
    // does not depend on what was left isolated here.
    lerImposto(item);

    if (!L.IsolarGrupo(2, u"impostoDevol").isEmpty()) {
        item.pDevol = L.lerDecimal(u"pDevol");
        // This is the IPI inside impostoDevol, the returned amount, and not the IPI that
        // lerImposto reads.
        if (!L.IsolarGrupo(3, u"IPI").isEmpty())
            item.vIPIDevol = L.lerDecimal(u"vIPIDevol");
    }
}

// Reads the item's taxes one after another as level 3 groups of imposto. The same short names
// (CST, vBC, vAliqProd) recur in several of them, so the group isolated just before decides which
// tax a value goes to.
void TNFeR::lerImposto(TDetCollectionItem &item)
{
    TLeitor &L = Leitor;
    auto &imp = item.Imposto;
    L.IsolarGrupo(2, u"imposto");
    imp.vTotTrib = L.lerDecimal(u"vTotTrib");

    // The XML puts the fields in a variant element such as ICMS00 or ICMS10 inside ICMS. They are
    // looked up by name within ICMS, so one list of reads serves the variants, and what a variant
    // lacks is simply not found.
    if (!L.IsolarGrupo(3, u"ICMS").isEmpty()) {
        auto &i = imp.ICMS;
        i.orig = converterTexto(TextoParaOrig, L.lerTexto(u"orig"));
        i.CST = converterTexto(TextoParaCSTICMS, L.lerTexto(u"CST"));
        // Passed through an integer so the table sees the code in plain digits.
        i.CSOSN = converterTexto(TextoParaCSOSN, QString::number(L.lerInteiro(u"CSOSN")));
        i.modBC = converterTexto(TextoParaModBC, L.lerTexto(u"modBC"));
        i.pRedBC = L.lerDecimal(u"pRedBC");
        i.vBC = L.lerDecimal(u"vBC");
        i.pICMS = L.lerDecimal(u"pICMS");
        i.vICMSOp = L.lerDecimal(u"vICMSOp");
        i.pDif = L.lerDecimal(u"pDif");
        i.vICMSDif = L.lerDecimal(u"vICMSDif");
        i.vICMS = L.lerDecimal(u"vICMS");
        i.vBCFCP = L.lerDecimal(u"vBCFCP");
        i.pFCP = L.lerDecimal(u"pFCP");
        i.vFCP = L.lerDecimal(u"vFCP");
        i.modBCST = converterTexto(TextoParaModBCST, L.lerTexto(u"modBCST"));
        i.pMVAST = L.lerDecimal(u"pMVAST");
        i.pRedBCST = L.lerDecimal(u"pRedBCST");
        i.vBCST = L.lerDecimal(u"vBCST");
        i.pICMSST = L.lerDecimal(u"pICMSST");
        i.vICMSST = L.lerDecimal(u"vICMSST");
        i.vBCFCPST = L.lerDecimal(u"vBCFCPST");
        i.pFCPST = L.lerDecimal(u"pFCPST");
        i.vFCPST = L.lerDecimal(u"vFCPST");
        i.UFST = L.lerTexto(u"UFST");
        i.pBCOp = L.lerDecimal(u"pBCOp");
        i.vBCSTRet = L.lerDecimal(u"vBCSTRet");
        i.vICMSSTRet = L.lerDecimal(u"vICMSSTRet");
        i.vICMSDeson = L.lerDecimal(u"vICMSDeson");
        i.vBCFCPSTRet = L.lerDecimal(u"vBCFCPSTRet");
        i.pFCPSTRet = L.lerDecimal(u"pFCPSTRet");
        i.vFCPSTRet = L.lerDecimal(u"vFCPSTRet");
        i.pST = L.lerDecimal(u"pST");
        i.motDesICMS = converterTexto(TextoParaMotDesICMS, L.lerTexto(u"motDesICMS"));
        i.pCredSN = L.lerDecimal(u"pCredSN");
        i.vCredICMSSN = L.lerDecimal(u"vCredICMSSN");
        i.vBCSTDest = L.lerDecimal(u"vBCSTDest");
        i.vICMSSTDest = L.lerDecimal(u"vICMSSTDest");
        i.pRedBCEfet = L.lerDecimal(u"pRedBCEfet");
        i.vBCEfet = L.lerDecimal(u"vBCEfet");
        i.pICMSEfet = L.lerDecimal(u"pICMSEfet");
        i.vICMSEfet = L.lerDecimal(u"vICMSEfet");
        i.vICMSSubstituto = L.lerDecimal(u"vICMSSubstituto");
        // Sharing (ICMSPart) and passed-on substitution (ICMSST) variants of the situation code.
        if (!L.IsolarGrupo(4, u"ICMSPart").isEmpty()) {
            // The code text is the same in the ordinary and the special group, so only the group
            // name tells them apart: "10" inside ICMSPart becomes cst10Part, "90" becomes
            // cst90Part, and other codes stay as converted.
            if (i.CST == cst10)
                i.CST = cst10Part;
            else if (i.CST == cst90)
                i.CST = cst90Part;
        } else if (!L.IsolarGrupo(4, u"ICMSST").isEmpty()) {
            // Same idea for ICMSST: 41 and 60 turn into their Rep values.
            if (i.CST == cst41)
                i.CST = cst41Rep;
            else if (i.CST == cst60)
                i.CST = cst60Rep;
        }
    } else {
        // An item without an ICMS group (a service, only the tax-reform groups) has no CST.
        imp.ICMS.CST = cstNenhum;
    }

    // Interstate sale to the final consumer: values for the state of destination and the state of
    // origin, kept apart from the ICMS group above.
    if (!L.IsolarGrupo(3, u"ICMSUFDest").isEmpty()) {
        auto &u = imp.ICMSUFDest;
        u.vBCUFDest = L.lerDecimal(u"vBCUFDest");
        u.vBCFCPUFDest = L.lerDecimal(u"vBCFCPUFDest");
        u.pFCPUFDest = L.lerDecimal(u"pFCPUFDest");
        u.pICMSUFDest = L.lerDecimal(u"pICMSUFDest");
        u.pICMSInter = L.lerDecimal(u"pICMSInter");
        u.pICMSInterPart = L.lerDecimal(u"pICMSInterPart");
        u.vFCPUFDest = L.lerDecimal(u"vFCPUFDest");
        u.vICMSUFDest = L.lerDecimal(u"vICMSUFDest");
        u.vICMSUFRemet = L.lerDecimal(u"vICMSUFRemet");
    }

    if (!L.IsolarGrupo(3, u"IPI").isEmpty()) {
        auto &i = imp.IPI;
        i.clEnq = L.lerTexto(u"clEnq");
        i.CNPJProd = L.lerTexto(u"CNPJProd");
        i.cSelo = L.lerTexto(u"cSelo");
        i.qSelo = L.lerInteiro(u"qSelo");
        i.cEnq = L.lerTexto(u"cEnq");
        // A provisional code for an IPI group holding neither IPITrib nor IPINT: 53 when tpNF is
        // tnf0, otherwise 03. Either group replaces it below.
        i.CST = NFe.Ide.tpNF == tnf0 ? ipi53 : ipi03;
        // Searched at level 3 like IPI itself, so it takes over that level; clEnq, cEnq and the
        // seal fields therefore have to be read before this line.
        if (!L.IsolarGrupo(3, u"IPITrib").isEmpty()) {
            i.CST = converterTexto(TextoParaCSTIPI, L.lerTexto(u"CST"));
            i.vBC = L.lerDecimal(u"vBC");
            i.qUnid = L.lerDecimal(u"qUnid");
            i.vUnid = L.lerDecimal(u"vUnid");
            i.pIPI = L.lerDecimal(u"pIPI");
            i.vIPI = L.lerDecimal(u"vIPI");
        }
        // The untaxed variant brings nothing but its code, so the amounts stay as they were.
        if (!L.IsolarGrupo(3, u"IPINT").isEmpty())
            i.CST = converterTexto(TextoParaCSTIPI, L.lerTexto(u"CST"));
    }

    // Import tax; vBC is its own base, separate from the bases of the other taxes.
    if (!L.IsolarGrupo(3, u"II").isEmpty()) {
        imp.II.vBC = L.lerDecimal(u"vBC");
        imp.II.vDespAdu = L.lerDecimal(u"vDespAdu");
        imp.II.vII = L.lerDecimal(u"vII");
        imp.II.vIOF = L.lerDecimal(u"vIOF");
    }

    // Reads base and rate as well as quantity and amount per unit, because a PIS group may be
    // worked out either way; COFINS below mirrors it.
    if (!L.IsolarGrupo(3, u"PIS").isEmpty()) {
        auto &p = imp.PIS;
        p.CST = converterTexto(TextoParaCSTPIS, L.lerTexto(u"CST"));
        p.vBC = L.lerDecimal(u"vBC");
        p.pPIS = L.lerDecimal(u"pPIS");
        p.vPIS = L.lerDecimal(u"vPIS");
        p.qBCProd = L.lerDecimal(u"qBCProd");
        p.vAliqProd = L.lerDecimal(u"vAliqProd");
    }
    // The substitution group has no situation code to read, only amounts; COFINSST is the same.
    if (!L.IsolarGrupo(3, u"PISST").isEmpty()) {
        auto &p = imp.PISST;
        p.vBC = L.lerDecimal(u"vBC");
        p.pPIS = L.lerDecimal(u"pPIS");
        p.qBCProd = L.lerDecimal(u"qBCProd");
        p.vAliqProd = L.lerDecimal(u"vAliqProd");
        p.vPIS = L.lerDecimal(u"vPIS");
    }
    if (!L.IsolarGrupo(3, u"COFINS").isEmpty()) {
        auto &c = imp.COFINS;
        c.CST = converterTexto(TextoParaCSTCOFINS, L.lerTexto(u"CST"));
        c.vBC = L.lerDecimal(u"vBC");
        c.pCOFINS = L.lerDecimal(u"pCOFINS");
        c.qBCProd = L.lerDecimal(u"qBCProd");
        c.vAliqProd = L.lerDecimal(u"vAliqProd");
        c.vCOFINS = L.lerDecimal(u"vCOFINS");
    }
    if (!L.IsolarGrupo(3, u"COFINSST").isEmpty()) {
        auto &c = imp.COFINSST;
        c.vBC = L.lerDecimal(u"vBC");
        c.pCOFINS = L.lerDecimal(u"pCOFINS");
        c.qBCProd = L.lerDecimal(u"qBCProd");
        c.vAliqProd = L.lerDecimal(u"vAliqProd");
        c.vCOFINS = L.lerDecimal(u"vCOFINS");
    }
    // Service tax. Two municipality codes are read and must not be mixed up: cMunFG and cMun are
    // separate tags with separate fields.
    if (!L.IsolarGrupo(3, u"ISSQN").isEmpty()) {
        auto &s = imp.ISSQN;
        s.vBC = L.lerDecimal(u"vBC");
        s.vAliq = L.lerDecimal(u"vAliq");
        s.vISSQN = L.lerDecimal(u"vISSQN");
        s.cMunFG = L.lerInteiro(u"cMunFG");
        s.cListServ = L.lerTexto(u"cListServ");
        s.cSitTrib = converterTexto(TextoParaCSitTrib, L.lerTexto(u"cSitTrib"));
        s.vDeducao = L.lerDecimal(u"vDeducao");
        s.vOutro = L.lerDecimal(u"vOutro");
        s.vDescIncond = L.lerDecimal(u"vDescIncond");
        s.vDescCond = L.lerDecimal(u"vDescCond");
        s.vISSRet = L.lerDecimal(u"vISSRet");
        s.indISS = converterTexto(TextoParaIndISS, L.lerTexto(u"indISS"));
        s.cServico = L.lerTexto(u"cServico");
        s.cMun = L.lerInteiro(u"cMun");
        s.cPais = L.lerInteiro(u"cPais");
        s.nProcesso = L.lerTexto(u"nProcesso");
        s.indIncentivo = converterTexto(TextoParaIndIncentivo, L.lerTexto(u"indIncentivo"));
    }
}

// The three subgroups are independent and each may be missing. vPIS, vCOFINS, vBC and vOutro occur
// in more than one of them, so each subgroup is isolated before its fields are read.
void TNFeR::lerTotal()
{
    TLeitor &L = Leitor;
    if (L.IsolarGrupo(1, u"total").isEmpty())
        return;
    if (!L.IsolarGrupo(2, u"ICMSTot").isEmpty()) {
        auto &t = NFe.Total.ICMSTot;
        t.vBC = L.lerDecimal(u"vBC");
        t.vICMS = L.lerDecimal(u"vICMS");
        t.vICMSDeson = L.lerDecimal(u"vICMSDeson");
        t.vFCPUFDest = L.lerDecimal(u"vFCPUFDest");
        t.vICMSUFDest = L.lerDecimal(u"vICMSUFDest");
        t.vICMSUFRemet = L.lerDecimal(u"vICMSUFRemet");
        t.vFCP = L.lerDecimal(u"vFCP");
        t.vBCST = L.lerDecimal(u"vBCST");
        t.vST = L.lerDecimal(u"vST");
        t.vFCPST = L.lerDecimal(u"vFCPST");
        t.vFCPSTRet = L.lerDecimal(u"vFCPSTRet");
        t.vProd = L.lerDecimal(u"vProd");
        t.vFrete = L.lerDecimal(u"vFrete");
        t.vSeg = L.lerDecimal(u"vSeg");
        t.vDesc = L.lerDecimal(u"vDesc");
        t.vII = L.lerDecimal(u"vII");
        t.vIPI = L.lerDecimal(u"vIPI");
        t.vIPIDevol = L.lerDecimal(u"vIPIDevol");
        t.vPIS = L.lerDecimal(u"vPIS");
        t.vCOFINS = L.lerDecimal(u"vCOFINS");
        t.vOutro = L.lerDecimal(u"vOutro");
        t.vNF = L.lerDecimal(u"vNF");
        t.vTotTrib = L.lerDecimal(u"vTotTrib");
    }
    // Returns to total, so the search for the next subgroup does not start inside ICMSTot; the
    // same step is repeated before retTrib.
    L.IsolarGrupo(1, u"total");
    if (!L.IsolarGrupo(2, u"ISSQNtot").isEmpty()) {
        auto &t = NFe.Total.ISSQNtot;
        t.vServ = L.lerDecimal(u"vServ");
        t.vBC = L.lerDecimal(u"vBC");
        t.vISS = L.lerDecimal(u"vISS");
        t.vPIS = L.lerDecimal(u"vPIS");
        t.vCOFINS = L.lerDecimal(u"vCOFINS");
        // Below 3.00 these service totals are not read and keep their previous values.
        if (NFe.infNFe.versao() >= 3.00) {
            t.dCompet = L.lerDataHora(tcDat, u"dCompet");
            t.vDeducao = L.lerDecimal(u"vDeducao");
            t.vOutro = L.lerDecimal(u"vOutro");
            t.vDescIncond = L.lerDecimal(u"vDescIncond");
            t.vDescCond = L.lerDecimal(u"vDescCond");
            t.vISSRet = L.lerDecimal(u"vISSRet");
            t.cRegTrib = converterTexto(TextoParaCRegTrib, L.lerTexto(u"cRegTrib"));
        }
    }
    L.IsolarGrupo(1, u"total");
    if (!L.IsolarGrupo(2, u"retTrib").isEmpty()) {
        auto &t = NFe.Total.retTrib;
        t.vRetPIS = L.lerDecimal(u"vRetPIS");
        t.vRetCOFINS = L.lerDecimal(u"vRetCOFINS");
        t.vRetCSLL = L.lerDecimal(u"vRetCSLL");
        t.vBCIRRF = L.lerDecimal(u"vBCIRRF");
        t.vIRRF = L.lerDecimal(u"vIRRF");
        t.vBCRetPrev = L.lerDecimal(u"vBCRetPrev");
        t.vRetPrev = L.lerDecimal(u"vRetPrev");
    }
}

// Fields lying directly in transp come first, then the single subgroups, then the repeated
// trailers and volumes.
void TNFeR::lerTransp()
{
    TLeitor &L = Leitor;
    if (L.IsolarGrupo(1, u"transp").isEmpty())
        return;
    auto &t = NFe.Transp;
    t.modFrete = converterTexto(TextoParaModFrete, L.lerTexto(u"modFrete"));
    t.vagao = L.lerTexto(u"vagao");
    t.balsa = L.lerTexto(u"balsa");
    if (!L.IsolarGrupo(2, u"transporta").isEmpty()) {
        auto &r = t.Transporta;
        r.CNPJCPF = L.LerCNPJCPF();
        r.xNome = L.lerTexto(u"xNome");
        r.IE = L.lerTexto(u"IE");
        r.xEnder = L.lerTexto(u"xEnder");
        r.xMun = L.lerTexto(u"xMun");
        r.UF = L.lerTexto(u"UF");
    }
    if (!L.IsolarGrupo(2, u"retTransp").isEmpty()) {
        auto &r = t.retTransp;
        r.vServ = L.lerDecimal(u"vServ");
        r.vBCRet = L.lerDecimal(u"vBCRet");
        r.pICMSRet = L.lerDecimal(u"pICMSRet");
        r.vICMSRet = L.lerDecimal(u"vICMSRet");
        r.CFOP = L.lerBruto(u"CFOP");
        const QString cMunFG = L.lerTexto(u"cMunFG");
        // Read strictly, unlike the other municipality codes: with a retTransp group present, an
        // empty or non-numeric cMunFG raises ErroNFe and ends the reading of the note.
        const auto n = inteiroEstrito(cMunFG);
        if (!n)
            throw ErroNFe(QStringLiteral("O município do ICMS retido do transporte (cMunFG de retTransp) não é um número: \"%1\"")
                              .arg(cMunFG));
        r.cMunFG = *n;
    }
    if (!L.IsolarGrupo(2, u"veicTransp").isEmpty()) {
        t.veicTransp.placa = L.lerTexto(u"placa");
        t.veicTransp.UF = L.lerTexto(u"UF");
        t.veicTransp.RNTC = L.lerTexto(u"RNTC");
    }
    t.reboque.Clear();
    // Trailers repeat and go into a list; the towing vehicle above is a single record with the
    // same three fields.
    L.ParaCadaGrupo(2, u"reboque", [&] {
        auto *r = t.reboque.New();
        r->placa = L.lerTexto(u"placa");
        r->UF = L.lerTexto(u"UF");
        r->RNTC = L.lerTexto(u"RNTC");
    });
    t.Vol.Clear();
    L.ParaCadaGrupo(2, u"vol", [&] {
        auto *v = t.Vol.New();
        v->qVol = L.lerInteiro(u"qVol");
        v->esp = L.lerTexto(u"esp");
        v->marca = L.lerTexto(u"marca");
        v->nVol = L.lerTexto(u"nVol");
        v->pesoL = L.lerDecimal(u"pesoL");
        v->pesoB = L.lerDecimal(u"pesoB");
        v->Lacres.Clear();
        // Seals are one level deeper, inside their volume, and are read last so that the volume's
        // own fields have already been taken.
        L.ParaCadaGrupo(3, u"lacres", [&] { v->Lacres.New()->nLacre = L.lerTexto(u"nLacre"); });
    });
}

// Without cobr the method returns before clearing, so Dup is left alone too.
void TNFeR::lerCobr()
{
    TLeitor &L = Leitor;
    if (L.IsolarGrupo(1, u"cobr").isEmpty())
        return;
    auto &c = NFe.Cobr;
    // Invoice and instalments are searched at level 1, the level of cobr itself, so the test above
    // only serves to show that billing data exists.
    if (!L.IsolarGrupo(1, u"fat").isEmpty()) {
        c.Fat.nFat = L.lerTexto(u"nFat");
        c.Fat.vOrig = L.lerDecimal(u"vOrig");
        c.Fat.vDesc = L.lerDecimal(u"vDesc");
        c.Fat.vLiq = L.lerDecimal(u"vLiq");
    }
    c.Dup.Clear();
    L.ParaCadaGrupo(1, u"dup", [&] {
        auto *d = c.Dup.New();
        d->nDup = L.lerTexto(u"nDup");
        d->dVenc = L.lerDataHora(tcDat, u"dVenc");
        d->vDup = L.lerDecimal(u"vDup");
    });
}

// The same list is filled from two layouts. In 3.x each pag is one payment; from 4.00 on, pag is
// the wrapper and each detPag one payment. Two pag groups in a 3.10 note and one pag with two
// detPag in a 4.00 note both give two entries. Below 3.00 nothing is read.
void TNFeR::lerPag()
{
    TLeitor &L = Leitor;
    const double versao = NFe.infNFe.versao();
    if (versao < 3.00)
        return;
    NFe.pag.Clear();
    QStringView grupo = u"pag";
    if (versao >= 4.00) {
        // Change is given once for the whole wrapper, so it is read here and not in the loop over
        // the payments.
        if (!L.IsolarGrupo(1, u"pag").isEmpty())
            NFe.pag.vTroco = L.lerDecimal(u"vTroco");
        grupo = u"detPag";
    }
    L.ParaCadaGrupo(1, grupo, [&] {
        auto *p = NFe.pag.New();
        p->indPag = converterTexto(TextoParaIndPag, L.lerTexto(u"indPag"));
        p->tPag = converterTexto(TextoParaTPag, L.lerTexto(u"tPag"));
        p->vPag = L.lerDecimal(u"vPag");
        // Card data is optional per payment. It is read after indPag, tPag and vPag because
        // isolating card moves the reader away from the payment's own fields.
        if (!L.IsolarGrupo(2, u"card").isEmpty()) {
            p->tpIntegra = converterTexto(TextoParaTpIntegra, L.lerTexto(u"tpIntegra"));
            p->CNPJ = L.lerTexto(u"CNPJ");
            p->tBand = converterTexto(TextoParaTBand, L.lerTexto(u"tBand"));
            p->cAut = L.lerTexto(u"cAut");
        }
    });
}

// Two free texts followed by three lists. Without an infAdic group neither texts nor lists are
// touched.
void TNFeR::lerInfAdic()
{
    TLeitor &L = Leitor;
    if (L.IsolarGrupo(1, u"infAdic").isEmpty())
        return;
    auto &i = NFe.InfAdic;
    i.infAdFisco = L.lerTexto(u"infAdFisco");
    i.infCpl = L.lerTexto(u"infCpl");
    i.obsCont.Clear();
    L.ParaCadaGrupo(2, u"obsCont", [&] {
        auto *o = i.obsCont.New();
        // The field name is an attribute of obsCont while its text is a child element, hence the
        // two kinds of read; obsFisco is built the same way.
        o->xCampo = L.LerValorAtributo(u"xCampo");
        o->xTexto = L.lerTexto(u"xTexto");
    });
    i.obsFisco.Clear();
    L.ParaCadaGrupo(2, u"obsFisco", [&] {
        auto *o = i.obsFisco.New();
        o->xCampo = L.LerValorAtributo(u"xCampo");
        o->xTexto = L.lerTexto(u"xTexto");
    });
    i.procRef.Clear();
    L.ParaCadaGrupo(2, u"procRef", [&] {
        auto *p = i.procRef.New();
        p->nProc = L.lerTexto(u"nProc");
        p->indProc = converterTexto(TextoParaIndProc, L.lerTexto(u"indProc"));
    });
}

// Sugar cane supply: totals first, then one entry per day of delivery and one per deduction.
void TNFeR::lerCana()
{
    TLeitor &L = Leitor;
    if (L.IsolarGrupo(1, u"cana").isEmpty())
        return;
    auto &c = NFe.cana;
    c.safra = L.lerTexto(u"safra");
    c.ref = L.lerTexto(u"ref");
    c.qTotMes = L.lerDouble(u"qTotMes");
    c.qTotAnt = L.lerDouble(u"qTotAnt");
    c.qTotGer = L.lerDouble(u"qTotGer");
    c.vFor = L.lerDecimal(u"vFor");
    c.vTotDed = L.lerDecimal(u"vTotDed");
    c.vLiqFor = L.lerDecimal(u"vLiqFor");
    c.ForDia.Clear();
    L.ParaCadaGrupo(2, u"forDia", [&] {
        auto *f = c.ForDia.New();
        const QString dia = L.LerValorAtributo(u"dia");
        // The day is an attribute and is checked strictly: "31" gives 31, while an empty or
        // non-numeric value raises ErroNFe with the text found.
        const auto n = inteiroEstrito(dia);
        if (!n)
            throw ErroNFe(QStringLiteral("O dia do fornecimento de cana (atributo dia de forDia) não é um número: \"%1\"")
                              .arg(dia));
        f->dia = *n;
        f->qtde = L.lerDecimal(u"qtde");
    });
    c.Deduc.Clear();
    L.ParaCadaGrupo(2, u"deduc", [&] {
        auto *d = c.Deduc.New();
        d->xDed = L.lerTexto(u"xDed");
        d->vDed = L.lerDecimal(u"vDed");
    });
}

// A bare NFe has no protNFe, so procNFe stays as it was, and ChaveDeAcesso falls back to the Id
// when chNFe holds no key.
void TNFeR::lerProtocolo()
{
    TLeitor &L = Leitor;
    if (L.IsolarGrupo(1, u"protNFe").isEmpty())
        return;
    auto &p = NFe.procNFe;
    p.tpAmb = converterTexto(TextoParaTpAmb, L.lerTexto(u"tpAmb"));
    p.verAplic = L.lerTexto(u"verAplic");
    // Kept as written, including a prefix if there is one; ChaveDeAcesso picks out the digits.
    p.chNFe = L.lerTexto(u"chNFe");
    p.dhRecbto = L.lerDataHora(tcDatHor, u"dhRecbto");
    p.nProt = L.lerTexto(u"nProt");
    p.digVal = L.lerTexto(u"digVal");
    p.cStat = L.lerInteiro(u"cStat");
    p.xMotivo = L.lerTexto(u"xMotivo");
    p.cMsg = L.lerInteiro(u"cMsg");
    p.xMsg = L.lerTexto(u"xMsg");
}

} // namespace nfe
