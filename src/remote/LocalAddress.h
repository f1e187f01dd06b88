#pragma once

#include <QHostAddress>
#include <QList>
#include <QString>

#include <optional>

namespace scenovo {

// What the address rule needs of one network interface.
struct InterfaceAddresses
{
    QString name;
    bool isUp = false;
    bool isLoopback = false;
    QList<QHostAddress> addresses;
};

QList<InterfaceAddresses> systemInterfaceAddresses();

// The dotted IPv4 address a control surface should be given: that of the
// first interface that is up, not loopback and has one (the last one listed
// when it has several); none when no interface qualifies.
std::optional<QString> localIPv4Address(const QList<InterfaceAddresses> &interfaces);
std::optional<QString> localIPv4Address();

// "192.168.1.20:8901".
QString remoteControlAddressText(const QString &address, quint16 port);

} // namespace scenovo
