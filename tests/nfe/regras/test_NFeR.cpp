/*
 * Checks how an invoice's XML text is read into a document object: small texts go through lerXml
 * and the fields of the result are compared with known values. Texts are mostly built with
 * notaMinima, which receives the groups to insert, the groups that follow them, a version and
 * further content for ide; item supplies the det elements. A text that has to be refused goes
 * through mensagemDe, which turns the thrown ErroNFe into its message. Several tests put values in
 * the text that the chosen version must ignore, so a default in the result is as meaningful as a
 * value that was read.
 */
#include "ApoioNFe.h"

#include "nfe/regras/TextoNFe.h"

#include <gtest/gtest.h>

using namespace nfe;

namespace {

// The number is filled in first; the three texts then go in with a single arg call, which replaces
// its places in one pass, so a percent sign followed by a digit inside prod is not taken for a
// place. The extra text lands after imposto but still inside det, where infAdProd belongs.
QString item(int n, const QString &prod, const QString &imposto = {}, const QString &extra = {})
{
    return QStringLiteral("<det nItem=\"%1\"><prod>%2</prod><imposto>%3</imposto>%4</det>").arg(n).arg(prod, imposto, extra);
}

// An empty result means the text was read without an ErroNFe, so comparing with an expected
// message also fails when a bad text is accepted. An exception of another type is not caught here
// and fails the calling test.
QString mensagemDe(const QString &texto)
{
    try {
        lerXml(texto);
    } catch (const ErroNFe &e) {
        return e.mensagem();
    }
    return {};
}

} // namespace

// The Id is judged by its form and not by its length: NFeTest is refused, while NFe1, far shorter
// than a 44-digit key, is read.
TEST(NFeR, AtributosObrigatoriosDoInfNFe)
{
    // An Id that is there but is no access key is named as such.
    EXPECT_EQ(mensagemDe(QStringLiteral("<NFe><infNFe versao=\"4.00\" Id=\"NFeTest\"></infNFe></NFe>")),
              QStringLiteral("O atributo Id da nota (\"NFeTest\") não é uma chave de acesso"));
    // A missing Id is reported as a missing attribute, with other words than an Id that is present
    // but malformed.
    EXPECT_EQ(mensagemDe(QStringLiteral("<NFe><infNFe versao=\"4.00\"></infNFe></NFe>")),
              QStringLiteral("Não encontrei o atributo: Id"));
    // A versao that is not a number gets the same message as one that is absent. The Id is valid
    // in this text, so the message can only come from versao.
    EXPECT_EQ(mensagemDe(QStringLiteral("<NFe><infNFe versao=\"quatro\" Id=\"NFe1\"></infNFe></NFe>")),
              QStringLiteral("Não encontrei o atributo: versao"));
    EXPECT_EQ(mensagemDe(QStringLiteral("<NFe><infNFe Id=\"NFe1\"></infNFe></NFe>")),
              QStringLiteral("Não encontrei o atributo: versao"));
    // Only the two attributes are mandatory.
    auto n = lerXml(QStringLiteral("<NFe><infNFe Id=\"NFe1\" versao=\"3,10\"></infNFe></NFe>"));
    EXPECT_EQ(n->infNFe.Id, QStringLiteral("NFe1"));
    // The comma in "3,10" counts as a decimal separator.
    EXPECT_DOUBLE_EQ(n->infNFe.versao(), 3.10);
    EXPECT_EQ(n->Det.Count(), 0);
    // The text has no dest group, so these are the defaults a reader of the document sees without
    // a recipient: iie9, and Brazil as the country.
    EXPECT_EQ(n->Dest.indIEDest, iie9);
    EXPECT_EQ(n->Dest.enderDest.xPais, QStringLiteral("BRASIL"));
    EXPECT_EQ(n->Dest.enderDest.cPais, 1058);
}

