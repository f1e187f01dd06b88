/*
 * Drives the artist sheet's video section through its own widgets and checks both the artist read
 * back from the store and the text, tint or visibility the widgets show afterwards. The fixture
 * builds a panel on the first artist, opens the section and keeps a pointer to its content. Menu
 * choices go through one helper, which finds an entry by the text in its action data and triggers
 * it, so a test follows the path from click to stored record to refreshed label. Steps within a
 * test build on one another, because they edit the same artist in sequence.
 */
#include "ArtistFixture.h"

#include "artist/ArtistPanel.h"
#include "artist/ArtistVideoRows.h"
#include "artist/ArtistVideoSection.h"
#include "artist/ArtistWidgets.h"
#include "artist/CollapsibleSection.h"
#include "artist/ExpandedSections.h"
#include "ui/KVXPalette.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace scenovo::test {
namespace {

// Every entry of a menu, submenus flattened, dividers as "|".
QStringList entryTexts(QMenu *menu)
{
    // A submenu takes a single slot: its title in brackets, then its own entries joined with
    // commas. A menu holding "Fibre" and a "Câble" submenu with two kinds therefore gives two
    // strings, the second like "[Câble] Câble HDMI, Câble SDI".
    QStringList texts;
    for (QAction *action : menu->actions()) {
        // Dividers must be tested first, or they would fall through to the last branch and be
        // listed by their data text.
        if (action->isSeparator())
            texts.append(QStringLiteral("|"));
        else if (action->menu())
            texts.append(QStringLiteral("[") + action->text() + QStringLiteral("] ")
                + entryTexts(action->menu()).join(QStringLiteral(", ")));
        else
            texts.append(action->data().toString());
    }
    return texts;
}

// Depth-first search for a leaf by its data text; the first match wins and null means no match. An
// action that opens a submenu is not a match itself, so "Câble SDI" can be found but "Câble"
// cannot.
QAction *entry(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->menu()) {
            // Only a hit ends the search here; a submenu without the text must not stop the
            // entries after it from being tried.
            if (QAction *inner = entry(action->menu(), text))
                return inner;
        } else if (!action->isSeparator() && action->data().toString() == text) {
            return action;
        }
    }
    return nullptr;
}

class ArtistVideoSectionTest : public ArtistFixture
{
protected:
    ArtistVideoSectionTest()
    {
        // The panel is shown and made the active window before any test runs, because setFocus(),
        // typed keys and hasFocus() depend on it.
        panel = std::make_unique<ArtistPanel>(stores, first.id);
        panel->resize(420, 1400);
        panel->show();
        QApplication::setActiveWindow(panel.get());
        // The section is opened up front: isVisibleTo() gives false for a block when any widget
        // between it and the panel is hidden.
        panel->videoSection()->setExpanded(true);
        video = panel->video();
    }
    ~ArtistVideoSectionTest() override
    {
        // The panel was built on the base fixture's stores, so it is destroyed here, before the
        // base class takes its own members down. Events still posted then run while those members
        // exist.
        panel.reset();
        QCoreApplication::processEvents();
    }

    // A failed ASSERT leaves only this helper, not the calling test, which goes on with its next
    // line.
    void choose(OptionMenuButton *menu, const QString &text)
    {
        ASSERT_NE(menu, nullptr);
        QAction *action = entry(menu->menu(), text);
        ASSERT_NE(action, nullptr) << text.toStdString();
        // trigger() fires the action without popping the menu up, so no popup has to be closed
        // afterwards.
        action->trigger();
    }

    std::unique_ptr<ArtistPanel> panel;
    // Not owned: it points into the panel and is invalid once the panel is reset.
    ArtistVideoSection *video = nullptr;
};

