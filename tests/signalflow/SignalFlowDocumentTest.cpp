/*
 * Pins down the JSON format of a signal flow diagram. Small builders make a valid node, link and
 * document; each test alters a piece, then decodes it, encodes it or does both in turn. Decoding
 * is all or nothing: unknown keys and dangling links are accepted, but a single invalid entry
 * rejects the document. Encoding is checked down to the bytes, including key order, number format
 * and escaped slashes, and what it writes must decode to an equal document.
 */
#include "signalflow/SignalFlowDocument.h"
#include "signalflow/SignalFlowStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <limits>

using namespace scenovo;

namespace {

// The second id has letters in upper case, the form the encoder writes, so the tests can tell
// whether case is ignored on reading and restored on writing.
const QString nodeA = QStringLiteral("11111111-2222-4333-8444-555555555555");
const QString nodeB = QStringLiteral("AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE");
const QString linkId = QStringLiteral("99999999-8888-4777-8666-555555555555");

// Has the five required keys and leaves out the optional equipmentID. The slash in the subtitle is
// there to exercise escaping.
QJsonObject nodeObject(const QString &id)
{
    return QJsonObject {{"id", id}, {"title", "Barco E2"}, {"subtitle", "Main / Backup"},
        {"systemImage", "rectangle.3.group"}, {"position", QJsonArray {1140, 210}}};
}

// Runs from the first node to the second. The empty label is valid: the key is required, not a
// text in it.
QJsonObject linkObject()
{
    return QJsonObject {{"id", linkId}, {"sourceID", nodeA}, {"destinationID", nodeB}, {"type", "SDI"}, {"label", ""}};
}

QByteArray documentBytes(const QJsonArray &nodes, const QJsonArray &links)
{
    return QJsonDocument(QJsonObject {{"nodes", nodes}, {"links", links}}).toJson(QJsonDocument::Compact);
}

// The altered node comes after a good one, so a rejection shows that one bad entry spoils the
// whole document.
QByteArray withNode(const QJsonObject &node)
{
    return documentBytes({nodeObject(nodeA), node}, {});
}

// Both end nodes exist and the first link is valid, so only the altered link can cause a
// rejection.
QByteArray withLink(const QJsonObject &link)
{
    return documentBytes({nodeObject(nodeA), nodeObject(nodeB)}, {linkObject(), link});
}

} // namespace

TEST(SignalLinkType, RawValuesInPickerOrder)
{
    const char *raws[] = {"SDI", "HDMI", "DisplayPort", "Fibre", "NDI", "IP", "SMPTE"};
    ASSERT_EQ(allSignalLinkTypes().size(), 7);
    for (qsizetype i = 0; i < 7; ++i) {
        const SignalLinkType type = allSignalLinkTypes().at(i);
        // The enum's numeric value doubles as the position in the picker, so reordering either one
        // breaks this.
        EXPECT_EQ(static_cast<qsizetype>(type), i);
        EXPECT_EQ(rawValue(type), QLatin1String(raws[i]));
        EXPECT_EQ(signalLinkTypeFromRawValue(QLatin1String(raws[i])), type);
    }
    // The one type whose stored text differs from its enum name beyond upper and lower case.
    EXPECT_EQ(rawValue(SignalLinkType::network), QStringLiteral("IP"));
    // Raw values match exactly: other casing, a leading space, the enum's name and empty text all
    // give no type.
    for (const char *text : {"sdi", "Ip", "ip", "Network", "network", "Displayport", "FIBRE", " SDI", ""})
        EXPECT_FALSE(signalLinkTypeFromRawValue(QLatin1String(text))) << text;
}

