/*
 * Turns decimal amounts, document numbers and dates into Brazilian Portuguese text. Amounts are
 * first scaled to a whole count of their last decimal place and then split with integer
 * arithmetic. numeroBR does this for figures, and numeroBRAte, formatarN and formatarF trim or pad
 * what it returns. valorPorExtenso splits the amount into reais and centavos and words both
 * through inteiroPorExtenso, which cuts a number into groups of three digits and names them with
 * ate999. No function keeps state between calls; the word tables are only read.
 */
#include "platform/FormatoBR.h"

#include <QStringList>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

// Expects digits alone: a sign would be counted as a digit, so numeroBR adds it after grouping.
QString agruparMilhares(const QString &digitos)
{
    QString r;
    const int n = int(digitos.size());
    for (int i = 0; i < n; ++i) {
        // A dot goes in when the digits still to come are a multiple of three. For "1234567" that
        // is at i = 1 (six left) and i = 4 (three left); i > 0 keeps "123" from starting with a
        // dot.
        if (i > 0 && (n - i) % 3 == 0)
            r += u'.';
        r += digitos[i];
    }
    return r;
}

QString numeroBR(Decimal valor, int casas, bool milhar)
{
    const std::int64_t escalado = valor.escalado(casas, Arredondamento::MeioParaCima);
    // The sign is taken after rounding, so a small negative that rounds to zero prints without
    // "-".
    const bool negativo = escalado < 0;
    // Adding 1 before negating and again afterwards keeps the lowest 64-bit value from
    // overflowing, since its positive size does not fit in the signed type.
    const std::uint64_t absoluto = negativo ? std::uint64_t(-(escalado + 1)) + 1 : std::uint64_t(escalado);
    std::uint64_t potencia = 1;
    for (int i = 0; i < casas; ++i)
        potencia *= 10;
    QString inteiros = QString::number(absoluto / potencia);
    if (milhar)
        inteiros = agruparMilhares(inteiros);
    QString r = (negativo ? QStringLiteral("-") : QString()) + inteiros;
    // The remainder loses its leading zeros and must be padded back: 1234.05 at two places is
    // 123405, whose remainder 5 becomes "05".
    if (casas > 0)
        r += u',' + QString::number(absoluto % potencia).rightJustified(casas, u'0');
    return r;
}

QString numeroBRAte(Decimal valor, int casas)
{
    QString r = numeroBR(valor, std::max(casas, 2));
    // At most casas - 2 zeros are dropped, so two places always stay: with casas = 3, "5,710"
    // becomes "5,71" and "5,700" stops at "5,70".
    for (int sobra = casas - 2; sobra > 0 && r.endsWith(u'0'); --sobra)
        r.chop(1);
    return r;
}

QString comMascara(const QString &texto, TipoDocumento tipo)
{
    // Typed punctuation is dropped first, so a text that is already masked gets the same mask
    // again.
    QString d;
    for (const QChar c : texto)
        if (c.isDigit())
            d += c;
        else if (!QStringLiteral(" ()-./").contains(c))
            return texto.trimmed(); // letters or other marks: not a bare number
    // Eleven digits such as 11987654321 split into "11", the n.size() - 6 = 5 digits "98765", and
    // "4321". An empty result means the length fits no phone.
    const auto fone = [](const QString &n) {
        // Area code, then the number split before its last four digits.
        return n.size() == 10 || n.size() == 11
                   ? u'(' + n.left(2) + QStringLiteral(") ") + n.mid(2, n.size() - 6) + u'-' + n.right(4)
               : n.size() == 8 || n.size() == 9 ? n.left(n.size() - 4) + u'-' + n.right(4)
                                                : QString();
    };
    QString r;
    switch (tipo) {
    case TipoDocumento::Fone: r = fone(d); break;
    case TipoDocumento::Cep:
        if (d.size() == 8)
            r = d.left(5) + u'-' + d.mid(5);
        break;
    case TipoDocumento::Cpf:
    case TipoDocumento::Cnpj:
    case TipoDocumento::CpfOuCnpj:
        // The length decides between the two masks, and the type only rules one out; CpfOuCnpj
        // accepts both 11 and 14 digits.
        if (d.size() == 11 && tipo != TipoDocumento::Cnpj)
            r = d.left(3) + u'.' + d.mid(3, 3) + u'.' + d.mid(6, 3) + u'-' + d.mid(9);
        else if (d.size() == 14 && tipo != TipoDocumento::Cpf)
            r = d.left(2) + u'.' + d.mid(2, 3) + u'.' + d.mid(5, 3) + u'/' + d.mid(8, 4) + u'-' + d.mid(12);
        break;
    }
    return r.isEmpty() ? texto.trimmed() : r;
}

