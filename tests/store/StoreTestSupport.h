/*
 * Lets a test drive a store by hand: the fixture supplies a folder for its files and two clocks
 * that stand still until the test moves them. The usual order is to write files, call makeStore(),
 * act, advance the clocks and read the files back.
 */
#pragma once

#include "model/FestivalProject.h"
#include "platform/ReferenceDate.h"
#include "store/FestivalStore.h"
#include "support/TestEnvironment.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>
#include <optional>

namespace scenovo::test {

// Both clocks of a store under test, moved by hand.
struct ManualClocks
{
    QDateTime wall = QDateTime(QDate(2025, 7, 14), QTime(12, 0), Qt::UTC);
    // Counted in nanoseconds, as advance() shows, and independent of the wall time, so a test can
    // move either one alone.
    qint64 monotonic = 1'000'000'000'000;

    void advance(double seconds)
    {
        // The clocks differ in resolution. Advancing by 0.8001 s moves this one by about
        // 800,100,000 ns but the wall clock by 800 ms, since the conversion drops fractions. Only
        // this clock can tell 0.8 from 0.8001.
        monotonic += qint64(seconds * 1e9);
        wall = wall.addMSecs(qint64(seconds * 1000));
    }
    ReferenceSeconds now() const { return toReferenceSeconds(wall); }
};

// Usable as a base class or as a local object with public members, which is how a test gets a
// separate folder, clocks and history for each case of a loop.
class StoreFixture
{
public:
    std::unique_ptr<FestivalStore> makeStore();

    QString path(const QString &name) const { return folder.filePath(name); }
    QString projectsPath() const { return path(QStringLiteral("festival-projects.json")); }
    void writeFile(const QString &name, const QByteArray &bytes) const;
    QByteArray readFile(const QString &name) const;
    // The festivals file as decoded from disk; none when missing or undecodable.
    std::optional<QList<FestivalProject>> savedProjects() const;
    void writeProjects(const QList<FestivalProject> &projects) const;

    TempStoreFolder folder;
    ManualClocks clocks;
};

FestivalDay makeDay(const QString &name, ReferenceSeconds date);
FestivalProject makeFestival(const QString &name, int dayCount = 1, bool archived = false);
Artist makeArtist(const QString &name, const QString &stage, const std::optional<QUuid> &dayID,
    const QString &showStart = QStringLiteral("21:00"));
// An artist with every optional field set.
Artist fullArtist(const QString &name, const std::optional<QUuid> &dayID);

} // namespace scenovo::test
