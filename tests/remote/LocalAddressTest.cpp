/*
 * Checks which of a machine's network addresses is offered for remote control. The interface lists
 * are built by hand, so the outcome does not depend on the computer running the test. Each list
 * goes through localIPv4Address and is compared with the expected text or with no value.
 */
#include "remote/LocalAddress.h"

#include <gtest/gtest.h>

namespace scenovo {
namespace {

InterfaceAddresses interface(const char *name, bool up, bool loopback, const QList<const char *> &addresses)
{
    // Addresses are appended in the order given, which the last-address case below depends on.
    InterfaceAddresses entry {QString::fromLatin1(name), up, loopback, {}};
    for (const char *address : addresses)
        entry.addresses.append(QHostAddress(QString::fromLatin1(address)));
    return entry;
}

TEST(LocalAddress, FirstUpNonLoopbackInterfaceWithIPv4)
{
    struct Case
    {
        const char *label;
        QList<InterfaceAddresses> interfaces;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {"nothing", {}, std::nullopt},
        {"only loopback", {interface("lo", true, true, {"127.0.0.1", "::1"})}, std::nullopt},
        {"down and IPv6-only interfaces are skipped",
            {interface("lo", true, true, {"127.0.0.1"}), interface("eth0", false, false, {"192.168.1.5"}),
                interface("wlan0", true, false, {"fe80::1", "2001:db8::5"}),
                interface("eth1", true, false, {"10.0.0.7"})},
            QStringLiteral("10.0.0.7")},
        {"the first qualifying interface wins",
            {interface("eth0", true, false, {"2.0.0.10"}), interface("wlan0", true, false, {"192.168.1.20"})},
            QStringLiteral("2.0.0.10")},
        {"the last IPv4 address of that interface",
            {interface("eth0", true, false, {"192.168.1.20", "fe80::2", "192.168.1.21"})},
            QStringLiteral("192.168.1.21")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(localIPv4Address(c.interfaces), c.expected);
    }
    EXPECT_EQ(remoteControlAddressText(QStringLiteral("192.168.1.20"), 8901), QStringLiteral("192.168.1.20:8901"));
}

} // namespace
} // namespace scenovo
