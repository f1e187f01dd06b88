/*
 * Builds the text of the festivals file from pieces kept between calls. encode() reuses a whole
 * festival's text when it is unchanged; otherwise encodeProject() assembles it from artist and
 * profile texts, which have caches of their own. Each encode() takes a new generation number, and
 * entries not stamped with it are dropped. The pieces are made with their final indentation and
 * pasted in unchanged, so the level constants have to agree with the nesting encodeProject()
 * writes by hand.
 */
#include "store/FestivalFileWriter.h"

#include "platform/UuidText.h"

#include <QJsonArray>
#include <QJsonObject>

#include <cmath>

namespace scenovo {

namespace {

void appendIndent(QByteArray &out, int level)
{
    out.append(qsizetype(level) * 2, ' ');
}

// Copies runs of plain bytes in one go and stops only at a byte that needs an escape; plainFrom
// marks where the current run starts. Working on UTF-8 is sound because the bytes of a multi-byte
// character are 0x80 or above, so none is mistaken for a quote or a control character.
void appendString(QByteArray &out, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    out.append('"');
    qsizetype plainFrom = 0;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const auto c = static_cast<unsigned char>(utf8.at(i));
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        out.append(utf8.constData() + plainFrom, i - plainFrom);
        plainFrom = i + 1;
        switch (c) {
        case '"':
            out.append("\\\"");
            break;
        case '\\':
            out.append("\\\\");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\r':
            out.append("\\r");
            break;
        case '\t':
            out.append("\\t");
            break;
        case '\b':
            out.append("\\b");
            break;
        case '\f':
            out.append("\\f");
            break;
        default: {
            static const char hex[] = "0123456789abcdef";
            const char escape[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
            out.append(escape, 6);
        }
        }
    }
    // The run after the last escape, or the whole text when nothing was escaped.
    out.append(utf8.constData() + plainFrom, utf8.size() - plainFrom);
    out.append('"');
}

// JSON has no infinity or NaN, so these become null. 18.0 is written as 18 and 0.5 as 0.5. The
// integer form is limited to values below 2^53, where whole doubles are exact, and leaves out
// negative zero, whose sign qint64 would lose.
void appendNumber(QByteArray &out, double d)
{
    if (!std::isfinite(d)) {
        out.append("null");
        return;
    }
    // Whole numbers read better without an exponent; the shortest form of the
    // others reads back to the same double bit for bit.
    if (std::abs(d) < 9007199254740992.0 && d == std::trunc(d) && !(d == 0.0 && std::signbit(d)))
        out.append(QByteArray::number(static_cast<qint64>(d)));
    else
        out.append(QByteArray::number(d, 'g', QLocale::FloatingPointShortest));
}

// Writes an object whose entries are `object` plus `extra` (pre-encoded
// values), merged in ascending key order.
void appendObject(
    QByteArray &out, const QJsonObject &object, int level, const QList<std::pair<QString, QByteArray>> &extra = {})
{
    if (object.isEmpty() && extra.isEmpty()) {
        out.append("{}");
        return;
    }
    out.append("{\n");
    // A merge of two sorted sequences: the object already iterates in ascending key order, and
    // extra has to be given in that order. A key present in both would be written twice.
    auto it = object.constBegin();
    qsizetype e = 0;
    bool first = true;
    while (it != object.constEnd() || e < extra.size()) {
        if (!first)
            out.append(",\n");
        first = false;
        appendIndent(out, level + 1);
        // With "name" next in the object and "logoData" next in extra, "logoData" goes first. Once
        // one side is used up, the other supplies the rest.
        const bool takeExtra = e < extra.size() && (it == object.constEnd() || extra.at(e).first < it.key());
        if (takeExtra) {
            appendString(out, extra.at(e).first);
            out.append(" : ");
            out.append(extra.at(e).second);
            ++e;
        } else {
            appendString(out, it.key());
            out.append(" : ");
            appendPrettyJson(out, it.value(), level + 1);
            ++it;
        }
    }
    out.append('\n');
    appendIndent(out, level);
    out.append('}');
}

} // namespace

// Writes no indentation before the value itself: the caller has placed the cursor. Only the lines
// that follow are indented, children at level + 1 and the closing bracket at level. Undefined has
// no JSON form and becomes null.
void appendPrettyJson(QByteArray &out, const QJsonValue &value, int level)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        out.append("null");
        return;
    case QJsonValue::Bool:
        out.append(value.toBool() ? "true" : "false");
        return;
    case QJsonValue::Double:
        appendNumber(out, value.toDouble());
        return;
    case QJsonValue::String:
        appendString(out, value.toString());
        return;
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        if (array.isEmpty()) {
            out.append("[]");
            return;
        }
        out.append("[\n");
        for (qsizetype i = 0; i < array.size(); ++i) {
            if (i > 0)
                out.append(",\n");
            appendIndent(out, level + 1);
            appendPrettyJson(out, array.at(i), level + 1);
        }
        out.append('\n');
        appendIndent(out, level);
        out.append(']');
        return;
    }
    case QJsonValue::Object:
        appendObject(out, value.toObject(), level);
        return;
    }
}

