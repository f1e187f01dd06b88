/*
 * Checks how the equipment store loads, edits and saves its JSON file, with a temporary folder for
 * each test. The store reads the file when it is constructed, so a test puts the file in place
 * first, opens the store, acts on the selected item, then compares the list in memory with the one
 * decoded from disk. A missing or unreadable file gives the demonstration items, and the disk
 * stays as it was until the first save. A stepping clock makes the time stamps predictable.
 */
#include "equipment/EquipmentStore.h"

#include "support/DataFileFaults.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <sys/stat.h>

using namespace scenovo;

namespace {

// A file that cannot be opened reads as empty bytes, so tests that care whether it exists ask
// QFileInfo instead.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns void because the ASSERT macros need it. The file is closed on return, so a store opened
// next sees all the bytes.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Undecodable content gives an empty list, which then fails any comparison with a store that holds
// items.
QList<Equipment> itemsOnDisk(const QString &path)
{
    return decodeEquipmentList(readFile(path)).value_or(QList<Equipment> {});
}

// Matches regular files only; the last test does its own listing, because what it looks for may be
// of another kind.
QStringList unreadableCopies(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("equipment.unreadable-*.json")}, QDir::Files);
}

// A new id at each call, so two items are twins only when one is copied from the other. The stamp
// of 100 lies below the clock's start at 1000, so any later edit gives a greater one.
Equipment item(const QString &name)
{
    Equipment e;
    e.id = QUuid::createUuid();
    e.name = name;
    e.lastChecked = 100;
    return e;
}

// A clock that moves one second at each reading, so every stamp is distinct and known.
struct StepClock
{
    // Shared, so that every copy of the clock function advances the same counter. The first
    // reading gives 1001.
    std::shared_ptr<ReferenceSeconds> now = std::make_shared<ReferenceSeconds>(1000);
    EquipmentStore::Clock clock() const
    {
        return [now = now] { return *now += 1; };
    }
};

class EquipmentStoreTest : public ::testing::Test
{
protected:
    QString file() const { return folder.filePath(QStringLiteral("equipment.json")); }
    std::unique_ptr<EquipmentStore> open() { return std::make_unique<EquipmentStore>(folder.path(), steps.clock()); }
    // Writes before opening, since the constructor is what loads the file.
    std::unique_ptr<EquipmentStore> openWith(const QList<Equipment> &items)
    {
        writeFile(file(), *encodeEquipmentList(items));
        return open();
    }

    test::TempStoreFolder folder;
    StepClock steps;
};

} // namespace

TEST_F(EquipmentStoreTest, WithoutAFileShowsTheDemonstrationItemsAndWritesNothing)
{
    auto store = open();
    EXPECT_EQ(store->filePath(), file());
    ASSERT_EQ(store->items().size(), 3);
    // These references are last read before addEquipment() below, as growing a list can move its
    // elements.
    const Equipment &led = store->items().at(0);
    const Equipment &e2 = store->items().at(1);
    const Equipment &server = store->items().at(2);

    EXPECT_EQ(led.name, QStringLiteral("MX40 Pro Main"));
    EXPECT_EQ(led.manufacturer, QStringLiteral("NovaStar"));
    EXPECT_EQ(led.model, QStringLiteral("MX40 Pro"));
    EXPECT_EQ(led.category, EquipmentCategory::ledProcessor);
    EXPECT_EQ(led.status, EquipmentStatus::ready);
    EXPECT_EQ(led.ipAddress, QStringLiteral("192.168.10.101"));
    EXPECT_EQ(led.firmware, QStringLiteral("1.5.2"));
    EXPECT_EQ(led.serialNumber, QStringLiteral("MX40-DEMO-01"));
    EXPECT_EQ(led.location, QStringLiteral("FOH"));
    EXPECT_EQ(led.notes, QStringLiteral("Processeur principal du mur upstage."));

    EXPECT_EQ(e2.name, QStringLiteral("E2 Main"));
    EXPECT_EQ(e2.manufacturer, QStringLiteral("Barco"));
    EXPECT_EQ(e2.model, QStringLiteral("E2 Gen 2"));
    EXPECT_EQ(e2.category, EquipmentCategory::videoProcessor);
    EXPECT_EQ(e2.status, EquipmentStatus::attention);
    EXPECT_EQ(e2.firmware, QStringLiteral("10.2"));
    EXPECT_EQ(e2.serialNumber, QStringLiteral("E2-DEMO-01"));
    EXPECT_EQ(e2.location, QStringLiteral("R\u00e9gie vid\u00e9o"));
    EXPECT_EQ(e2.notes, QStringLiteral("V\u00e9rifier le backup avant l'ouverture des portes."));

    EXPECT_EQ(server.name, QStringLiteral("Resolume Main"));
    EXPECT_EQ(server.manufacturer, QStringLiteral("Apple"));
    EXPECT_EQ(server.category, EquipmentCategory::mediaServer);
    EXPECT_EQ(server.status, EquipmentStatus::ready);
    EXPECT_EQ(server.ipAddress, QStringLiteral("192.168.10.20"));
    EXPECT_EQ(server.firmware, QStringLiteral("macOS"));
    EXPECT_EQ(server.location, QStringLiteral("FOH"));
    EXPECT_EQ(server.notes, QStringLiteral("Resolume Arena \u2014 sortie UHD 50 Hz."));

    EXPECT_NE(led.id, e2.id);
    EXPECT_NE(e2.id, server.id);
    EXPECT_EQ(store->selectedID(), led.id);
    EXPECT_EQ(store->selectedEquipment(), led);
    EXPECT_FALSE(QFileInfo::exists(file()));

    // Built once per process: a second store falls back to the very same items.
    auto other = std::make_unique<EquipmentStore>(folder.path());
    EXPECT_EQ(other->items(), store->items());
    EXPECT_FALSE(QFileInfo::exists(file()));

    store->addEquipment();
    // The whole list is saved, so the demonstration items become the user's own data at the first
    // change.
    EXPECT_EQ(itemsOnDisk(file()), store->items());
    EXPECT_EQ(itemsOnDisk(file()).size(), 4);
    EXPECT_TRUE(unreadableCopies(folder.path()).isEmpty()) << "a missing file has nothing to keep";
}

