/*
 * Checks the NDI manager with a fake engine in place of a real one, so that availability and start
 * failures can be set at will. A start goes from the manager to the engine, whose answer becomes
 * the running or failed status, while configuration changes go from the manager to the settings
 * and out as a signal. The tests watch both ends: the fake counts its calls and notes the status
 * it sees during a start, and a second settings reader shows what was saved. The manager owns the
 * engine, so the tests reach the fake through a plain pointer that is valid only while its manager
 * lives.
 */
#include "ndi/NDIManager.h"
#include "platform/Settings.h"
#include "support/TestEnvironment.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

namespace scenovo {

// Readable statuses in failure messages.
void PrintTo(const NDIManager::Status &status, std::ostream *out)
{
    // Indexed by the numeric value of the kind, so the names must stay in the order of the
    // enumeration.
    static const char *const names[] = {"failed", "unavailable", "stopped", "starting", "running"};
    *out << names[static_cast<int>(status.kind)];
    if (status.kind == NDIManager::Status::Kind::failed)
        *out << "(" << status.message.toStdString() << ")";
}

namespace {

using Status = NDIManager::Status;

// An engine that does no streaming: it counts starts and stops, keeps the last configuration it
// was given and answers a start with whatever failure the test has set.
class FakeEngine : public NDIEngine
{
public:
    explicit FakeEngine(bool available)
        : available(available)
    { }

    bool isAvailable() const override { return available; }
    bool isPreview() const override { return true; }
    std::optional<QString> start(const NDIConfiguration &configuration) override
    {
        ++starts;
        started = configuration;
        // Read in the middle of the call to prove that the manager has already moved to starting
        // before it asks the engine. Without a manager pointer nothing is recorded.
        if (manager)
            statusDuringStart = manager->status();
        // No value means that the start succeeded; a text is the error message the manager has to
        // show.
        return failure;
    }
    void stop() override { ++stops; }

    // Open to change after construction, so a test can make the engine come and go under a living
    // manager.
    bool available;
    std::optional<QString> failure;
    const NDIManager *manager = nullptr;
    int starts = 0;
    int stops = 0;
    std::optional<NDIConfiguration> started;
    std::optional<Status> statusDuringStart;
};

// Clears the settings before and after each test, so a configuration saved by one cannot become
// the starting point of another.
class NDIManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { test::clearSettings(); }
    void TearDown() override { test::clearSettings(); }

    std::unique_ptr<NDIManager> makeManager(bool available)
    {
        auto engine = std::make_unique<FakeEngine>(available);
        // The pointer is taken before the engine is moved into the manager. It dangles once that
        // manager is gone, so fake may be used only while the returned manager is kept.
        fake = engine.get();
        auto manager = std::make_unique<NDIManager>(std::move(engine), settings);
        // Can only be set now, because the manager needs its engine first. No start may be
        // expected to record a status before this line.
        fake->manager = manager.get();
        return manager;
    }

    // The configuration as another reader of the user defaults sees it.
    std::optional<NDIConfiguration> storedConfiguration() const
    {
        // A separate reader is used so that the tests see what was really stored and not the
        // manager's own copy. An absent key and an unreadable value both give no value.
        Settings reader;
        if (!reader.contains(ndiConfigurationKey))
            return std::nullopt;
        return NDIConfiguration::fromJson(reader.value(ndiConfigurationKey).toByteArray());
    }

