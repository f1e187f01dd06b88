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
    };
    struct ProfileEntry
    {
        FestivalProfile profile;
        QByteArray bytes;
    };
    struct ProjectEntry
    {
        QList<Artist> artists; // held so its storage identity stays meaningful
        FestivalProfile profile;
        ReferenceSeconds createdAt = 0.0;
        QByteArray bytes;
    };
    struct LogoEntry
    {
        QByteArray data;
        QByteArray bytes; // the quoted Base64 text
    };

    QByteArray projectBytes(const FestivalProject &project);
    QByteArray encodeProject(const FestivalProject &project);
    QByteArray artistBytes(const Artist &artist);
    QByteArray profileBytes(const QUuid &projectID, const FestivalProfile &profile);
    QByteArray logoBytes(const QByteArray &data);

    // Each encode keeps only what the list still uses, so the caches stay
    // bounded by the current festivals.
    QHash<QUuid, ProjectEntry> m_projects, m_nextProjects;
    QHash<QUuid, ArtistEntry> m_artists, m_nextArtists;
    QHash<QUuid, ProfileEntry> m_profiles, m_nextProfiles;
    QList<LogoEntry> m_logos, m_nextLogos;
};

} // namespace scenovo
