/*
 * Converts coded fields between their text in the document and one-byte enumerations, using
 * constant tables that pair a list of texts with a list of ordinals. Two generic functions do the
 * searching: one finds the ordinal of a text, the other the text of an ordinal. The macros near
 * the end turn each pair of arrays into typed functions that only pass their table on and cast the
 * result. The tables hold plain numbers, so each ordinal must agree with the position of its
 * enumerator in the header, and reordering an enumeration means changing its array too. There is
 * no mutable shared state.
 */
#include "nfe/regras/ConversaoNFe.h"

#include <QLatin1StringView>

#include <cstring>

namespace nfe {

// Scans the texts and keeps the ordinal of a match. The text is compared whole and untrimmed, so
// "1 " does not match "1", while an empty view matches an entry whose text is "". The loop is
// bounded by textos alone, so ordinais must be at least as long.
int TextoParaOrdinal(bool &ok, QStringView texto, const TabelaCodigos &tabela)
{
    // -1 can mark "nothing found" because ordinals are unsigned bytes, from 0 to 255. This is why
    // the search works in int and not in the type of the table.
    int resultado = -1;
    // No early exit: a later equal entry replaces an earlier one.
    for (std::size_t i = 0; i < tabela.textos.size(); ++i) {
        const char *t = tabela.textos[i];
        if (texto.compare(QLatin1StringView(t, qsizetype(std::strlen(t))), Qt::CaseInsensitive) == 0)
            resultado = tabela.ordinais[i];
    }
    // ok must be settled before the fallback below overwrites -1, or an unknown text would look
    // like a match.
    ok = resultado != -1;
    // The fallback is the ordinal of the first entry, not ordinal 0: with the CRT table the text
    // "7" gives ok false and 2, crtRegimeNormal. An empty table gives 0.
    if (!ok)
        resultado = tabela.ordinais.empty() ? 0 : tabela.ordinais[0];
    return resultado;
}

// Searches by ordinal, so its result follows the order of the table when an ordinal occurs twice:
// of the CRT pairs ("", 2) and ("3", 2), the later text "3" would be returned.
QString OrdinalParaTexto(int ordinal, const TabelaCodigos &tabela)
{
    const char *resultado = "";
    // Both sizes bound the loop, so spans of unequal length are read only as far as the shorter
    // one.
    for (std::size_t i = 0; i < tabela.ordinais.size() && i < tabela.textos.size(); ++i)
        if (tabela.ordinais[i] == ordinal)
            resultado = tabela.textos[i];
    return QString::fromLatin1(resultado);
}

namespace {

// Both arrays share the parameter N, so a text added without its ordinal stops the build instead
// of shifting the pairs at run time. The spans do not own the arrays, which therefore need static
// storage.
template <std::size_t N>
constexpr TabelaCodigos tabela(const char *const (&t)[N], const std::uint8_t (&o)[N])
{
    return {std::span<const char *const>(t), std::span<const std::uint8_t>(o)};
}

// Item taxes
constexpr const char *tOrig[] = {"0", "1", "2", "3", "4", "5", "6", "7", "8"};
constexpr std::uint8_t oOrig[] = {0, 1, 2, 3, 4, 5, 6, 7, 8};

// Empty text first, so an item without CST (simplified regime) reads as cstNenhum.
constexpr const char *tCSTICMSLeitura[] = {"", "00", "02", "10", "15", "20", "30", "40", "41", "45", "50", "51",
                                           "53", "60", "61", "70", "80", "81", "90", "91", "SN", "10part",
                                           "90part", "41rep", "60rep"};
// Differs from the reading table where several enumerators share one written code: cst10Part gives
// "10", cst90Part and cst91 give "90", cst41Rep gives "41" and cst60Rep gives "60". Writing and
// reading back therefore does not restore these: cst10Part comes back as cst10.
constexpr const char *tCSTICMSEscrita[] = {"", "00", "02", "10", "15", "20", "30", "40", "41", "45", "50", "51",
                                           "53", "60", "61", "70", "80", "81", "90", "90", "SN", "10", "90",
                                           "41", "60"};
// Serves both the reading and the writing texts, so the three arrays must stay aligned. The order
// is that of the texts, not of the enumeration: "02" is the third text and has 21, the position of
// cst02, which stands near the end of its enumeration.
constexpr std::uint8_t oCSTICMS[] = {17, 0, 21, 1, 22, 2, 3, 4, 5, 6, 7, 8, 23, 9, 24, 10, 11, 12, 13, 18, 19, 14, 15, 16, 20};

constexpr const char *tCSOSNLeitura[] = {"", "101", "102", "103", "201", "202", "203", "300", "400", "500", "900"};
// csosnNenhum is read from an empty text but written as "0".
constexpr const char *tCSOSNEscrita[] = {"0", "101", "102", "103", "201", "202", "203", "300", "400", "500", "900"};
constexpr std::uint8_t oCSOSN[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

constexpr const char *tModBC[] = {"0", "1", "2", "3", ""};
// The empty text maps to mbcNenhum (4), but an unknown text falls back to the first entry, mbc0,
// so the two cases give different values as well as a different ok.
constexpr std::uint8_t oModBC[] = {0, 1, 2, 3, 4};

constexpr const char *tModBCST[] = {"0", "1", "2", "3", "4", "5", "6"};
constexpr std::uint8_t oModBCST[] = {0, 1, 2, 3, 4, 5, 6};

constexpr const char *tMotDesICMS[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "16", "90"};
// From here the ordinal and the code part ways: "12" has ordinal 11, "16" has 12 and "90" has 13.
constexpr std::uint8_t oMotDesICMS[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};

constexpr const char *tCSTIPI[] = {"00", "49", "50", "99", "01", "02", "03", "04", "05", "51", "52", "53", "54", "55"};
// The ordinals rise because the texts are listed in the order of the enumeration, where ipi99
// comes before ipi01. Sorting the texts alone would break the pairs.
constexpr std::uint8_t oCSTIPI[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};

constexpr const char *tCSTPISCOFINS[] = {"01", "02", "03", "04", "05", "06", "07", "08", "09", "49", "50",
                                         "51", "52", "53", "54", "55", "56", "60", "61", "62", "63", "64",
                                         "65", "66", "67", "70", "71", "72", "73", "74", "75", "98", "99"};
// One table serves two enumerations, so TnfCSTPIS and TnfCSTCOFINS must keep the same order. For
// example "70" has ordinal 25, which is both pis70 and cof70.
constexpr std::uint8_t oCSTPISCOFINS[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                                          17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};

constexpr const char *tCSitTrib[] = {"", "N", "R", "S", "I"};
constexpr std::uint8_t oCSitTrib[] = {0, 1, 2, 3, 4};

constexpr const char *tIndISS[] = {"1", "2", "3", "4", "5", "6", "7"};
constexpr std::uint8_t oIndISS[] = {0, 1, 2, 3, 4, 5, 6};

constexpr const char *tIndIncentivo[] = {"1", "2"};
constexpr std::uint8_t oIndIncentivo[] = {0, 1};

constexpr const char *tCRegTrib[] = {"0", "1", "2", "3", "4", "5", "6"};
// rtr0 is the last enumerator, hence 6 for "0". Being first in the table, it also answers an
// unknown text.
constexpr std::uint8_t oCRegTrib[] = {6, 0, 1, 2, 3, 4, 5};

// Document header
constexpr const char *tIndPag[] = {"0", "1", "2", ""};
// An empty text is a match and gives ipgNenhum, while an unknown one gives ipg0 with ok false.
constexpr std::uint8_t oIndPag[] = {0, 1, 2, 3};

constexpr const char *tTpNF[] = {"0", "1"};
constexpr std::uint8_t oTpNF[] = {0, 1};

constexpr const char *tIdDest[] = {"1", "2", "3"};
constexpr std::uint8_t oIdDest[] = {0, 1, 2};

constexpr const char *tTpImp[] = {"0", "1", "2", "3", "4", "5"};
constexpr std::uint8_t oTpImp[] = {0, 1, 2, 3, 4, 5};

constexpr const char *tTpEmis[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9"};
constexpr std::uint8_t oTpEmis[] = {0, 1, 2, 3, 4, 5, 6, 7, 8};

constexpr const char *tTpAmb[] = {"1", "2"};
constexpr std::uint8_t oTpAmb[] = {0, 1};

constexpr const char *tFinNFe[] = {"1", "2", "3", "4"};
constexpr std::uint8_t oFinNFe[] = {0, 1, 2, 3};

constexpr const char *tIndFinal[] = {"0", "1"};
constexpr std::uint8_t oIndFinal[] = {0, 1};

constexpr const char *tIndPres[] = {"0", "1", "2", "3", "4", "5", "9"};
constexpr std::uint8_t oIndPres[] = {0, 1, 2, 3, 4, 5, 6};

constexpr const char *tProcEmi[] = {"0", "1", "2", "3"};
constexpr std::uint8_t oProcEmi[] = {0, 1, 2, 3};

constexpr const char *tRefECFMod[] = {"", "2B", "2C", "2D"};
constexpr std::uint8_t oRefECFMod[] = {0, 1, 2, 3};

// An absent CRT is the normal regime.
constexpr const char *tCRT[] = {"", "1", "2", "3"};
// Ordinal 2 stands twice, for "" and for "3". Its first place also makes the normal regime the
// answer to an unknown text, though with ok false.
constexpr std::uint8_t oCRT[] = {2, 0, 1, 2};

constexpr const char *tIndIEDest[] = {"1", "2", "9"};
constexpr std::uint8_t oIndIEDest[] = {0, 1, 2};

constexpr const char *tModeloDF[] = {"55", "65"};
constexpr std::uint8_t oModeloDF[] = {0, 1};

// Transport, payment and item details
constexpr const char *tModFrete[] = {"0", "1", "2", "3", "4", "9"};
constexpr std::uint8_t oModFrete[] = {0, 1, 2, 3, 4, 5};

constexpr const char *tTPag[] = {"01", "02", "03", "04", "05", "10", "11", "12", "13", "14", "15", "90", "99"};
constexpr std::uint8_t oTPag[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

constexpr const char *tTpIntegra[] = {"", "1", "2"};
constexpr std::uint8_t oTpIntegra[] = {0, 1, 2};

constexpr const char *tTBand[] = {"01", "02", "03", "04", "05", "06", "07", "08", "09", "99"};
constexpr std::uint8_t oTBand[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

constexpr const char *tIndTot[] = {"0", "1"};
// Reversed because the enumeration starts with itt1: "0" gives 1 (itt0) and "1" gives 0 (itt1). An
// unknown text gives itt0.
constexpr std::uint8_t oIndTot[] = {1, 0};

constexpr const char *tIndEscala[] = {"S", "N", ""};
constexpr std::uint8_t oIndEscala[] = {0, 1, 2};

constexpr const char *tTpViaTransp[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"};
constexpr std::uint8_t oTpViaTransp[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

constexpr const char *tTpIntermedio[] = {"1", "2", "3"};
constexpr std::uint8_t oTpIntermedio[] = {0, 1, 2};

constexpr const char *tTpOp[] = {"1", "2", "3", "0"};
// top0 is the last enumerator, so "0" has ordinal 3, and an unknown text falls back to top1.
constexpr std::uint8_t oTpOp[] = {0, 1, 2, 3};

constexpr const char *tCondVeic[] = {"1", "2", "3"};
constexpr std::uint8_t oCondVeic[] = {0, 1, 2};

constexpr const char *tTpArma[] = {"0", "1"};
constexpr std::uint8_t oTpArma[] = {0, 1};

constexpr const char *tIndProc[] = {"0", "1", "2", "3", "9"};
constexpr std::uint8_t oIndProc[] = {0, 1, 2, 3, 4};

} // namespace

// Defines one reading function. The local table is built at compile time and is static, so a call
// costs only the search. The cast is needed because an int does not convert to an enumeration by
// itself.
#define NFE_LEITURA(Tipo, Nome, textos, ordinais)                                      \
    Tipo Nome(bool &ok, QStringView s)                                                 \
    {                                                                                  \
        static constexpr TabelaCodigos t = tabela(textos, ordinais);                   \
        return static_cast<Tipo>(TextoParaOrdinal(ok, s, t));                          \
    }
// The writing counterpart: v converts to int implicitly, which works because these enumerations
// are unscoped.
#define NFE_ESCRITA(Tipo, Nome, textos, ordinais)                                      \
    QString Nome(Tipo v)                                                               \
    {                                                                                  \
        static constexpr TabelaCodigos t = tabela(textos, ordinais);                   \
        return OrdinalParaTexto(v, t);                                                 \
    }

// Texts and ordinals must come from the same pair of arrays: the size check cannot catch a mix of
// two tables of equal length. Only CSTICMS and CSOSN use separate texts for reading and writing.
NFE_LEITURA(TnfOrig, TextoParaOrig, tOrig, oOrig)
NFE_LEITURA(TnfCSTICMS, TextoParaCSTICMS, tCSTICMSLeitura, oCSTICMS)
NFE_LEITURA(TnfCSOSN, TextoParaCSOSN, tCSOSNLeitura, oCSOSN)
NFE_LEITURA(TnfModBC, TextoParaModBC, tModBC, oModBC)
NFE_LEITURA(TnfModBCST, TextoParaModBCST, tModBCST, oModBCST)
NFE_LEITURA(TnfMotDesICMS, TextoParaMotDesICMS, tMotDesICMS, oMotDesICMS)
NFE_LEITURA(TnfCSTIPI, TextoParaCSTIPI, tCSTIPI, oCSTIPI)
NFE_LEITURA(TnfCSTPIS, TextoParaCSTPIS, tCSTPISCOFINS, oCSTPISCOFINS)
NFE_LEITURA(TnfCSTCOFINS, TextoParaCSTCOFINS, tCSTPISCOFINS, oCSTPISCOFINS)
NFE_LEITURA(TnfCSitTrib, TextoParaCSitTrib, tCSitTrib, oCSitTrib)
NFE_LEITURA(TnfIndISS, TextoParaIndISS, tIndISS, oIndISS)
NFE_LEITURA(TnfIndIncentivo, TextoParaIndIncentivo, tIndIncentivo, oIndIncentivo)
NFE_LEITURA(TnfCRegTrib, TextoParaCRegTrib, tCRegTrib, oCRegTrib)

NFE_LEITURA(TnfIndPag, TextoParaIndPag, tIndPag, oIndPag)
NFE_LEITURA(TnfTpNF, TextoParaTpNF, tTpNF, oTpNF)
NFE_LEITURA(TnfIdDest, TextoParaIdDest, tIdDest, oIdDest)
NFE_LEITURA(TnfTipoImpressao, TextoParaTpImp, tTpImp, oTpImp)
NFE_LEITURA(TnfTipoEmissao, TextoParaTpEmis, tTpEmis, oTpEmis)
NFE_LEITURA(TnfTipoAmbiente, TextoParaTpAmb, tTpAmb, oTpAmb)
NFE_LEITURA(TnfFinNFe, TextoParaFinNFe, tFinNFe, oFinNFe)
NFE_LEITURA(TnfIndFinal, TextoParaIndFinal, tIndFinal, oIndFinal)
NFE_LEITURA(TnfIndPres, TextoParaIndPres, tIndPres, oIndPres)
NFE_LEITURA(TnfProcEmi, TextoParaProcEmi, tProcEmi, oProcEmi)
NFE_LEITURA(TnfRefECFMod, TextoParaRefECFMod, tRefECFMod, oRefECFMod)
NFE_LEITURA(TnfCRT, TextoParaCRT, tCRT, oCRT)
NFE_LEITURA(TnfIndIEDest, TextoParaIndIEDest, tIndIEDest, oIndIEDest)

NFE_LEITURA(TnfModFrete, TextoParaModFrete, tModFrete, oModFrete)
NFE_LEITURA(TnfTPag, TextoParaTPag, tTPag, oTPag)
NFE_LEITURA(TnfTpIntegra, TextoParaTpIntegra, tTpIntegra, oTpIntegra)
NFE_LEITURA(TnfTBand, TextoParaTBand, tTBand, oTBand)
NFE_LEITURA(TnfIndTot, TextoParaIndTot, tIndTot, oIndTot)
NFE_LEITURA(TnfIndEscala, TextoParaIndEscala, tIndEscala, oIndEscala)
NFE_LEITURA(TnfTpViaTransp, TextoParaTpViaTransp, tTpViaTransp, oTpViaTransp)
NFE_LEITURA(TnfTpIntermedio, TextoParaTpIntermedio, tTpIntermedio, oTpIntermedio)
NFE_LEITURA(TnfTpOp, TextoParaTpOp, tTpOp, oTpOp)
NFE_LEITURA(TnfCondVeic, TextoParaCondVeic, tCondVeic, oCondVeic)
NFE_LEITURA(TnfTpArma, TextoParaTpArma, tTpArma, oTpArma)
NFE_LEITURA(TnfIndProc, TextoParaIndProc, tIndProc, oIndProc)

NFE_ESCRITA(TnfOrig, OrigParaTexto, tOrig, oOrig)
NFE_ESCRITA(TnfCSTICMS, CSTICMSParaTexto, tCSTICMSEscrita, oCSTICMS)
NFE_ESCRITA(TnfCSOSN, CSOSNParaTexto, tCSOSNEscrita, oCSOSN)
NFE_ESCRITA(TnfModBC, ModBCParaTexto, tModBC, oModBC)
NFE_ESCRITA(TnfModBCST, ModBCSTParaTexto, tModBCST, oModBCST)
NFE_ESCRITA(TnfCSTIPI, CSTIPIParaTexto, tCSTIPI, oCSTIPI)
NFE_ESCRITA(TnfCSTPIS, CSTPISParaTexto, tCSTPISCOFINS, oCSTPISCOFINS)
NFE_ESCRITA(TnfCSTCOFINS, CSTCOFINSParaTexto, tCSTPISCOFINS, oCSTPISCOFINS)
NFE_ESCRITA(TnfModeloDF, ModeloDFParaTexto, tModeloDF, oModeloDF)

#undef NFE_LEITURA
#undef NFE_ESCRITA

double VersaoDFParaNumero(TnfVersaoDF v)
{
    // There is no default case, so a value outside the enumerators leaves the switch and reaches
    // the final return. 3.10 has no exact binary form, so comparing the result with a number
    // computed in another way needs a tolerance.
    switch (v) {
    case ve200: return 2.00;
    case ve300: return 3.00;
    case ve310: return 3.10;
    case ve400: return 4.00;
    }
    return 0;
}

} // namespace nfe
