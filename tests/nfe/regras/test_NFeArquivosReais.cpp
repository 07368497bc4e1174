/*
 * Compares the note model with real files in XML and in TXT. For XML, a stream parser walks the
 * same bytes on its own and collects key fields as text, which are then converted and set against
 * the model that lerXml built; a few chosen files are also checked against literal values. TXT
 * notes load through a component that owns them, and their totals are checked against their items
 * or against literals. Raw Decimal values count ten-thousandths, so 849000 is 84.90.
 */
#include "ApoioNFe.h"
#include "nfe/regras/NFeComponente.h"
#include "nfe/regras/TextoNFe.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

using namespace nfe;

namespace {

// What a full XML parser finds in the file, to compare with the reader's model.
struct ItemEsperado {
    // Kept as trimmed text, with conversion left to the comparison; an empty string means that the
    // tag was absent or blank.
    QString cProd, cEAN, qCom, vUnCom, vProd, CFOP, NCM, CST, CSOSN;
};

struct NotaEsperada {
    // The id is the Id attribute exactly as written, while chNFe comes from the protocol.
    QString id, cnpjEmit, xNomeEmit, chNFe, vProd, vNF;
    QList<ItemEsperado> itens;
};

// Keeps a stack of the open element names and files each piece of text by its tag together with
// the parent or grandparent, since the same tag name occurs in several groups.
NotaEsperada extrair(const QByteArray &bytes)
{
    NotaEsperada n;
    QXmlStreamReader xml(bytes);
    QStringList pilha;
    // Points at the item being filled and is null outside a det, so product and tax text found
    // elsewhere is not attributed to an item.
    ItemEsperado *item = nullptr;
    // Drops to false when the first infNFe closes, so the id, items and totals of any later note
    // in the file are left out.
    bool primeiraNota = true;
    while (!xml.atEnd()) {
        const auto t = xml.readNext();
        if (t == QXmlStreamReader::StartElement) {
            const QString nome = xml.name().toString();
            pilha << nome;
            if (nome == u"infNFe" && primeiraNota)
                n.id = xml.attributes().value(QStringLiteral("Id")).toString();
            // The pointer is taken again after each append because growing the list may move its
            // elements.
            if (nome == u"det" && primeiraNota) {
                n.itens.append(ItemEsperado{});
                item = &n.itens.back();
            }
        } else if (t == QXmlStreamReader::EndElement) {
            // The closing name is still on top of the stack here, so these checks have to run
            // before removeLast.
            if (pilha.last() == u"det")
                item = nullptr;
            if (pilha.last() == u"infNFe")
                primeiraNota = false;
            pilha.removeLast();
        } else if (t == QXmlStreamReader::Characters && !xml.isWhitespace() && !pilha.isEmpty()) {
            const QString v = xml.text().toString().trimmed();
            const QString &tag = pilha.last();
            // The parent tells equal tags apart: vProd under ICMSTot is the note's total, under
            // prod it is the amount of one item.
            const QString pai = pilha.size() > 1 ? pilha[pilha.size() - 2] : QString();
            // The tax code sits two levels below ICMS, as in ICMS, ICMS00, CST, so the group is
            // the third name from the top. This keeps the CST of PIS or COFINS from overwriting
            // that of ICMS.
            const bool emIcms = pilha.size() > 2 && pilha[pilha.size() - 3] == u"ICMS";
            // The protocol comes after infNFe has closed, when primeiraNota is already false. That
            // is why chNFe keeps its first value by testing for empty instead of using the flag.
            if (pai == u"emit" && tag == u"CNPJ")
                n.cnpjEmit = v;
            else if (pai == u"emit" && tag == u"xNome")
                n.xNomeEmit = v;
            else if (pai == u"infProt" && tag == u"chNFe" && n.chNFe.isEmpty())
                n.chNFe = v;
            else if (pai == u"ICMSTot" && tag == u"vProd" && primeiraNota)
                n.vProd = v;
            else if (pai == u"ICMSTot" && tag == u"vNF" && primeiraNota)
                n.vNF = v;
            else if (item && pai == u"prod") {
                if (tag == u"cProd") item->cProd = v;
                else if (tag == u"cEAN") item->cEAN = v;
                else if (tag == u"qCom") item->qCom = v;
                else if (tag == u"vUnCom") item->vUnCom = v;
                else if (tag == u"vProd") item->vProd = v;
                else if (tag == u"CFOP") item->CFOP = v;
                else if (tag == u"NCM") item->NCM = v;
            } else if (item && emIcms && tag == u"CST") {
                item->CST = v;
            } else if (item && emIcms && tag == u"CSOSN") {
                item->CSOSN = v;
            }
        }
    }
    // An ASSERT would not compile here, because it needs a function that returns void. A broken
    // file is therefore recorded as a failure and the part read so far is still returned.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return n;
}

Decimal dec(const QString &s)
{
    return Decimal::deTexto(s).value_or(Decimal::deInteiro(-999999));
}

// Loads one file from the XML folder and hands the note to the caller. An empty read marks the
// test as failed but still goes on to the parser, since only a void function can stop with ASSERT.
std::unique_ptr<TNFe> lerArquivo(const QString &nome)
{
    const QByteArray bytes = bytesDoArquivo(pastaNFeXml() + u'/' + nome);
    EXPECT_FALSE(bytes.isEmpty()) << nome.toStdString();
    return lerXml(QString::fromUtf8(bytes));
}

} // namespace