TEST_F(EquipmentStoreTest, AnEmptyArrayIsAnEmptyInventory)
{
    // An empty array is a valid file: unlike a missing one it does not bring the demonstration
    // items back, so an inventory the user emptied stays empty.
    writeFile(file(), "[]");
    auto store = open();
    EXPECT_TRUE(store->items().isEmpty());
    EXPECT_FALSE(store->selectedID());
    EXPECT_FALSE(store->selectedEquipment());
}

TEST_F(EquipmentStoreTest, LoadsTheFileInOrderAndSelectsTheFirstItem)
{
    // The names are out of alphabetical order on purpose: sorting belongs to the view, and loading
    // must keep the file's order.
    const QList<Equipment> items {item("B"), item("A"), item("C")};
    auto store = openWith(items);
    EXPECT_EQ(store->items(), items);
    EXPECT_EQ(store->selectedID(), items.first().id);
}

TEST_F(EquipmentStoreTest, AnUndecodableFileIsKeptAsideBeforeTheFirstWrite)
{
    // The text is valid JSON and its first entry is complete, but the second lacks "notes". One
    // bad entry makes the whole file undecodable, and the good one is not picked out of it.
    QJsonObject broken = *equipmentToJson(item("sound"));
    broken.remove(QStringLiteral("notes"));
    const QByteArray original = "[" + QJsonDocument(*equipmentToJson(item("other"))).toJson(QJsonDocument::Compact)
        + "," + QJsonDocument(broken).toJson(QJsonDocument::Compact) + "]";
    writeFile(file(), original);

    auto store = open();
    EXPECT_EQ(store->items(), sampleEquipment());
    EXPECT_EQ(readFile(file()), original) << "untouched until the first change";
    EXPECT_TRUE(unreadableCopies(folder.path()).isEmpty());

    store->setSelectedID(store->items().at(1).id);
    EXPECT_EQ(readFile(file()), original) << "a selection writes nothing";

    // The first real change sets the original aside, byte for byte, before writing the new list.
    // Without that, the demonstration items would overwrite data the user might still recover.
    store->updateSelectedEquipmentField(&Equipment::name, QStringLiteral("E2 Backup"));
    const QStringList copies = unreadableCopies(folder.path());
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(readFile(folder.filePath(copies.first())), original);
    EXPECT_EQ(itemsOnDisk(file()), store->items());
    EXPECT_EQ(itemsOnDisk(file()).at(1).name, QStringLiteral("E2 Backup"));

    store->addEquipment();
    EXPECT_EQ(unreadableCopies(folder.path()).size(), 1) << "kept once, not at every save";
    EXPECT_EQ(itemsOnDisk(file()).size(), 4);
}