// The version decides which tags of ide and dest are looked at. Both texts carry values that
// differ from the defaults, so a field read under the wrong version shows up at once.
TEST(NFeR, IdentificacaoPorVersao)
{
    // The separate date and time tags of 2.00 stand beside tags that only later versions read. If
    // dhEmi were used here, dEmi would fall in 2019 instead of on 4 May 2010.
    const QString ide2 = QStringLiteral("<dEmi>2010-05-04</dEmi><dSaiEnt>2010-05-05</dSaiEnt><hSaiEnt>10:11:12</hSaiEnt>"
                                        "<idDest>2</idDest><indFinal>1</indFinal><indPres>1</indPres>"
                                        "<dhEmi>2019-01-01T00:00:00-03:00</dhEmi>");
    auto v2 = lerXml(notaMinima(QStringLiteral("<dest><CNPJ>1</CNPJ><indIEDest>2</indIEDest><IM>9</IM>"
                                               "<idEstrangeiro>E</idEstrangeiro></dest>"),
                                {}, QStringLiteral("2.00"), ide2));
    EXPECT_EQ(v2->Ide.dEmi, dataHoraSemFuso(QDate(2010, 5, 4)));
    EXPECT_EQ(v2->Ide.dSaiEnt, dataHoraSemFuso(QDate(2010, 5, 5)));
    EXPECT_EQ(v2->Ide.hSaiEnt, QTime(10, 11, 12));
    // The text says 2, 1 and 1 for these three fields; under 2.00 they are ignored and keep their
    // defaults.
    EXPECT_EQ(v2->Ide.idDest, idd1);
    EXPECT_EQ(v2->Ide.indFinal, ifn0);
    EXPECT_EQ(v2->Ide.indPres, ipr0);
    // The dest group is present and says indIEDest 2, yet 2.00 gives iie1. This differs from the
    // iie9 of a note that has no dest at all.
    EXPECT_EQ(v2->Dest.indIEDest, iie1);
    EXPECT_EQ(v2->Dest.IM, QString());
    EXPECT_EQ(v2->Dest.idEstrangeiro, QString());

    const QString ide3 = QStringLiteral("<dhEmi>2019-01-02T03:04:05-03:00</dhEmi><dhSaiEnt>2019-01-03T00:00:01+01:00</dhSaiEnt>"
                                        "<idDest>2</idDest><indFinal>1</indFinal><indPres>9</indPres><natOp>Venda &amp; troca</natOp>"
                                        "<tpEmis>9</tpEmis><tpAmb>2</tpAmb><finNFe>4</finNFe><procEmi>3</procEmi><verProc>v1</verProc>");
    auto v3 = lerXml(notaMinima({}, {}, QStringLiteral("3.10"), ide3));
    // The offset is dropped and not applied. The exit time 00:00:01+01:00 on 3 January stays at
    // that clock time; converted to UTC it would move to 23:00:01 on the 2nd.
    EXPECT_EQ(v3->Ide.dEmi, dataHoraSemFuso(QDate(2019, 1, 2), QTime(3, 4, 5)));
    EXPECT_EQ(v3->Ide.dSaiEnt, dataHoraSemFuso(QDate(2019, 1, 3), QTime(0, 0, 1)));
    EXPECT_EQ(v3->Ide.idDest, idd2);
    EXPECT_EQ(v3->Ide.indFinal, ifn1);
    EXPECT_EQ(v3->Ide.indPres, ipr9);
    // The escaped ampersand of the text comes back as a plain character.
    EXPECT_EQ(v3->Ide.natOp, QStringLiteral("Venda & troca"));
    EXPECT_EQ(v3->Ide.tpEmis, teOffLine);
    EXPECT_EQ(v3->Ide.tpAmb, taHomologacao);
    EXPECT_EQ(v3->Ide.finNFe, fin4);
    EXPECT_EQ(v3->Ide.procEmi, pe3);
    // These two values come from the ide content that notaMinima writes itself, which shows that
    // the added tags did not displace it.
    EXPECT_EQ(v3->Ide.cNF, 1234);
    EXPECT_EQ(v3->Ide.tpNF, tnf0);
}

// The value -2 marks a cNF that has no usable number, whether the tag is absent or holds only
// zeros. Code that uses the field must not take it for a number from the note. The TXT reader
// differs: there an empty cNF gives 0.
TEST(NFeR, CNFZeroOuAusenteFicaMenosDois)
{
    auto n = lerXml(QStringLiteral("<NFe><infNFe Id=\"NFe1\" versao=\"4.00\"><ide><cUF>35</cUF></ide></infNFe></NFe>"));
    EXPECT_EQ(n->Ide.cNF, -2);
    // This relies on notaMinima writing cNF exactly as 1234. Should that text change, the
    // replacement would find nothing, the number would stay non-zero and the check below would
    // fail.
    QString zero = notaMinima({});
    zero.replace(QStringLiteral("<cNF>1234</cNF>"), QStringLiteral("<cNF>0000</cNF>"));
    EXPECT_EQ(lerXml(zero)->Ide.cNF, -2);
}

// Four address groups are compared for one rule: the issuer's and the recipient's country falls
// back to Brazil, while the pickup and delivery places keep what the text gives.
TEST(NFeR, EnderecosComPaisPadraoSoNoEmitenteEDestinatario)
{
    auto n = lerXml(notaMinima(QStringLiteral(
        "<emit><CPF>12345678909</CPF><xNome>Emitente</xNome><CRT>1</CRT><enderEmit><xLgr>Rua A</xLgr><cMun>3549102</cMun>"
        "<cPais>0</cPais><CEP>13877123</CEP></enderEmit></emit>"
        "<retirada><CNPJ>11222333000181</CNPJ><xLgr>Rua R</xLgr></retirada>"
        "<entrega><CPF>12345678909</CPF><xMun>Caxambu</xMun><cPais>1058</cPais></entrega>")));
    // One field holds either document number: it is filled from CPF here and from CNPJ for
    // Retirada below.
    EXPECT_EQ(n->Emit.CNPJCPF, QStringLiteral("12345678909"));
    EXPECT_EQ(n->Emit.CRT, crtSimplesNacional);
    // The text has cPais 0 and no xPais. Zero counts as not given, so the code becomes 1058 and
    // the name BRASIL.
    EXPECT_EQ(n->Emit.enderEmit.cPais, 1058);
    EXPECT_EQ(n->Emit.enderEmit.xPais, QStringLiteral("BRASIL"));
    EXPECT_EQ(n->Emit.enderEmit.CEP, 13877123);
    EXPECT_EQ(n->Retirada.CNPJCPF, QStringLiteral("11222333000181"));
    // With no cPais in the group, the code stays 0 and the name empty; no country is supplied
    // here.
    EXPECT_EQ(n->Retirada.cPais, 0);
    EXPECT_EQ(n->Retirada.xPais, QString());
    EXPECT_EQ(n->Entrega.xMun, QStringLiteral("Caxambu"));
    EXPECT_EQ(n->Entrega.cPais, 1058);
}

