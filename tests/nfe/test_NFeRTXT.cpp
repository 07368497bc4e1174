/*
 * Checks the reading of the TXT form of an NF-e into a TNFe. The layout tables say at which
 * position a field stands in a record, and TNFeRTXT goes through the lines and stores values by
 * those positions. The version in line A selects the layout, so the same record letter can be read
 * differently from one version to the next. The order of the lines matters as well, because a
 * detail record attaches to the latest parent read before it. A text that is not recognised makes
 * LerNotaTXT return false; bad content in a recognised one throws ErroNFe.
 */
#include "ApoioNFe.h"

#include "nfe/LayoutTXT.h"
#include "nfe/NFeComponente.h"
#include "nfe/NFeRTXT.h"
#include "nfe/TextoNFe.h"

#include <gtest/gtest.h>

using namespace nfe;

namespace {

// Reads a TXT text into a new document; returns LerNotaTXT's answer.
bool lerTxt(TNFe &n, const QString &texto)
{
    // The reader fills n directly, so n has to outlive it, and the text must be loaded before
    // LerNotaTXT runs.
    TNFeRTXT r(n);
    r.CarregarTexto(texto);
    return r.LerNotaTXT();
}

// Gives the message of the ErroNFe raised by the read, or an empty string if there was none. A
// text refused with false also gives an empty string, so an empty answer does not prove that the
// text was recognised.
QString mensagemTxt(const QString &texto)
{
    TNFe n;
    try {
        lerTxt(n, texto);
    } catch (const ErroNFe &e) {
        return e.mensagem();
    }
    return {};
}

// Puts the header and line A in front of the records. Both values go into a single arg call, which
// replaces in one pass, so a "%1" inside registros would stay as it is.
QString nota(const QString &versao, const QString &registros)
{
    return QStringLiteral("NOTAFISCAL|1\nA|%1|NFe35180834128745000152550010000476861118934859|\n%2").arg(versao, registros);
}

} // namespace

TEST(LayoutTXT, PosicoesPorNomeSemDiferencaDeCaixa)
{
    const LayoutTXT *l400 = LayoutTXT::daVersao(u"4.00");
    ASSERT_NE(l400, nullptr);
    // Positions count from 1 after the record's name; 0 stands for an unknown record or field, so
    // a caller must test for it before using the answer as an index.
    EXPECT_EQ(l400->posicao(u"U", u"CMun"), 13);
    EXPECT_EQ(l400->posicao(u"U", u"CMUN"), 13);
    EXPECT_EQ(l400->posicao(u"u", u"cMunFG"), 4);
    EXPECT_EQ(l400->posicao(u"N", u"orig"), 0);
    EXPECT_EQ(l400->posicao(u"ZZ", u"x"), 0);
    EXPECT_EQ(LayoutTXT::daVersao(u"3.10")->posicao(u"ZC", u"Safra"), 1);
    // The same field can move between records: in 2.00 refNFe stands in B13, and asking for it
    // under BA02 gives 0 instead of an error.
    EXPECT_EQ(LayoutTXT::daVersao(u"2.00")->posicao(u"BA02", u"refNFe"), 0);
    EXPECT_EQ(LayoutTXT::daVersao(u"2.00")->posicao(u"B13", u"refNFe"), 1);
    EXPECT_EQ(LayoutTXT::daVersao(u"1.10")->posicao(u"I", u"CFOP"), 7);
    // A version that is not known gives a null pointer; there is no fallback to the nearest
    // layout.
    EXPECT_EQ(LayoutTXT::daVersao(u"4.0|"), nullptr);
    EXPECT_EQ(LayoutTXT::daVersao(u"3.00"), nullptr);
    const QString texto = LayoutTXTDaVersao(u"4.00");
    EXPECT_TRUE(texto.startsWith(QStringLiteral("NOTA FISCAL|1\nA|4.00|^ID^\nB|CUF\u00A8|CNF\u00A8|")));
    // U+00A8 closes each name in this text, so the search has to compare up to that mark: VBC is
    // 1, CMUNFG 2 and CMUN 3. A comparison by prefix would stop at CMUNFG.
    EXPECT_EQ(PosicaoDoCampo(u"cmun", u"U|VBC\u00A8|CMUNFG\u00A8|CMUN\u00A8"), 3);
    EXPECT_EQ(LayoutTXTDaVersao(u"5.00"), QString());
}

