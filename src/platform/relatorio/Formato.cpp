/*
 * Turns variant values into Brazilian display text under Delphi-style masks. formatarValor is the
 * general entry: it tests the document masks first, then chooses by the variant's stored type.
 * Numbers pass through valorDecimal to formatarNumero, while date and time masks are rewritten for
 * Qt by converterMascaraData. Null variants and invalid dates give empty text. dataPorExtenso
 * stands apart, with a fixed pattern and locale.
 */
#include "platform/relatorio/Formato.h"

#include "platform/FormatoBR.h"

#include <QLocale>
#include <QTime>

#include <utility>

namespace rel {

namespace {

bool ehMarcador(QChar c) { return c == u'#' || c == u'0' || c == u',' || c == u'.'; }

QString converterMascaraData(QString m)
{
    // Delphi's "mm" is the month in dates and "nn" the minutes; Qt wants MM and mm.
    const bool temHora = m.contains(u'h', Qt::CaseInsensitive);
    QString r;
    for (int i = 0; i < m.size(); ++i) {
        const QChar c = m[i];
        // Takes the whole run of m's at once, so one decision covers it: "dd/mm/yyyy hh:mm"
        // becomes "dd/MM/yyyy hh:mm", because only the second run follows a colon in a mask that
        // has an hour.
        if (c == u'm' || c == u'M') {
            int j = i;
            while (j < m.size() && (m[j] == u'm' || m[j] == u'M'))
                ++j;
            const int n = j - i;
            // "mm" right after an hour is the minutes
            const bool minutos = temHora && i > 0 && (m[i - 1] == u':');
            r += QString(n, minutos ? u'm' : u'M');
            i = j - 1;
        } else if (c == u'n') {
            r += u'm';
        } else {
            r += c;
        }
    }
    return r;
}

} // namespace

QString formatarNumero(Decimal valor, const QString &mascara)
{
    if (mascara.isEmpty()) {
        QString t = valor.texto(Decimal::Casas, u',');
        // The comma stops this loop, so 100 loses its decimal zeros but keeps those of the integer
        // part.
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(u','))
            t.chop(1);
        return t;
    }
    int ini = 0;
    while (ini < mascara.size() && !(mascara[ini] == u'#' || mascara[ini] == u'0'))
        ++ini;
    // Without a # or 0 the mask is plain text and comes back as it is, without the value.
    if (ini == mascara.size())
        return mascara;
    int fim = ini;
    while (fim < mascara.size() && ehMarcador(mascara[fim]))
        ++fim;
    const QString prefixo = mascara.left(ini);
    const QString sufixo = mascara.mid(fim);
    const QString numero = mascara.mid(ini, fim - ini);

    // In the mask the point marks the decimals and the comma asks for thousands grouping; the
    // output uses a comma for decimals. "R$ #,##0.00" splits into prefix "R$ ", integer part
    // "#,##0" and decimal part "00".
    const int ponto = numero.indexOf(u'.');
    const QString parteInteira = ponto < 0 ? numero : numero.left(ponto);
    const QString parteDecimal = ponto < 0 ? QString() : numero.mid(ponto + 1);
    const bool milhar = parteInteira.contains(u',');
    const int minimoInteiros = parteInteira.count(u'0');
    const int casas = int(parteDecimal.count(u'0') + parteDecimal.count(u'#'));
    const int casasObrigatorias = int(parteDecimal.count(u'0'));