// Each NFref becomes one list entry, and the group found inside it decides which part of that
// entry is filled. The order of the text is kept, so the checks can go by index.
TEST(NFeR, DocumentosReferenciados)
{
    const QString refs = QStringLiteral(
        "<NFref><refNFe>35180834128745000152550010000476861118934859</refNFe></NFref>"
        "<NFref><refNFP><cUF>35</cUF><AAMM>1801</AAMM><CPF>12345678909</CPF><IE>ISENTO</IE><mod>04</mod><serie>2</serie>"
        "<nNF>77</nNF></refNFP></NFref>"
        "<NFref><refECF><mod>2d</mod><nECF>001</nECF><nCOO>000123</nCOO></refECF></NFref>");
    auto n = lerXml(notaMinima({}, {}, QStringLiteral("4.00"), refs));
    ASSERT_EQ(n->Ide.NFref.Count(), 3);
    EXPECT_EQ(n->Ide.NFref[0].refNFe, QStringLiteral("35180834128745000152550010000476861118934859"));
    // The text has "04": the leading zero is lost in this field, while nCOO further down keeps the
    // zeros of "000123".
    EXPECT_EQ(n->Ide.NFref[1].RefNFP.mod, QStringLiteral("4"));
    EXPECT_EQ(n->Ide.NFref[1].RefNFP.CNPJCPF, QStringLiteral("12345678909"));
    EXPECT_EQ(n->Ide.NFref[1].RefNFP.nNF, 77);
    // The text writes "2d" in lower case, and it still selects ecf2D.
    EXPECT_EQ(n->Ide.NFref[2].RefECF.mod, ecf2D);
    EXPECT_EQ(n->Ide.NFref[2].RefECF.nCOO, QStringLiteral("000123"));
}

// Tags are searched by their unprefixed names, so x:ide and x:det are passed over without an
// error. The Id of infNFe is still found, and so is the signature, whose tags carry no prefix.
TEST(NFeR, ElementosComPrefixoNaoSaoAchados)
{
    auto n = lerXml(QStringLiteral(
        "<x:NFe><x:infNFe Id=\"NFe35\" versao=\"4.00\"><x:ide><x:cUF>35</x:cUF></x:ide>"
        "<x:det nItem=\"1\"><x:prod><x:cProd>1</x:cProd></x:prod></x:det><x:total></x:total></x:infNFe>"
        "<Signature><SignedInfo><Reference URI=\"#NFe35\"/></SignedInfo></Signature></x:NFe>"));
    EXPECT_EQ(n->infNFe.Id, QStringLiteral("NFe35"));
    // A group that is not found leaves its fields at their defaults and raises nothing, so a
    // prefixed note looks like an empty one.
    EXPECT_EQ(n->Ide.cUF, 0);
    EXPECT_EQ(n->Det.Count(), 0);
    EXPECT_EQ(n->Signature.URI, QStringLiteral("#NFe35"));
}

// The nItem attributes are 10, 20 and 30, yet the items come out as 1, 2 and 3: the position in
// the note decides the number.
TEST(NFeR, ItensNumeradosPelaPosicao)
{
    const QString prod = QStringLiteral("<cProd>A</cProd><qCom>2.5000</qCom><vUnCom>1.2345678901</vUnCom>"
                                        "<vProd>3.12345</vProd><CFOP>5102</CFOP><indTot>1</indTot>");
    auto n = lerXml(notaMinima(item(10, prod) + item(20, prod) + item(30, prod)));
    ASSERT_EQ(n->Det.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(n->Det[i].Prod.nItem, i + 1);
        EXPECT_EQ(n->Det[i].Prod.cProd, QStringLiteral("A")); // two items with the same text are both read
        // deBruto counts ten-thousandths, so 2.5000 is 25000. vUnCom has ten decimal places and is
        // compared as a double. vProd of 3.12345 is 31234.5 ten-thousandths and ends as 31234, not
        // 31235.
        EXPECT_EQ(n->Det[i].Prod.qCom, Decimal::deBruto(25000));
        EXPECT_DOUBLE_EQ(n->Det[i].Prod.vUnCom, 1.2345678901);
        EXPECT_EQ(n->Det[i].Prod.vProd, Decimal::deBruto(31234)); // the fifth place is rounded away
        EXPECT_EQ(n->Det[i].Prod.indTot, itt1);
    }
}

// A quantity keeps its four places (1,244 kg; 0,3333 of a box); one with a fifth that is not 0 is
// refused by its item, where any other value's fifth place is rounded away.
TEST(NFeR, QuantidadeDeQuatroCasasLidaEDeCincoRecusada)
{
    const struct {
        // An empty mensagem means the note must be read, and lido is then qCom with four places.
        // With a message, lido is unused. In the last row qCom is a valid 1, so the refusal can
        // only come from qTrib. 6.59700 has five places but is read, because the fifth is 0.
        const char *qCom, *qTrib, *lido, *mensagem;
    } casos[] = {
        {"1.244", "1.244", "1.2440", ""},
        {"0.3333", "4.0000", "0.3333", ""},
        {"6.59700", "6.597", "6.5970", ""},
        {"0.00005", "0.00005", "", "Item 1 (FRANGO KG): a quantidade 0,00005 tem mais de 4 casas decimais, mais do que "
                                   "uma NF-e traz e do que a entrada no estoque guarda"},
        {"1", "12.33335", "", "Item 1 (FRANGO KG): a quantidade 12,33335 tem mais de 4 casas decimais, mais do que "
                              "uma NF-e traz e do que a entrada no estoque guarda"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.qCom);
        // The message quotes xProd in brackets after the item number and shows the quantity with a
        // comma, whatever separator the text used.
        const QString prod = QStringLiteral("<cProd>A</cProd><xProd>FRANGO KG</xProd><CFOP>5102</CFOP><qCom>%1</qCom>"
                                            "<vProd>10.00</vProd><qTrib>%2</qTrib>")
                                 .arg(QLatin1String(c.qCom), QLatin1String(c.qTrib));
        const QString texto = notaMinima(item(1, prod));
        // The first character is tested: it is the terminating zero exactly when the message is
        // empty.
        if (*c.mensagem) {
            EXPECT_EQ(mensagemDe(texto), QString::fromUtf8(c.mensagem));
            continue;
        }
        auto n = lerXml(texto);
        EXPECT_EQ(n->Det[0].Prod.qCom.texto(4), QLatin1String(c.lido));
    }
}