TEST(SignalFlowJson, ReadsAndWritesTheDocument)
{
    QJsonObject withItem = nodeObject(nodeB);
    withItem.insert("equipmentID", "abcdefab-1234-4567-89ab-abcdefabcdef");
    // Fractions, negative values and points outside the canvas are kept as read; the edge limits
    // apply to drags, not to the file.
    withItem.insert("position", QJsonArray {-50.25, 3000});
    QJsonObject ip = linkObject();
    ip.insert("type", "IP");
    ip.insert("label", "retour");
    const auto read = decodeSignalFlowDocument(documentBytes({nodeObject(nodeA), withItem}, {linkObject(), ip}));
    ASSERT_TRUE(read);
    ASSERT_EQ(read->nodes.size(), 2);
    ASSERT_EQ(read->links.size(), 2);

    const SignalFlowNode &a = read->nodes.at(0);
    EXPECT_EQ(a.id, QUuid::fromString(nodeA));
    EXPECT_EQ(a.title, QStringLiteral("Barco E2"));
    EXPECT_EQ(a.subtitle, QStringLiteral("Main / Backup"));
    EXPECT_EQ(a.systemImage, QStringLiteral("rectangle.3.group"));
    EXPECT_EQ(a.position.x(), 1140);
    EXPECT_EQ(a.position.y(), 210);
    EXPECT_FALSE(a.equipmentID);
    // The id was given in lower case and must compare equal, since a UUID is a value and not a
    // text.
    EXPECT_EQ(read->nodes.at(1).equipmentID, QUuid::fromString(QStringLiteral("ABCDEFAB-1234-4567-89AB-ABCDEFABCDEF")));
    EXPECT_EQ(read->nodes.at(1).position, QPointF(-50.25, 3000));
    EXPECT_EQ(read->links.at(0).type, SignalLinkType::sdi);
    EXPECT_EQ(read->links.at(1).type, SignalLinkType::network);
    EXPECT_EQ(read->links.at(1).label, QStringLiteral("retour"));
    EXPECT_EQ(read->links.at(0).sourceID, QUuid::fromString(nodeA));
    EXPECT_EQ(read->links.at(0).destinationID, QUuid::fromString(nodeB));

    const auto bytes = encodeSignalFlowDocument(*read);
    ASSERT_TRUE(bytes);
    EXPECT_FALSE(bytes->contains('\n'));
    // Looks for the spaces an indented or loose writer would leave. This works because none of the
    // sample texts contains these sequences.
    EXPECT_FALSE(bytes->contains("\": ") || bytes->contains(", ") || bytes->contains("[ ")) << bytes->constData();
    // Whole numbers are written without a decimal point.
    EXPECT_TRUE(bytes->contains("\"position\":[1140,210]")) << bytes->constData();
    EXPECT_TRUE(bytes->contains("\"position\":[-50.25,3000]")) << bytes->constData();
    EXPECT_TRUE(bytes->contains("\"equipmentID\":\"ABCDEFAB-1234-4567-89AB-ABCDEFABCDEF\"")) << bytes->constData();
    EXPECT_TRUE(bytes->contains("\"id\":\"AAAAAAAA-BBBB-4CCC-8DDD-EEEEEEEEEEEE\"")) << bytes->constData();
    EXPECT_TRUE(bytes->contains("\"subtitle\":\"Main \\/ Backup\"")) << bytes->constData();
    EXPECT_TRUE(bytes->contains("\"type\":\"IP\"")) << bytes->constData();
    EXPECT_EQ(bytes->count("equipmentID"), 1) << "a node without an item has no such key";
    // Decoding the written bytes must give back the same document, links and optional item
    // included.
    EXPECT_EQ(decodeSignalFlowDocument(*bytes), read);
}

TEST(SignalFlowJson, AnEmptyDiagramIsTwoEmptyArrays)
{
    const auto bytes = encodeSignalFlowDocument({});
    ASSERT_TRUE(bytes);
    const QJsonObject root = QJsonDocument::fromJson(*bytes).object();
    EXPECT_EQ(root.size(), 2);
    EXPECT_EQ(root.value("nodes"), QJsonValue(QJsonArray {}));
    EXPECT_EQ(root.value("links"), QJsonValue(QJsonArray {}));
    // Only the length is compared here; the exact bytes of an empty diagram are checked in the
    // last test.
    EXPECT_EQ(bytes->size(), QByteArray(R"({"links":[],"nodes":[]})").size());
    // The keys come in the other order than the encoder writes them, which must not matter.
    const auto back = decodeSignalFlowDocument(R"({"nodes":[],"links":[]})");
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->nodes.isEmpty() && back->links.isEmpty());
}

