#include "support/NDITestSupport.h"

#include "ndi/NDIInputStatusIndicator.h"
#include "ndi/NDILink.h"
#include "ndi/NDIManager.h"
#include "ndi/NDIPreviewView.h"
#include "ndi/NDIReceiver.h"
#include "ndi/NDIStatusColors.h"
#include "ndi/NDIStatusIndicator.h"
#include "platform/Settings.h"
#include "ui/KVXPalette.h"
#include "ui/TextStyles.h"

#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace scenovo {
namespace {

using Kind = NDIManager::Status::Kind;

// Gathers what a user can see of an indicator into one value, so a single comparison covers dot,
// text, text colour and tool tip together.
struct IndicatorLook
{
    QColor dot;
    QString text;
    QColor textColor;
    QString toolTip;

    bool operator==(const IndicatorLook &) const = default;
};

// Lets the test library print both looks in readable form when they differ. Colours include alpha,
// so a difference in opacity alone can be seen.
std::ostream &operator<<(std::ostream &out, const IndicatorLook &look)
{
    return out << look.dot.name(QColor::HexArgb).toStdString() << " " << look.text.toStdString() << " "
               << look.textColor.name(QColor::HexArgb).toStdString() << " " << look.toolTip.toStdString();
}

IndicatorLook lookOf(const NDICapsuleButton &button)
{
    return {button.dotColor(), button.text(), button.textColor(), button.toolTip()};
}

class NDIViewsTest : public test::StandinRuntimeTest
{
protected:
    // Hands the engine to the manager and keeps a plain pointer for scripting it. That pointer
    // follows the latest manager made and must not be used once that manager is gone.
    std::unique_ptr<NDIManager> makeManager(bool available)
    {
        auto engine = std::make_unique<test::ScriptedNDIEngine>(available);
        engineHandle = engine.get();
        return std::make_unique<NDIManager>(std::move(engine), settings);
    }

