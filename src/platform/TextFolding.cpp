#include "platform/TextFolding.h"

namespace scenovo {

QString withoutDiacritics(const QString &text)
{
    bool ascii = true;
    for (QChar c : text) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return text;

    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString stripped;
    stripped.reserve(decomposed.size());
    for (QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            stripped.append(c);
    }
    return stripped.normalized(QString::NormalizationForm_C);
}

QString foldedText(const QString &text, const QLocale &locale)
{
    // Plain ASCII without a capital I lower-cases alike in every locale (only
    // Turkish and Azerbaijani treat I apart), so the locale's costly
    // lower-casing is left to the other texts.
    bool hasUpper = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x80 || u == u'I')
            return locale.toLower(withoutDiacritics(text));
        hasUpper = hasUpper || (u >= u'A' && u <= u'Z');
    }
    if (!hasUpper)
        return text;
    QString lower = text;
    for (QChar &c : lower) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(char16_t(c.unicode() + (u'a' - u'A')));
    }
    return lower;
}

} // namespace scenovo
