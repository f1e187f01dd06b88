#include "rider/RiderSearch.h"

#include <QChar>

#include <algorithm>
#include <array>
#include <bitset>
#include <memory>

namespace scenovo {

namespace {

// Case and diacritic folding of single UTF-16 code units, so that a hit in the
// folded copy maps straight back to positions in the original text. Combining
// marks fold to nothing; a precomposed letter folds to its base letter.
struct UnitFolds
{
    std::array<char16_t, 0x10000> folded{};
    std::bitset<0x10000> dropped;
};

bool isCombiningMark(char32_t c)
{
    return QChar::category(c) == QChar::Mark_NonSpacing;
}

char32_t baseLetter(char32_t c)
{
    // Follow canonical decompositions only while they are a letter plus marks;
    // a Hangul syllable, say, is not a letter with an accent.
    for (int depth = 0; depth < 8 && QChar::decompositionTag(c) == QChar::Canonical; ++depth) {
        const QString parts = QChar::decomposition(c);
        if (parts.isEmpty() || parts.at(0).isSurrogate())
            break;
        bool restAreMarks = true;
        for (qsizetype i = 1; i < parts.size(); ++i)
            restAreMarks = restAreMarks && !parts.at(i).isSurrogate() && isCombiningMark(parts.at(i).unicode());
        if (!restAreMarks || parts.at(0).unicode() == c)
            break;
        c = parts.at(0).unicode();
    }
    return c;
}

std::unique_ptr<UnitFolds> buildUnitFolds()
{
    auto table = std::make_unique<UnitFolds>();
    for (char32_t c = 0; c < 0x10000; ++c) {
        char16_t folded = char16_t(c);
        if (c < 0x80) {
            if (c >= u'A' && c <= u'Z')
                folded = char16_t(c - u'A' + u'a');
        } else if (!QChar::isSurrogate(c)) {
            if (isCombiningMark(c)) {
                table->dropped.set(c);
            } else {
                const char32_t caseFolded = QChar::toCaseFolded(baseLetter(c));
                if (caseFolded <= 0xFFFF)
                    folded = char16_t(caseFolded);
            }
        }
        table->folded[c] = folded;
    }
    return table;
}

const UnitFolds &unitFolds()
{
    static const std::unique_ptr<UnitFolds> table = buildUnitFolds();
    return *table;
}

// Folds a keyword like a searched text; a keyword that is already folded is not copied.
QStringView foldedKeyword(QStringView keyword, QString &storage)
{
    const UnitFolds &folds = unitFolds();
    qsizetype i = 0;
    while (i < keyword.size()) {
        const char16_t c = keyword.at(i).unicode();
        if (folds.dropped.test(c) || folds.folded[c] != c)
            break;
        ++i;
    }
    if (i == keyword.size())
        return keyword;
    storage = keyword.first(i).toString();
    for (; i < keyword.size(); ++i) {
        const char16_t c = keyword.at(i).unicode();
        if (!folds.dropped.test(c))
            storage.append(QChar(folds.folded[c]));
    }
    return storage;
}

} // namespace

KeywordSearchText::KeywordSearchText(QStringView text)
    : m_text(text)
{
    const UnitFolds &folds = unitFolds();
    const qsizetype length = text.size();
    qsizetype i = 0;
    while (i < length) {
        const char16_t c = text.at(i).unicode();
        if (folds.dropped.test(c) || folds.folded[c] != c)
            break;
        ++i;
    }
    if (i == length) {
        m_folded = text;
        return;
    }
    m_foldedStorage.reserve(length);
    m_origin.reserve(size_t(length));
    m_foldedStorage.append(text.first(i));
    for (qsizetype j = 0; j < i; ++j)
        m_origin.push_back(j);
    for (; i < length; ++i) {
        const char16_t c = text.at(i).unicode();
        if (folds.dropped.test(c))
            continue;
        m_foldedStorage.append(QChar(folds.folded[c]));
        m_origin.push_back(i);
    }
    m_folded = m_foldedStorage;
}

qsizetype KeywordSearchText::foldedPosition(qsizetype position) const
{
    if (m_origin.empty())
        return position;
    return qsizetype(std::lower_bound(m_origin.begin(), m_origin.end(), position) - m_origin.begin());
}

qsizetype KeywordSearchText::textPosition(qsizetype position) const
{
    if (m_origin.empty())
        return position;
    // The end of the folded copy, or a hit ending just before marks that fold
    // to nothing, maps past those marks.
    return position < qsizetype(m_origin.size()) ? m_origin[size_t(position)] : m_text.size();
}

std::optional<KeywordHit> KeywordSearchText::find(QStringView keyword, qsizetype from) const
{
    QString storage;
    const QStringView key = foldedKeyword(keyword, storage);
    if (key.isEmpty() || from < 0 || from >= m_text.size())
        return std::nullopt;
    const qsizetype start = m_folded.indexOf(key, foldedPosition(from));
    if (start < 0)
        return std::nullopt;
    return KeywordHit{textPosition(start), textPosition(start + key.size())};
}

bool KeywordSearchText::contains(QStringView keyword) const
{
    return find(keyword).has_value();
}

bool KeywordSearchText::containsAny(const QStringList &keywords) const
{
    return std::any_of(keywords.begin(), keywords.end(), [this](const QString &k) { return contains(k); });
}

bool containsKeyword(QStringView text, QStringView keyword)
{
    return KeywordSearchText(text).contains(keyword);
}

bool containsAnyKeyword(QStringView text, const QStringList &keywords)
{
    return KeywordSearchText(text).containsAny(keywords);
}

bool visitKeywordWindows(QStringView text, const QStringList &keywords, qsizetype width,
                         const std::function<bool(QStringView window)> &visit)
{
    if (text.isEmpty())
        return false;
    const KeywordSearchText search(text);
    const qsizetype length = text.size();
    for (const QString &keyword : keywords) {
        qsizetype from = 0;
        while (from < length) {
            const std::optional<KeywordHit> hit = search.find(keyword, from);
            if (!hit)
                break;
            const qsizetype first = std::max<qsizetype>(0, hit->start - width);
            const qsizetype last = std::min(hit->end + width, length);
            if (visit(text.sliced(first, last - first)))
                return true;
            from = hit->end;
        }
    }
    return false;
}

QList<QStringView> keywordWindows(QStringView text, const QStringList &keywords, qsizetype width)
{
    QList<QStringView> windows;
    visitKeywordWindows(text, keywords, width, [&windows](QStringView window) {
        windows.append(window);
        return false;
    });
    return windows;
}

const QStringList &negationPhrases()
{
    static const QStringList phrases = {
        QStringLiteral("not required"),
        QStringLiteral("not needed"),
        QStringLiteral("not provided"),
        QStringLiteral("not accepted"),
        QStringLiteral("not available"),
        QStringLiteral("no need"),
        QStringLiteral("no requirement"),
        QStringLiteral("without"),
        QStringLiteral("do not use"),
        QStringLiteral("don't use"),
        QStringLiteral("must not"),
        QStringLiteral("ne sera pas"),
        QStringLiteral("n'est pas"),
        QStringLiteral("n\u2019est pas"),
        QStringLiteral("non requis"),
        QStringLiteral("non demand"),
        QStringLiteral("non demande"),
        QStringLiteral("non demand\u00E9"),
        QStringLiteral("non necessaire"),
        QStringLiteral("non n\u00E9cessaire"),
        QStringLiteral("sans "),
        QStringLiteral("aucun besoin"),
        QStringLiteral("pas besoin"),
        QStringLiteral("ne pas utiliser"),
        QStringLiteral("refuse"),
        QStringLiteral("refus\u00E9"),
        QStringLiteral("interdit"),
    };
    return phrases;
}

bool isNegated(QStringView text)
{
    return containsAnyKeyword(text, negationPhrases());
}

bool isMentioned(const QStringList &keywords, QStringView text)
{
    return visitKeywordWindows(text, keywords, mentionWindowWidth, [](QStringView window) { return !isNegated(window); });
}

QRegularExpression riderPattern(const QString &pattern)
{
    QRegularExpression expression(pattern, QRegularExpression::CaseInsensitiveOption
                                               | QRegularExpression::UseUnicodePropertiesOption);
    expression.optimize();
    return expression;
}

std::optional<QString> firstCapture(const QRegularExpression &pattern, QStringView subject, int group)
{
    if (!pattern.isValid() || group < 0)
        return std::nullopt;
    const QRegularExpressionMatch match = pattern.match(subject);
    if (!match.hasMatch() || group > match.lastCapturedIndex() || match.capturedStart(group) < 0)
        return std::nullopt;
    return match.captured(group);
}

} // namespace scenovo
