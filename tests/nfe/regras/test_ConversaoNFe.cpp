/*
 * Checks the conversions between the codes of the NF-e text and the enumerations used in the
 * program. Reading and writing have separate tables, so the tests run each direction through its
 * own list of cases and then test the two general lookup functions with small tables. Reading
 * reports success through a flag and returns a fallback value on failure, so value and flag are
 * checked together. The last test takes the newer fuel codes through both directions.
 */
#include "nfe/regras/ConversaoNFe.h"

#include <gtest/gtest.h>

#include <functional>

using namespace nfe;

namespace {

// One reading case. The expected value is held as an int so that cases of different enumerations
// fit in one array.
struct CasoLeitura {
    const char *nome;
    std::function<int(bool &, QStringView)> converter;
    const char *texto;
    int esperado;
    bool ok;
};

// Hides the enumeration type of a converter: E is deduced from the function passed in, and the
// result is cast to int. This turns TextoParaCSTICMS and TextoParaTpAmb into functions of the same
// type.
template <class E>
std::function<int(bool &, QStringView)> f(E (*conv)(bool &, QStringView))
{
    return [conv](bool &ok, QStringView s) { return int(conv(ok, s)); };
}

} // namespace

TEST(ConversaoNFe, TextoParaEnumeracaoSegueATabela)
{
    // Case is ignored ("sn", "10PART"), but padding and blanks are not: "010" and " 1" fail. Empty
    // text is valid for some types, such as CST and CRT, and fails for others, such as the
    // environment. The value after a failure is not always a "none" value: an unknown CRT gives
    // crtRegimeNormal, the same as a valid "3", so only the flag tells them apart.
    const CasoLeitura casos[] = {
        {"CST SN em minúsculas", f(TextoParaCSTICMS), "sn", cstSN, true},
        {"CST 10part em maiúsculas", f(TextoParaCSTICMS), "10PART", cst10Part, true},
        {"CST vazio", f(TextoParaCSTICMS), "", cstNenhum, true},
        {"CST desconhecido", f(TextoParaCSTICMS), "99", cstNenhum, false},
        {"CST 91", f(TextoParaCSTICMS), "91", cst91, true},
        {"CST 60rep", f(TextoParaCSTICMS), "60rep", cst60Rep, true},
        {"CST 010 não casa", f(TextoParaCSTICMS), "010", cstNenhum, false},
        {"ECF 2b minúsculo", f(TextoParaRefECFMod), "2b", ecf2B, true},
        {"ECF 2d minúsculo", f(TextoParaRefECFMod), "2d", ecf2D, true},
        {"escala s minúsculo", f(TextoParaIndEscala), "s", iesS, true},
        {"escala n minúsculo", f(TextoParaIndEscala), "n", iesN, true},
        {"escala vazia", f(TextoParaIndEscala), "", iesNenhum, true},
        {"ambiente vazio", f(TextoParaTpAmb), "", taProducao, false},
        {"ambiente 2", f(TextoParaTpAmb), "2", taHomologacao, true},
        {"ambiente com branco", f(TextoParaTpAmb), " 1", taProducao, false},
        {"CRT vazio", f(TextoParaCRT), "", crtRegimeNormal, true},
        {"CRT 3", f(TextoParaCRT), "3", crtRegimeNormal, true},
        {"CRT 1", f(TextoParaCRT), "1", crtSimplesNacional, true},
        {"CRT desconhecido", f(TextoParaCRT), "7", crtRegimeNormal, false},
        {"CSOSN 0", f(TextoParaCSOSN), "0", csosnNenhum, false},
        {"CSOSN vazio", f(TextoParaCSOSN), "", csosnNenhum, true},
        {"CSOSN 900", f(TextoParaCSOSN), "900", csosn900, true},
        {"indTot 2", f(TextoParaIndTot), "2", itt0, false},
        {"indTot 1", f(TextoParaIndTot), "1", itt1, true},
        {"indTot 0", f(TextoParaIndTot), "0", itt0, true},
        {"IPI 01", f(TextoParaCSTIPI), "01", ipi01, true},
        {"regime ISSQN 0", f(TextoParaCRegTrib), "0", rtr0, true},
        {"regime ISSQN 1", f(TextoParaCRegTrib), "1", rtr1, true},
        {"regime ISSQN desconhecido", f(TextoParaCRegTrib), "x", rtr0, false},
        {"modBC vazio", f(TextoParaModBC), "", mbcNenhum, true},
        {"modBCST vazio", f(TextoParaModBCST), "", mbst0, false},
        {"PIS 1", f(TextoParaCSTPIS), "1", pis01, false},
        {"PIS 07", f(TextoParaCSTPIS), "07", pis07, true},
        {"COFINS 99", f(TextoParaCSTCOFINS), "99", cof99, true},
        {"tpEmis 1", f(TextoParaTpEmis), "1", teNormal, true},
        {"tpEmis 9", f(TextoParaTpEmis), "9", teOffLine, true},
        {"tpEmis 0", f(TextoParaTpEmis), "0", teNormal, false},
        {"indPag vazio", f(TextoParaIndPag), "", ipgNenhum, true},
        {"indPag desconhecido", f(TextoParaIndPag), "5", ipg0, false},
        {"indPres 9", f(TextoParaIndPres), "9", ipr9, true},
        {"indPres 6", f(TextoParaIndPres), "6", ipr0, false},
        {"modFrete 9", f(TextoParaModFrete), "9", mf9, true},
        {"modFrete 5", f(TextoParaModFrete), "5", mf0, false},
        {"tpOp 0", f(TextoParaTpOp), "0", top0, true},
        {"tpOp desconhecido", f(TextoParaTpOp), "7", top1, false},
        {"tPag 1", f(TextoParaTPag), "1", tpg01, false},
        {"tPag 99", f(TextoParaTPag), "99", tpg99, true},
        {"tpIntegra vazio", f(TextoParaTpIntegra), "", titNenhum, true},
        {"indProc 9", f(TextoParaIndProc), "9", ipc9, true},
        {"indProc 4", f(TextoParaIndProc), "4", ipc0, false},
        {"motDesICMS 16", f(TextoParaMotDesICMS), "16", mdi16, true},
        {"cSitTrib I", f(TextoParaCSitTrib), "I", sitI, true},
        {"tBand 99", f(TextoParaTBand), "99", bnd99, true},
        {"idDest 3", f(TextoParaIdDest), "3", idd3, true},
        {"indIEDest 9", f(TextoParaIndIEDest), "9", iie9, true},
        {"tpImp 4", f(TextoParaTpImp), "4", tiNFCe, true},
        {"tpViaTransp 12", f(TextoParaTpViaTransp), "12", vtr12, true},
    };
    for (const auto &c : casos) {
        // The flag starts as the opposite of what is expected, so a converter that forgets to set
        // it fails the case.
        bool ok = !c.ok;
        EXPECT_EQ(c.converter(ok, QString::fromUtf8(c.texto)), c.esperado) << c.nome;
        EXPECT_EQ(ok, c.ok) << c.nome;
    }
}

