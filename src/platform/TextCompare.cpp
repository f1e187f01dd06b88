#include "platform/TextCompare.h"

#include <QHashFunctions>

namespace scenovo {

namespace {
// NFC of pure ASCII or Latin-1 precomposed text is the text itself; skip the
// allocation that normalized() makes for the common case.
bool isTriviallyNormalized(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() >= 0x0300)
            return false;
    }
    return true;
}

QString nfc(const QString &text)
{
    return isTriviallyNormalized(text) ? text : text.normalized(QString::NormalizationForm_C);
}
} // namespace

bool canonicallyEqual(const QString &a, const QString &b)
{
    if (a == b)
        return true;
    if (isTriviallyNormalized(a) && isTriviallyNormalized(b))
        return false;
    return nfc(a) == nfc(b);
}

bool canonicallyEqual(const QStringList &a, const QStringList &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (!canonicallyEqual(a.at(i), b.at(i)))
            return false;
    }
    return true;
}

size_t canonicalHash(const QString &text, size_t seed)
{
    return qHash(nfc(text), seed);
}

size_t canonicalHash(const QStringList &list, size_t seed)
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, list.size());
    for (const QString &s : list)
        seed = combine(seed, canonicalHash(s));
    return seed;
}

} // namespace scenovo
