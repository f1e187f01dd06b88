/*
 * Builds the equipment window over a real store in a temporary folder, drives it through its own
 * widgets, and compares three things: the rows shown, the store's items and selection, and the
 * file on disk. Widgets are looked up by object name, so renaming one in the view breaks these
 * tests. Searching, filtering and selecting must leave the disk alone, while adding, deleting and
 * duplicating save at once. Export is tried both through the button, which opens a panel or an
 * alert, and by a direct call with a chosen path.
 */
#include "EquipmentWindowFixture.h"

#include "equipment/EquipmentDetailView.h"
#include "equipment/EquipmentManagerView.h"
#include "equipment/EquipmentRowDelegate.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace scenovo;

namespace {

class EquipmentManagerViewTest : public test::EquipmentWindowFixture
{
protected:
    // The festival is set before the view is built, because the export test expects the proposed
    // file name to carry it.
    EquipmentManagerViewTest()
    {
        setFestivals({festival(QStringLiteral("Les Nuits 2025"))});
        view = std::make_unique<EquipmentManagerView>(stores);
        view->resize(1180, 760);
        view->show();
    }

    // This body runs before the base fixture is torn down, so the view goes while the stores it
    // points to still exist. Events already posted are then delivered before those stores go too.
    ~EquipmentManagerViewTest() override
    {
        view.reset();
        QCoreApplication::processEvents();
    }

    QListView *list() const { return view->findChild<QListView *>(QStringLiteral("equipmentList")); }

    // Reads the model attached to the list, so the names come back filtered and in display order,
    // which differs from the store's order.
    QStringList rowNames() const
    {
        QStringList names;
        const QAbstractItemModel *model = list()->model();
        for (int row = 0; row < model->rowCount(); ++row)
            names.append(model->index(row, 0).data().toString());
        return names;
    }

    // Clears the field first, then sends one key at a time, so the view filters on each prefix on
    // the way. An empty text sends no key and just removes the search.
    void typeSearch(const QString &text)
    {
        auto *field = view->findChild<QLineEdit *>(QStringLiteral("searchField"));
        field->clear();
        QTest::keyClicks(field, text);
    }

    // Qt emits activated() for a user's choice but not for setCurrentIndex(), so it is sent by
    // hand here. A failed ASSERT leaves this helper only; the calling test goes on.
    void chooseCategory(const QString &text)
    {
        auto *filter = view->findChild<QComboBox *>(QStringLiteral("categoryFilter"));
        const int index = filter->findText(text);
        ASSERT_GE(index, 0);
        filter->setCurrentIndex(index);
        Q_EMIT filter->activated(index);
    }

    QPushButton *button(const char *name) const { return view->findChild<QPushButton *>(QString::fromLatin1(name)); }

    // A dismissed alert may still be a child of the view, so a hidden one counts as none.
    QMessageBox *visibleAlert() const
    {
        auto *alert = view->findChild<QMessageBox *>(QStringLiteral("exportAlert"));
        return alert && alert->isVisible() ? alert : nullptr;
    }

    std::unique_ptr<EquipmentManagerView> view;
};

} // namespace

TEST_F(EquipmentManagerViewTest, ListsItemsSortedWhileTheStoreKeepsItsOrder)
{
    // The store holds MX40, E2, Resolume; sorted by name, E2 comes first. Store item 0 is
    // therefore row 1, and row numbers must never be used as store indexes.
    EXPECT_EQ(rowNames(), QStringList({"E2 Main", "MX40 Pro Main", "Resolume Main"}));
    EXPECT_EQ(equipment->items().first().name, QStringLiteral("MX40 Pro Main"));
    EXPECT_EQ(list()->currentIndex().row(), 1) << "the store's first item is selected";
    EXPECT_EQ(list()->model()->index(0, 0).data(EquipmentListModel::kDetailRole).toString(),
        QStringLiteral("Barco • E2 Gen 2 • Régie vidéo"));
    EXPECT_FALSE(fileExists()) << "showing the window writes nothing";
}