TEST(ConversaoNFe, EnumeracaoParaTextoUsaATabelaDeEscrita)
{
    // Writing is not the reverse of reading. cst91 is read from "91" but written as "90", cst60Rep
    // loses its suffix and becomes "60", and csosnNenhum is written as "0", which the reading side
    // refuses.
    const struct {
        const char *nome;
        QString obtido;
        const char *esperado;
    } casos[] = {
        {"cst10Part", CSTICMSParaTexto(cst10Part), "10"},
        {"cst90Part", CSTICMSParaTexto(cst90Part), "90"},
        {"cst91", CSTICMSParaTexto(cst91), "90"},
        {"cst41Rep", CSTICMSParaTexto(cst41Rep), "41"},
        {"cst60Rep", CSTICMSParaTexto(cst60Rep), "60"},
        {"cstSN", CSTICMSParaTexto(cstSN), "SN"},
        {"cstNenhum", CSTICMSParaTexto(cstNenhum), ""},
        {"csosnNenhum", CSOSNParaTexto(csosnNenhum), "0"},
        {"csosn102", CSOSNParaTexto(csosn102), "102"},
        {"mbcNenhum", ModBCParaTexto(mbcNenhum), ""},
        {"mbst6", ModBCSTParaTexto(mbst6), "6"},
        {"ipi01", CSTIPIParaTexto(ipi01), "01"},
        {"pis98", CSTPISParaTexto(pis98), "98"},
        {"cof49", CSTCOFINSParaTexto(cof49), "49"},
        {"org8", OrigParaTexto(org8), "8"},
        {"moNFCe", ModeloDFParaTexto(moNFCe), "65"},
        {"moNFe", ModeloDFParaTexto(moNFe), "55"},
        {"ordinal fora da tabela", CSTIPIParaTexto(static_cast<TnfCSTIPI>(40)), ""},
    };
    // The last case casts 40, which is no entry of the table, and expects an empty text and not a
    // read beyond the table's end.
    for (const auto &c : casos)
        EXPECT_EQ(c.obtido, QString::fromUtf8(c.esperado)) << c.nome;
    EXPECT_DOUBLE_EQ(VersaoDFParaNumero(ve310), 3.10);
    EXPECT_DOUBLE_EQ(VersaoDFParaNumero(ve400), 4.00);
    // A version outside the table gives 0.0, which no real version uses.
    EXPECT_DOUBLE_EQ(VersaoDFParaNumero(static_cast<TnfVersaoDF>(9)), 0.0);
}