QByteArray prettyJson(const QJsonValue &value)
{
    QByteArray out;
    appendPrettyJson(out, value, 0);
    out.append('\n');
    return out;
}

// Nesting in the file: [ project { "artists" : [ artist {...} ], "profile" : {...} } ]
static constexpr int kProjectLevel = 1;
// An artist starts at level 3, so its keys get 8 spaces and its closing brace 6.
static constexpr int kProfileLevel = 2;
static constexpr int kArtistLevel = 3;

QByteArray FestivalFileWriter::encode(const QList<FestivalProject> &projects)
{
    // Incremented before use, so a new entry, whose generation is 0, cannot look as if this call
    // had already used it.
    const quint64 generation = ++m_generation;
    QList<QByteArray> parts;
    parts.reserve(projects.size());
    qsizetype total = 8;
    for (const FestivalProject &project : projects) {
        // Creates an empty entry for an unknown id. The reference holds for the whole round, as
        // nothing else is inserted into m_entries before it ends.
        ProjectEntry &entry = m_entries[project.id];
        if (entry.generation == generation) {
            // A second festival with the same id: encoded on its own.
            ProjectEntry scratch;
            encodeProject(project, scratch);
            parts.append(scratch.bytes);
        } else {
            entry.generation = generation;
            // Artists are compared by storage address and size, not one by one. An edit detaches
            // the list and so changes the address; an equal list in other storage is merely
            // assembled again, mostly from cached artist texts. The profile comparison, the costly
            // one, comes last.
            const bool unchanged = entry.artists.constData() == project.artists.constData()
                && entry.artists.size() == project.artists.size() && entry.createdAt == project.createdAt
                && !entry.bytes.isEmpty() && entry.profile == project.profile;
            if (!unchanged)
                encodeProject(project, entry);
            parts.append(entry.bytes);
        }
        total += parts.last().size() + 4 + kProjectLevel * 2;
    }
    m_entries.removeIf([generation](const auto &it) { return it.value().generation != generation; });

    QByteArray out;
    out.reserve(total);
    if (parts.isEmpty()) {
        out.append("[]\n");
        return out;
    }
    out.append("[\n");
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out.append(",\n");
        appendIndent(out, kProjectLevel);
        out.append(parts.at(i));
    }
    out.append("\n]\n");
    return out;
}

