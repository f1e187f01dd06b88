/*
 * Fixes the saved form of the equipment inventory: the texts behind the enums, the exact bytes
 * written, and what the reader accepts or refuses. Most tests start from one fully filled item,
 * turn it into JSON, change one thing and decode the result. Encoding and decoding both return an
 * optional, and one bad item fails the whole list instead of being skipped. The last test compares
 * the writer's bytes with those of Qt's own compact writer, apart from the escaped slashes.
 */
#include "equipment/Equipment.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

using namespace scenovo;

namespace {

// The id is fixed, so calls return equal items and a decoded item can be compared with a new one.
// The texts contain what JSON has to treat with care: slashes, quotes, a line break and accents.
Equipment fullItem()
{
    Equipment item;
    item.id = QUuid::fromString(QStringLiteral("6f1c2a3b-4d5e-4f60-8a9b-0c1d2e3f4a5b"));
    item.name = QStringLiteral("Switcher 2 M/E");
    item.manufacturer = QStringLiteral("Acme");
    item.model = QStringLiteral("Constellation");
    item.category = EquipmentCategory::switcher;
    item.status = EquipmentStatus::attention;
    item.ipAddress = QStringLiteral("10.0.0.7");
    item.firmware = QStringLiteral("9.4");
    item.serialNumber = QStringLiteral("SN-1");
    item.location = QStringLiteral("Régie vidéo");
    item.notes = QStringLiteral("ligne 1\nligne \"2\"");
    // The fraction is 1/8, which a double holds exactly, so the number can be checked digit by
    // digit in the output.
    item.lastChecked = 723456789.125;
    return item;
}

// The result is dereferenced without a check; the item's finite date is what lets it be encoded.
QJsonObject soundObject()
{
    return *equipmentToJson(fullItem());
}

// The file's top level is an array, so a single object has to be wrapped before it can be decoded.
QByteArray arrayOf(const QJsonObject &object)
{
    return QJsonDocument(QJsonArray {object}).toJson(QJsonDocument::Compact);
}

} // namespace

TEST(EquipmentEnums, RawValuesSymbolsAndOrder)
{
    struct Row
    {
        EquipmentCategory category;
        const char *raw;
        const char *symbol;
    };
    const Row rows[] = {
        {EquipmentCategory::ledProcessor, "Processeur LED", "rectangle.grid.3x2"},
        {EquipmentCategory::videoProcessor, "Processeur vidéo", "rectangle.3.group"},
        {EquipmentCategory::mediaServer, "Media Server", "server.rack"},
        {EquipmentCategory::switcher, "Mélangeur / Switcher", "slider.horizontal.3"},
        {EquipmentCategory::camera, "Caméra", "video"},
        {EquipmentCategory::converter, "Convertisseur", "arrow.triangle.2.circlepath"},
        {EquipmentCategory::network, "Réseau", "network"},
        {EquipmentCategory::computer, "Ordinateur", "desktopcomputer"},
        {EquipmentCategory::display, "Écran / Moniteur", "display"},
        {EquipmentCategory::other, "Autre", "shippingbox"},
    };
    // A wrong count has to stop the test here, because the loop indexes both the table and the
    // list up to 9.
    ASSERT_EQ(allEquipmentCategories().size(), 10);
    for (qsizetype i = 0; i < 10; ++i) {
        const Row &row = rows[i];
        EXPECT_EQ(allEquipmentCategories().at(i), row.category);
        EXPECT_EQ(rawValue(row.category), QString::fromUtf8(row.raw));
        EXPECT_EQ(displayName(row.category), QString::fromUtf8(row.raw));
        EXPECT_EQ(symbolName(row.category), QString::fromUtf8(row.symbol));
        // The way back from text to enum is checked with the same row, so each category has to
        // survive the round trip.
        EXPECT_EQ(equipmentCategoryFromRawValue(QString::fromUtf8(row.raw)), row.category);
    }

    const char *statuses[] = {"Prêt", "À vérifier", "Hors ligne", "Maintenance"};
    ASSERT_EQ(allEquipmentStatuses().size(), 4);
    for (qsizetype i = 0; i < 4; ++i) {
        const EquipmentStatus status = allEquipmentStatuses().at(i);
        // The numeric value of a status equals its place in the list, from 0 for "Prêt" to 3 for
        // "Maintenance".
        EXPECT_EQ(static_cast<qsizetype>(status), i);
        EXPECT_EQ(rawValue(status), QString::fromUtf8(statuses[i]));
        EXPECT_EQ(equipmentStatusFromRawValue(QString::fromUtf8(statuses[i])), status);
    }

    // Built from text by exact equality only.
    for (const char *text : {"Processeur video", "processeur vidéo", "Processeur vidéo ", "Mélangeur/Switcher", ""})
        EXPECT_FALSE(equipmentCategoryFromRawValue(QString::fromUtf8(text))) << text;
    for (const char *text : {"Pret", "prêt", "A vérifier", "maintenance"})
        EXPECT_FALSE(equipmentStatusFromRawValue(QString::fromUtf8(text))) << text;
}