    // Belongs to the fixture, so it outlives the managers, which are local to each test.
    Settings settings;
    test::ScriptedNDIEngine *engineHandle = nullptr;
};

TEST_F(NDIViewsTest, OutputIndicatorShowsEachStatusAndClicksStartOrStop)
{
    // Shared start of the tool tip in every state but running. The manager's status text follows
    // it, so the tip also tells why NDI is off.
    const QString startTip = QStringLiteral("Cliquer pour démarrer NDI — ");
    // The fields from kindAfterClick on describe the state after the first click. The look before
    // it is worked out from available alone.
    struct Case
    {
        const char *name;
        bool available;
        std::optional<QString> failure;
        Kind kindAfterClick;
        QColor dot;
        QString text;
        QString toolTipAfterClick;
    };
    const Case cases[] = {
        {"library missing", false, std::nullopt, Kind::unavailable, ndiStandardGray(), QStringLiteral("NDI"),
            startTip + QStringLiteral("SDK NDI non installé")},
        {"start fails", true, QStringLiteral("Le port est pris"), Kind::failed, KVXPalette::accentRed(),
            QStringLiteral("NDI"), startTip + QStringLiteral("Erreur : Le port est pris")},
        {"start succeeds", true, std::nullopt, Kind::running, KVXPalette::accentGreen(), QStringLiteral("NDI ON"),
            QStringLiteral("Cliquer pour arrêter NDI")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<NDIManager> manager = makeManager(c.available);
        engineHandle->failure = c.failure;
        NDIStatusIndicator indicator(manager.get());
        // Asked of the indicator itself, so the expected colour is the one that applies to this
        // widget.
        const QColor secondary = secondaryTextColor(&indicator);
        const IndicatorLook idle {ndiStandardGray(), QStringLiteral("NDI"), secondary,
            startTip + (c.available ? QStringLiteral("NDI arrêté") : QStringLiteral("SDK NDI non installé"))};
        EXPECT_EQ(lookOf(indicator), idle);

        std::optional<IndicatorLook> whileStarting;
        // The click returns once the start is over, so the "starting" look is already gone by
        // then. This hook runs while the engine starts and keeps a copy of it.
        engineHandle->duringStart = [&] { whileStarting = lookOf(indicator); };
        QTest::mouseClick(&indicator, Qt::LeftButton);
        EXPECT_EQ(manager->status().kind, c.kindAfterClick);
        // With no library the manager does not reach the engine's start, so the hook has nothing
        // to record.
        if (c.available) {
            ASSERT_TRUE(whileStarting.has_value());
            EXPECT_EQ(*whileStarting,
                (IndicatorLook {
                    ndiStandardOrange(), QStringLiteral("NDI"), secondary, startTip + QStringLiteral("Démarrage…")}));
        }
        const QColor textColor = c.kindAfterClick == Kind::running ? KVXPalette::accentGreen() : secondary;
        EXPECT_EQ(lookOf(indicator), (IndicatorLook {c.dot, c.text, textColor, c.toolTipAfterClick}));

        // A second click stops a running output and starts any other again.
        const int starts = engineHandle->starts;
        QTest::mouseClick(&indicator, Qt::LeftButton);
        if (c.kindAfterClick == Kind::running) {
            EXPECT_EQ(engineHandle->stops, 1);
            EXPECT_EQ(lookOf(indicator), idle);
        } else {
            EXPECT_EQ(manager->status().kind, c.kindAfterClick);
            // After a failure a click tries again, one more start. Without a library the count
            // does not move.
            EXPECT_EQ(engineHandle->starts, starts + (c.available ? 1 : 0));
        }
    }
}

TEST_F(NDIViewsTest, InputIndicatorFollowsTheReceiverAndTogglesIt)
{
    standin().addSource("RÉGIE", "10.0.0.9:5961");
    NDIReceiver receiver;
    NDIInputStatusIndicator indicator(&receiver);
    const IndicatorLook off {ndiStandardGray(), QStringLiteral("NDI INPUT"), secondaryTextColor(&indicator),
        QStringLiteral("Cliquer pour recevoir le dernier flux NDI sélectionné")};
    const IndicatorLook on {KVXPalette::accentGreen(), QStringLiteral("NDI INPUT ON"), KVXPalette::accentGreen(),
        QStringLiteral("Cliquer pour couper le flux NDI reçu")};
    EXPECT_EQ(lookOf(indicator), off);

    QTest::mouseClick(&indicator, Qt::LeftButton);
    // The click begins a search for sources. Completing it here makes the connection happen now,
    // without waiting for the network delay.
    receiver.finishSearch();
    ASSERT_TRUE(receiver.isConnected());
    EXPECT_EQ(lookOf(indicator), on);

    // Switching off needs no search, so the result can be checked right after the click.
    QTest::mouseClick(&indicator, Qt::LeftButton);
    EXPECT_FALSE(receiver.isConnected());
    EXPECT_EQ(lookOf(indicator), off);

    // A toggle that finds nothing stays off; the message is the receiver's.
    standin().removeSource("RÉGIE");
    QTest::mouseClick(&indicator, Qt::LeftButton);
    receiver.finishSearch();
    EXPECT_EQ(lookOf(indicator), off);
    EXPECT_EQ(receiver.lastError(), QStringLiteral("Aucune source NDI trouvée sur le réseau."));
    receiver.disconnectReceiver(false);
}

TEST_F(NDIViewsTest, LinkOpensTheVendorSiteAndShowsTheTrademarkOnlyWhenAsked)
{
    for (const bool trademark : {false, true}) {
        SCOPED_TRACE(trademark);
        NDILink link(trademark);
        QList<QUrl> opened;
        // Replaces the opening of the address with a recorder, so the click starts no browser and
        // the test can see what was asked for.
        link.setOpener([&](const QUrl &url) { opened << url; });
        EXPECT_EQ(link.linkLabel()->text(), QStringLiteral("ndi.video"));
        // When not asked for, the trademark label does not exist at all, rather than being hidden.
        EXPECT_EQ(link.trademarkLabel() != nullptr, trademark);
        if (trademark) {
            EXPECT_EQ(link.trademarkLabel()->text(), QStringLiteral("NDI® est une marque déposée de Vizrt NDI AB"));
        }
        QTest::mouseClick(link.linkLabel(), Qt::LeftButton);
        // Stops the test if nothing was opened, because first() must not be called on an empty
        // list.
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened.first(), QUrl(QStringLiteral("https://ndi.video/")));
        EXPECT_EQ(opened.first().scheme(), QStringLiteral("https"));
    }
}

// A stand-in for the window views, telling which source it was made for.
class PreviewProbe : public QWidget
{
public:
    PreviewProbe(NDISource source, QWidget *parent)
        : QWidget(parent)
        , source(source)
    { }

