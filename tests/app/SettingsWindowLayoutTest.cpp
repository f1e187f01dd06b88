/*
 * Opens the settings window through a whole ScenovoApp and checks that wrapped labels are tall
 * enough for their text. The application runs on a temporary festival folder and a free port. The
 * captions are measured before the remote button is clicked, after the click that starts the
 * server and after a second click, each time once the event loop has run briefly.
 */
#include "app/ScenovoApp.h"
#include "app/WindowRegistry.h"
#include "remote/HTTPControlServer.h"
#include "settings/SettingsRemoteTab.h"
#include "store/FestivalStore.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

namespace scenovo {
namespace {

// Every wrapped caption that shows text gets the height that text needs.
void expectCaptionsFit(QWidget *root)
{
    for (QLabel *label : root->findChildren<QLabel *>()) {
        if (!label->wordWrap() || !label->isVisible() || label->text().isEmpty())
            continue;
        SCOPED_TRACE(label->objectName().toStdString());
        // The needed height depends on the current width, which decides where lines break. Extra
        // height is accepted.
        EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    }
}

// Seen only in the settings window as the application opens it, not in a tab
// built alone.
TEST(SettingsWindowLayoutTest, RemoteCaptionsReflowAfterStartAndStop)
{
    test::TempStoreFolder folder;
    StoreFactories factories = StoreFactories::standard();
    // The lambda holds folder by reference, so folder is declared before app and destroyed after
    // it.
    factories.festivalStore = [&] { return makeOwned<FestivalStore>(folder.path()); };
    ScenovoApp app(factories);
    app.stores().httpServer->setPort(test::freePort());
    app.windows().open(QString::fromLatin1(kSettingsScene));
    SettingsRemoteTab *tab = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->findChild<SettingsRemoteTab *>())
            tab = window->findChild<SettingsRemoteTab *>();
    }
    ASSERT_NE(tab, nullptr);
    QWidget *window = tab->window();
    // Labels on a hidden page are skipped by expectCaptionsFit, so the remote tab must be the
    // current one.
    window->findChild<QTabWidget *>()->setCurrentWidget(tab);
    QTest::qWait(50);
    expectCaptionsFit(window);

    auto *toggle = tab->findChild<QPushButton *>(QStringLiteral("remoteToggleButton"));
    toggle->click();
    ASSERT_TRUE(app.stores().httpServer->isRunning());
    QTest::qWait(50);
    expectCaptionsFit(window);

    toggle->click();
    QTest::qWait(50);
    expectCaptionsFit(window);
    window->close();
}

} // namespace
} // namespace scenovo