TEST(SignalFlowJson, TolerantWhereTheFormatAllows)
{
    // A null equipmentID counts as absent, an unknown key is ignored, and a lower case id is still
    // the same id.
    QJsonObject nullItem = nodeObject(nodeB);
    nullItem.insert("equipmentID", QJsonValue::Null);
    nullItem.insert("colour", "red");
    nullItem.insert("id", nodeB.toLower());
    QJsonObject dangling = linkObject();
    dangling.insert("sourceID", "00000000-0000-4000-8000-000000000001");
    dangling.insert("width", 3);
    QJsonObject root {
        {"nodes", QJsonArray {nodeObject(nodeA), nullItem}}, {"links", QJsonArray {dangling}}, {"zoom", 2}};
    // toJson without an argument indents its output, so this also reads a document full of
    // whitespace.
    const auto read = decodeSignalFlowDocument(QJsonDocument(root).toJson());
    ASSERT_TRUE(read);
    EXPECT_FALSE(read->nodes.at(1).equipmentID);
    EXPECT_EQ(read->nodes.at(1).id, QUuid::fromString(nodeB));
    ASSERT_EQ(read->links.size(), 1) << "a link to a node that is not there stays";
    EXPECT_EQ(read->links.first().sourceID, QUuid::fromString(QStringLiteral("00000000-0000-4000-8000-000000000001")));
    EXPECT_FALSE(encodeSignalFlowDocument(*read)->contains("equipmentID"));
    // Unknown keys are not carried along: reading and writing a document drops them.
    EXPECT_FALSE(encodeSignalFlowDocument(*read)->contains("zoom"));

    // The slash may stand unescaped; a point is its first two numbers.
    QJsonObject extra = nodeObject(nodeB);
    extra.insert("position", QJsonArray {1, 2, 3});
    const auto withExtra = decodeSignalFlowDocument(withNode(extra));
    ASSERT_TRUE(withExtra);
    EXPECT_EQ(withExtra->nodes.at(1).position, QPointF(1, 2));
    EXPECT_EQ(withExtra->nodes.at(1).subtitle, QStringLiteral("Main / Backup"));
}

TEST(SignalFlowJson, AnythingInvalidMakesTheWholeDocumentUnreadable)
{
    // equipmentID is not in this list because it may be missing or null.
    const char *nodeKeys[] = {"id", "title", "subtitle", "systemImage", "position"};
    for (const char *key : nodeKeys) {
        QJsonObject missing = nodeObject(nodeB);
        missing.remove(QLatin1String(key));
        EXPECT_FALSE(decodeSignalFlowDocument(withNode(missing))) << "node without " << key;
        QJsonObject null = nodeObject(nodeB);
        null.insert(QLatin1String(key), QJsonValue::Null);
        EXPECT_FALSE(decodeSignalFlowDocument(withNode(null))) << "node " << key << " null";
        QJsonObject wrong = nodeObject(nodeB);
        // A number is wrong for all five keys: four need a string and position needs an array.
        wrong.insert(QLatin1String(key), 5);
        EXPECT_FALSE(decodeSignalFlowDocument(withNode(wrong))) << "node " << key << " of the wrong type";
    }
    const char *linkKeys[] = {"id", "sourceID", "destinationID", "type", "label"};
    for (const char *key : linkKeys) {
        QJsonObject missing = linkObject();
        missing.remove(QLatin1String(key));
        EXPECT_FALSE(decodeSignalFlowDocument(withLink(missing))) << "link without " << key;
        QJsonObject wrong = linkObject();
        wrong.insert(QLatin1String(key), true);
        EXPECT_FALSE(decodeSignalFlowDocument(withLink(wrong))) << "link " << key << " of the wrong type";
    }

    struct NodeCase
    {
        const char *key;
        QJsonValue value;
    };
    // A position needs an array with at least two numbers in front. An id needs the plain
    // 36-character form: one digit short fails, and so do braces, although QUuid itself would
    // accept them. equipmentID may be absent or null, but any other value must be a valid id.
    const NodeCase nodeCases[] = {
        {"position", QJsonArray {1140}},
        {"position", QJsonArray {}},
        {"position", QJsonArray {"1140", 210}},
        {"position", QJsonArray {1140, QJsonValue::Null}},
        {"position", QJsonObject {{"x", 1}, {"y", 2}}},
        {"id", "11111111-2222-4333-8444-55555555555"},
        {"id", "{11111111-2222-4333-8444-555555555555}"},
        {"equipmentID", "not a uuid"},
        {"equipmentID", 12},
        {"equipmentID", QJsonArray {}},
    };
    for (const NodeCase &c : nodeCases) {
        QJsonObject bad = nodeObject(nodeB);
        bad.insert(QLatin1String(c.key), c.value);
        EXPECT_FALSE(decodeSignalFlowDocument(withNode(bad))) << withNode(bad).constData();
    }
    for (const char *type : {"sdi", "Ip", "ip", "Network", ""}) {
        QJsonObject bad = linkObject();
        bad.insert("type", QLatin1String(type));
        EXPECT_FALSE(decodeSignalFlowDocument(withLink(bad))) << type;
    }
    QJsonObject badSource = linkObject();
    badSource.insert("destinationID", "AAAAAAAA-BBBB-4CCC-8DDD");
    EXPECT_FALSE(decodeSignalFlowDocument(withLink(badSource)));

    // The root must be an object with both keys, each an array of objects. The last text lacks its
    // closing brace and is no JSON at all.
    for (const char *text : {"", "[]", "null", "{}", R"({"nodes":[]})", R"({"links":[]})", R"({"nodes":{},"links":[]})",
             R"({"nodes":[1],"links":[]})", R"({"nodes":[],"links":[null]})", R"({"nodes":[],"links":[])"})
        EXPECT_FALSE(decodeSignalFlowDocument(QByteArray(text))) << text;
}

