/*
 * Tests the settings window as a whole: its tabs, its minimum size, and the alert for a failed
 * logo import. Failures are provoked through the identity tab with paths that do not exist, then
 * observed on the view, which holds the error message and owns the alert. The message lives as
 * long as the alert is open, and closing the alert in any tested way clears it.
 */
#include "support/SettingsFixture.h"

#include "app/WindowRegistry.h"
#include "settings/SettingsIdentityTab.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

namespace scenovo {
namespace {

using SettingsViewTest = test::SettingsFixture;

TEST_F(SettingsViewTest, SixTabsInOrderStartingOnTheFirst)
{
    QTabWidget *tabs = view->tabs();
    ASSERT_EQ(tabs->count(), 6);
    const QStringList titles {QStringLiteral("Général"), QStringLiteral("Identité"), QStringLiteral("Modules"),
        QStringLiteral("Couleurs"), QStringLiteral("NDI"), QStringLiteral("Contrôle à distance")};
    for (int i = 0; i < titles.size(); ++i)
        EXPECT_EQ(tabs->tabText(i), titles[i]) << i;
    EXPECT_EQ(tabs->currentIndex(), 0);
    // The cast gives both sides the same pointer type for the comparison.
    EXPECT_EQ(tabs->widget(1), static_cast<QWidget *>(view->identityTab()));

    // A second view does not remember the tab the first one was on.
    tabs->setCurrentIndex(3);
    // Both views share the same stores, and the first is still on tab 3, so a remembered tab would
    // show up here.
    SettingsView again(stores);
    EXPECT_EQ(again.tabs()->currentIndex(), 0);
}

TEST_F(SettingsViewTest, CannotBeMadeSmallerThan600By440)
{
    WindowRegistry registry(stores, *settings);
    registry.setContentFactory(QString::fromLatin1(kSettingsScene),
        [](const AppStores &given, QWidget *parent) { return new SettingsView(given, parent); });
    // The view is opened through the registry because the limit has to hold inside a real window,
    // not just on a bare widget.
    SceneWindow *window = registry.open(QString::fromLatin1(kSettingsScene));
    ASSERT_NE(window, nullptr);
    window->resize(100, 100);
    // The central widget is measured rather than the window, whose size can include more than the
    // content.
    const QSize content = window->centralWidget()->size();
    EXPECT_GE(content.width(), SettingsView::kMinimumWidth);
    EXPECT_GE(content.height(), SettingsView::kMinimumHeight);
}

TEST_F(SettingsViewTest, FailedLogoImportShowsItsTextUntilOKThenOnlyOnANewFailure)
{
    // The directory is new and empty, so any name in it is a missing file.
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("absent.png"));
    view->identityTab()->applyFestivalLogoFile(missing);

    ASSERT_TRUE(view->errorMessage().has_value());
    const QString message = *view->errorMessage();
    EXPECT_EQ(message, QStringLiteral("Le fichier « absent.png » n’existe pas."));
    QMessageBox *alert = view->errorAlert();
    // This pointer is used again after the alert is dismissed: the second failure must reopen the
    // same box with the new text.
    ASSERT_NE(alert, nullptr);
    EXPECT_TRUE(alert->isVisible());
    EXPECT_EQ(alert->windowTitle(), QStringLiteral("Import du logo"));
    EXPECT_EQ(alert->informativeText(), message);
    ASSERT_EQ(alert->buttons().size(), 1);
    EXPECT_EQ(alert->buttons().first()->text(), QStringLiteral("OK"));

    // OK has to clear the stored message as well as hide the box.
    alert->buttons().first()->click();
    EXPECT_FALSE(view->errorMessage().has_value());
    EXPECT_FALSE(alert->isVisible());

    view->identityTab()->applyFestivalLogoFile(dir.filePath(QStringLiteral("other.png")));
    EXPECT_TRUE(alert->isVisible());
    EXPECT_EQ(alert->informativeText(), QStringLiteral("Le fichier « other.png » n’existe pas."));

    // Dismissed another way (Escape, the window's close button): cleared too.
    alert->reject();
    EXPECT_FALSE(view->errorMessage().has_value());
}

// A QLabel left on automatic format would take the <b> for markup, swallow it and print the rest
// in bold.
TEST_F(SettingsViewTest, AFileNameWithAngleBracketsShowsAsWritten)
{
    QTemporaryDir dir;
    view->identityTab()->applyFestivalLogoFile(dir.filePath(QStringLiteral("<b>logo.png")));
    const QString message = QStringLiteral("Le fichier « <b>logo.png » n’existe pas.");
    ASSERT_EQ(view->errorMessage(), std::optional(message));
    QMessageBox *alert = view->errorAlert();
    ASSERT_NE(alert, nullptr);
    QList<QLabel *> showing;
    // The box has several labels, so the one with the message is found by its text. Exactly one
    // must carry it, and its format must be plain.
    for (QLabel *label : alert->findChildren<QLabel *>()) {
        if (label->text() == message)
            showing.append(label);
    }
    ASSERT_EQ(showing.size(), 1);
    EXPECT_EQ(showing.first()->textFormat(), Qt::PlainText);
}

} // namespace
} // namespace scenovo
