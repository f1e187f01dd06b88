#include "signalflow/SignalFlowDocument.h"

#include "platform/JsonText.h"
#include "platform/UuidText.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include <array>
#include <cmath>

namespace scenovo {

namespace {

constexpr std::array<const char16_t *, 7> linkTypeTexts {
    u"SDI",
    u"HDMI",
    u"DisplayPort",
    u"Fibre",
    u"NDI",
    u"IP",
    u"SMPTE",
};

std::optional<QString> stringField(const QJsonObject &object, QLatin1StringView key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<QUuid> uuidField(const QJsonObject &object, QLatin1StringView key)
{
    const auto text = stringField(object, key);
    return text ? uuidFromText(*text) : std::nullopt;
}

// Keys in the order QJsonObject keeps them, so the bytes are the ones a
// QJsonDocument would give (with "/" escaped). A drag saves on every pointer
// move, so the document is written straight into one buffer.
bool appendNode(QByteArray &out, const SignalFlowNode &node)
{
    out.append('{');
    if (node.equipmentID) {
        out.append("\"equipmentID\":");
        appendJsonUuid(out, *node.equipmentID);
        out.append(',');
    }
    out.append("\"id\":");
    appendJsonUuid(out, node.id);
    out.append(",\"position\":[");
    if (!appendJsonNumber(out, node.position.x()))
        return false;
    out.append(',');
    if (!appendJsonNumber(out, node.position.y()))
        return false;
    out.append("],\"subtitle\":");
    appendJsonString(out, node.subtitle);
    out.append(",\"systemImage\":");
    appendJsonString(out, node.systemImage);
    out.append(",\"title\":");
    appendJsonString(out, node.title);
    out.append('}');
    return true;
}

void appendLink(QByteArray &out, const SignalFlowLink &link)
{
    out.append("{\"destinationID\":");
    appendJsonUuid(out, link.destinationID);
    out.append(",\"id\":");
    appendJsonUuid(out, link.id);
    out.append(",\"label\":");
    appendJsonString(out, link.label);
    out.append(",\"sourceID\":");
    appendJsonUuid(out, link.sourceID);
    out.append(",\"type\":");
    appendJsonString(out, rawValue(link.type));
    out.append('}');
}

} // namespace

QString rawValue(SignalLinkType type)
{
    return QString::fromUtf16(linkTypeTexts[static_cast<size_t>(type)]);
}

std::optional<SignalLinkType> signalLinkTypeFromRawValue(const QString &text)
{
    for (size_t i = 0; i < linkTypeTexts.size(); ++i) {
        if (text == QStringView(linkTypeTexts[i]))
            return static_cast<SignalLinkType>(i);
    }
    return std::nullopt;
}

const QList<SignalLinkType> &allSignalLinkTypes()
{
    static const QList<SignalLinkType> all = [] {
        QList<SignalLinkType> list;
        for (size_t i = 0; i < linkTypeTexts.size(); ++i)
            list.append(static_cast<SignalLinkType>(i));
        return list;
    }();
    return all;
}

size_t qHash(SignalLinkType type, size_t seed)
{
    return ::qHash(rawValue(type), seed);
}

std::optional<QJsonObject> signalFlowNodeToJson(const SignalFlowNode &node)
{
    // JSON has no form for NaN or infinity; writing one would corrupt the file.
    if (!std::isfinite(node.position.x()) || !std::isfinite(node.position.y()))
        return std::nullopt;
    QJsonObject object;
    object.insert(QLatin1StringView("id"), uuidText(node.id));
    object.insert(QLatin1StringView("title"), node.title);
    object.insert(QLatin1StringView("subtitle"), node.subtitle);
    object.insert(QLatin1StringView("systemImage"), node.systemImage);
    object.insert(QLatin1StringView("position"), QJsonArray {node.position.x(), node.position.y()});
    if (node.equipmentID)
        object.insert(QLatin1StringView("equipmentID"), uuidText(*node.equipmentID));
    return object;
}

std::optional<SignalFlowNode> signalFlowNodeFromJson(const QJsonObject &object)
{
    const auto id = uuidField(object, QLatin1StringView("id"));
    const auto title = stringField(object, QLatin1StringView("title"));
    const auto subtitle = stringField(object, QLatin1StringView("subtitle"));
    const auto systemImage = stringField(object, QLatin1StringView("systemImage"));
    const QJsonValue position = object.value(QLatin1StringView("position"));
    if (!id || !title || !subtitle || !systemImage || !position.isArray())
        return std::nullopt;
    // A point is read as its first two numbers; anything after them is not looked at.
    const QJsonArray coordinates = position.toArray();
    if (coordinates.size() < 2 || !coordinates.at(0).isDouble() || !coordinates.at(1).isDouble())
        return std::nullopt;

    SignalFlowNode node;
    node.id = *id;
    node.title = *title;
    node.subtitle = *subtitle;
    node.systemImage = *systemImage;
    node.position = QPointF(coordinates.at(0).toDouble(), coordinates.at(1).toDouble());

    const QJsonValue equipment = object.value(QLatin1StringView("equipmentID"));
    if (!equipment.isUndefined() && !equipment.isNull()) {
        const auto equipmentID = equipment.isString() ? uuidFromText(equipment.toString()) : std::nullopt;
        if (!equipmentID)
            return std::nullopt;
        node.equipmentID = *equipmentID;
    }
    return node;
}

QJsonObject signalFlowLinkToJson(const SignalFlowLink &link)
{
    QJsonObject object;
    object.insert(QLatin1StringView("id"), uuidText(link.id));
    object.insert(QLatin1StringView("sourceID"), uuidText(link.sourceID));
    object.insert(QLatin1StringView("destinationID"), uuidText(link.destinationID));
    object.insert(QLatin1StringView("type"), rawValue(link.type));
    object.insert(QLatin1StringView("label"), link.label);
    return object;
}

std::optional<SignalFlowLink> signalFlowLinkFromJson(const QJsonObject &object)
{
    const auto id = uuidField(object, QLatin1StringView("id"));
    const auto sourceID = uuidField(object, QLatin1StringView("sourceID"));
    const auto destinationID = uuidField(object, QLatin1StringView("destinationID"));
    const auto typeText = stringField(object, QLatin1StringView("type"));
    const auto label = stringField(object, QLatin1StringView("label"));
    if (!id || !sourceID || !destinationID || !typeText || !label)
        return std::nullopt;
    const auto type = signalLinkTypeFromRawValue(*typeText);
    if (!type)
        return std::nullopt;
    return SignalFlowLink {*id, *sourceID, *destinationID, *type, *label};
}

std::optional<QByteArray> encodeSignalFlowDocument(const SignalFlowDocument &document)
{
    QByteArray out;
    out.reserve(64 + document.nodes.size() * 220 + document.links.size() * 200);
    out.append("{\"links\":[");
    for (qsizetype i = 0; i < document.links.size(); ++i) {
        if (i > 0)
            out.append(',');
        appendLink(out, document.links.at(i));
    }
    out.append("],\"nodes\":[");
    for (qsizetype i = 0; i < document.nodes.size(); ++i) {
        if (i > 0)
            out.append(',');
        if (!appendNode(out, document.nodes.at(i)))
            return std::nullopt;
    }
    out.append("]}");
    return out;
}

std::optional<SignalFlowDocument> decodeSignalFlowDocument(const QByteArray &bytes)
{
    QJsonParseError error;
    const QJsonDocument json = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !json.isObject())
        return std::nullopt;
    const QJsonObject root = json.object();
    const QJsonValue nodes = root.value(QLatin1StringView("nodes"));
    const QJsonValue links = root.value(QLatin1StringView("links"));
    if (!nodes.isArray() || !links.isArray())
        return std::nullopt;

    SignalFlowDocument document;
    for (const QJsonValue &value : nodes.toArray()) {
        auto node = value.isObject() ? signalFlowNodeFromJson(value.toObject()) : std::nullopt;
        if (!node)
            return std::nullopt;
        document.nodes.append(std::move(*node));
    }
    for (const QJsonValue &value : links.toArray()) {
        auto link = value.isObject() ? signalFlowLinkFromJson(value.toObject()) : std::nullopt;
        if (!link)
            return std::nullopt;
        document.links.append(std::move(*link));
    }
    return document;
}

} // namespace scenovo