TEST(SignalFlowJson, EqualityIsExact)
{
    // Each variant below changes one field of a copy, so a failure points to that field.
    const SignalFlowNode base {QUuid::createUuid(), "t", "s", "display", {10, 20}, std::nullopt};
    SignalFlowNode moved = base;
    moved.position.setX(10 + 1e-9); // QPointF's own == would call this equal
    EXPECT_FALSE(moved == base);
    SignalFlowNode linked = base;
    linked.equipmentID = QUuid();
    EXPECT_FALSE(linked == base) << "absent and present (even null) differ";
    EXPECT_TRUE(SignalFlowNode(base) == base);

    const SignalFlowLink link {QUuid::createUuid(), QUuid::createUuid(), QUuid::createUuid(), SignalLinkType::hdmi, ""};
    SignalFlowLink relabelled = link;
    relabelled.label = "x";
    EXPECT_FALSE(relabelled == link);
    SignalFlowLink retyped = link;
    retyped.type = SignalLinkType::smpte;
    EXPECT_FALSE(retyped == link);
}

TEST(SignalFlowJson, NonFinitePositionIsNotEncoded)
{
    SignalFlowDocument document;
    // JSON has no infinity, and Qt would write null in its place. The decoder rejects a null
    // coordinate, so such a file could never be read again; the encoder refuses instead.
    document.nodes.append({QUuid::createUuid(), "t", "", "display", {std::numeric_limits<double>::infinity(), 0}, {}});
    EXPECT_FALSE(encodeSignalFlowDocument(document));
}

TEST(SignalFlowJson, BytesAreThoseOfTheStandardEncoderWithEscapedSlashes)
{
    // Covers the cases that escaping treats differently: quotes, slash, backslash, tab, newline, a
    // control character without a short form, accented letters, and an emoji that takes two UTF-16
    // units.
    const QString hairy = QString::fromUtf16(u"LED \"A\" / B\\C\t\n\u0003 × é 😀");
    SignalFlowDocument document = defaultSignalFlowDocument();
    document.nodes[1].title = hairy;
    document.nodes[1].equipmentID = QUuid::createUuid();
    // Values whose text form is easy to get wrong: negative zero, a large round number, and below
    // it 0.1 + 0.2, which needs 17 digits to survive a round trip.
    document.nodes[2].position = QPointF(-0.0, 1e6);
    document.nodes[3].position = QPointF(0.1 + 0.2, -123456.789);
    document.links[0].label = hairy;
    // Adds one link of every type, so each raw value passes through the encoder.
    for (SignalLinkType type : allSignalLinkTypes())
        document.links.append({QUuid::createUuid(), document.nodes[3].id, document.nodes[0].id, type, {}});

    QJsonArray nodes;
    // The node conversion returns an optional, as a position may not be encodable. The link
    // conversion has no such case and returns the object directly.
    for (const SignalFlowNode &node : document.nodes)
        nodes.append(*signalFlowNodeToJson(node));
    QJsonArray links;
    for (const SignalFlowLink &link : document.links)
        links.append(signalFlowLinkToJson(link));
    QByteArray expected
        = QJsonDocument(QJsonObject {{"nodes", nodes}, {"links", links}}).toJson(QJsonDocument::Compact);
    // Qt leaves slashes unescaped. Replacing all of them is correct because in compact JSON a
    // slash can only stand inside a string.
    expected.replace("/", "\\/");
    // Compared as std::string so that a mismatch prints as readable text.
    EXPECT_EQ(encodeSignalFlowDocument(document)->toStdString(), expected.toStdString());
    EXPECT_EQ(*encodeSignalFlowDocument({}), QByteArray(R"({"links":[],"nodes":[]})"));
    // The escaped slashes must read back as plain ones, giving a document equal to the one built
    // above.
    EXPECT_EQ(decodeSignalFlowDocument(expected), document);
}
