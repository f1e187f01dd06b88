#include "settings/SettingsNDITab.h"

#include "ndi/NDIManager.h"
#include "ndi/NDIReceiver.h"
#include "ndi/NDIRuntimeDeclarations.h"
#include "ndi/NDIStatusColors.h"
#include "platform/Settings.h"
#include "support/NDITestSupport.h"
#include "ui/KVXPalette.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace scenovo {
namespace {

using Kind = NDIManager::Status::Kind;

class SettingsNDITabTest : public test::StandinRuntimeTest
{
protected:
    void SetUp() override
    {
        test::StandinRuntimeTest::SetUp();
        auto engine = std::make_unique<test::ScriptedNDIEngine>(true);
        // The manager takes ownership in the next step, so a plain pointer is kept for scripting
        // the engine. It must not be used once the manager is gone.
        engine_ = engine.get();
        manager = std::make_unique<NDIManager>(std::move(engine), settings);
        receiver = std::make_unique<NDIReceiver>();
        stores.ndiManager = manager.get();
        stores.ndiReceiver = receiver.get();
        // Records the identifier and opens no window, so a test can check what was asked for.
        stores.openWindow = [this](const QString &identifier) { opened << identifier; };
        tab = std::make_unique<SettingsNDITab>(stores);
        tab->resize(700, 900);
        tab->show();
    }

    void TearDown() override
    {
        // Reverse order of SetUp: the tab uses the receiver and the manager, so it goes before
        // them, and the base class is torn down last.
        tab.reset();
        receiver.reset();
        manager.reset();
        test::StandinRuntimeTest::TearDown();
    }

    // The click starts a search and finishSearch() completes it, so the source list is up to date
    // when this returns.
    void search()
    {
        QTest::mouseClick(tab->refreshButton(), Qt::LeftButton);
        receiver->finishSearch();
    }

    // Takes the row in the picker, not the index of the source. Row 0 is "Aucune", so the source
    // at index 1 is row 2.
    void choose(int pickerIndex) { Q_EMIT tab->inputSourcePicker()->activated(pickerIndex); }

    QStringList pickerTexts() const
    {
        QStringList texts;
        for (int i = 0; i < tab->inputSourcePicker()->count(); ++i)
            texts << tab->inputSourcePicker()->itemText(i);
        return texts;
    }

    // Asks whether the widget is hidden inside the tab, whatever the state of the tab's own
    // window.
    bool shown(QWidget *widget) const { return widget->isVisibleTo(tab.get()); }

