/*
 * Describes the pipe-separated text layouts of the invoice and answers at which position a field
 * stands in a record. The 4.00 table is the base: each other layout is built from it by dropping
 * ids, replacing lines and appending ids of its own. Building yields two things at once, the
 * printable lines and, for each record id, its forms, which map field names to positions counted
 * from 1. Lookups choose a form by the number of fields the record carries and then search it by
 * name. The tables are built once, on first use, and handed out as pointers or references to
 * static objects.
 */
#include "nfe/regras/LayoutTXT.h"

#include <vector>

namespace nfe {

namespace {

// One record of a layout: its id and its field list, both pointing to string literals, so copies
// are cheap and nothing is freed. The case of the id matters while a layout is being assembled,
// where "C02a" must be spelled alike in every table, but lookups ignore it. The case of field
// names does not matter, as they are put in upper case when added.
struct Linha {
    const char *registro;
    const char *campos; // comma-separated names, in order
};

// Layout 4.00, in table order.
constexpr Linha layout400[] = {
    {"B", "cUF, cNF, NatOp, mod, serie, nNF, dhEmi, dhSaiEnt, tpNF, idDest, cMunFG, tpImp, tpEmis, CDV, tpAmb, finNFe, indFinal, indPres, procEmi, verProc, dhCont, xJust"},
    {"BA02", "refNFe"},
    {"BA03", "cUF, AAMM, CNPJ, Mod, serie, nNF"},
    {"BA10", "cUF, AAMM, IE, Mod, serie, nNF, refCTe"},
    {"BA13", "CNPJ"},
    {"BA14", "CPF"},
    {"BA20", "mod, nECF, nCOO"},
    {"C", "XNome, XFant, IE, IEST, IM, CNAE, CRT"},
    {"C02", "CNPJ"},
    {"C02a", "CPF"},
    {"C05", "XLgr, Nro, xCpl, xBairro, CMun, XMun, UF, CEP, CPais, XPais, Fone"},
    {"D", "CNPJ, XOrgao, Matr, XAgente, Fone, UF, NDAR, DEmi, VDAR, RepEmi, DPag"},
    {"E", "XNome, indIEDest, IE, ISUF, IM, EMAIL"},
    {"E02", "CNPJ"},
    {"E03", "CPF"},
    {"E03a", "idEstrangeiro"},
    {"E05", "XLgr, Nro, XCpl, XBairro, CMun, XMun, UF, CEP, CPais, XPais, Fone"},
    {"F", "XLgr, Nro, XCpl, XBairro, CMun, XMun, UF, CEP, CPais, XPais, Fone, Email, IE"},
    {"F02", "CNPJ"},
    {"F02a", "CPF"},
    {"F02b", "XNome"},
    {"G", "XLgr, Nro, XCpl, XBairro, CMun, XMun, UF, CEP, CPais, XPais, Fone, Email, IE"},
    {"G02", "CNPJ"},
    {"G02a", "CPF"},
    {"G02b", "XNome"},
    {"GA02", "CNPJ"},
    {"GA03", "CPF"},
    {"H", "NItem, InfAdProd"},
    {"I", "CProd, CEAN, XProd, NCM, EXTIPI, CFOP, UCom, QCom, VUnCom, VProd, CEANTrib, UTrib, QTrib, VUnTrib, VFrete, VSeg, VDesc, VOutro, indTot, xPed, nItemPed, nFCI, indEscala, CNPJFab, cBenef"},
    {"I05a", "NVE"},
    {"I05c", "CEST"},
    {"I18", "NDI, DDI, XLocDesemb, UFDesemb, DDesemb, tpViaTransp, vAFRMM, tpIntermedio, CNPJ, UFTerceiro, CExportador"},
    {"I25", "NAdicao, NSeqAdic, CFabricante, VDescDI, nDraw"},
    {"I50", "nDraw"},
    {"I52", "nRE, chNFe, qExport"},
    {"I80", "nLote, qLote, dFab, dVal, cAgreg"},
    {"JA", "tpOp, chassi, cCor, xCor, pot, Cilin, pesoL, pesoB, NSerie, TpComb, NMotor, CMT, Dist, AnoMod, AnoFab, TpPint, TpVeic, EspVeic, VIN, CondVeic, CMod, cCorDENATRAN, lota, tpRest"},
    {"K", "cProdANVISA, xMotivoIsencao, vPMC"},
    {"L", "TpArma, NSerie, NCano, Descr"},
    {"LA", "cProdANP, descANP, pGLP, pGNn, pGNi, vPart, CODIF, qTemp, UFCons"},
    {"LA07", "QBCProd, VAliqProd, VCIDE"},
    {"LA11", "nBico, nBomba, nTanque, vEncIni, vEncFin"},
    {"LB", "nRECOPI"},
    {"M", "VTotTrib"},
    {"N", ""},
    {"N02", "Orig, CST, ModBC, VBC, PICMS, VICMS, pFCP, vFCP"},
    {"N02a", "Orig, CST, qBCMono, adRemICMS, vICMSMono"},
    {"N03", "Orig, CST, ModBC, VBC, PICMS, VICMS, vBCFCP, pFCP, vFCP, ModBCST, PMVAST, PRedBCST, VBCST, PICMSST, VICMSST, vBCFCPST, pFCPST, vFCPST"},
    {"N03a", "Orig, CST, qBCMono, adRemICMS, vICMSMono, qBCMonoReten, adRemICMSReten, vICMSMonoReten, pRedAdRem, motRedAdRem"},
    {"N04", "Orig, CST, ModBC, PRedBC, VBC, PICMS, VICMS, vBCFCP, pFCP, vFCP, VICMSDeson, MotDesICMS"},
    {"N05", "Orig, CST, ModBCST, PMVAST, PRedBCST, VBCST, PICMSST, VICMSST, vBCFCPST, pFCPST, vFCPST, VICMSDeson, MotDesICMS"},
    {"N06", "Orig, CST, vICMSDeson, MotDesICMS"},
    {"N07", "Orig, CST, ModBC, PRedBC, VBC, PICMS, VICMSOp, PDif, VICMSDif, VICMS, vBCFCP, pFCP, vFCP"},
    {"N07a", "Orig, CST, qBCMono, adRemICMS, vICMSMonoOp, pDif, vICMSMonoDif, vICMSMono"},
    {"N08", "Orig, CST, VBCSTRet, pST, vICMSSubstituto, vICMSSTRet, vBCFCPSTRet, pFCPSTRet, vFCPSTRet, pRedBCEfet, vBCEfet, pICMSEfet, vICMSEfet"},
    {"N08a", "Orig, CST, qBCMonoRet, adRemICMSRet, vICMSMonoRet"},
    {"N09", "Orig, CST, ModBC, PRedBC, VBC, PICMS, VICMS, vBCFCP, pFCP, vFCP, ModBCST, PMVAST, PRedBCST, VBCST, PICMSST, VICMSST, vBCFCPST, pFCPST, vFCPST, VICMSDeson, MotDesICMS"},
    {"N10", "Orig, CST, ModBC, VBC, PRedBC, PICMS, VICMS, vBCFCP, pFCP, vFCP, ModBCST, PMVAST, PRedBCST, VBCST, PICMSST, VICMSST, vBCFCPST, pFCPST, vFCPST, VICMSDeson, MotDesICMS"},
    {"N10a", "Orig, CST, ModBC, VBC, PRedBC, PICMS, VICMS, ModBCST, PMVAST, PRedBCST, VBCST, PICMSST, VICMSST, pBCOp, UFST"},
    {"N10b", "Orig, CST, vBCSTRet, pST, vICMSSubstituto, vICMSSTRet, vBCFCPSTRet, pFCPSTRet, vFCPSTRet, vBCSTDest, vICMSSTDest, pRedBCEfet, vBCEfet, pICMSEfet, vICMSEfet"},
    {"N10c", "Orig, CSOSN, pCredSN, vCredICMSSN"},
    {"N10d", "Orig, CSOSN"},
    {"N10e", "Orig, CSOSN, modBCST, pMVAST, pRedBCST, vBCST, pICMSST, vICMSST, vBCFCPST, pFCPST, vFCPST, pCredSN, vCredICMSSN"},
    {"N10f", "Orig, CSOSN, modBCST, pMVAST, pRedBCST, vBCST, pICMSST, vICMSST, vBCFCPST, pFCPST, vFCPST"},
    {"N10g", "Orig, CSOSN, vBCSTRet, pST, vICMSSubstituto, vICMSSTRet, vBCFCPSTRet, pFCPSTRet, vFCPSTRet, pRedBCEfet, vBCEfet, pICMSEfet, vICMSEfet"},
    {"N10h", "Orig, CSOSN, modBC, vBC, pRedBC, pICMS, vICMS, modBCST, pMVAST, pRedBCST, vBCST, pICMSST, vICMSST, vBCFCPST, pFCPST, vFCPST, pCredSN, vCredICMSSN"},
    {"NA", "vBCUFDest, vBCFCPUFDest, pFCPUFDest, pICMSUFDest, pICMSInter, pICMSInterPart, vFCPUFDest, vICMSUFDest, vICMSUFRemet"},
    {"O", "CNPJProd, CSelo, QSelo, CEnq"},
    {"O07", "CST, VIPI"},
    {"O10", "VBC, PIPI, VIPI"},
    {"O11", "QUnid, VUnid, VIPI"},
    {"O08", "CST"},
    {"P", "VBC, VDespAdu, VII, VIOF"},
    {"Q", ""},
    {"Q02", "CST, VBC, PPIS, VPIS"},
    {"Q03", "CST, QBCProd, VAliqProd, VPIS"},
    {"Q04", "CST"},
    {"Q05", "CST, VPIS"},
    {"Q07", "VBC, PPIS, VPIS"},
    {"Q10", "QBCProd, VAliqProd"},
    {"R", "VPIS"},
    {"R02", "VBC, PPIS, VPIS"},
    {"R04", "QBCProd, VAliqProd, VPIS"},
    {"S", ""},
    {"S02", "CST, VBC, PCOFINS, VCOFINS"},
    {"S03", "CST, QBCProd, VAliqProd, VCOFINS"},
    {"S04", "CST"},
    {"S05", "CST, VCOFINS"},
    {"S07", "VBC, PCOFINS"},
    {"S09", "QBCProd, VAliqProd"},
    {"T", "VCOFINS"},
    {"T02", "VBC, PCOFINS"},
    {"T04", "QBCProd, VAliqProd"},
    {"U", "VBC, VAliq, VISSQN, CMunFG, CListServ, VDeducao, VOutro, VDescIncond, VDescCond, VISSRet, IndISS, CServico, CMun, CPais, NProcesso, IndIncentivo"},
    {"UA", "PDevol"},
    {"UA3", "vIPIDevol"},
    {"W", ""},
    {"W02", "vBC, vICMS, vICMSDeson, vFCP, vBCST, vST, vFCPST, vFCPSTRet, vProd, vFrete, vSeg, vDesc, vII, vIPI, vIPIDevol, vPIS, vCOFINS, vOutro, vNF, vTotTrib"},
    {"W04c", "vFCPUFDest"},
    {"W04e", "vICMSUFDest"},
    {"W04g", "vICMSUFRemet"},
    {"W17", "VServ, VBC, VISS, VPIS, VCOFINS, dCompet, vDeducao, vOutro, vDescIncond, vDescCond, vISSRet, cRegTrib"},
    {"W23", "VRetPIS, VRetCOFINS, VRetCSLL, VBCIRRF, VIRRF, VBCRetPrev, VRetPrev"},
    {"X", "ModFrete"},
    {"X03", "XNome, IE, XEnder, XMun, UF"},
    {"X04", "CNPJ"},
    {"X05", "CPF"},
    {"X11", "VServ, VBCRet, PICMSRet, VICMSRet, CFOP, CMunFG"},
    {"X18", "Placa, UF, RNTC"},
    {"X22", "Placa, UF, RNTC"},
    {"X25a", "Vagao"},
    {"X25b", "Balsa"},
    {"X26", "QVol, Esp, Marca, NVol, PesoL, PesoB"},
    {"X33", "NLacre"},
    {"Y", ""},
    {"Y02", "NFat, VOrig, VDesc, VLiq"},
    {"Y07", "NDup, DVenc, VDup"},
    {"YA", ""},
    {"YA01", "indPag, tPag, vPag"},
    {"YA04", "CNPJ, tBand, cAut"},
    {"YA09", "vTroco"},
    {"Z", "InfAdFisco, InfCpl"},
    {"Z04", "XCampo, XTexto"},
    {"Z07", "XCampo, XTexto"},
    {"Z10", "NProc, IndProc"},
    {"ZA", "UFSaidaPais, XLocExporta, XLocDespacho"},
    {"ZB", "XNEmp, XPed, XCont"},
    {"ZC", "Safra, Ref, QTotMes, QTotAnt, QTotGer, VFor, VTotDed, VLiqFor"},
    {"ZC04", "Dia, Qtde"},
    {"ZC10", "XDed, VDed"},
    {"ZD01", "CNPJ, xContato, email, fone"},
    {"ZD07", "idCSRT, hashCSRT"},
};

// Further forms that a record of layout 4.00 may take, each read by its own line when the record
// carries its number of fields: B of the 2020 revision, with indIntermed after indPres; I and I05c
// as the national TXT layout writes them, indEscala and CNPJFab in I05c and no cBenef.
constexpr Linha formas400[] = {
    {"B", "cUF, cNF, NatOp, mod, serie, nNF, dhEmi, dhSaiEnt, tpNF, idDest, cMunFG, tpImp, tpEmis, CDV, tpAmb, finNFe, indFinal, indPres, indIntermed, procEmi, verProc, dhCont, xJust"},
    {"I", "CProd, CEAN, XProd, NCM, EXTIPI, CFOP, UCom, QCom, VUnCom, VProd, CEANTrib, UTrib, QTrib, VUnTrib, VFrete, VSeg, VDesc, VOutro, indTot, xPed, nItemPed, nFCI"},
    {"I05c", "CEST, indEscala, CNPJFab"},
};

// Today's 4.00 files, as emitter programs write them: each record's fields in the order of its
// group in the national XML schema, without the sub-groups that have records of their own. Record
// I keeps NVE, CEST and the fabricator's data before EXTIPI and CFOP; some programs also write
// cBarra after cEAN (and cBarraTrib after cEANTrib).
constexpr Linha difereAtual[] = {
    {"F", "CNPJ, XNome, XLgr, Nro, XCpl, XBairro, CMun, XMun, UF, CEP, CPais, XPais, Fone, Email, IE"},
    {"G", "CNPJ, XNome, XLgr, Nro, XCpl, XBairro, CMun, XMun, UF, CEP, CPais, XPais, Fone, Email, IE"},
    {"I", "CProd, CEAN, XProd, NCM, NVE, CEST, indEscala, CNPJFab, cBenef, EXTIPI, CFOP, UCom, QCom, VUnCom, VProd, CEANTrib, UTrib, QTrib, VUnTrib, VFrete, VSeg, VDesc, VOutro, indTot, xPed, nItemPed, nFCI"},
    {"W02", "vBC, vICMS, vICMSDeson, vFCPUFDest, vICMSUFDest, vICMSUFRemet, vFCP, vBCST, vST, vFCPST, vFCPSTRet, vProd, vFrete, vSeg, vDesc, vII, vIPI, vIPIDevol, vPIS, vCOFINS, vOutro, vNF, vTotTrib"},
    // One payment per YA, the card's integration type after its authorisation.
    {"YA", "indPag, tPag, xPag, vPag, dPag, CNPJPag, UFPag, CNPJ, tBand, cAut, card"},
};
// Record I where cBarra follows cEAN and cBarraTrib follows cEANTrib.
constexpr Linha itemAtualComBarra = {"I", "CProd, CEAN, cBarra, XProd, NCM, NVE, CEST, indEscala, CNPJFab, cBenef, EXTIPI, CFOP, UCom, QCom, VUnCom, VProd, CEANTrib, cBarraTrib, UTrib, QTrib, VUnTrib, VFrete, VSeg, VDesc, VOutro, indTot, xPed, nItemPed, nFCI"};
// Further forms of today's records, read by their field count: B with indIntermed, B of the 2025
// revision without and with the expected delivery date; PIS and COFINS of other kinds with base
// and rate.
constexpr Linha formasAtual[] = {
    {"B", "cUF, cNF, NatOp, mod, serie, nNF, dhEmi, dhSaiEnt, tpNF, idDest, cMunFG, tpImp, tpEmis, CDV, tpAmb, finNFe, indFinal, indPres, indIntermed, procEmi, verProc, dhCont, xJust"},
    {"B", "cUF, cNF, NatOp, mod, serie, nNF, dhEmi, dhSaiEnt, tpNF, idDest, cMunFG, cMunFGIBS, tpImp, tpEmis, CDV, tpAmb, finNFe, tpNFDebito, tpNFCredito, indFinal, indPres, indIntermed, procEmi, verProc, dhCont, xJust"},
    {"B", "cUF, cNF, NatOp, mod, serie, nNF, dhEmi, dhSaiEnt, dPrevEntrega, tpNF, idDest, cMunFG, cMunFGIBS, tpImp, tpEmis, CDV, tpAmb, finNFe, tpNFDebito, tpNFCredito, indFinal, indPres, indIntermed, procEmi, verProc, dhCont, xJust"},
    {"Q05", "CST, VBC, PPIS, VPIS"},
    {"S05", "CST, VBC, PCOFINS, VCOFINS"},
};

// Each older layout: the lines that differ from 4.00 (full lists; new ids are appended), and the
// ids that it lacks.
constexpr Linha difere310[] = {
    {"B", "cUF, cNF, NatOp, indPag, mod, serie, nNF, dhEmi, dhSaiEnt, tpNF, idDest, cMunFG, tpImp, tpEmis, CDV, tpAmb, finNFe, indFinal, indPres, procEmi, verProc, dhCont, xJust"},
    {"F", "XLgr, Nro, XCpl, XBairro, CMun, XMun, UF"},
    {"G", "XLgr, Nro, XCpl, XBairro, CMun, XMun, UF"},
    {"I", "CProd, CEAN, XProd, NCM, EXTIPI, CFOP, UCom, QCom, VUnCom, VProd, CEANTrib, UTrib, QTrib, VUnTrib, VFrete, VSeg, VDesc, VOutro, indTot, xPed, nItemPed, nFCI"},
    {"K", "NLote, QLote, DFab, DVal, VPMC"},
    {"LA", "CProdANP, pMixGN, CODIF, QTemp, UFCons"},
    {"N02", "Orig, CST, ModBC, VBC, PICMS, VICMS"},
    {"N03", "Orig, CST, ModBC, VBC, PICMS, VICMS, ModBCST, PMVAST, PRedBCST, VBCST, PICMSST, VICMSST"},
    {"N04", "Orig, CST, ModBC, PRedBC, VBC, PICMS, VICMS, VICMSDeson, MotDesICMS"},
    {"N05", "Orig, CST, ModBCST, PMVAST, PRedBCST, VBCST, PICMSST, VICMSST, VICMSDeson, MotDesICMS"},
    {"N07", "Orig, CST, ModBC, PRedBC, VBC, PICMS, VICMSOp, PDif, VICMSDif, VICMS"},
    {"N08", "Orig, CST, VBCSTRet, VICMSSTRet"},
    {"N09", "Orig, CST, ModBC, PRedBC, VBC, PICMS, VICMS, ModBCST, PMVAST, PRedBCST, VBCST, PICMSST, VICMSST, VICMSDeson, MotDesICMS"},
    {"N10", "Orig, CST, ModBC, VBC, PRedBC, PICMS, VICMS, ModBCST, PMVAST, PRedBCST, VBCST, PICMSST, VICMSST, VICMSDeson, MotDesICMS"},
    {"N10b", "Orig, CST, vBCSTRet, vICMSSTRet, vBCSTDest, vICMSSTDest"},
    {"N10e", "Orig, CSOSN, modBCST, pMVAST, pRedBCST, vBCST, pICMSST, vICMSST, pCredSN, vCredICMSSN"},
    {"N10f", "Orig, CSOSN, modBCST, pMVAST, pRedBCST, vBCST, pICMSST, vICMSST"},
    {"N10g", "Orig, CSOSN, vBCSTRet, vICMSSTRet"},
    {"N10h", "Orig, CSOSN, modBC, vBC, pRedBC, pICMS, vICMS, modBCST, pMVAST, pRedBCST, vBCST, pICMSST, vICMSST, pCredSN, vCredICMSSN"},
    {"NA", "vBCUFDest, pFCPUFDest, pICMSUFDest, pICMSInter, pICMSInterPart, vFCPUFDest, vICMSUFDest, vICMSUFRemet"},
    {"O", "ClEnq, CNPJProd, CSelo, QSelo, CEnq"},
    {"R02", "VBC, PPIS"},
    {"R04", "QBCProd, VAliqProd"},
    {"UA", "ImpostoDevol, PDevol, IPI, VIPIDevol"},
    {"W02", "vBC, vICMS, vICMSDeson, vBCST, vST, vProd, vFrete, vSeg, vDesc, vII, vIPI, vPIS, vCOFINS, vOutro, vNF, vTotTrib"},
    {"X22", "Placa, UF, RNTC, Vagao, Balsa"},
    {"YA", "TPag, VPag, Card, CNPJ, TBand, CAut"},
};
// Ids of the 4.00 table that are left out of 3.10. An id must not stand both here and in
// difere310: its 4.00 line would be dropped, and the replacement would not be appended either,
// because the id exists in the base table.
constexpr const char *falta310[] = {"F02b", "G02b", "I80",  "LA11", "N02a", "N03a", "N07a", "N08a", "UA3",
                                    "X25a", "X25b", "YA01", "YA04", "YA09", "ZD01", "ZD07"};

// Record I of 3.10 as some emitter programs write it, in the order of the XML group: NVE, and CEST
// after it, between NCM and EXTIPI.
constexpr Linha itens310[] = {
    {"I", "CProd, CEAN, XProd, NCM, NVE, EXTIPI, CFOP, UCom, QCom, VUnCom, VProd, CEANTrib, UTrib, QTrib, VUnTrib, VFrete, VSeg, VDesc, VOutro, indTot, xPed, nItemPed, nFCI"},
    {"I", "CProd, CEAN, XProd, NCM, NVE, CEST, EXTIPI, CFOP, UCom, QCom, VUnCom, VProd, CEANTrib, UTrib, QTrib, VUnTrib, VFrete, VSeg, VDesc, VOutro, indTot, xPed, nItemPed, nFCI"},
};

// The lists W02 is written with by 3.10 and 4.00 notes: the 3.10 layout's, 3.10 with the
// destination state's shares (from 2016), the 4.00 layout's, today's (the XML group's order),
// today's with the single-phase fuel totals of 2023 after vFCPSTRet, and the 2.00 list with
// vTotTrib that some NFC-e programs kept writing in 3.10.
constexpr Linha listasW02[] = {
    {"W02", "vBC, vICMS, vICMSDeson, vBCST, vST, vProd, vFrete, vSeg, vDesc, vII, vIPI, vPIS, vCOFINS, vOutro, vNF, vTotTrib"},
    {"W02", "vBC, vICMS, vICMSDeson, vFCPUFDest, vICMSUFDest, vICMSUFRemet, vBCST, vST, vProd, vFrete, vSeg, vDesc, vII, vIPI, vPIS, vCOFINS, vOutro, vNF, vTotTrib"},
    {"W02", "vBC, vICMS, vICMSDeson, vFCP, vBCST, vST, vFCPST, vFCPSTRet, vProd, vFrete, vSeg, vDesc, vII, vIPI, vIPIDevol, vPIS, vCOFINS, vOutro, vNF, vTotTrib"},
    {"W02", "vBC, vICMS, vICMSDeson, vFCPUFDest, vICMSUFDest, vICMSUFRemet, vFCP, vBCST, vST, vFCPST, vFCPSTRet, vProd, vFrete, vSeg, vDesc, vII, vIPI, vIPIDevol, vPIS, vCOFINS, vOutro, vNF, vTotTrib"},
    {"W02", "vBC, vICMS, vICMSDeson, vFCPUFDest, vICMSUFDest, vICMSUFRemet, vFCP, vBCST, vST, vFCPST, vFCPSTRet, qBCMono, vICMSMono, qBCMonoReten, vICMSMonoReten, qBCMonoRet, vICMSMonoRet, vProd, vFrete, vSeg, vDesc, vII, vIPI, vIPIDevol, vPIS, vCOFINS, vOutro, vNF, vTotTrib"},
    {"W02", "vBC, vICMS, vBCST, vST, vProd, vFrete, vSeg, vDesc, vII, vIPI, vPIS, vCOFINS, vOutro, vNF, vTotTrib"},
};

// Differences are counted from 4.00, not from 3.10, so a line that 3.10 and 2.00 share is repeated
// here. Positions move with the lists: tpNF is field 11 of B here and field 9 in 4.00, because
// indPag and hSaiEnt come before it. Ids unknown to 4.00, such as B13, J or L01, are placed after
// the last kept line, ZB, whatever their place in this array.
constexpr Linha difere200[] = {
    {"B", "cUF, cNF, NatOp, indPag, mod, serie, nNF, dEmi, dSaiEnt, hSaiEnt, tpNF, cMunFG, TpImp, TpEmis, CDV, TpAmb, FinNFe, ProcEmi, VerProc, dhCont, xJust"},
    {"B13", "refNFe"},
    {"B14", "cUF, AAMM, CNPJ, Mod, serie, nNF"},
    {"B20a", "cUF, AAMM, IE, Mod, serie, nNF"},
    {"B20d", "CNPJ"},
    {"B20e", "CPF"},
    {"B20i", "refCTe"},
    {"B20j", "mod, nECF, nCOO"},
    {"E", "XNome, IE, ISUF, EMAIL"},
    {"F", "XLgr, Nro, XCpl, XBairro, CMun, XMun, UF"},
    {"G", "XLgr, Nro, XCpl, XBairro, CMun, XMun, UF"},
    {"I", "CProd, CEAN, XProd, NCM, EXTIPI, CFOP, UCom, QCom, VUnCom, VProd, CEANTrib, UTrib, QTrib, VUnTrib, VFrete, VSeg, VDesc, VOutro, indTot, xPed, nItemPed, nFCI"},
    {"I18", "NDI, DDI, XLocDesemb, UFDesemb, DDesemb, CExportador"},
    {"I25", "NAdicao, NSeqAdic, CFabricante, VDescDI"},
    {"J", "tpOp, chassi, cCor, xCor, pot, Cilin, pesoL, pesoB, NSerie, TpComb, NMotor, CMT, Dist, AnoMod, AnoFab, TpPint, TpVeic, EspVeic, VIN, CondVeic, CMod, cCorDENATRAN, lota, tpRest"},
    {"K", "NLote, QLote, DFab, DVal, VPMC"},
    {"L01", "CProdANP, CODIF, QTemp, UFCons"},
    {"L105", "QBCProd, VAliqProd, VCIDE"},
    {"L109", "VBCICMS, VICMS, VBCICMSST, VICMSST"},
    {"L114", "VBCICMSSTDest, VICMSSTDest"},
    {"L117", "VBCICMSSTCons, VICMSSTCons, UFCons"},
    {"N02", "Orig, CST, ModBC, VBC, PICMS, VICMS"},
    {"N03", "Orig, CST, ModBC, VBC, PICMS, VICMS, ModBCST, PMVAST, PRedBCST, VBCST, PICMSST, VICMSST"},
    {"N04", "Orig, CST, ModBC, PRedBC, VBC, PICMS, VICMS"},
    {"N05", "Orig, CST, ModBCST, PMVAST, PRedBCST, VBCST, PICMSST, VICMSST"},
    {"N06", "Orig, CST"},
    {"N07", "Orig, CST, ModBC, PRedBC, VBC, PICMS, VICMS"},
    {"N08", "Orig, CST, VBCSTRet, VICMSSTRet"},
    {"N09", "Orig, CST, ModBC, PRedBC, VBC, PICMS, VICMS, ModBCST, PMVAST, PRedBCST, VBCST, PICMSST, VICMSST"},
    {"N10", "Orig, CST, ModBC, PRedBC, VBC, PICMS, VICMS, ModBCST, PMVAST, PRedBCST, VBCST, PICMSST, VICMSST"},
    {"N10a", "Orig, CST, ModBC, PRedBC, VBC, PICMS, VICMS, ModBCST, PMVAST, PRedBCST, VBCST, PICMSST, VICMSST, pBCOp, UFST"},
    {"N10b", "Orig, CST, vBCSTRet, vICMSSTRet, vBCSTDest, vICMSSTDest"},
    {"N10e", "Orig, CSOSN, modBCST, pMVAST, pRedBCST, vBCST, pICMSST, vICMSST, pCredSN, vCredICMSSN"},
    {"N10f", "Orig, CSOSN, modBCST, pMVAST, pRedBCST, vBCST, pICMSST, vICMSST"},
    {"N10g", "Orig, CSOSN, modBCST, vBCSTRet, vICMSSTRet"},
    {"N10h", "Orig, CSOSN, modBC, vBC, pRedBC, pICMS, vICMS, modBCST, pMVAST, pRedBCST, vBCST, pICMSST, vICMSST, pCredSN, vCredICMSSN"},
    {"O", "ClEnq, CNPJProd, CSelo, QSelo, CEnq"},
    {"O10", "VBC, PIPI"},
    {"O11", "QUnid, VUnid"},
    {"Q07", "VBC, PPIS"},
    {"R02", "VBC, PPIS"},
    {"R04", "QBCProd, VAliqProd"},
    {"U", "VBC, VAliq, VISSQN, CMunFG, CListServ, CSitTrib"},
    {"W02", "VBC, VICMS, VBCST, VST, VProd, VFrete, VSeg, VDesc, VII, VIPI, VPIS, VCOFINS, VOutro, VNF, VTotTrib"},
    {"W17", "VServ, VBC, VISS, VPIS, VCOFINS"},
    {"X03", "XNome, IE, XEnder, UF, XMun"},
    {"ZA", "UFEmbarq, XLocEmbarq"},
};
// An id newly added to the 4.00 table appears in this layout too unless it is listed here. Several
// of these have a counterpart under another id in difere200, such as JA and J, or LA07 and L105.
constexpr const char *falta200[] = {"BA02", "BA03", "BA10", "BA13", "BA14", "BA20", "E03a", "F02b", "G02b", "GA02",
                                    "GA03", "I05a", "I05c", "I50",  "I52",  "I80",  "JA",   "LA",   "LA07", "LA11",
                                    "LB",   "N02a", "N03a", "N07a", "N08a", "NA",   "UA",   "UA3",  "W04c", "W04e",
                                    "W04g", "X25a", "X25b", "YA",   "YA01", "YA04", "YA09", "ZC",   "ZC04", "ZC10",
                                    "ZD01", "ZD07"};

constexpr Linha difere110[] = {
    {"B", "cUF, cNF, NatOp, indPag, mod, serie, nNF, dEmi, dSaiEnt, tpNF, cMunFG, TpImp, TpEmis, CDV, TpAmb, FinNFe, ProcEmi, VerProc"},
    {"B13", "refNFe"},
    {"B14", "cUF, AAMM, CNPJ, Mod, serie, nNF"},
    {"C", "XNome, XFant, IE, IEST, IM, CNAE"},
    {"E", "XNome, IE, ISUF"},
    {"F", "CNPJ, XLgr, Nro, XCpl, XBairro, CMun, XMun, UF"},
    {"G", "CNPJ, XLgr, Nro, XCpl, XBairro, CMun, XMun, UF"},
    {"I", "CProd, CEAN, XProd, NCM, EXTIPI, Genero, CFOP, UCom, QCom, VUnCom, VProd, CEANTrib, UTrib, QTrib, VUnTrib, VFrete, VSeg, VDesc"},
    {"I18", "NDI, DDI, XLocDesemb, UFDesemb, DDesemb, CExportador"},
    {"I25", "NAdicao, NSeqAdic, CFabricante, VDescDI"},
    {"J", "TpOp, Chassi, CCor, XCor, Pot, CM3, PesoL, PesoB, NSerie, TpComb, NMotor, CMKG, Dist, RENAVAM, AnoMod, AnoFab, TpPint, TpVeic, EspVeic, VIN, CondVeic, CMod"},
    {"K", "NLote, QLote, DFab, DVal, VPMC"},
    {"L01", "CProdANP, CODIF, QTemp"},
    {"L105", "QBCProd, VAliqProd, VCIDE"},
    {"L109", "VBCICMS, VICMS, VBCICMSST, VICMSST"},
    {"L114", "VBCICMSSTDest, VICMSSTDest"},
    {"L117", "VBCICMSSTCons, VICMSSTCons, UFCons"},
    {"N02", "Orig, CST, ModBC, VBC, PICMS, VICMS"},
    {"N03", "Orig, CST, ModBC, VBC, PICMS, VICMS, ModBCST, PMVAST, PRedBCST, VBCST, PICMSST, VICMSST"},
    {"N04", "Orig, CST, ModBC, PRedBC, VBC, PICMS, VICMS"},
    {"N05", "Orig, CST, ModBCST, PMVAST, PRedBCST, VBCST, PICMSST, VICMSST"},
    {"N06", "Orig, CST"},
    {"N07", "Orig, CST, ModBC, PRedBC, VBC, PICMS, VICMS"},
    {"N08", "Orig, CST, VBCST, VICMSST"},
    {"N09", "Orig, CST, ModBC, PRedBC, VBC, PICMS, VICMS, ModBCST, PMVAST, PRedBCST, VBCST, PICMSST, VICMSST"},
    {"N10", "Orig, CST, ModBC, VBC, PRedBC, PICMS, VICMS, ModBCST, PMVAST, PRedBCST, VBCST, PICMSST, VICMSST"},
    {"O", "ClEnq, CNPJProd, CSelo, QSelo, CEnq"},
    {"O10", "VBC, PIPI"},
    {"O11", "QUnid, VUnid"},
    {"Q07", "VBC, PPIS"},
    {"R02", "VBC, PPIS"},
    {"R04", "QBCProd, VAliqProd"},
    {"U", "VBC, VAliq, VISSQN, CMunFG, CListServ"},
    {"W02", "VBC, VICMS, VBCST, VST, VProd, VFrete, VSeg, VDesc, VII, VIPI, VPIS, VCOFINS, VOutro, VNF, VTotTrib"},
    {"W17", "VServ, VBC, VISS, VPIS, VCOFINS"},
    {"X03", "XNome, IE, XEnder, UF, XMun"},
    {"ZA", "UFEmbarq, XLocEmbarq"},
};
// Besides the records missing from 2.00, this drops N10a to N10h, the F02 and G02 groups and Z07.
// N10 itself stays, with its own line in difere110.
constexpr const char *falta110[] = {"BA02", "BA03", "BA10", "BA13", "BA14", "BA20", "E03a", "F02",  "F02a", "F02b",
                                    "G02",  "G02a", "G02b", "GA02", "GA03", "I05a", "I05c", "I50",  "I52",  "I80",
                                    "JA",   "LA",   "LA07", "LA11", "LB",   "N02a", "N03a", "N07a", "N08a", "N10a",
                                    "N10b", "N10c", "N10d", "N10e", "N10f", "N10g", "N10h", "NA",   "UA",   "UA3",
                                    "W04c", "W04e", "W04g", "X25a", "X25b", "YA",   "YA01", "YA04", "YA09", "Z07",
                                    "ZC",   "ZC04", "ZC10", "ZD01", "ZD07"};

} // namespace

// Puts ids and names into the form used as hash keys. Both the stored names and the searched ones
// pass through here, and they would stop matching if only one side did.
QString maiusculasAscii(QStringView s)
{
    QString r = s.toString();
    // Only a to z change, by the fixed distance of 32 between the two cases ('a' is 97, 'A' is
    // 65). Accented letters and the field mark U+00A8 stay as they are, and no locale is involved.
    for (QChar &c : r)
        if (c >= u'a' && c <= u'z')
            c = QChar(char16_t(c.unicode() - 32));
    return r;
}

// Assembles LayoutTXT objects. Everything goes through acrescentar, so the printable lines and the
// position index of a layout come from the same source and cannot drift apart.
struct ConstrutorLayout {
    template <std::size_t N1, std::size_t N2>
    static LayoutTXT construir(const char *versao, const Linha (&difere)[N1], const char *const (&falta)[N2])
    {
        // Copies the arrays into vectors so that one function does the work. Layouts made this way
        // have no further forms. 4.00 itself has nothing to replace or drop and calls the vector
        // version directly, since C++ has no arrays of length zero to pass here.
        return construir(versao, std::vector<Linha>(std::begin(difere), std::end(difere)),
                         std::vector<const char *>(std::begin(falta), std::end(falta)));
    }