TEST_F(EquipmentManagerViewTest, SearchAndFilterHideRowsButKeepTheSelection)
{
    const QUuid mx40 = equipment->items().first().id;
    // The search ignores case and outer spaces: this text finds the two items located at "FOH",
    // but not E2, which is in "Régie vidéo".
    typeSearch(QStringLiteral("  fOh "));
    EXPECT_EQ(rowNames(), QStringList({"MX40 Pro Main", "Resolume Main"}));
    // The match may start inside a word and run across a space: "gie vid" is found within "Régie
    // vidéo".
    typeSearch(QStringLiteral("gie vid"));
    EXPECT_EQ(rowNames(), QStringList({"E2 Main"}));
    EXPECT_EQ(equipment->selectedID(), mx40) << "a hidden item stays selected";
    auto *detail = view->findChild<QStackedWidget *>();
    ASSERT_NE(detail, nullptr);
    // The detail pane follows the store's selection, not the list, so it stays open although the
    // selected item has no row to highlight.
    EXPECT_EQ(detail->currentWidget()->objectName(), QStringLiteral("equipmentDetail"));
    EXPECT_FALSE(list()->currentIndex().isValid());

    // With the search emptied, the category alone decides which rows are left.
    typeSearch(QString());
    chooseCategory(QStringLiteral("Media Server"));
    EXPECT_EQ(rowNames(), QStringList({"Resolume Main"}));
    EXPECT_EQ(equipment->selectedID(), mx40);
    EXPECT_FALSE(fileExists());
}

TEST_F(EquipmentManagerViewTest, ChoosingARowSelectsItsItem)
{
    list()->setCurrentIndex(list()->model()->index(2, 0));
    EXPECT_EQ(equipment->selectedEquipment()->name, QStringLiteral("Resolume Main"));
    EXPECT_FALSE(fileExists());
}

TEST_F(EquipmentManagerViewTest, ToolbarFollowsTheSelection)
{
    EXPECT_TRUE(button("duplicateButton")->isEnabled());
    button("addButton")->click();
    EXPECT_EQ(equipment->items().size(), 4);
    EXPECT_EQ(equipment->selectedEquipment()->name, QStringLiteral("Nouvel équipement"));
    // Three demonstration items plus the new one: the first change writes the whole list, not just
    // the addition.
    EXPECT_EQ(itemsOnDisk().size(), 4);

    equipment->setSelectedID(std::nullopt);
    EXPECT_FALSE(button("duplicateButton")->isEnabled());
    EXPECT_FALSE(button("deleteButton")->isEnabled());
    auto *detail = view->findChild<QStackedWidget *>();
    EXPECT_EQ(detail->currentWidget()->objectName(), QStringLiteral("emptyDetail"));
}

// A row's menu must act on the row it was opened for, even when another item is selected. The
// cases start from MX40 selected, on row 1.
TEST_F(EquipmentManagerViewTest, RowMenuActsOnItsOwnRow)
{
    // Rows: E2 (store 1), MX40 (store 0, selected), Resolume (store 2).
    struct Case
    {
        const char *action;
        int row;
        // In store order, not display order.
        QStringList storeNames;
        QString selected;
    };
    // Row 0 is E2, at store index 1, so deleting it leaves MX40 and Resolume and the selection
    // stays on MX40. Only deleting row 1 removes the selected item, and the first remaining one,
    // E2, takes over. Duplicating appends the copy at the end and selects it.
    const Case cases[] = {
        {"rowDelete", 2, {"MX40 Pro Main", "E2 Main"}, "MX40 Pro Main"},
        {"rowDelete", 0, {"MX40 Pro Main", "Resolume Main"}, "MX40 Pro Main"},
        {"rowDelete", 1, {"E2 Main", "Resolume Main"}, "E2 Main"},
        {"rowDuplicate", 0, {"MX40 Pro Main", "E2 Main", "Resolume Main", "E2 Main — Copie"}, "E2 Main — Copie"},
    };
    for (const Case &c : cases) {
        // A fresh store over its own folder: the demonstration items again.
        view.reset();
        const test::TempStoreFolder caseFolder;
        equipment = std::make_unique<EquipmentStore>(caseFolder.path(), [this] { return ++now; });
        stores.equipmentStore = equipment.get();
        view = std::make_unique<EquipmentManagerView>(stores);

        // The menu is deleted by hand below, once its action has run.
        QMenu *menu = view->rowContextMenu(c.row);
        auto *action = menu->findChild<QAction *>(QString::fromLatin1(c.action));
        ASSERT_NE(action, nullptr) << c.action;
        action->trigger();
        delete menu;
        QStringList names;
        for (const Equipment &item : equipment->items())
            names.append(item.name);
        EXPECT_EQ(names, c.storeNames) << c.action << c.row;
        EXPECT_EQ(equipment->selectedEquipment()->name, c.selected) << c.action << c.row;
        EXPECT_EQ(itemsOnDisk().size(), c.storeNames.size()) << c.action << c.row;
        // The view goes before the store it uses, and both go before caseFolder is removed at the
        // end of this pass.
        view.reset();
        equipment.reset();
    }
}