TEST_F(EquipmentStoreTest, AddAppendsSelectsAndSaves)
{
    auto store = openWith({item("first")});
    // The spies are attached after loading, so they count only what the two additions announce.
    QSignalSpy itemsSpy(store.get(), &EquipmentStore::itemsChanged);
    QSignalSpy selectionSpy(store.get(), &EquipmentStore::selectedIDChanged);

    store->addEquipment();
    store->addEquipment();
    ASSERT_EQ(store->items().size(), 3);
    // Taken after both additions, so the list no longer grows while these references are in use.
    const Equipment &a = store->items().at(1);
    const Equipment &b = store->items().at(2);
    EXPECT_NE(a.id, b.id);
    EXPECT_EQ(store->selectedID(), b.id);
    EXPECT_EQ(itemsSpy.count(), 2);
    EXPECT_EQ(selectionSpy.count(), 2);

    for (const Equipment &added : {a, b}) {
        EXPECT_EQ(added.name, QStringLiteral("Nouvel \u00e9quipement"));
        EXPECT_EQ(added.category, EquipmentCategory::other);
        EXPECT_EQ(added.status, EquipmentStatus::ready);
        EXPECT_EQ(added.location, QStringLiteral("FOH"));
        EXPECT_TRUE(added.manufacturer.isEmpty() && added.model.isEmpty() && added.ipAddress.isEmpty()
            && added.firmware.isEmpty() && added.serialNumber.isEmpty() && added.notes.isEmpty());
    }
    // Loading does not read the clock and each addition reads it once, hence 1001 and 1002.
    EXPECT_EQ(a.lastChecked, 1001);
    EXPECT_EQ(b.lastChecked, 1002);
    EXPECT_EQ(itemsOnDisk(file()), store->items());
}

TEST_F(EquipmentStoreTest, DuplicateAppendsARenamedCopyAtTheEnd)
{
    // Category, status, notes and address are set to distinct values, so that a field left out of
    // the copy shows up.
    Equipment source = item("Cam 1");
    source.category = EquipmentCategory::camera;
    source.status = EquipmentStatus::maintenance;
    source.notes = QStringLiteral("objectif 18-55");
    source.ipAddress = QStringLiteral("10.1.1.1");
    // The second item tells "at the end" from "after the original": the copy must land at index 2,
    // not 1.
    auto store = openWith({source, item("after")});

    store->duplicateSelectedEquipment();
    ASSERT_EQ(store->items().size(), 3);
    Equipment copy = store->items().at(2);
    EXPECT_NE(copy.id, source.id);
    EXPECT_EQ(store->selectedID(), copy.id);
    EXPECT_EQ(copy.name, QStringLiteral("Cam 1 \u2014 Copie"));
    EXPECT_EQ(copy.lastChecked, 1001);
    // Only the id, name and stamp are taken from the copy, so the comparison fails if any other
    // field differs from the source.
    Equipment expected = source;
    expected.id = copy.id;
    expected.name = copy.name;
    expected.lastChecked = copy.lastChecked;
    EXPECT_EQ(copy, expected);
    EXPECT_EQ(store->items().at(0), source) << "the original is untouched";

    // The first copy is now the selected item, so this duplicates the copy and the suffix is added
    // twice.
    store->duplicateSelectedEquipment();
    EXPECT_EQ(store->items().last().name, QStringLiteral("Cam 1 \u2014 Copie \u2014 Copie"));
    EXPECT_EQ(itemsOnDisk(file()), store->items());
}

TEST_F(EquipmentStoreTest, DeleteSelectsTheFirstRemainingItem)
{
    const QList<Equipment> items {item("A"), item("B"), item("C")};
    auto store = openWith(items);
    // B sits in the middle, so that picking a neighbour could give C while the rule gives A.
    store->setSelectedID(items.at(1).id);
    store->deleteSelectedEquipment();
    EXPECT_EQ(store->items(), (QList<Equipment> {items.at(0), items.at(2)}));
    EXPECT_EQ(store->selectedID(), items.at(0).id) << "not the neighbour of the removed item";
    EXPECT_EQ(itemsOnDisk(file()), store->items());

    // A goes first and C is selected in its place, then C goes. The emptied list is saved as "[]"
    // rather than by removing the file, which would bring the demonstration items back at the next
    // opening.
    store->deleteSelectedEquipment();
    store->deleteSelectedEquipment();
    EXPECT_TRUE(store->items().isEmpty());
    EXPECT_FALSE(store->selectedID());
    EXPECT_EQ(readFile(file()), QByteArray("[]"));

    // Nothing selected: nothing happens, nothing is written.
    QFile::remove(file());
    store->deleteSelectedEquipment();
    store->duplicateSelectedEquipment();
    store->updateSelectedEquipmentField(&Equipment::name, QStringLiteral("x"));
    EXPECT_FALSE(QFileInfo::exists(file()));
}