// The det elements open in three ways: double quotes, single quotes, and another attribute before
// nItem. A search for one fixed opening would match only the first, and the other two would lose
// their text or take that of a neighbour.
TEST(NFeR, ItemComOutraAspaOuAtributoAntesDoNItemLeOProprioTexto)
{
    const QString corpo =
        QStringLiteral("<det nItem=\"1\"><prod><cProd>PRIMEIRO</cProd><vProd>1.00</vProd></prod>"
                       "<imposto><ICMS><ICMS00><CST>00</CST></ICMS00></ICMS></imposto><infAdProd>um</infAdProd></det>"
                       "<det nItem='2'><prod><cProd>SEGUNDO</cProd></prod>"
                       "<imposto><ICMS><ICMS40><CST>40</CST></ICMS40></ICMS></imposto><infAdProd>dois</infAdProd></det>"
                       "<det Id=\"x\" nItem=\"3\"><prod><cProd>TERCEIRO</cProd></prod><infAdProd>tres</infAdProd></det>");
    auto n = lerXml(notaMinima(corpo));
    ASSERT_EQ(n->Det.Count(), 3);
    EXPECT_EQ(n->Det[1].Prod.cProd, QStringLiteral("SEGUNDO"));
    EXPECT_EQ(n->Det[1].infAdProd, QStringLiteral("dois"));
    EXPECT_EQ(n->Det[1].Imposto.ICMS.CST, cst40);
    // Item 2 has no vProd, so it must be zero and not the 1.00 of item 1.
    EXPECT_EQ(n->Det[1].Prod.vProd, Decimal());
    EXPECT_EQ(n->Det[2].Prod.cProd, QStringLiteral("TERCEIRO"));
    EXPECT_EQ(n->Det[2].infAdProd, QStringLiteral("tres"));
    EXPECT_EQ(n->Det[2].Imposto.ICMS.CST, cstNenhum); // no ICMS of its own: no CST, nothing leaks from item 2
    EXPECT_EQ(n->Det[2].Prod.nItem, 3);

    // A "<det" that never closes its opening is no item.
    auto m = lerXml(notaMinima(QStringLiteral("<det x <det nItem=\"1\"><prod><cProd>UM</cProd></prod></det>")));
    ASSERT_EQ(m->Det.Count(), 1);
    EXPECT_EQ(m->Det[0].Prod.cProd, QStringLiteral("UM"));
}

// The second det has no prod at all. Its product fields must start out empty, since the NVE list
// of item 1 would otherwise show up again with its two entries.
TEST(NFeR, ItemSemProdNaoHerdaListasDoAnterior)
{
    const QString corpo = item(1, QStringLiteral("<cProd>A</cProd><NVE>AA0001</NVE><NVE>AA0002</NVE>")) +
                          QStringLiteral("<det nItem=\"2\"><imposto></imposto></det>");
    auto n = lerXml(notaMinima(corpo));
    ASSERT_EQ(n->Det.Count(), 2);
    EXPECT_EQ(n->Det[0].Prod.NVE.Count(), 2);
    EXPECT_EQ(n->Det[0].Prod.NVE[1].NVE, QStringLiteral("AA0002"));
    EXPECT_EQ(n->Det[1].Prod.NVE.Count(), 0);
    EXPECT_EQ(n->Det[1].Prod.cProd, QString());
}

// An nItem that is not a number stops the reading at that item with an ErroNFe that gives its
// position and the text found.
TEST(NFeR, NItemNaoNumericoLevantaEMantemOsAnteriores)
{
    const QString corpo = item(1, QStringLiteral("<cProd>A</cProd>")) + item(2, QStringLiteral("<cProd>B</cProd>")).replace(
                                                                            QStringLiteral("nItem=\"2\""), QStringLiteral("nItem=\"dois\""));
    TNFe n;
    // The reader is used directly here, not through lerXml, because the document has to outlive
    // the exception: n stands outside the try block and still holds what was read before the
    // failure. The text must be set on Leitor before LerDocumento runs.
    TNFeR r(n);
    r.Leitor.setArquivo(notaMinima(corpo));
    try {
        r.LerDocumento();
        // This line is reached only if no exception came, and it ends the test at once.
        FAIL();
    } catch (const ErroNFe &e) {
        EXPECT_EQ(e.mensagem(), QStringLiteral("O item 2 da nota tem o atributo nItem inválido: \"dois\""));
    }
    // The failing item is not left half filled in the list: only item 1 remains, complete.
    ASSERT_EQ(n.Det.Count(), 1);
    EXPECT_EQ(n.Det[0].Prod.cProd, QStringLiteral("A"));
}

