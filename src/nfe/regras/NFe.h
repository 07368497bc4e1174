/*
 * Models one document as a tree of plain structs under TNFe: single groups are members held by
 * value, repeated ones are TListaDeObjetos lists. Code that fills it assigns fields directly and
 * calls New for each repeated element, writing through the pointer it gets back. Since the single
 * groups exist from the start, no flag records whether the source had them; that shows only in the
 * values, such as a null date, an empty text or an enumerator ending in Nenhum. Lists can be
 * nested, as adi in DI in Prod in Det, and each owns its items, so destroying the TNFe frees the
 * whole tree. ErroNFe carries failures out to the caller.
 */
#pragma once

// The in-memory NF-e document (layouts 2.00 to 4.00), filled by the XML or the TXT reader and
// read by the supplier-invoice import. Plain data: each field bears its tag's name.
//
// Date-times hold the document's wall-clock time with any offset dropped; they are kept with
// Qt::UTC so that no local daylight-saving rule moves them. A null QDateTime means "not given".

#include "nfe/regras/ConversaoNFe.h"
#include "platform/Decimal.h"

#include <QDateTime>
#include <QString>
#include <QTime>

#include <memory>
#include <stdexcept>
#include <vector>

namespace nfe {

// Errors of the NF-e readers: a Portuguese message for the user, kept unchanged.
class ErroNFe : public std::runtime_error {
public:
    // The text is kept in two forms: runtime_error gets UTF-8 bytes for what(), and m_mensagem
    // keeps the QString, so code that shows it needs no conversion back.
    explicit ErroNFe(const QString &mensagem);
    const QString &mensagem() const { return m_mensagem; }

private:
    QString m_mensagem;
};

// Errors of the document components.
class EDFeException : public ErroNFe { using ErroNFe::ErroNFe; };

// Owning list: items live until Clear or the list's end, and the pointers handed out stay valid
// while more items are appended.
template <class T>
class TListaDeObjetos {
public:
    TListaDeObjetos() = default;
    // Declaring the copy constructor also suppresses the implicit move, so a list can be neither
    // copied nor moved, and the same holds for a struct with a list as member, such as TIde or
    // TProd. Hand these over by reference or pointer.
    TListaDeObjetos(const TListaDeObjetos &) = delete;
    TListaDeObjetos &operator=(const TListaDeObjetos &) = delete;

    T *New()
    {
        // Each item has its own heap allocation, so when the vector grows only the owning pointers
        // move. The item type must be default-constructible but need not be copyable or movable.
        m_itens.push_back(std::make_unique<T>());
        // The list keeps ownership: the caller fills the item through this pointer and must not
        // delete it.
        return m_itens.back().get();
    }
    int Count() const { return int(m_itens.size()); }
    void Clear() { m_itens.clear(); }
    // Out of range throws std::out_of_range.
    T &operator[](int i) { return *m_itens.at(std::size_t(i)); }
    // A negative index is caught as well: -1 converts to the largest std::size_t, which at()
    // refuses.
    const T &operator[](int i) const { return *m_itens.at(std::size_t(i)); }

