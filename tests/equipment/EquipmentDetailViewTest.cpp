/*
 * Types and picks in the equipment window's detail fields, then compares the widgets, the selected
 * item in the store and the items read back from disk. The fixture opens a manager view on the
 * store, and widgets are found by type and object name. Time comes from a counter in the base
 * fixture instead of a real clock, so stamps can be checked exactly. Tests that count writes
 * attach their signal spy after the setup edits, so that those are left out of the count.
 */
#include "EquipmentWindowFixture.h"

#include "equipment/EquipmentDetailView.h"
#include "equipment/EquipmentLook.h"
#include "equipment/EquipmentManagerView.h"
#include "ui/KVXPalette.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

using namespace scenovo;

namespace {

class EquipmentDetailViewTest : public test::EquipmentWindowFixture
{
protected:
    EquipmentDetailViewTest()
    {
        view = std::make_unique<EquipmentManagerView>(stores);
        view->resize(1180, 760);
        view->show();
    }

    ~EquipmentDetailViewTest() override
    {
        // The view uses the base fixture's store, so it goes first, and the events it leaves
        // behind are handled before that store is destroyed.
        view.reset();
        QCoreApplication::processEvents();
    }

    // Matches both the widget type and the object name, and gives null when either differs; the
    // names here must equal those the view sets.
    template<typename T> T *child(const char *name) const { return view->findChild<T *>(QString::fromLatin1(name)); }

    QString title() const { return child<QLabel>("editorTitle")->text(); }

    std::unique_ptr<EquipmentManagerView> view;
};

} // namespace

TEST_F(EquipmentDetailViewTest, EveryLetterIsWrittenAndStamped)
{
    QLineEdit *maker = child<QLineEdit>("manufacturerField");
    maker->setFocus();
    maker->selectAll();
    // The field is emptied before the spy and the start time are taken, so this deletion counts
    // neither as a save nor as a tick.
    QTest::keyClick(maker, Qt::Key_Delete);
    QSignalSpy saves(equipment.get(), &EquipmentStore::itemsChanged);
    const ReferenceSeconds before = now;
    QTest::keyClicks(maker, QStringLiteral("Barco"));
    EXPECT_EQ(maker->text(), QStringLiteral("Barco"));
    // If a refresh set the text again after each letter, the cursor could jump; after five letters
    // it has to stand at 5.
    EXPECT_EQ(maker->cursorPosition(), 5) << "refreshes leave the cursor where the user typed";
    EXPECT_EQ(equipment->selectedEquipment()->manufacturer, QStringLiteral("Barco"));
    // "Barco" has five letters, so five separate writes are expected. The counter moves by one per
    // stamp, which puts the last stamp at before + 5.
    EXPECT_EQ(saves.count(), 5);
    EXPECT_EQ(equipment->selectedEquipment()->lastChecked, before + 5);
    ASSERT_EQ(itemsOnDisk().size(), 3);
    EXPECT_EQ(itemsOnDisk().first().manufacturer, QStringLiteral("Barco"));
    EXPECT_EQ(itemsOnDisk().first().lastChecked, before + 5);
}

TEST_F(EquipmentDetailViewTest, RefreshesNeverWrite)
{
    QSignalSpy saves(equipment.get(), &EquipmentStore::itemsChanged);
    // Another row, then another window's selection, then another item's change.
    auto *list = child<QListView>("equipmentList");
    // The selection changes first through the list and then through the store, as another window
    // would do it. Both refill the fields, and a refill must not be mistaken for an edit.
    list->setCurrentIndex(list->model()->index(0, 0));
    equipment->setSelectedID(equipment->items().at(2).id);
    EXPECT_EQ(child<QLineEdit>("nameField")->text(), QStringLiteral("Resolume Main"));
    EXPECT_EQ(
        child<QPlainTextEdit>("notesEditor")->toPlainText(), QStringLiteral("Resolume Arena — sortie UHD 50 Hz."));
    // Only the end of the text is compared, because the picker may put something in front of the
    // category's name.
    EXPECT_EQ(child<QComboBox>("categoryPicker")->currentText().endsWith(QStringLiteral("Media Server")), true);
    EXPECT_EQ(saves.count(), 0);
    // The items on show were not loaded from a saved file, and looking at them must not create
    // one.
    EXPECT_FALSE(fileExists());
}