    NDISource source;
};

TEST_F(NDIViewsTest, PreviewFollowsTheConfigurationAndSwapsItsViewWithTheSource)
{
    std::unique_ptr<NDIManager> manager = makeManager(true);
    NDIConfiguration configuration;
    configuration.source = NDISource::planning;
    configuration.resolution = NDIResolution::uhd;
    configuration.frameRate = NDIFrameRate::fps25;
    // The angle brackets could be taken for markup. The label must show them as typed, hence the
    // check for plain text format below.
    configuration.streamName = QStringLiteral("Régie <Scène A>");
    manager->setConfiguration(configuration);

    AppStores stores;
    stores.ndiManager = manager.get();
    QList<NDISource> built;
    // The preview calls this builder whenever it needs a view. The list records each call, so an
    // unwanted rebuild shows as an extra entry.
    NDIPreviewView preview(stores, [&](NDISource source, const AppStores &given, QWidget *parent) {
        EXPECT_EQ(given.ndiManager, manager.get());
        built << source;
        return new PreviewProbe(source, parent);
    });
    EXPECT_EQ(preview.summaryLabel()->text(), QStringLiteral("3840 × 2160 · 25 fps · SORTIE NDI"));
    EXPECT_EQ(preview.streamNameLabel()->text(), QStringLiteral("Régie <Scène A>"));
    EXPECT_EQ(preview.streamNameLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(preview.windowTitle(), QStringLiteral("Prévisualisation NDI"));
    EXPECT_GE(preview.minimumWidth(), 1100);
    EXPECT_GE(preview.minimumHeight(), 700);
    ASSERT_EQ(built, QList<NDISource> {NDISource::planning});
    // A QPointer becomes null when its widget is destroyed, which lets the test tell a kept view
    // from a replaced one.
    QPointer<QWidget> first = preview.preview();

    // Header fields change in place; the view stays.
    manager->setFrameRate(NDIFrameRate::fps60);
    manager->setResolution(NDIResolution::hd);
    manager->setStreamName(QStringLiteral("Écran 2"));
    EXPECT_EQ(preview.summaryLabel()->text(), QStringLiteral("1920 × 1080 · 60 fps · SORTIE NDI"));
    EXPECT_EQ(preview.streamNameLabel()->text(), QStringLiteral("Écran 2"));
    EXPECT_EQ(preview.preview(), first.data());

    manager->setSource(NDISource::dashboard);
    // No event loop runs between the change and this check, so the old view has to be deleted at
    // once and not later.
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(preview.preview(), nullptr);
    // The cast is sound because the builder above returns nothing but PreviewProbe widgets.
    EXPECT_EQ(static_cast<PreviewProbe *>(preview.preview())->source, NDISource::dashboard);
    EXPECT_EQ(preview.previewSource(), NDISource::dashboard);
    EXPECT_EQ(built, (QList<NDISource> {NDISource::planning, NDISource::dashboard}));

    // Its indicator is the output's.
    auto *indicator = preview.findChild<NDIStatusIndicator *>(QStringLiteral("ndiStatusIndicator"));
    ASSERT_NE(indicator, nullptr);
    // A click on the indicator inside the preview must start the same manager that feeds the
    // header.
    QTest::mouseClick(indicator, Qt::LeftButton);
    EXPECT_EQ(manager->status().kind, Kind::running);
}

} // namespace
} // namespace scenovo
