/*
 * Finds the IPv4 address to show for reaching this machine. The system's interfaces are first
 * copied into plain entries, so the choice itself depends only on the list it is given.
 */
#include "remote/LocalAddress.h"

#include <QNetworkInterface>

namespace scenovo {

QList<InterfaceAddresses> systemInterfaceAddresses()
{
    QList<InterfaceAddresses> result;
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &interface : interfaces) {
        InterfaceAddresses entry;
        entry.name = interface.name();
        entry.isUp = interface.flags().testFlag(QNetworkInterface::IsUp);
        entry.isLoopback = interface.flags().testFlag(QNetworkInterface::IsLoopBack);
        for (const QNetworkAddressEntry &address : interface.addressEntries())
            entry.addresses.append(address.ip());
        result.append(entry);
    }
    return result;
}

std::optional<QString> localIPv4Address(const QList<InterfaceAddresses> &interfaces)
{
    for (const InterfaceAddresses &interface : interfaces) {
        if (!interface.isUp || interface.isLoopback)
            continue;
        std::optional<QString> last;
        for (const QHostAddress &address : interface.addresses) {
            if (address.protocol() == QAbstractSocket::IPv4Protocol)
                last = address.toString();
        }
        if (last)
            return last;
    }
    return std::nullopt;
}

std::optional<QString> localIPv4Address()
{
    return localIPv4Address(systemInterfaceAddresses());
}

QString remoteControlAddressText(const QString &address, quint16 port)
{
    // No brackets are added, so the result is unambiguous for IPv4 but not for IPv6.
    return address + u':' + QString::number(port);
}

} // namespace scenovo
