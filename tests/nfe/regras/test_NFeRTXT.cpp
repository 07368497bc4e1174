/*
 * Checks the reading of a note from its TXT form, in which each line is a record of fields
 * separated by bars. LayoutTXT is tested first: it gives the place of a field from the record, the
 * name and sometimes the number of fields. TNFeRTXT uses such places to fill a document from one
 * note. NotasFiscais of TNFeComponente then reads whole texts or files and keeps the reason of a
 * failure. Most tests build records by hand or with the helpers here, read them, and compare
 * either the document's fields or the message of the refusal.
 */
#include "ApoioNFe.h"

#include "nfe/regras/LayoutTXT.h"
#include "nfe/regras/NFeComponente.h"
#include "nfe/regras/NFeRTXT.h"
#include "nfe/regras/TextoNFe.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace nfe;

namespace {

// Reads a TXT text into a new document; returns LerNotaTXT's answer.
bool lerTxt(TNFe &n, const QString &texto)
{
    // The text has to be loaded before LerNotaTXT. There are two ways not to succeed: false for a
    // text that is not a TXT note, and an ErroNFe for one that is but cannot be read.
    TNFeRTXT r(n);
    r.CarregarTexto(texto);
    return r.LerNotaTXT();
}

// The answer of lerTxt is ignored, so an empty result says only that no ErroNFe came. It does not
// tell a note that was read from a text that is not TXT at all.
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

// A record line (without its closing "|") padded with empty fields up to `n` fields, closed.
QString completo(const char *registro, int n)
{
    // A record of n fields has n + 1 bars: one after its name and one after each field. "B|41" has
    // one bar, so with n = 22 another 22 are added, which makes 23. No line break is appended, so
    // callers put one between records.
    const QString r = QString::fromUtf8(registro);
    return r + QString(n - int(r.count(u'|')) + 1, u'|');
}

// Puts the header and an A line with a full key before the records. Both texts go in with one arg
// call, so a percent sign in the records is left alone.
QString nota(const QString &versao, const QString &registros)
{
    return QStringLiteral("NOTAFISCAL|1\nA|%1|NFe35180834128745000152550010000476861118934859|\n%2").arg(versao, registros);
}

} // namespace

// Places count from 1, and 0 means that the table has no such field. Record and field names are
// compared without regard to case.
TEST(LayoutTXT, PosicoesPorNomeSemDiferencaDeCaixa)
{
    const LayoutTXT *l400 = LayoutTXT::daVersao(u"4.00");
    ASSERT_NE(l400, nullptr);
    EXPECT_EQ(l400->posicao(u"U", u"CMun"), 13);
    EXPECT_EQ(l400->posicao(u"U", u"CMUN"), 13);
    // cMunFG and cMun are different fields of U, at 4 and 13, so a name has to match whole and not
    // just by its beginning.
    EXPECT_EQ(l400->posicao(u"u", u"cMunFG"), 4);
    EXPECT_EQ(l400->posicao(u"N", u"orig"), 0);
    EXPECT_EQ(l400->posicao(u"ZZ", u"x"), 0);
    EXPECT_EQ(LayoutTXT::daVersao(u"3.10")->posicao(u"ZC", u"Safra"), 1);
    // The same field can sit in another record in another version: 2.00 has refNFe in B13 and
    // knows no BA02.
    EXPECT_EQ(LayoutTXT::daVersao(u"2.00")->posicao(u"BA02", u"refNFe"), 0);
    EXPECT_EQ(LayoutTXT::daVersao(u"2.00")->posicao(u"B13", u"refNFe"), 1);
    EXPECT_EQ(LayoutTXT::daVersao(u"1.10")->posicao(u"I", u"CFOP"), 7);
    // daVersao expects the exact version text and gives nullptr for anything else, so its result
    // must be checked before use. Accepting "4" or "3.1" is left to the note reader.
    EXPECT_EQ(LayoutTXT::daVersao(u"4.0|"), nullptr);
    EXPECT_EQ(LayoutTXT::daVersao(u"3.00"), nullptr);
    const QString texto = LayoutTXTDaVersao(u"4.00");
    // In the table's text many names end with a mark character. It is not part of the name, as the
    // next check shows: "cmun" matches the third field and not CMUNFG, the second.
    EXPECT_TRUE(texto.startsWith(QStringLiteral("NOTA FISCAL|1\nA|4.00|^ID^\nB|CUF\u00A8|CNF\u00A8|")));
    EXPECT_EQ(PosicaoDoCampo(u"cmun", u"U|VBC\u00A8|CMUNFG\u00A8|CMUN\u00A8"), 3);
    EXPECT_EQ(LayoutTXTDaVersao(u"5.00"), QString());
    // Today's 4.00 lines; a record's form by its field count, trailing fields left out.
    EXPECT_EQ(LayoutTXT::atual400(false)->posicao(u"I", u"CFOP"), 11);
    // The flag selects a variant of the same lines that has one more field before CFOP.
    EXPECT_EQ(LayoutTXT::atual400(true)->posicao(u"I", u"CFOP"), 12);
    EXPECT_EQ(LayoutTXT::atual400(false)->posicao(u"W02", u"vProd"), 12);
    EXPECT_EQ(LayoutTXT::atual400(false)->posicao(u"W02", u"vNF"), 22);
    // The last argument is the number of fields on the line. Up to 22 fields match the B without
    // indIntermed, where dhCont is field 21; with 23 that extra field pushes it to 22. On a line
    // of 20 fields, place 21 lies past the end, so dhCont reads as empty.
    EXPECT_EQ(l400->posicao(u"B", u"dhCont", 20), 21);
    EXPECT_EQ(l400->posicao(u"B", u"dhCont", 23), 22);
    EXPECT_EQ(LayoutTXT::atual400(false)->posicao(u"B", u"dhCont", 24), 25);
    EXPECT_EQ(LayoutTXT::atual400(false)->posicao(u"B", u"dhCont", 27), 26);
    // No known form has 40 fields; the answer is then the same place as in the shorter form.
    EXPECT_EQ(l400->posicao(u"B", u"dhCont", 40), 21);
    EXPECT_EQ(l400->posicao(u"I", u"CFOP", 27), 6);
}

// The tables a 3.10 or 4.00 file may follow, and the lists W02 is written with.
TEST(LayoutTXT, FamiliasEFormasDeW02)
{
    // For one version there may be several tables. The version's own table comes first, and the
    // others differ in the places of the item record.
    const auto v310 = LayoutTXT::familias(u"3.10");
    ASSERT_EQ(v310.size(), 3u);
    EXPECT_EQ(v310[0], LayoutTXT::daVersao(u"3.10"));
    // CFOP tells the tables apart: it is field 6 in the first and field 7 in the second, where NVE
    // has been put in at 5.
    EXPECT_EQ(v310[0]->posicao(u"I", u"CFOP"), 6);
    EXPECT_EQ(v310[1]->posicao(u"I", u"CFOP"), 7);
    EXPECT_EQ(v310[1]->posicao(u"I", u"NVE"), 5);
    EXPECT_EQ(v310[2]->posicao(u"I", u"CEST"), 6);
    EXPECT_EQ(v310[2]->posicao(u"B", u"indPag"), 4);
    const auto v400 = LayoutTXT::familias(u"4.00");
    ASSERT_EQ(v400.size(), 3u);
    EXPECT_EQ(v400[1], LayoutTXT::atual400(false));
    // An old version has just its own table, and an unknown one gives an empty list instead of an
    // error.
    EXPECT_EQ(LayoutTXT::familias(u"2.00").size(), 1u);
    EXPECT_TRUE(LayoutTXT::familias(u"5.00").empty());

    const auto &w02 = LayoutTXT::formasW02();
    ASSERT_EQ(w02.size(), 6u);
    // The three arrays run in step with w02. vTotTrib follows vNF as the last field, so the field
    // count is vNF plus one in each form. The second and third forms both have vProd at 9; only
    // vNF, at 18 or 19, separates them.
    const int vProd[] = {6, 9, 9, 12, 18, 5}, vNF[] = {15, 18, 19, 22, 28, 14}, campos[] = {16, 19, 20, 23, 29, 15};
    for (std::size_t i = 0; i < w02.size(); ++i) {
        EXPECT_EQ(w02[i].posicao(u"W02", u"vProd"), vProd[i]) << i;
        EXPECT_EQ(w02[i].posicao(u"W02", u"vNF"), vNF[i]) << i;
        EXPECT_EQ(w02[i].quantidadeDaForma(u"W02", 1), campos[i]) << i;
        // These tables describe W02 alone, so a field of another record is not found in them.
        EXPECT_EQ(w02[i].posicao(u"I", u"CFOP"), 0) << i;
    }
    // The single-phase fuel records only from 4.00.
    EXPECT_EQ(LayoutTXT::daVersao(u"4.00")->posicao(u"N02a", u"vICMSMono"), 5);
    EXPECT_EQ(LayoutTXT::daVersao(u"4.00")->posicao(u"N08A", u"vICMSMonoRet"), 5);
    EXPECT_EQ(LayoutTXT::daVersao(u"3.10")->posicao(u"N02a", u"CST"), 0);
}

