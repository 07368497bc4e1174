/*
 * Checks the arithmetic of an invoice item and its header, and the copying of a customer into the
 * header, without a database or a window. A calculation test fills an ItemNota with quantity,
 * price and rates, calcularItem writes the computed values into that same item, and totalizar then
 * sums finished items into a TotaisNota. The order counts: totalizar reads what calcularItem
 * stored, so an item has to be computed first. Amounts are given as decimal text and compared
 * exactly, so a difference of one cent fails.
 */
#include "nfe/regras/NotaEletronica.h"
#include "support/Decimais.h"

#include <gtest/gtest.h>

using namespace nfe;

namespace {

// The item: 2 x 10.00, IPI 10 %, ICMS 18 % over the whole value.
ItemNota itemExemplo(const char *st, const char *issqn = "0")
{
    ItemNota i;
    i.PRODUTO = QStringLiteral("00000001");
    i.QNT = dec("2");
    i.VL_UNT = dec("10");
    i.AL_IPI = dec("10");
    i.BC_ICMS = dec("100");
    i.AL_ICMS = dec("18");
    i.AL_ISSQN = dec(issqn);
    i.ST = QString::fromLatin1(st);
    return i;
}

} // namespace

// Item values and the header's totals ----------------------------------------------------------------

TEST(NotaEletronicaCalculo, ItemTaxesAndHeaderTotals)
{
    // The first row of fields feeds itemExemplo, the second is expected in the item, the third in
    // the header. For the first case: goods 2 x 10.00 = 20, IPI 10 % = 2, ICMS 18 % = 3.60, total
    // 20 + 2 = 22. The ICMS is not added to the total.
    struct Caso {
        const char *nome, *st, *issqn;
        const char *vlIpi, *vlIcms, *vlIssqn, *vlTotal;
        const char *bcIcms, *totIcms, *totIssqn, *bcIssqn, *totNota;
    };
    const Caso casos[] = {
        {"taxed in full", "000", "0", "2", "3.6", "0", "22", "20", "3.6", "0", "0", "22"},
        {"reduced base", "020", "0", "2", "3.6", "0", "22", "20", "3.6", "0", "0", "22"},
        {"exempt: no base, ICMS still added", "040", "0", "2", "3.6", "0", "22", "0", "3.6", "0", "0", "22"},
        {"with ISSQN", "000", "5", "2", "3.6", "1", "22", "20", "3.6", "1", "22", "22"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        ItemNota i = itemExemplo(c.st, c.issqn);
        calcularItem(i);
        EXPECT_EQ(i.VL_IPI, dec(c.vlIpi));
        EXPECT_EQ(i.VL_ICMS, dec(c.vlIcms));
        EXPECT_EQ(i.VL_ISSQN, dec(c.vlIssqn));
        EXPECT_EQ(i.VL_TOTAL, dec(c.vlTotal));
        const TotaisNota t = totalizar({i});
        EXPECT_EQ(t.BC_ICMS, dec(c.bcIcms));
        EXPECT_EQ(t.VL_ICMS, dec(c.totIcms));
        EXPECT_EQ(t.VL_IPI, dec("2"));
        EXPECT_EQ(t.VL_ISSQN, dec(c.totIssqn));
        // With ISSQN at 5 % the header's base is 22, the item total with its IPI, while the tax
        // itself is 5 % of the goods: 1. Without an ISSQN rate the base stays 0.
        EXPECT_EQ(t.BC_ISSQN, dec(c.bcIssqn));
        // Both totals are held against the same 22, so the products' total includes the IPI too.
        EXPECT_EQ(t.VL_TOTAL_PRODUTOS, dec(c.totNota));
        EXPECT_EQ(t.VL_TOTAL_NOTA, dec(c.totNota));
    }
}

TEST(NotaEletronicaCalculo, EachItemCountsToTheCentAsStored)
{
    // 3 x 0.3333 with IPI 5 %: the IPI 0.049995 is stored as 0.05, the total 0.9999 + 0.05 as 1.05,
    // in the item as in the header.
    ItemNota i;
    i.QNT = dec("3");
    i.VL_UNT = dec("0.3333");
    i.AL_IPI = dec("5");
    i.ST = QStringLiteral("000");
    i.BC_ICMS = dec("100");
    calcularItem(i);
    EXPECT_EQ(i.VL_IPI, dec("0.05"));
    EXPECT_EQ(i.VL_TOTAL, dec("1.05"));
    // The second argument is an item outside the list that counts as one more: 3 x 0.05 = 0.15 and
    // 3 x 1.05 = 3.15.
    const TotaisNota t = totalizar({i, i}, &i);
    EXPECT_EQ(t.VL_IPI, dec("0.15"));
    EXPECT_EQ(t.VL_TOTAL_NOTA, dec("3.15"));
    EXPECT_EQ(t.BC_ICMS, dec("3"));

    // 3 x 0.335: each item 1.005 is 1.01, and three of them 3.03 in the header.
    ItemNota m;
    m.QNT = dec("3");
    m.VL_UNT = dec("0.335");
    m.ST = QStringLiteral("040");
    calcularItem(m);
    EXPECT_EQ(m.VL_TOTAL, dec("1.01"));
    EXPECT_EQ(totalizar({m, m, m}).VL_TOTAL_NOTA, dec("3.03"));
    // Adding the exact 1.005 three times would give 3.015, which rounds to 3.02 and no longer
    // matches the sum of the printed items.
    EXPECT_EQ(totalizar({m, m, m}).VL_TOTAL_NOTA, m.VL_TOTAL + m.VL_TOTAL + m.VL_TOTAL);
}

// Each tax is computed exactly and rounded once: 0.33 x 46.0851 at 12 % over the whole value is
// 1.8249699..., 1.82 (rounding the goods to 15.2081 on the way gave 1.83); 20.51 x 62.2379 at 7 %
// is 89.354953, 89.35 (89.36 by way of 1276.4993 / 100).
TEST(NotaEletronicaCalculo, TaxesAreRoundedOnceToTheCent)
{
    // Inputs first, expected values second. The last case sets the three rates together, so a tax
    // that started from another one's rounded result would show.
    struct Caso {
        const char *nome, *qnt, *unt, *icms, *ipi, *issqn;
        const char *vlIcms, *vlIpi, *vlIssqn;
    };
    const Caso casos[] = {
        {"ICMS", "0.33", "46.0851", "12", "0", "0", "1.82", "0", "0"},
        {"IPI", "20.51", "62.2379", "0", "7", "0", "0", "89.35", "0"},
        {"ISSQN", "20.51", "62.2379", "0", "0", "7", "0", "0", "89.35"},
        {"all three", "20.51", "62.2379", "7", "7", "7", "89.35", "89.35", "89.35"},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        ItemNota i;
        i.ST = QStringLiteral("000");
        i.QNT = dec(c.qnt);
        i.VL_UNT = dec(c.unt);
        i.BC_ICMS = dec("100");
        i.AL_ICMS = dec(c.icms);
        i.AL_IPI = dec(c.ipi);
        i.AL_ISSQN = dec(c.issqn);
        calcularItem(i);
        EXPECT_EQ(i.VL_ICMS, dec(c.vlIcms));
        EXPECT_EQ(i.VL_IPI, dec(c.vlIpi));
        EXPECT_EQ(i.VL_ISSQN, dec(c.vlIssqn));
        const TotaisNota t = totalizar({i});
        EXPECT_EQ(t.VL_ICMS, dec(c.vlIcms));
        EXPECT_EQ(t.VL_IPI, dec(c.vlIpi));
        EXPECT_EQ(t.VL_ISSQN, dec(c.vlIssqn));
    }
    // The goods 15.208083 count 15.21 in the header, as the base of its ICMS.
    ItemNota i;
    i.ST = QStringLiteral("000");
    i.QNT = dec("0.33");
    i.VL_UNT = dec("46.0851");
    i.BC_ICMS = dec("100");
    calcularItem(i);
    EXPECT_EQ(totalizar({i}).BC_ICMS, dec("15.21"));
    EXPECT_EQ(totalizar({i}).VL_TOTAL_NOTA, dec("15.21"));
}

TEST(NotaEletronicaCalculo, ValueBeyondRangeBecomesZero)
{
    ItemNota i = itemExemplo("000");
    // The price itself can be held, but a thousand times it, 9 x 10^17, is out of range. The item
    // then holds zeros, and no exception reaches the caller.
    i.VL_UNT = Decimal::deInteiro(900'000'000'000'000);
    i.QNT = dec("1000");
    calcularItem(i);
    EXPECT_EQ(i.VL_IPI, Decimal());
    EXPECT_EQ(i.VL_TOTAL, Decimal());
}

TEST(NotaEletronicaCalculo, CustomerCopiedByPerson)
{
    // Carries both a CPF and a CNPJ, so the number that arrives in CPFCNPJ shows that PESSOA made
    // the choice.
    ClienteNota juridica{QStringLiteral("00000001"), QStringLiteral("LOJA SA"), QStringLiteral("RUA A, 1"),
                         QStringLiteral("FORTALEZA"), QStringLiteral("a@b.com"), QStringLiteral("JURIDICA"),
                         QStringLiteral("12345678901"), QStringLiteral("11222333000181"), QStringLiteral("06.123.456-7")};
    NotaEletronica n;
    copiarCliente(n, juridica);
    EXPECT_EQ(n.NOME_CLIENTE, QStringLiteral("LOJA SA"));
    EXPECT_EQ(n.CPFCNPJ, QStringLiteral("11222333000181"));
    EXPECT_EQ(n.IERG, QStringLiteral("06.123.456-7"));
    EXPECT_EQ(n.EMAIL_CLIENTE, QStringLiteral("a@b.com"));

    ClienteNota fisica = juridica;
    fisica.PESSOA = QStringLiteral("FISICA");
    NotaEletronica f;
    copiarCliente(f, fisica);
    EXPECT_EQ(f.CPFCNPJ, QStringLiteral("12345678901"));
    // The source still has an IE; a natural person's is not copied.
    EXPECT_TRUE(f.IERG.isEmpty());

    // A value wider than its column is left out; the rest is copied.
    ClienteNota largo = juridica;
    largo.NOME = QString(61, u'N');
    largo.IE = QString(16, u'9');
    NotaEletronica l;
    // Filled beforehand to show that a value left out does not clear its target: DIGITADO
    // survives, while the IE, not set before, stays empty.
    l.NOME_CLIENTE = QStringLiteral("DIGITADO");
    copiarCliente(l, largo);
    EXPECT_EQ(l.NOME_CLIENTE, QStringLiteral("DIGITADO"));
    EXPECT_EQ(l.ENDERECO, QStringLiteral("RUA A, 1"));
    EXPECT_EQ(l.CPFCNPJ, QStringLiteral("11222333000181"));
    EXPECT_TRUE(l.IERG.isEmpty());
}
