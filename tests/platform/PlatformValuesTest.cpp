/*
 * Checks three kinds of value against fixed examples: dates as seconds counted from 2001-01-01
 * UTC, UUIDs as text, and settings kept under string keys. The date and UUID tests are pure
 * conversions. The settings tests share stored state, so the one that counts signals clears it
 * first, and the last one makes sure the storage lies inside the test's own home folder.
 */
#include "platform/ReferenceDate.h"
#include "platform/Settings.h"
#include "platform/UuidText.h"
#include "support/TestEnvironment.h"

#include <QSet>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace scenovo;

TEST(ReferenceDate, EpochAndKnownDates)
{
    EXPECT_EQ(toReferenceSeconds(QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC)), 0.0);
    EXPECT_EQ(toReferenceSeconds(QDateTime(QDate(2001, 1, 2), QTime(0, 0), Qt::UTC)), 86400.0);
    EXPECT_EQ(fromReferenceSeconds(-86400.0), QDateTime(QDate(2000, 12, 31), QTime(0, 0), Qt::UTC));
    // The Unix time of 2001-01-01 UTC is 978307200 s, so 1.5 s later is 978307200000 + 1500 =
    // 978307201500 ms.
    EXPECT_EQ(fromReferenceSeconds(1.5).toMSecsSinceEpoch(), 978307201500);
    // Converting a double that is out of range or not a number to an integer is undefined in C++,
    // so such values have to be caught before the conversion and come back as an invalid date.
    for (double wild : {1e300, -1e300, std::numeric_limits<double>::infinity(), std::nan("")})
        EXPECT_FALSE(fromReferenceSeconds(wild).isValid()) << wild;
}

TEST(ReferenceDate, CurrentTimeIsRecentAndFractional)
{
    const double now = currentReferenceSeconds();
    EXPECT_GT(now, 8.0e8); // after 2026
    const double later = toReferenceSeconds(QDateTime::currentDateTimeUtc());
    // The two clock readings are taken one after the other; five seconds leaves room for a stalled
    // machine.
    EXPECT_NEAR(now, later, 5.0);
}

TEST(UuidText, WritesUpperCaseAndReadsOnlyTheStandardShape)
{
    const QUuid uuid = QUuid::fromString(QStringLiteral("{1b4e28ba-2fa1-11d2-883f-0016d3cca427}"));
    EXPECT_EQ(uuidText(uuid), QStringLiteral("1B4E28BA-2FA1-11D2-883F-0016D3CCA427"));
    EXPECT_EQ(uuidFromText(QStringLiteral("1B4E28BA-2FA1-11D2-883F-0016D3CCA427")), uuid);
    EXPECT_EQ(uuidFromText(QStringLiteral("1b4e28ba-2fa1-11d2-883f-0016d3cca427")), uuid);
    // The all-zero text is a valid value that reads as the null QUuid. That is why a refusal is an
    // empty optional and not a null QUuid.
    EXPECT_EQ(uuidFromText(QStringLiteral("00000000-0000-0000-0000-000000000000")), QUuid());
    // The accepted shape is 36 characters, grouped 8-4-4-4-12. The rows break it one way each:
    // braces, no hyphens, 35 characters, 37 characters, a wrong separator, a letter beyond f, and
    // nothing at all.
    const char *refused[] = {
        "{1b4e28ba-2fa1-11d2-883f-0016d3cca427}",
        "1b4e28ba2fa111d2883f0016d3cca427",
        "1b4e28ba-2fa1-11d2-883f-0016d3cca42",
        "1b4e28ba-2fa1-11d2-883f-0016d3cca4270",
        "1b4e28ba_2fa1-11d2-883f-0016d3cca427",
        "1b4e28ba-2fa1-11d2-883f-0016d3cca42g",
        "",
    };
    for (const char *text : refused)
        EXPECT_EQ(uuidFromText(QString::fromLatin1(text)), std::nullopt) << text;
}

TEST(UuidText, RandomUuidsAreDistinctVersionFourUuids)
{
    // Zero must give an empty list, and 5000 is enough to show a generator that repeats within one
    // batch.
    for (const qsizetype count : {qsizetype(0), qsizetype(1), qsizetype(3), qsizetype(5000)}) {
        const QList<QUuid> uuids = randomUuids(count);
        ASSERT_EQ(uuids.size(), count);
        QSet<QUuid> seen;
        for (const QUuid &uuid : uuids) {
            EXPECT_EQ(uuid.version(), QUuid::Random) << count;
            EXPECT_EQ(uuid.variant(), QUuid::DCE) << count;
            seen.insert(uuid);
        }
        // The set drops duplicates, so its size equals count only if all the values differ.
        EXPECT_EQ(seen.size(), count);
    }
    // Another batch shares nothing with the first: a fixed seed would repeat it.
    const QList<QUuid> first = randomUuids(64);
    const QList<QUuid> second = randomUuids(64);
    for (const QUuid &uuid : second)
        EXPECT_FALSE(first.contains(uuid));
}

TEST(Settings, SharedKeyChangesAreSignalledOnce)
{
    // A value of "A" left over from earlier would make the first write below a non-change, and the
    // expected signal would not come.
    test::clearSettings();
    Settings settings;
    QSignalSpy spy(&settings, &Settings::valueChanged);
    settings.setValue(QStringLiteral("selectedArtistID"), QStringLiteral("A"));
    settings.setValue(QStringLiteral("selectedArtistID"), QStringLiteral("A"));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), QStringLiteral("selectedArtistID"));
    EXPECT_EQ(settings.stringValue(QStringLiteral("selectedArtistID")), QStringLiteral("A"));
    settings.remove(QStringLiteral("selectedArtistID"));
    settings.remove(QStringLiteral("selectedArtistID"));
    // The spy is not reset, so this is a running total: one signal from the first write and one
    // from the first removal. The repeated write and the repeated removal add none.
    EXPECT_EQ(spy.count(), 2);
    EXPECT_FALSE(settings.contains(QStringLiteral("selectedArtistID")));

    // A dotted key is one key, not a group path.
    settings.setValue(QStringLiteral("kvx.ndi.configuration"), QByteArray("{}"));
    // The value must be written out before a second Settings object reads it back.
    ASSERT_TRUE(settings.sync());
    Settings other;
    EXPECT_EQ(other.value(QStringLiteral("kvx.ndi.configuration")).toByteArray(), QByteArray("{}"));
}

TEST(Settings, NeverReachesTheRealHome)
{
    Settings settings;
    settings.setValue(QStringLiteral("kvxProbe"), true);
    settings.sync();
    const QString home = test::testHome();
    ASSERT_FALSE(home.isEmpty());
    EXPECT_TRUE(qEnvironmentVariable("HOME").startsWith(home));
    // Built without the Settings class, so this shows that even a bare QSettings resolves to a
    // file under the test home.
    QSettings raw(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Scenovo"), QStringLiteral("Scenovo"));
    EXPECT_TRUE(raw.fileName().startsWith(home)) << raw.fileName().toStdString();
}
