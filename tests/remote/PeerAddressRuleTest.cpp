/*
 * Checks the rule that decides whether a peer counts as being on the local network. The first two
 * tests hand the rule made-up interface entries, so its answers can be traced from fixed subnets.
 * The last one feeds the machine's real addresses back into the form that takes no entries.
 */
#include "remote/PeerAddressRule.h"

#include <QNetworkInterface>

#include <gtest/gtest.h>

namespace scenovo {
namespace {

QNetworkAddressEntry entry(const char *ip, int prefixLength)
{
    QNetworkAddressEntry e;
    e.setIp(QHostAddress(QString::fromLatin1(ip)));
    e.setPrefixLength(prefixLength);
    return e;
}

TEST(PeerAddressRule, LocalNetworkPeersOnly)
{
    // A show network on a public-looking range, as lighting consoles use.
    const QList<QNetworkAddressEntry> own = {entry("2.0.0.5", 8), entry("2001:db8:1::10", 64)};
    struct Case
    {
        const char *peer;
        bool allowed;
    };
    const Case cases[] = {
        {"127.0.0.1", true},
        {"127.8.9.10", true},
        {"::1", true},
        {"::ffff:127.0.0.1", true},
        {"10.1.2.3", true},
        {"172.16.0.1", true},
        {"172.31.255.255", true},
        {"172.32.0.1", false},
        {"172.15.255.255", false},
        {"192.168.1.20", true},
        {"::ffff:192.168.1.20", true},
        {"192.169.0.1", false},
        {"169.254.10.1", true},
        {"fd12:3456::1", true},
        {"fc00::1", true},
        {"fe80::1", true},
        {"fec0::1", false},
        {"2.200.1.1", true},
        {"::ffff:2.3.4.5", true},
        {"3.0.0.1", false},
        {"8.8.8.8", false},
        {"::ffff:8.8.8.8", false},
        {"2001:db8:1::99", true},
        {"2001:db8:2::1", false},
        {"2a00:1450::1", false},
        {"0.0.0.0", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.peer);
        EXPECT_EQ(isLocalNetworkPeer(QHostAddress(QString::fromLatin1(c.peer)), own), c.allowed);
    }
    EXPECT_FALSE(isLocalNetworkPeer(QHostAddress(), own));
}

TEST(PeerAddressRule, SubnetsComeFromTheGivenInterfacesOnly)
{
    const QHostAddress showNetworkPeer(QStringLiteral("2.1.1.1"));
    EXPECT_FALSE(isLocalNetworkPeer(showNetworkPeer, {}));
    // With 16 bits 2.0 is compared with 2.1 and differs; with 8 bits only the leading 2 counts.
    EXPECT_FALSE(isLocalNetworkPeer(showNetworkPeer, {entry("2.0.0.5", 16)}));
    EXPECT_TRUE(isLocalNetworkPeer(showNetworkPeer, {entry("2.0.0.5", 8)}));
    // An interface without a usable netmask does not open the whole internet.
    EXPECT_FALSE(isLocalNetworkPeer(showNetworkPeer, {entry("2.0.0.5", 0)}));
}

TEST(PeerAddressRule, ThisComputersOwnAddressesAreLocal)
{
    for (const QNetworkAddressEntry &own : ownAddressEntries()) {
        // Qt reports -1 when the prefix length is unknown, and such an entry vouches for no
        // address.
        if (own.prefixLength() < 1)
            continue;
        SCOPED_TRACE(own.ip().toString().toStdString());
        EXPECT_TRUE(isLocalNetworkPeer(own.ip()));
    }
    EXPECT_TRUE(isLocalNetworkPeer(QHostAddress(QHostAddress::LocalHost)));
}

} // namespace
} // namespace scenovo
