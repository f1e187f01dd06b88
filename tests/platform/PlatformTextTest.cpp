/*
 * Checks the text rules the rest of the program builds on: comparing and hashing Unicode text,
 * folding it for a locale, parsing integers strictly and writing JSON strings. Each test feeds
 * small tables of input and expected output to free functions, with no shared state between tests.
 * The two JSON writers get the same inputs side by side because their escaping differs on purpose
 * from row to row.
 */
#include "platform/JsonText.h"
#include "platform/StrictInteger.h"
#include "platform/TextCompare.h"
#include "platform/TextFolding.h"

#include <gtest/gtest.h>

using namespace scenovo;

TEST(CanonicalText, EquivalentFormsCompareAndHashEqual)
{
    // The two spellings look alike but differ in length: four UTF-16 units with U+00E9, five with
    // e followed by the combining accent U+0301. A plain QString comparison would call them
    // different.
    const QString precomposed = QStringLiteral("Caf\u00E9");
    const QString decomposed = QStringLiteral("Cafe\u0301");
    EXPECT_TRUE(canonicallyEqual(precomposed, decomposed));
    // Texts that compare equal must hash equal, or a hash table keyed on them would miss entries.
    EXPECT_EQ(canonicalHash(precomposed), canonicalHash(decomposed));
    EXPECT_FALSE(canonicallyEqual(precomposed, QStringLiteral("Cafe")));
    // Canonical equality joins spellings of the same character; it does not fold case.
    EXPECT_FALSE(canonicallyEqual(QStringLiteral("cafe"), QStringLiteral("Cafe")));
    EXPECT_TRUE(canonicallyEqual(QStringList {precomposed}, QStringList {decomposed}));
    EXPECT_FALSE(canonicallyEqual(QStringList {precomposed}, QStringList {precomposed, precomposed}));
}

TEST(Folding, FoldsCaseAndDiacritics)
{
    const struct
    {
        const char16_t *input;
        const char16_t *expected;
    } cases[] = {
        {u"\u00C9lodie", u"elodie"},
        {u"SC\u00C8NE", u"scene"},
        {u"Heure d\u00E9but", u"heure debut"},
        {u"e\u0301", u"e"},
        {u"PR\u00CAT", u"pret"},
        {u"", u""},
        {u"\u00C7a", u"ca"},
    };
    // The fourth row starts from a separate combining accent, so folding has to drop the mark as
    // well as handle precomposed letters.
    for (const auto &c : cases)
        EXPECT_EQ(foldedText(QString::fromUtf16(c.input), QLocale(QLocale::French)), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.input).toStdString();
}

// Plain ASCII takes a quicker way than other texts: it must fold exactly as
// the locale's own lower-casing does, Turkish capital I included.
TEST(Folding, AsciiFoldsAsTheLocaleDoes)
{
    const QString texts[] = {
        QStringLiteral("Artiste 42"),
        QStringLiteral("MAIN STAGE"),
        QStringLiteral("already lower"),
        QStringLiteral("IMAG"),
        QStringLiteral("Line-Check @ 19:30 [ZZ]"),
        QStringLiteral("AZ az ~`{|}"),
        QString(),
    };
    const QLocale locales[] = {QLocale::c(), QLocale(QLocale::French), QLocale(QLocale::Turkish),
        QLocale(QLocale::Azerbaijani), QLocale(QLocale::Lithuanian)};
    for (const QLocale &locale : locales) {
        for (const QString &text : texts)
            EXPECT_EQ(foldedText(text, locale), locale.toLower(text))
                << locale.name().toStdString() << " " << text.toStdString();
    }
    // Spelled out by hand, so the Turkish result does not rest on comparing the function with the
    // same locale data it may use.
    EXPECT_EQ(foldedText(QStringLiteral("IMAG"), QLocale(QLocale::Turkish)), QStringLiteral("\u0131mag"));
}

TEST(StrictInteger, AcceptsOnlySignAndAsciiDigits)
{
    // The int limits are tested on both sides: 2147483647 parses, 2147483648 gives no value. The
    // lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int literal.
    const struct
    {
        const char *text;
        std::optional<int> expected;
    } cases[] = {
        {"0", 0},
        {"42", 42},
        {"+7", 7},
        {"-12", -12},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"99999999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {" 1", std::nullopt},
        {"1 ", std::nullopt},
        {"+-1", std::nullopt},
        {"1.0", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const auto &c : cases)
        EXPECT_EQ(strictInt(QString::fromLatin1(c.text)), c.expected) << c.text;
    // Arabic-Indic digits are digits to QChar but not to a stored file.
    EXPECT_EQ(strictInt(QStringLiteral("\u0661\u0662")), std::nullopt);
    // The lowest 64-bit value parses, while 9223372036854775808, one above the highest, gives no
    // value instead of wrapping round.
    EXPECT_EQ(strictInt64(QStringLiteral("-9223372036854775808")), std::numeric_limits<qint64>::min());
    EXPECT_EQ(strictInt64(QStringLiteral("9223372036854775808")), std::nullopt);
}

TEST(JsonText, StoredFilesAndControlAnswersEachKeepTheirEscaping)
{
    const struct
    {
        const char *name;
        QString input;
        QByteArray storedFile; // UTF-8 bytes
        QString answer;
    } cases[] = {
        {"empty", QString(), R"("")", QStringLiteral(R"("")")},
        {"quote and backslash", QStringLiteral(R"(a"b\c)"), R"("a\"b\\c")", QStringLiteral(R"("a\"b\\c")")},
        {"slash", QStringLiteral("M/E"), R"("M\/E")", QStringLiteral(R"("M/E")")},
        {"named controls", QStringLiteral("\n\r\t"), R"("\n\r\t")", QStringLiteral(R"("\n\r\t")")},
        {"backspace and form feed", QStringLiteral("\b\f"), R"("\b\f")", QStringLiteral(R"("\u0008\u000c")")},
        {"other controls", QStringLiteral("\x01\x1f\x7f"), "\"\\u0001\\u001f\x7f\"",
            QStringLiteral("\"\\u0001\\u001f\x7f\"")},
        {"accents and typographic marks", QStringLiteral("Scène ’ —"), "\"Sc\xC3\xA8ne \xE2\x80\x99 \xE2\x80\x94\"",
            QStringLiteral("\"Scène ’ —\"")},
        {"outside the basic plane", QString::fromUtf16(u"\U0001F600"), "\"\xF0\x9F\x98\x80\"",
            u'"' + QString::fromUtf16(u"\U0001F600") + u'"'},
        {"lone surrogate", QString(QChar(0xD800)) + u'x', R"("\ud800x")", u'"' + QString(QChar(0xD800)) + u"x\""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Starting with bytes in the buffer shows that appendJsonString adds to the end and keeps
        // what was there.
        QByteArray out = "prefix:";
        appendJsonString(out, c.input);
        EXPECT_EQ(out, "prefix:" + c.storedFile);
        EXPECT_EQ(jsonString(c.input), c.answer);
    }
}
