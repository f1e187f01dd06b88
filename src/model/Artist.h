#pragma once

#include "model/ArtistDocument.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace scenovo {

// Technical description of one video output request. A spec made without
// arguments carries the values the artist sheet shows for an unfilled request.
struct VideoOutputSpec
{
    QString resolution = QStringLiteral("Non renseignée");
    QString frameRate = QStringLiteral("50 Hz");
    QString primaryInput = QStringLiteral("HDMI");
    QString backupInput = QStringLiteral("SDI");
    QString notes;
};

bool operator==(const VideoOutputSpec &a, const VideoOutputSpec &b);
inline bool operator!=(const VideoOutputSpec &a, const VideoOutputSpec &b)
{
    return !(a == b);
}
size_t qHash(const VideoOutputSpec &spec, size_t seed = 0);

QJsonObject toJson(const VideoOutputSpec &spec);
// All five keys are required; the defaults above are not used when reading.
std::optional<VideoOutputSpec> videoOutputSpecFromJson(const QJsonValue &value, QString *reason = nullptr);

enum class ArtistStatus { ready, pending, missing };

// "PRÊT", "À CONFIRMER", "INCOMPLET".
QString artistStatusRawValue(ArtistStatus status);
std::optional<ArtistStatus> artistStatusFromRawValue(const QString &text);
QList<ArtistStatus> allArtistStatuses();
size_t qHash(ArtistStatus status, size_t seed = 0);

// One act of a festival. Time texts ("HH:mm" or "—") are kept as typed.
// An absent optional means "not filled in"; absent and empty lists differ.
struct Artist
{
    QUuid id;
    QString name;
    QString stage;
    QString getIn;
    QString loadIn;
    QString balance;
    QString lineCheck;
    QString showStart;
    QString showEnd;
    QString resolution;
    QString frameRate;
    QString mediaServer;
    QString primaryInput;
    QString backupInput;
    bool festivalCameras = false;
    bool imag = false;
    bool contentReceived = false;
    std::optional<bool> ledUpstage;
    std::optional<bool> fibre;
    std::optional<QString> fibreType;
    std::optional<QString> signalLink;
    std::optional<VideoOutputSpec> imagSpec;
    std::optional<VideoOutputSpec> ledUpstageSpec;
    std::optional<VideoOutputSpec> festivalCamerasSpec;
    std::optional<bool> productionCameras;
    std::optional<VideoOutputSpec> productionCamerasSpec;
    // Colour text (see ColorText.h); absent draws the name in the primary text colour.
    std::optional<QString> nameColor;
    QString notes;
    ArtistStatus status = ArtistStatus::pending;
    std::optional<QString> videoContactName;
    std::optional<QString> videoContactPhone;
    std::optional<QString> videoContactEmail;
    std::optional<bool> riderReceived;
    std::optional<bool> patchReceived;
    std::optional<QList<ArtistDocument>> documents;
    std::optional<QUuid> festivalDayID;
    std::optional<QStringList> customVideoItems;
    std::optional<QStringList> customSignalItems;
    std::optional<QString> linkFOHStage;
    std::optional<QString> linkFOHLED;
    std::optional<QString> linkStageLED;
    std::optional<QString> audioNotes;
    std::optional<QString> lightNotes;
    std::optional<QString> riggingNotes;
    std::optional<QString> sfxNotes;
    std::optional<QString> audioContactName;
    std::optional<QString> audioContactPhone;
    std::optional<QString> audioContactEmail;
    std::optional<QString> lightContactName;
    std::optional<QString> lightContactPhone;
    std::optional<QString> lightContactEmail;
    std::optional<QString> riggingContactName;
    std::optional<QString> riggingContactPhone;
    std::optional<QString> riggingContactEmail;
    std::optional<QString> sfxContactName;
    std::optional<QString> sfxContactPhone;
    std::optional<QString> sfxContactEmail;
};

// Every field in declaration order, texts by canonical equivalence.
bool operator==(const Artist &a, const Artist &b);
inline bool operator!=(const Artist &a, const Artist &b)
{
    return !(a == b);
}
size_t qHash(const Artist &artist, size_t seed = 0);

QJsonObject toJson(const Artist &artist);
std::optional<Artist> artistFromJson(const QJsonValue &value, QString *reason = nullptr);

// A JSON array of artists (the legacy "artists.json"); one bad entry fails the list.
QJsonArray toJson(const QList<Artist> &artists);
std::optional<QList<Artist>> artistsFromJson(const QJsonValue &value, QString *reason = nullptr);

} // namespace scenovo
