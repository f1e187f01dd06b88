#pragma once

#include <QHostAddress>
#include <QList>
#include <QNetworkAddressEntry>

namespace scenovo {

// An IPv4-mapped IPv6 address as its IPv4 address; any other as it is.
QHostAddress unmapped(const QHostAddress &address);

// The API has no authentication, so it answers only the local network: a
// loopback peer, a peer inside the subnet of one of `ownEntries` (show networks
// often use public-looking ranges such as 2.0.0.0/8), or a private or
// link-local address. IPv4-mapped IPv6 peers are judged as IPv4.
bool isLocalNetworkPeer(const QHostAddress &peer, const QList<QNetworkAddressEntry> &ownEntries);

// Address entries of this computer's interfaces that are up.
QList<QNetworkAddressEntry> ownAddressEntries();

// The rule above against this computer's interfaces, read only when the cheap
// checks do not already decide.
bool isLocalNetworkPeer(const QHostAddress &peer);

} // namespace scenovo