    // Walks the 4.00 table in order and decides for each id whether it is dropped, replaced or
    // kept, then adds its further forms. A change to the 4.00 table therefore reaches every other
    // layout that does not replace or drop that record.
    static LayoutTXT construir(const char *versao, const std::vector<Linha> &difere, const std::vector<const char *> &falta,
                               const std::vector<Linha> &formas = {})
    {
        std::vector<Linha> tabela;
        for (const Linha &l : layout400) {
            // The comparison is exact, including case: "N02A" in a list of missing ids would not
            // drop "N02a".
            bool falto = false;
            for (const char *f : falta)
                falto = falto || QLatin1StringView(f) == QLatin1StringView(l.registro);
            if (falto)
                continue;
            // Starts from the 4.00 line and lets a replacement overwrite it whole; field lists are
            // not merged. If an id stood twice in difere, the later line would win.
            Linha usada = l;
            for (const Linha &d : difere)
                if (QLatin1StringView(d.registro) == QLatin1StringView(l.registro))
                    usada = d;
            // The main line must be added before the further forms, because the first form of an
            // id is the fallback for a record longer than all of them.
            tabela.push_back(usada);
            // Forms are tied to ids of the base table: one whose id is dropped, or is not in the
            // 4.00 table, is silently left out.
            for (const Linha &r : formas)
                if (QLatin1StringView(r.registro) == QLatin1StringView(l.registro))
                    tabela.push_back(r);
        }
        // Ids that only the older layouts have.
        for (const Linha &d : difere) {
            // Looks in the base table and not in the lines gathered so far, so a replacement
            // already used above is not added a second time.
            bool existe = false;
            for (const Linha &l : layout400)
                existe = existe || QLatin1StringView(d.registro) == QLatin1StringView(l.registro);
            if (!existe)
                tabela.push_back(d);
        }

        LayoutTXT r;
        // The two opening lines go only into the printable text. They get no entry in the index,
        // so asking for a field of record A gives position 0.
        r.m_linhas << QStringLiteral("NOTA FISCAL|1") << QStringLiteral("A|%1|^ID^").arg(QLatin1StringView(versao));
        for (const Linha &l : tabela)
            acrescentar(r, l);
        return r;
    }

