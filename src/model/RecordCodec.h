#pragma once

// Shared pieces of the records' equality, hashing and JSON codecs. Each record
// lists its fields once (name and member pointer) and these overloads give the
// per-type rules, so the four operations cannot drift apart.

#include "model/ArtistDocument.h"
#include "model/SharedOptional.h"
#include "platform/JsonReader.h"
#include "platform/JsonText.h"
#include "platform/TextCompare.h"
#include "platform/UuidText.h"

#include <QByteArray>
#include <QHashFunctions>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <algorithm>
#include <functional>
#include <optional>
#include <type_traits>
#include <vector>

namespace scenovo {
struct VideoOutputSpec;
struct Artist;
struct DepartmentModules;
struct FestivalDay;
struct FestivalProfile;
enum class ArtistStatus;
} // namespace scenovo

namespace scenovo::codec {

// ---- equality ----

// Shared storage is the common case for unchanged records: no text to compare.
inline bool fieldEqual(const QString &a, const QString &b)
{
    return (a.constData() == b.constData() && a.size() == b.size()) || canonicallyEqual(a, b);
}
inline bool fieldEqual(const QStringList &a, const QStringList &b)
{
    return canonicallyEqual(a, b);
}
inline bool fieldEqual(const QByteArray &a, const QByteArray &b)
{
    return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
}
inline bool fieldEqual(double a, double b)
{
    return a == b;
}
inline bool fieldEqual(bool a, bool b)
{
    return a == b;
}
inline bool fieldEqual(const QUuid &a, const QUuid &b)
{
    return a == b;
}
template<class T> bool fieldEqual(const T &a, const T &b)
{
    return a == b;
}
template<class T> bool fieldEqual(const std::optional<T> &a, const std::optional<T> &b)
{
    if (a.has_value() != b.has_value())
        return false;
    return !a.has_value() || fieldEqual(*a, *b);
}
template<class T> bool fieldEqual(const SharedOptional<T> &a, const SharedOptional<T> &b)
{
    if (a.sharesWith(b))
        return true;
    if (a.has_value() != b.has_value())
        return false;
    return !a.has_value() || fieldEqual(*a, *b);
}

// ---- hashing ----

struct Hasher
{
    size_t seed;

