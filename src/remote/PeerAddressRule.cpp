/*
 * Decides whether a peer address belongs to the local network. Both isLocalNetworkPeer overloads
 * first reduce the peer with unmapped, refuse a null address, then try the fixed ranges and last
 * the subnets of the own interfaces. One overload gets those interface entries from its caller,
 * the other gathers them through ownAddressEntries once the fixed ranges have failed to match.
 */
#include "remote/PeerAddressRule.h"

#include <QNetworkInterface>

#include <utility>

namespace scenovo {

QHostAddress unmapped(const QHostAddress &address)
{
    if (address.protocol() != QAbstractSocket::IPv6Protocol)
        return address;
    const Q_IPV6ADDR bytes = address.toIPv6Address();
    for (int i = 0; i < 10; ++i) {
        if (bytes[i] != 0)
            return address;
    }
    if (bytes[10] != 0xff || bytes[11] != 0xff)
        return address;
    const quint32 ipv4
        = (quint32(bytes[12]) << 24) | (quint32(bytes[13]) << 16) | (quint32(bytes[14]) << 8) | quint32(bytes[15]);
    return QHostAddress(ipv4);
}

namespace {

bool isLoopbackOrPrivate(const QHostAddress &address)
{
    static const std::pair<QHostAddress, int> privateRanges[] = {
        {QHostAddress(QStringLiteral("10.0.0.0")), 8},
        {QHostAddress(QStringLiteral("172.16.0.0")), 12},
        {QHostAddress(QStringLiteral("192.168.0.0")), 16},
        {QHostAddress(QStringLiteral("169.254.0.0")), 16},
        {QHostAddress(QStringLiteral("fc00::")), 7},
        {QHostAddress(QStringLiteral("fe80::")), 10},
    };
    if (address.isLoopback())
        return true;
    for (const auto &[network, prefix] : privateRanges) {
        if (address.isInSubnet(network, prefix))
            return true;
    }
    return false;
}

bool isInOwnSubnet(const QHostAddress &address, const QList<QNetworkAddressEntry> &ownEntries)
{
    for (const QNetworkAddressEntry &entry : ownEntries) {
        // A /0 "subnet" would take in every address on the internet.
        if (entry.prefixLength() < 1)
            continue;
        const QHostAddress own = unmapped(entry.ip());
        // The own address is unmapped like the peer was, so both sides are compared in the same
        // family; an IPv4 peer is never measured against an IPv6 prefix length.
        if (own.protocol() == address.protocol() && address.isInSubnet(own, entry.prefixLength()))
            return true;
    }
    return false;
}

} // namespace

bool isLocalNetworkPeer(const QHostAddress &peer, const QList<QNetworkAddressEntry> &ownEntries)
{
    const QHostAddress address = unmapped(peer);
    if (address.isNull())
        return false;
    return isLoopbackOrPrivate(address) || isInOwnSubnet(address, ownEntries);
}

QList<QNetworkAddressEntry> ownAddressEntries()
{
    QList<QNetworkAddressEntry> entries;
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &interface : interfaces) {
        if (interface.flags().testFlag(QNetworkInterface::IsUp))
            entries.append(interface.addressEntries());
    }
    return entries;
}

bool isLocalNetworkPeer(const QHostAddress &peer)
{
    const QHostAddress address = unmapped(peer);
    if (address.isNull())
        return false;
    return isLoopbackOrPrivate(address) || isInOwnSubnet(address, ownAddressEntries());
}

} // namespace scenovo