// Escaped angle brackets inside free text spell out the word total as if it were a tag. Groups
// must be located before the text is decoded, or that text could be taken for the note's total
// group.
TEST(NFeR, TextoEscapadoNosDadosAdicionaisNaoEMarcacao)
{
    const QString corpo = item(1, QStringLiteral("<cProd>A</cProd><xProd>Caf&#x00E9; &amp; P&atilde;o</xProd>"),
                               {}, QStringLiteral("<infAdProd>ver &lt;total&gt; a&#13;&#10;b</infAdProd>")) +
                          item(2, QStringLiteral("<cProd>B</cProd>"));
    auto n = lerXml(notaMinima(corpo, QStringLiteral("<infAdic><infCpl>&lt;total&gt;1&lt;/total&gt; &amp;lt;x</infCpl></infAdic>")));
    ASSERT_EQ(n->Det.Count(), 2);
    EXPECT_EQ(n->Det[0].Prod.xProd, QStringLiteral("Café & Pão"));
    // The two numeric references decode to a carriage return and a line feed, and both are kept in
    // the text.
    EXPECT_EQ(n->Det[0].infAdProd, QStringLiteral("ver <total> a\r\nb"));
    EXPECT_EQ(n->Det[1].Prod.cProd, QStringLiteral("B"));
    // Decoding happens once: the part that was escaped twice loses one level and still shows an
    // entity. A second pass would turn it into a bare angle bracket.
    EXPECT_EQ(n->InfAdic.infCpl, QStringLiteral("<total>1</total> &lt;x"));
    // This total comes from notaMinima's own total group, since neither text passed in has a vNF.
    EXPECT_EQ(n->Total.ICMSTot.vNF, Decimal::deInteiro(1));
}

// The element around the CST matters as much as its number. A 10 or 90 inside ICMSPart and a 41 or
// 60 inside ICMSST give separate values, whereas a 00 inside ICMSPart is the ordinary cst00. A
// group that carries a CSOSN leaves the CST at cstNenhum.
TEST(NFeR, VariantesDoCSTDoICMS)
{
    const struct {
        const char *icms;
        TnfCSTICMS esperado;
    } casos[] = {
        {"<ICMSPart><CST>90</CST></ICMSPart>", cst90Part},
        {"<ICMSPart><CST>10</CST></ICMSPart>", cst10Part},
        {"<ICMSPart><CST>00</CST></ICMSPart>", cst00},
        {"<ICMSST><CST>60</CST></ICMSST>", cst60Rep},
        {"<ICMSST><CST>41</CST></ICMSST>", cst41Rep},
        {"<ICMS60><CST>60</CST></ICMS60>", cst60},
        {"<ICMS61><orig>0</orig><CST>61</CST><qBCMonoRet>100.0000</qBCMonoRet><adRemICMSRet>1.4700</adRemICMSRet>"
         "<vICMSMonoRet>147.00</vICMSMonoRet></ICMS61>",
         cst61},
        {"<ICMS02><orig>0</orig><CST>02</CST><qBCMono>10.0000</qBCMono><adRemICMS>1.2200</adRemICMS>"
         "<vICMSMono>12.20</vICMSMono></ICMS02>",
         cst02},
        {"<ICMS15><orig>0</orig><CST>15</CST></ICMS15>", cst15},
        {"<ICMS53><orig>0</orig><CST>53</CST></ICMS53>", cst53},
        {"<ICMSSN102><CSOSN>102</CSOSN></ICMSSN102>", cstNenhum},
    };
    for (const auto &c : casos) {
        auto n = lerXml(notaMinima(item(1, {}, QStringLiteral("<ICMS>%1</ICMS>").arg(QString::fromUtf8(c.icms)))));
        EXPECT_EQ(n->Det[0].Imposto.ICMS.CST, c.esperado) << c.icms;
    }
    auto sn = lerXml(notaMinima(item(1, {}, QStringLiteral("<ICMS><ICMSSN102><orig>2</orig><CSOSN>102</CSOSN></ICMSSN102></ICMS>"))));
    // The same kind of group as the last row above, seen from the other side: the code goes to
    // CSOSN, and orig is read as usual.
    EXPECT_EQ(sn->Det[0].Imposto.ICMS.CSOSN, csosn102);
    EXPECT_EQ(sn->Det[0].Imposto.ICMS.orig, org2);
}

// Without an IPITrib or IPINT group there is no CST in the text, so one is derived from the type
// of the note: tpNF 0 gives ipi53 and tpNF 1 gives ipi03.
TEST(NFeR, CSTDoIPIPeloTipoDaNota)
{
    const QString ipi = QStringLiteral("<IPI><cEnq>999</cEnq></IPI>");
    auto entrada = lerXml(notaMinima(item(1, {}, ipi)));
    EXPECT_EQ(entrada->Det[0].Imposto.IPI.CST, ipi53);
    QString saida = notaMinima(item(1, {}, ipi));
    saida.replace(QStringLiteral("<tpNF>0</tpNF>"), QStringLiteral("<tpNF>1</tpNF>"));
    EXPECT_EQ(lerXml(saida)->Det[0].Imposto.IPI.CST, ipi03);
    auto trib = lerXml(notaMinima(item(1, {}, QStringLiteral("<IPI><cEnq>999</cEnq><IPITrib><CST>50</CST><vBC>10.00</vBC>"
                                                          "<pIPI>5.00</pIPI><vIPI>0.50</vIPI></IPITrib></IPI>"))));
    // The tpNF of this note is 0, as in the first one, yet the result is not 53: a CST in the text
    // wins over the derived one.
    EXPECT_EQ(trib->Det[0].Imposto.IPI.CST, ipi50);
    EXPECT_EQ(trib->Det[0].Imposto.IPI.vIPI, Decimal::deBruto(5000));
    auto nt = lerXml(notaMinima(item(1, {}, QStringLiteral("<IPI><cEnq>999</cEnq><IPINT><CST>01</CST></IPINT></IPI>"))));
    EXPECT_EQ(nt->Det[0].Imposto.IPI.CST, ipi01);
}

