/*
 * Reads a typed amount with a decimal comma, so 1.234,50 becomes 1234.50; a text without a comma
 * is only trimmed before conversion.
 */
#include "shell/ValorDigitado.h"

#include <QRegularExpression>

std::optional<Decimal> valorDigitado(const QString &texto)
{
    QString t = texto.trimmed();
    if (t.contains(u',')) {
        // Thousands dots only in their places: 1.234,50 yes, 12.34,5 no.
        static const QRegularExpression milhar(QStringLiteral("^[-+]?\\d{1,3}(\\.\\d{3})+,\\d*$"));
        if (t.contains(u'.')) {
            if (!milhar.match(t).hasMatch())
                return std::nullopt;
            t.remove(u'.');
        }
        t.replace(u',', u'.');
    }
    return Decimal::deTexto(t);
}
