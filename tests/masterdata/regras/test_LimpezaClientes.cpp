#include "masterdata/regras/LimpezaClientes.h"

#include <gtest/gtest.h>

namespace {

TEST(CpfAjustado, NumerosFicamMascaraPerdeOsSinais)
{
    const std::pair<const char *, const char *> casos[] = {
        {"123.456.789-09", "12345678909"}, // masked: its digits kept
        {"12.345.678/0001-95", "12345678000195"},
        {" 123 456 ", "123456"},
        {"12345678909", nullptr},           // digits stay, valid or not
        {"11111111111", nullptr},
        {"-5", nullptr},                    // a signed number stays
        {" 123 ", nullptr},                 // a number with blanks around it stays
        {"", "00000000000"},
        {"   ", "00000000000"},
        {"ABC", "00000000000"},
        {"123.ABC", "00000000000"},
        {"-", "00000000000"},
        {"00000000000", nullptr},
    };
    for (const auto &[cpf, esperado] : casos) {
        const std::optional<QString> r = cpfAjustado(QString::fromUtf8(cpf));
        if (esperado)
            EXPECT_EQ(r.value_or(QStringLiteral("<fica>")), QString::fromUtf8(esperado)) << cpf;
        else
            EXPECT_FALSE(r.has_value()) << cpf << " -> " << r->toStdString();
    }
}

} // namespace