// The same item text is read under two versions. Before 4.00 the tag is ignored and the field
// stays at iesNenhum even though the text says N.
TEST(NFeR, IndicadorDeEscalaSoDesde400)
{
    const QString prod = QStringLiteral("<cProd>A</cProd><indEscala>N</indEscala>");
    EXPECT_EQ(lerXml(notaMinima(item(1, prod), {}, QStringLiteral("3.10")))->Det[0].Prod.indEscala, iesNenhum);
    EXPECT_EQ(lerXml(notaMinima(item(1, prod)))->Det[0].Prod.indEscala, iesN);
}

// Reads the groups nested in a product. Those that repeat become lists, and the checks on a second
// entry make sure that each entry gets its own values.
TEST(NFeR, DetalhesDoProduto)
{
    const QString prod = QStringLiteral(
        "<cProd>A</cProd>"
        "<DI><nDI>123</nDI><dDI>2020-01-02</dDI><tpViaTransp>4</tpViaTransp><tpIntermedio>2</tpIntermedio><CNPJ>1</CNPJ>"
        "<adi><nAdicao>1</nAdicao><nSeqAdic>1</nSeqAdic></adi><adi><nAdicao>2</nAdicao><vDescDI>1.50</vDescDI></adi></DI>"
        "<detExport><nDraw>D1</nDraw></detExport>"
        "<detExport><nDraw>D2</nDraw><exportInd><nRE>R</nRE><chNFe>K</chNFe><qExport>3.5</qExport></exportInd></detExport>"
        "<rastro><nLote>L1</nLote><qLote>2.000</qLote><dFab>2020-01-01</dFab><dVal>2021-01-01</dVal></rastro>"
        "<med><cProdANVISA>M</cProdANVISA><vPMC>9.99</vPMC></med>"
        "<arma><tpArma>1</tpArma><nSerie>S</nSerie></arma>"
        "<comb><cProdANP>210203001</cProdANP><pMixGN>12.5</pMixGN><UFCons>SP</UFCons>"
        "<CIDE><qBCProd>1</qBCProd><vCIDE>0.10</vCIDE></CIDE><encerrante><nBico>2</nBico><vEncFin>100.125</vEncFin></encerrante>"
        "</comb>");
    auto n = lerXml(notaMinima(item(1, prod)));
    const auto &p = n->Det[0].Prod;
    ASSERT_EQ(p.DI.Count(), 1);
    EXPECT_EQ(p.DI[0].dDI, dataHoraSemFuso(QDate(2020, 1, 2)));
    EXPECT_EQ(p.DI[0].tpViaTransp, vtr4);
    EXPECT_EQ(p.DI[0].tpIntermedio, tim2);
    ASSERT_EQ(p.DI[0].adi.Count(), 2);
    EXPECT_EQ(p.DI[0].adi[1].nAdicao, 2);
    EXPECT_EQ(p.DI[0].adi[1].vDescDI, Decimal::deBruto(15000));
    ASSERT_EQ(p.detExport.Count(), 2);
    EXPECT_EQ(p.detExport[0].nDraw, QStringLiteral("D1"));
    // Only the second detExport has an exportInd group; its nRE must not reach the first entry.
    EXPECT_EQ(p.detExport[0].nRE, QString());
    EXPECT_EQ(p.detExport[1].qExport, Decimal::deBruto(35000));
    ASSERT_EQ(p.Rastro.Count(), 1);
    EXPECT_EQ(p.Rastro[0].qLote, Decimal::deInteiro(2));
    EXPECT_EQ(p.med[0].vPMC, Decimal::deBruto(99900));
    EXPECT_EQ(p.arma[0].tpArma, tar1);
    EXPECT_EQ(p.Comb.pMixGN, Decimal::deBruto(125000));
    EXPECT_EQ(p.Comb.cProdANP, 210203001);
    // UFCons stands directly in comb in the text, but the document keeps it under ICMSCons.
    EXPECT_EQ(p.Comb.ICMSCons.UFcons, QStringLiteral("SP"));
    EXPECT_EQ(p.Comb.CIDE.vCIDE, Decimal::deBruto(1000));
    EXPECT_EQ(p.Comb.encerrante.nBico, 2);
    // Three decimal places fit in ten-thousandths: 100.125 is 1001250.
    EXPECT_EQ(p.Comb.encerrante.vEncFin, Decimal::deBruto(1001250));
}

// The shape of the payments depends on the version: 4.00 has one pag with detPag entries and a
// vTroco, 3.10 repeats pag itself, and 2.00 reads none.
TEST(NFeR, PagamentosPorVersao)
{
    const QString pag4 = QStringLiteral("<pag><detPag><tPag>01</tPag><vPag>10.00</vPag></detPag><detPag><indPag>1</indPag>"
                                        "<tPag>03</tPag><vPag>5.00</vPag><card><tpIntegra>2</tpIntegra><tBand>02</tBand>"
                                        "<cAut>X</cAut></card></detPag><vTroco>1.50</vTroco></pag>");
    auto n4 = lerXml(notaMinima({}, pag4));
    ASSERT_EQ(n4->pag.Count(), 2);
    EXPECT_EQ(n4->pag.vTroco, Decimal::deBruto(15000));
    // The first detPag has no indPag. That is kept apart as ipgNenhum and not turned into one of
    // the real choices.
    EXPECT_EQ(n4->pag[0].indPag, ipgNenhum);
    EXPECT_EQ(n4->pag[1].indPag, ipg1);
    EXPECT_EQ(n4->pag[1].tPag, tpg03);
    EXPECT_EQ(n4->pag[1].tBand, bnd02);
    EXPECT_EQ(n4->pag[1].tpIntegra, tit2);

    const QString pag3 = QStringLiteral("<pag><tPag>01</tPag><vPag>10.00</vPag></pag><pag><tPag>99</tPag><vPag>2.00</vPag></pag>");
    auto n3 = lerXml(notaMinima({}, pag3, QStringLiteral("3.10")));
    ASSERT_EQ(n3->pag.Count(), 2);
    EXPECT_EQ(n3->pag[1].tPag, tpg99);
    EXPECT_EQ(n3->pag.vTroco, Decimal());
    // The text is the same one that gave two payments under 3.10; under 2.00 it is ignored.
    EXPECT_EQ(lerXml(notaMinima({}, pag3, QStringLiteral("2.00")))->pag.Count(), 0);
}