TEST_F(EquipmentStoreTest, EveryKeystrokeStampsAndSaves)
{
    auto store = openWith({item("old"), item("other")});
    const QUuid id = store->items().first().id;
    QSignalSpy itemsSpy(store.get(), &EquipmentStore::itemsChanged);
    QString typed;
    ReferenceSeconds previous = store->items().first().lastChecked;
    // Saves "F", "FO" and "FOH" in turn. The disk is read inside the loop, so a delayed or grouped
    // save would fail here.
    for (const QChar letter : QStringLiteral("FOH")) {
        typed += letter;
        store->updateSelectedEquipmentField(&Equipment::location, typed);
        const Equipment onDisk = itemsOnDisk(file()).first();
        EXPECT_EQ(onDisk.location, typed);
        EXPECT_GT(onDisk.lastChecked, previous);
        previous = onDisk.lastChecked;
    }
    EXPECT_EQ(itemsSpy.count(), 3);

    // Writing the same value again still counts as an edit.
    store->updateSelectedEquipmentField(&Equipment::location, typed);
    EXPECT_GT(store->items().first().lastChecked, previous);
    EXPECT_EQ(itemsSpy.count(), 4);

    // The same call takes a pointer to any member, enums as well as text. The line break in the
    // notes must survive the trip through JSON.
    store->updateSelectedEquipmentField(&Equipment::category, EquipmentCategory::network);
    store->updateSelectedEquipmentField(&Equipment::status, EquipmentStatus::offline);
    store->updateSelectedEquipmentField(&Equipment::notes, QStringLiteral("a\nb"));
    const Equipment saved = itemsOnDisk(file()).first();
    EXPECT_EQ(saved.id, id);
    EXPECT_EQ(saved.category, EquipmentCategory::network);
    EXPECT_EQ(saved.status, EquipmentStatus::offline);
    EXPECT_EQ(saved.notes, QStringLiteral("a\nb"));
    // The last checks make sure that the edits reached neither another field nor another item.
    EXPECT_EQ(saved.name, QStringLiteral("old"));
    EXPECT_EQ(store->items().at(1).name, QStringLiteral("other"));
}

TEST_F(EquipmentStoreTest, ASelectedIdThatNoItemHas)
{
    auto store = open();
    const QList<Equipment> before = store->items();
    QSignalSpy itemsSpy(store.get(), &EquipmentStore::itemsChanged);
    // The store accepts an id it does not hold: the selection is then set, but leads to no item.
    store->setSelectedID(QUuid::createUuid());
    EXPECT_FALSE(store->selectedEquipment());

    // Editing and duplicating need a real item, so both stop before changing or saving anything.
    store->updateSelectedEquipmentField(&Equipment::name, QStringLiteral("x"));
    store->duplicateSelectedEquipment();
    EXPECT_FALSE(QFileInfo::exists(file()));
    EXPECT_EQ(store->items(), before);

    // Deleting behaves differently: nothing matches, yet the selection falls back to the first
    // item and the list is saved.
    store->deleteSelectedEquipment();
    EXPECT_EQ(store->items(), before);
    EXPECT_EQ(itemsSpy.count(), 0) << "an unchanged list is not announced";
    EXPECT_EQ(store->selectedID(), before.first().id);
    EXPECT_EQ(itemsOnDisk(file()), before);
}

// Ids read from a file may repeat. Lookups stop at the first match, while deletion removes every
// match.
TEST_F(EquipmentStoreTest, SharedIdsReachTheFirstAndDeleteRemovesAll)
{
    Equipment first = item("first");
    Equipment twin = first;
    twin.name = QStringLiteral("twin");
    const Equipment last = item("last");
    auto store = openWith({first, twin, last});
    ASSERT_EQ(store->items().size(), 3);

    // Loading selected the first item, whose id the twin shares; only the first of the two gets
    // the new model.
    store->updateSelectedEquipmentField(&Equipment::model, QStringLiteral("M"));
    EXPECT_EQ(store->items().at(0).model, QStringLiteral("M"));
    EXPECT_TRUE(store->items().at(1).model.isEmpty());
    EXPECT_EQ(store->selectedEquipment()->name, QStringLiteral("first"));

    // One call takes the list from three items to one, as both twins go together.
    store->deleteSelectedEquipment();
    EXPECT_EQ(store->items(), QList<Equipment> {last});
    EXPECT_EQ(store->selectedID(), last.id);
}