// Every real file loads, and its issuer, items and totals match what a full XML parser reads.
TEST(NFeArquivosReais, TodosCarregamEConferemComUmParserCompleto)
{
    const QStringList arquivos = QDir(pastaNFeXml()).entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    // An empty folder must fail, or the loop would pass without checking a single note.
    ASSERT_FALSE(arquivos.isEmpty());
    for (const QString &nome : arquivos) {
        // Adds the file name to every failure reported in this pass; the trace inside the item
        // loop adds the item number.
        SCOPED_TRACE(nome.toStdString());
        const QByteArray bytes = bytesDoArquivo(pastaNFeXml() + u'/' + nome);
        const NotaEsperada e = extrair(bytes);
        // Declared outside the macro because ASSERT_NO_THROW runs its statement in a block of its
        // own, where the note would be lost.
        std::unique_ptr<TNFe> n;
        ASSERT_NO_THROW(n = lerXml(QString::fromUtf8(bytes)));
        EXPECT_EQ(n->infNFe.Id, e.id);
        EXPECT_EQ(n->Emit.CNPJCPF, e.cnpjEmit);
        EXPECT_EQ(n->Emit.xNome, e.xNomeEmit);
        EXPECT_EQ(n->procNFe.chNFe, e.chNFe);
        EXPECT_EQ(n->Total.ICMSTot.vProd, dec(e.vProd));
        EXPECT_EQ(n->Total.ICMSTot.vNF, dec(e.vNF));
        // Has to be fatal: the loop uses the model's index on the expected list, which would be
        // overrun if the counts differed.
        ASSERT_EQ(n->Det.Count(), e.itens.size());
        for (int i = 0; i < n->Det.Count(); ++i) {
            SCOPED_TRACE(i + 1);
            const auto &p = n->Det[i].Prod;
            const auto &x = e.itens[i];
            // Compared with the position in the list, counted from 1, and not with the attribute
            // in the file.
            EXPECT_EQ(p.nItem, i + 1);
            EXPECT_EQ(p.cProd, x.cProd);
            EXPECT_EQ(p.cEAN, x.cEAN);
            EXPECT_EQ(p.qCom, dec(x.qCom));
            // The unit price is a double in the model, so it is compared with the small tolerance
            // of DOUBLE_EQ, while the Decimal fields must match exactly.
            EXPECT_DOUBLE_EQ(p.vUnCom, x.vUnCom.toDouble());
            EXPECT_EQ(p.vProd, dec(x.vProd));
            EXPECT_EQ(p.CFOP, x.CFOP);
            EXPECT_EQ(p.NCM, x.NCM);
            const auto &icms = n->Det[i].Imposto.ICMS;
            // The enum is turned back into the file's text. An item taxed by CSOSN has no ICMS
            // CST, so this line also requires empty text for a CST that was not given.
            EXPECT_EQ(CSTICMSParaTexto(icms.CST), x.CST);
            if (!x.CSOSN.isEmpty()) {
                EXPECT_EQ(CSOSNParaTexto(icms.CSOSN), x.CSOSN);
            }
        }
    }
}