    void add(size_t value) { seed = QtPrivate::QHashCombine()(seed, value); }
    void field(const QString &s) { add(canonicalHash(s)); }
    void field(const QStringList &l) { add(canonicalHash(l)); }
    void field(const QByteArray &b) { add(::qHash(b)); }
    void field(bool b) { add(b ? 1u : 0u); }
    void field(double d) { add(::qHash(d)); }
    void field(const QUuid &u) { add(::qHash(u)); }
    template<class T> void field(const T &value) { add(qHash(value)); }
    template<class T> void field(const QList<T> &list)
    {
        add(size_t(list.size()));
        for (const T &item : list)
            field(item);
    }
    template<class T> void field(const std::optional<T> &value)
    {
        add(value.has_value() ? 1u : 0u);
        if (value)
            field(*value);
    }
    template<class T> void field(const SharedOptional<T> &value)
    {
        add(value.has_value() ? 1u : 0u);
        if (value)
            field(*value);
    }
};

// ---- writing ----

inline QJsonValue encode(const QString &s)
{
    return s;
}
inline QJsonValue encode(bool b)
{
    return b;
}
inline QJsonValue encode(double d)
{
    return d;
}
inline QJsonValue encode(const QUuid &u)
{
    return uuidText(u);
}
inline QJsonValue encode(const QByteArray &data)
{
    return QString::fromLatin1(data.toBase64());
}
inline QJsonValue encode(const QStringList &list)
{
    return QJsonArray::fromStringList(list);
}
inline QJsonValue encode(const QPointF &point)
{
    return QJsonArray {point.x(), point.y()};
}
QJsonValue encode(ArtistStatus status);
inline QJsonValue encode(ArtistDocumentKind kind)
{
    return artistDocumentKindRawValue(kind);
}
template<class T> QJsonValue encode(const T &record)
{
    return toJson(record);
}
template<class T> QJsonValue encode(const QList<T> &list)
{
    QJsonArray array;
    for (const T &item : list)
        array.append(encode(item));
    return array;
}

// Absent optionals get no key at all, never null.
template<class T> void put(QJsonObject &object, const QString &key, const T &value)
{
    object.insert(key, encode(value));
}
template<class T> void put(QJsonObject &object, const QString &key, const std::optional<T> &value)
{
    if (value)
        object.insert(key, encode(*value));
}
template<class T> void put(QJsonObject &object, const QString &key, const SharedOptional<T> &value)
{
    if (value)
        object.insert(key, encode(*value));
}

// ---- reading ----

// Sets the reason of a failure, naming the record and the key.
inline bool fail(QString *reason, QLatin1StringView record, const QString &key, const QString &what)
{
    if (reason)
        *reason = QString(record) + u'.' + key + QStringLiteral(": ") + what;
    return false;
}

inline QString typeName(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("a Bool");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::String:
        return QStringLiteral("a string");
    case QJsonValue::Array:
        return QStringLiteral("an array");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("missing");
}

// decode(value, out, why): reads a present, non-null value; on failure sets why.
inline bool decode(const QJsonValue &v, QString &out, QString &why)
{
    if (!v.isString()) {
        why = QStringLiteral("expected a string, found ") + typeName(v);
        return false;
    }
    out = v.toString();
    return true;
}
inline bool decode(const QJsonValue &v, bool &out, QString &why)
{
    if (!v.isBool()) {
        why = QStringLiteral("expected a Bool, found ") + typeName(v);
        return false;
    }
    out = v.toBool();
    return true;
}
inline bool decode(const QJsonValue &v, double &out, QString &why)
{
    if (!v.isDouble()) {
        why = QStringLiteral("expected a number, found ") + typeName(v);
        return false;
    }
    out = v.toDouble();
    return true;
}
inline bool decode(const QJsonValue &v, QUuid &out, QString &why)
{
    if (!v.isString()) {
        why = QStringLiteral("expected a UUID text, found ") + typeName(v);
        return false;
    }
    const std::optional<QUuid> uuid = uuidFromText(v.toString());
    if (!uuid) {
        why = QStringLiteral("not a UUID: \"") + v.toString().left(40) + u'"';
        return false;
    }
    out = *uuid;
    return true;
}
inline bool decode(const QJsonValue &v, QByteArray &out, QString &why)
{
    if (!v.isString()) {
        why = QStringLiteral("expected Base64 text, found ") + typeName(v);
        return false;
    }
    auto result = QByteArray::fromBase64Encoding(v.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result) {
        why = QStringLiteral("not Base64 text");
        return false;
    }
    out = std::move(result.decoded);
    return true;
}
inline bool decode(const QJsonValue &v, QStringList &out, QString &why)
{
    if (!v.isArray()) {
        why = QStringLiteral("expected an array, found ") + typeName(v);
        return false;
    }
    const QJsonArray array = v.toArray();
    QStringList list;
    list.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        if (!array.at(i).isString()) {
            why = QStringLiteral("entry %1: expected a string, found ").arg(i) + typeName(array.at(i));
            return false;
        }
        list.append(array.at(i).toString());
    }
    out = std::move(list);
    return true;
}
// A point is read as its first two numbers; anything after them is not looked at.
inline bool decode(const QJsonValue &v, QPointF &out, QString &why)
{
    const QJsonArray array = v.toArray();
    if (!v.isArray() || array.size() < 2 || !array.at(0).isDouble() || !array.at(1).isDouble()) {
        why = QStringLiteral("expected an array of two numbers, found ") + typeName(v);
        return false;
    }
    out = QPointF(array.at(0).toDouble(), array.at(1).toDouble());
    return true;
}
// Records: T fromJson(const QJsonValue&, QString*) passed in as a function.
template<class T, class FromJson> bool decodeRecord(const QJsonValue &v, T &out, QString &why, FromJson fromJson)
{
    std::optional<T> record = fromJson(v, &why);
    if (!record)
        return false;
    out = std::move(*record);
    return true;
}
template<class T, class FromJson> bool decodeList(const QJsonValue &v, QList<T> &out, QString &why, FromJson fromJson)
{
    if (!v.isArray()) {
        why = QStringLiteral("expected an array, found ") + typeName(v);
        return false;
    }
    const QJsonArray array = v.toArray();
    QList<T> list;
    list.reserve(array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        QString inner;
        std::optional<T> record = fromJson(array.at(i), &inner);
        if (!record) {
            why = QStringLiteral("[%1] ").arg(i) + inner;
            return false;
        }
        list.append(std::move(*record));
    }
    out = std::move(list);
    return true;
}
inline bool decode(const QJsonValue &v, QList<ArtistDocument> &out, QString &why)
{
    return decodeList(v, out, why, artistDocumentFromJson);
}
// Nested records, defined beside each record.
bool decode(const QJsonValue &v, ArtistStatus &out, QString &why);
bool decode(const QJsonValue &v, ArtistDocumentKind &out, QString &why);
bool decode(const QJsonValue &v, VideoOutputSpec &out, QString &why);
bool decode(const QJsonValue &v, DepartmentModules &out, QString &why);
bool decode(const QJsonValue &v, QList<FestivalDay> &out, QString &why);
bool decode(const QJsonValue &v, FestivalProfile &out, QString &why);
bool decode(const QJsonValue &v, QList<Artist> &out, QString &why);