TEST_F(EquipmentStoreTest, SelectionChangesAreAnnouncedOnceAndNeverWritten)
{
    auto store = open();
    QSignalSpy spy(store.get(), &EquipmentStore::selectedIDChanged);
    // This item is already selected since loading, so nothing is announced.
    store->setSelectedID(store->items().first().id);
    EXPECT_EQ(spy.count(), 0);
    store->setSelectedID(store->items().at(2).id);
    // Of the three calls from item 2 on, the second nullopt changes nothing, which leaves two
    // announcements.
    store->setSelectedID(std::nullopt);
    store->setSelectedID(std::nullopt);
    EXPECT_EQ(spy.count(), 2);
    EXPECT_FALSE(QFileInfo::exists(file()));
}

TEST_F(EquipmentStoreTest, AFailedWriteKeepsTheChangeInMemoryAndNamesItsCause)
{
    auto store = open();
    // A folder in the file's place once the store is open makes every write fail.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("equipment.json")));
    QStringList lines;
    {
        // The capture covers this single call, so the line count below is that of one failed save.
        test::ConsoleCapture console;
        store->addEquipment();
        lines = console.kvxLines();
    }
    EXPECT_EQ(store->items().size(), 4);
    EXPECT_TRUE(QFileInfo(file()).isDir());
    ASSERT_EQ(lines.size(), 1) << qPrintable(lines.join(u'\n'));
    // The cause comes from strerror, as its wording depends on the system. Giving both values to
    // one arg() call keeps a "%2" inside the path from being replaced.
    EXPECT_EQ(lines.first(),
        QStringLiteral("[KVX] Cannot write %1: rename failed: %2")
            .arg(file(), QString::fromLocal8Bit(std::strerror(EISDIR))));
    // Once the folder is gone the next save writes the full list, so the item whose save failed
    // reaches the disk too: three, plus one, plus one.
    QDir(file()).removeRecursively();
    store->addEquipment();
    EXPECT_EQ(itemsOnDisk(file()), store->items());
}

TEST(EquipmentStoreHostile, AnEntryThatIsNotAReadableFileIsMovedAsideItselfBeforeTheFirstWrite)
{
    for (const test::HostileCase &c : test::kHostileCases) {
        SCOPED_TRACE(c.name);
        test::TempStoreFolder folder;
        const QString file = folder.filePath(QStringLiteral("equipment.json"));
        // Only this case is passed over, with a printed note; GTEST_SKIP would end the whole test
        // and drop the remaining cases.
        if (!test::makeHostileEntry(file, c.entry)) {
            std::printf("[  SKIP    ] %s: permissions do not apply to this user\n", c.name);
            continue;
        }
        std::unique_ptr<EquipmentStore> store;
        {
            // Opening something that is not a regular file can block for ever, so the guard
            // surrounds the construction, where the reading happens.
            test::HangGuard guard(c.name);
            store = std::make_unique<EquipmentStore>(folder.path());
        }
        EXPECT_EQ(store->items(), sampleEquipment());
        // Untouched until the first change.
        EXPECT_TRUE(test::isTheHostileEntry(file, c.entry));
        // Permissions are removed again after the check above, so that the first save also meets
        // an entry it cannot read.
        if (c.entry == test::HostileEntry::noPermission)
            ::chmod(QFile::encodeName(file).constData(), 0);

        store->addEquipment();
        // QDir leaves out special files and broken links unless System is asked for, so
        // unreadableCopies() would not see all kinds of entry.
        const QStringList aside = QDir(folder.path())
                                      .entryList({QStringLiteral("equipment.unreadable-*.json")},
                                          QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        ASSERT_EQ(aside.size(), 1);
        // The entry itself must have been moved: a copy of its content, or of what a link points
        // to, would be of another kind.
        EXPECT_TRUE(test::isTheHostileEntry(folder.filePath(aside.first()), c.entry));
        // The new file must replace the entry, because writing through a link would change a file
        // elsewhere.
        EXPECT_FALSE(QFileInfo(file).isSymLink());
        EXPECT_EQ(itemsOnDisk(file), store->items());
    }
}