TEST_F(EquipmentDetailViewTest, NameBindsTheTitleAndTheRow)
{
    QLineEdit *name = child<QLineEdit>("nameField");
    // Selecting everything makes one Backspace a single edit straight to the empty name.
    name->selectAll();
    QTest::keyClick(name, Qt::Key_Backspace);
    EXPECT_EQ(equipment->selectedEquipment()->name, QString());
    EXPECT_EQ(title(), QString()) << "an empty name is kept, not replaced";
    EXPECT_EQ(itemsOnDisk().first().name, QString());

    // The same text again still stamps and writes.
    const ReferenceSeconds stamp = equipment->selectedEquipment()->lastChecked;
    QLineEdit *location = child<QLineEdit>("locationField");
    location->setFocus();
    location->selectAll();
    QTest::keyClicks(location, QStringLiteral("FOH"));
    EXPECT_EQ(equipment->selectedEquipment()->location, QStringLiteral("FOH"));
    EXPECT_GT(equipment->selectedEquipment()->lastChecked, stamp);
    // Memory and disk must hold the same stamp, so the item has to be stamped before it is
    // written.
    EXPECT_EQ(itemsOnDisk().first().lastChecked, equipment->selectedEquipment()->lastChecked);
}

TEST_F(EquipmentDetailViewTest, PickersWriteTheChosenCase)
{
    struct Case
    {
        const char *picker;
        QString text;
        std::function<bool(const Equipment &)> check;
    };
    const Case cases[] = {
        {"statusPicker", QStringLiteral("Hors ligne"),
            [](const Equipment &e) { return e.status == EquipmentStatus::offline; }},
        {"statusPicker", QStringLiteral("Maintenance"),
            [](const Equipment &e) { return e.status == EquipmentStatus::maintenance; }},
        {"categoryPicker", QStringLiteral("Caméra"),
            [](const Equipment &e) { return e.category == EquipmentCategory::camera; }},
    };
    // The cases share one item. The category case comes last and leaves the status alone, so the
    // badge checked after the loop still reads "Maintenance".
    for (const Case &c : cases) {
        QComboBox *picker = child<QComboBox>(c.picker);
        // Stays at -1 when no entry ends with the wanted text, which the assertion below reports
        // before the index is used.
        int index = -1;
        for (int i = 0; i < picker->count(); ++i) {
            if (picker->itemText(i).endsWith(c.text))
                index = i;
        }
        ASSERT_GE(index, 0) << c.text.toStdString();
        picker->setCurrentIndex(index);
        // setCurrentIndex() doesn't emit activated, which Qt keeps for a user's choice, so it is
        // emitted here to act as one.
        Q_EMIT picker->activated(index);
        EXPECT_TRUE(c.check(*equipment->selectedEquipment())) << c.text.toStdString();
        EXPECT_TRUE(c.check(itemsOnDisk().first())) << c.text.toStdString();
    }
    EXPECT_EQ(child<QLabel>("statusBadge")->text(), QStringLiteral("Maintenance"));
    EXPECT_EQ(statusColor(EquipmentStatus::maintenance), QColor::fromRgb(175, 82, 222));
}

