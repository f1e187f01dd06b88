/*
 * Turns a diagram of nodes and links into compact JSON and back. Two field lists pair each JSON
 * key with a struct member, and both directions walk the same lists, so a field added there is
 * written and read alike. Writing puts the bytes straight into one buffer; reading goes through
 * QJsonDocument and gives up at the first record that fails. Link types travel as text from one
 * table, whose index is the enum value.
 */
#include "signalflow/SignalFlowDocument.h"

#include "model/RecordCodec.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>

#include <array>
#include <cmath>

namespace scenovo {

namespace {

// Indexed by the enum value, so the order must match SignalLinkType: network is 5 and gives "IP".
// The texts are stored in documents; after a change here, a file holding the old text no longer
// decodes.
constexpr std::array<const char16_t *, 7> linkTypeTexts {
    u"SDI",
    u"HDMI",
    u"DisplayPort",
    u"Fibre",
    u"NDI",
    u"IP",
    u"SMPTE",
};

constexpr QLatin1StringView kNode("SignalFlowNode");
constexpr QLatin1StringView kLink("SignalFlowLink");

// Fields with their keys, sorted by key: the order QJsonObject keeps, so the
// bytes written straight are the ones a QJsonDocument gives (with "/"
// escaped). A drag saves on every pointer move, so the document is written
// straight into one buffer.
constexpr auto forEachNodeField = [](auto &&f) {
    // The && chain stops at the first field for which f returns false, and that false is the
    // result of the whole walk.
    return f("equipmentID", &SignalFlowNode::equipmentID) && f("id", &SignalFlowNode::id)
        && f("position", &SignalFlowNode::position) && f("subtitle", &SignalFlowNode::subtitle)
        && f("systemImage", &SignalFlowNode::systemImage) && f("title", &SignalFlowNode::title);
};

constexpr auto forEachLinkField = [](auto &&f) {
    return f("destinationID", &SignalFlowLink::destinationID) && f("id", &SignalFlowLink::id)
        && f("label", &SignalFlowLink::label) && f("sourceID", &SignalFlowLink::sourceID)
        && f("type", &SignalFlowLink::type);
};

// Plain fields required, optional ones when present, the link type by its raw value.
template<class Record, class Fields>
std::optional<Record> recordFromJson(const QJsonObject &object, QLatin1StringView name, Fields &&forEachField)
{
    codec::ObjectReader r(object, name, nullptr);
    Record record;
    // Each call gets a key and a member pointer. The member's type picks the reader at compile
    // time, so a new field of a plain type needs only its entry in the list.
    const bool read = forEachField([&](const char *key, auto member) {
        auto &value = record.*member;
        using T = std::decay_t<decltype(value)>;
        const QString field = QString::fromLatin1(key);
        if constexpr (std::is_same_v<T, SignalLinkType>)
            return codec::requiredRawValue(r, field, value, signalLinkTypeFromRawValue);
        else if constexpr (codec::IsOptionalField<T>::value)
            return r.optional(field, value);
        else
            return r.required(field, value);
    });
    if (!read)
        return std::nullopt;
    return record;
}

} // namespace

QString rawValue(SignalLinkType type)
{
    // The index is not checked, so type must be one of the declared values.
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
    // Equal types have equal texts and so equal hashes, as QHash needs.
    return ::qHash(rawValue(type), seed);
}

std::optional<QJsonObject> signalFlowNodeToJson(const SignalFlowNode &node)
{
    // JSON has no form for NaN or infinity; writing one would corrupt the file.
    if (!std::isfinite(node.position.x()) || !std::isfinite(node.position.y()))
        return std::nullopt;
    return codec::toJsonObject(node, forEachNodeField);
}

std::optional<SignalFlowNode> signalFlowNodeFromJson(const QJsonObject &object)
{
    return recordFromJson<SignalFlowNode>(object, kNode, forEachNodeField);
}

QJsonObject signalFlowLinkToJson(const SignalFlowLink &link)
{
    return codec::toJsonObject(link, forEachLinkField);
}

std::optional<SignalFlowLink> signalFlowLinkFromJson(const QJsonObject &object)
{
    return recordFromJson<SignalFlowLink>(object, kLink, forEachLinkField);
}

std::optional<QByteArray> encodeSignalFlowDocument(const SignalFlowDocument &document)
{
    QByteArray out;
    // An estimate that spares regrowth: 4 nodes and 3 links reserve 64 + 880 + 600 = 1544 bytes.
    // Longer titles merely make the buffer grow.
    out.reserve(64 + document.nodes.size() * 220 + document.links.size() * 200);
    out.append("{\"links\":[");
    for (qsizetype i = 0; i < document.links.size(); ++i) {
        if (i > 0)
            out.append(',');
        codec::appendObject(out, document.links.at(i), forEachLinkField);
    }
    out.append("],\"nodes\":[");
    for (qsizetype i = 0; i < document.nodes.size(); ++i) {
        if (i > 0)
            out.append(',');
        // One node that cannot be written drops the whole buffer, so the caller never gets half a
        // document.
        if (!codec::appendObject(out, document.nodes.at(i), forEachNodeField))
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
    // Both keys must hold arrays, even empty ones: {"links":[],"nodes":[]} is a valid empty
    // document, {"nodes":[]} is not.
    if (!nodes.isArray() || !links.isArray())
        return std::nullopt;

    SignalFlowDocument document;
    // An element that is not an object fails the document too. Ids are not checked against each
    // other: a link naming an absent node is read, and paintLinks passes over it.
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
