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
        case '"': out.append("\\\""); break;
        case '\\': out.append("\\\\"); break;
        case '\n': out.append("\\n"); break;
        case '\r': out.append("\\r"); break;
        case '\t': out.append("\\t"); break;
        case '\b': out.append("\\b"); break;
        case '\f': out.append("\\f"); break;
        default: {
            static const char hex[] = "0123456789abcdef";
            const char escape[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
            out.append(escape, 6);
        }
        }
    }
    out.append(utf8.constData() + plainFrom, utf8.size() - plainFrom);
    out.append('"');
}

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
void appendObject(QByteArray &out, const QJsonObject &object, int level,
                  const QList<std::pair<QString, QByteArray>> &extra = {})
{
    if (object.isEmpty() && extra.isEmpty()) {
        out.append("{}");
        return;
    }
    out.append("{\n");
    auto it = object.constBegin();
    qsizetype e = 0;
    bool first = true;
    while (it != object.constEnd() || e < extra.size()) {
        if (!first)
            out.append(",\n");
        first = false;
        appendIndent(out, level + 1);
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

void appendPrettyJson(QByteArray &out, const QJsonValue &value, int level)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined: out.append("null"); return;
    case QJsonValue::Bool: out.append(value.toBool() ? "true" : "false"); return;
    case QJsonValue::Double: appendNumber(out, value.toDouble()); return;
    case QJsonValue::String: appendString(out, value.toString()); return;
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
    case QJsonValue::Object: appendObject(out, value.toObject(), level); return;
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
static constexpr int kProfileLevel = 2;
static constexpr int kArtistLevel = 3;

QByteArray FestivalFileWriter::encode(const QList<FestivalProject> &projects)
{
    m_nextProjects.clear();
    m_nextArtists.clear();
    m_nextProfiles.clear();
    m_nextLogos.clear();

    QList<QByteArray> parts;
    parts.reserve(projects.size());
    qsizetype total = 4;
    for (const FestivalProject &project : projects) {
        parts.append(projectBytes(project));
        total += parts.last().size() + 4 + kProjectLevel * 2;
    }
    QByteArray out;
    out.reserve(total);
    if (parts.isEmpty()) {
        out.append("[]\n");
    } else {
        out.append("[\n");
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (i > 0)
                out.append(",\n");
            appendIndent(out, kProjectLevel);
            out.append(parts.at(i));
        }
        out.append("\n]\n");
    }

    m_projects.swap(m_nextProjects);
    m_artists.swap(m_nextArtists);
    m_profiles.swap(m_nextProfiles);
    m_logos.swap(m_nextLogos);
    m_nextProjects.clear();
    m_nextArtists.clear();
    m_nextProfiles.clear();
    m_nextLogos.clear();
    return out;
}

QByteArray FestivalFileWriter::projectBytes(const FestivalProject &project)
{
    // Two festivals with one id: the second is encoded on its own, uncached.
    if (m_nextProjects.contains(project.id))
        return encodeProject(project);
    const auto cached = m_projects.constFind(project.id);
    // Same artist storage means the same artists; comparing the pointers
    // avoids walking a whole festival on every save.
    if (cached != m_projects.constEnd() && cached->artists.constData() == project.artists.constData()
        && cached->artists.size() == project.artists.size() && cached->createdAt == project.createdAt
        && cached->profile == project.profile) {
        // Keep the artist and profile texts of an unchanged festival too.
        for (const Artist &artist : project.artists) {
            if (const auto a = m_artists.constFind(artist.id); a != m_artists.constEnd())
                m_nextArtists.insert(artist.id, *a);
        }
        if (const auto p = m_profiles.constFind(project.id); p != m_profiles.constEnd())
            m_nextProfiles.insert(project.id, *p);
        if (project.profile.logoData)
            logoBytes(*project.profile.logoData);
        if (project.profile.operatorLogoData)
            logoBytes(*project.profile.operatorLogoData);
        return m_nextProjects.insert(project.id, *cached).value().bytes;
    }
    ProjectEntry entry{project.artists, project.profile, project.createdAt, encodeProject(project)};
    return m_nextProjects.insert(project.id, std::move(entry)).value().bytes;
}

QByteArray FestivalFileWriter::encodeProject(const FestivalProject &project)
{
    QList<QByteArray> artists;
    artists.reserve(project.artists.size());
    qsizetype size = 256;
    for (const Artist &artist : project.artists) {
        artists.append(artistBytes(artist));
        size += artists.last().size() + 2 + kArtistLevel * 2;
    }
    const QByteArray profile = profileBytes(project.id, project.profile);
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
    return out;
}

QByteArray FestivalFileWriter::artistBytes(const Artist &artist)
{
    if (const auto it = m_nextArtists.constFind(artist.id); it != m_nextArtists.constEnd() && it->artist == artist)
        return it->bytes;
    if (const auto it = m_artists.constFind(artist.id); it != m_artists.constEnd() && it->artist == artist)
        return m_nextArtists.insert(artist.id, *it).value().bytes;
    QByteArray bytes;
    appendPrettyJson(bytes, toJson(artist), kArtistLevel);
    // Two artists sharing one id keep the text of the last one encoded.
    return m_nextArtists.insert(artist.id, ArtistEntry{artist, std::move(bytes)}).value().bytes;
}

QByteArray FestivalFileWriter::profileBytes(const QUuid &projectID, const FestivalProfile &profile)
{
    if (const auto it = m_profiles.constFind(projectID); it != m_profiles.constEnd() && it->profile == profile)
        return m_nextProfiles.insert(projectID, *it).value().bytes;
    // Logos are the bulk of a profile; their Base64 text is reused separately
    // so a change of the selected day does not re-encode them.
    FestivalProfile withoutLogos = profile;
    withoutLogos.logoData.reset();
    withoutLogos.operatorLogoData.reset();
    QList<std::pair<QString, QByteArray>> logos;
    if (profile.logoData)
        logos.append({QStringLiteral("logoData"), logoBytes(*profile.logoData)});
    if (profile.operatorLogoData)
        logos.append({QStringLiteral("operatorLogoData"), logoBytes(*profile.operatorLogoData)});
    QByteArray bytes;
    appendObject(bytes, toJson(withoutLogos), kProfileLevel, logos);
    return m_nextProfiles.insert(projectID, ProfileEntry{profile, std::move(bytes)}).value().bytes;
}

QByteArray FestivalFileWriter::logoBytes(const QByteArray &data)
{
    for (const LogoEntry &entry : std::as_const(m_nextLogos)) {
        if (entry.data == data)
            return entry.bytes;
    }
    for (const LogoEntry &entry : std::as_const(m_logos)) {
        if (entry.data == data) {
            m_nextLogos.append(entry);
            return entry.bytes;
        }
    }
    QByteArray bytes;
    bytes.reserve(data.size() * 4 / 3 + 8);
    bytes.append('"');
    bytes.append(data.toBase64());
    bytes.append('"');
    m_nextLogos.append(LogoEntry{data, bytes});
    return bytes;
}

} // namespace scenovo
