#pragma once

#include "platform/ReferenceDate.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace scenovo {

enum class ArtistDocumentKind { rider, patch, stagePlot, image, video, spreadsheet, other };

// The raw text is also the badge shown beside the document's name.
QString artistDocumentKindRawValue(ArtistDocumentKind kind);
// Exactly one of the seven raw texts (canonical equivalence; case and accents count).
std::optional<ArtistDocumentKind> artistDocumentKindFromRawValue(const QString &text);
QList<ArtistDocumentKind> allArtistDocumentKinds();
size_t qHash(ArtistDocumentKind kind, size_t seed = 0);

// One attached file: an artist's or one of the festival's document lists.
struct ArtistDocument
{
    QUuid id;
    QString originalName;
    QString storedFilename;
    ArtistDocumentKind kind = ArtistDocumentKind::other;
    ReferenceSeconds addedAt = 0.0;
    // A department key ("video", "audio", ...); absent means "video".
    std::optional<QString> department;
};

bool operator==(const ArtistDocument &a, const ArtistDocument &b);
inline bool operator!=(const ArtistDocument &a, const ArtistDocument &b)
{
    return !(a == b);
}
size_t qHash(const ArtistDocument &document, size_t seed = 0);

QJsonObject toJson(const ArtistDocument &document);
// A failure sets *reason to "<Record>.<key>: <what>" when reason is given.
std::optional<ArtistDocument> artistDocumentFromJson(const QJsonValue &value, QString *reason = nullptr);

} // namespace scenovo