TEST(EquipmentJson, WritesCompactUtf8WithEscapedSlashesAndUpperCaseIds)
{
    const auto bytes = encodeEquipmentList({fullItem()});
    ASSERT_TRUE(bytes);
    // The line break in the notes is written as a backslash and an "n", so a real newline byte
    // could come only from indented output.
    EXPECT_FALSE(bytes->contains('\n')) << bytes->constData();
    EXPECT_FALSE(bytes->contains(": ")) << bytes->constData();
    EXPECT_FALSE(bytes->contains(", ")) << bytes->constData();
    EXPECT_TRUE(bytes->startsWith("[{") && bytes->endsWith("}]")) << bytes->constData();
    EXPECT_TRUE(bytes->contains("\"category\":\"M\xC3\xA9langeur \\/ Switcher\"")) << bytes->constData();
    EXPECT_TRUE(bytes->contains("\"name\":\"Switcher 2 M\\/E\"")) << bytes->constData();
    EXPECT_TRUE(bytes->contains("\"location\":\"R\xC3\xA9gie vid\xC3\xA9o\"")) << bytes->constData();
    EXPECT_TRUE(bytes->contains("\"status\":\"\xC3\x80 v\xC3\xA9rifier\"")) << bytes->constData();
    EXPECT_TRUE(bytes->contains("\"notes\":\"ligne 1\\nligne \\\"2\\\"\"")) << bytes->constData();
    // The id was given in lower case and is expected in upper case, without braces.
    EXPECT_TRUE(bytes->contains("\"id\":\"6F1C2A3B-4D5E-4F60-8A9B-0C1D2E3F4A5B\"")) << bytes->constData();
    EXPECT_TRUE(bytes->contains("\"lastChecked\":723456789.125")) << bytes->constData();
    // Escaping puts a backslash between the space and the slash of "Mélangeur / Switcher", so this
    // pair of characters can't be left over.
    EXPECT_FALSE(bytes->contains(" /")) << "every slash is escaped";

    const auto back = decodeEquipmentList(*bytes);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->size(), 1);
    EXPECT_EQ(back->first(), fullItem());
}

TEST(EquipmentJson, EmptyTextsWriteEveryKeyAndReadBackEqual)
{
    Equipment item;
    item.id = QUuid::createUuid();
    item.lastChecked = -86400.5; // before the reference date
    const auto bytes = encodeEquipmentList({item});
    ASSERT_TRUE(bytes);
    // Parsed with Qt directly and not with the decoder, so the keys are seen as they were written.
    const QJsonObject object = QJsonDocument::fromJson(*bytes).array().first().toObject();
    const QStringList keys {"id", "name", "manufacturer", "model", "category", "status", "ipAddress", "firmware",
        "serialNumber", "location", "notes", "lastChecked"};
    // With exactly 12 keys in the object and all 12 names found below, there can be no extra one.
    EXPECT_EQ(object.size(), 12);
    for (const QString &key : keys)
        EXPECT_TRUE(object.contains(key)) << key.toStdString();
    // An empty text has to be written as an empty string; a JSON null would not compare equal.
    EXPECT_EQ(object.value("name"), QJsonValue(QString()));
    EXPECT_EQ(object.value("notes").toString(), QString());
    const auto back = decodeEquipmentList(*bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, QList<Equipment> {item});
}