    Settings settings;
    FakeEngine *fake = nullptr;
};

TEST_F(NDIManagerTest, FirstStatusFollowsTheEngineAndNothingIsSaved)
{
    EXPECT_EQ(makeManager(true)->status(), Status::stopped());
    EXPECT_EQ(makeManager(false)->status(), Status::unavailable());
    // A manager without an engine is allowed: it reports unavailable, and start and stop leave it
    // that way.
    NDIManager withoutEngine(nullptr, settings);
    EXPECT_EQ(withoutEngine.status(), Status::unavailable());
    EXPECT_EQ(withoutEngine.engine(), nullptr);
    withoutEngine.startNDI();
    EXPECT_EQ(withoutEngine.status(), Status::unavailable());
    withoutEngine.stopNDI();
    EXPECT_EQ(withoutEngine.status(), Status::unavailable());
    EXPECT_EQ(withoutEngine.configuration(), NDIConfiguration {});
    EXPECT_EQ(withoutEngine.defaultsKey(), QStringLiteral("kvx.ndi.configuration"));
    EXPECT_FALSE(settings.contains(ndiConfigurationKey));
}

TEST_F(NDIManagerTest, ConstructorReadsTheStoredConfiguration)
{
    const NDIConfiguration stored {
        QStringLiteral(" Écran "), NDIFrameRate::fps30, NDIResolution::uhd, NDISource::planning};
    // Must be stored before the manager is made, since the constructor is what reads it.
    settings.setValue(ndiConfigurationKey, stored.toJson());
    EXPECT_EQ(makeManager(true)->configuration(), stored);

    const QByteArray withoutSource = "{\"streamName\":\"A\",\"frameRate\":30,\"resolution\":\"1920 × 1080\"}";
    settings.setValue(ndiConfigurationKey, withoutSource);
    EXPECT_EQ(makeManager(true)->configuration(), NDIConfiguration {});
    // The unreadable value stays until the next save replaces it.
    EXPECT_EQ(settings.value(ndiConfigurationKey).toByteArray(), withoutSource);
}

// Saving and notifying are separate: an equal configuration is written again but sends no signal.
TEST_F(NDIManagerTest, WholeConfigurationNotifiesOnlyARealChangeButAlwaysSaves)
{
    auto manager = makeManager(true);
    QSignalSpy changed(manager.get(), &NDIManager::configurationChanged);

    // Equal to the default the manager already holds. The key was absent until now, so the stored
    // value below can only come from this call.
    manager->setConfiguration(NDIConfiguration {});
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(storedConfiguration(), NDIConfiguration {});

    const NDIConfiguration next {
        QStringLiteral("Plateau B"), NDIFrameRate::fps60, NDIResolution::hd, NDISource::dashboard};
    manager->setConfiguration(next);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(manager->configuration(), next);
    EXPECT_EQ(storedConfiguration(), next);

    // Removing the key makes the second save visible; without it the old value would still be
    // there and prove nothing.
    settings.remove(ndiConfigurationKey);
    manager->setConfiguration(next);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(storedConfiguration(), next);
}

// Unlike setting the whole configuration, the setters for single fields do not compare with the
// old value first.
TEST_F(NDIManagerTest, EachFieldNotifiesAndSavesEvenWhenUnchanged)
{
    auto manager = makeManager(true);
    QSignalSpy changed(manager.get(), &NDIManager::configurationChanged);
    NDIConfiguration expected;

    manager->setStreamName(expected.streamName);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(storedConfiguration(), expected);

    expected.streamName = QStringLiteral("  Régie ");
    manager->setStreamName(expected.streamName);
    EXPECT_EQ(storedConfiguration(), expected);
    expected.frameRate = NDIFrameRate::fps25;
    manager->setFrameRate(expected.frameRate);
    EXPECT_EQ(storedConfiguration(), expected);
    expected.resolution = NDIResolution::uhd;
    manager->setResolution(expected.resolution);
    EXPECT_EQ(storedConfiguration(), expected);
    expected.source = NDISource::planning;
    manager->setSource(expected.source);
    EXPECT_EQ(storedConfiguration(), expected);
    manager->setSource(expected.source);
    // Six setter calls were made and each one counts: two for the name, one for the rate, one for
    // the resolution and two for the source, the last with an unchanged value.
    EXPECT_EQ(changed.count(), 6);
    EXPECT_EQ(manager->configuration(), expected);
}

// Records the status at every change notification.
struct StatusRecorder
{
    // The slot runs inside the notification, so it sees the status of that moment and not the
    // final one. It keeps a pointer to this recorder, which must therefore not be copied and has
    // to exist for as long as the status can change.
    explicit StatusRecorder(NDIManager &manager)
    {
        QObject::connect(
            &manager, &NDIManager::statusChanged, &manager, [this, &manager] { seen.append(manager.status()); });
    }
    QList<Status> seen;
};

TEST_F(NDIManagerTest, StartGoesThroughStartingToRunning)
{
    auto manager = makeManager(true);
    manager->setStreamName(QStringLiteral("Plateau"));
    StatusRecorder recorder(*manager);
    manager->startNDI();
    EXPECT_EQ(fake->starts, 1);
    EXPECT_EQ(fake->started->streamName, QStringLiteral("Plateau"));
    EXPECT_EQ(fake->statusDuringStart, Status::starting());
    // Both steps are notified separately, so a listener can show the start in progress.
    EXPECT_EQ(recorder.seen, (QList<Status> {Status::starting(), Status::running()}));
    EXPECT_EQ(manager->statusText(), QStringLiteral("NDI actif"));

    // A start while running restarts through the engine.
    manager->startNDI();
    EXPECT_EQ(fake->starts, 2);
    EXPECT_EQ(manager->status(), Status::running());

    manager->stopNDI();
    // Still only one stop in total: the restart above called the engine's start again without a
    // stop from the manager.
    EXPECT_EQ(fake->stops, 1);
    EXPECT_EQ(manager->status(), Status::stopped());
    EXPECT_EQ(manager->statusText(), QStringLiteral("NDI arrêté"));
}

TEST_F(NDIManagerTest, FailedStartCarriesTheEngineMessageUntilTheNextStop)
{
    auto manager = makeManager(true);
    fake->failure = QStringLiteral("Le nom du flux NDI ne peut pas être vide.");
    StatusRecorder recorder(*manager);
    manager->startNDI();
    // The message is the engine's own text, unchanged; the French prefix is added only in the
    // status text.
    EXPECT_EQ(recorder.seen, (QList<Status> {Status::starting(), Status::failed(*fake->failure)}));
    EXPECT_EQ(manager->statusText(), QStringLiteral("Erreur : Le nom du flux NDI ne peut pas être vide."));
    manager->stopNDI();
    // A stop is passed on even though the start failed, and it clears the error.
    EXPECT_EQ(fake->stops, 1);
    EXPECT_EQ(manager->status(), Status::stopped());
}

TEST_F(NDIManagerTest, UnavailableEngineIsNeverStarted)
{
    auto manager = makeManager(false);
    QSignalSpy statusChanged(manager.get(), &NDIManager::statusChanged);
    manager->startNDI();
    EXPECT_EQ(fake->starts, 0);
    EXPECT_EQ(manager->status(), Status::unavailable());
    EXPECT_EQ(manager->statusText(), QStringLiteral("SDK NDI non installé"));
    // The status was unavailable before the call and stays so, and no signal is sent for it.
    EXPECT_EQ(statusChanged.count(), 0);
    manager->stopNDI();
    // Stop reaches the engine even when it is unavailable; only start is held back.
    EXPECT_EQ(fake->stops, 1);
    EXPECT_EQ(manager->status(), Status::unavailable());

    // An engine that comes back is used again by the next start.
    fake->available = true;
    manager->startNDI();
    EXPECT_EQ(manager->status(), Status::running());
    // Availability is asked again on stop, so an engine lost while running ends as unavailable and
    // not as stopped.
    fake->available = false;
    manager->stopNDI();
    EXPECT_EQ(manager->status(), Status::unavailable());
}

TEST(NDIManagerStatus, EqualityAndTexts)
{
    EXPECT_EQ(Status::failed(QStringLiteral("a")), Status::failed(QStringLiteral("a")));
    EXPECT_NE(Status::failed(QStringLiteral("a")), Status::failed(QStringLiteral("b")));
    // The kind counts as well as the message: a failure with an empty text is still a failure.
    EXPECT_NE(Status::failed(QString()), Status::stopped());
    EXPECT_NE(Status::starting(), Status::running());

    // This test does not use the fixture, so it has to clear the settings itself.
    test::clearSettings();
    Settings settings;
    struct Case
    {
        std::optional<QString> failure;
        bool available;
        bool start;
        QString text;
    };
    // Each row gives the failure to answer, whether the engine is available, whether to start, and
    // the text expected afterwards. The starting text is missing because it is gone once the start
    // returns.
    const Case cases[] = {
        {std::nullopt, false, false, QStringLiteral("SDK NDI non installé")},
        {std::nullopt, true, false, QStringLiteral("NDI arrêté")},
        {std::nullopt, true, true, QStringLiteral("NDI actif")},
        {QStringLiteral("Le SDK NDI n’a pas pu être initialisé."), true, true,
            QStringLiteral("Erreur : Le SDK NDI n’a pas pu être initialisé.")},
    };
    for (const Case &c : cases) {
        auto engine = std::make_unique<FakeEngine>(c.available);
        engine->failure = c.failure;
        NDIManager manager(std::move(engine), settings);
        if (c.start)
            manager.startNDI();
        EXPECT_EQ(manager.statusText(), c.text);
    }

    auto engine = std::make_unique<FakeEngine>(true);
    FakeEngine *fake = engine.get();
    NDIManager manager(std::move(engine), settings);
    fake->manager = &manager;
    QString textDuringStart;
    // The starting status exists only while startNDI runs, so its text has to be caught from
    // inside the notification.
    QObject::connect(&manager, &NDIManager::statusChanged, &manager, [&] {
        if (manager.status() == Status::starting())
            textDuringStart = manager.statusText();
    });
    manager.startNDI();
    // Compared as UTF-8 bytes to fix the exact characters: C3 A9 is é, and E2 80 A6 is the single
    // ellipsis character, not three dots.
    EXPECT_EQ(textDuringStart.toUtf8(), QByteArray("D\xC3\xA9marrage\xE2\x80\xA6"));
}

} // namespace
} // namespace scenovo