TEST(NFeArquivosReais, NotaDoSimplesComProtocolo)
{
    auto n = lerArquivo(QStringLiteral("41170706117473000150550010000463202612756525-procNFe.xml"));
    EXPECT_EQ(n->Emit.CNPJCPF, QStringLiteral("06117473000150"));
    EXPECT_EQ(n->Emit.xNome, QStringLiteral("UNIMAKE SOLUCOES CORPORATIVAS LTDA"));
    EXPECT_EQ(n->Emit.CRT, crtSimplesNacional);
    // The access key also carries the issuer's CNPJ, starting at its seventh digit, so it agrees
    // with the CNPJ checked above.
    EXPECT_EQ(n->procNFe.chNFe, QStringLiteral("41170706117473000150550010000463202612756525"));
    EXPECT_DOUBLE_EQ(n->infNFe.versao(), 4.00);
    ASSERT_EQ(n->Det.Count(), 1);
    const auto &p = n->Det[0].Prod;
    EXPECT_EQ(p.cProd, QStringLiteral("01042"));
    // No placeholder is put in for a missing bar code; files that write SEM GTIN keep that text
    // instead.
    EXPECT_EQ(p.cEAN, QString());
    EXPECT_EQ(p.qCom, Decimal::deInteiro(1));
    EXPECT_DOUBLE_EQ(p.vUnCom, 84.9);
    // One unit at 84.90 is 849000 ten-thousandths, and with a single item the two totals below are
    // the same amount.
    EXPECT_EQ(p.vProd, Decimal::deBruto(849000));
    EXPECT_EQ(p.CFOP, QStringLiteral("6101"));
    EXPECT_EQ(p.NCM, QStringLiteral("84714900"));
    // An item of this tax regime fills CSOSN and leaves CST at its "none" value.
    EXPECT_EQ(n->Det[0].Imposto.ICMS.CST, cstNenhum);
    EXPECT_EQ(n->Det[0].Imposto.ICMS.CSOSN, csosn101);
    EXPECT_EQ(n->Total.ICMSTot.vProd, Decimal::deBruto(849000));
    EXPECT_EQ(n->Total.ICMSTot.vNF, Decimal::deBruto(849000));
}

TEST(NFeArquivosReais, NotaComAcentosETresItens)
{
    auto n = lerArquivo(QStringLiteral("26180875335849000115550010000016871192213331-nfe.xml"));
    EXPECT_EQ(n->Emit.CNPJCPF, QStringLiteral("75335849000115"));
    // The accented letter shows that the bytes were decoded as UTF-8 on the way to the model.
    EXPECT_EQ(n->Emit.xNome, QStringLiteral("Teste Produtos Médicos Ltda - ME"));
    EXPECT_EQ(n->procNFe.chNFe, QStringLiteral("26180875335849000115550010000016871192213331"));
    ASSERT_EQ(n->Det.Count(), 3);
    // The arrays run in parallel, one entry per item in file order. Each amount is quantity times
    // price, as in 4 * 200 = 800 for the last item, and they add up to the total of 5780.
    const char *cProd[] = {"880945", "880930", "880200"};
    const int qCom[] = {1, 1, 4};
    const double vUnCom[] = {2490, 2490, 200};
    const int vProd[] = {2490, 2490, 800};
    const char *ncm[] = {"90211010", "90211010", "30064020"};
    for (int i = 0; i < 3; ++i) {
        const auto &p = n->Det[i].Prod;
        EXPECT_EQ(p.cProd, QLatin1StringView(cProd[i]));
        EXPECT_EQ(p.cEAN, QStringLiteral("SEM GTIN"));
        EXPECT_EQ(p.qCom, Decimal::deInteiro(qCom[i]));
        EXPECT_DOUBLE_EQ(p.vUnCom, vUnCom[i]);
        EXPECT_EQ(p.vProd, Decimal::deInteiro(vProd[i]));
        EXPECT_EQ(p.CFOP, QStringLiteral("6102"));
        EXPECT_EQ(p.NCM, QLatin1StringView(ncm[i]));
        EXPECT_EQ(n->Det[i].Imposto.ICMS.CST, cst40);
    }
    EXPECT_EQ(n->Total.ICMSTot.vProd, Decimal::deInteiro(5780));
    EXPECT_EQ(n->Total.ICMSTot.vNF, Decimal::deInteiro(5780));
}