    // A table of one record's line alone.
    static LayoutTXT soRegistro(const Linha &l)
    {
        // Has none of the opening lines, and a single form, so the number of fields passed to a
        // lookup does not affect the positions found.
        LayoutTXT r;
        acrescentar(r, l);
        return r;
    }

    // Adds one record line to both halves of the layout. For Q04 with the single field CST, the
    // text is "Q04|CST" followed by the mark U+00A8, and the index gets a form of one field with
    // CST at 1.
    static void acrescentar(LayoutTXT &r, const Linha &l)
    {
        // The upper-case id is the key, so "N10a" is stored as "N10A" and is found whichever way
        // the caller writes it.
        const QString id = maiusculasAscii(QString::fromLatin1(l.registro));
        QString texto = id;
        QHash<QString, int> posicoes;
        // Skipping empty parts matters for records without fields, such as N or W: an empty list
        // gives no names, a form of 0 fields and a line holding the id alone.
        const QStringList nomes = QString::fromLatin1(l.campos).split(u',', Qt::SkipEmptyParts);
        int pos = 0;
        for (const QString &n : nomes) {
            const QString nome = maiusculasAscii(n.trimmed());
            // Counts before storing, so the first field has position 1 and 0 stays free to mean
            // "not found". A repeated name would keep its first position but still take up its
            // place in the count.
            ++pos;
            if (!posicoes.contains(nome))
                posicoes.insert(nome, pos);
            texto += u'|' + nome + u'\u00A8';
        }
        // The first line of an id wins; later ones serve records of their own field count.
        auto &formas = r.m_posicoes[id];
        // Two forms with equal field counts could not be told apart by count, so the later one is
        // kept out of the index. Its text is still added below.
        bool repetida = false;
        for (const auto &f : formas)
            repetida = repetida || f.quantidade == int(nomes.size());
        if (!repetida)
            formas.push_back({int(nomes.size()), posicoes});
        r.m_linhas << texto;
    }
};

// Wants the exact spelling: "4.00" is found, "4" and "4.0" are not; daNumeroDeVersao brings those
// into this form first. The result points to a static object, so the caller must not delete it.
const LayoutTXT *LayoutTXT::daVersao(QStringView versao)
{
    // All four tables are built on the first call, whichever version is asked for. The language
    // makes the initialisation of local statics happen once, even with several threads.
    static const LayoutTXT v400 = ConstrutorLayout::construir(
        "4.00", std::vector<Linha>{}, std::vector<const char *>{},
        std::vector<Linha>(std::begin(formas400), std::end(formas400)));
    // Without further forms, each record of these three layouts has one field list, which serves
    // any number of fields.
    static const LayoutTXT v310 = ConstrutorLayout::construir("3.10", difere310, falta310);
    static const LayoutTXT v200 = ConstrutorLayout::construir("2.00", difere200, falta200);
    static const LayoutTXT v110 = ConstrutorLayout::construir("1.10", difere110, falta110);
    if (versao == u"4.00")
        return &v400;
    if (versao == u"3.10")
        return &v310;
    if (versao == u"2.00")
        return &v200;
    if (versao == u"1.10")
        return &v110;
    return nullptr;
}

// Gives today's 4.00 layout in one of two variants that differ in record I. They are separate
// tables because the field count alone cannot tell them apart when trailing fields are left out:
// 27 fields can be the whole list without cBarra or the list of 29 cut short. XProd is then at 3
// or at 4.
const LayoutTXT *LayoutTXT::atual400(bool comCBarra)
{
    static const LayoutTXT semBarra = ConstrutorLayout::construir(
        "4.00", std::vector<Linha>(std::begin(difereAtual), std::end(difereAtual)), std::vector<const char *>{},
        std::vector<Linha>(std::begin(formasAtual), std::end(formasAtual)));
    // The lambda allows the list to be altered in a local copy before the constant table is built
    // from it, and runs once.
    static const LayoutTXT comBarra = [] {
        std::vector<Linha> difere(std::begin(difereAtual), std::end(difereAtual));
        for (Linha &l : difere)
            if (QLatin1StringView(l.registro) == QLatin1StringView("I"))
                l = itemAtualComBarra;
        return ConstrutorLayout::construir("4.00", difere, std::vector<const char *>{},
                                           std::vector<Linha>(std::begin(formasAtual), std::end(formasAtual)));
    }();
    return comCBarra ? &comBarra : &semBarra;
}

// Lists the layouts that a file declaring this version may follow, with the version's own layout
// first. 4.00 and 3.10 give three tables each, 2.00 and 1.10 give one, and an unknown version
// gives an empty list. The vector belongs to the caller, the tables do not.
std::vector<const LayoutTXT *> LayoutTXT::familias(QStringView versao)
{
    static const std::vector<LayoutTXT> v310 = [] {
        std::vector<LayoutTXT> r;
        for (const Linha &item : itens310) {
            // A fresh copy for each turn keeps the two alternatives independent; they differ from
            // plain 3.10 only in record I.
            std::vector<Linha> difere(std::begin(difere310), std::end(difere310));
            for (Linha &l : difere)
                if (QLatin1StringView(l.registro) == QLatin1StringView("I"))
                    l = item;
            r.push_back(ConstrutorLayout::construir("3.10", difere, std::vector<const char *>(std::begin(falta310), std::end(falta310))));
        }
        return r;
    }();
    const LayoutTXT *propria = daVersao(versao);
    if (!propria)
        return {};
    // The layout's own table goes in before any variant, so callers can rely on the first element
    // when the list is not empty.
    std::vector<const LayoutTXT *> r{propria};
    if (versao == u"4.00") {
        r.push_back(atual400(false));
        r.push_back(atual400(true));
    } else if (versao == u"3.10") {
        // The loop variable must be a reference: with a copy, the stored address would be invalid
        // as soon as the turn ends.
        for (const LayoutTXT &l : v310)
            r.push_back(&l);
    }
    return r;
}

// Gives one small table for each W02 list, in the order of listasW02, without choosing between
// them. The choice matters because the same field moves: vNF is at 15 in the 3.10 list, at 19 in
// the 4.00 list and at 28 in the one with the single-phase totals.
const std::vector<LayoutTXT> &LayoutTXT::formasW02()
{
    static const std::vector<LayoutTXT> r = [] {
        std::vector<LayoutTXT> v;
        for (const Linha &l : listasW02)
            v.push_back(ConstrutorLayout::soRegistro(l));
        return v;
    }();
    return r;
}

// Tells how many fields the chosen form has, not how many the record carries: in 4.00, a B of 20
// fields gives 22. The result 0 covers both an unknown record and a known one without fields, such
// as N.
int LayoutTXT::quantidadeDaForma(QStringView registro, int quantidade) const
{
    const Forma *f = forma(registro, quantidade);
    return f ? f->quantidade : 0;
}

// Chooses the field list for a record of the given size. Record B of 4.00 has forms of 22 and 23
// fields: 21 fields choose 22, 23 choose 23, and 24 fit neither and fall back to the first, 22.
// The pointer leads into this object's index and is valid only while the object lives.
const LayoutTXT::Forma *LayoutTXT::forma(QStringView registro, int quantidade) const
{
    // constFind does not insert anything, so asking for an unknown id leaves the index unchanged.
    // The test for an empty list protects the front() call at the end.
    const auto l = m_posicoes.constFind(maiusculasAscii(registro));
    if (l == m_posicoes.constEnd() || l->empty())
        return nullptr;
    // Trailing optional fields may be left out: the shortest form that holds the record's fields.
    // A record longer than every form is read by the first; its further fields are never read.
    const Forma *melhor = nullptr;
    // A negative count means that the size is unknown, and the first form is used. The strict
    // comparison would keep the earlier of two equal forms, though acrescentar does not store any.
    if (quantidade >= 0)
        for (const Forma &f : *l)
            if (f.quantidade >= quantidade && (!melhor || f.quantidade < melhor->quantidade))
                melhor = &f;
    return melhor ? melhor : &l->front();
}

// Gives the position counted from 1, or 0 when the record or the field is unknown to the chosen
// form. The count can change the answer: in today's layout VPIS of Q05 is at 2 for a record of 2
// fields and at 4 for one of 3 or 4. Only campo is trimmed, so registro must come without blanks.
int LayoutTXT::posicao(QStringView registro, QStringView campo, int quantidade) const
{
    const Forma *f = forma(registro, quantidade);
    return f ? f->posicoes.value(maiusculasAscii(campo.trimmed()), 0) : 0;
}

// Normalises a version number to the "4.00" spelling and looks up its layout: "4" becomes "4.00",
// "3.1" becomes "3.10" and "04.0" becomes "4.00". versao may be null, and it is written only when
// a layout is found.
const LayoutTXT *LayoutTXT::daNumeroDeVersao(QStringView texto, QString *versao)
{
    // Digits, then at most one "." and digits: "4", "4.0", "4.00", "3.1".
    const QStringView t = texto.trimmed();
    // Cuts at the first point. A second one, as in "3.1.0", stays in the fraction and is refused
    // there because it is not a digit.
    const qsizetype ponto = t.indexOf(u'.');
    const QStringView inteira = ponto < 0 ? t : t.left(ponto);
    const QStringView fracao = ponto < 0 ? QStringView() : t.mid(ponto + 1);
    // Accepts ASCII digits only, unlike QChar::isDigit, which also takes digits of other scripts.
    // It is true for an empty text, so emptiness needs its own tests below.
    auto digitos = [](QStringView s) {
        for (QChar c : s)
            if (c < u'0' || c > u'9')
                return false;
        return true;
    };
    // Refuses ".5" for its missing whole part and "4." for a point with nothing after it, while
    // "4" passes because it has no point. The limit of three digits keeps toInt well within range.
    if (inteira.isEmpty() || inteira.size() > 3 || !digitos(inteira) || !digitos(fracao) || (ponto >= 0 && fracao.isEmpty()))
        return nullptr;
    // Pads on the right, as decimals require: "1" becomes "10" and an empty fraction "00". Longer
    // fractions are not cut here, so the next step can still look at the extra digits.
    QString centesimos = fracao.toString().leftJustified(2, u'0');
    // More than two decimals only as zeros ("4.000").
    if (centesimos.size() > 2) {
        // "4.000" continues as "00", while "3.105" is refused rather than rounded to a version it
        // does not name.
        for (QChar c : QStringView(centesimos).mid(2))
            if (c != u'0')
                return nullptr;
        centesimos.truncate(2);
    }
    // Going through a number removes leading zeros, so "004" becomes "4" and can match the exact
    // comparison in daVersao.
    const QString normal = QString::number(inteira.toInt()) + u'.' + centesimos;
    const LayoutTXT *l = daVersao(normal);
    // A well-formed number without a layout, such as "5.00", ends with a null result and leaves
    // the caller's text untouched.
    if (l && versao)
        *versao = normal;
    return l;
}

QString LayoutTXTDaVersao(QStringView versao)
{
    const LayoutTXT *l = LayoutTXT::daVersao(versao);
    return l ? l->linhas().join(u'\n') + u'\n' : QString();
}

// Finds a field in the text of one layout line, without any table, and counts as acrescentar does:
// for "Q04|CST" followed by the mark, CST is at 1. If a name is repeated, the first place is
// returned; 0 means that it is absent.
int PosicaoDoCampo(QStringView campo, QStringView linhaLayout)
{
    const QString procurado = maiusculasAscii(campo.trimmed());
    int pos = 0;
    bool primeiro = true;
    // Empty parts are kept by the split and counted, so an unnamed field between two bars does not
    // shift the ones after it.
    for (QStringView parte : linhaLayout.split(u'|')) {
        if (primeiro) { // the record id
            primeiro = false;
            continue;
        }
        ++pos;
        // The mark is optional, so lines with and without it are both understood. It must be
        // removed before the comparison, or no marked name would match. parte is a view held by
        // value, so chopping it leaves the line itself unchanged.
        if (parte.endsWith(u'\u00A8'))
            parte.chop(1);
        if (maiusculasAscii(parte) == procurado)
            return pos;
    }
    return 0;
}

} // namespace nfe