// The keys are written by hand and have to stay in ascending order: artists, createdAt, id,
// profile.
void FestivalFileWriter::encodeProject(const FestivalProject &project, ProjectEntry &entry)
{
    const quint64 generation = m_generation;
    QList<QByteArray> artists;
    artists.reserve(project.artists.size());
    qsizetype size = 256;
    for (const Artist &artist : project.artists) {
        artists.append(artistText(artist, entry));
        size += artists.last().size() + 2 + kArtistLevel * 2;
    }
    // Has to follow the loop: artistText() stamps the texts it reuses, and running this first
    // would throw them away.
    entry.artistTexts.removeIf([generation](const auto &it) { return it.value().generation != generation; });
    const QByteArray profile = profileText(project.profile, entry);
    size += profile.size();

    QByteArray out;
    out.reserve(size);
    out.append("{\n");
    appendIndent(out, kProjectLevel + 1);
    out.append("\"artists\" : ");
    if (artists.isEmpty()) {
        out.append("[]");
    } else {
        out.append("[\n");
        for (qsizetype i = 0; i < artists.size(); ++i) {
            if (i > 0)
                out.append(",\n");
            appendIndent(out, kArtistLevel);
            out.append(artists.at(i));
        }
        out.append('\n');
        appendIndent(out, kProjectLevel + 1);
        out.append(']');
    }
    out.append(",\n");
    appendIndent(out, kProjectLevel + 1);
    out.append("\"createdAt\" : ");
    appendNumber(out, project.createdAt);
    out.append(",\n");
    appendIndent(out, kProjectLevel + 1);
    out.append("\"id\" : ");
    appendString(out, uuidText(project.id));
    out.append(",\n");
    appendIndent(out, kProjectLevel + 1);
    out.append("\"profile\" : ");
    out.append(profile);
    out.append('\n');
    appendIndent(out, kProjectLevel);
    out.append('}');

    // The values are kept together with the text made from them, since encode() compares these
    // values to decide whether the text still holds.
    entry.artists = project.artists;
    entry.profile = project.profile;
    entry.createdAt = project.createdAt;
    entry.bytes = std::move(out);
}

// Found by id, then confirmed by comparing the whole artist; empty bytes mark an entry that was
// just created.
QByteArray FestivalFileWriter::artistText(const Artist &artist, ProjectEntry &entry)
{
    ArtistEntry &cached = entry.artistTexts[artist.id];
    if (!cached.bytes.isEmpty() && cached.artist == artist) {
        cached.generation = m_generation;
        return cached.bytes;
    }
    // Two artists sharing one id simply take turns in the cache.
    QByteArray bytes;
    appendPrettyJson(bytes, toJson(artist), kArtistLevel);
    cached.artist = artist;
    cached.bytes = bytes;
    cached.generation = m_generation;
    return bytes;
}

QByteArray FestivalFileWriter::profileText(const FestivalProfile &profile, ProjectEntry &entry)
{
    if (entry.textProfile && *entry.textProfile == profile)
        return entry.profileText;
    // Logos are the bulk of a profile; their Base64 text is kept on its own so
    // a change of the selected day does not re-encode them.
    QList<LogoEntry> logos;
    // Looks a logo up by content, so one moved from one field to the other is still found. What
    // this call uses is gathered in a new list, and older logos go when it replaces entry.logos.
    const auto logoText = [&](const QByteArray &data) {
        for (const LogoEntry &logo : std::as_const(entry.logos)) {
            if (logo.data == data) {
                logos.append(logo);
                return logo.bytes;
            }
        }
        QByteArray bytes;
        // Base64 turns 3 bytes into 4 characters; the 8 covers rounding, padding and quotes. For
        // 10 bytes this reserves 21 where 18 are needed. Its alphabet needs no JSON escape, hence
        // the bare quotes.
        bytes.reserve(data.size() * 4 / 3 + 8);
        bytes.append('"');
        bytes.append(data.toBase64());
        bytes.append('"');
        logos.append(LogoEntry {data, bytes});
        return bytes;
    };
    // The logos are cleared in a copy so that toJson() has none to encode; their cached text comes
    // back through extra.
    FestivalProfile withoutLogos = profile;
    withoutLogos.logoData.reset();
    withoutLogos.operatorLogoData.reset();
    // Filled in ascending key order, as appendObject() needs.
    QList<std::pair<QString, QByteArray>> extra;
    if (profile.logoData)
        extra.append({QStringLiteral("logoData"), logoText(*profile.logoData)});
    if (profile.operatorLogoData)
        extra.append({QStringLiteral("operatorLogoData"), logoText(*profile.operatorLogoData)});
    QByteArray bytes;
    appendObject(bytes, toJson(withoutLogos), kProfileLevel, extra);
    entry.logos = std::move(logos);
    entry.textProfile = profile;
    entry.profileText = bytes;
    return bytes;
}

} // namespace scenovo