TEST(NFeRTXT, CabecalhoEVersao)
{
    // The header is sensitive to case, and blanks in front are accepted before NOTAFISCAL but not
    // before NOTA FISCAL. The version has to be written exactly as a known one: "4,00" and "4.0"
    // are refused with false, not with an exception.
    const struct {
        const char *texto;
        bool txt;
    } casos[] = {
        {"NOTAFISCAL|1\nA|4.00|NFe1|", true},
        {"NOTA FISCAL|1\nA|4.00|NFe1|", true},
        {"  NOTAFISCAL|1\nA|4.00|NFe1|", true},
        {"notafiscal|1\nA|4.00|NFe1|", false},
        {" NOTA FISCAL|1\nA|4.00|NFe1|", false},
        {"<?xml version=\"1.0\"?>\n<NFe/>", false},
        {"NOTAFISCAL|1\nA|3.00|NFe1|", false},
        {"NOTAFISCAL|1\nA|4,00|NFe1|", false},
        {"NOTAFISCAL|1\nA|4.0|NFe1|", false},
        {"", false},
    };
    for (const auto &c : casos) {
        TNFe n;
        EXPECT_EQ(lerTxt(n, QString::fromUtf8(c.texto)), c.txt) << c.texto;
        if (!c.txt) {
            // A refused text leaves the document as it was: the NFe1 of line A must not be stored
            // before the version has been accepted.
            EXPECT_TRUE(n.infNFe.Id.isEmpty()) << c.texto;
        }
    }
    // A good header with nothing after it is a broken note rather than another format, so this one
    // throws.
    EXPECT_EQ(mensagemTxt(QStringLiteral("NOTAFISCAL|1")), QStringLiteral("O arquivo TXT da nota não tem a linha A depois do cabeçalho."));
    TNFe n;
    ASSERT_TRUE(lerTxt(n, nota(QStringLiteral("4.00"), {})));
    // The Id is the rest of line A after the version, its closing separator included.
    EXPECT_EQ(n.infNFe.Id, QStringLiteral("NFe35180834128745000152550010000476861118934859|"));
    EXPECT_DOUBLE_EQ(n.infNFe.versao(), 4.0);
    EXPECT_TRUE(n.procNFe.chNFe.isEmpty());
}

TEST(NFeRTXT, ConversaoDosCampos)
{
    // A quantity takes a point or a comma as decimal mark, but not both together, and no minus
    // sign. A date has to exist in the calendar, and in the 4.00 layout it must bring its time.
    const struct {
        const char *registro;
        const char *mensagem; // empty: reads
    } casos[] = {
        {"I|1|||||5102|UN|1.234,56|", "Erro ao ler o campo qCom. Conteúdo inválido = 1.234,56"},
        {"I|1|||||5102|UN|-1|", "Erro ao ler o campo qCom. Conteúdo inválido = -1"},
        {"I|1|||||5102|UN|CX|", "Erro ao ler o campo qCom. Conteúdo inválido = CX"},
        {"B|35|99999999999|", "Erro ao ler o campo cNF. Conteúdo inválido = 99999999999"},
        {"B|35|1|x|55|1|1|2019-02-30T10:00:00-03:00|", "Erro ao ler o campo dhEmi. Conteúdo inválido = 2019-02-30T10:00:00-03:00"},
        {"B|35|1|x|55|1|1|2019-02-10|", "Erro ao ler o campo dhEmi. Conteúdo inválido = 2019-02-10"},
        {"B|35|1|x|55|1|1|2019-02-10T10:11:12-03:00|", ""},
    };
    for (const auto &c : casos) {
        const QString registros = QStringLiteral("H|1|\n") + QString::fromUtf8(c.registro);
        EXPECT_EQ(mensagemTxt(nota(QStringLiteral("4.00"), registros)), QString::fromUtf8(c.mensagem)) << c.registro;
    }
    TNFe n;
    ASSERT_TRUE(lerTxt(n, nota(QStringLiteral("4.00"),
                               QStringLiteral("B|35|-12.345||55|1|1|2019-02-10T10:11:12-03:00||1\nH|9|texto &amp; mais\n"
                                              "I|1||  §nada|||5102|UN|1,5|10.1234567|1.234|\n"))));
    // Sign and point are dropped from a whole number, so -12.345 is read as 12345, although a
    // quantity of -1 is an error.
    EXPECT_EQ(n.Ide.cNF, 12345);
    EXPECT_EQ(n.Ide.dEmi, dataHoraSemFuso(QDate(2019, 2, 10), QTime(10, 11, 12)));
    EXPECT_EQ(n.Ide.dSaiEnt, QDateTime());
    EXPECT_EQ(n.Ide.tpNF, tnf1);
    ASSERT_EQ(n.Det.Count(), 1);
    // Items are numbered by their order in the text: H says 9, but this is the first one.
    EXPECT_EQ(n.Det[0].Prod.nItem, 1);
    EXPECT_EQ(n.Det[0].infAdProd, QStringLiteral("texto & mais"));
    EXPECT_EQ(n.Det[0].Prod.xProd, QString()); // "§" after the blanks: empty
    // deBruto takes the value in ten-thousandths, so 15000 is 1.5. vUnCom is compared as a double
    // because it keeps seven places, more than those four.
    EXPECT_EQ(n.Det[0].Prod.qCom, Decimal::deBruto(15000));
    EXPECT_DOUBLE_EQ(n.Det[0].Prod.vUnCom, 10.1234567);
    EXPECT_EQ(n.Det[0].Prod.vProd, Decimal::deBruto(12340));
    // The line ends before qTrib, and a field beyond the end counts as empty, hence zero.
    EXPECT_EQ(n.Det[0].Prod.qTrib, Decimal());
}

