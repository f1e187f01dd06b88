#pragma once

#include "model/Artist.h"
#include "model/FestivalProfile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace scenovo {

// Minutes since midnight of an "HH:MM" text (hours up to 47, for shows past
// midnight); the largest int, which sorts last, for anything else.
int timeToMinutes(const QString &text);

// Recap order: by the position of the artist's day in the profile (no day, or a
// day no longer listed, last), then by show start.
bool compareArtistsForRecap(const Artist &a, const Artist &b, const FestivalProfile &profile);
// A stable sort by compareArtistsForRecap.
QList<Artist> sortedForRecap(const QList<Artist> &artists, const FestivalProfile &profile);

// Consecutive groups of `size` elements; the last may be shorter.
template<typename T> QList<QList<T>> chunked(const QList<T> &list, qsizetype size)
{
    QList<QList<T>> groups;
    if (size < 1)
        return groups;
    for (qsizetype start = 0; start < list.size(); start += size)
        groups.append(list.mid(start, size));
    return groups;
}

// The text trimmed of white space and line breaks, or the placeholder when nothing is left.
QString textOrPlaceholder(const QString &text, const QString &placeholder);

// "LABEL : OUI (resolution · main/backup)", "LABEL : OUI" or "LABEL : NON".
QString captationLine(const QString &label, std::optional<bool> flag, const std::optional<VideoOutputSpec> &request);

// A festival or day name made fit for a file name: diacritics folded, case kept,
// every space and slash turned into "-"; nothing else changes.
QString recapFileNamePart(const QString &text);

// Every text of one artist's card, as the page shows them before eliding.
struct RecapCardTexts
{
    QString title;
    QString subtitle;
    QStringList leftLines;
    QStringList rightLines;
    QString notes; // empty: no notes block
};

RecapCardTexts recapCardTexts(const Artist &artist, const FestivalProfile &profile);

} // namespace scenovo
