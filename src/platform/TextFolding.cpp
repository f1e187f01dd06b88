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
    return locale.toLower(withoutDiacritics(text));
}

} // namespace scenovo
