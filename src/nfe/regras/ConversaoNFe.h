#pragma once

// Codes of the NF-e layout and their enumerations. Every coded field of the document is a
// one-byte enumeration; each converter walks a constant table of texts and ordinals.

#include <QString>
#include <QStringView>

#include <cstdint>
#include <span>

namespace nfe {

// One code table: texts[i] pairs with ordinais[i]. The order matters: the last match wins and
// the first ordinal answers an unknown text.
struct TabelaCodigos {
    std::span<const char *const> textos;
    std::span<const std::uint8_t> ordinais;
};

// Case-insensitive, whole-text match; ok tells whether any entry matched. An unknown text gives
// the table's first ordinal.
int TextoParaOrdinal(bool &ok, QStringView texto, const TabelaCodigos &tabela);
// The text of the last entry holding the ordinal; empty when none does.
QString OrdinalParaTexto(int ordinal, const TabelaCodigos &tabela);

// Item taxes
enum TnfOrig : std::uint8_t { org0, org1, org2, org3, org4, org5, org6, org7, org8 };
enum TnfCSTICMS : std::uint8_t {
    cst00, cst10, cst20, cst30, cst40, cst41, cst45, cst50, cst51, cst60, cst70, cst80, cst81, cst90,
    cst10Part, cst90Part, cst41Rep, cstNenhum, cst91, cstSN, cst60Rep,
    // Single-phase ICMS on fuels (2023 revision of the layout).
    cst02, // "02": tributação monofásica própria sobre combustíveis
    cst15, // "15": tributação monofásica própria e com responsabilidade pela retenção sobre combustíveis
    cst53, // "53": tributação monofásica sobre combustíveis com recolhimento diferido
    cst61  // "61": tributação monofásica sobre combustíveis cobrada anteriormente
};
enum TnfCSOSN : std::uint8_t {
    csosnNenhum, csosn101, csosn102, csosn103, csosn201, csosn202, csosn203, csosn300, csosn400,
    csosn500, csosn900
};
enum TnfModBC : std::uint8_t { mbc0, mbc1, mbc2, mbc3, mbcNenhum };
enum TnfModBCST : std::uint8_t { mbst0, mbst1, mbst2, mbst3, mbst4, mbst5, mbst6 };
enum TnfMotDesICMS : std::uint8_t {
    mdi1, mdi2, mdi3, mdi4, mdi5, mdi6, mdi7, mdi8, mdi9, mdi10, mdi11, mdi12, mdi16, mdi90
};
enum TnfCSTIPI : std::uint8_t {
    ipi00, ipi49, ipi50, ipi99, ipi01, ipi02, ipi03, ipi04, ipi05, ipi51, ipi52, ipi53, ipi54, ipi55
};
enum TnfCSTPIS : std::uint8_t {
    pis01, pis02, pis03, pis04, pis05, pis06, pis07, pis08, pis09, pis49, pis50, pis51, pis52, pis53,
    pis54, pis55, pis56, pis60, pis61, pis62, pis63, pis64, pis65, pis66, pis67, pis70, pis71, pis72,
    pis73, pis74, pis75, pis98, pis99
};
enum TnfCSTCOFINS : std::uint8_t {
    cof01, cof02, cof03, cof04, cof05, cof06, cof07, cof08, cof09, cof49, cof50, cof51, cof52, cof53,
    cof54, cof55, cof56, cof60, cof61, cof62, cof63, cof64, cof65, cof66, cof67, cof70, cof71, cof72,
    cof73, cof74, cof75, cof98, cof99
};
enum TnfCSitTrib : std::uint8_t { sitNenhum, sitN, sitR, sitS, sitI };
enum TnfIndISS : std::uint8_t { iss1, iss2, iss3, iss4, iss5, iss6, iss7 };
enum TnfIndIncentivo : std::uint8_t { iin1, iin2 };
enum TnfCRegTrib : std::uint8_t { rtr1, rtr2, rtr3, rtr4, rtr5, rtr6, rtr0 };

// Document header
enum TnfIndPag : std::uint8_t { ipg0, ipg1, ipg2, ipgNenhum };
enum TnfTpNF : std::uint8_t { tnf0, tnf1 };
enum TnfIdDest : std::uint8_t { idd1, idd2, idd3 };
enum TnfTipoImpressao : std::uint8_t {
    tiSemGeracao, tiRetrato, tiPaisagem, tiSimplificado, tiNFCe, tiMsgEletronica
};
enum TnfTipoEmissao : std::uint8_t {
    teNormal, teContingencia, teSCAN, teDPEC, teFSDA, teSVCAN, teSVCRS, teSVCSP, teOffLine
};
enum TnfTipoAmbiente : std::uint8_t { taProducao, taHomologacao };
enum TnfFinNFe : std::uint8_t { fin1, fin2, fin3, fin4 };
enum TnfIndFinal : std::uint8_t { ifn0, ifn1 };
enum TnfIndPres : std::uint8_t { ipr0, ipr1, ipr2, ipr3, ipr4, ipr5, ipr9 };
enum TnfProcEmi : std::uint8_t { pe0, pe1, pe2, pe3 };
enum TnfRefECFMod : std::uint8_t { ecfNenhum, ecf2B, ecf2C, ecf2D };
enum TnfCRT : std::uint8_t { crtSimplesNacional, crtSimplesExcessoReceita, crtRegimeNormal };
enum TnfIndIEDest : std::uint8_t { iie1, iie2, iie9 };
enum TnfModeloDF : std::uint8_t { moNFe, moNFCe };
enum TnfVersaoDF : std::uint8_t { ve200, ve300, ve310, ve400 };

// Transport, payment and item details
enum TnfModFrete : std::uint8_t { mf0, mf1, mf2, mf3, mf4, mf9 };
enum TnfTPag : std::uint8_t {
    tpg01, tpg02, tpg03, tpg04, tpg05, tpg10, tpg11, tpg12, tpg13, tpg14, tpg15, tpg90, tpg99
};
enum TnfTpIntegra : std::uint8_t { titNenhum, tit1, tit2 };
enum TnfTBand : std::uint8_t { bnd01, bnd02, bnd03, bnd04, bnd05, bnd06, bnd07, bnd08, bnd09, bnd99 };
enum TnfIndTot : std::uint8_t { itt1, itt0 };
enum TnfIndEscala : std::uint8_t { iesS, iesN, iesNenhum };
enum TnfTpViaTransp : std::uint8_t {
    vtr1, vtr2, vtr3, vtr4, vtr5, vtr6, vtr7, vtr8, vtr9, vtr10, vtr11, vtr12
};
enum TnfTpIntermedio : std::uint8_t { tim1, tim2, tim3 };
enum TnfTpOp : std::uint8_t { top1, top2, top3, top0 };
enum TnfCondVeic : std::uint8_t { cvc1, cvc2, cvc3 };
enum TnfTpArma : std::uint8_t { tar0, tar1 };
enum TnfIndProc : std::uint8_t { ipc0, ipc1, ipc2, ipc3, ipc9 };

// Reading converters: ok is false when the text is in no entry (the result is then the table's
// first ordinal).
TnfOrig TextoParaOrig(bool &ok, QStringView s);
TnfCSTICMS TextoParaCSTICMS(bool &ok, QStringView s);
TnfCSOSN TextoParaCSOSN(bool &ok, QStringView s);
TnfModBC TextoParaModBC(bool &ok, QStringView s);
TnfModBCST TextoParaModBCST(bool &ok, QStringView s);
TnfMotDesICMS TextoParaMotDesICMS(bool &ok, QStringView s);
TnfCSTIPI TextoParaCSTIPI(bool &ok, QStringView s);
TnfCSTPIS TextoParaCSTPIS(bool &ok, QStringView s);
TnfCSTCOFINS TextoParaCSTCOFINS(bool &ok, QStringView s);
TnfCSitTrib TextoParaCSitTrib(bool &ok, QStringView s);
TnfIndISS TextoParaIndISS(bool &ok, QStringView s);
TnfIndIncentivo TextoParaIndIncentivo(bool &ok, QStringView s);
TnfCRegTrib TextoParaCRegTrib(bool &ok, QStringView s);

TnfIndPag TextoParaIndPag(bool &ok, QStringView s);
TnfTpNF TextoParaTpNF(bool &ok, QStringView s);
TnfIdDest TextoParaIdDest(bool &ok, QStringView s);
TnfTipoImpressao TextoParaTpImp(bool &ok, QStringView s);
TnfTipoEmissao TextoParaTpEmis(bool &ok, QStringView s);
TnfTipoAmbiente TextoParaTpAmb(bool &ok, QStringView s);
TnfFinNFe TextoParaFinNFe(bool &ok, QStringView s);
TnfIndFinal TextoParaIndFinal(bool &ok, QStringView s);
TnfIndPres TextoParaIndPres(bool &ok, QStringView s);
TnfProcEmi TextoParaProcEmi(bool &ok, QStringView s);
TnfRefECFMod TextoParaRefECFMod(bool &ok, QStringView s);
TnfCRT TextoParaCRT(bool &ok, QStringView s);
TnfIndIEDest TextoParaIndIEDest(bool &ok, QStringView s);

TnfModFrete TextoParaModFrete(bool &ok, QStringView s);
TnfTPag TextoParaTPag(bool &ok, QStringView s);
TnfTpIntegra TextoParaTpIntegra(bool &ok, QStringView s);
TnfTBand TextoParaTBand(bool &ok, QStringView s);
TnfIndTot TextoParaIndTot(bool &ok, QStringView s);
TnfIndEscala TextoParaIndEscala(bool &ok, QStringView s);
TnfTpViaTransp TextoParaTpViaTransp(bool &ok, QStringView s);
TnfTpIntermedio TextoParaTpIntermedio(bool &ok, QStringView s);
TnfTpOp TextoParaTpOp(bool &ok, QStringView s);
TnfCondVeic TextoParaCondVeic(bool &ok, QStringView s);
TnfTpArma TextoParaTpArma(bool &ok, QStringView s);
TnfIndProc TextoParaIndProc(bool &ok, QStringView s);

// Writing converters: a value no entry holds gives the empty text.
QString OrigParaTexto(TnfOrig v);
QString CSTICMSParaTexto(TnfCSTICMS v);
QString CSOSNParaTexto(TnfCSOSN v);
QString ModBCParaTexto(TnfModBC v);
QString ModBCSTParaTexto(TnfModBCST v);
QString CSTIPIParaTexto(TnfCSTIPI v);
QString CSTPISParaTexto(TnfCSTPIS v);
QString CSTCOFINSParaTexto(TnfCSTCOFINS v);
QString ModeloDFParaTexto(TnfModeloDF v);
// 2.00, 3.00, 3.10 or 4.00; 0 for anything else.
double VersaoDFParaNumero(TnfVersaoDF v);

} // namespace nfe
