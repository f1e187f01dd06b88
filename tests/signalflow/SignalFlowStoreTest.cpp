/*
 * Exercises the store that holds the signal-flow diagram in memory and writes it to
 * signal-flow.json. A typical test puts bytes in a temporary folder, constructs a store on it,
 * changes the diagram and then compares the decoded file with the store's own nodes and links.
 * Construction loads or falls back to the sample without writing; the first change is what touches
 * the disk. Selection, the pending source and the link type live in memory beside the diagram.
 * Several tests delete the file first, so that its return, or its absence, shows whether a call
 * saved.
 */
#include "signalflow/SignalFlowStore.h"

#include "support/DataFileFaults.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <sys/stat.h>

using namespace scenovo;

namespace {

// Returns empty bytes for a file that cannot be opened as well as for an empty one, so a
// comparison with known non-empty content is what proves the file was read.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The fatal assertions need a void function, and they leave only this helper: a failed write is
// reported, but the calling test carries on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Each call makes a new id, so two nodes with the same title are still different nodes. The
// position is the origin and no equipment is attached.
SignalFlowNode node(const QString &title)
{
    return SignalFlowNode {QUuid::createUuid(), title, QString(), QStringLiteral("display"), {0, 0}, std::nullopt};
}

SignalFlowLink link(const SignalFlowNode &from, const SignalFlowNode &to, SignalLinkType type = SignalLinkType::sdi)
{
    return SignalFlowLink {QUuid::createUuid(), from.id, to.id, type, QString()};
}

class SignalFlowStoreTest : public ::testing::Test
{
protected:
    QString file() const { return folder.filePath(QStringLiteral("signal-flow.json")); }
    std::unique_ptr<SignalFlowStore> open() { return std::make_unique<SignalFlowStore>(folder.path()); }
    // The file must be in place before the store is constructed, because that is when it is read.
    // The encoder's result is dereferenced unchecked, so pass only documents it can encode, with
    // finite positions.
    std::unique_ptr<SignalFlowStore> openWith(const SignalFlowDocument &document)
    {
        writeFile(file(), *encodeSignalFlowDocument(document));
        return open();
    }
    // A missing or undecodable file comes back as an empty document. Comparing with a non-empty
    // diagram therefore also proves that a file was written, while comparing with an empty one
    // does not.
    SignalFlowDocument onDisk() const
    {
        return decodeSignalFlowDocument(readFile(file())).value_or(SignalFlowDocument {});
    }
    static SignalFlowDocument inMemory(const SignalFlowStore &store) { return {store.nodes(), store.links()}; }

    // The framework builds a new fixture for each test, so tests do not see one another's files.
    test::TempStoreFolder folder;
};

} // namespace

TEST(SignalFlowSample, FourNodesInAChainWithFreshIds)
{
    const SignalFlowDocument sample = defaultSignalFlowDocument();
    struct Row
    {
        const char *title;
        const char *subtitle;
        const char *image;
        double x;
    };
    // Nodes stand 320 apart on one row at y 210: 180, 500, 820, 1140.
    const Row rows[] = {
        {"Resolume", "Playback UHD 50", "play.rectangle", 180},
        {"Barco E2", "Main / Backup", "rectangle.3.group", 500},
        {"MX40 Pro", "LED Processor", "rectangle.grid.3x2", 820},
        {"LED UPSTAGE", "3840 \u00d7 2160", "display", 1140},
    };
    ASSERT_EQ(sample.nodes.size(), 4);
    for (qsizetype i = 0; i < 4; ++i) {
        const SignalFlowNode &n = sample.nodes.at(i);
        EXPECT_EQ(n.title, QString::fromUtf8(rows[i].title));
        EXPECT_EQ(n.subtitle, QString::fromUtf8(rows[i].subtitle));
        EXPECT_EQ(n.systemImage, QString::fromUtf8(rows[i].image));
        EXPECT_EQ(n.position, QPointF(rows[i].x, 210));
        EXPECT_FALSE(n.equipmentID);
    }
    const SignalLinkType types[] = {SignalLinkType::displayPort, SignalLinkType::fibre, SignalLinkType::network};
    ASSERT_EQ(sample.links.size(), 3);
    // Link i joins node i to node i + 1, so four nodes need three links.
    for (qsizetype i = 0; i < 3; ++i) {
        EXPECT_EQ(sample.links.at(i).sourceID, sample.nodes.at(i).id);
        EXPECT_EQ(sample.links.at(i).destinationID, sample.nodes.at(i + 1).id);
        EXPECT_EQ(sample.links.at(i).type, types[i]);
        EXPECT_TRUE(sample.links.at(i).label.isEmpty());
    }
    // Ids are made on each call, not fixed in the sample, so two diagrams started from it do not
    // share node or link ids.
    const SignalFlowDocument again = defaultSignalFlowDocument();
    EXPECT_NE(again.nodes.first().id, sample.nodes.first().id);
    EXPECT_NE(again.links.first().id, sample.links.first().id);
}

