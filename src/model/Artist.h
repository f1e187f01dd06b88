#pragma once

#include "model/ArtistDocument.h"
#include "model/SharedOptional.h"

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
// The fields most artists leave empty are SharedOptional, so that a record
// stays small in a festival of many thousands.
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
    SharedOptional<QString> fibreType;
    SharedOptional<QString> signalLink;
    SharedOptional<VideoOutputSpec> imagSpec;
    SharedOptional<VideoOutputSpec> ledUpstageSpec;
    SharedOptional<VideoOutputSpec> festivalCamerasSpec;
    std::optional<bool> productionCameras;
    SharedOptional<VideoOutputSpec> productionCamerasSpec;
    // Colour text (see ColorText.h); absent draws the name in the primary text colour.
    SharedOptional<QString> nameColor;
    QString notes;
    ArtistStatus status = ArtistStatus::pending;
    SharedOptional<QString> videoContactName;
    SharedOptional<QString> videoContactPhone;
    SharedOptional<QString> videoContactEmail;
    std::optional<bool> riderReceived;
    std::optional<bool> patchReceived;
    SharedOptional<QList<ArtistDocument>> documents;
    std::optional<QUuid> festivalDayID;
    SharedOptional<QStringList> customVideoItems;
    SharedOptional<QStringList> customSignalItems;
    SharedOptional<QString> linkFOHStage;
    SharedOptional<QString> linkFOHLED;
    SharedOptional<QString> linkStageLED;
    SharedOptional<QString> audioNotes;
    SharedOptional<QString> lightNotes;
    SharedOptional<QString> riggingNotes;
    SharedOptional<QString> sfxNotes;
    SharedOptional<QString> audioContactName;
    SharedOptional<QString> audioContactPhone;
    SharedOptional<QString> audioContactEmail;
    SharedOptional<QString> lightContactName;
    SharedOptional<QString> lightContactPhone;
    SharedOptional<QString> lightContactEmail;
    SharedOptional<QString> riggingContactName;
    SharedOptional<QString> riggingContactPhone;
    SharedOptional<QString> riggingContactEmail;
    SharedOptional<QString> sfxContactName;
    SharedOptional<QString> sfxContactPhone;
    SharedOptional<QString> sfxContactEmail;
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

// Every member is a Qt value or a pointer: lists of a million artists grow by
// moving their bytes.
Q_DECLARE_TYPEINFO(scenovo::VideoOutputSpec, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(scenovo::Artist, Q_RELOCATABLE_TYPE);
