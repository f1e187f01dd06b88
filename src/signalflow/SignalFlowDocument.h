#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QString>
#include <QUuid>

#include <optional>

namespace scenovo {

// Case order is the order of the link-type picker.
enum class SignalLinkType {
    sdi,
    hdmi,
    displayPort,
    fibre,
    ndi,
    network,
    smpte,
};

// The text stored in "signal-flow.json" and shown as the link's caption.
QString rawValue(SignalLinkType type);
// Exact, case-sensitive match: "sdi" or "Ip" give no value.
std::optional<SignalLinkType> signalLinkTypeFromRawValue(const QString &text);
const QList<SignalLinkType> &allSignalLinkTypes();
size_t qHash(SignalLinkType type, size_t seed = 0);

struct SignalFlowNode
{
    QUuid id;
    QString title;
    QString subtitle;
    QString systemImage;
    // Centre of the card; canvas origin top-left, y downwards.
    QPointF position;
    // Recorded when the node is made from an inventory item; never read back.
    std::optional<QUuid> equipmentID;

    // QPointF's own == is fuzzy; a move by the smallest step must still count.
    friend bool operator==(const SignalFlowNode &a, const SignalFlowNode &b)
    {
        return a.id == b.id && a.title == b.title && a.subtitle == b.subtitle && a.systemImage == b.systemImage
            && a.position.x() == b.position.x() && a.position.y() == b.position.y() && a.equipmentID == b.equipmentID;
    }
};

struct SignalFlowLink
{
    QUuid id;
    QUuid sourceID;
    QUuid destinationID;
    SignalLinkType type = SignalLinkType::sdi;
    QString label;

    friend bool operator==(const SignalFlowLink &, const SignalFlowLink &) = default;
};

struct SignalFlowDocument
{
    QList<SignalFlowNode> nodes;
    QList<SignalFlowLink> links;

    friend bool operator==(const SignalFlowDocument &, const SignalFlowDocument &) = default;
};

// "equipmentID" is left out when absent; a non-finite coordinate cannot be encoded.
std::optional<QJsonObject> signalFlowNodeToJson(const SignalFlowNode &node);
std::optional<SignalFlowNode> signalFlowNodeFromJson(const QJsonObject &object);
QJsonObject signalFlowLinkToJson(const SignalFlowLink &link);
std::optional<SignalFlowLink> signalFlowLinkFromJson(const QJsonObject &object);

// The whole content of "signal-flow.json", compact.
std::optional<QByteArray> encodeSignalFlowDocument(const SignalFlowDocument &document);
// No value when anything in it is invalid: a document is read whole or not at all.
std::optional<SignalFlowDocument> decodeSignalFlowDocument(const QByteArray &bytes);

} // namespace scenovo
