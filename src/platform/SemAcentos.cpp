/*
 * Turns text into ASCII one UTF-16 unit at a time, by a fixed table first and by Unicode
 * decomposition for the rest.
 */
#include "platform/SemAcentos.h"

QString textoSemAcentos(const QString &texto)
{
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto) {
        if (c.unicode() < 128) {
            r += c;
            continue;
        }
        // None of these has a canonical decomposition, so the step below would make each a
        // question mark.
        switch (c.unicode()) {
        case 0x00AA: r += u'a'; continue; // ª
        case 0x00BA: r += u'o'; continue; // º
        case 0x00B0: r += u'o'; continue; // °
        case 0x00A0: r += u' '; continue;
        case 0x00C6: r += QStringLiteral("AE"); continue;
        case 0x00E6: r += QStringLiteral("ae"); continue;
        case 0x00DF: r += QStringLiteral("ss"); continue;
        case 0x2013:
        case 0x2014: r += u'-'; continue;
        case 0x2018:
        case 0x2019: r += u'\''; continue;
        case 0x201C:
        case 0x201D: r += u'"'; continue;
        default: break;
        }
        // ç splits into c and a combining cedilla, and only the c is kept.
        const QString decomposto = QString(c).normalized(QString::NormalizationForm_D);
        QString base;
        for (const QChar d : decomposto)
            if (d.category() != QChar::Mark_NonSpacing && d.unicode() < 128)
                base += d;
        r += base.isEmpty() ? QStringLiteral("?") : base;
    }
    return r;
}