// Reads the keys of one object; the first failure is kept and ends reading.
class ObjectReader
{
public:
    ObjectReader(const QJsonObject &object, QLatin1StringView record, QString *reason)
        : m_object(object)
        , m_record(record)
        , m_reason(reason)
    { }

    QJsonValue value(const QString &key) const { return m_object.value(key); }
    static bool isAbsent(const QJsonValue &v) { return v.isUndefined() || v.isNull(); }

    bool failKey(const QString &key, const QString &what) { return fail(m_reason, m_record, key, what); }

    // A required key: missing or null fails.
    template<class T> bool required(const QString &key, T &out)
    {
        const QJsonValue v = m_object.value(key);
        if (isAbsent(v))
            return failKey(key, v.isNull() ? QStringLiteral("null") : QStringLiteral("missing"));
        QString why;
        if (!decode(v, out, why))
            return failKey(key, why);
        return true;
    }
    // An optional key: missing or null is absent.
    template<class T> bool optional(const QString &key, std::optional<T> &out) { return readOptional(key, out); }
    template<class T> bool optional(const QString &key, SharedOptional<T> &out) { return readOptional(key, out); }
    template<class Optional> bool readOptional(const QString &key, Optional &out)
    {
        using T = typename Optional::value_type;
        const QJsonValue v = m_object.value(key);
        if (isAbsent(v)) {
            out.reset();
            return true;
        }
        T value {};
        QString why;
        if (!decode(v, value, why))
            return failKey(key, why);
        out = std::move(value);
        return true;
    }
    // A defaulted key: missing or null leaves `out` as it is.
    template<class T> bool defaulted(const QString &key, T &out)
    {
        const QJsonValue v = m_object.value(key);
        if (isAbsent(v))
            return true;
        QString why;
        if (!decode(v, out, why))
            return failKey(key, why);
        return true;
    }

private:
    const QJsonObject &m_object;
    QLatin1StringView m_record;
    QString *m_reason;
};

// A required key holding the raw value of an enumeration, read by `fromRaw`
// (text to optional value).
template<class E, class FromRaw> bool requiredRawValue(ObjectReader &r, const QString &key, E &out, FromRaw fromRaw)
{
    QString text;
    if (!r.required(key, text))
        return false;
    const std::optional<E> value = fromRaw(text);
    if (!value)
        return r.failKey(key, QStringLiteral("unknown value \"") + text.left(40) + u'"');
    out = *value;
    return true;
}

// The value must be an object; sets the reason otherwise.
inline bool requireObject(const QJsonValue &value, QLatin1StringView record, QString *reason)
{
    if (value.isObject())
        return true;
    if (reason)
        *reason = QString(record) + QStringLiteral(": expected an object, found ") + typeName(value);
    return false;
}

// ---- writing straight into bytes ----

// For files saved on every keystroke or pointer move, where building a
// QJsonObject per record costs too much: the same bytes QJsonDocument::Compact
// gives, except "/" escaped (platform/JsonText.h). False for what JSON cannot
// hold (a non-finite number).
inline bool appendValue(QByteArray &out, const QString &text)
{
    appendJsonString(out, text);
    return true;
}
inline bool appendValue(QByteArray &out, const QUuid &uuid)
{
    appendJsonUuid(out, uuid);
    return true;
}
inline bool appendValue(QByteArray &out, double number)
{
    return appendJsonNumber(out, number);
}
inline bool appendValue(QByteArray &out, const QPointF &point)
{
    out.append('[');
    if (!appendJsonNumber(out, point.x()))
        return false;
    out.append(',');
    if (!appendJsonNumber(out, point.y()))
        return false;
    out.append(']');
    return true;
}

