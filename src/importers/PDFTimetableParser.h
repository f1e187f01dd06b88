#pragma once

#include "model/Artist.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QUuid>

#include <optional>

namespace scenovo {

// Artists read from a timetable's lines, with the date of the heading each
// one stood under (none before any heading).
struct TimetableRows
{
    QList<Artist> artists;
    QHash<QUuid, QDateTime> dayDates;
    int ignoredRowCount = 0;
};

// The pieces of the timetable parser, shared by its main pass and its
// keyword fallback. Patterns follow Unicode (U+202F is white space, \b sees
// accented letters as word characters); lengths count graphemes.
namespace PDFImporter {

const QRegularExpression &timeTokenPattern();

// Every non-overlapping match, left to right; none for an invalid pattern.
QStringList timeMatches(const QRegularExpression &pattern, QStringView line);
// "HH:MM" of a time token ("9h" -> "09:00"), or the token unchanged.
QString normalizeTime(const QString &token);
// Every "time - time" pair of the line as "HH:MM–HH:MM".
QStringList timeRanges(QStringView line);
QString textBeforeFirstTime(const QString &line);
QString cleanPlanningName(const QString &text);
// Local midnight of a French date heading ("Samedi 12 juillet 2025"); none
// for anything else, an impossible day included.
std::optional<QDateTime> parseFrenchDate(const QString &line);
bool isNameCandidate(const QString &text);
bool isContextLine(const QString &line);
QString detectStage(const QString &documentText);
// The first artist of each name, stage, show start and heading date.
QList<Artist> uniqueArtists(const QList<Artist> &artists, const QHash<QUuid, QDateTime> &dayDates);

// Trimmed, non-empty lines, each with the lines of times that continue it.
QStringList prepareTimetableLines(const QString &documentText);
qsizetype graphemeCount(const QString &text);
bool hasLetter(QStringView text);

// An artist with the timetable defaults and a fresh id.
Artist timetableArtist(const QString &name);

} // namespace PDFImporter

// Rows of four times or more under date headings, names from the lines
// above; without any, the keyword fallback. Nothing when neither finds an
// artist.
std::optional<TimetableRows> parseTimetableText(const QString &documentText);

// The fallback for timetables laid out by section (balances, then shows).
TimetableRows parseTimetableLines(const QStringList &preparedLines);
// "HH:MM" plus minutes, wrapping past midnight; other texts unchanged.
QString addMinutesToTime(const QString &time, int minutes);

} // namespace scenovo
