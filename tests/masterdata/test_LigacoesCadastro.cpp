#include "masterdata/LigacoesCadastro.h"

#include <QLineEdit>

#include <gtest/gtest.h>

// What a register's decimal and date fields give back to the save, as typed by a person.
TEST(LigacoesCadastro, DecimalDevolveOQueFoiDigitado)
{
    QLineEdit e;
    LigacaoDecimal valor(QStringLiteral("RENDA"), &e, 2, QStringLiteral("R$ "));
    valor.mostrar(QVariant::fromValue(*Decimal::deTexto(QStringLiteral("2.125"))));
    EXPECT_EQ(e.text(), QStringLiteral("R$ 2,13"));
    // Shown and not retyped: the value read, with its third place.
    EXPECT_EQ(valor.valor().value<Decimal>(), *Decimal::deTexto(QStringLiteral("2.125")));

    struct Caso { const char *digitado; QVariant esperado; } casos[] = {
        {"R$ 1.234,50", QVariant::fromValue(*Decimal::deTexto(QStringLiteral("1234.50")))},
        {"19,99", QVariant::fromValue(*Decimal::deTexto(QStringLiteral("19.99")))},
        {"0.1", QVariant::fromValue(*Decimal::deTexto(QStringLiteral("0.1")))},
        {"  ", QVariant()},
        {"abc", QVariant(QStringLiteral("abc"))}, // no number: handed on for the checks to refuse
    };
    for (const Caso &c : casos) {
        e.setText(QString::fromUtf8(c.digitado));
        const QVariant v = valor.valor();
        if (!c.esperado.isValid())
            EXPECT_FALSE(v.isValid()) << c.digitado;
        else if (c.esperado.metaType() == QMetaType::fromType<Decimal>())
            EXPECT_EQ(v.value<Decimal>(), c.esperado.value<Decimal>()) << c.digitado;
        else
            EXPECT_EQ(v.toString(), c.esperado.toString()) << c.digitado;
    }
}

TEST(LigacoesCadastro, DataInvalidaNaoViraNula)
{
    QLineEdit e;
    LigacaoData data(QStringLiteral("NASC"), &e);
    data.mostrar(QDate(2024, 2, 29));
    EXPECT_EQ(data.valor().toDate(), QDate(2024, 2, 29));
    e.setText(QStringLiteral("31/02/2024"));
    EXPECT_EQ(data.valor().toString(), QStringLiteral("31/02/2024")); // refused by the save, never stored as no date
    e.clear();
    EXPECT_FALSE(data.valor().isValid());
}