template<class T> struct IsOptionalField : std::false_type
{
};
template<class T> struct IsOptionalField<std::optional<T>> : std::true_type
{
};
template<class T> struct IsOptionalField<SharedOptional<T>> : std::true_type
{
};

// One record as an object, its fields in the order `forEachField` lists them
// (key, member): that list must be sorted by key, as QJsonObject keeps keys.
// Absent optionals get no key; an enumeration is written as its rawValue.
template<class Record, class Fields> bool appendObject(QByteArray &out, const Record &record, Fields &&forEachField)
{
    char separator = '{';
    const bool written = forEachField([&](const char *key, auto member) {
        const auto &value = record.*member;
        using T = std::decay_t<decltype(value)>;
        if constexpr (IsOptionalField<T>::value) {
            if (!value)
                return true;
        }
        out.append(separator);
        separator = ',';
        out.append('"');
        out.append(key);
        out.append("\":");
        if constexpr (IsOptionalField<T>::value)
            return appendValue(out, *value);
        else if constexpr (std::is_enum_v<T>)
            return appendValue(out, rawValue(value));
        else
            return appendValue(out, value);
    });
    if (separator == '{')
        out.append('{');
    out.append('}');
    return written;
}

// The same record as a QJsonObject, from the same list.
template<class Record, class Fields> QJsonObject toJsonObject(const Record &record, Fields &&forEachField)
{
    QJsonObject object;
    forEachField([&](const char *key, auto member) {
        const auto &value = record.*member;
        if constexpr (std::is_enum_v<std::decay_t<decltype(value)>>)
            put(object, QString::fromLatin1(key), rawValue(value));
        else
            put(object, QString::fromLatin1(key), value);
        return true;
    });
    return object;
}

// ---- reading straight from text ----

// The records the decode functions above give, read from the JSON text by a
// JsonReader without a document in between. A failure only means "not read
// this way": the caller then decodes the same text through QJsonDocument,
// which decides and gives the reason.
inline bool readValue(JsonReader &r, QString &out)
{
    return r.readString(out);
}
inline bool readValue(JsonReader &r, bool &out)
{
    return r.readBool(out);
}
inline bool readValue(JsonReader &r, double &out)
{
    return r.readNumber(out);
}
inline bool readValue(JsonReader &r, QUuid &out)
{
    QByteArrayView raw;
    if (!r.readPlainString(raw))
        return false;
    const std::optional<QUuid> uuid = uuidFromText(QLatin1StringView(raw));
    if (!uuid)
        return r.fail();
    out = *uuid;
    return true;
}
bool readValue(JsonReader &r, ArtistStatus &out);
bool readValue(JsonReader &r, ArtistDocumentKind &out);
bool readValue(JsonReader &r, VideoOutputSpec &out);
bool readValue(JsonReader &r, ArtistDocument &out);
bool readValue(JsonReader &r, Artist &out);

// Records read rarely (one profile per festival) go through a document of
// their own text, with the decode functions above.
template<class T> bool readValue(JsonReader &r, T &out)
{
    QByteArrayView span;
    if (!r.skipValue(&span))
        return false;
    QByteArray wrapped;
    wrapped.reserve(span.size() + 2);
    wrapped.append('[').append(span).append(']');
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(wrapped, &error);
    QString why;
    if (error.error != QJsonParseError::NoError || !decode(document.array().at(0), out, why))
        return r.fail();
    return true;
}

