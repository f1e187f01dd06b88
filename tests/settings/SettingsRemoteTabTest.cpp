/*
 * Drives the remote-control tab against a real HTTPControlServer on a free local port, with only
 * the network address faked. Edits and clicks go in through the tab's own widgets, and the tests
 * then read the server's state and the tab's labels to see that both sides agree. Changes made on
 * the server must also travel back to the tab. The later tests cover a port already in use, a
 * missing address, a tab with no server, and the height of wrapped captions as their text changes.
 */
#include "settings/SettingsRemoteTab.h"
#include "support/TestEnvironment.h"

#include "platform/NotificationHub.h"
#include "remote/HTTPControlServer.h"
#include "ui/KVXPalette.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>

#include <gtest/gtest.h>

namespace scenovo {
namespace {

class SettingsRemoteTabTest : public ::testing::Test
{
protected:
    // The server goes into the stores and gets its port before the tab is built, so the tab starts
    // from that state. The lookup reads the address member at each call, which keeps the shown
    // address independent of the machine's real interfaces.
    SettingsRemoteTabTest()
    {
        stores.httpServer = &server;
        server.setPort(test::freePort());
        tab = std::make_unique<SettingsRemoteTab>(stores);
        tab->setAddressLookup([this] { return address; });
    }

    ~SettingsRemoteTabTest() override { server.stop(); }

    // setText alone does not emit editingFinished, so the signal is sent by hand. This also
    // reaches the tab while the field is disabled, which the start and stop test relies on.
    void typePort(const QString &text)
    {
        tab->portField()->setText(text);
        Q_EMIT tab->portField()->editingFinished();
    }

    // Members are destroyed in reverse order: the tab goes first, while the stores and server it
    // was given still exist, and the hub outlives the server that holds its address.
    NotificationHub hub;
    HTTPControlServer server {&hub};
    AppStores stores;
    std::optional<QString> address = QStringLiteral("192.168.1.20");
    std::unique_ptr<SettingsRemoteTab> tab;
};

TEST_F(SettingsRemoteTabTest, PortEditsAreBoundedAndWrittenOnlyWhenChanged)
{
    struct Case
    {
        const char *typed;
        quint16 stored;
    };
    // The rows run in order on one server. Numbers are clamped to 1 to 65535, even 99999999999,
    // which does not fit in 32 bits. Text that is no number leaves the port alone, so the last
    // three rows expect the 8902 stored by the row before them, and the field goes back to it.
    const Case cases[] = {
        {"0", 1},
        {"-12", 1},
        {"1", 1},
        {"2", 2},
        {"70000", 65535},
        {"65535", 65535},
        {"99999999999", 65535},
        {"8902", 8902},
        {"abc", 8902},
        {"8 903", 8902},
        {"", 8902},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        typePort(QString::fromUtf8(c.typed));
        EXPECT_EQ(server.port(), c.stored);
        EXPECT_EQ(tab->portField()->text(), QString::number(c.stored));
    }

    // The loop leaves the port at 8902, so typing 8902 again must not emit portChanged.
    QSignalSpy ports(&server, &HTTPControlServer::portChanged);
    typePort(QStringLiteral("8902"));
    EXPECT_EQ(ports.count(), 0);
    // A change made on the server itself must reach both the field and the address label.
    server.setPort(9000);
    EXPECT_EQ(tab->portField()->text(), QStringLiteral("9000"));
    EXPECT_EQ(tab->addressLabel()->text(), QStringLiteral("192.168.1.20:9000"));
}

TEST_F(SettingsRemoteTabTest, StartAndStopFromTheStatusRow)
{
    // The port differs from run to run, so it is kept here to build the expected texts and to
    // prove later that it did not move.
    const QString port = QString::number(server.port());
    EXPECT_EQ(tab->statusLabel()->text(), QStringLiteral("Arrêté"));
    EXPECT_EQ(tab->toggleButton()->text(), QStringLiteral("Démarrer"));
    EXPECT_TRUE(tab->portField()->isEnabled());
    EXPECT_NE(tab->statusDotColor(), KVXPalette::accentGreen());
    EXPECT_EQ(tab->addressCaption()->text(),
        QStringLiteral("Adresse une fois le serveur démarré. Il faut être sur le même réseau local que cet "
                       "ordinateur pour s'y connecter."));

    tab->toggleButton()->click();
    ASSERT_TRUE(server.isRunning());
    EXPECT_EQ(tab->statusLabel()->text(), QStringLiteral("Actif sur le port ") + port);
    EXPECT_EQ(tab->toggleButton()->text(), QStringLiteral("Arrêter"));
    EXPECT_FALSE(tab->portField()->isEnabled());
    EXPECT_EQ(tab->statusDotColor(), KVXPalette::accentGreen());
    EXPECT_EQ(tab->addressLabel()->text(), QStringLiteral("192.168.1.20:") + port);
    EXPECT_EQ(tab->addressCaption()->text(),
        QStringLiteral("C'est l'adresse à saisir dans Bitfocus Companion (ou tout autre outil réseau) pour se "
                       "connecter à KVX."));

    // The field is disabled while running; an edit arriving anyway is not written.
    typePort(QStringLiteral("9100"));
    EXPECT_EQ(QString::number(server.port()), port);

    tab->toggleButton()->click();
    EXPECT_FALSE(server.isRunning());
    EXPECT_EQ(tab->statusLabel()->text(), QStringLiteral("Arrêté"));
    EXPECT_TRUE(tab->portField()->isEnabled());
}

TEST_F(SettingsRemoteTabTest, StartFailuresShowUnderTheAddress)
{
    // The row's state is asked of the form layout because the tab is never shown in this test, and
    // isVisible() on the label would be false either way.
    auto *form = tab->errorLabel()->parentWidget()->findChild<QFormLayout *>();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->isRowVisible(tab->errorLabel()));