TEST(NFeArquivosReais, NotaDeExportacaoComVNFMaiorQueProdutos)
{
    auto n = lerArquivo(QStringLiteral("42220575277525000178550030000292481295366801-procNFe.xml"));
    EXPECT_EQ(n->Emit.CNPJCPF, QStringLiteral("75277525000178"));
    EXPECT_EQ(n->Emit.xNome, QStringLiteral("FORNOS LTDA"));
    EXPECT_EQ(n->procNFe.chNFe, QStringLiteral("42220575277525000178550030000292481295366801"));
    ASSERT_EQ(n->Det.Count(), 2);
    EXPECT_EQ(n->Det[0].Prod.cProd, QStringLiteral("TB2001210"));
    EXPECT_EQ(n->Det[1].Prod.cProd, QStringLiteral("TB3001207"));
    EXPECT_EQ(n->Det[0].Prod.cEAN, QStringLiteral("SEM GTIN"));
    EXPECT_EQ(n->Det[0].Prod.qCom, Decimal::deInteiro(1));
    EXPECT_DOUBLE_EQ(n->Det[0].Prod.vUnCom, 23942.1312);
    EXPECT_DOUBLE_EQ(n->Det[1].Prod.vUnCom, 32697.8914);
    // The unit price has four decimals but the item amount has two: 23942.1312 becomes 23942.13,
    // which is 239421300 raw.
    EXPECT_EQ(n->Det[0].Prod.vProd, Decimal::deBruto(239421300));
    EXPECT_EQ(n->Det[1].Prod.vProd, Decimal::deBruto(326978900));
    EXPECT_EQ(n->Det[0].Prod.CFOP, QStringLiteral("7101"));
    EXPECT_EQ(n->Det[1].Prod.NCM, QStringLiteral("85141900"));
    EXPECT_EQ(n->Det[0].Imposto.ICMS.CST, cst41);
    EXPECT_EQ(n->Det[1].Imposto.ICMS.CST, cst41);
    // The sum of both items: 23942.13 + 32697.89 = 56640.02.
    EXPECT_EQ(n->Total.ICMSTot.vProd, Decimal::deBruto(566400200));
    // The note total is 64237.04, which is 7597.02 above the products, so it has to come from its
    // own tag and cannot be derived from vProd.
    EXPECT_EQ(n->Total.ICMSTot.vNF, Decimal::deBruto(642370400));
}

TEST(NFeArquivosReais, NotaSemDeclaracaoNemProtocolo)
{
    auto n = lerArquivo(QStringLiteral("NFe35200159594315000157550010000000012062777161.xml"));
    EXPECT_EQ(n->infNFe.Id, QStringLiteral("35200159594315000157550010000000012062777161"));
    // Without a protocol the key there stays empty; it is not filled in from the Id.
    EXPECT_TRUE(n->procNFe.chNFe.isEmpty());
    EXPECT_EQ(n->Emit.CNPJCPF, QStringLiteral("59594315000157"));
    ASSERT_EQ(n->Det.Count(), 1);
    EXPECT_EQ(n->Det[0].Prod.cProd, QStringLiteral("E-COM11"));
}

// Today's 4.00 TXT notes of one widely used emitter program: every one reads, with its W02 totals
// equal to its items and every CFOP of four digits.
TEST(NFeArquivosReais, TxtDeHojeLidosComTotaisConferidos)
{
    const QDir pasta(pastaShared() + QStringLiteral("/testdata/nfe/txt-atual"));
    const QStringList arquivos = pasta.entryList({QStringLiteral("*.txt"), QStringLiteral("*.TXT")}, QDir::Files);
    ASSERT_FALSE(arquivos.isEmpty());
    for (const QString &nome : arquivos) {
        SCOPED_TRACE(nome.toStdString());
        // A new component for each file, so the count checked below concerns that file alone.
        TNFeComponente c;
        // Caught here so that the failure shows the error's own message; an exception that escaped
        // would be reported by Google Test without it.
        try {
            ASSERT_TRUE(c.NotasFiscais.CarregarTXTDeArquivo(pasta.filePath(nome)));
        } catch (const ErroNFe &e) {
            FAIL() << e.mensagem().toStdString();
        }
        ASSERT_EQ(c.NotasFiscais.Count(), 1);
        const TNFe &n = c.NotasFiscais[0].NFe;
        ASSERT_GT(n.Det.Count(), 0);
        Decimal soma;
        for (const auto &item : n.Det) {
            EXPECT_EQ(item.Prod.CFOP.size(), 4) << item.Prod.CFOP.toStdString();
            EXPECT_GT(item.Prod.qCom, Decimal()) << item.Prod.nItem;
            // Only items flagged as part of the total enter the sum, because vProd of the totals
            // group leaves the others out.
            if (item.Prod.indTot == itt1)
                soma += item.Prod.vProd;
        }
        EXPECT_GT(n.Total.ICMSTot.vProd, Decimal());
        // Both sides are rounded to cents because a Decimal carries four places: a sum of 10.0040
        // agrees with a total of 10.00.
        EXPECT_EQ(n.Total.ICMSTot.vProd.arredondado(2), soma.arredondado(2));
        EXPECT_GT(n.Total.ICMSTot.vNF, Decimal());
        // The emitter's CNPJ as its C02 line writes it; the key where the file name carries it.
        const QString texto = QString::fromLatin1(bytesDoArquivo(pasta.filePath(nome)));
        // The leading line break ties the match to the start of a line, and skipping 5 characters
        // passes the break, "C02" and the bar, leaving the 14 digits of the CNPJ.
        const qsizetype c02 = texto.indexOf(QStringLiteral("\nC02|"));
        // Fatal, because a result of -1 would make the check below compare text from offset 4 of
        // the file.
        ASSERT_GE(c02, 0);
        EXPECT_EQ(n.Emit.CNPJCPF, texto.mid(c02 + 5, 14));
        if (nome.left(44).size() == 44 && nome.left(44).toULongLong() > 0 && nome.at(44) == u'-') {
            EXPECT_EQ(ChaveDeAcesso(n), nome.left(44));
        }
    }
}