TEST_F(EquipmentManagerViewTest, ExportingNothingAlertsWithoutAPanel)
{
    // None of the demonstration items is a camera, so the list empties while the store still holds
    // three items. Export goes by the rows shown and refuses.
    chooseCategory(QStringLiteral("Caméra"));
    EXPECT_TRUE(rowNames().isEmpty());
    button("exportButton")->click();
    ASSERT_TRUE(view->exportError());
    EXPECT_EQ(*view->exportError(), QStringLiteral("Aucun équipement à exporter."));
    QMessageBox *alert = visibleAlert();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->informativeText(), QStringLiteral("Aucun équipement à exporter."));
    EXPECT_EQ(view->findChild<QFileDialog *>(), nullptr);
    // Closing the alert also clears the error, so the next export starts without one.
    alert->findChild<QPushButton *>(QStringLiteral("exportAlertOK"))->click();
    EXPECT_FALSE(view->exportError());
}

TEST_F(EquipmentManagerViewTest, ExportProposesTheFestivalNameAndWritesWhatTheListShows)
{
    typeSearch(QStringLiteral("foh"));
    // click() returns with the panel still open, which is what lets the test look it up and
    // inspect it.
    button("exportButton")->click();
    auto *panel = view->findChild<QFileDialog *>(QStringLiteral("inventorySavePanel"));
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(panel->defaultSuffix(), QStringLiteral("pdf"));
    ASSERT_FALSE(panel->selectedFiles().isEmpty());
    // Spaces in "Les Nuits 2025" become underscores between the prefix and the suffix.
    EXPECT_EQ(QFileInfo(panel->selectedFiles().first()).fileName(), QStringLiteral("Inventaire_Les_Nuits_2025.pdf"));
    panel->reject();

    const QString target = folder.filePath(QStringLiteral("inventaire.pdf"));
    view->saveInventoryPDF(target);
    EXPECT_FALSE(view->exportError());
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
}

TEST_F(EquipmentManagerViewTest, AFailedWriteAlertsAndKeepsWhatWasThere)
{
    button("exportButton")->click();
    if (auto *panel = view->findChild<QFileDialog *>())
        panel->reject();

    struct Case
    {
        const char *label;
        QString target; // where the PDF is aimed
        // The target itself only in the read-only case. Otherwise it is a file inside the folder
        // that blocks the target, or the plain file standing where a folder is needed.
        QString kept; // a file that must keep its bytes
        // Root ignores permission bits, so the read-only case would not fail for that user and is
        // passed over.
        bool needsNonRoot;
    };
    const QString root = folder.filePath(QStringLiteral("targets"));
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/folder.pdf")));
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/locked")));
    const auto writeOld = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("old") == 3;
    };
    ASSERT_TRUE(writeOld(root + QStringLiteral("/folder.pdf/inside")));
    ASSERT_TRUE(writeOld(root + QStringLiteral("/plain")));
    ASSERT_TRUE(writeOld(root + QStringLiteral("/locked/inventaire.pdf")));
    // Done after the old file is written, since nothing can be created in the folder afterwards.
    // The old file itself stays writable, so overwriting it in place would succeed; the expected
    // failure relies on the save needing a new entry in the folder. Write permission is given back
    // at the end so that the folder can be emptied.
    ASSERT_EQ(::chmod(QFile::encodeName(root + QStringLiteral("/locked")).constData(), 0555), 0);

    const Case cases[] = {
        {"a folder in the way", root + QStringLiteral("/folder.pdf"), root + QStringLiteral("/folder.pdf/inside"),
            false},
        {"a file as the folder", root + QStringLiteral("/plain/inventaire.pdf"), root + QStringLiteral("/plain"),
            false},
        {"a read-only folder", root + QStringLiteral("/locked/inventaire.pdf"),
            root + QStringLiteral("/locked/inventaire.pdf"), true},
    };
    for (const Case &c : cases) {
        if (c.needsNonRoot && ::geteuid() == 0)
            continue;
        view->saveInventoryPDF(c.target);
        ASSERT_TRUE(view->exportError()) << c.label;
        EXPECT_FALSE(view->exportError()->isEmpty()) << c.label;
        QMessageBox *alert = visibleAlert();
        ASSERT_NE(alert, nullptr) << c.label;
        EXPECT_EQ(alert->text(), QStringLiteral("Export impossible"));
        EXPECT_EQ(alert->informativeText(), *view->exportError());
        // Each case must close its alert, or the next one could pass on an error left over from
        // this one.
        alert->findChild<QPushButton *>(QStringLiteral("exportAlertOK"))->click();
        EXPECT_FALSE(view->exportError()) << c.label;
        QFile kept(c.kept);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly)) << c.label;
        EXPECT_EQ(kept.readAll(), QByteArray("old")) << c.label;
    }
    ::chmod(QFile::encodeName(root + QStringLiteral("/locked")).constData(), 0755);
}