namespace {

// Indexed by the value itself up to 19, because the words below twenty are not built from tens and
// units.
const std::array<const char *, 20> Unidades = {
    "zero", "um", "dois", "três", "quatro", "cinco", "seis", "sete", "oito", "nove", "dez", "onze",
    "doze", "treze", "quatorze", "quinze", "dezesseis", "dezessete", "dezoito", "dezenove"};
// Indexed by the tens digit. The first two entries stay empty because ate999 takes anything below
// 20 from Unidades.
const std::array<const char *, 10> Dezenas = {"", "", "vinte", "trinta", "quarenta", "cinquenta",
                                              "sessenta", "setenta", "oitenta", "noventa"};
// Indexed by the hundreds digit. "cento" serves 101 to 199, as ate999 handles exactly 100 as "cem"
// beforehand.
const std::array<const char *, 10> Centenas = {"", "cento", "duzentos", "trezentos", "quatrocentos",
                                               "quinhentos", "seiscentos", "setecentos", "oitocentos",
                                               "novecentos"};

// 1 to 999.
QString ate999(int n)
{
    if (n == 100)
        return QStringLiteral("cem");
    // Hundreds, tens and units are collected only when present and joined by "e": 345 gives
    // "trezentos e quarenta e cinco", 305 gives "trezentos e cinco".
    QStringList partes;
    if (n >= 100)
        partes << QString::fromUtf8(Centenas[size_t(n / 100)]);
    const int resto = n % 100;
    if (resto >= 20) {
        partes << QString::fromUtf8(Dezenas[size_t(resto / 10)]);
        if (resto % 10)
            partes << QString::fromUtf8(Unidades[size_t(resto % 10)]);
    } else if (resto > 0) {
        partes << QString::fromUtf8(Unidades[size_t(resto)]);
    }
    return partes.join(QStringLiteral(" e "));
}

// The name of a three-digit group, found in Escalas by the group's position counted from the
// right, starting at 0.
struct Escala {
    const char *singular;
    const char *plural;
};
// Thousands, millions, billions, trillions.
const std::array<Escala, 5> Escalas = {{{"", ""}, {"mil", "mil"}, {"milhão", "milhões"},
                                        {"bilhão", "bilhões"}, {"trilhão", "trilhões"}}};

// A whole number of units in words ("mil e quinhentos", "dois milhões trezentos mil").
QString inteiroPorExtenso(std::uint64_t n)
{
    if (n == 0)
        return QString::fromUtf8(Unidades[0]);
    // Groups of three digits, lowest first: 1234 is stored as 234, 1. The index of a group is
    // therefore its scale.
    std::vector<int> grupos;
    while (n > 0) {
        grupos.push_back(int(n % 1000));
        n /= 1000;
    }
    QStringList partes;
    int ultimo = -1; // the lowest group that is said
    for (int i = int(grupos.size()) - 1; i >= 0; --i) {
        const int g = grupos[size_t(i)];
        // An empty group is not named at all: 1000100 has the groups 100, 0, 1 and reads "um
        // milhão e cem".
        if (g == 0)
            continue;
        QString texto;
        if (i == 0)
            texto = ate999(g);
        else if (i == 1)
            texto = g == 1 ? QStringLiteral("mil") : ate999(g) + QStringLiteral(" mil");
        else
            texto = ate999(g) + u' ' +
                    QString::fromUtf8(g == 1 ? Escalas[size_t(i)].singular : Escalas[size_t(i)].plural);
        partes << texto;
        ultimo = i;
    }
    // The last group joins with "e" when it is below a hundred or a round hundred
    // ("mil e cem", "mil e vinte"), otherwise the groups simply follow each other.
    QString r;
    for (int k = 0; k < partes.size(); ++k) {
        if (k > 0) {
            const bool ultimaParte = k == partes.size() - 1;
            // The joining rule looks at the group's number rather than its words: 1500 ends in 500
            // and gives "mil e quinhentos", 1234 ends in 234 and gives "mil duzentos e trinta e
            // quatro".
            const int g = grupos[size_t(ultimo)];
            r += (ultimaParte && (g < 100 || g % 100 == 0)) ? QStringLiteral(" e ") : QStringLiteral(" ");
        }
        r += partes[k];
    }
    return r;
}

} // namespace

