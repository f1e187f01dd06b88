/*
 * Makes text safe to place inside a JSON document, in one pass that copies each UTF-16 unit or
 * replaces it with its escape.
 */
#include "remote/JsonText.h"

namespace scenovo {

QString jsonEscaped(QStringView text)
{
    QString escaped;
    escaped.reserve(text.size() + 8);
    // Surrogate halves lie far above 0x20, so a pair passes through intact.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'\\':
            escaped += QLatin1String("\\\\");
            break;
        case u'"':
            escaped += QLatin1String("\\\"");
            break;
        case u'\n':
            escaped += QLatin1String("\\n");
            break;
        case u'\r':
            escaped += QLatin1String("\\r");
            break;
        case u'\t':
            escaped += QLatin1String("\\t");
            break;
        default:
            if (u < 0x20)
                escaped += QString::asprintf("\\u%04x", unsigned(u));
            else
                escaped += c;
        }
    }
    return escaped;
}

QString jsonString(QStringView text)
{
    return u'"' + jsonEscaped(text) + u'"';
}

} // namespace scenovo