TEST_F(ArtistVideoSectionTest, OptionMenusStoreTheirTextAndShowIt)
{
    using F = ArtistOptionalTextField;
    // The menu is given as a function so that it is looked up when its case runs. What is chosen
    // and what is shown are separate, since they can differ: choosing "Aucune" makes the fibre
    // button read "Aucune fibre".
    struct Case
    {
        const char *label;
        std::function<OptionMenuButton *()> menu;
        QString choice;
        std::function<void(const Artist &)> check;
        QString shown;
    };
    // The order matters. "FOH" is stored before the signal link is unset, a fibre type before
    // "Aucune" and "Fibre" before its link is unset, so each clearing case has a value to remove.
    const QList<Case> cases = {
        {"custom resolution", [&] { return video->signalMenu(ArtistTextField::resolution); }, "Custom",
            [](const Artist &a) { EXPECT_EQ(a.resolution, QStringLiteral("Custom")); }, "Custom"},
        {"backup input", [&] { return video->signalMenu(ArtistTextField::backupInput); }, "DP",
            [](const Artist &a) { EXPECT_EQ(a.backupInput, QStringLiteral("DP")); }, "DP"},
        {"media server", [&] { return video->mediaServerMenu(); }, "disguise",
            [](const Artist &a) { EXPECT_EQ(a.mediaServer, QStringLiteral("disguise")); }, "disguise"},
        {"signal link side", [&] { return video->signalLinkMenu(); }, "FOH",
            [](const Artist &a) { EXPECT_EQ(a.signalLink, std::optional<QString>("FOH")); }, "FOH"},
        {"signal link unset", [&] { return video->signalLinkMenu(); }, "Non renseigné",
            [](const Artist &a) { EXPECT_FALSE(a.signalLink.has_value()); }, "Non renseigné"},
        {"fibre type", [&] { return video->fibreMenu(); }, "Fibre OpticalCon - Multimode - Quad",
            [](const Artist &a) {
                // One choice writes two fields: the type itself and the yes/no flag beside it.
                EXPECT_EQ(a.fibreType, std::optional<QString>("Fibre OpticalCon - Multimode - Quad"));
                EXPECT_EQ(a.fibre, std::optional<bool>(true));
            },
            "Fibre OpticalCon - Multimode - Quad"},
        {"no fibre", [&] { return video->fibreMenu(); }, "Aucune",
            [](const Artist &a) {
                // "Aucune" is an answer, not a missing one: the type is emptied, but the flag
                // holds false instead of being unset.
                EXPECT_FALSE(a.fibreType.has_value());
                EXPECT_EQ(a.fibre, std::optional<bool>(false));
            },
            "Aucune fibre"},
        {"SDI cable link", [&] { return video->stageLinkMenu(F::linkFOHLED); }, "Câble SDI",
            [](const Artist &a) { EXPECT_EQ(a.linkFOHLED, std::optional<QString>(QStringLiteral("C\u00e2ble SDI"))); },
            "Câble SDI"},
        {"fibre link", [&] { return video->stageLinkMenu(F::linkStageLED); }, "Fibre",
            [](const Artist &a) { EXPECT_EQ(a.linkStageLED, std::optional<QString>("Fibre")); }, "Fibre"},
        {"link unset", [&] { return video->stageLinkMenu(F::linkStageLED); }, "Non renseigné",
            [](const Artist &a) { EXPECT_FALSE(a.linkStageLED.has_value()); }, "Non renseigné"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        OptionMenuButton *menu = c.menu();
        choose(menu, c.choice);
        c.check(stored(first.id));
        EXPECT_EQ(menu->text(), c.shown);
    }
    // The whole second artist is compared, so an edit that reached the wrong record in any field
    // would show up here.
    EXPECT_EQ(stored(second.id), second);
}

TEST_F(ArtistVideoSectionTest, MenusOfferTheirEntriesInOrder)
{
    EXPECT_EQ(entryTexts(video->fibreMenu()->menu()),
        QStringList({"Aucune", "|", "Fibre OpticalCon - Multimode - Dual", "Fibre OpticalCon - Multimode - Quad",
            "Fibre OpticalCon - Monomode - Dual"}));
    // The cable kinds sit in a submenu and so count as one element, the fourth of the list.
    EXPECT_EQ(entryTexts(video->stageLinkMenu(ArtistOptionalTextField::linkFOHStage)->menu()),
        QStringList({"Non renseigné", "|", "Fibre", "[Câble] Câble HDMI, Câble SDI, Câble CAT5"}));
    // The backup menu is compared with the primary one instead of a literal list, so the two have
    // to stay identical when inputs are added or reordered.
    EXPECT_EQ(entryTexts(video->signalMenu(ArtistTextField::backupInput)->menu()),
        entryTexts(video->signalMenu(ArtistTextField::primaryInput)->menu()));
    // The LED flag can go back to unanswered, which needs a third entry; the IMAG flag below has
    // just yes and no.
    EXPECT_EQ(
        entryTexts(video->ledUpstageRow()->menu()->menu()), QStringList({"✅ Oui", "❌ Non", "|", "Non renseigné"}));
    EXPECT_EQ(entryTexts(video->imagRow()->menu()->menu()), QStringList({"✅ Oui", "❌ Non"}));
    EXPECT_EQ(entryTexts(video->signalMenu(ArtistTextField::resolution)->menu()).first(), QStringLiteral("1280 × 720"));
}

TEST_F(ArtistVideoSectionTest, FlagRowsAndTheirDetailBlocks)
{
    FlagRow *led = video->ledUpstageRow();
    EXPECT_EQ(led->menu()->text(), QStringLiteral("Non renseigné"));
    EXPECT_NE(led->symbol()->tint(), KVXPalette::accentGreen());
    EXPECT_FALSE(video->ledUpstageSpec()->isVisibleTo(panel.get()));

    // The undo depth serves as a write detector: if opening the block went through an undoable
    // edit, the number would change.
    const qsizetype depth = store->undoDepth();
    QTest::mouseClick(led->title(), Qt::LeftButton);
    EXPECT_TRUE(video->ledUpstageSpec()->isVisibleTo(panel.get()));
    EXPECT_EQ(store->undoDepth(), depth) << "opening writes nothing";
    // These texts appear although the artist has no stored request yet, so 50 Hz, HDMI and SDI are
    // defaults for display. The check after them makes sure that showing them does not store them.
    EXPECT_EQ(video->ledUpstageSpec()->resolutionMenu()->text(), QStringLiteral("Non renseignée"));
    EXPECT_EQ(video->ledUpstageSpec()->frameRateMenu()->text(), QStringLiteral("50 Hz"));
    EXPECT_EQ(video->ledUpstageSpec()->primaryInputMenu()->text(), QStringLiteral("HDMI"));
    EXPECT_EQ(video->ledUpstageSpec()->backupInputMenu()->text(), QStringLiteral("SDI"));
    EXPECT_FALSE(stored(first.id).ledUpstageSpec.has_value());

    const QList<std::pair<QString, std::optional<bool>>> answers
        = {{"✅ Oui", true}, {"❌ Non", false}, {"Non renseigné", std::nullopt}};
    // Each pass moves the flag to a different value (yes, no, unset), so a choice that had no
    // effect would be noticed.
    for (const auto &[answer, value] : answers) {
        choose(led->menu(), answer);
        EXPECT_EQ(stored(first.id).ledUpstage, value);
        EXPECT_EQ(led->menu()->text(), answer);
        // Green stands for yes alone: value_or(false) turns both "Non" and the unset answer into
        // "not green".
        EXPECT_EQ(led->symbol()->tint() == KVXPalette::accentGreen(), value.value_or(false));
        EXPECT_TRUE(video->ledUpstageSpec()->isVisibleTo(panel.get())) << "the answer keeps the block open";
    }
    // Answering the flag three times must still leave the request details unset; the two are
    // separate fields.
    EXPECT_FALSE(stored(first.id).ledUpstageSpec.has_value());

    choose(video->imagRow()->menu(), QStringLiteral("✅ Oui"));
    EXPECT_TRUE(stored(first.id).imag);
    EXPECT_EQ(video->imagRow()->symbol()->tint(), KVXPalette::accentGreen());
    choose(video->imagRow()->menu(), QStringLiteral("❌ Non"));
    EXPECT_FALSE(stored(first.id).imag);
    EXPECT_EQ(video->imagRow()->menu()->text(), QStringLiteral("❌ Non"));

    // Another artist: the open key stays with the sheet.
    panel->setArtistID(second.id);
    EXPECT_TRUE(video->ledUpstageSpec()->isVisibleTo(panel.get()));
}

TEST_F(ArtistVideoSectionTest, SpecEditsStoreTheWholeRequest)
{
    // The block is opened by its key in the panel's expansion state, without a click on the row's
    // title.
    panel->expandedSections()->setExpanded(QStringLiteral("IMAG"), true);
    choose(video->imagSpec()->frameRateMenu(), QStringLiteral("25 Hz"));
    // The first choice creates the request. It is stored as a complete spec with default values in
    // which just the frame rate differs, and the next choice changes the resolution while keeping
    // the 25 Hz.
    VideoOutputSpec expected;
    expected.frameRate = QStringLiteral("25 Hz");
    EXPECT_EQ(stored(first.id).imagSpec, std::optional<VideoOutputSpec>(expected));
    choose(video->imagSpec()->resolutionMenu(), QStringLiteral("Custom"));
    expected.resolution = QStringLiteral("Custom");
    EXPECT_EQ(stored(first.id).imagSpec, std::optional<VideoOutputSpec>(expected));
    EXPECT_EQ(video->imagSpec()->resolutionMenu()->text(), QStringLiteral("Custom"));

    VideoOutputSpec emptyInput;
    // The empty input is written straight to the store, so the menu learns of it through a
    // refresh. It has to read "Non renseigné" and not show a blank button.
    emptyInput.primaryInput = QString();
    store->updateArtistValueField(first.id, ArtistSpecField::imagSpec, emptyInput);
    EXPECT_EQ(video->imagSpec()->primaryInputMenu()->text(), QStringLiteral("Non renseigné"));

    panel->expandedSections()->setExpanded(QStringLiteral("CAPTATION PRODUCTION"), true);
    NotesEditor *notes = video->productionCamerasNotes()->editor();
    EXPECT_EQ(notes->toPlainText(), QString());
    notes->setFocus();
    QTest::keyClicks(notes, QStringLiteral("2 cams"));
    // Typing notes creates this request too: the expected value is a default spec plus the text.
    // The festival cameras have their own request, which has to stay unset.
    VideoOutputSpec capture;
    capture.notes = QStringLiteral("2 cams");
    EXPECT_EQ(stored(first.id).productionCamerasSpec, std::optional<VideoOutputSpec>(capture));
    EXPECT_FALSE(stored(first.id).festivalCamerasSpec.has_value());
}

TEST_F(ArtistVideoSectionTest, AddMenuAndCustomRowsWorkByPosition)
{
    auto *add = panel->findChild<QToolButton *>(QStringLiteral("addRequestButton"));
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(add->toolTip(), QStringLiteral("Ajouter un élément"));
    // Looks an entry up by its visible title, unlike the data lookup used for the option menus.
    // The lambda returns at the first match, so the failure line is reached only when no title
    // fits.
    const auto trigger = [&](const QString &title) {
        for (QAction *action : add->menu()->actions()) {
            if (action->text() == title)
                return action->trigger();
        }
        ADD_FAILURE() << title.toStdString();
    };
    trigger(QStringLiteral("Ajouter un écran LED"));
    EXPECT_EQ(stored(first.id).customVideoItems, std::optional<QStringList>(QStringList {"ÉCRAN LED"}));
    trigger(QStringLiteral("Ajouter une demande signal"));
    trigger(QStringLiteral("Ajouter une demande signal"));
    // Adding twice gives two equal texts. Text can't tell such rows apart, which is why the steps
    // below address them by position.
    EXPECT_EQ(stored(first.id).customSignalItems,
        std::optional<QStringList>(QStringList {"DEMANDE COMPLÉMENTAIRE", "DEMANDE COMPLÉMENTAIRE"}));
    EXPECT_EQ(stored(first.id).customVideoItems, std::optional<QStringList>(QStringList {"ÉCRAN LED"}));

    CustomItemList *signals_ = video->customSignalItems();
    ASSERT_EQ(signals_->rowCount(), 2);
    QLineEdit *second_ = signals_->rowField(1);
    second_->setFocus();
    // With everything selected, the first key replaces the old text, so the entry ends as "SDI"
    // and not as the old text with "SDI" added.
    second_->selectAll();
    QTest::keyClicks(second_, QStringLiteral("SDI"));
    EXPECT_EQ(
        stored(first.id).customSignalItems, std::optional<QStringList>(QStringList {"DEMANDE COMPLÉMENTAIRE", "SDI"}));
    // The same pointer means the row was not rebuilt while its text was being stored; a new line
    // edit would have lost the focus in the middle of typing.
    EXPECT_EQ(signals_->rowField(1), second_) << "rows stay while their text changes";
    EXPECT_TRUE(second_->hasFocus());

    // Clearing the text keeps the entry; only the minus button removes it.
    second_->clear();
    // QLineEdit::clear() emits textChanged but not textEdited, so the signal of a user's edit is
    // sent by hand.
    Q_EMIT second_->textEdited(QString());
    EXPECT_EQ(
        stored(first.id).customSignalItems, std::optional<QStringList>(QStringList {"DEMANDE COMPLÉMENTAIRE", ""}));
    QTest::mouseClick(signals_->rowRemoveButton(0), Qt::LeftButton);
    EXPECT_EQ(stored(first.id).customSignalItems, std::optional<QStringList>(QStringList {""}));
    EXPECT_EQ(signals_->rowCount(), 1);
    // The emptied entry has moved up to row 0. Removing it leaves a stored empty list, which is
    // not the same as an unset one.
    QTest::mouseClick(signals_->rowRemoveButton(0), Qt::LeftButton);
    EXPECT_EQ(stored(first.id).customSignalItems, std::optional<QStringList>(QStringList()));
    EXPECT_EQ(signals_->rowCount(), 0);
    // Runs pending deleteLater() calls now, while the panel and its stores are still alive.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(ArtistVideoSectionTest, VideoSectionOnlyForTheVideoTab)
{
    // The panel already exists when the modules change, so it has to follow the change itself.
    setModules({true, false, false, false});
    EXPECT_TRUE(panel->videoSection()->isVisibleTo(panel.get()));
    panel->setSelectedDepartmentTab(QStringLiteral("audio"));
    EXPECT_FALSE(panel->videoSection()->isVisibleTo(panel.get()));
    // The audio tab was the last one selected, yet with all four flags off the video section has
    // to come back.
    setModules({false, false, false, false});
    EXPECT_TRUE(panel->videoSection()->isVisibleTo(panel.get()));
}

} // namespace
} // namespace scenovo::test