TEST(NFeRTXT, EmitenteDestinatarioELocais)
{
    TNFe n;
    // Record names are matched without regard to case, as e03 shows, and the unknown record zz is
    // skipped without an error.
    ASSERT_TRUE(lerTxt(n, nota(QStringLiteral("4.00"),
                               QStringLiteral("C|Loja|Fant|IE1||||1|\nC02|11222333000181|\nC02a|12345678909|\n"
                                              "C05|Rua|10||Centro|3549102|Cidade|SP|13877123|||\n"
                                              "E02|11222333000181|\ne03|12345678909|\nE05|Rua D|||B|1|M|MG|1|0||\n"
                                              "F|Rua F||||||||||\nF02|99|\nzz|ignorado|\n"))));
    EXPECT_EQ(n.Emit.xNome, QStringLiteral("Loja"));
    EXPECT_EQ(n.Emit.CRT, crtSimplesNacional);
    EXPECT_EQ(n.Emit.CNPJCPF, QStringLiteral("11222333000181"));
    // C05 leaves the country empty and E05 gives 0 without a name; both addresses are completed
    // with BRASIL. The pick-up address of record F gets no such default and keeps 0.
    EXPECT_EQ(n.Emit.enderEmit.cPais, 1058);
    EXPECT_EQ(n.Emit.enderEmit.xPais, QStringLiteral("BRASIL"));
    EXPECT_EQ(n.Dest.CNPJCPF, QStringLiteral("12345678909")); // E03 replaces E02
    EXPECT_EQ(n.Dest.enderDest.xPais, QStringLiteral("BRASIL"));
    EXPECT_EQ(n.Retirada.xLgr, QStringLiteral("Rua F"));
    EXPECT_EQ(n.Retirada.cPais, 0);
    EXPECT_EQ(n.Retirada.CNPJCPF, QStringLiteral("99"));

}

TEST(NFeRTXT, EmitenteComC02AntesDeCMantemOCNPJ)
{
    TNFe m;
    // The C line must not clear the number that C02 stored before it, nor does the later C02a
    // replace it. For the issuer the first number stays, unlike the recipient, where the later one
    // wins.
    ASSERT_TRUE(lerTxt(m, nota(QStringLiteral("4.00"), QStringLiteral("C02|11222333000181|\nC|Loja||||||3|\nC02a|44|\n"))));
    EXPECT_EQ(m.Emit.CNPJCPF, QStringLiteral("11222333000181"));
    EXPECT_EQ(m.Emit.xNome, QStringLiteral("Loja"));
}

