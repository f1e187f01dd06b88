#pragma once

#include "model/Artist.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace scenovo {

class FestivalStore;

// A festival night runs from 07:00 to 06:59 the next morning: a time before
// 07:00 belongs to the morning after the evening it follows.
inline constexpr int kNightStartHour = 7;

// The instant a schedule time text ("HH:MM") names on the festival night that
// contains `now`, in the system time zone read at this call. A wall-clock time
// skipped by a daylight-saving change gives the next existing time, a repeated
// one its first occurrence. With `notBefore`, an instant strictly earlier is
// moved one calendar day forward (used to place a show's end after its start).
// The instant is given in UTC.
std::optional<QDateTime> parseShowTime(
    const QString &text, const QDateTime &now, const std::optional<QDateTime> &notBefore = std::nullopt);

// A show's start and end on the night of `now`; the end never precedes the start.
std::optional<QDateTime> showStartInstant(const QString &showStart, const QDateTime &now);
std::optional<QDateTime> showEndInstant(const QString &showEnd, const QDateTime &start, const QDateTime &now);

// The first candidate, in list order, whose show runs at `now` (start
// inclusive, end exclusive). Artists whose start or end does not read are
// never on stage.
std::optional<Artist> currentLiveArtist(const QList<Artist> &candidates, const QDateTime &now);

// The candidate whose start is the earliest at or after `now`; equal starts
// keep list order. The end plays no part.
std::optional<Artist> nextLiveArtist(const QList<Artist> &candidates, const QDateTime &now);

// The same over the store's visible artists, read once per call.
std::optional<Artist> currentLiveArtist(const FestivalStore &store, const QDateTime &now);
std::optional<Artist> nextLiveArtist(const FestivalStore &store, const QDateTime &now);

// nextLiveArtist over the store, scanned again only when its answer can have
// changed: after invalidate() (the store changed), when `now` goes back or
// reaches the remembered show's start, and on every new local minute or zone
// offset, since nights turn and offsets change only then. Between those, a
// second's tick reads the remembered answer instead of every artist.
// The starts placed during a local minute are kept until the next one, so the
// scan after a store change (every keystroke) asks nothing of the time zone.
class NextShowCache
{
public:
    void invalidate() { m_valid = false; }
    std::optional<Artist> next(const FestivalStore &store, const QDateTime &now);

private:
    // Typed texts are arbitrary: past this many, the minute's placements restart.
    static constexpr qsizetype kMaxPlacedStarts = 4096;

    bool m_valid = false;
    qint64 m_computedAtMs = 0;
    qint64 m_localMinute = 0; // local minutes since the epoch, offset included
    std::optional<qint64> m_nextStartMs;
    std::optional<Artist> m_next;
    std::optional<qint64> m_startsMinute; // the local minute m_starts were placed in
    QHash<QString, std::optional<QDateTime>> m_starts;
};

// The time left until the start a time text gives, "HH:MM:SS" ("--:--:--"
// when the text does not read, 00:00:00 once the start has passed).
QString countdownText(const QDateTime &now, const QString &showStart);

} // namespace scenovo