    const Decimal arred = valor.arredondado(std::min(casas, Decimal::Casas));
    // The sign comes from the rounded value, and the digits are then taken without it so that it
    // can go before the prefix, as in "-R$ 5,00".
    const bool negativo = arred.negativo();
    QString texto = (negativo ? -arred : arred).texto(std::min(casas, Decimal::Casas));
    QString inteiros = casas > 0 ? texto.section(u'.', 0, 0) : texto;
    QString decimais = casas > 0 ? texto.section(u'.', 1, 1) : QString();
    // A mask may ask for more places than Decimal holds; zeros fill the rest.
    while (decimais.size() < casas)
        decimais += u'0';
    // Only places marked # may vanish: under "0.0#", 1.50 gives "1,5" and 1.00 gives "1,0".
    while (decimais.size() > casasObrigatorias && decimais.endsWith(u'0'))
        decimais.chop(1);
    // With no 0 before the point, a zero integer part is dropped: 0.5 under "#.00" gives ",50".
    if (inteiros == QLatin1String("0") && minimoInteiros == 0)
        inteiros.clear();
    while (inteiros.size() < minimoInteiros)
        inteiros.prepend(u'0');
    if (milhar)
        inteiros = agruparMilhares(inteiros);
    QString r = inteiros;
    if (!decimais.isEmpty())
        r += u',' + decimais;
    // Zero under "#" or "#.##" has lost all its digits by now, so one is put back.
    if (r.isEmpty())
        r = QStringLiteral("0");
    return (negativo ? QStringLiteral("-") : QString()) + prefixo + r + sufixo;
}

QString formatarData(const QDate &data, const QString &mascara)
{
    if (!data.isValid())
        return {};
    return data.toString(converterMascaraData(mascara.isEmpty() ? QStringLiteral("dd/mm/yyyy") : mascara));
}

std::optional<Decimal> valorDecimal(const QVariant &valor)
{
    if (!valor.isValid() || valor.isNull())
        return std::nullopt;
    // Needs the exact stored type; other numeric types go through the switch.
    if (valor.canConvert<Decimal>() && valor.metaType() == QMetaType::fromType<Decimal>())
        return valor.value<Decimal>();
    switch (valor.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Long:
        return Decimal::deInteiro(valor.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return Decimal::deDouble(valor.toDouble());
    case QMetaType::QString:
        return Decimal::deTexto(valor.toString().trimmed().replace(u',', u'.'));
    default:
        return std::nullopt;
    }
}

QString formatarValor(const QVariant &valor, const QString &mascara)
{
    if (!valor.isValid() || valor.isNull())
        return {};
    static const std::pair<const QString *, TipoDocumento> documentos[] = {
        {&MascaraFone, TipoDocumento::Fone}, {&MascaraCep, TipoDocumento::Cep}, {&MascaraCpf, TipoDocumento::Cpf},
        {&MascaraCnpj, TipoDocumento::Cnpj}, {&MascaraCpfCnpj, TipoDocumento::CpfOuCnpj}};
    // Runs before the type switch, since these masks format the value's text whatever its type.
    for (const auto &[nome, tipo] : documentos)
        if (mascara == *nome)
            return comMascara(valor.toString(), tipo);
    switch (valor.metaType().id()) {
    case QMetaType::QDate:
        return formatarData(valor.toDate(), mascara);
    case QMetaType::QTime:
        return valor.toTime().toString(
            mascara.isEmpty() ? QStringLiteral("hh:mm:ss") : converterMascaraData(mascara));
    case QMetaType::QDateTime:
        return valor.toDateTime().toString(converterMascaraData(
            mascara.isEmpty() ? QStringLiteral("dd/mm/yyyy hh:mm:ss") : mascara));
    case QMetaType::QString:
        if (mascara.isEmpty())
            return valor.toString();
        // Text that yields a number follows the numeric mask; otherwise it goes out unchanged.
        if (auto d = valorDecimal(valor))
            return formatarNumero(*d, mascara);
        return valor.toString();
    case QMetaType::QByteArray:
        return QString::fromUtf8(valor.toByteArray());
    default:
        break;
    }
    if (auto d = valorDecimal(valor))
        return formatarNumero(*d, mascara);
    return valor.toString();
}

QString dataPorExtenso(const QDate &data)
{
    static const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    // The quotes keep Qt from reading the d of "de" as the day. 5 March 2024 gives "terça-feira, 5
    // de março de 2024", whatever the system locale.
    return br.toString(data, QStringLiteral("dddd, d 'de' MMMM 'de' yyyy"));
}

} // namespace rel