TEST(NFeRTXT, VersaoAntigaEListasDoItem)
{
    TNFe n;
    ASSERT_TRUE(lerTxt(n, nota(QStringLiteral("2.00"),
                               QStringLiteral("B|35|1|Venda|0|55|1|7|2010-05-17||14:30:00|0|3550308|1|1|1|2|1|0|x|||\n"
                                              "H|5|\nI|A|B|C\nI18|D1|2020-01-02|||2020-01-03|X\nI25|1|1|F|1.5\nI25|2\n"
                                              "I18|D2\nI25|3\nO07|50|10.00|\nO10|100.00|10.00|\nQ05|01|1.65|\nQ07|100.00|1.65|\n"
                                              "H|6|\nN10a|0|10|\nH|7|\nN10b|0|41|\nH|8|\nN10c|0|101|\nW17|1|||||2019-01-01|\n"))));
    // In the 2.00 layout the issue date has no time, and the time of exit is a field of its own,
    // so 14:30 can arrive without an exit date.
    EXPECT_EQ(n.Ide.dEmi, dataHoraSemFuso(QDate(2010, 5, 17)));
    EXPECT_TRUE(n.Ide.dSaiEnt.isNull());
    EXPECT_EQ(n.Ide.hSaiEnt, QTime(14, 30));
    EXPECT_EQ(n.Ide.indPag, ipg0);
    EXPECT_TRUE(n.Ide.dhCont.isNull());
    ASSERT_EQ(n.Det.Count(), 4);
    const auto &p = n.Det[0].Prod;
    EXPECT_EQ(p.nItem, 1);
    EXPECT_EQ(p.cProd, QStringLiteral("A"));
    EXPECT_EQ(p.xProd, QStringLiteral("C"));
    EXPECT_EQ(p.NCM, QString());
    // I18 opens a declaration and I25 adds to the latest one: two additions go to D1, the third to
    // D2.
    ASSERT_EQ(p.DI.Count(), 2);
    EXPECT_EQ(p.DI[0].cExportador, QStringLiteral("X"));
    ASSERT_EQ(p.DI[0].adi.Count(), 2);
    EXPECT_EQ(p.DI[0].adi[0].vDescDI, Decimal::deBruto(15000));
    EXPECT_EQ(p.DI[1].adi.Count(), 1);
    EXPECT_EQ(n.Det[0].Imposto.IPI.CST, ipi50);
    EXPECT_EQ(n.Det[0].Imposto.IPI.vIPI, Decimal::deInteiro(10)); // the 2.00 O10 carries no vIPI
    EXPECT_EQ(n.Det[0].Imposto.IPI.vBC, Decimal::deInteiro(100));
    EXPECT_EQ(n.Det[0].Imposto.PIS.vPIS, Decimal::deBruto(16500));
    // The record's name takes part in the choice, not just the code in it: 10 in N10a gives the
    // sharing variant, 41 in N10b its own one, and N10c fills CSOSN and leaves CST unset.
    EXPECT_EQ(n.Det[1].Imposto.ICMS.CST, cst10Part);
    EXPECT_EQ(n.Det[2].Imposto.ICMS.CST, cst41Rep);
    EXPECT_EQ(n.Det[3].Imposto.ICMS.CST, cstNenhum);
    EXPECT_EQ(n.Det[3].Imposto.ICMS.CSOSN, csosn101);
    EXPECT_TRUE(n.Total.ISSQNtot.dCompet.isNull()); // not in the 2.00 layout
}

TEST(NFeRTXT, PagamentosVolumesEErrosDeOrdem)
{
    TNFe n;
    ASSERT_TRUE(lerTxt(n, nota(QStringLiteral("4.00"),
                               QStringLiteral("YA01|0|03|10.00|\nYA04|11222333000181|01|A1|\nYA01||04|5.00|\nYA04||02|A2|\n"
                                              "YA|99|1|\nYA09|2.50|\nX26|1|CX||||\nX33|L1|\nX33|L2|\nX26|2|\n"))));
    // In 4.00 a payment is opened by YA01 and YA04 completes the latest; the YA line in this text
    // adds none.
    ASSERT_EQ(n.pag.Count(), 2);
    EXPECT_EQ(n.pag[0].tpIntegra, tit1);
    EXPECT_EQ(n.pag[1].tBand, bnd02);
    // An empty indPag has its own value, distinct from the 0 of the first payment.
    EXPECT_EQ(n.pag[1].indPag, ipgNenhum);
    EXPECT_EQ(n.pag.vTroco, Decimal::deBruto(25000));
    ASSERT_EQ(n.Transp.Vol.Count(), 2);
    // Seals go to the volume opened last, so both belong to the first and the second has none.
    EXPECT_EQ(n.Transp.Vol[0].Lacres.Count(), 2);
    EXPECT_EQ(n.Transp.Vol[1].Lacres.Count(), 0);

    TNFe v3;
    // In 3.10 the YA record opens the payment itself and brings the card data in the same line.
    ASSERT_TRUE(lerTxt(v3, nota(QStringLiteral("3.10"), QStringLiteral("YA|03|10.00|2|11222333000181|01|X|\n"))));
    ASSERT_EQ(v3.pag.Count(), 1);
    EXPECT_EQ(v3.pag[0].tpIntegra, tit2);

    // The first four are detail records without their parent, which throw instead of being
    // dropped. The last needs no parent and fails on its value.
    const struct {
        const char *registros;
        const char *mensagem;
    } erros[] = {
        {"YA04|1|01|A|", "O registro YA04 veio antes do primeiro pagamento (registro YA01)."},
        {"X33|L|", "O registro X33 veio antes do primeiro volume (registro X26)."},
        {"I|1|", "O registro I veio antes do primeiro item (registro H) da nota."},
        {"H|1|\nI25|1|", "O registro I25 veio antes da primeira declaração de importação (registro I18) do item."},
        {"X11|1|1|1|1|5352|abc|", "Erro ao ler o campo cMunFG. Conteúdo inválido = abc"},
    };
    for (const auto &e : erros)
        EXPECT_EQ(mensagemTxt(nota(QStringLiteral("4.00"), QString::fromUtf8(e.registros))), QString::fromUtf8(e.mensagem))
            << e.registros;
}