TEST_F(EquipmentDetailViewTest, ANewItemShowsItsDefaults)
{
    // Adding also has to select the new item, because the fields checked next belong to the
    // selection.
    equipment->addEquipment();
    EXPECT_EQ(child<QLineEdit>("nameField")->text(), QStringLiteral("Nouvel équipement"));
    EXPECT_EQ(title(), QStringLiteral("Nouvel équipement"));
    EXPECT_EQ(child<QLabel>("statusBadge")->text(), QStringLiteral("Prêt"));
    EXPECT_TRUE(child<QComboBox>("categoryPicker")->currentText().endsWith(QStringLiteral("Autre")));
    EXPECT_EQ(child<QComboBox>("statusPicker")->currentText(), QStringLiteral("Prêt"));
    EXPECT_EQ(child<QLineEdit>("locationField")->text(), QStringLiteral("FOH"));
    // The location is left out of this list: a new item starts with "FOH" there, while these five
    // start empty and show their placeholder.
    for (const char *name :
        {"manufacturerField", "modelField", "serialNumberField", "ipAddressField", "firmwareField"}) {
        EXPECT_TRUE(child<QLineEdit>(name)->text().isEmpty()) << name;
        EXPECT_EQ(child<QLineEdit>(name)->placeholderText(), QStringLiteral("Non renseigné")) << name;
    }
    EXPECT_TRUE(child<QPlainTextEdit>("notesEditor")->toPlainText().isEmpty());
    // Only the fixed prefix is compared, since the date after it depends on the clock and the
    // locale.
    EXPECT_TRUE(child<QLabel>("lastCheckedLabel")->text().startsWith(QStringLiteral("Dernière vérification : ")));
}

TEST_F(EquipmentDetailViewTest, StatusColoursAreShared)
{
    // An absent status has a colour as well, a grey that none of the listed statuses uses.
    const std::pair<std::optional<EquipmentStatus>, QColor> cases[] = {
        {EquipmentStatus::ready, KVXPalette::accentGreen()},
        {EquipmentStatus::attention, KVXPalette::accentOrange()},
        {EquipmentStatus::offline, KVXPalette::accentRed()},
        {std::nullopt, QColor::fromRgb(142, 142, 147)},
    };
    for (const auto &[status, colour] : cases)
        EXPECT_EQ(statusColor(status), colour);
}

TEST_F(EquipmentDetailViewTest, AMultiLineNoteSurvivesARestart)
{
    QPlainTextEdit *notes = child<QPlainTextEdit>("notesEditor");
    notes->setFocus();
    notes->selectAll();
    QTest::keyClicks(notes, QStringLiteral("Ligne 1"));
    // Return is sent as a key of its own and starts a new block, which toPlainText() gives back as
    // "\n".
    QTest::keyClick(notes, Qt::Key_Return);
    QTest::keyClicks(notes, QStringLiteral("Ligne 2"));
    EXPECT_EQ(equipment->selectedEquipment()->notes, QStringLiteral("Ligne 1\nLigne 2"));

    // This order stands for a restart. The view goes before the store it uses is replaced, and the
    // shared pointer is moved to the new store before a new view reads it. The new store opens the
    // same folder, so the note can come back only from disk.
    view.reset();
    equipment = std::make_unique<EquipmentStore>(equipmentFolder.path(), [this] { return ++now; });
    stores.equipmentStore = equipment.get();
    view = std::make_unique<EquipmentManagerView>(stores);
    EXPECT_EQ(child<QPlainTextEdit>("notesEditor")->toPlainText(), QStringLiteral("Ligne 1\nLigne 2"));
}

TEST(EquipmentDateLine, UsesTheLocaleAndADashForNoItem)
{
    EXPECT_EQ(lastCheckedText(std::nullopt), QStringLiteral("Dernière vérification : —"));
    // A default-constructed QLocale takes the current default, which is put back below before
    // anything is checked.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    Equipment item;
    item.lastChecked = toReferenceSeconds(QDateTime(QDate(2026, 12, 19), QTime(8, 5)));
    const QString line = lastCheckedText(item);
    QLocale::setDefault(saved);
    // Only the start and the end are compared: "19 déc" fits both a short and a full month name,
    // and "08:05" shows that hours and minutes are padded. The part between them is left to the
    // locale data.
    EXPECT_TRUE(line.startsWith(QStringLiteral("Dernière vérification : 19 déc"))) << line.toStdString();
    EXPECT_TRUE(line.endsWith(QStringLiteral("08:05"))) << line.toStdString();
}