// A list of any length: filled in chunks, then moved into one list of the
// exact size, since growing one list of a million records holds its old and
// its new storage at once.
template<class T, class ReadOne> bool readList(JsonReader &r, QList<T> &out, ReadOne &&readOne)
{
    constexpr qsizetype chunkSize = 4096;
    if (!r.enterArray())
        return false;
    std::vector<QList<T>> full;
    QList<T> chunk;
    bool first = true;
    while (r.nextElement(first)) {
        T item {};
        if (!readOne(r, item))
            return r.fail();
        chunk.append(std::move(item));
        if (chunk.size() == chunkSize) {
            full.push_back(std::move(chunk));
            chunk = QList<T>();
            chunk.reserve(chunkSize);
        }
    }
    if (r.failed())
        return false;
    if (full.empty()) {
        out = std::move(chunk);
        return true;
    }
    QList<T> list;
    list.reserve(qsizetype(full.size()) * chunkSize + chunk.size());
    for (QList<T> &part : full) {
        for (T &item : part)
            list.append(std::move(item));
        part = QList<T>();
    }
    for (T &item : chunk)
        list.append(std::move(item));
    out = std::move(list);
    return true;
}
template<class T> bool readValue(JsonReader &r, QList<T> &out)
{
    return readList(r, out, [](JsonReader &reader, T &item) { return readValue(reader, item); });
}

// The fields of one record by key, built once from its field list.
template<class Record> struct FieldTable
{
    struct Entry
    {
        QByteArray key;
        quint64 bit = 0;
        std::function<bool(JsonReader &, Record &)> read;
    };
    std::vector<Entry> entries; // ascending keys
    quint64 requiredBits = 0;

    // Files list the keys in order, so the entry after the last one found is
    // tried first.
    const Entry *find(QByteArrayView key, size_t &hint) const
    {
        if (hint < entries.size() && QByteArrayView(entries[hint].key) == key)
            return &entries[hint++];
        const auto at = std::lower_bound(entries.begin(), entries.end(), key,
            [](const Entry &entry, QByteArrayView k) { return QByteArrayView(entry.key).compare(k) < 0; });
        if (at == entries.end() || QByteArrayView(at->key) != key)
            return nullptr;
        hint = size_t(at - entries.begin()) + 1;
        return &*at;
    }
};

inline QByteArray keyBytes(const QString &key)
{
    return key.toLatin1();
}
inline QByteArray keyBytes(const char *key)
{
    return QByteArray(key);
}

template<class Record, class Fields> FieldTable<Record> makeFieldTable(Fields &&forEachField)
{
    FieldTable<Record> table;
    int index = 0;
    forEachField([&](const auto &key, auto member) {
        using T = std::remove_cvref_t<decltype(std::declval<Record &>().*member)>;
        Q_ASSERT(index < 64);
        typename FieldTable<Record>::Entry entry;
        entry.key = keyBytes(key);
        entry.bit = quint64(1) << index++;
        entry.read = [member](JsonReader &r, Record &record) {
            auto &field = record.*member;
            if constexpr (IsOptionalField<T>::value) {
                if (r.takeNull()) {
                    field.reset();
                    return true;
                }
                typename T::value_type value {};
                if (!readValue(r, value))
                    return false;
                field = std::move(value);
                return true;
            } else {
                return !r.takeNull() && readValue(r, field);
            }
        };
        if constexpr (!IsOptionalField<T>::value)
            table.requiredBits |= entry.bit;
        table.entries.push_back(std::move(entry));
        return true;
    });
    std::sort(table.entries.begin(), table.entries.end(),
        [](const auto &a, const auto &b) { return QByteArrayView(a.key).compare(QByteArrayView(b.key)) < 0; });
    return table;
}

// One object into a default-made record: required keys must be there and not
// null, optional ones may be missing or null, unknown keys are passed over.
// Each call site keeps its own table, built on first use.
template<class Record, class Fields> bool readObject(JsonReader &r, Record &record, Fields &&forEachField)
{
    static const FieldTable<Record> table = makeFieldTable<Record>(forEachField);
    if (!r.enterObject())
        return false;
    quint64 seen = 0;
    size_t hint = 0;
    bool first = true;
    QByteArrayView key;
    while (r.nextMember(first, key)) {
        const auto *entry = table.find(key, hint);
        if (!entry) {
            if (!r.skipValue())
                return false;
            continue;
        }
        // A repeated key is left to QJsonDocument, which keeps the last one.
        if ((seen & entry->bit) || !entry->read(r, record))
            return r.fail();
        seen |= entry->bit;
    }
    if (r.failed())
        return false;
    return (seen & table.requiredBits) == table.requiredBits || r.fail();
}

} // namespace scenovo::codec