TEST(NFeRTXT, CampoPeloNomeDoRegistroCorrente)
{
    TNFe n;
    TNFeRTXT r(n);
    r.CarregarTexto(nota(QStringLiteral("4.00"), {}));
    // Reading line A selects the layout, which the single line below needs for its field
    // positions.
    ASSERT_TRUE(r.LerNotaTXT());
    // The mark in front of the record's name is dropped and the name is put in upper case. The
    // line then stays current, and the calls below read their fields from it.
    r.LerLinhaRegistro(QStringLiteral("\u00A7x03|  Transportadora|IE 1 |Rua|Cidade|SP"));
    EXPECT_EQ(r.ID, QStringLiteral("X03"));
    EXPECT_EQ(n.Transp.Transporta.xNome, QStringLiteral("Transportadora"));
    EXPECT_EQ(r.ValorDoCampo(u"xnome"), QStringLiteral("Transportadora"));
    EXPECT_EQ(r.LerValorTipado(4, u"IE").toString(), QStringLiteral("IE 1 ")); // raw: trailing blanks kept
    EXPECT_EQ(r.LerValorTipado(0, u"IE").toString(), QStringLiteral("IE 1"));
    EXPECT_EQ(r.ValorDoCampo(u"UF"), QString()); // the line is short: no closing separator here
    EXPECT_EQ(r.ValorDoCampo(u"CNPJ"), QString());
    EXPECT_EQ(r.LerValorTipado(1, u"xMun").toInt(), 0); // letters are dropped
    EXPECT_EQ(r.LerValorTipado(2, u"CNPJ").toInt(), 0);  // no such field: no date
    // The same kind 2 that gave an empty answer for a missing field throws for a text that is
    // there but is no date.
    EXPECT_THROW(r.LerValorTipado(2, u"xMun"), ErroNFe);
    EXPECT_THROW(r.LerValorTipado(10, u"xNome"), ErroNFe);
}