TEST(EquipmentJson, EveryKeyIsRequiredWithItsType)
{
    const QStringList keys = soundObject().keys();
    ASSERT_EQ(keys.size(), 12);
    // Each of the 12 keys is spoiled in three ways, each time on a new sound object, so a refusal
    // can be traced to that key alone.
    for (const QString &key : keys) {
        QJsonObject missing = soundObject();
        missing.remove(key);
        EXPECT_FALSE(decodeEquipmentList(arrayOf(missing))) << "without " << key.toStdString();

        QJsonObject null = soundObject();
        null.insert(key, QJsonValue::Null);
        EXPECT_FALSE(decodeEquipmentList(arrayOf(null))) << key.toStdString() << " null";

        // A string where a number belongs and a number where a string belongs.
        QJsonObject wrong = soundObject();
        // insert() replaces the existing value. The date gets a text made of digits, which must
        // not be converted to a number, and the other keys get 7.
        wrong.insert(
            key, key == QLatin1String("lastChecked") ? QJsonValue(QStringLiteral("723456789")) : QJsonValue(7));
        EXPECT_FALSE(decodeEquipmentList(arrayOf(wrong))) << key.toStdString() << " of the wrong type";
    }
}

TEST(EquipmentJson, BadValuesMakeTheWholeFileUnreadable)
{
    struct Case
    {
        const char *key;
        QJsonValue value;
    };
    // Many of these are near misses: a lost accent, a changed capital, an id in braces or without
    // hyphens. QUuid itself reads the form with braces, so the decoder has to be stricter than the
    // type it fills.
    const Case cases[] = {
        {"category", QStringLiteral("Processeur video")},
        {"category", QStringLiteral("processeur vidéo")},
        {"category", QStringLiteral("Mélangeur / switcher")},
        {"status", QStringLiteral("Pret")},
        {"status", QStringLiteral("hors ligne")},
        {"id", QStringLiteral("{6f1c2a3b-4d5e-4f60-8a9b-0c1d2e3f4a5b}")},
        {"id", QStringLiteral("6f1c2a3b4d5e4f608a9b0c1d2e3f4a5b")},
        {"id", QStringLiteral("not a uuid")},
        {"lastChecked", true},
        {"notes", QJsonArray {}},
    };
    for (const Case &c : cases) {
        QJsonObject bad = soundObject();
        bad.insert(QLatin1String(c.key), c.value);
        // A sound item before the bad one must not be loaded either.
        const QByteArray bytes = QJsonDocument(QJsonArray {soundObject(), bad}).toJson(QJsonDocument::Compact);
        EXPECT_FALSE(decodeEquipmentList(bytes)) << c.key << " = " << bytes.constData();
    }

    // Covers an empty file, a wrong top level, elements that are not objects, a cut-off array and
    // text after the end of the array.
    for (const char *text : {"", "{}", "null", "[1]", "[[]]", "[{\"id\":1}", "[] []", "{\"items\":[]}"})
        EXPECT_FALSE(decodeEquipmentList(QByteArray(text))) << text;
}

TEST(EquipmentJson, TolerantWhereJsonAllows)
{
    // An empty array is an empty inventory, not an unreadable file.
    const auto empty = decodeEquipmentList("[]");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_EQ(*encodeEquipmentList({}), QByteArray("[]"));

    // Extra keys are ignored; the slash may stand unescaped; ids in lower case; whole numbers.
    QJsonObject object = soundObject();
    // An unknown key is added, while the next two inserts overwrite values that are already there.
    object.insert(QStringLiteral("colour"), QStringLiteral("red"));
    object.insert(QStringLiteral("id"), QStringLiteral("6f1c2a3b-4d5e-4f60-8a9b-0c1d2e3f4a5b"));
    object.insert(QStringLiteral("lastChecked"), 0);
    QByteArray bytes = arrayOf(object);
    // Makes sure that the input really has a bare slash: Qt's writer leaves it unescaped, unlike
    // the encoder under test.
    ASSERT_TRUE(bytes.contains("\"M\xC3\xA9langeur / Switcher\""));
    const auto read = decodeEquipmentList(bytes);
    ASSERT_TRUE(read);
    Equipment expected = fullItem();
    expected.lastChecked = 0;
    // The lower-case id compares equal because QUuid holds the value and not its spelling, and the
    // whole number 0 is read as a double.
    EXPECT_EQ(read->first(), expected);
    EXPECT_EQ(read->first().category, EquipmentCategory::switcher);

    // Same name, different ids: two items; same id twice: both kept, in order.
    Equipment twin = fullItem();
    // The twin keeps the id and differs in its notes, so the notes show that both items were kept
    // and that the order held.
    twin.notes = QStringLiteral("second");
    const auto twins = decodeEquipmentList(*encodeEquipmentList({fullItem(), twin}));
    ASSERT_TRUE(twins);
    ASSERT_EQ(twins->size(), 2);
    EXPECT_EQ(twins->at(1).notes, QStringLiteral("second"));
}