    // Just enough for a range-based for: prefix ++, != and *. Unlike the item pointers, these wrap
    // vector iterators, which a reallocation in New invalidates, so do not append to a list while
    // looping over it.
    template <class P>
    struct Iterador {
        P it;
        // The first * yields the unique_ptr and the second the item, so a loop variable is the
        // item itself and not a pointer.
        auto &operator*() const { return **it; }
        Iterador &operator++() { ++it; return *this; }
        bool operator!=(const Iterador &o) const { return it != o.it; }
    };
    auto begin() { return Iterador<typename std::vector<std::unique_ptr<T>>::iterator>{m_itens.begin()}; }
    auto end() { return Iterador<typename std::vector<std::unique_ptr<T>>::iterator>{m_itens.end()}; }
    auto begin() const { return Iterador<typename std::vector<std::unique_ptr<T>>::const_iterator>{m_itens.begin()}; }
    auto end() const { return Iterador<typename std::vector<std::unique_ptr<T>>::const_iterator>{m_itens.end()}; }

private:
    std::vector<std::unique_ptr<T>> m_itens;
};

class TInfNFe {
public:
    QString Id;
    // The layout version; a version not given (0 or less) reads as 2.00.
    double versao() const { return m_versao > 0 ? m_versao : 2.00; }
    // Stores the number unchanged; the fallback is applied on reading. After setVersao(0) versao()
    // gives 2.00, after setVersao(3.10) it gives 3.10.
    void setVersao(double v) { m_versao = v; }

private:
    double m_versao = 0;
};

// AAMM and CNPJ are text because their leading zeros count: an AAMM of 0805 held as an int would
// come back as 805.
struct TRefNF {
    int cUF = 0;
    QString AAMM, CNPJ;
    int mod = 0, serie = 0, nNF = 0;
};

struct TRefECF {
    TnfRefECFMod mod = ecfNenhum;
    QString nECF, nCOO;
};

struct TRefNFP {
    int cUF = 0;
    QString AAMM, CNPJCPF, IE, mod;
    int serie = 0, nNF = 0;
};

// Has room for each kind of reference at once, with no field saying which one applies; a consumer
// must look at which of them is filled.
struct TNFrefCollectionItem {
    QString refNFe, refCTe;
    TRefNF RefNF;
    TRefECF RefECF;
    TRefNFP RefNFP;
};
using TNFrefCollection = TListaDeObjetos<TNFrefCollectionItem>;

struct TIde {
    int cUF = 0, cNF = 0;
    QString natOp;
    // Same enum as TpagCollectionItem::indPag, but it starts at ipg0 instead of ipgNenhum, so here
    // a value never set looks the same as a real ipg0.
    TnfIndPag indPag = ipg0;
    int mod = 0, serie = 0, nNF = 0;
    QDateTime dEmi, dSaiEnt;
    // A null QTime means no time was given and differs from midnight, which is a valid time; test
    // isNull before combining it with dSaiEnt.
    QTime hSaiEnt; // layouts before 3.00
    TnfTpNF tpNF = tnf0;
    TnfIdDest idDest = idd1;
    int cMunFG = 0;
    TNFrefCollection NFref;
    TnfTipoImpressao tpImp = tiSemGeracao;
    TnfTipoEmissao tpEmis = teNormal;
    int cDV = 0;
    TnfTipoAmbiente tpAmb = taProducao;
    TnfFinNFe finNFe = fin1;
    TnfIndFinal indFinal = ifn0;
    TnfIndPres indPres = ipr0;
    TnfProcEmi procEmi = pe0;
    QString verProc;
    QDateTime dhCont;
    QString xJust;
};

// One type serves emitter and recipient through two aliases, so functions cannot be overloaded on
// them. CEP is a number and loses leading zeros: 01001000 is held as 1001000 and must be padded to
// eight digits for display.
struct TEndereco {
    QString xLgr, nro, xCpl, xBairro;
    int cMun = 0;
    QString xMun, UF;
    int CEP = 0, cPais = 0;
    QString xPais, fone;
};
using TenderEmit = TEndereco;
using TenderDest = TEndereco;

struct TEmit {
    QString CNPJCPF, xNome, xFant;
    TenderEmit enderEmit;
    QString IE, IEST, IM, CNAE;
    TnfCRT CRT = crtRegimeNormal;
};

struct TAvulsa {
    QString CNPJ, xOrgao, matr, xAgente, fone, UF, nDAR;
    QDateTime dEmi;
    Decimal vDAR;
    QString repEmi;
    QDateTime dPag;
};

struct TDest {
    QString CNPJCPF, idEstrangeiro, xNome;
    TenderDest enderDest;
    TnfIndIEDest indIEDest = iie1;
    QString IE, ISUF, IM, email;
};

// Holds its address fields flat instead of using TEndereco, and gets no preset country: cPais
// stays 0 and xPais empty until assigned.
struct TLocal {
    QString CNPJCPF, xNome, xLgr, nro, xCpl, xBairro;
    int cMun = 0;
    QString xMun, UF;
    int CEP = 0, cPais = 0;
    QString xPais, fone, email, IE;
};
using TRetirada = TLocal;
using TEntrega = TLocal;

struct TautXMLCollectionItem {
    QString CNPJCPF;
};
using TautXMLCollection = TListaDeObjetos<TautXMLCollectionItem>;

struct TAdiCollectionItem {
    int nAdicao = 0, nSeqAdic = 0;
    QString cFabricante;
    Decimal vDescDI;
    QString nDraw;
};
using TAdiCollection = TListaDeObjetos<TAdiCollectionItem>;

struct TDICollectionItem {
    QString nDI;
    QDateTime dDI;
    QString xLocDesemb, UFDesemb;
    QDateTime dDesemb;
    TnfTpViaTransp tpViaTransp = vtr1;
    Decimal vAFRMM;
    TnfTpIntermedio tpIntermedio = tim1;
    QString CNPJ, UFTerceiro, cExportador;
    TAdiCollection adi;
};
using TDICollection = TListaDeObjetos<TDICollectionItem>;

struct TNVECollectionItem {
    QString NVE;
};
using TNVECollection = TListaDeObjetos<TNVECollectionItem>;

struct TdetExportCollectionItem {
    QString nDraw, nRE, chNFe;
    Decimal qExport;
};
using TdetExportCollection = TListaDeObjetos<TdetExportCollectionItem>;

struct TRastroCollectionItem {
    QString nLote;
    Decimal qLote;
    QDateTime dFab, dVal;
    QString cAgreg;
};
using TRastroCollection = TListaDeObjetos<TRastroCollectionItem>;

// Weights are text here, while TVolCollectionItem holds its own as Decimal, so these need
// converting before any arithmetic.
struct TveicProd {
    TnfTpOp tpOp = top1;
    QString chassi, cCor, xCor, pot, cilin, pesoL, pesoB, nSerie, tpComb, nMotor, CMT, dist;
    int anoMod = 0, anoFab = 0;
    QString tpPint;
    int tpVeic = 0, espVeic = 0;
    QString VIN;
    TnfCondVeic condVeic = cvc1;
    QString cMod, cCorDENATRAN;
    int lota = 0, tpRest = 0;
};

struct TmedCollectionItem {
    QString cProdANVISA, xMotivoIsencao, nLote;
    Decimal qLote;
    QDateTime dFab, dVal;
    Decimal vPMC;
};
using TmedCollection = TListaDeObjetos<TmedCollectionItem>;

struct TarmaCollectionItem {
    TnfTpArma tpArma = tar0;
    QString nSerie, nCano, descr;
};
using TarmaCollection = TListaDeObjetos<TarmaCollectionItem>;

struct TCIDE {
    Decimal qBCProd, vAliqProd, vCIDE;
};
struct TICMSComb {
    Decimal vBCICMS, vICMS, vBCICMSST, vICMSST;
};
struct TICMSInter {
    Decimal vBCICMSSTDest, vICMSSTDest;
};
struct TICMSCons {
    Decimal vBCICMSSTCons, vICMSSTCons;
    QString UFcons;
};
struct Tencerrante {
    int nBico = 0, nBomba = 0, nTanque = 0;
    Decimal vEncIni, vEncFin;
};

struct TComb {
    int cProdANP = 0;
    Decimal pMixGN;
    QString descANP;
    Decimal pGLP, pGNn, pGNi, vPart;
    QString CODIF;
    Decimal qTemp;
    QString UFCons;
    TCIDE CIDE;
    TICMSComb ICMSComb;
    TICMSInter ICMSInter;
    TICMSCons ICMSCons;
    Tencerrante encerrante;
};

struct TProd {
    QString cProd;
    int nItem = 0; // position of the item in the document, from 1
    QString cEAN, xProd, NCM, EXTIPI, CFOP, uCom;
    Decimal qCom;
    // Floating point, as is vUnTrib, so a unit price such as 0.123456 keeps places beyond four;
    // the quantities beside them are Decimal.
    double vUnCom = 0;
    Decimal vProd;
    QString cEANTrib, uTrib;
    Decimal qTrib;
    double vUnTrib = 0;
    Decimal vFrete, vSeg, vDesc, vOutro;
    TnfIndTot indTot = itt1;
    TDICollection DI;
    QString xPed, nItemPed;
    TdetExportCollection detExport;
    TRastroCollection Rastro;
    TveicProd veicProd;
    TmedCollection med;
    TarmaCollection arma;
    TComb Comb;
    QString nRECOPI, nFCI;
    TNVECollection NVE;
    QString CEST;
    TnfIndEscala indEscala = iesNenhum;
    QString CNPJFab, cBenef;
};

// One struct covers both code families. CSOSN starts at csosnNenhum, but CST starts at cst00, a
// real code, so check CSOSN first: cst00 alone does not prove that a CST was given.
struct TICMS {
    TnfOrig orig = org0;
    TnfCSTICMS CST = cst00;
    TnfCSOSN CSOSN = csosnNenhum;
    TnfModBC modBC = mbc0;
    Decimal pRedBC, vBC, pICMS, vICMS;
    TnfModBCST modBCST = mbst0;
    Decimal pMVAST, pRedBCST, vBCST, pICMSST, vICMSST;
    QString UFST;
    Decimal pBCOp, vBCSTRet, vICMSSTRet;
    TnfMotDesICMS motDesICMS = mdi1;
    Decimal pCredSN, vCredICMSSN, vBCSTDest, vICMSSTDest, vICMSDeson, vICMSOp, pDif, vICMSDif, vBCFCP,
        pFCP, vFCP, vBCFCPST, pFCPST, vFCPST, vBCFCPSTRet, pFCPSTRet, vFCPSTRet, pST, pRedBCEfet,
        vBCEfet, pICMSEfet, vICMSEfet, vICMSSubstituto;
};

struct TIPI {
    QString clEnq, CNPJProd, cSelo;
    int qSelo = 0;
    QString cEnq;
    TnfCSTIPI CST = ipi00;
    Decimal vBC, qUnid, vUnid, pIPI, vIPI;
};

struct TII {
    Decimal vBC, vDespAdu, vII, vIOF;
};

struct TPIS {
    TnfCSTPIS CST = pis01;
    Decimal vBC, pPIS, vPIS, qBCProd, vAliqProd;
};

struct TPISST {
    Decimal vBC, pPIS, qBCProd, vAliqProd, vPIS;
};

// The last two fields stand in the opposite order to those of TPIS, and TPISST and TCOFINSST place
// the tax value last. Assign by name: positional braces carried over from one struct to another
// would compile and swap values.
struct TCOFINS {
    TnfCSTCOFINS CST = cof01;
    Decimal vBC, pCOFINS, vCOFINS, vAliqProd, qBCProd;
};

struct TCOFINSST {
    Decimal vBC, pCOFINS, qBCProd, vAliqProd, vCOFINS;
};

struct TISSQN {
    Decimal vBC, vAliq, vISSQN;
    int cMunFG = 0;
    QString cListServ;
    // Starts at sitNenhum, which keeps an item without this code apart from one with a real code.
    TnfCSitTrib cSitTrib = sitNenhum;
    Decimal vDeducao, vOutro, vDescIncond, vDescCond, vISSRet;
    TnfIndISS indISS = iss1;
    QString cServico;
    int cMun = 0, cPais = 0;
    QString nProcesso;
    TnfIndIncentivo indIncentivo = iin1;
};

struct TICMSUFDest {
    Decimal vBCUFDest, vBCFCPUFDest, pFCPUFDest, pICMSUFDest, pICMSInter, pICMSInterPart, vFCPUFDest,
        vICMSUFDest, vICMSUFRemet;
};

// All tax groups are present for each item, whichever apply to it, so having an ISSQN member says
// nothing about whether the item is a service.
struct TImposto {
    Decimal vTotTrib;
    TICMS ICMS;
    TIPI IPI;
    TII II;
    TPIS PIS;
    TPISST PISST;
    TCOFINS COFINS;
    TCOFINSST COFINSST;
    TISSQN ISSQN;
    TICMSUFDest ICMSUFDest;
};

struct TDetCollectionItem {
    TProd Prod;
    TImposto Imposto;
    Decimal pDevol, vIPIDevol;
    QString infAdProd;
};
using TDetCollection = TListaDeObjetos<TDetCollectionItem>;

// Stored values, independent of Det: nothing here sums the items, so changing an item leaves these
// totals as they were.
struct TICMSTot {
    Decimal vBC, vICMS, vICMSDeson, vFCPUFDest, vICMSUFDest, vICMSUFRemet, vFCP, vBCST, vST, vFCPST,
        vFCPSTRet, vProd, vFrete, vSeg, vDesc, vII, vIPI, vIPIDevol, vPIS, vCOFINS, vOutro, vNF, vTotTrib;
};

struct TISSQNtot {
    Decimal vServ, vBC, vISS, vPIS, vCOFINS;
    QDateTime dCompet;
    Decimal vDeducao, vOutro, vDescIncond, vDescCond, vISSRet;
    TnfCRegTrib cRegTrib = rtr1;
};

struct TretTrib {
    Decimal vRetPIS, vRetCOFINS, vRetCSLL, vBCIRRF, vIRRF, vBCRetPrev, vRetPrev;
};

struct TTotal {
    TICMSTot ICMSTot;
    TISSQNtot ISSQNtot;
    TretTrib retTrib;
};

struct TTransporta {
    QString CNPJCPF, xNome, IE, xEnder, xMun, UF;
};

struct TretTransp {
    Decimal vServ, vBCRet, pICMSRet, vICMSRet;
    QString CFOP;
    int cMunFG = 0;
};

// Shared by the towing vehicle and the trailers; only the trailers form a list.
struct TVeiculo {
    QString placa, UF, RNTC;
};
using TveicTransp = TVeiculo;
using TreboqueCollectionItem = TVeiculo;
using TreboqueCollection = TListaDeObjetos<TreboqueCollectionItem>;

struct TLacresCollectionItem {
    QString nLacre;
};
using TLacresCollection = TListaDeObjetos<TLacresCollectionItem>;

struct TVolCollectionItem {
    int qVol = 0;
    QString esp, marca, nVol;
    Decimal pesoL, pesoB;
    TLacresCollection Lacres;
};
using TVolCollection = TListaDeObjetos<TVolCollectionItem>;

struct TTransp {
    TnfModFrete modFrete = mf0;
    TTransporta Transporta;
    TretTransp retTransp;
    TveicTransp veicTransp;
    TVolCollection Vol;
    TreboqueCollection reboque;
    QString vagao, balsa;
};

struct TFat {
    QString nFat;
    Decimal vOrig, vDesc, vLiq;
};

struct TDupCollectionItem {
    QString nDup;
    QDateTime dVenc;
    Decimal vDup;
};
using TDupCollection = TListaDeObjetos<TDupCollectionItem>;

struct TCobr {
    TFat Fat;
    TDupCollection Dup;
};

// tPag and tBand start at real codes, so their defaults cannot show that a value was missing;
// tpIntegra and indPag can, through their Nenhum values.
struct TpagCollectionItem {
    TnfTPag tPag = tpg01;
    Decimal vPag;
    TnfTpIntegra tpIntegra = titNenhum;
    QString CNPJ;
    TnfTBand tBand = bnd01;
    QString cAut;
    TnfIndPag indPag = ipgNenhum;
};

// The inherited Clear removes the payments but leaves vTroco as it was; reset it separately when
// reusing the list.
class TpagCollection : public TListaDeObjetos<TpagCollectionItem> {
public:
    Decimal vTroco; // the change given (layout 4.00)
};

// The obsCont and obsFisco lists share this item type, so the compiler will not notice one being
// passed for the other.
struct TObsCollectionItem {
    QString xCampo, xTexto;
};
using TobsContCollectionItem = TObsCollectionItem;
using TobsFiscoCollectionItem = TObsCollectionItem;
using TobsContCollection = TListaDeObjetos<TobsContCollectionItem>;
using TobsFiscoCollection = TListaDeObjetos<TobsFiscoCollectionItem>;

struct TprocRefCollectionItem {
    QString nProc;
    TnfIndProc indProc = ipc0;
};
using TprocRefCollection = TListaDeObjetos<TprocRefCollectionItem>;

struct TInfAdic {
    QString infAdFisco, infCpl;
    TobsContCollection obsCont;
    TobsFiscoCollection obsFisco;
    TprocRefCollection procRef;
};

struct TExporta {
    QString UFEmbarq, xLocEmbarq, UFSaidaPais, xLocExporta, xLocDespacho;
};

struct TCompra {
    QString xNEmp, xPed, xCont;
};

struct TForDiaCollectionItem {
    int dia = 0;
    Decimal qtde;
};
using TForDiaCollection = TListaDeObjetos<TForDiaCollectionItem>;

struct TDeducCollectionItem {
    QString xDed;
    Decimal vDed;
};
using TDeducCollection = TListaDeObjetos<TDeducCollectionItem>;

struct TCana {
    QString safra, ref;
    TForDiaCollection ForDia;
    // Floating-point totals, unlike the Decimal qtde of the daily entries; compare them with a sum
    // of those entries by tolerance, not by equality.
    double qTotMes = 0, qTotAnt = 0, qTotGer = 0;
    TDeducCollection Deduc;
    Decimal vFor, vTotDed, vLiqFor;
};

// The document's XML signature, as read; assignment copies its four texts.
struct TSignature {
    QString URI, DigestValue, SignatureValue, X509Certificate;
};

// The authorisation protocol (protNFe).
struct TProcNFe {
    // Production is also the starting value, so it confirms nothing unless a protocol was actually
    // read.
    TnfTipoAmbiente tpAmb = taProducao;
    QString verAplic, chNFe; // chNFe: the 44-digit access key
    QDateTime dhRecbto;
    // Text, because a protocol number has 15 digits and would overflow an int.
    QString nProt, digVal;
    // Stays 0 until a status is stored, so a document without a protocol cannot pass for an
    // authorised one, whose status is 100.
    int cStat = 0;
    QString xMotivo;
    int cMsg = 0;
    QString xMsg;
};

struct TinfNFeSupl {
    QString qrCode, urlChave;
};

struct TinfRespTec {
    QString CNPJ, xContato, email, fone;
    int idCSRT = 0;
    QString hashCSRT;
};

class TNFe {
public:
    // Presets the country of Emit and Dest, which a later assignment simply overwrites. Replacing
    // a whole address with a fresh TEndereco drops the preset and leaves cPais at 0.
    TNFe();
    TNFe(const TNFe &) = delete;
    TNFe &operator=(const TNFe &) = delete;

    TInfNFe infNFe;
    TIde Ide;
    TEmit Emit;
    TAvulsa Avulsa;
    TDest Dest;
    TRetirada Retirada;
    TEntrega Entrega;
    TautXMLCollection autXML;
    TDetCollection Det;
    TTotal Total;
    TCobr Cobr;
    TpagCollection pag;
    TTransp Transp;
    TInfAdic InfAdic;
    TExporta exporta;
    TCompra compra;
    TCana cana;
    TinfNFeSupl infNFeSupl;
    TSignature Signature;
    TProcNFe procNFe;
    TinfRespTec infRespTec;
};

} // namespace nfe
