/*
 * Checks the note's data model by itself, with no component and no reader involved: starting
 * values, lists that own their items, and plain copies. Lists create an item with `New()`, which
 * hands back a pointer to it, and the tests write through that pointer and read by index.
 */
#include "nfe/regras/NFe.h"

#include <gtest/gtest.h>

using namespace nfe;

TEST(NFeModelo, DocumentoNovoTemOsPadroes)
{
    TNFe n;
    // The bare model starts at 2.00; a note added through the component gets its version from the
    // configuration instead.
    EXPECT_DOUBLE_EQ(n.infNFe.versao(), 2.00);
    EXPECT_EQ(n.Emit.enderEmit.xPais, QStringLiteral("BRASIL"));
    EXPECT_EQ(n.Emit.enderEmit.cPais, 1058);
    EXPECT_EQ(n.Dest.enderDest.xPais, QStringLiteral("BRASIL"));
    EXPECT_EQ(n.Dest.enderDest.cPais, 1058);
    EXPECT_EQ(n.Emit.CRT, crtRegimeNormal);
    // Unlike the issuer's and recipient's addresses, this one starts without a country.
    EXPECT_EQ(n.Retirada.cPais, 0);
    EXPECT_EQ(n.Det.Count(), 0);
    EXPECT_EQ(n.pag.Count(), 0);
    EXPECT_EQ(n.autXML.Count(), 0);
    EXPECT_EQ(n.Ide.NFref.Count(), 0);
    EXPECT_EQ(n.Transp.Vol.Count(), 0);
    EXPECT_EQ(n.Cobr.Dup.Count(), 0);
    EXPECT_TRUE(n.Ide.dEmi.isNull());
    EXPECT_EQ(n.Total.ICMSTot.vNF, Decimal());

    auto *item = n.Det.New();
    EXPECT_EQ(item->Prod.indEscala, iesNenhum);
    EXPECT_EQ(item->Imposto.ICMS.CST, cst00);
    EXPECT_EQ(item->Prod.DI.Count(), 0);
    EXPECT_EQ(n.pag.New()->indPag, ipgNenhum);
}

TEST(NFeModelo, VersaoSoValeQuandoPositiva)
{
    TInfNFe i;
    i.setVersao(4.00);
    EXPECT_DOUBLE_EQ(i.versao(), 4.00);
    // A value that isn't positive makes `versao()` give 2.00 again, not the 4.00 set before it.
    i.setVersao(-1);
    EXPECT_DOUBLE_EQ(i.versao(), 2.00);
}

TEST(NFeModelo, ListaMantemOsPonteirosEClearLiberaTudo)
{
    TNFe n;
    auto *primeiro = n.Det.New();
    primeiro->Prod.cProd = QStringLiteral("1");
    primeiro->Prod.DI.New()->adi.New()->nAdicao = 3;
    for (int i = 0; i < 1000; ++i)
        n.Det.New();
    EXPECT_EQ(primeiro, &n.Det[0]); // growing the list keeps the pointers handed out
    EXPECT_EQ(n.Det[0].Prod.DI[0].adi[0].nAdicao, 3);
    EXPECT_EQ(n.Det.Count(), 1001);
    n.Det.Clear();
    EXPECT_EQ(n.Det.Count(), 0);
    // `primeiro` pointed into the cleared list and must not be used from here on.
    EXPECT_THROW(n.Det[0], std::out_of_range);
}

TEST(NFeModelo, AssinaturaCopiaOsQuatroTextos)
{
    TSignature a;
    a.URI = QStringLiteral("#NFe1");
    a.DigestValue = QStringLiteral("d");
    a.SignatureValue = QStringLiteral("s");
    a.X509Certificate = QStringLiteral("x");
    TSignature b;
    b = a;
    EXPECT_EQ(b.URI, a.URI);
    EXPECT_EQ(b.DigestValue, a.DigestValue);
    EXPECT_EQ(b.SignatureValue, a.SignatureValue);
    EXPECT_EQ(b.X509Certificate, a.X509Certificate);
}

TEST(NFeModelo, TrocoFicaNaListaDePagamentos)
{
    TpagCollection p;
    p.vTroco = Decimal::deInteiro(5);
    p.New();
    p.Clear();
    // The change of 5 belongs to the list and not to a payment, so it outlives `Clear()`.
    EXPECT_EQ(p.Count(), 0);
    EXPECT_EQ(p.vTroco, Decimal::deInteiro(5));
}