TEST_F(SignalFlowStoreTest, WithoutAFileShowsTheSampleAndWritesNothing)
{
    auto store = open();
    EXPECT_EQ(store->filePath(), file());
    ASSERT_EQ(store->nodes().size(), 4);
    EXPECT_EQ(store->links().size(), 3);
    EXPECT_EQ(store->nodes().first().title, QStringLiteral("Resolume"));
    EXPECT_EQ(store->selectedNodeID(), store->nodes().first().id);
    EXPECT_FALSE(store->pendingSourceID());
    EXPECT_EQ(store->selectedLinkType(), SignalLinkType::sdi);
    EXPECT_FALSE(QFileInfo::exists(file()));

    // The first change writes the whole sample, not just the moved node. No copy is set aside
    // here, since there was no earlier file to preserve.
    store->moveNode(store->nodes().at(1).id, {510, 220});
    EXPECT_EQ(onDisk(), inMemory(*store));
    EXPECT_TRUE(QDir(folder.path()).entryList({"*.unreadable-*"}).isEmpty());
}

TEST_F(SignalFlowStoreTest, EmptyArraysAreAnEmptyDiagram)
{
    // A file that says the diagram is empty is respected. Only a missing or unreadable one brings
    // up the sample, so a user who deleted everything does not get it back on the next start.
    writeFile(file(), R"({"nodes":[],"links":[]})");
    auto store = open();
    EXPECT_TRUE(store->nodes().isEmpty());
    EXPECT_TRUE(store->links().isEmpty());
    EXPECT_FALSE(store->selectedNodeID());
}

TEST_F(SignalFlowStoreTest, LoadsTheFileInOrder)
{
    const SignalFlowNode a = node("A"), b = node("B");
    SignalFlowNode c = node("C");
    c.equipmentID = QUuid::createUuid();
    // B comes first on purpose: the order differs from creation and from the alphabet, so sorting
    // on load would fail here. The first node in file order becomes the selection.
    const SignalFlowDocument document {{b, a, c}, {link(a, b), link(b, c, SignalLinkType::smpte)}};
    auto store = openWith(document);
    EXPECT_EQ(inMemory(*store), document);
    EXPECT_EQ(store->selectedNodeID(), b.id);
}

TEST_F(SignalFlowStoreTest, AnUndecodableFileIsKeptAsideBeforeTheFirstWrite)
{
    const SignalFlowNode a = node("A"), b = node("B");
    QByteArray original = *encodeSignalFlowDocument({{a, b}, {link(a, b)}});
    // Link types are matched by exact case, so this one changed word makes the link undecodable.
    // The whole file is then refused, rather than loaded without that link, because saving a
    // partial load would lose data.
    original.replace("\"SDI\"", "\"sdi\"");
    writeFile(file(), original);

    auto store = open();
    ASSERT_EQ(store->nodes().size(), 4);
    EXPECT_EQ(store->nodes().first().title, QStringLiteral("Resolume"));
    // Loading leaves the file as it was; the copy is made only when a change is about to replace
    // it.
    EXPECT_EQ(readFile(file()), original);

    store->moveNode(store->nodes().last().id, {1200, 300});
    // The copy must hold the original bytes, since the main file now contains the sample with the
    // moved node.
    const QStringList copies = QDir(folder.path()).entryList({"signal-flow.unreadable-*.json"}, QDir::Files);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(readFile(folder.filePath(copies.first())), original);
    const SignalFlowDocument saved = onDisk();
    EXPECT_EQ(saved, inMemory(*store)) << "the sample plus the change";
    EXPECT_EQ(saved.nodes.last().position, QPointF(1200, 300));

    // After the first save the main file is the store's own, so a later change overwrites it
    // without making another copy.
    store->moveNode(store->nodes().last().id, {1210, 300});
    EXPECT_EQ(QDir(folder.path()).entryList({"signal-flow.unreadable-*.json"}, QDir::Files).size(), 1);
}

