/*
 * Finds keywords in text while ignoring case and accents, and judges whether a keyword is
 * mentioned without a negation nearby. A table of folds, built once, turns text and keyword into
 * comparable copies; the text's copy keeps a map back to original positions, so hits and windows
 * are expressed in the original text. Preparing a text is the costly step, which is why the
 * searches also accept a KeywordSearchText that is reused. The window visitor carries the mention
 * rule: it hands out the surroundings of a hit, and the callback decides whether to stop.
 */
#include "rider/RiderSearch.h"

#include <QChar>

#include <algorithm>
#include <array>
#include <memory>

namespace scenovo {

namespace {

// Case and diacritic folding of single UTF-16 code units, so that a hit in the
// folded copy maps straight back to positions in the original text. Combining
// marks fold to nothing, written 0 (U+0000 itself is no mark and folds to
// itself); a precomposed letter folds to its base letter.
using UnitFolds = std::array<char16_t, 0x10000>;

// Covers non-spacing marks alone; spacing and enclosing marks keep a unit of their own in the
// folded copy.
bool isCombiningMark(char32_t c)
{
    return QChar::category(c) == QChar::Mark_NonSpacing;
}

// For é the decomposition is e plus U+0301, so the result is e. A decomposition into a single
// character also passes, since there are no further parts to reject.
char32_t baseLetter(char32_t c)
{
    // Follow canonical decompositions only while they are a letter plus marks;
    // a Hangul syllable, say, is not a letter with an accent.
    for (int depth = 0; depth < 8 && QChar::decompositionTag(c) == QChar::Canonical; ++depth) {
        const QString parts = QChar::decomposition(c);
        // A base outside the 16-bit range cannot be held in a one-unit table entry, so such a
        // character keeps its own form.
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
    // The table takes 128 KiB, which belongs on the heap rather than in a stack frame.
    auto table = std::make_unique<UnitFolds>();
    for (char32_t c = 0; c < 0x10000; ++c) {
        char16_t folded = char16_t(c);
        if (c < 0x80) {
            // Surrogates match neither branch and fold to themselves, so characters beyond U+FFFF
            // are compared exactly, case included.
            if (c >= u'A' && c <= u'Z')
                folded = char16_t(c - u'A' + u'a');
        } else if (!QChar::isSurrogate(c)) {
            if (isCombiningMark(c)) {
                folded = 0;
            } else {
                // The accent goes first, then the case: É gives E, then e. A result of 0 or one
                // too wide for a unit is refused and the character stays as it is, because 0 is
                // reserved for dropped marks. One unit gives at most one unit, so ß does not
                // become ss.
                const char32_t caseFolded = QChar::toCaseFolded(baseLetter(c));
                if (caseFolded <= 0xFFFF && caseFolded != 0)
                    folded = char16_t(caseFolded);
            }
        }
        (*table)[c] = folded;
    }
    return table;
}

// The first caller pays for the build. Initialisation of a local static is thread-safe and the
// table is read-only afterwards, so threads can share it.
const UnitFolds &unitFolds()
{
    static const std::unique_ptr<UnitFolds> table = buildUnitFolds();
    return *table;
}

// The length of the leading part of `text` that folds to itself.
qsizetype unchangedPrefix(QStringView text, const UnitFolds &folds)
{
    const char16_t *const begin = text.utf16();
    const char16_t *const end = begin + text.size();
    const char16_t *p = begin;
    while (p != end) {
        const char16_t c = *p;
        // ASCII is settled without a table lookup; the capitals are its only units that change, so
        // the answer equals the table's.
        if (c < 0x80 ? (c >= u'A' && c <= u'Z') : folds[c] != c)
            break;
        ++p;
    }
    return p - begin;
}

// Folds a keyword like a searched text; a keyword that is already folded is not copied.
QStringView foldedKeyword(QStringView keyword, QString &storage)
{
    const UnitFolds &folds = unitFolds();
    qsizetype i = unchangedPrefix(keyword, folds);
    if (i == keyword.size())
        return keyword;
    storage = keyword.first(i).toString();
    for (; i < keyword.size(); ++i) {
        const char16_t folded = folds[keyword.at(i).unicode()];
        // A zero fold means a dropped mark, unless the keyword really holds U+0000. A keyword made
        // only of marks therefore ends up empty, and find() reports no hit for it.
        if (folded != 0 || keyword.at(i).unicode() == 0)
            storage.append(QChar(folded));
    }
    // The view points into the caller's storage, which has to live as long as the key is used.
    return storage;
}

} // namespace

// Text that folds to itself is searched in place, with no copy and no map. Otherwise e, U+0301, t
// becomes "et" with origins 0 and 2: the mark leaves no unit, and the origins stay strictly
// increasing, as the binary search in foldedPosition() needs.
KeywordSearchText::KeywordSearchText(QStringView text)
    : m_text(text)
{
    const UnitFolds &folds = unitFolds();
    const qsizetype length = text.size();
    qsizetype i = unchangedPrefix(text, folds);
    if (i == length)
        return;
    m_foldsToItself = false;
    m_folded.reserve(length);
    m_origin.reserve(size_t(length));
    m_folded.append(text.first(i));
    for (qsizetype j = 0; j < i; ++j)
        m_origin.push_back(j);
    for (; i < length; ++i) {
        const char16_t c = text.at(i).unicode();
        const char16_t folded = folds[c];
        if (folded == 0 && c != 0)
            continue;
        m_folded.append(QChar(folded));
        m_origin.push_back(i);
    }
}

// A position on a dropped mark moves to the next kept unit. With origins 0 and 2, position 1 gives
// folded index 1, the t.
qsizetype KeywordSearchText::foldedPosition(qsizetype position) const
{
    if (m_foldsToItself)
        return position;
    return qsizetype(std::lower_bound(m_origin.begin(), m_origin.end(), position) - m_origin.begin());
}

qsizetype KeywordSearchText::textPosition(qsizetype position) const
{
    if (m_foldsToItself)
        return position;
    // The end of the folded copy, or a hit ending just before marks that fold
    // to nothing, maps past those marks.
    return position < qsizetype(m_origin.size()) ? m_origin[size_t(position)] : m_text.size();
}

// Both `from` and the hit are in original units; the search between them runs on folded ones. Both
// sides are folded already, so an exact comparison is enough.
std::optional<KeywordHit> KeywordSearchText::find(QStringView keyword, qsizetype from) const
{
    QString storage;
    const QStringView key = foldedKeyword(keyword, storage);
    if (key.isEmpty() || from < 0 || from >= m_text.size())
        return std::nullopt;
    const qsizetype start = folded().indexOf(key, foldedPosition(from));
    if (start < 0)
        return std::nullopt;
    // The end maps to the start of the next kept unit, so a hit on e followed by U+0301 covers
    // both units. As the key is not empty, the end is always past the start, which lets callers
    // continue from it without looping forever.
    return KeywordHit {textPosition(start), textPosition(start + key.size())};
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

// The text is folded once for the whole list; calling containsKeyword() per keyword would fold it
// again each time. An empty list gives false.
bool containsAnyKeyword(QStringView text, const QStringList &keywords)
{
    return KeywordSearchText(text).containsAny(keywords);
}

bool visitKeywordWindows(const KeywordSearchText &search, const QStringList &keywords, qsizetype width,
    const std::function<bool(QStringView window)> &visit)
{
    const QStringView text = search.text();
    const qsizetype length = text.size();
    // A negative width would cut into the hit; at 0 the window is the hit itself.
    width = std::max<qsizetype>(width, 0);
    for (const QString &keyword : keywords) {
        qsizetype from = 0;
        while (from < length) {
            const std::optional<KeywordHit> hit = search.find(keyword, from);
            if (!hit)
                break;
            // With width 70, a hit at [100, 105) in a text of 1000 units gives the window [30,
            // 175); near either end of the text the window is shortened.
            qsizetype first = std::max<qsizetype>(0, hit->start - width);
            qsizetype last = std::min(hit->end + width, length);
            // A window edge that falls inside a surrogate pair leaves that
            // character out: half a pair would make the whole window
            // unmatchable for the regular expressions.
            if (first > 0 && first < hit->start && text.at(first).isLowSurrogate()
                && text.at(first - 1).isHighSurrogate())
                ++first;
            if (last < length && last > hit->end && text.at(last).isLowSurrogate()
                && text.at(last - 1).isHighSurrogate())
                --last;
            if (visit(text.sliced(first, last - first)))
                return true;
            // Continuing at the end of the hit keeps hits apart: "aa" in "aaaa" is found at 0 and
            // 2, not at 1. Windows of neighbouring hits may still overlap.
            from = hit->end;
        }
    }
    return false;
}

// The prepared text is a temporary that lasts for the call, yet the windows remain usable
// afterwards because they view the caller's text, not the folded copy.
bool visitKeywordWindows(QStringView text, const QStringList &keywords, qsizetype width,
    const std::function<bool(QStringView window)> &visit)
{
    return !text.isEmpty() && visitKeywordWindows(KeywordSearchText(text), keywords, width, visit);
}

QList<QStringView> keywordWindows(QStringView text, const QStringList &keywords, qsizetype width)
{
    QList<QStringView> windows;
    visitKeywordWindows(text, keywords, width, [&windows](QStringView window) {
        windows.append(window);
        // Returning false keeps the visit going, so the list is complete.
        return false;
    });
    return windows;
}

const QStringList &negationPhrases()
{
    // Phrases match as plain substrings, so "refuse" also hits "refused". Accented entries fold to
    // the same key as their plain twins, but the two apostrophes of "n'est pas" do not fold
    // together and need an entry each.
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

// The first window without a negation settles the answer and ends the scan. A phrase counts only
// if it lies wholly inside the window; one cut by the edge does not cancel the mention.
bool isMentioned(const QStringList &keywords, const KeywordSearchText &text)
{
    return visitKeywordWindows(
        text, keywords, mentionWindowWidth, [](QStringView window) { return !isNegated(window); });
}

bool isMentioned(const QStringList &keywords, QStringView text)
{
    return isMentioned(keywords, KeywordSearchText(text));
}

QRegularExpression riderPattern(const QString &pattern)
{
    QRegularExpression expression(
        pattern, QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    // Compiles now rather than at the first match. An invalid pattern is returned without
    // complaint; firstCapture() checks for it.
    expression.optimize();
    return expression;
}

std::optional<QString> firstCapture(const QRegularExpression &pattern, QStringView subject, int group)
{
    if (!pattern.isValid() || group < 0)
        return std::nullopt;
    const QRegularExpressionMatch match = pattern.match(subject);
    // Groups left out at the end lower lastCapturedIndex, others have start -1. For (a)|(b), "a"
    // fails the first test for group 2 and "b" the second for group 1. A group that matched
    // nothing but took part yields an empty string, not nullopt.
    if (!match.hasMatch() || group > match.lastCapturedIndex() || match.capturedStart(group) < 0)
        return std::nullopt;
    return match.captured(group);
}

} // namespace scenovo
