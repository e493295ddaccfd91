/*
 * Rewrites carriage returns as line feeds, pairs first, so "a\r\nb" gets one break, not two.
 */
#include "display_text.h"

QString displayText(const QString& text)
{
    if (!text.contains(QLatin1Char('\r')))
        return text;
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}