// Details of today's forms: cBarra after cEAN, W02 with the 3.10 list or the XML group's order,
// B of the 2025 revision, the key in the A line with or without "NFe".
TEST(NFeArquivosReais, TxtDeHojeCampoACampo)
{
    const QString pasta = pastaShared() + QStringLiteral("/testdata/nfe/txt-atual/");
    // Returns the component and not the note, because the note lives inside it. The references
    // taken in the blocks below are valid only while their own c exists.
    auto ler = [&](const char *nome) {
        auto c = std::make_unique<TNFeComponente>();
        EXPECT_TRUE(c->NotasFiscais.CarregarTXTDeArquivo(pasta + QString::fromUtf8(nome))) << nome;
        return c;
    };
    {
        auto c = ler("002320_01_01_17_08_2026-nfe.txt");
        const auto &p = c->NotasFiscais[0].NFe.Det[0].Prod;
        EXPECT_EQ(p.cProd, QStringLiteral("7870"));
        // An extra field in the line would push every later one out of place, so the fields on
        // both sides of it are checked, from the code down to the taxable unit.
        EXPECT_EQ(p.cEAN, QStringLiteral("7891000007870"));
        EXPECT_EQ(p.xProd, QStringLiteral("ABRACADEIRA ROSCA SEM FIM 51X64(200X212) INCA"));
        EXPECT_EQ(p.CEST, QStringLiteral("1006200"));
        EXPECT_EQ(p.cBenef, QStringLiteral("SP010830"));
        EXPECT_EQ(p.CFOP, QStringLiteral("5124"));
        EXPECT_EQ(p.uCom, QStringLiteral("PC"));
        EXPECT_EQ(p.qCom, Decimal::deInteiro(500));
        EXPECT_EQ(p.vProd, Decimal::deInteiro(4350));
        EXPECT_EQ(p.uTrib, QStringLiteral("PC"));
        EXPECT_EQ(c->NotasFiscais[0].NFe.Ide.nNF, 2320);
    }
    {
        auto c = ler("000071619_37870375000112_001_03_08_2026-nfe-orig.txt");
        const TNFe &n = c->NotasFiscais[0].NFe;
        EXPECT_EQ(n.Det[0].Prod.CFOP, QStringLiteral("5411"));
        EXPECT_EQ(n.Det[0].Prod.CEST, QStringLiteral("2400100"));
        EXPECT_EQ(n.Det[0].Prod.vOutro, Decimal::deBruto(111500));
        // Neighbouring totals with different values reveal a shift of even one place in the W02
        // line. They also add up: 167.72 + 11.15 of other charges gives the 178.87 of vNF.
        EXPECT_EQ(n.Total.ICMSTot.vBC, Decimal::deBruto(1677200));
        EXPECT_EQ(n.Total.ICMSTot.vICMS, Decimal::deBruto(318700));
        EXPECT_EQ(n.Total.ICMSTot.vPIS, Decimal::deBruto(27700));
        EXPECT_EQ(n.Total.ICMSTot.vCOFINS, Decimal::deBruto(127500));
        EXPECT_EQ(n.Total.ICMSTot.vOutro, Decimal::deBruto(111500));
        EXPECT_EQ(n.Total.ICMSTot.vNF, Decimal::deBruto(1788700));
        EXPECT_EQ(ChaveDeAcesso(n), QStringLiteral("52260837870375000112550010000716191002379715"));
    }
    {
        auto c = ler("0000056689-nfe-orig.txt"); // W02 with the 3.10 list, A line without a key
        const TNFe &n = c->NotasFiscais[0].NFe;
        EXPECT_EQ(n.Total.ICMSTot.vProd, Decimal::deInteiro(450));
        EXPECT_EQ(n.Total.ICMSTot.vNF, Decimal::deInteiro(450));
        EXPECT_EQ(n.Total.ICMSTot.vTotTrib, Decimal::deBruto(177800));
        EXPECT_TRUE(n.infNFe.Id.isEmpty());
        // With no key in the file the result is empty; none is built from the note's other fields.
        EXPECT_EQ(ChaveDeAcesso(n), QString());
    }
    {
        auto c = ler("000001_01_01_05_08_2026-nfe-orig.txt"); // B of the 2025 revision
        const TNFe &n = c->NotasFiscais[0].NFe;
        EXPECT_EQ(n.Ide.mod, 65);
        EXPECT_EQ(n.Ide.serie, 600);
        EXPECT_EQ(n.Ide.verProc, QStringLiteral("VERSAO 4.00"));
        // The expected time is built without an offset, like the date and time fields read from
        // XML.
        EXPECT_EQ(n.Ide.dhCont, dataHoraSemFuso(QDate(2026, 8, 5), QTime(13, 0)));
        EXPECT_EQ(n.Ide.xJust, QStringLiteral("SEFAZ SP FORA DO AR"));
        // The discount of 6 is a field of its own, and the 230 below is the total as the file
        // states it.
        EXPECT_EQ(n.Total.ICMSTot.vDesc, Decimal::deInteiro(6));
        EXPECT_EQ(n.Total.ICMSTot.vNF, Decimal::deInteiro(230));
    }
    {
        auto c = ler("35260847498059000115550010004030011909226990-nfe.txt"); // G with document and name first
        const TLocal &g = c->NotasFiscais[0].NFe.Entrega;
        EXPECT_EQ(g.CNPJCPF, QStringLiteral("49317506000118"));
        EXPECT_EQ(g.xNome, QStringLiteral("EMPRESA DESTINATARIA TESTE"));
        EXPECT_EQ(g.xLgr, QStringLiteral("AVENIDA TESTE"));
        EXPECT_EQ(g.cMun, 3550308);
        EXPECT_EQ(g.UF, QStringLiteral("SP"));
        // The CEP is stored as an integer, so its leading zero is gone: 01001000 becomes 1001000.
        EXPECT_EQ(g.CEP, 1001000);
        EXPECT_EQ(g.cPais, 1058);
    }
    {
        auto c = ler("000017136_19041494000180_001_19_08_2026-nfe-orig.txt"); // one payment per YA
        const TpagCollection &pag = c->NotasFiscais[0].NFe.pag;
        // Fatal, since the checks below index up to the fifth payment.
        ASSERT_EQ(pag.Count(), 5);
        EXPECT_EQ(pag[0].tPag, tpg01);
        EXPECT_EQ(pag[0].vPag, Decimal::deInteiro(196));
        // The last payment carries the card details and the first a plain amount, so fields
        // landing in the wrong payment would show up here.
        EXPECT_EQ(pag[4].indPag, ipg0);
        EXPECT_EQ(pag[4].tPag, tpg04);
        EXPECT_EQ(pag[4].vPag, Decimal::deInteiro(24));
        EXPECT_EQ(pag[4].CNPJ, QStringLiteral("99999999000191"));
        EXPECT_EQ(pag[4].tBand, bnd06);
        EXPECT_EQ(pag[4].cAut, QStringLiteral("AUT004"));
        EXPECT_EQ(pag[4].tpIntegra, tit2);
        // Differs from the value in the last payment, which shows that each one keeps its own
        // indPag.
        EXPECT_EQ(pag[1].indPag, ipg1);
    }
    {
        auto c = ler("NFe_000250887_07_43_31-nfe-orig.txt"); // the key without "NFe"
        // A key written bare gives the same 44 digits as one that follows "NFe".
        EXPECT_EQ(ChaveDeAcesso(c->NotasFiscais[0].NFe), QStringLiteral("32260711697594000310550010002508871010817221"));
    }
}
