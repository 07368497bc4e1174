#include "shell/regras/ValorDigitado.h"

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
    } else {
        // Without a comma, dots that mark off thousands are thousands (1.000 is a thousand,
        // 1.234.567 a million and more); a single other dot is the decimal point (1234.5, 0.500).
        static const QRegularExpression milhares(QStringLiteral("^[-+]?[1-9]\\d{0,2}(\\.\\d{3})+$"));
        if (milhares.match(t).hasMatch())
            t.remove(u'.');
    }
    return Decimal::deTexto(t);
}
