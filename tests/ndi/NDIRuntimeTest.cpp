/*
 * Checks which library names the loader tries, and how the bridge and the manager answer when no
 * usable library is loaded. The first test compares candidate lists as plain data. The others load
 * from a chosen list or through the environment variable, then read the result from the
 * process-wide runtime, its path and the bridge functions. Two shared helpers probe the bridge and
 * the manager, so a test must make its failing load before calling them.
 */
#include "NDITestSupport.h"

#include "ndi/NDIBridge.h"
#include "ndi/NDIManager.h"
#include "ndi/NDIRuntime.h"
#include "ndi/NDISDKEngine.h"
#include "platform/Settings.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace scenovo {
namespace {

// One row of the search-order table: the two inputs and the full list they must give. The
// comparison covers order as well as content, since the first usable candidate is the one loaded.
struct CandidateCase
{
    const char *name;
    QString environment;
    QString programFolder;
    QStringList expected;
};

// Gives the three library names in the order they must be tried, numbered names before the plain
// one. With an empty folder they stay bare, so the system's own library search resolves them.
QStringList usualNames(const QString &folder)
{
    // The empty folder needs its own branch: adding the slash anyway would turn "libndi.so.6" into
    // "/libndi.so.6", a file in the root folder.
    const QString prefix = folder.isEmpty() ? QString() : folder + QLatin1Char('/');
    return {prefix + QStringLiteral("libndi.so.6"), prefix + QStringLiteral("libndi.so.5"),
        prefix + QStringLiteral("libndi.so")};
}

TEST(NDIRuntimeCandidates, SearchOrderNeverReachesTheWorkingFolder)
{
    // A program folder of /opt/scenovo/bin stands for two places, itself and then ../lib/scenovo.
    // That makes six names, so the first case expects 1 + 6 + 3 = 10 candidates.
    const QStringList program
        = usualNames(QStringLiteral("/opt/scenovo/bin")) + usualNames(QStringLiteral("/opt/scenovo/lib/scenovo"));
    // Refused values are dropped from the list without a trace, and the rest of the search stays
    // the same. A bare name in the environment is refused too, although the bare usual names are
    // allowed at the end.
    const CandidateCase cases[] = {
        {"absolute environment path first", QStringLiteral("/srv/ndi/libndi.so.6"), QStringLiteral("/opt/scenovo/bin"),
            QStringList {QStringLiteral("/srv/ndi/libndi.so.6")} + program + usualNames({})},
        {"environment path is cleaned", QStringLiteral("/srv/x/../ndi//libndi.so"), QStringLiteral("/opt/scenovo/bin"),
            QStringList {QStringLiteral("/srv/ndi/libndi.so")} + program + usualNames({})},
        {"relative environment path refused", QStringLiteral("ndi/libndi.so"), QStringLiteral("/opt/scenovo/bin"),
            program + usualNames({})},
        {"bare environment name refused", QStringLiteral("libndi.so"), QStringLiteral("/opt/scenovo/bin"),
            program + usualNames({})},
        {"no environment value", QString(), QStringLiteral("/opt/scenovo/bin"), program + usualNames({})},
        {"no program folder", QString(), QString(), usualNames({})},
        {"relative program folder skipped", QString(), QStringLiteral("bin"), usualNames({})},
    };
    for (const CandidateCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList candidates = ndiRuntimeCandidates(c.environment, c.programFolder);
        EXPECT_EQ(candidates, c.expected);
        // A name with a folder part that is not absolute would be looked up from the working folder.
        for (const QString &candidate : candidates)
            EXPECT_TRUE(QDir::isAbsolutePath(candidate) || !candidate.contains(QLatin1Char('/')))
                << candidate.toStdString();
    }
}

// Every bridge function, called with handles that would crash any runtime
// they reached, must answer "nothing" without calling anything.
void expectBridgeInert()
{
    // The handle is not null, so a null check on it cannot explain the empty answers: they have to
    // come from having no runtime.
    int fakeObject = 0;
    void *fake = &fakeObject;
    std::uint8_t pixel[4] = {};
    EXPECT_FALSE(ndi_bridge_initialize());
    EXPECT_EQ(ndi_bridge_version(), nullptr);
    EXPECT_EQ(ndi_bridge_send_create("Scenovo LIVE"), nullptr);
    EXPECT_EQ(ndi_bridge_find_create(), nullptr);
    EXPECT_EQ(ndi_bridge_find_sources(fake), 0);
    EXPECT_EQ(ndi_bridge_source_name(0), nullptr);
    EXPECT_EQ(ndi_bridge_recv_create(0), nullptr);
    // The frame holds recognisable values, so the checks after the capture show that a refused
    // call returns 0 and leaves the caller's frame as it was.
    ndi_bridge_video_frame frame {};
    frame.pixels = pixel;
    frame.width = 7;
    frame.captured.p_data = pixel;
    EXPECT_EQ(ndi_bridge_recv_capture_video(fake, &frame, 10), 0);
    EXPECT_EQ(frame.pixels, pixel);
    EXPECT_EQ(frame.width, 7);
    // These calls return nothing, so here the test is that they come back at all. The
    // incomplete-library test also counts what reached the library.
    ndi_bridge_send_video_bgra(fake, pixel, 1, 1, 4, 50, 1);
    ndi_bridge_send_destroy(fake);
    ndi_bridge_recv_free_video(fake, &frame);
    ndi_bridge_recv_destroy(fake);
    ndi_bridge_find_destroy(fake);
    ndi_bridge_destroy();
    EXPECT_EQ(ndi_bridge_sources, nullptr);
    EXPECT_EQ(ndi_bridge_source_count, 0u);
}

// The manager over the real capture engine, with a LIVE window open.
void expectManagerUnavailable()
{
    // With a matching window open, a failed start cannot be blamed on a closed source window.
    QWidget live;
    live.setWindowTitle(QStringLiteral("LIVE — ON AIR"));
    live.resize(320, 180);
    live.show();
    Settings settings;
    auto engine = std::make_unique<NDISDKEngine>();
    // Keep the plain pointer before the move empties the unique_ptr. It is valid as long as the
    // manager holds the engine.
    NDISDKEngine *sdk = engine.get();
    NDIManager manager(std::move(engine), settings);
    EXPECT_FALSE(sdk->isAvailable());
    EXPECT_EQ(manager.status(), NDIManager::Status::unavailable());
    EXPECT_EQ(manager.statusText(), QStringLiteral("SDK NDI non installé"));
    // Starting without a library must leave the status at unavailable, not turn it into a failure,
    // and must take no sender, library initialisation or timer.
    manager.startNDI();
    EXPECT_EQ(manager.status(), NDIManager::Status::unavailable());
    EXPECT_EQ(manager.statusText(), QStringLiteral("SDK NDI non installé"));
    EXPECT_EQ(sdk->sender(), nullptr);
    EXPECT_FALSE(sdk->didInitializeLibrary());
    EXPECT_FALSE(sdk->hasTimer());
    manager.stopNDI();
    EXPECT_EQ(manager.status(), NDIManager::Status::unavailable());
}

// Settings are cleared before each test and the variable is removed after it, so neither leaks
// into the next one. The loaded runtime is not reset here, so each test begins with a load of its
// own.
class NDIRuntimeMissing : public ::testing::Test
{
protected:
    void SetUp() override { test::clearSettings(); }
    void TearDown() override { qunsetenv(ndiLibraryEnvironmentVariable); }
};

TEST_F(NDIRuntimeMissing, AbsentLibraryLeavesEverythingInert)
{
    EXPECT_FALSE(loadNDIRuntimeFrom({QStringLiteral("/nonexistent/scenovo/libndi.so.6")}));
    EXPECT_EQ(ndiRuntime(), nullptr);
    EXPECT_TRUE(ndiRuntimePath().isEmpty());
    expectBridgeInert();
    expectManagerUnavailable();
}

TEST_F(NDIRuntimeMissing, LibraryMissingOneEntryPointCountsAsAbsentAndIsNeverCalled)
{
    EXPECT_FALSE(loadNDIRuntimeFrom({test::incompleteStandinLibraryPath()}));
    EXPECT_EQ(ndiRuntime(), nullptr);
    // The control is reachable although the load was refused, because the library file itself is
    // still loaded in the process.
    const StandinControl *incomplete = test::loadedStandinControl(test::incompleteStandinLibraryPath());
    ASSERT_NE(incomplete, nullptr);
    // Counting starts here, so the loop at the end covers the bridge and manager calls made by the
    // two helpers.
    incomplete->reset();
    expectBridgeInert();
    expectManagerUnavailable();
    for (int call = 0; call < standinCallKinds; ++call)
        EXPECT_EQ(incomplete->callCount(static_cast<StandinCall>(call)), 0) << "call kind " << call;
}

TEST_F(NDIRuntimeMissing, FirstCompleteCandidateWins)
{
    // The loader has to step over a file that does not exist and then one that opens but lacks an
    // entry point before it accepts the third.
    EXPECT_TRUE(loadNDIRuntimeFrom(
        {QStringLiteral("/nonexistent/libndi.so"), test::incompleteStandinLibraryPath(), test::standinLibraryPath()}));
    EXPECT_EQ(ndiRuntimePath(), test::standinLibraryPath());
    EXPECT_NE(ndi_bridge_version(), nullptr);
    // A failed load also drops the runtime that was in use: with an empty list, the version that
    // was just readable becomes null again.
    EXPECT_FALSE(loadNDIRuntimeFrom({}));
    EXPECT_EQ(ndi_bridge_version(), nullptr);
}

TEST_F(NDIRuntimeMissing, RelativeEnvironmentPathIsRefusedEvenInTheLibraryFolder)
{
    const QFileInfo standin(test::standinLibraryPath());
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(standin.absolutePath()));
    qputenv(ndiLibraryEnvironmentVariable, QFile::encodeName(standin.fileName()));
    loadNDIRuntime();
    const QString loaded = ndiRuntimePath();
    // The working folder belongs to the whole process, so it is put back before the checks.
    QDir::setCurrent(previous);
    EXPECT_NE(QFileInfo(loaded).fileName(), standin.fileName());

    // The same file given by its absolute path loads, which shows that the relative form was the
    // reason for the refusal.
    qputenv(ndiLibraryEnvironmentVariable, QFile::encodeName(standin.absoluteFilePath()));
    EXPECT_TRUE(loadNDIRuntime());
    EXPECT_EQ(ndiRuntimePath(), standin.absoluteFilePath());
}

} // namespace
} // namespace scenovo