TEST(SignalFlowStoreHostile, AnEntryThatIsNotAReadableFileIsMovedAsideItselfBeforeTheFirstWrite)
{
    for (const test::HostileCase &c : test::kHostileCases) {
        SCOPED_TRACE(c.name);
        // A new folder per case keeps the set-aside entry of one case out of the count of the
        // next.
        test::TempStoreFolder folder;
        const QString file = folder.filePath(QStringLiteral("signal-flow.json"));
        // A case that cannot be set up for this user is skipped with continue, so the remaining
        // cases still run.
        if (!test::makeHostileEntry(file, c.entry)) {
            std::printf("[  SKIP    ] %s: permissions do not apply to this user\n", c.name);
            continue;
        }
        std::unique_ptr<SignalFlowStore> store;
        {
            // The guard's scope ends with the construction, the step in which the store first
            // meets the entry and might block on it.
            test::HangGuard guard(c.name);
            store = std::make_unique<SignalFlowStore>(folder.path());
        }
        ASSERT_EQ(store->nodes().size(), 4);
        EXPECT_EQ(store->nodes().first().title, QStringLiteral("Resolume"));
        // Untouched until the first change.
        EXPECT_TRUE(test::isTheHostileEntry(file, c.entry));
        // Sets the permissions to none again just before the change, so that the first write meets
        // an entry this user cannot read.
        if (c.entry == test::HostileEntry::noPermission)
            ::chmod(QFile::encodeName(file).constData(), 0);

        store->moveNode(store->nodes().first().id, {10, 20});
        // The entry may be something other than a plain file. QDir leaves special files and broken
        // links out of a listing unless System is given, and folders need AllEntries.
        const QStringList aside = QDir(folder.path())
                                      .entryList({QStringLiteral("signal-flow.unreadable-*.json")},
                                          QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
        ASSERT_EQ(aside.size(), 1);
        EXPECT_TRUE(test::isTheHostileEntry(folder.filePath(aside.first()), c.entry));
        // Saving must create a file of its own under the name. Had a link stayed here, the diagram
        // would have gone to wherever it points.
        EXPECT_FALSE(QFileInfo(file).isSymLink());
        const SignalFlowDocument saved = decodeSignalFlowDocument(readFile(file)).value_or(SignalFlowDocument {});
        EXPECT_EQ(saved, (SignalFlowDocument {store->nodes(), store->links()}));
    }
}

TEST_F(SignalFlowStoreTest, AFailedWriteKeepsTheChangeInMemoryAndNamesItsCause)
{
    auto store = open();
    // A folder in the file's place once the store is open makes every write fail.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("signal-flow.json")));
    QStringList lines;
    {
        test::ConsoleCapture console;
        // Renaming a finished file over a folder fails with EISDIR, which is the cause the log
        // line must name. The capture surrounds this single move, so the count of one line below
        // also shows that the failure is reported once.
        store->moveNode(store->nodes().first().id, {10, 20});
        lines = console.kvxLines();
    }
    EXPECT_EQ(store->nodes().first().position, QPointF(10, 20));
    ASSERT_EQ(lines.size(), 1) << qPrintable(lines.join(u'\n'));
    EXPECT_EQ(lines.first(),
        QStringLiteral("[KVX] Cannot write %1: rename failed: %2")
            .arg(file(), QString::fromLocal8Bit(std::strerror(EISDIR))));
    // With the folder gone the next move saves the whole diagram, so the store recovers without
    // being reopened. The new position differs from the last, because a move to the same place is
    // no change.
    QDir(file()).removeRecursively();
    store->moveNode(store->nodes().first().id, {11, 20});
    EXPECT_EQ(onDisk(), inMemory(*store));
}

TEST_F(SignalFlowStoreTest, MakingLinksStepByStep)
{
    const SignalFlowNode a = node("A"), b = node("B"), c = node("C");
    writeFile(file(), *encodeSignalFlowDocument({{a, b, c}, {}}));
    auto store = open();
    // Counts changes to the link list over the whole walk; the total is checked at the end.
    QSignalSpy linksSpy(store.get(), &SignalFlowStore::linksChanged);

    // Idle: a tap only selects.
    QFile::remove(file());
    // With no pending source the tap changes the selection and nothing else. The file was removed
    // just before, so it would exist again if selecting saved.
    store->selectOrConnectNode(b.id);
    EXPECT_EQ(store->selectedNodeID(), b.id);
    EXPECT_FALSE(QFileInfo::exists(file()));

    // Armed on A, tap A: still armed, A selected, nothing written.
    store->setPendingSourceID(a.id);
    store->selectOrConnectNode(a.id);
    EXPECT_EQ(store->pendingSourceID(), a.id);
    EXPECT_EQ(store->selectedNodeID(), a.id);
    EXPECT_TRUE(store->links().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(file()));

    // The type is read when the link is made.
    store->setSelectedLinkType(SignalLinkType::hdmi);
    store->selectOrConnectNode(b.id);
    ASSERT_EQ(store->links().size(), 1);
    // A copy, not a reference, so that later checks can show the stored link was left untouched.
    const SignalFlowLink made = store->links().first();
    EXPECT_EQ(made.sourceID, a.id);
    EXPECT_EQ(made.destinationID, b.id);
    EXPECT_EQ(made.type, SignalLinkType::hdmi);
    EXPECT_TRUE(made.label.isEmpty());
    EXPECT_FALSE(store->pendingSourceID());
    EXPECT_EQ(store->selectedNodeID(), b.id);
    EXPECT_EQ(onDisk(), inMemory(*store));

    // A second A→B, even of another type, is not made, yet the arming ends and the file is written.
    store->setSelectedLinkType(SignalLinkType::ndi);
    QFile::remove(file());
    store->setPendingSourceID(a.id);
    store->selectOrConnectNode(b.id);
    // Source and destination alone decide what counts as a duplicate. The refused NDI link neither
    // replaces the HDMI one nor changes its type.
    EXPECT_EQ(store->links(), QList<SignalFlowLink> {made});
    EXPECT_FALSE(store->pendingSourceID());
    EXPECT_TRUE(QFileInfo::exists(file()));

    // The opposite direction is another link.
    store->setPendingSourceID(b.id);
    store->selectOrConnectNode(a.id);
    ASSERT_EQ(store->links().size(), 2);
    EXPECT_EQ(store->links().at(1).sourceID, b.id);
    EXPECT_EQ(store->links().at(1).destinationID, a.id);
    EXPECT_EQ(store->links().at(1).type, SignalLinkType::ndi);
    // One signal each for A to B and B to A. The refused duplicate saved the file but left the
    // list as it was, so it announced nothing.
    EXPECT_EQ(linksSpy.count(), 2);
    EXPECT_EQ(made.type, store->links().first().type) << "existing links keep their type";
    EXPECT_EQ(onDisk(), inMemory(*store));
}

TEST_F(SignalFlowStoreTest, DeletingANodeRemovesItsLinks)
{
    const SignalFlowNode a = node("A"), b = node("B"), c = node("C");
    const SignalFlowLink ab = link(a, b), bc = link(b, c), ca = link(c, a);
    // The three links form a ring, so deleting B must drop the link that ends there and the one
    // that starts there, and keep C to A.
    auto store = openWith({{a, b, c}, {ab, bc, ca}});
    store->setSelectedNodeID(b.id);
    store->setPendingSourceID(c.id);
    store->deleteSelectedNode();
    EXPECT_EQ(store->nodes(), (QList<SignalFlowNode> {a, c}));
    EXPECT_EQ(store->links(), QList<SignalFlowLink> {ca});
    EXPECT_EQ(store->selectedNodeID(), a.id);
    // The pending source was C, which still exists: deleting a node ends the arming whichever node
    // was armed.
    EXPECT_FALSE(store->pendingSourceID());
    EXPECT_EQ(onDisk(), inMemory(*store));

    // Deletion moves the selection to the first remaining node, so two calls in a row remove A,
    // with the last link, and then C. After that nothing is left to select.
    store->deleteSelectedNode();
    store->deleteSelectedNode();
    EXPECT_TRUE(store->nodes().isEmpty());
    EXPECT_TRUE(store->links().isEmpty());
    EXPECT_FALSE(store->selectedNodeID());
    EXPECT_EQ(onDisk(), SignalFlowDocument {});

    QFile::remove(file());
    store->deleteSelectedNode();
    EXPECT_FALSE(QFileInfo::exists(file())) << "nothing selected, nothing written";
}

TEST_F(SignalFlowStoreTest, DeletingAnUnknownSelectionStillSelectsTheFirstAndSaves)
{
    auto store = open();
    const SignalFlowDocument before = inMemory(*store);
    QSignalSpy nodesSpy(store.get(), &SignalFlowStore::nodesChanged);
    // The setter accepts an id that no node has, which is how the selection can point at nothing.
    store->setSelectedNodeID(QUuid::createUuid());
    store->deleteSelectedNode();
    EXPECT_EQ(inMemory(*store), before);
    EXPECT_EQ(nodesSpy.count(), 0);
    EXPECT_EQ(store->selectedNodeID(), before.nodes.first().id);
    // There was no file before, so this equality shows that the call saved even though no node was
    // removed.
    EXPECT_EQ(onDisk(), before);
}

TEST_F(SignalFlowStoreTest, MovesAreStoredExactly)
{
    auto store = open();
    const QUuid id = store->nodes().at(2).id;
    QSignalSpy nodesSpy(store.get(), &SignalFlowStore::nodesChanged);

    store->moveNode(QUuid::createUuid(), {1, 1});
    EXPECT_FALSE(QFileInfo::exists(file())) << "an unknown node is not moved and nothing is written";

    store->moveNode(id, {-50, 3000});
    EXPECT_EQ(store->nodes().at(2).position, QPointF(-50, 3000));
    EXPECT_EQ(onDisk().nodes.at(2).position, QPointF(-50, 3000));
    // The tiny fraction needs eleven significant digits. Writing numbers with fewer would bring
    // back 3000 and fail the exact comparison.
    store->moveNode(id, {-50, 3000.0000001});
    EXPECT_EQ(onDisk().nodes.at(2).position.y(), 3000.0000001);
    EXPECT_EQ(nodesSpy.count(), 2);
    store->moveNode(id, {-50, 3000.0000001});
    EXPECT_EQ(nodesSpy.count(), 2) << "the same place is no change";

    // A position JSON cannot hold is never written: the file keeps the last sound diagram.
    const QByteArray sound = readFile(file());
    // JSON has no NaN, so encoding fails and the save is given up before the file is touched. The
    // next move replaces the bad position, and saving works again.
    store->moveNode(id, {std::numeric_limits<double>::quiet_NaN(), 0});
    EXPECT_EQ(readFile(file()), sound);
    store->moveNode(id, {7, 8});
    EXPECT_EQ(onDisk().nodes.at(2).position, QPointF(7, 8));
}

TEST_F(SignalFlowStoreTest, AnAddedNodeIsSelectedAndSavedAtOnce)
{
    auto store = open();
    QSignalSpy nodesSpy(store.get(), &SignalFlowStore::nodesChanged);
    QSignalSpy selectedSpy(store.get(), &SignalFlowStore::selectedNodeIDChanged);
    // The accent and the equipment id check that text outside ASCII and the optional field survive
    // the trip through the file.
    SignalFlowNode added = node("Caméra 1");
    added.equipmentID = QUuid::createUuid();
    store->addNode(added);
    EXPECT_EQ(nodesSpy.count(), 1);
    EXPECT_EQ(selectedSpy.count(), 1);
    EXPECT_EQ(store->nodes().last(), added);
    EXPECT_EQ(store->selectedNodeID(), added.id);
    // No separate save: the file already holds it.
    EXPECT_EQ(onDisk(), inMemory(*store));
    // Four sample nodes and the added one.
    EXPECT_EQ(onDisk().nodes.size(), 5);
}

TEST_F(SignalFlowStoreTest, StateAssignmentsAnnounceOnlyChanges)
{
    auto store = open();
    QSignalSpy selected(store.get(), &SignalFlowStore::selectedNodeIDChanged);
    QSignalSpy pending(store.get(), &SignalFlowStore::pendingSourceIDChanged);
    QSignalSpy type(store.get(), &SignalFlowStore::selectedLinkTypeChanged);
    // These three calls assign the values a newly opened store already has, so no signal may be
    // sent.
    store->setSelectedNodeID(store->nodes().first().id);
    store->setPendingSourceID(std::nullopt);
    store->setSelectedLinkType(SignalLinkType::sdi);
    // Counts cannot be negative, so a sum of zero means each of the three is zero.
    EXPECT_EQ(selected.count() + pending.count() + type.count(), 0);
    store->setSelectedNodeID(std::nullopt);
    store->setPendingSourceID(store->nodes().first().id);
    store->setSelectedLinkType(SignalLinkType::fibre);
    EXPECT_EQ(selected.count(), 1);
    EXPECT_EQ(pending.count(), 1);
    EXPECT_EQ(type.count(), 1);
    EXPECT_FALSE(QFileInfo::exists(file())) << "only the diagram is saved";
}