// Everything after the items goes into one text, so the groups also have to be kept apart from one
// another: seals from the next volume, and a loose dup from the billing.
TEST(NFeR, TransporteCobrancaEDadosAdicionais)
{
    const QString depois = QStringLiteral(
        "<transp><modFrete>9</modFrete><transporta><CNPJ>11222333000181</CNPJ><xNome>Transp</xNome></transporta>"
        "<retTransp><vServ>10.00</vServ><CFOP>5352</CFOP><cMunFG>3549102</cMunFG></retTransp>"
        "<vol><qVol>2</qVol><pesoL>1.500</pesoL><lacres><nLacre>A</nLacre></lacres><lacres><nLacre>B</nLacre></lacres></vol>"
        "<vol><qVol>1</qVol></vol></transp>"
        "<infAdic><infCpl>texto</infCpl><obsCont xCampo='Campo1'><xTexto>um</xTexto></obsCont>"
        "<obsCont xCampo=\"Campo2\"><xTexto>dois</xTexto></obsCont><procRef><nProc>P</nProc><indProc>9</indProc></procRef></infAdic>"
        "<infNFeSupl><qrCode><![CDATA[https://x?p=1&amp;q=2]]></qrCode><urlChave>u</urlChave></infNFeSupl>"
        "<dup><nDup>999</nDup></dup>");
    auto n = lerXml(notaMinima({}, depois));
    EXPECT_EQ(n->Transp.modFrete, mf9);
    EXPECT_EQ(n->Transp.Transporta.CNPJCPF, QStringLiteral("11222333000181"));
    EXPECT_EQ(n->Transp.retTransp.cMunFG, 3549102);
    EXPECT_EQ(n->Transp.retTransp.CFOP, QStringLiteral("5352"));
    ASSERT_EQ(n->Transp.Vol.Count(), 2);
    ASSERT_EQ(n->Transp.Vol[0].Lacres.Count(), 2);
    EXPECT_EQ(n->Transp.Vol[0].Lacres[1].nLacre, QStringLiteral("B"));
    // The seals belong to the vol they stand in, so the second volume has none.
    EXPECT_EQ(n->Transp.Vol[1].Lacres.Count(), 0);
    EXPECT_EQ(n->Transp.Vol[0].pesoL, Decimal::deBruto(15000));
    ASSERT_EQ(n->InfAdic.obsCont.Count(), 2);
    // This attribute is written with single quotes and the next with double quotes; both forms are
    // read.
    EXPECT_EQ(n->InfAdic.obsCont[0].xCampo, QStringLiteral("Campo1"));
    EXPECT_EQ(n->InfAdic.obsCont[1].xCampo, QStringLiteral("Campo2"));
    EXPECT_EQ(n->InfAdic.procRef[0].indProc, ipc9);
    // The text is in a CDATA section, so the entity in it stays as it is, unlike the escaped text
    // of ordinary tags.
    EXPECT_EQ(n->infNFeSupl.qrCode, QStringLiteral("https://x?p=1&amp;q=2"));
    // A stray dup outside cobr is not billing.
    EXPECT_EQ(n->Cobr.Dup.Count(), 0);
    // The text has no protocol, and its key is not filled in from the note's Id.
    EXPECT_TRUE(n->procNFe.chNFe.isEmpty());
}

// The counterpart of the stray dup above: inside cobr the dup entries are read in order, each with
// its own due date and amount.
TEST(NFeR, CobrancaComDuplicatas)
{
    const QString cobr = QStringLiteral("<cobr><fat><nFat>1</nFat><vOrig>30.00</vOrig><vLiq>30.00</vLiq></fat>"
                                        "<dup><nDup>001</nDup><dVenc>2020-02-01</dVenc><vDup>10.00</vDup></dup>"
                                        "<dup><nDup>002</nDup><dVenc>2020-03-01</dVenc><vDup>20.00</vDup></dup></cobr>");
    auto n = lerXml(notaMinima({}, cobr));
    EXPECT_EQ(n->Cobr.Fat.vLiq, Decimal::deInteiro(30));
    ASSERT_EQ(n->Cobr.Dup.Count(), 2);
    EXPECT_EQ(n->Cobr.Dup[1].dVenc, dataHoraSemFuso(QDate(2020, 3, 1)));
    EXPECT_EQ(n->Cobr.Dup[1].vDup, Decimal::deInteiro(20));
}