TEST(NFeRTXT, CabecalhoEVersao)
{
    // The header alone decides whether a text counts as TXT. Blanks before NOTAFISCAL are
    // accepted, but neither lower case nor a blank before the spelling with a space.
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
        {"", false},
    };
    for (const auto &c : casos) {
        TNFe n;
        EXPECT_EQ(lerTxt(n, QString::fromUtf8(c.texto)), c.txt) << c.texto;
        // When the text is not TXT, the document must be left as it was, so that another reader
        // can be tried.
        if (!c.txt) {
            EXPECT_TRUE(n.infNFe.Id.isEmpty()) << c.texto;
        }
    }
    // The header has already marked the text as a TXT note, so a missing A line is an error and no
    // longer a plain false.
    EXPECT_EQ(mensagemTxt(QStringLiteral("NOTAFISCAL|1")), QStringLiteral("O arquivo TXT da nota não tem a linha A depois do cabeçalho."));
    EXPECT_EQ(mensagemTxt(QStringLiteral("NOTAFISCAL|1\nB|35|")), QStringLiteral("O arquivo TXT da nota não tem a linha A depois do cabeçalho."));
    TNFe n;
    // A note without items is accepted at this level; it is the component that refuses one.
    ASSERT_TRUE(lerTxt(n, nota(QStringLiteral("4.00"), {})));
    EXPECT_EQ(n.infNFe.Id, QStringLiteral("NFe35180834128745000152550010000476861118934859"));
    EXPECT_DOUBLE_EQ(n.infNFe.versao(), 4.0);
    // The key of the A line goes into the note's Id only. The protocol's key stays empty, since a
    // TXT carries no authorisation here.
    EXPECT_TRUE(n.procNFe.chNFe.isEmpty());
}

// The version is read as a number; one that no layout has is refused, never taken for "not TXT".
TEST(NFeRTXT, VersaoLidaComoNumero)
{
    const struct {
        const char *versao;
        // The number has to be written with a point and digits on both sides of it, or with no
        // point at all: "4." and "4,00" are refused. "4.01" is a proper number, but no layout has
        // it.
        double lida;     // 0: refused
    } casos[] = {
        {"4", 4.0}, {"4.0", 4.0}, {"4.00", 4.0}, {" 4.00 ", 4.0}, {"3.1", 3.1}, {"3.10", 3.1}, {"2", 2.0}, {"1.1", 1.1},
        {"3.00", 0}, {"4,00", 0}, {"5.00", 0}, {"4.01", 0}, {"", 0}, {"v4", 0}, {"4.", 0}, {"99999999999", 0},
    };
    for (const auto &c : casos) {
        // The H record is there so that a successful reading leaves a trace, the one item counted
        // below.
        const QString texto = QStringLiteral("NOTAFISCAL|1\nA|%1|NFe35180834128745000152550010000476861118934859|\nH|1||\n")
                                  .arg(QString::fromUtf8(c.versao));
        TNFe n;
        if (c.lida > 0) {
            ASSERT_TRUE(lerTxt(n, texto)) << c.versao;
            EXPECT_DOUBLE_EQ(n.infNFe.versao(), c.lida) << c.versao;
            EXPECT_EQ(n.infNFe.Id, QStringLiteral("NFe35180834128745000152550010000476861118934859")) << c.versao;
            EXPECT_EQ(n.Det.Count(), 1) << c.versao;
        } else {
            // The message repeats the version as the file has it, which for an empty one leaves
            // nothing after the colon.
            EXPECT_EQ(mensagemTxt(texto), QStringLiteral("Versão do leiaute TXT não suportada: ") + QString::fromUtf8(c.versao))
                << c.versao;
        }
    }
    // "4" reads by the 4.00 layout: no indPag in B.
    TNFe n;
    // In the 4.00 layout the fourth field of B is mod. Read with indPag in that place, 55 would be
    // taken for indPag and mod would become 1.
    ASSERT_TRUE(lerTxt(n, QStringLiteral("NOTAFISCAL|1\nA|4|NFe1|\n") +
                              completo("B|35|1|Venda|55|1|7|2019-02-10T10:11:12-03:00||0", 22)));
    EXPECT_EQ(n.Ide.mod, 55);
    EXPECT_EQ(n.Ide.nNF, 7);
    EXPECT_EQ(n.Ide.tpNF, tnf0);
}

// Trailing optional fields may be left out and later revisions append fields: a short line reads
// its missing positions empty, fields beyond the layout's list are never read.
TEST(NFeRTXT, CamposFinaisOmitidosOuAMais)
{
    const struct {
        // The rows give the same customer, item and totals in short, overlong and older lines, so
        // one set of checks serves them. The second row puts letters after the known fields, where
        // a wrong place would be noticed.
        const char *versao;
        const char *registros;
    } casos[] = {
        // B without dhCont and xJust, E without EMAIL, W02 without vTotTrib, M with no field.
        {"4.00", "B|35|1|Venda|55|1|7|2019-02-10T10:11:12-03:00||0|1|3550308|1|1|5|2|1|0|1|0|1.0\n"
                 "E|Cliente|9||\nH|1||\nI|P1||Prod|39209910||5102|UN|2|5|10.00||UN|2|5|||||1\nM\n"
                 "W02|0|0|0|0|0|0|0|0|10.00|0|0|0|0|0|0|0|0|0|10.00\n"},
        // The same records with fields appended after the layout's list.
        {"4.00", "B|35|1|Venda|55|1|7|2019-02-10T10:11:12-03:00||0|1|3550308|1|1|5|2|1|0|1|0|1.0|||x|y|z|w|v|u|\n"
                 "E|Cliente|9||||a@b.c|extra|\nH|1||\nI|P1||Prod|39209910||5102|UN|2|5|10.00||UN|2|5|||||1||||||||mais|\n"
                 "M|1.00|9|\nW02|0|0|0|0|0|0|0|0|10.00|0|0|0|0|0|0|0|0|0|10.00|1.00|7|8|9|\n"},
        {"3.10", "E|Cliente|9||\nH|1||\nI|P1||Prod|39209910||5102|UN|2|5|10.00||UN|2|5\n"
                 "W02|0|0|0|0|0|10.00|0|0|0|0|0|0|0|0|10.00\n"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.registros);
        TNFe n;
        ASSERT_TRUE(lerTxt(n, nota(QString::fromUtf8(c.versao), QString::fromUtf8(c.registros))));
        EXPECT_EQ(n.Dest.xNome, QStringLiteral("Cliente"));
        ASSERT_EQ(n.Det.Count(), 1);
        EXPECT_EQ(n.Det[0].Prod.CFOP, QStringLiteral("5102"));
        EXPECT_EQ(n.Det[0].Prod.vProd, Decimal::deInteiro(10));
        EXPECT_EQ(n.Total.ICMSTot.vProd, Decimal::deInteiro(10));
        EXPECT_EQ(n.Total.ICMSTot.vNF, Decimal::deInteiro(10));
        // The contents are compared, not the pointers. Only the 4.00 rows have a B record, hence
        // the condition.
        if (QByteArray(c.versao) == "4.00") {
            EXPECT_EQ(n.Ide.nNF, 7);
            EXPECT_EQ(n.Ide.verProc, QStringLiteral("1.0"));
            // In the first row the field lies past the end of the line. In the second it is empty
            // and letters follow after xJust; reading one of those as a date would raise an error.
            EXPECT_EQ(n.Ide.dhCont, QDateTime());
        }
    }
}