    Settings settings;
    test::ScriptedNDIEngine *engine_ = nullptr;
    std::unique_ptr<NDIManager> manager;
    std::unique_ptr<NDIReceiver> receiver;
    AppStores stores;
    QStringList opened;
    std::unique_ptr<SettingsNDITab> tab;
};

TEST_F(SettingsNDITabTest, OutputStatusRowFollowsEveryStatus)
{
    // A copied snapshot of the output row, so it can be taken in the middle of a start and
    // compared later.
    struct Look
    {
        QColor dot;
        QString status;
        QString button;
        bool enabled;
    };
    const auto look = [this] {
        return Look {tab->outputDotColor(), tab->outputStatusLabel()->text(), tab->outputToggleButton()->text(),
            tab->outputToggleButton()->isEnabled()};
    };
    const auto expectLook = [&](const Look &want) {
        const Look got = look();
        EXPECT_EQ(got.dot, want.dot);
        EXPECT_EQ(got.status, want.status);
        EXPECT_EQ(got.button, want.button);
        EXPECT_EQ(got.enabled, want.enabled);
    };
    expectLook({ndiStandardGray(), QStringLiteral("NDI arrêté"), QStringLiteral("Démarrer NDI"), true});

    std::optional<Look> whileStarting;
    // The hook runs inside the start call. That is the only moment to see the starting state,
    // because the click returns with the output already running.
    engine_->duringStart = [&] { whileStarting = look(); };
    QTest::mouseClick(tab->outputToggleButton(), Qt::LeftButton);
    // Also proves that the hook ran; without it the checks below would have nothing to read.
    ASSERT_TRUE(whileStarting.has_value());
    EXPECT_EQ(whileStarting->dot, ndiStandardOrange());
    EXPECT_EQ(whileStarting->status, QStringLiteral("Démarrage…"));
    EXPECT_EQ(whileStarting->button, QStringLiteral("Démarrer NDI"));
    EXPECT_TRUE(whileStarting->enabled);
    expectLook({KVXPalette::accentGreen(), QStringLiteral("NDI actif"), QStringLiteral("Arrêter"), true});

    QTest::mouseClick(tab->outputToggleButton(), Qt::LeftButton);
    EXPECT_EQ(engine_->stops, 1);
    expectLook({ndiStandardGray(), QStringLiteral("NDI arrêté"), QStringLiteral("Démarrer NDI"), true});

    // The failure stays set, so the next two clicks both fail to start.
    engine_->failure = QStringLiteral("Fenêtre introuvable");
    QTest::mouseClick(tab->outputToggleButton(), Qt::LeftButton);
    expectLook({KVXPalette::accentRed(), QStringLiteral("Erreur : Fenêtre introuvable"), QStringLiteral("Démarrer NDI"),
        true});
    QTest::mouseClick(tab->outputToggleButton(), Qt::LeftButton);
    // A click in the error state tries again and does not stop: one good start and two failed ones
    // make three.
    EXPECT_EQ(engine_->starts, 3);

    // Without the library: grey, and the button cannot start anything.
    engine_->available = false;
    // Stopping makes the manager report the missing library, which changes the row even though
    // nothing was running.
    manager->stopNDI();
    expectLook({ndiStandardGray(), QStringLiteral("SDK NDI non installé"), QStringLiteral("Démarrer NDI"), false});
    QTest::mouseClick(tab->previewButton(), Qt::LeftButton);
    // The preview can be opened even while the output button is disabled.
    EXPECT_EQ(opened, QStringList {QStringLiteral("ndi-preview")});
}

TEST_F(SettingsNDITabTest, OutputFieldsWriteOneFieldEachAndFollowTheManager)
{
    EXPECT_EQ(tab->sourcePicker()->itemText(2), QStringLiteral("Mission Control"));
    EXPECT_EQ(tab->resolutionPicker()->itemText(1), QStringLiteral("3840 × 2160"));
    EXPECT_EQ(tab->frameRatePicker()->itemText(3), QStringLiteral("60 fps"));

    // Runs the output first, so the edits below can show that they do not restart it.
    QTest::mouseClick(tab->outputToggleButton(), Qt::LeftButton);
    ASSERT_EQ(manager->status().kind, Kind::running);
    // Selects the old name so that the typed text replaces it.
    tab->streamNameField()->selectAll();
    QTest::keyClicks(tab->streamNameField(), QStringLiteral("Regie B"));
    // activated() is emitted directly with a row number. The rows used here stand for planning,
    // 3840 × 2160 and 25 fps.
    Q_EMIT tab->sourcePicker()->activated(1);
    Q_EMIT tab->resolutionPicker()->activated(1);
    Q_EMIT tab->frameRatePicker()->activated(0);
    // Reading all four fields at the end shows that no later write put an earlier one back to its
    // old value.
    const NDIConfiguration written = manager->configuration();
    EXPECT_EQ(written.streamName, QStringLiteral("Regie B"));
    EXPECT_EQ(written.source, NDISource::planning);
    EXPECT_EQ(written.resolution, NDIResolution::uhd);
    EXPECT_EQ(written.frameRate, NDIFrameRate::fps25);
    // Saved at once; the running output is not restarted.
    EXPECT_EQ(loadNDIConfiguration(settings), written);
    EXPECT_EQ(engine_->starts, 1);
    EXPECT_EQ(manager->status().kind, Kind::running);

    // A change made elsewhere shows here and writes nothing back.
    NDIConfiguration elsewhere;
    elsewhere.streamName = QStringLiteral("Écran LED");
    elsewhere.source = NDISource::dashboard;
    QSignalSpy changes(manager.get(), &NDIManager::configurationChanged);
    manager->setConfiguration(elsewhere);
    // One signal means that filling the widgets from the new configuration did not write it a
    // second time.
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(tab->streamNameField()->text(), QStringLiteral("Écran LED"));
    EXPECT_EQ(tab->sourcePicker()->currentIndex(), 2);
    // The new configuration leaves resolution and frame rate at their defaults, so those pickers
    // return to rows 0 and 2.
    EXPECT_EQ(tab->resolutionPicker()->currentIndex(), 0);
    EXPECT_EQ(tab->frameRatePicker()->currentIndex(), 2);
}

TEST_F(SettingsNDITabTest, ChoosingASourceConnectsAndAucuneDisconnects)
{
    EXPECT_TRUE(shown(tab->noSourceLabel()));
    EXPECT_FALSE(shown(tab->inputSourcePicker()));
    EXPECT_FALSE(tab->connectionButton()->isEnabled());
    EXPECT_EQ(tab->connectionLabel()->text(), QStringLiteral("Déconnecté"));

    standin().addSource("RÉGIE A", "10.0.0.9:5961");
    standin().addSource("RÉGIE B", "10.0.0.9:5962");
    search();
    EXPECT_FALSE(shown(tab->noSourceLabel()));
    ASSERT_TRUE(shown(tab->inputSourcePicker()));
    // "Aucune" stands before the sources and is not one of them, which is why rows and source
    // indexes differ by one.
    EXPECT_EQ(pickerTexts(), (QStringList {"Aucune", "RÉGIE A", "RÉGIE B"}));
    EXPECT_EQ(tab->inputSourcePicker()->currentIndex(), 0);
    // Listing sources connects nothing.
    EXPECT_FALSE(receiver->isConnected());

    // "Aucune" while not connected does nothing.
    choose(0);
    // No receiver was created, and the list found by the search is still there.
    EXPECT_EQ(calls(standinRecvCreate), 0);
    EXPECT_EQ(receiver->availableSources().size(), 2);

    choose(2);
    ASSERT_TRUE(receiver->isConnected());
    EXPECT_EQ(tab->selectedNDISourceIndex(), 1);
    EXPECT_EQ(tab->connectionLabel()->text(), QStringLiteral("Connecté"));
    EXPECT_EQ(tab->connectionDotColor(), KVXPalette::accentGreen());
    EXPECT_EQ(tab->connectionButton()->text(), QStringLiteral("Se déconnecter"));
    // Choosing the connected source again must keep the connection: still one receiver created and
    // none destroyed.
    choose(2);
    EXPECT_EQ(calls(standinRecvCreate), 1);
    EXPECT_EQ(calls(standinRecvDestroy), 0);

    // "Aucune" disconnects fully: the list goes, and so does the library.
    choose(0);
    EXPECT_FALSE(receiver->isConnected());
    EXPECT_EQ(standin().initializedDepth(), 0);
    EXPECT_TRUE(shown(tab->noSourceLabel()));
    EXPECT_EQ(tab->connectionButton()->text(), QStringLiteral("Se connecter"));
    EXPECT_FALSE(tab->connectionButton()->isEnabled());
}

TEST_F(SettingsNDITabTest, TheConnectButtonReconnectsTheChosenSourceOnly)
{
    standin().addSource("RÉGIE A", "10.0.0.9:5961");
    standin().addSource("RÉGIE B", "10.0.0.9:5962");
    search();
    choose(2);
    ASSERT_TRUE(receiver->isConnected());

    QTest::mouseClick(tab->connectionButton(), Qt::LeftButton);
    EXPECT_FALSE(receiver->isConnected());
    // The list went with the disconnection: the old position must not connect
    // whatever stands there after the next search.
    EXPECT_FALSE(tab->connectionButton()->isEnabled());
    // The order is now B, A. The earlier choice had index 1, so a remembered position would
    // connect RÉGIE A here.
    ASSERT_TRUE(standin().moveSource("RÉGIE B", 0));
    search();
    // The search found sources, yet none is chosen, so the click below has nothing to connect.
    EXPECT_EQ(tab->inputSourcePicker()->currentIndex(), 0);
    QTest::mouseClick(tab->connectionButton(), Qt::LeftButton);
    EXPECT_FALSE(receiver->isConnected());

    // RÉGIE B is now the first source, so it sits in row 1.
    choose(1);
    ASSERT_TRUE(receiver->isConnected());
    StandinRecvSettings connected {};
    ASSERT_TRUE(standin().lastRecvSettings(&connected));
    EXPECT_STREQ(connected.sourceName, "RÉGIE B");

    // A new list while connected keeps the choice by name and fires nothing.
    ASSERT_TRUE(standin().moveSource("RÉGIE A", 0));
    // Counts taken before the search, so the checks after it show that moving the selection
    // neither connected nor disconnected anything.
    const int creations = calls(standinRecvCreate);
    const int destructions = calls(standinRecvDestroy);
    search();
    EXPECT_EQ(pickerTexts(), (QStringList {"Aucune", "RÉGIE A", "RÉGIE B"}));
    EXPECT_EQ(tab->inputSourcePicker()->currentIndex(), 2);
    EXPECT_EQ(tab->selectedNDISourceIndex(), 1);
    EXPECT_EQ(calls(standinRecvCreate), creations);
    EXPECT_EQ(calls(standinRecvDestroy), destructions);
    EXPECT_TRUE(receiver->isConnected());

    // Gone from the list: the choice falls back to "Aucune".
    ASSERT_TRUE(standin().removeSource("RÉGIE B"));
    search();
    EXPECT_EQ(tab->inputSourcePicker()->currentIndex(), 0);
    EXPECT_EQ(tab->selectedNDISourceIndex(), std::nullopt);
    EXPECT_EQ(calls(standinRecvCreate), creations);
    // Losing its place in the list clears the choice but does not cut the running connection.
    EXPECT_TRUE(receiver->isConnected());
}

TEST_F(SettingsNDITabTest, FrameAndErrorFollowTheReceiver)
{
    EXPECT_FALSE(shown(tab->frameView()));
    EXPECT_FALSE(shown(tab->inputErrorLabel()));
    standin().addSource("CAMÉRA", "10.0.0.9:5961");
    search();
    choose(1);
    ASSERT_TRUE(receiver->isConnected());
    // Being connected is not enough: the view stays hidden until a first frame has arrived.
    EXPECT_FALSE(shown(tab->frameView()));

    StandinVideoFormat format {};
    format.fourCC = NDIlib_FourCC_video_type_BGRA;
    format.width = 640;
    format.height = 360;
    // 640 pixels at 4 bytes each in BGRA make 2560 bytes a line.
    format.stride = 2560;
    format.frameFormat = NDIlib_frame_format_type_progressive;
    ASSERT_TRUE(standin().sendFrame("CAMÉRA", &format));
    // Takes in the frame sent just before, so the checks below need not wait for it.
    receiver->captureReceivedFrame();
    EXPECT_TRUE(shown(tab->frameView()));
    // At 16:9 a width of 2000 would ask for 1125, so the height is held at 160. Below that limit
    // the aspect decides: 160 × 360 / 640 is 90.
    EXPECT_LE(tab->frameView()->heightForWidth(2000), 160);
    EXPECT_EQ(tab->frameView()->heightForWidth(160), 90);

    // Set while a connection is still open; it is the next attempt to create a receiver that
    // fails.
    standin().setFailure(standinFailRecvCreate, true);
    choose(0);
    // Disconnecting hides the last picture as well, so no old frame stays on screen.
    EXPECT_FALSE(shown(tab->frameView()));
    search();
    choose(1);
    ASSERT_TRUE(shown(tab->inputErrorLabel()));
    EXPECT_EQ(tab->inputErrorLabel()->text(), QStringLiteral("La connexion à cette source NDI a échoué."));
    search();
    EXPECT_FALSE(shown(tab->inputErrorLabel()));
}

} // namespace
} // namespace scenovo