TEST(EquipmentJson, EqualityCoversEveryField)
{
    const Equipment base = fullItem();
    // One edit per field, in the order of the JSON keys, so the index in a failure message points
    // to the field. The edits are small on purpose: a trailing space, another letter case, or an
    // accent split into two characters. Text therefore has to be compared exactly. The date moves
    // by 1e-6, about eight times the step between neighbouring doubles at that size, which a
    // comparison with tolerance could overlook.
    std::vector<std::function<void(Equipment &)>> edits = {
        [](Equipment &e) { e.id = QUuid::createUuid(); },
        [](Equipment &e) { e.name += u'x'; },
        [](Equipment &e) { e.manufacturer.clear(); },
        [](Equipment &e) { e.model += u' '; },
        [](Equipment &e) { e.category = EquipmentCategory::camera; },
        [](Equipment &e) { e.status = EquipmentStatus::offline; },
        [](Equipment &e) { e.ipAddress = QStringLiteral("10.0.0.8"); },
        [](Equipment &e) { e.firmware.chop(1); },
        [](Equipment &e) { e.serialNumber = QStringLiteral("sn-1"); },
        [](Equipment &e) { e.location = QStringLiteral("Re\u0301gie vide\u0301o"); }, // decomposed accents
        [](Equipment &e) { e.notes.clear(); },
        [](Equipment &e) { e.lastChecked += 1e-6; },
    };
    for (size_t i = 0; i < edits.size(); ++i) {
        // Each edit works on a new copy, so the item differs from the base in one field only.
        Equipment changed = base;
        edits[i](changed);
        EXPECT_FALSE(changed == base) << "field " << i;
    }
    EXPECT_EQ(base, fullItem());
}

TEST(EquipmentJson, NonFiniteDateIsNotEncoded)
{
    Equipment item = fullItem();
    // JSON has no form for NaN. The sound item placed before this one must not be written alone:
    // the whole call gives no result.
    item.lastChecked = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(encodeEquipmentList({fullItem(), item}));
}

TEST(EquipmentJson, BytesAreThoseOfTheStandardEncoderWithEscapedSlashes)
{
    // Every escape class, non-BMP text, a lone surrogate and numbers on both
    // sides of the whole-number limit.
    const QString hairy = QString::fromUtf16(u"a\u0001\u001f\u007f\u2028é😀\"\\/\b\f\n\r\t ") + QChar(0xD800)
        + QStringLiteral("x") + QChar(0xDC00);
    // The whole-number limit is 2^53 = 9007199254740992. The value after it in the list is the
    // next double, two higher, and the 19-digit one is 2^60. Negative, very small and very large
    // values complete the set.
    const double dates[] = {0, -0.0, 1e6, 723456789.125, -86400.5, 9007199254740992.0, 9007199254740994.0,
        1152921504606846976.0, 1e-7, 1e300, 0.1};
    QList<Equipment> items;
    for (double date : dates) {
        Equipment e = fullItem();
        e.id = QUuid::createUuid();
        e.notes = hairy;
        // The name grows by one UTF-16 unit per item, from empty up to ten units. The emoji fills
        // units 7 and 8, so the name with seven units ends in the middle of it and holds half a
        // surrogate pair.
        e.name = hairy.left(static_cast<qsizetype>(items.size()));
        // There are 11 items, so each category appears, and the last item wraps round to the first
        // one (10 % 10 = 0). The statuses repeat every four items.
        e.category = allEquipmentCategories().at(items.size() % 10);
        e.status = allEquipmentStatuses().at(items.size() % 4);
        e.lastChecked = date;
        items.append(e);
    }
    QJsonArray array;
    for (const Equipment &e : items)
        array.append(*equipmentToJson(e));
    QByteArray expected = QJsonDocument(array).toJson(QJsonDocument::Compact);
    // In JSON a slash can stand only inside a string, and no multi-byte UTF-8 character contains
    // that byte, so replacing it everywhere changes nothing else.
    expected.replace("/", "\\/");
    EXPECT_EQ(encodeEquipmentList(items)->toStdString(), expected.toStdString());

    const auto back = decodeEquipmentList(expected);
    ASSERT_TRUE(back);
    // The dates must return as exactly the same doubles, 0.1 and 1e300 included. Since == treats
    // -0.0 and 0 as equal, the sign of zero isn't covered here.
    for (qsizetype i = 0; i < items.size(); ++i)
        EXPECT_EQ(back->at(i).lastChecked, items.at(i).lastChecked) << i;
}
