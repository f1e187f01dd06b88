#pragma once

#include "model/FestivalProject.h"

#include <QByteArray>
#include <QHash>
#include <QJsonValue>
#include <QList>
#include <QUuid>

namespace scenovo {

// JSON text indented by two spaces per level, "key" : value, keys in
// ascending order (QJsonObject keeps them sorted). `level` is the nesting
// depth the value starts at.
void appendPrettyJson(QByteArray &out, const QJsonValue &value, int level = 0);
QByteArray prettyJson(const QJsonValue &value);

// Encodes the festivals file. The editors save after every keystroke, so the
// text of each festival, artist and profile is kept and reused while its value
// is unchanged: an edit re-encodes only what changed.
class FestivalFileWriter
{
public:
    QByteArray encode(const QList<FestivalProject> &projects);

private:
    struct ArtistEntry
    {
        Artist artist;
        QByteArray bytes;
        quint64 generation = 0;
    };
    struct LogoEntry
    {
        QByteArray data;
        QByteArray bytes; // the quoted Base64 text
    };
    // Everything kept for one festival. Its artists are held so that the
    // storage identity of the list stays meaningful: the same storage means
    // the same artists.
    struct ProjectEntry
    {
        QList<Artist> artists;
        FestivalProfile profile;
        ReferenceSeconds createdAt = 0.0;
        QByteArray bytes;
        QHash<QUuid, ArtistEntry> artistTexts;
        std::optional<FestivalProfile> textProfile;
        QByteArray profileText;
        QList<LogoEntry> logos;
        quint64 generation = 0;
    };

    void encodeProject(const FestivalProject &project, ProjectEntry &entry);
    QByteArray artistText(const Artist &artist, ProjectEntry &entry);
    QByteArray profileText(const FestivalProfile &profile, ProjectEntry &entry);

    // Entries that the last encode did not use are dropped, so the cache is
    // bounded by the current festivals.
    QHash<QUuid, ProjectEntry> m_entries;
    quint64 m_generation = 0;
};

} // namespace scenovo
