#include "platform/TextFolding.h"

namespace scenovo {

QString foldedText(const QString &text, const QLocale &locale)
{
    bool ascii = true;
    for (QChar c : text) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return locale.toLower(text);

    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString stripped;
    stripped.reserve(decomposed.size());
    for (QChar c : decomposed) {
        if (c.category() != QChar::Mark_NonSpacing)
            stripped.append(c);
    }
    return locale.toLower(stripped.normalized(QString::NormalizationForm_C));
}

} // namespace scenovo