// A value that cannot be converted raises an error that names the field and quotes the text, so
// the user can find it in the file.
TEST(NFeR, ConteudoInvalidoNomeiaOCampo)
{
    const struct {
        // The second row shows that cMunFG is required once retTransp is present: leaving it out
        // is reported like a non-number, with empty quotes. In the last row month 13 makes the
        // date invalid, and the message gives the tag name in capitals.
        const char *depois;
        const char *mensagem;
    } casos[] = {
        {"<transp><retTransp><cMunFG>ABC</cMunFG></retTransp></transp>",
         "O município do ICMS retido do transporte (cMunFG de retTransp) não é um número: \"ABC\""},
        {"<transp><retTransp><vServ>1</vServ></retTransp></transp>",
         "O município do ICMS retido do transporte (cMunFG de retTransp) não é um número: \"\""},
        {"<cana><safra>2020</safra><forDia dia=\"x\"><qtde>1</qtde></forDia></cana>",
         "O dia do fornecimento de cana (atributo dia de forDia) não é um número: \"x\""},
        {"<cobr><dup><dVenc>2020-13-01</dVenc></dup></cobr>", "Tag <DVENC> com conteúdo inválido. 2020-13-01"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(mensagemDe(notaMinima({}, QString::fromUtf8(c.depois))), QString::fromUtf8(c.mensagem)) << c.depois;
    auto cana = lerXml(notaMinima({}, QStringLiteral("<cana><safra>2020</safra><qTotMes>1.5</qTotMes><forDia dia=\"3\">"
                                                      "<qtde>2.25</qtde></forDia><deduc><xDed>D</xDed><vDed>1</vDed></deduc></cana>")));
    ASSERT_EQ(cana->cana.ForDia.Count(), 1);
    EXPECT_EQ(cana->cana.ForDia[0].dia, 3);
    EXPECT_EQ(cana->cana.ForDia[0].qtde, Decimal::deBruto(22500));
    // The monthly total is compared as a double, while the daily qtde above is a Decimal: 2.25 is
    // 22500 ten-thousandths.
    EXPECT_DOUBLE_EQ(cana->cana.qTotMes, 1.5);
    EXPECT_EQ(cana->cana.Deduc[0].xDed, QStringLiteral("D"));
}

// Two whole notes stand one after the other. The second differs in its state code and has two
// items, so mixing them would show as cUF 41 or as more than one item.
TEST(NFeR, DuasNotasNoTextoLeAPrimeira)
{
    const QString a = notaMinima(item(1, QStringLiteral("<cProd>A</cProd>")));
    QString b = notaMinima(item(1, QStringLiteral("<cProd>B</cProd>")) + item(2, QStringLiteral("<cProd>C</cProd>")));
    b.replace(QStringLiteral("<cUF>35</cUF>"), QStringLiteral("<cUF>41</cUF>"));
    auto n = lerXml(a + b);
    EXPECT_EQ(n->Ide.cUF, 35);
    ASSERT_EQ(n->Det.Count(), 1);
    EXPECT_EQ(n->Det[0].Prod.cProd, QStringLiteral("A"));
}

TEST(NFeR, ProtocoloEAssinatura)
{
    // The signature and the protocol follow the note's own text inside nfeProc, so they have to be
    // looked for in the whole text and not just within the note.
    const QString texto = QStringLiteral(
        "<nfeProc versao=\"4.00\">%1<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
        "<Reference URI=\"#NFe35\"><DigestValue>dv=</DigestValue></Reference></SignedInfo><SignatureValue>sv</SignatureValue>"
        "<KeyInfo><X509Data><X509Certificate>cert</X509Certificate></X509Data></KeyInfo></Signature>"
        "<protNFe versao=\"4.00\"><infProt><tpAmb>1</tpAmb><verAplic>SP</verAplic>"
        "<chNFe>35180834128745000152550010000476861118934859</chNFe><dhRecbto>2018-08-29T10:00:01-03:00</dhRecbto>"
        "<nProt>135</nProt><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe></nfeProc>")
                              .arg(notaMinima({}));
    auto n = lerXml(texto);
    EXPECT_EQ(n->Signature.URI, QStringLiteral("#NFe35"));
    EXPECT_EQ(n->Signature.DigestValue, QStringLiteral("dv="));
    EXPECT_EQ(n->Signature.SignatureValue, QStringLiteral("sv"));
    EXPECT_EQ(n->Signature.X509Certificate, QStringLiteral("cert"));
    EXPECT_EQ(n->procNFe.chNFe, QStringLiteral("35180834128745000152550010000476861118934859"));
    EXPECT_EQ(n->procNFe.cStat, 100);
    EXPECT_EQ(n->procNFe.tpAmb, taProducao);
    // As with the issue date, the offset is dropped and the clock time 10:00:01 kept.
    EXPECT_EQ(n->procNFe.dhRecbto, dataHoraSemFuso(QDate(2018, 8, 29), QTime(10, 0, 1)));
    EXPECT_TRUE(ContemAssinatura(texto));
    // An opening tag in lower case is enough; no closing tag or content is needed.
    EXPECT_TRUE(ContemAssinatura(u"<signature>"));
    EXPECT_FALSE(ContemAssinatura(notaMinima({})));
}

// An item without an ICMS group (only IPI, a service's ISSQN, only the tax-reform groups) has no
// ICMS CST: never "00".
TEST(NFeR, ItemSemGrupoDeICMSNaoTemCST)
{
    // Two of these groups carry a CST of their own, 53 for IPI and 000 for IBSCBS. Looking for a
    // CST anywhere in the item would pick one of those up as the ICMS code.
    for (const char *imposto : {"<IPI><cEnq>999</cEnq><IPINT><CST>53</CST></IPINT></IPI>",
                                "<ISSQN><vBC>10.00</vBC><vAliq>5.00</vAliq><vISSQN>0.50</vISSQN></ISSQN>",
                                "<IBSCBS><CST>000</CST><cClassTrib>000001</cClassTrib></IBSCBS>", ""}) {
        auto n = lerXml(notaMinima(item(1, {}, QString::fromUtf8(imposto))));
        EXPECT_EQ(n->Det[0].Imposto.ICMS.CST, cstNenhum) << imposto;
        // cstNenhum is written back as empty text, so the absence survives a round trip.
        EXPECT_EQ(CSTICMSParaTexto(n->Det[0].Imposto.ICMS.CST), QString()) << imposto;
    }
}