// Tax and detail records of an item, by layout version: each record stores only its own fields.
TEST(NFeRTXT, ImpostosDoItemPorVersao)
{
    TNFe v4;
    ASSERT_TRUE(lerTxt(v4, nota(QStringLiteral("4.00"),
                                QStringLiteral("H|1|\nN02|0|00|3|100.00|18.00|18.00|2.00|2.00|\n"
                                               "O|11222333000181|S1|2|999|\nO07|50|10.00|\nO10|100.00|10.00|12.50|\n"
                                               "L|0|00A123|C1|Pistola|\n"
                                               "H|2|\nN10|0|10|3|100.00||18.00|18.00||||4|40.00||140.00|18.00|7.20|\n"
                                               "O07|50|10.00|\nO10|100.00|10.00||\n"))));
    ASSERT_EQ(v4.Det.Count(), 2);
    const auto &icms = v4.Det[0].Imposto.ICMS;
    EXPECT_EQ(icms.orig, org0);
    EXPECT_EQ(icms.CST, cst00);
    EXPECT_EQ(icms.CSOSN, csosnNenhum);
    EXPECT_EQ(icms.modBC, mbc3);
    EXPECT_EQ(icms.vBC, Decimal::deInteiro(100));
    EXPECT_EQ(icms.pICMS, Decimal::deInteiro(18));
    EXPECT_EQ(icms.vICMS, Decimal::deInteiro(18));
    EXPECT_EQ(icms.pFCP, Decimal::deInteiro(2));
    EXPECT_EQ(icms.vFCP, Decimal::deInteiro(2));
    // N02 has no substitution fields, so these keep the values of a new item.
    EXPECT_EQ(icms.modBCST, mbst0);
    EXPECT_EQ(icms.vBCST, Decimal());
    EXPECT_EQ(icms.vICMSST, Decimal());
    const auto &ipi = v4.Det[0].Imposto.IPI;
    EXPECT_EQ(ipi.clEnq, QString()); // the 4.00 O record has no clEnq
    EXPECT_EQ(ipi.CNPJProd, QStringLiteral("11222333000181"));
    EXPECT_EQ(ipi.qSelo, 2);
    EXPECT_EQ(ipi.cEnq, QStringLiteral("999"));
    EXPECT_EQ(ipi.CST, ipi50);
    EXPECT_EQ(ipi.vIPI, Decimal::deBruto(125000)); // the 4.00 O10 carries vIPI
    ASSERT_EQ(v4.Det[0].Prod.arma.Count(), 1);
    EXPECT_EQ(v4.Det[0].Prod.arma[0].tpArma, tar0);
    // The serial number is text: its leading zeros are kept.
    EXPECT_EQ(v4.Det[0].Prod.arma[0].nSerie, QStringLiteral("00A123"));
    EXPECT_EQ(v4.Det[0].Prod.arma[0].descr, QStringLiteral("Pistola"));
    EXPECT_EQ(v4.Det[1].Imposto.ICMS.CST, cst10); // N10, not N10a: no sharing variant
    EXPECT_EQ(v4.Det[1].Imposto.ICMS.modBCST, mbst4);
    EXPECT_EQ(v4.Det[1].Imposto.ICMS.vICMSST, Decimal::deBruto(72000));
    EXPECT_EQ(v4.Det[1].Imposto.IPI.vIPI, Decimal::deInteiro(10)); // an empty vIPI keeps O07's

    TNFe v3;
    ASSERT_TRUE(lerTxt(v3, nota(QStringLiteral("3.10"),
                                QStringLiteral("H|1|\nO|601|11222333000181|S1|2|999|\n"
                                               "U|100.00|5.00|5.00|3550308|01.01||||||1|||||2|\n"))));
    EXPECT_EQ(v3.Det[0].Imposto.IPI.clEnq, QStringLiteral("601"));
    EXPECT_EQ(v3.Det[0].Imposto.IPI.cEnq, QStringLiteral("999"));
    const auto &iss = v3.Det[0].Imposto.ISSQN;
    EXPECT_EQ(iss.vISSQN, Decimal::deInteiro(5));
    EXPECT_EQ(iss.cMunFG, 3550308);
    EXPECT_EQ(iss.cListServ, QStringLiteral("01.01"));
    EXPECT_EQ(iss.indISS, iss1);
    // The place of cMun is empty in this line; 0 shows that it was not taken from cMunFG, whose
    // name begins alike.
    EXPECT_EQ(iss.cMun, 0);
    EXPECT_EQ(iss.indIncentivo, iin2);
}

// A group's record that comes twice leaves the second line's values, empty fields included.
TEST(NFeRTXT, RegistroRepetidoSubstituiCampoACampo)
{
    TNFe n;
    ASSERT_TRUE(lerTxt(n, nota(QStringLiteral("4.00"),
                               QStringLiteral("B|35|123|Venda|55|1|7|2019-02-10T10:11:12-03:00||1|1|3550308|\n"
                                              "B|41||||2|8||||2|\n"))));
    EXPECT_EQ(n.Ide.cUF, 41);
    // The empty field overwrites the 123 of the first line. This differs from an empty vIPI in
    // O10, which keeps the value of O07.
    EXPECT_EQ(n.Ide.cNF, 0);
    EXPECT_EQ(n.Ide.natOp, QString());
    EXPECT_EQ(n.Ide.mod, 0);
    EXPECT_EQ(n.Ide.serie, 2);
    EXPECT_EQ(n.Ide.nNF, 8);
    EXPECT_TRUE(n.Ide.dEmi.isNull());
    EXPECT_EQ(n.Ide.idDest, idd2);
    EXPECT_EQ(n.Ide.cMunFG, 0);
}