QString formatarN(Decimal valor, int largura, int casas)
{
    // The sign and the separators count towards the width: 1234.56 in 15 columns is seven spaces
    // and "1.234,56".
    return numeroBR(valor, casas, true).rightJustified(largura, u' ');
}

QString formatarF(Decimal valor, int largura, int casas)
{
    return numeroBR(valor, casas, false).rightJustified(largura, u' ');
}

QString dataLongaBR(const QDate &data)
{
    static const char *dias[] = {"segunda-feira", "terça-feira", "quarta-feira", "quinta-feira",
                                 "sexta-feira", "sábado", "domingo"};
    static const char *meses[] = {"janeiro", "fevereiro", "março", "abril", "maio", "junho", "julho",
                                  "agosto", "setembro", "outubro", "novembro", "dezembro"};
    // An invalid date has day of week 0, which would index before the table, so it returns an
    // empty text first.
    if (!data.isValid())
        return {};
    // QDate counts weekdays from Monday = 1 and months from January = 1, hence the table order and
    // the - 1.
    return QString::fromUtf8(dias[data.dayOfWeek() - 1]) + QStringLiteral(", ") +
           QString::number(data.day()).rightJustified(2, u'0') + QStringLiteral(" de ") +
           QString::fromUtf8(meses[data.month() - 1]) + QStringLiteral(" de ") + QString::number(data.year());
}

QString valorPorExtenso(Decimal valor)
{
    std::int64_t centavosTotal = valor.escalado(2, Arredondamento::MeioParaCima);
    if (centavosTotal < 0)
        centavosTotal = -centavosTotal;
    // 1234.10 becomes 123410 centavos, that is 1234 reais and 10 centavos.
    const std::uint64_t reais = std::uint64_t(centavosTotal / 100);
    const int centavos = int(centavosTotal % 100);

    QString r;
    // Zero reais are not said when there are centavos: 0.50 is "cinquenta centavos".
    if (reais > 0) {
        r = inteiroPorExtenso(reais);
        // "um milhão de reais", "dois bilhões de reais": a round million takes "de".
        const bool redondoMilhao = reais >= 1000000 && reais % 1000000 == 0;
        r += redondoMilhao ? QStringLiteral(" de ") : QStringLiteral(" ");
        r += reais == 1 ? QStringLiteral("real") : QStringLiteral("reais");
    }
    if (centavos > 0) {
        if (!r.isEmpty())
            r += QStringLiteral(" e ");
        r += inteiroPorExtenso(std::uint64_t(centavos)) +
             (centavos == 1 ? QStringLiteral(" centavo") : QStringLiteral(" centavos"));
    }
    // Reached when both parts are zero, also for an amount that rounded down to nothing.
    if (r.isEmpty())
        r = QStringLiteral("zero reais");
    return r;
}