// A note read at the wrong places is caught by what it means, and nothing of it is kept.
TEST(NFeRTXT, LeituraErradaRecusadaPeloConteudo)
{
    // An item of 1 times 100.00 with indTot 1, so the items of a note that uses it add up to
    // 100.00 unless a row adds more.
    const QString item = QStringLiteral("H|1||\nI|P1||Prod|39209910||5102|UN|1|100|100.00||UN|1|100|||||1|\n");
    // The sum of the items chooses the W02 list. In the first row field 6, vProd in the 3.10 list,
    // holds 0.00, while field 5, its place in the 2.00 list, holds the 100.00 that matches.
    // Against items worth 100.00, a vProd of 100.004 is accepted and 100.02 refused. The service
    // rows accept either 100.00 or 160.10 for goods of 100.00 and a service of 60.10.
    const struct {
        const char *caso;
        const char *versao;
        QString registros;
        // In "CFOP deslocado" an extra empty field moves the unit into field 8, the place of qCom.
        // The text UN cannot be a quantity, and that is the error reported.
        const char *mensagem; // empty: read
    } casos[] = {
        // 3.10 NFC-e whose W02 carries the 2.00 list plus vTotTrib (15 fields): read by that list.
        {"W02 de 2.00 na 3.10", "3.10",
         item + QStringLiteral("W02|100.00|18.00|0.00|0.00|100.00|0.00|0.00|0.00|0.00|0.00|1.65|7.60|0.00|100.00|1.34|\n"), ""},
        // A goods item and a service item (ISSQN group, U): W02's vProd is the goods alone, as the
        // layout has it, or both, as some programs write it.
        {"3.10 com item de serviço", "3.10",
         item + QStringLiteral("H|2||\nI|S1||Instalacao|00||5933|UN|1|60.10|60.10||UN|1|60.10|||||1|\n"
                               "U|60.10|5.00|3.01|3550308|14.01||||||1|||||2|\n"
                               "W02|100.00|18.00|0.00|0.00|0.00|100.00|0.00|0.00|0.00|0.00|0.00|1.65|7.60|0.00|160.10|1.34|\n"),
         ""},
        {"3.10 com item de serviço somado", "3.10",
         item + QStringLiteral("H|2||\nI|S1||Instalacao|00||5933|UN|1|60.10|60.10||UN|1|60.10|||||1|\n"
                               "U|60.10|5.00|3.01|3550308|14.01||||||1|||||2|\n"
                               "W02|100.00|18.00|0.00|0.00|0.00|160.10|0.00|0.00|0.00|0.00|0.00|1.65|7.60|0.00|160.10|1.34|\n"),
         ""},
        // A quantity of five places: more than a note carries and the entry holds.
        {"quantidade de cinco casas", "4.00",
         QStringLiteral("H|1||\nI|P1||Corda|39209910||5102|KG|9.19205|10|91.92||KG|9.19205|10|||||1|\n"
                        "W02|0|0|0|0|0|0|0|0|91.92|0|0|0|0|0|0|0|0|0|91.92|\n"),
         "Item 1 (Corda): a quantidade 9,19205 tem mais de 4 casas decimais, mais do que uma NF-e traz e do que a "
         "entrada no estoque guarda"},
        {"W02 de 2.00 na 2.00", "2.00",
         item + QStringLiteral("W02|100.00|18.00|0.00|0.00|100.00|0.00|0.00|0.00|0.00|0.00|1.65|7.60|0.00|100.00|1.34|\n"), ""},
        {"W02 certo na 3.10", "3.10",
         item + QStringLiteral("W02|100.00|18.00|0.00|0.00|0.00|100.00|0.00|0.00|0.00|0.00|0.00|1.65|7.60|0.00|100.00|1.34|\n"), ""},
        // An item out of the total (indTot 0) does not count; a difference below the cent does not either.
        {"indTot 0", "4.00",
         item + QStringLiteral("H|2||\nI|P2||Brinde|39209910||5910|UN|1|5|5.00||UN|1|5|||||0|\n"
                               "W02|0|0|0|0|0|0|0|0|100.004|0|0|0|0|0|0|0|0|0|100.00|\n"), ""},
        {"soma diferente", "4.00", item + QStringLiteral("W02|0|0|0|0|0|0|0|0|100.02|0|0|0|0|0|0|0|0|0|100.02|\n"),
         "Os totais do registro W02 não conferem com os itens da nota"},
        // I with a field between NCM and CFOP that no table knows: caught by the field's type.
        {"CFOP deslocado", "4.00", QStringLiteral("H|1||\nI|P1||Prod|39209910|||5102|UN|1|100|100.00||UN|1|100|||||1|\n"),
         "Erro ao ler o campo qCom. Conteúdo inválido = UN"},
        {"CFOP curto", "2.00", QStringLiteral("H|1||\nI|P1||Prod|39209910||510|UN|1|100|100.00||UN|1|100|||||1|\n"),
         "O CFOP do item 1 no registro I não tem quatro dígitos: \"510\""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // The same helper gives an A line to each row, so the rows differ only in their version
        // and records.
        const QString texto = nota(QString::fromUtf8(c.versao), c.registros);
        EXPECT_EQ(mensagemTxt(texto), QString::fromUtf8(c.mensagem)) << mensagemTxt(texto).toStdString();
    }
    // Through the component the refused note leaves nothing behind, and the batch goes on.
    TNFeComponente comp;
    // Rows are picked by position here: 7 is "soma diferente" and 5, used below, is "W02 certo na
    // 3.10". A row inserted before them shifts both.
    EXPECT_THROW(comp.NotasFiscais.CarregarTXTDeTexto(nota(QStringLiteral("4.00"), casos[7].registros)), ErroNFe);
    EXPECT_EQ(comp.NotasFiscais.Count(), 0);
    // The reason stays available on the list after the exception has been handled.
    EXPECT_EQ(comp.NotasFiscais.MotivoDaFalha(), QStringLiteral("Os totais do registro W02 não conferem com os itens da nota"));
    // The same component is used again to show that the refusal does not block the next note.
    EXPECT_TRUE(comp.NotasFiscais.CarregarTXTDeTexto(nota(QStringLiteral("3.10"), casos[5].registros)));
}

// The A line: the key read when present, with or without "NFe"; empty when absent.
TEST(NFeRTXT, ChaveDaLinhaA)
{
    // The Id is brought to one form, NFe followed by the digits, whichever way the line has it.
    // The prefix without digits counts as no key, and blanks around the value are dropped.
    const struct {
        const char *linha;
        const char *id;
    } casos[] = {
        {"A|4.00|NFe35180834128745000152550010000476861118934859|", "NFe35180834128745000152550010000476861118934859"},
        {"A|4.00|NFe35180834128745000152550010000476861118934859 ", "NFe35180834128745000152550010000476861118934859"},
        {"A|4.00|35180834128745000152550010000476861118934859|", "NFe35180834128745000152550010000476861118934859"},
        {"A|4.00|NFe|", ""}, {"A|4.00|NFe", ""}, {"A|4.00|NFe |", ""}, {"A|4.00||", ""}, {"A|4.00|", ""}, {"A|4.00", ""},
    };
    for (const auto &c : casos) {
        TNFe n;
        ASSERT_TRUE(lerTxt(n, QStringLiteral("NOTAFISCAL|1\n") + QString::fromUtf8(c.linha) + QStringLiteral("\nH|1||\n")))
            << c.linha;
        EXPECT_EQ(n.infNFe.Id, QString::fromUtf8(c.id)) << c.linha;
        // ChaveDeAcesso gives the key without its prefix. Skipping three characters of an empty Id
        // still gives empty text, so the same line serves the rows without a key.
        EXPECT_EQ(ChaveDeAcesso(n), QString::fromUtf8(c.id).mid(3)) << c.linha;
    }
}

// B of layout 4.00 with and without indIntermed (after indPres) reads to the same document.
TEST(NFeRTXT, IdentificacaoDa400ComESemIndIntermed)
{
    // This record has 22 fields and the next one 23, with an extra 1 between indPres and procEmi.
    // Read by the shorter form, the longer record would give procEmi 1 and verProc "3", and the
    // date would fall into another field.
    const QString semIntermed = QStringLiteral(
        "B|35|00000123|Venda|55|1|123|2019-01-02T10:20:30-03:00|2019-01-03T08:00:00-03:00|1|2|3550308|1|9|4|1|3|1|2|3|"
        "1.0|2019-01-02T11:00:00-03:00|Sem rede|\n");
    const QString comIntermed = QStringLiteral(
        "B|35|00000123|Venda|55|1|123|2019-01-02T10:20:30-03:00|2019-01-03T08:00:00-03:00|1|2|3550308|1|9|4|1|3|1|2|1|3|"
        "1.0|2019-01-02T11:00:00-03:00|Sem rede|\n");
    TNFe a, b;
    ASSERT_TRUE(lerTxt(a, nota(QStringLiteral("4.00"), semIntermed)));
    ASSERT_TRUE(lerTxt(b, nota(QStringLiteral("4.00"), comIntermed)));
    // One set of expected values for both documents, since the extra field must leave no
    // difference in them.
    for (const TNFe *n : {&a, &b}) {
        const auto &i = n->Ide;
        EXPECT_EQ(i.cUF, 35);
        EXPECT_EQ(i.nNF, 123);
        EXPECT_EQ(i.dEmi, dataHoraSemFuso(QDate(2019, 1, 2), QTime(10, 20, 30)));
        EXPECT_EQ(i.idDest, idd2);
        EXPECT_EQ(i.tpEmis, teOffLine);
        EXPECT_EQ(i.cDV, 4);
        EXPECT_EQ(i.finNFe, fin3);
        EXPECT_EQ(i.indFinal, ifn1);
        EXPECT_EQ(i.indPres, ipr2);
        EXPECT_EQ(i.procEmi, pe3);
        EXPECT_EQ(i.verProc, QStringLiteral("1.0"));
        EXPECT_EQ(i.dhCont, dataHoraSemFuso(QDate(2019, 1, 2), QTime(11, 0)));
        EXPECT_EQ(i.xJust, QStringLiteral("Sem rede"));
    }
    // The national layout's I and I05c: CEST from I05c, the three fields the table puts at the
    // end of I left empty.
    TNFe c;
    ASSERT_TRUE(lerTxt(c, nota(QStringLiteral("4.00"),
                               QStringLiteral("H|1||\nI|P1||Cafe|09012100||5102|UN|2.0000|3.50|7.00||UN|2.0000|3.50|||||1||||\n"
                                              "I05c|1709600|S|11222333000181|\n"))));
    EXPECT_EQ(c.Det[0].Prod.CFOP, QStringLiteral("5102"));
    EXPECT_EQ(c.Det[0].Prod.vProd, Decimal::deInteiro(7));
    // The code comes from the first field of I05c, a record of its own, and is stored in the
    // product of the current item.
    EXPECT_EQ(c.Det[0].Prod.CEST, QStringLiteral("1709600"));
    EXPECT_TRUE(c.Det[0].Prod.cBenef.isEmpty());
}

TEST(NFeRTXT, ConversaoDosCampos)
{
    const struct {
        const char *registro;
        // The number of fields passed to completo, so that the rest of the record is present but
        // empty and the error can come only from the values given.
        int campos;
        // A number may have a decimal separator but not a thousands separator as well, and no
        // minus sign. Eleven nines do not fit in a 32-bit integer. A date must exist in the
        // calendar, and dhEmi needs a time as well.
        const char *mensagem; // empty: reads
    } casos[] = {
        {"I|1|||||5102|UN|1.234,56", 25, "Erro ao ler o campo qCom. Conteúdo inválido = 1.234,56"},
        {"I|1|||||5102|UN|-1", 25, "Erro ao ler o campo qCom. Conteúdo inválido = -1"},
        {"I|1|||||5102|UN|CX", 22, "Erro ao ler o campo qCom. Conteúdo inválido = CX"},
        {"B|35|99999999999", 22, "Erro ao ler o campo cNF. Conteúdo inválido = 99999999999"},
        {"B|35|1|x|55|1|1|2019-02-30T10:00:00-03:00", 22, "Erro ao ler o campo dhEmi. Conteúdo inválido = 2019-02-30T10:00:00-03:00"},
        {"B|35|1|x|55|1|1|2019-02-10", 22, "Erro ao ler o campo dhEmi. Conteúdo inválido = 2019-02-10"},
        {"B|35|1|x|55|1|1|2019-02-10T10:11:12-03:00", 22, ""},
    };
    for (const auto &c : casos) {
        const QString registros = QStringLiteral("H|1||\n") + completo(c.registro, c.campos);
        EXPECT_EQ(mensagemTxt(nota(QStringLiteral("4.00"), registros)), QString::fromUtf8(c.mensagem)) << c.registro;
    }
    TNFe n;
    ASSERT_TRUE(lerTxt(n, nota(QStringLiteral("4.00"),
                               completo("B|35|-12.345||55|1|1|2019-02-10T10:11:12-03:00||1", 22) +
                                   QStringLiteral("\nH|9|texto &amp; mais\n") +
                                   completo("I|1||  §nada|||5102|UN|1,5|10.1234567|1.234", 25))));
    // Only the digits of "-12.345" are kept in an integer field. This is unlike a decimal field,
    // where the minus sign is refused.
    EXPECT_EQ(n.Ide.cNF, 12345);
    EXPECT_EQ(n.Ide.dEmi, dataHoraSemFuso(QDate(2019, 2, 10), QTime(10, 11, 12)));
    EXPECT_EQ(n.Ide.dSaiEnt, QDateTime());
    EXPECT_EQ(n.Ide.tpNF, tnf1);
    ASSERT_EQ(n.Det.Count(), 1);
    // H says 9, but the item's position gives 1, as in the XML reader.
    EXPECT_EQ(n.Det[0].Prod.nItem, 1);
    // The second field of H is the item's additional text, and its entities are decoded.
    EXPECT_EQ(n.Det[0].infAdProd, QStringLiteral("texto & mais"));
    EXPECT_EQ(n.Det[0].Prod.xProd, QString()); // "§" after the blanks: empty
    // A comma is accepted as the decimal separator: "1,5" is 15000 ten-thousandths.
    EXPECT_EQ(n.Det[0].Prod.qCom, Decimal::deBruto(15000));
    EXPECT_DOUBLE_EQ(n.Det[0].Prod.vUnCom, 10.1234567);
    // The point in "1.234" is a decimal separator and not a thousands mark, so the value is a
    // little over one.
    EXPECT_EQ(n.Det[0].Prod.vProd, Decimal::deBruto(12340));
    EXPECT_EQ(n.Det[0].Prod.qTrib, Decimal());
}

TEST(NFeRTXT, EmitenteDestinatarioELocais)
{
    TNFe n;
    // The text also holds a record name in lower case, e03, and an unknown record, zz. The first
    // is recognised and the second is passed over without an error.
    ASSERT_TRUE(lerTxt(n, nota(QStringLiteral("4.00"),
                               QStringLiteral("C|Loja|Fant|IE1||||1|\nC02|11222333000181|\nC02a|12345678909|\n"
                                              "C05|Rua|10||Centro|3549102|Cidade|SP|13877123||||\n"
                                              "E02|11222333000181|\ne03|12345678909|\nE05|Rua D|||B|1|M|MG|1|0|||\n"
                                              "F|Rua F|||||||||||||\nF02|99|\nzz|ignorado|\n"))));
    EXPECT_EQ(n.Emit.xNome, QStringLiteral("Loja"));
    EXPECT_EQ(n.Emit.CRT, crtSimplesNacional);
    // C02a comes after C02 and does not replace it: the issuer keeps the CNPJ once it has one. The
    // recipient further down works the other way, and there the later record wins.
    EXPECT_EQ(n.Emit.CNPJCPF, QStringLiteral("11222333000181"));
    // The country is empty in the issuer's record and 0 in the recipient's; both become Brazil.
    // The pickup place keeps 0, just as in the XML reader.
    EXPECT_EQ(n.Emit.enderEmit.cPais, 1058);
    EXPECT_EQ(n.Emit.enderEmit.xPais, QStringLiteral("BRASIL"));
    EXPECT_EQ(n.Dest.CNPJCPF, QStringLiteral("12345678909")); // E03 replaces E02
    EXPECT_EQ(n.Dest.enderDest.xPais, QStringLiteral("BRASIL"));
    EXPECT_EQ(n.Retirada.xLgr, QStringLiteral("Rua F"));
    EXPECT_EQ(n.Retirada.cPais, 0);
    // The number is stored as written; its length is not checked here.
    EXPECT_EQ(n.Retirada.CNPJCPF, QStringLiteral("99"));

}

TEST(NFeRTXT, EmitenteComC02AntesDeCMantemOCNPJ)
{
    TNFe m;
    // The C record arrives after the CNPJ and fills in the name without clearing the number
    // already read. The CPF record that follows then finds the number in place and is ignored.
    ASSERT_TRUE(lerTxt(m, nota(QStringLiteral("4.00"), QStringLiteral("C02|11222333000181|\nC|Loja||||||3|\nC02a|44|\n"))));
    EXPECT_EQ(m.Emit.CNPJCPF, QStringLiteral("11222333000181"));
    EXPECT_EQ(m.Emit.xNome, QStringLiteral("Loja"));
}

TEST(NFeRTXT, VersaoAntigaEListasDoItem)
{
    TNFe n;
    // Covers the 2.00 layout, with dates and exit time in separate fields, together with the
    // records that build lists. I18 opens an import declaration and the I25 lines after it belong
    // to that one until the next I18; an H starts a new item in the same way.
    ASSERT_TRUE(lerTxt(n, nota(QStringLiteral("2.00"),
                               QStringLiteral("B|35|1|Venda|0|55|1|7|2010-05-17||14:30:00|0|3550308|1|1|1|2|1|0|x|||\n"
                                              "H|5||\n") +
                                   completo("I|A|B|C|||5102", 22) +
                                   QStringLiteral("\nI18|D1|2020-01-02|||2020-01-03|X\nI25|1|1|F|1.5\nI25|2||||\n"
                                                  "I18|D2||||||\nI25|3||||\nO07|50|10.00|\nO10|100.00|10.00|\nQ05|01|1.65|\n"
                                                  "Q07|100.00|1.65|\nH|6||\n") +
                                   completo("N10a|0|10", 15) + QStringLiteral("\nH|7||\n") + completo("N10b|0|41", 6) +
                                   QStringLiteral("\nH|8||\nN10c|0|101|||\nW17|1|||||\n"))));
    EXPECT_EQ(n.Ide.dEmi, dataHoraSemFuso(QDate(2010, 5, 17)));
    // The date is empty although the time beside it is given. Each is stored by itself, and the
    // time does not make up a date.
    EXPECT_TRUE(n.Ide.dSaiEnt.isNull());
    EXPECT_EQ(n.Ide.hSaiEnt, QTime(14, 30));
    EXPECT_EQ(n.Ide.indPag, ipg0);
    EXPECT_TRUE(n.Ide.dhCont.isNull());
    ASSERT_EQ(n.Det.Count(), 4);
    const auto &p = n.Det[0].Prod;
    EXPECT_EQ(p.nItem, 1);
    EXPECT_EQ(p.cProd, QStringLiteral("A"));
    EXPECT_EQ(p.xProd, QStringLiteral("C"));
    // Empty fields keep their place: NCM is empty here and the CFOP after it does not slide
    // forward.
    EXPECT_EQ(p.NCM, QString());
    ASSERT_EQ(p.DI.Count(), 2);
    EXPECT_EQ(p.DI[0].cExportador, QStringLiteral("X"));
    // Two I25 lines follow the first I18 and one follows the second, so the counts are 2 and 1.
    ASSERT_EQ(p.DI[0].adi.Count(), 2);
    EXPECT_EQ(p.DI[0].adi[0].vDescDI, Decimal::deBruto(15000));
    EXPECT_EQ(p.DI[1].adi.Count(), 1);
    EXPECT_EQ(n.Det[0].Imposto.IPI.CST, ipi50);
    EXPECT_EQ(n.Det[0].Imposto.IPI.vIPI, Decimal::deInteiro(10)); // the 2.00 O10 carries no vIPI
    EXPECT_EQ(n.Det[0].Imposto.IPI.vBC, Decimal::deInteiro(100));
    EXPECT_EQ(n.Det[0].Imposto.PIS.vPIS, Decimal::deBruto(16500));
    // The record's name selects the variant, as the ICMSPart and ICMSST elements do in XML: 10 on
    // N10a is the sharing form and 41 on N10b the transfer one.
    EXPECT_EQ(n.Det[1].Imposto.ICMS.CST, cst10Part);
    EXPECT_EQ(n.Det[2].Imposto.ICMS.CST, cst41Rep);
    // N10c carries a CSOSN in the place where other records have a CST. The CST has to stay at
    // cstNenhum, even though the field holds a number.
    EXPECT_EQ(n.Det[3].Imposto.ICMS.CST, cstNenhum);
    EXPECT_EQ(n.Det[3].Imposto.ICMS.CSOSN, csosn101);
    EXPECT_TRUE(n.Total.ISSQNtot.dCompet.isNull()); // not in the 2.00 layout
    EXPECT_EQ(n.Total.ISSQNtot.vServ, Decimal::deInteiro(1));
}

TEST(NFeRTXT, PagamentosVolumesEErrosDeOrdem)
{
    TNFe n;
    // YA01 opens a payment and YA04 completes the latest one; X26 and X33 do the same for volumes
    // and their seals. The YA record is not a payment in 4.00, so the count stays at two.
    ASSERT_TRUE(lerTxt(n, nota(QStringLiteral("4.00"),
                               QStringLiteral("YA01|0|03|10.00|\nYA04|11222333000181|01|A1|\nYA01||04|5.00|\nYA04||02|A2|\n"
                                              "YA|99|1|\nYA09|2.50|\nX26|1|CX|||||\nX33|L1|\nX33|L2|\nX26|2||||||\n"))));
    ASSERT_EQ(n.pag.Count(), 2);
    EXPECT_EQ(n.pag[0].tpIntegra, tit1);
    EXPECT_EQ(n.pag[1].tBand, bnd02);
    // The first field of the second YA01 is empty, which is kept apart from the 0 of the first
    // one.
    EXPECT_EQ(n.pag[1].indPag, ipgNenhum);
    EXPECT_EQ(n.pag.vTroco, Decimal::deBruto(25000));
    ASSERT_EQ(n.Transp.Vol.Count(), 2);
    EXPECT_EQ(n.Transp.Vol[0].Lacres.Count(), 2);
    EXPECT_EQ(n.Transp.Vol[1].Lacres.Count(), 0);

    TNFe v3;
    // In 3.10 a single YA record holds both the payment and its card data, so it opens a payment
    // without a YA01.
    ASSERT_TRUE(lerTxt(v3, nota(QStringLiteral("3.10"), QStringLiteral("YA|03|10.00|2|11222333000181|01|X|\n"))));
    ASSERT_EQ(v3.pag.Count(), 1);
    EXPECT_EQ(v3.pag[0].tpIntegra, tit2);

    // A record that completes another needs that one before it. The refusal names both records and
    // does not write into a list that has no entry yet. The last row is a plain conversion error.
    const struct {
        const char *registros;
        const char *mensagem;
    } erros[] = {
        {"YA04|1|01|A|", "O registro YA04 veio antes do primeiro pagamento (registro YA01)."},
        {"X33|L|", "O registro X33 veio antes do primeiro volume (registro X26)."},
        {"I|1|||||||||||||||||||||||||", "O registro I veio antes do primeiro item (registro H) da nota."},
        {"H|1||\nI25|1|||||", "O registro I25 veio antes da primeira declaração de importação (registro I18) do item."},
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
    // Reading a note with only its header and A line gives the reader a version first, because the
    // places of the fields on a single line depend on it.
    r.CarregarTexto(nota(QStringLiteral("4.00"), {}));
    ASSERT_TRUE(r.LerNotaTXT());
    // The line is handed over by itself. The mark before the record name is skipped, the name is
    // turned into capitals, and blanks at the start of a field are dropped.
    r.LerLinhaRegistro(QStringLiteral("\u00A7x03|  Transportadora|IE 1 |Rua|Cidade|SP"));
    EXPECT_EQ(r.ID, QStringLiteral("X03"));
    EXPECT_EQ(n.Transp.Transporta.xNome, QStringLiteral("Transportadora"));
    // The value is looked up by name in the record read last, without regard to case.
    EXPECT_EQ(r.ValorDoCampo(u"xnome"), QStringLiteral("Transportadora"));
    // The first argument says what kind of value is wanted: 4 gives the raw text, 0 the trimmed
    // text, 1 an integer and 2 a date.
    EXPECT_EQ(r.LerValorTipado(4, u"IE").toString(), QStringLiteral("IE 1 ")); // raw: trailing blanks kept
    EXPECT_EQ(r.LerValorTipado(0, u"IE").toString(), QStringLiteral("IE 1"));
    EXPECT_EQ(r.ValorDoCampo(u"UF"), QString()); // the line is short: no closing separator here
    EXPECT_EQ(r.ValorDoCampo(u"CNPJ"), QString());
    EXPECT_EQ(r.LerValorTipado(1, u"xMun").toInt(), 0); // letters are dropped
    EXPECT_EQ(r.LerValorTipado(2, u"CNPJ").toInt(), 0);  // no such field: no date
    // Here the field exists, but "Cidade" is no date, so it is an error. A field that the record
    // does not have gives an empty value instead, as on the line before.
    EXPECT_THROW(r.LerValorTipado(2, u"xMun"), ErroNFe);
    EXPECT_THROW(r.LerValorTipado(10, u"xNome"), ErroNFe);
}

// Tax and detail records of an item, by layout version: each record stores only its own fields.
TEST(NFeRTXT, ImpostosDoItemPorVersao)
{
    TNFe v4;
    // Item 1 has an N02 with its two FCP fields, and item 2 an N10 with the substitution tax. Both
    // have an O07 followed by an O10, the second time with the last field left empty.
    ASSERT_TRUE(lerTxt(v4, nota(QStringLiteral("4.00"),
                                QStringLiteral("H|1||\nN02|0|00|3|100.00|18.00|18.00|2.00|2.00|\n"
                                               "O|11222333000181|S1|2|999|\nO07|50|10.00|\nO10|100.00|10.00|12.50|\n"
                                               "L|0|00A123|C1|Pistola|\n"
                                               "H|2||\nN10|0|10|3|100.00||18.00|18.00||||4|40.00||140.00|18.00|7.20||||||\n"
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
    // N02 has no substitution fields, so these stay at their defaults although the next item fills
    // the same ones.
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
    // The serial number is text: its leading zeros and the letter are kept.
    EXPECT_EQ(v4.Det[0].Prod.arma[0].nSerie, QStringLiteral("00A123"));
    EXPECT_EQ(v4.Det[0].Prod.arma[0].descr, QStringLiteral("Pistola"));
    EXPECT_EQ(v4.Det[1].Imposto.ICMS.CST, cst10); // N10, not N10a: no sharing variant
    EXPECT_EQ(v4.Det[1].Imposto.ICMS.modBCST, mbst4);
    // The sample figures agree with each other: 18% of 140.00 is 25.20, less the item's own 18.00
    // leaves 7.20.
    EXPECT_EQ(v4.Det[1].Imposto.ICMS.vICMSST, Decimal::deBruto(72000));
    EXPECT_EQ(v4.Det[1].Imposto.IPI.vIPI, Decimal::deInteiro(10)); // an empty vIPI keeps O07's

    TNFe v3;
    // The O record of 3.10 begins with clEnq, which the 4.00 record does not have, so the CNPJ
    // moves from field 1 to field 2. Reading either record by the other layout would put the CNPJ
    // in the wrong field.
    ASSERT_TRUE(lerTxt(v3, nota(QStringLiteral("3.10"),
                                QStringLiteral("H|1||\nO|601|11222333000181|S1|2|999|\n"
                                               "U|100.00|5.00|5.00|3550308|01.01||||||1|||||2|\n"))));
    EXPECT_EQ(v3.Det[0].Imposto.IPI.clEnq, QStringLiteral("601"));
    EXPECT_EQ(v3.Det[0].Imposto.IPI.cEnq, QStringLiteral("999"));
    const auto &iss = v3.Det[0].Imposto.ISSQN;
    EXPECT_EQ(iss.vISSQN, Decimal::deInteiro(5));
    EXPECT_EQ(iss.cMunFG, 3550308);
    EXPECT_EQ(iss.cListServ, QStringLiteral("01.01"));
    EXPECT_EQ(iss.indISS, iss1);
    // The U record has two city codes. Only cMunFG is filled, and it must not be copied to cMun.
    EXPECT_EQ(iss.cMun, 0);
    EXPECT_EQ(iss.indIncentivo, iin2);
}

// A group's record that comes twice leaves the second line's values, empty fields included.
TEST(NFeRTXT, RegistroRepetidoSubstituiCampoACampo)
{
    TNFe n;
    // completo adds no line break, so one is put between the two records.
    ASSERT_TRUE(lerTxt(n, nota(QStringLiteral("4.00"),
                               completo("B|35|123|Venda|55|1|7|2019-02-10T10:11:12-03:00||1|1|3550308", 22) + u'\n' +
                                   completo("B|41||||2|8||||2", 22))));
    EXPECT_EQ(n.Ide.cUF, 41);
    // The empty cNF of the second line replaces the 123 of the first; the lines are not merged.
    // This rule is for the same record coming twice. Where two different records carry vIPI, an
    // empty one leaves the earlier value, as the IPI checks show.
    EXPECT_EQ(n.Ide.cNF, 0);
    EXPECT_EQ(n.Ide.natOp, QString());
    EXPECT_EQ(n.Ide.mod, 0);
    EXPECT_EQ(n.Ide.serie, 2);
    EXPECT_EQ(n.Ide.nNF, 8);
    EXPECT_TRUE(n.Ide.dEmi.isNull());
    EXPECT_EQ(n.Ide.idDest, idd2);
    EXPECT_EQ(n.Ide.cMunFG, 0);
}

namespace {

// A record line of `id` laid out by `nomes` (the record's field names in order, comma-separated):
// each field of `valores` in its place, the others empty, closed by "|".
QString montar(const char *id, const char *nomes, std::initializer_list<std::pair<const char *, const char *>> valores)
{
    // The record name takes index 0, so each field's index is the place that the layout tables
    // give. With W02_310 and only a vProd of 5.00, five empty fields come after the name and 5.00
    // is the sixth.
    QStringList campos{QString::fromUtf8(id)};
    for (const QString &nome : QString::fromUtf8(nomes).split(u',')) {
        QString v;
        for (const auto &[n, valor] : valores)
            if (nome.trimmed() == QLatin1StringView(n))
                v = QString::fromUtf8(valor);
        campos << v;
    }
    // Unlike completo, this closes the line with a line break, so the results can be joined
    // directly.
    return campos.join(u'|') + QStringLiteral("|\n");
}

// Record lists as the public TXT layouts and today's emitter programs write them.
constexpr const char *I400 = "cProd, cEAN, xProd, NCM, EXTIPI, CFOP, uCom, qCom, vUnCom, vProd, cEANTrib, uTrib, qTrib, "
                             "vUnTrib, vFrete, vSeg, vDesc, vOutro, indTot, xPed, nItemPed, nFCI, indEscala, CNPJFab, cBenef";
// CFOP is field 11 here, the place it has in atual400(false); in the list above it is field 6.
constexpr const char *IHoje = "cProd, cEAN, xProd, NCM, NVE, CEST, indEscala, CNPJFab, cBenef, EXTIPI, CFOP, uCom, qCom, vUnCom, "
                              "vProd, cEANTrib, uTrib, qTrib, vUnTrib, vFrete, vSeg, vDesc, vOutro, indTot, xPed, nItemPed, nFCI";
constexpr const char *I310 = "cProd, cEAN, xProd, NCM, EXTIPI, CFOP, uCom, qCom, vUnCom, vProd, cEANTrib, uTrib, qTrib, vUnTrib, "
                             "vFrete, vSeg, vDesc, vOutro, indTot, xPed, nItemPed, nFCI";
// NVE at 5 moves CFOP to 7, which matches the second table for 3.10.
constexpr const char *I310NVE = "cProd, cEAN, xProd, NCM, NVE, EXTIPI, CFOP, uCom, qCom, vUnCom, vProd, cEANTrib, uTrib, qTrib, "
                                "vUnTrib, vFrete, vSeg, vDesc, vOutro, indTot, xPed, nItemPed, nFCI";
// 20 fields, with vProd at 9 and vNF at 19.
constexpr const char *W02_400 = "vBC, vICMS, vICMSDeson, vFCP, vBCST, vST, vFCPST, vFCPSTRet, vProd, vFrete, vSeg, vDesc, vII, "
                                "vIPI, vIPIDevol, vPIS, vCOFINS, vOutro, vNF, vTotTrib";
constexpr const char *W02Mono = "vBC, vICMS, vICMSDeson, vFCPUFDest, vICMSUFDest, vICMSUFRemet, vFCP, vBCST, vST, vFCPST, "
                                "vFCPSTRet, qBCMono, vICMSMono, qBCMonoReten, vICMSMonoReten, qBCMonoRet, vICMSMonoRet, vProd, "
                                "vFrete, vSeg, vDesc, vII, vIPI, vIPIDevol, vPIS, vCOFINS, vOutro, vNF, vTotTrib";
// 16 fields, with vProd at 6 and vNF at 15: no FCP fields and no vIPIDevol.
constexpr const char *W02_310 = "vBC, vICMS, vICMSDeson, vBCST, vST, vProd, vFrete, vSeg, vDesc, vII, vIPI, vPIS, vCOFINS, vOutro, "
                                "vNF, vTotTrib";
// 19 fields. The three shares of the destination state put vProd at 9, the same place as in
// W02_400, while vNF is at 18.
constexpr const char *W02_310Difal = "vBC, vICMS, vICMSDeson, vFCPUFDest, vICMSUFDest, vICMSUFRemet, vBCST, vST, vProd, vFrete, "
                                     "vSeg, vDesc, vII, vIPI, vPIS, vCOFINS, vOutro, vNF, vTotTrib";
// indPag at 4 is what separates this B from the 4.00 one and moves mod to 5 and nNF to 7.
constexpr const char *B310 = "cUF, cNF, NatOp, indPag, mod, serie, nNF, dhEmi, dhSaiEnt, tpNF, idDest, cMunFG, tpImp, tpEmis, CDV, "
                             "tpAmb, finNFe, indFinal, indPres, procEmi, verProc, dhCont, xJust";

// The 44 digits without a prefix; the callers write NFe or NFCe before them.
const QString Chave = QStringLiteral("35180834128745000152550010000476861118934859");

// Record I of the 4.00 layout of an item that enters the total.
QString produto400(const char *cProd, const char *cfop, const char *qCom, const char *vProd)
{
    // indTot is set to 1 because only such items count in the sum that W02 is compared with. The
    // unit and unit price stay empty.
    return montar("I", I400, {{"cProd", cProd}, {"CFOP", cfop}, {"qCom", qCom}, {"vProd", vProd}, {"indTot", "1"}});
}

} // namespace

// Shapes that today's emitters write: each note reads whole through the component, its items,
// CSTs and totals where the file puts them.
TEST(NFeRTXT, FormasDosEmissoresDeHoje)
{
    const QString cabecalho = QStringLiteral("NOTA FISCAL|1|\n");
    const QString a400 = QStringLiteral("A|4.00|NFe") + Chave + QStringLiteral("|\n");
    const QString a310 = QStringLiteral("A|3.10|NFe") + Chave + QStringLiteral("|\n");
    const struct {
        const char *caso;
        QString texto;
        // A null pointer and an empty string mean different things here: the first expects the
        // usual key, the second expects a note with no Id.
        const char *id;    // the note's identifier; nullptr: "NFe" and the key
        const char *cfops; // each item's CFOP
        const char *csts;  // each item's ICMS CST as written back ("" for none)
        // For each W02 that is written, vProd matches the sum of the items. In the fuel note
        // 2000.00 and 370.00 make 2370.00.
        const char *vProd, *vNF;
    } casos[] = {
        {"linhas em branco antes do cabeçalho, entre registros e no fim",
         QStringLiteral("\r\n  \r\n") + cabecalho + QStringLiteral("\r\n") + a400 + QStringLiteral("\nH|1||\n") +
             produto400("P1", "5102", "1", "10.00") +
             QStringLiteral("\t\nN|\nN02|0|00|3|10.00|18.00|1.80|\n\n") +
             montar("W02", W02_400, {{"vProd", "10.00"}, {"vNF", "10.00"}}) + QStringLiteral("\n\n \n"),
         nullptr, "5102", "00", "10.00", "10.00"},
        // The 2023 single-phase fuel technical note: W02 of 29 fields, vProd 18 and vNF 28; the
        // fuel's own ICMS records, and CST 61 written on N08 with its single-phase fields.
        {"W02 de 29 campos e ICMS monofásico", cabecalho + a400 + QStringLiteral("H|1||\n") +
             montar("I", IHoje, {{"cProd", "G1"}, {"xProd", "GASOLINA"}, {"NCM", "27101259"}, {"CFOP", "5656"}, {"uCom", "L"},
                                 {"qCom", "400.0000"}, {"vUnCom", "5.00"}, {"vProd", "2000.00"}, {"indTot", "1"}}) +
             QStringLiteral("N|\nN02a|0|02|400.0000|1.4700|588.00|\nH|2||\n") +
             montar("I", IHoje, {{"cProd", "D1"}, {"xProd", "DIESEL"}, {"NCM", "27101921"}, {"CFOP", "5667"}, {"uCom", "L"},
                                 {"qCom", "74.0000"}, {"vUnCom", "5.00"}, {"vProd", "370.00"}, {"indTot", "1"}}) +
             QStringLiteral("N|\nN08|0|61|74.0000|1.1200|82.88|\n") +
             montar("W02", W02Mono, {{"qBCMono", "400.0000"}, {"vICMSMono", "588.00"}, {"qBCMonoRet", "74.0000"},
                                     {"vICMSMonoRet", "82.88"}, {"vProd", "2370.00"}, {"vNF", "2370.00"}}),
         nullptr, "5656|5667", "02|61", "2370.00", "2370.00"},
        // No ICMS group: an empty N (a service), only IPI, only the tax-reform groups.
        {"itens sem grupo de ICMS", cabecalho + a400 + QStringLiteral("H|1||\n") +
             produto400("S1", "5933", "1", "30.00") +
             QStringLiteral("M|1.00|\nN|\nH|2||\n") +
             produto400("P2", "5102", "1", "20.00") +
             QStringLiteral("O|||0|999|\nO08|53|\nH|3||\n") +
             produto400("P3", "5102", "2", "10.00") +
             QStringLiteral("UB12|000|000001|\nUB15|10.00|0.10|\n") +
             montar("W02", W02_400, {{"vProd", "60.00"}, {"vNF", "60.00"}}),
         nullptr, "5933|5102|5102", "||", "60.00", "60.00"},
        {"NFCe sem chave na linha A", cabecalho + QStringLiteral("A|4.00|NFCe|\nH|1||\n") +
             produto400("P1", "5102", "1", "5.00") +
             QStringLiteral("N|\nN10d|0|102|\n") + montar("W02", W02_400, {{"vProd", "5.00"}, {"vNF", "5.00"}}),
         "", "5102", "", "5.00", "5.00"},
        {"NFCe com a chave na linha A", cabecalho + QStringLiteral("A|4.00|NFCe") + Chave + QStringLiteral("|\nH|1||\n") +
             produto400("P1", "5102", "1", "5.00") +
             montar("W02", W02_400, {{"vProd", "5.00"}, {"vNF", "5.00"}}),
         nullptr, "5102", "", "5.00", "5.00"},
        // 3.10 consumer note whose W02 carries the destination state's shares (vProd 9, vNF 18).
        {"3.10 modelo 65 de um item", cabecalho + a310 +
             montar("B", B310, {{"cUF", "35"}, {"mod", "65"}, {"serie", "1"}, {"nNF", "77"}, {"dhEmi", "2016-05-02T10:00:00-03:00"}}) +
             QStringLiteral("H|1||\n") +
             montar("I", I310, {{"cProd", "P1"}, {"CFOP", "5102"}, {"uCom", "UN"}, {"qCom", "1.0000"}, {"vProd", "5.00"}, {"indTot", "1"}}) +
             QStringLiteral("N|\nN10d|0|102|\n") +
             montar("W02", W02_310Difal, {{"vBC", "0.00"}, {"vProd", "5.00"}, {"vNF", "5.00"}, {"vTotTrib", "0.48"}}),
         nullptr, "5102", "", "5.00", "5.00"},
        // The same W02 in a 4.00 note: vProd stands where the 4.00 list has it too, vNF does not.
        {"4.00 com o W02 da 3.10 com as partilhas", cabecalho + a400 + QStringLiteral("H|1||\n") + produto400("P1", "5102", "1", "5.00") +
             montar("W02", W02_310Difal, {{"vProd", "5.00"}, {"vNF", "5.00"}, {"vTotTrib", "0.48"}}),
         nullptr, "5102", "", "5.00", "5.00"},
        // 3.10 items in the XML group's order: NVE between NCM and EXTIPI, so CFOP is field 7.
        {"3.10 de dois itens com NVE no registro I", cabecalho + a310 + QStringLiteral("H|1||\n") +
             montar("I", I310NVE, {{"cProd", "P1"}, {"NCM", "39209910"}, {"NVE", "AA0001"}, {"CFOP", "5102"}, {"uCom", "UN"},
                                   {"qCom", "2.0000"}, {"vUnCom", "2.50"}, {"vProd", "5.00"}, {"indTot", "1"}}) +
             QStringLiteral("N|\nN02|0|00|3|5.00|18.00|0.90|\nH|2||\n") +
             montar("I", I310NVE, {{"cProd", "P2"}, {"NCM", "39209910"}, {"CFOP", "5405"}, {"uCom", "UN"}, {"qCom", "1.0000"},
                                   {"vUnCom", "7.00"}, {"vProd", "7.00"}, {"indTot", "1"}}) +
             QStringLiteral("N|\nN08|0|60|||\n") + montar("W02", W02_310, {{"vProd", "12.00"}, {"vNF", "12.00"}}),
         nullptr, "5102|5405", "00|60", "12.00", "12.00"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        TNFeComponente comp;
        // A refusal is caught so that its message appears in the test's output along with the name
        // of the case.
        try {
            ASSERT_TRUE(comp.NotasFiscais.CarregarTXTDeTexto(c.texto));
        } catch (const ErroNFe &e) {
            FAIL() << e.mensagem().toStdString();
        }
        ASSERT_EQ(comp.NotasFiscais.Count(), 1);
        const TNFe &n = comp.NotasFiscais[0].NFe;
        // The Id begins with NFe even where the A line has NFCe before the key.
        EXPECT_EQ(n.infNFe.Id, c.id ? QString::fromUtf8(c.id) : QStringLiteral("NFe") + Chave);
        QStringList cfops, csts;
        for (const auto &item : n.Det) {
            cfops << item.Prod.CFOP;
            // A missing CST adds an empty text and not nothing, so three items without one give
            // "||" after joining, and a shift between items would show.
            csts << CSTICMSParaTexto(item.Imposto.ICMS.CST);
            // A quantity above zero shows that qCom was found in its place; an empty or misplaced
            // one would be zero or refused.
            EXPECT_GT(item.Prod.qCom, Decimal()) << item.Prod.nItem;
        }
        EXPECT_EQ(cfops.join(u'|'), QString::fromUtf8(c.cfops));
        EXPECT_EQ(csts.join(u'|'), QString::fromUtf8(c.csts));
        EXPECT_EQ(n.Total.ICMSTot.vProd, *Decimal::deTexto(QString::fromUtf8(c.vProd)));
        // vProd alone cannot tell the lists apart in the 4.00 note that has the 3.10 W02, as it is
        // field 9 in both. By the 4.00 list vNF would be field 19, where this line has the
        // vTotTrib of 0.48, so vNF has to be checked too.
        EXPECT_EQ(n.Total.ICMSTot.vNF, *Decimal::deTexto(QString::fromUtf8(c.vNF)));
    }
}

// What the shapes above carry besides: the 3.10 consumer note's header and NVE, and the
// single-phase fields never taken for the substitution tax's.
TEST(NFeRTXT, FormasDosEmissoresDeHojeCampoACampo)
{
    TNFeComponente comp;
    ASSERT_TRUE(comp.NotasFiscais.CarregarTXTDeTexto(
        QStringLiteral("NOTAFISCAL|1\nA|4.00|NFe") + Chave + QStringLiteral("|\nH|1||\n") +
        montar("I", IHoje, {{"cProd", "D1"}, {"CEST", "0600500"}, {"CFOP", "5667"}, {"qCom", "74"}, {"vProd", "370.00"}, {"indTot", "1"}}) +
        QStringLiteral("N08|0|61|74.0000|1.1200|82.88|\nH|2||\n") +
        montar("I", IHoje, {{"cProd", "G1"}, {"CFOP", "5656"}, {"qCom", "10"}, {"vProd", "50.00"}, {"indTot", "1"}}) +
        QStringLiteral("N02|1|02|10.0000|1.4700|14.70|\n") +
        montar("W02", W02Mono, {{"vProd", "420.00"}, {"vNF", "420.00"}, {"vTotTrib", "9.99"}})));
    const TNFe &n = comp.NotasFiscais[0].NFe;
    EXPECT_EQ(n.Det[0].Prod.CEST, QStringLiteral("0600500"));
    EXPECT_EQ(n.Det[0].Imposto.ICMS.CST, cst61);
    // The numbers after CST 61 are a quantity, a rate and an amount for single-phase fuel. N08
    // also serves CST 60, so they must not end up in the retained substitution fields, which stay
    // zero.
    EXPECT_EQ(n.Det[0].Imposto.ICMS.vBCSTRet, Decimal());
    EXPECT_EQ(n.Det[0].Imposto.ICMS.vICMSSTRet, Decimal());
    EXPECT_EQ(n.Det[1].Imposto.ICMS.CST, cst02);
    EXPECT_EQ(n.Det[1].Imposto.ICMS.orig, org1);
    // On an N02 with CST 00 the fourth field is vBC. Here that place holds the 1.4700 of the fuel
    // record, so reading the line without looking at its CST would give a base of 1.47.
    EXPECT_EQ(n.Det[1].Imposto.ICMS.vBC, Decimal());
    EXPECT_EQ(n.Det[1].Imposto.ICMS.vICMS, Decimal());
    // vTotTrib is the last of the 29 fields, so this value shows that the whole long form was
    // followed to its end.
    EXPECT_EQ(n.Total.ICMSTot.vTotTrib, *Decimal::deTexto(QStringLiteral("9.99")));

    TNFe v3;
    ASSERT_TRUE(lerTxt(v3, QStringLiteral("NOTAFISCAL|1\nA|3.10|NFe") + Chave + QStringLiteral("|\n") +
                               montar("B", B310, {{"cUF", "35"}, {"indPag", "0"}, {"mod", "65"}, {"nNF", "77"}}) +
                               QStringLiteral("H|1||\n") +
                               montar("I", I310NVE, {{"cProd", "P1"}, {"NVE", "AA0001"}, {"CFOP", "5102"}, {"uCom", "UN"},
                                                     {"qCom", "2"}, {"vProd", "5.00"}, {"indTot", "1"}}) +
                               montar("W02", W02_310, {{"vProd", "5.00"}, {"vNF", "5.00"}})));
    // indPag is filled in this B, so a table without it would give a mod of 0 instead of 65.
    EXPECT_EQ(v3.Ide.mod, 65);
    EXPECT_EQ(v3.Ide.nNF, 77);
    // By the plain 3.10 list, field 6 would be the CFOP, but this line has an empty EXTIPI there.
    // The list with NVE puts both in their places, and the unit and quantity after them.
    ASSERT_EQ(v3.Det[0].Prod.NVE.Count(), 1);
    EXPECT_EQ(v3.Det[0].Prod.NVE[0].NVE, QStringLiteral("AA0001"));
    EXPECT_EQ(v3.Det[0].Prod.uCom, QStringLiteral("UN"));
    EXPECT_EQ(v3.Det[0].Prod.qCom, Decimal::deInteiro(2));
}

// A file from which no note comes: not a TXT note at all (the XML reader decides), or refused
// naming the file and what was missing; a W02 that agrees under no form refuses the note whole.
TEST(NFeRTXT, ArquivoSemNotaRecusadoComMotivo)
{
    // The item is worth 10.00, one cent below the 10.01 in the W02 of the last row, and that is
    // already enough for a refusal.
    const QString item = QStringLiteral("H|1||\n") +
                         produto400("P1", "5102", "1", "10.00");
    const struct {
        const char *caso;
        // A byte array with a stated length can hold a zero byte in the middle; without the
        // length, the random bytes would end there.
        QByteArray bytes;
        // A null pointer asks for false without an exception, while a text asks for an ErroNFe.
        // The path of the file is known only at run time, so it is put in later.
        const char *mensagem; // nullptr: not a TXT note; "%1": the file
    } casos[] = {
        {"vazio", QByteArray(), nullptr},
        {"só linhas em branco", QByteArray("\r\n \r\n\t\n"), nullptr},
        {"bytes ao acaso", QByteArray("\x01\xFE\x7F|\x00\x93NOTA", 11), nullptr},
        {"só o cabeçalho", QByteArray("NOTAFISCAL|1|\r\n"), "O arquivo %1 não traz nenhuma nota: falta a linha A depois do cabeçalho."},
        {"cabeçalho sem a linha A", QByteArray("\nNOTA FISCAL|01|\n\nB|35|\n"),
         "O arquivo %1 não traz nenhuma nota: falta a linha A depois do cabeçalho."},
        {"nota sem itens", QByteArray("NOTAFISCAL|1\nA|4.00|NFe35180834128745000152550010000476861118934859|\n\n"),
         "O arquivo %1 não traz nenhuma nota: falta o primeiro item (registro H)."},
        {"segunda nota sem itens", ("NOTAFISCAL|2\nA|4.00||\n" + item + "A|4.00||\nB|35|\n").toUtf8(),
         "O arquivo %1: a nota 2 não tem nenhum item (registro H)."},
        {"W02 que não confere em forma alguma", ("NOTAFISCAL|1\nA|4.00||\n" + item +
                                                 montar("W02", W02Mono, {{"vProd", "10.01"}, {"vNF", "10.00"}})).toUtf8(),
         "Os totais do registro W02 não conferem com os itens da nota"},
    };
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const QString arquivo = pasta.filePath(QStringLiteral("nota.txt"));
        QFile f(arquivo);
        // The same file name serves each case. Truncating it removes the bytes of the case before,
        // and closing it below makes sure they are written before the component opens it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        f.close();
        TNFeComponente comp;
        if (!c.mensagem) {
            // False and no exception tells the caller that the file may still be a note in another
            // form.
            EXPECT_FALSE(comp.NotasFiscais.CarregarTXTDeArquivo(arquivo));
        } else {
            QString esperada = QString::fromUtf8(c.mensagem);
            // The message about W02 does not name the file, so it has no place to fill in.
            if (esperada.contains(u"%1"))
                esperada = esperada.arg(arquivo);
            try {
                comp.NotasFiscais.CarregarTXTDeArquivo(arquivo);
                // This records the failure without leaving the test, so the remaining checks and
                // cases still run.
                ADD_FAILURE() << "lida";
            } catch (const ErroNFe &e) {
                EXPECT_EQ(e.mensagem(), esperada);
            }
            // The list keeps the same text that the exception carried. In the file of two notes
            // the first stays loaded although the second raised the error.
            EXPECT_EQ(comp.NotasFiscais.MotivoDaFalha(), esperada);
        }
        // Only the first note of the file of two reads; nothing of the refused ones.
        EXPECT_EQ(comp.NotasFiscais.Count(), QByteArray(c.caso) == "segunda nota sem itens" ? 1 : 0);
    }
}
