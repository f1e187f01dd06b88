#pragma once

#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>
#include <vector>

namespace scenovo {

// One occurrence of a keyword: [start, end) in the searched text's UTF-16 code units.
struct KeywordHit
{
    qsizetype start = 0;
    qsizetype end = 0;
};

// A text prepared for keyword search that ignores case and diacritics, with
// no locale and no word boundaries ("imag" is in "image", "ndi" in
// "indication"). Holds a view: the text must outlive the object.
class KeywordSearchText
{
public:
    explicit KeywordSearchText(QStringView text);

    QStringView text() const { return m_text; }
    bool contains(QStringView keyword) const;
    bool containsAny(const QStringList &keywords) const;
    // The first hit starting at or after `from`.
    std::optional<KeywordHit> find(QStringView keyword, qsizetype from = 0) const;

private:
    QStringView folded() const { return m_foldsToItself ? m_text : QStringView(m_folded); }
    qsizetype foldedPosition(qsizetype textPosition) const;
    qsizetype textPosition(qsizetype foldedPosition) const;

    QStringView m_text;
    bool m_foldsToItself = true;
    // Only when the text does not fold to itself: the folded copy, and the
    // position in m_text of each of its units.
    QString m_folded;
    std::vector<qsizetype> m_origin;
};

bool containsKeyword(QStringView text, QStringView keyword);
bool containsAnyKeyword(QStringView text, const QStringList &keywords);

// The windows reaching `width` code units either side of every hit of each
// keyword, keywords in list order and hits in text order; hits never overlap.
// The views point into `text`.
QList<QStringView> keywordWindows(QStringView text, const QStringList &keywords, qsizetype width);

// Calls `visit` on each window in the order of keywordWindows until it returns true.
// Returns whether a visit returned true.
bool visitKeywordWindows(QStringView text, const QStringList &keywords, qsizetype width,
    const std::function<bool(QStringView window)> &visit);
bool visitKeywordWindows(const KeywordSearchText &text, const QStringList &keywords, qsizetype width,
    const std::function<bool(QStringView window)> &visit);

// The 27 phrases that cancel a mention standing near them.
const QStringList &negationPhrases();
bool isNegated(QStringView text);

// Width of the windows the mention rule inspects around each occurrence.
inline constexpr qsizetype mentionWindowWidth = 70;

// True when some occurrence of some keyword has no negation phrase within
// mentionWindowWidth code units on either side.
bool isMentioned(const QStringList &keywords, QStringView text);
// The same on a text prepared once for many searches.
bool isMentioned(const QStringList &keywords, const KeywordSearchText &text);

// A detection pattern compiled the way the analyser matches: case-insensitive,
// with Unicode rules for \b, \d, \s and \w.
QRegularExpression riderPattern(const QString &pattern);

// Group `group` of the first match; none when the pattern is invalid, nothing
// matches, or that group took no part in the match.
std::optional<QString> firstCapture(const QRegularExpression &pattern, QStringView subject, int group);

} // namespace scenovo