    // Another socket holding the same port on all interfaces makes the server's own listen fail.
    QTcpServer occupant;
    ASSERT_TRUE(occupant.listen(QHostAddress::Any, server.port()));
    tab->toggleButton()->click();
    EXPECT_FALSE(server.isRunning());
    EXPECT_TRUE(form->isRowVisible(tab->errorLabel()));
    EXPECT_EQ(tab->errorLabel()->text(), server.lastError().value_or(QString()));
    // The comparison above would also pass with no error and an empty label; this line rules that
    // out.
    EXPECT_FALSE(tab->errorLabel()->text().isEmpty());

    // With the port free again the same button succeeds, and the old error row must disappear.
    occupant.close();
    tab->toggleButton()->click();
    EXPECT_TRUE(server.isRunning());
    EXPECT_FALSE(form->isRowVisible(tab->errorLabel()));
}

TEST_F(SettingsRemoteTabTest, AddressRowWithoutAnInterface)
{
    address.reset();
    // Resetting the optional sends the tab no signal, so the lookup is installed again before the
    // label is read.
    tab->setAddressLookup([this] { return address; });
    EXPECT_EQ(tab->addressLabel()->text(), QStringLiteral("Introuvable — vérifier la connexion réseau"));
    EXPECT_TRUE(tab->addressLabel()->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
}

TEST(SettingsRemoteTabAlone, WithoutAServerNothingCanStart)
{
    SettingsRemoteTab tab {AppStores {}};
    EXPECT_FALSE(tab.toggleButton()->isEnabled());
    EXPECT_FALSE(tab.portField()->isEnabled());
    EXPECT_EQ(tab.statusLabel()->text(), QStringLiteral("Arrêté"));
    // Direct calls get past the disabled widgets, so the slots themselves must cope without a
    // server. The port text stays at 8901 although 9000 was applied.
    tab.toggleHTTPServer();
    tab.applyPortText(QStringLiteral("9000"));
    EXPECT_EQ(tab.portField()->text(), QStringLiteral("8901"));
}

} // namespace
} // namespace scenovo

namespace scenovo {
namespace {

// Every wrapped caption gets the height its text needs at its width.
void expectCaptionsFit(QWidget *root)
{
    // Labels that are hidden, empty or not wrapped are skipped. isVisible() is false under a
    // hidden parent, so the tab must be shown first or nothing is checked.
    for (QLabel *label : root->findChildren<QLabel *>()) {
        if (!label->wordWrap() || !label->isVisible() || label->text().isEmpty())
            continue;
        SCOPED_TRACE(label->objectName().toStdString() + ": " + label->text().left(30).toStdString());
        EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    }
}

TEST_F(SettingsRemoteTabTest, CaptionsReflowWhenStartingAndStopping)
{
    // Label heights are only meaningful after layout has run, hence the events processed before
    // each check.
    tab->resize(560, 520);
    tab->show();
    QCoreApplication::processEvents();
    expectCaptionsFit(tab.get());

    // Starting swaps the caption for one of another length, so a height kept from the old text
    // could cut off the new one.
    tab->findChild<QPushButton *>(QStringLiteral("remoteToggleButton"))->click();
    ASSERT_TRUE(server.isRunning());
    QCoreApplication::processEvents();
    expectCaptionsFit(tab.get());

    tab->findChild<QPushButton *>(QStringLiteral("remoteToggleButton"))->click();
    QCoreApplication::processEvents();
    expectCaptionsFit(tab.get());
}

} // namespace
} // namespace scenovo