TEST(ConversaoNFe, UltimaEntradaIgualVence)
{
    // "A" and "a" are equal when case is ignored, so the text "a" matches the first and the third
    // entry. Texts and ordinals are paired by position, and the later match gives 7, not 5.
    constexpr const char *textos[] = {"A", "B", "a"};
    constexpr std::uint8_t ordinais[] = {5, 6, 7};
    const TabelaCodigos t{textos, ordinais};
    bool ok = false;
    EXPECT_EQ(TextoParaOrdinal(ok, u"a", t), 7);
    EXPECT_TRUE(ok);
    EXPECT_EQ(TextoParaOrdinal(ok, u"C", t), 5); // the first ordinal, not 0
    EXPECT_FALSE(ok);
    constexpr const char *escrita[] = {"x", "y"};
    // The same rule holds for writing: ordinal 3 stands at both positions, so the later text "y"
    // is the result.
    constexpr std::uint8_t repetidos[] = {3, 3};
    EXPECT_EQ(OrdinalParaTexto(3, TabelaCodigos{escrita, repetidos}), QStringLiteral("y"));
    // An ordinal that is missing from the table gives an empty text; this direction has no flag to
    // report it.
    EXPECT_EQ(OrdinalParaTexto(4, TabelaCodigos{escrita, repetidos}), QString());
}

// The single-phase fuel codes read and write back as themselves; the older codes keep their ordinals.
TEST(ConversaoNFe, CSTMonofasicoDosCombustiveisIdaEVolta)
{
    // Unlike cst91 or the "rep" codes, these four have the same text in both tables, so reading
    // and then writing returns the text that came in.
    const struct {
        const char *texto;
        TnfCSTICMS valor;
    } casos[] = {{"02", cst02}, {"15", cst15}, {"53", cst53}, {"61", cst61}};
    for (const auto &c : casos) {
        bool ok = false;
        EXPECT_EQ(TextoParaCSTICMS(ok, QString::fromUtf8(c.texto)), c.valor) << c.texto;
        EXPECT_TRUE(ok) << c.texto;
        EXPECT_EQ(CSTICMSParaTexto(c.valor), QString::fromUtf8(c.texto));
    }
    // The ordinals are pinned as numbers, so a new code placed among the older ones, which would
    // shift those behind it, is noticed here.
    EXPECT_EQ(int(cst60Rep), 20);
    EXPECT_EQ(int(cst61), 24);
    bool ok = false;
    EXPECT_EQ(TextoParaCSTICMS(ok, u"60"), cst60);
    // A neighbour of a known code is still unknown: "62" must not fall back to cst61 or to the
    // value read just before.
    EXPECT_EQ(TextoParaCSTICMS(ok, u"62"), cstNenhum);
    EXPECT_FALSE(ok);
}
