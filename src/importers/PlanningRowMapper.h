#pragma once

#include "importers/ImportResult.h"
#include "model/Artist.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <utility>

namespace scenovo {

// Shared by every table import (CSV text, Google Sheets, Excel).
enum class CSVImportError { unreadableFile, emptyFile, missingArtistColumn, noValidRows };

QString description(CSVImportError error);

using CSVImportResult = ImportResult<CSVImportError>;

// The columns a planning header can name, in the order of the synonym tables.
enum class PlanningField {
    name,
    showStart,
    showEnd,
    stage,
    getIn,
    loadIn,
    balance,
    lineCheck,
    resolution,
    frameRate,
    mediaServer,
    primaryInput,
    backupInput,
    festivalCameras,
    imag,
    contentReceived,
    notes,
    status,
};
inline constexpr int planningFieldCount = static_cast<int>(PlanningField::status) + 1;

// Header keys (already normalised) naming a field, in lookup order.
const QStringList &headerSynonyms(PlanningField field);

// The rows a planning may have, header included: as many as a spreadsheet
// sheet. The readers ignore the rows past it, so a small hostile file cannot
// make millions of artists, each a large record.
inline constexpr qsizetype planningRowLimit = 1048576;

// Header row and data rows in, artists and the ignored row count out.
CSVImportResult makeArtistsFromRows(const QStringList &header, const QList<QStringList> &rows);

std::optional<QString> trimmedNonEmpty(const QString &text);
QString normalizedHeaderKey(const QString &text);
// First header column (in column order) whose key is one of the synonyms.
std::optional<qsizetype> columnIndex(const QStringList &synonyms, const QStringList &headerKeys);
// First non-empty value under the synonyms, in synonym order; "" when none.
QString columnValue(const QStringList &synonyms, const QHash<QString, QString> &rowValues);
// "HH:MM", or "" when the text is not a time.
QString parsePlanningTime(const QString &text);
// "HH:MM–HH:MM", "HH:MM", "—" for nothing, else the trimmed text as written.
QString parsePlanningTimeRange(const QString &text);
QString addOneHour(const QString &text);
// "HH:MM" of a time of day (0-23, 0-59).
QString clockText(int hour, int minute);
ArtistStatus parseArtistStatus(const QString &text);
bool isTruthy(const QString &text);

// The mapper behind makeArtistsFromRows, for sources that deliver rows one
// at a time: the header is read once, then each row only looks up the few
// columns the header names.
class PlanningRowMapper
{
public:
    explicit PlanningRowMapper(const QStringList &header);

    bool hasArtistColumn() const { return !m_columns[0].isEmpty(); }
    // Room for this many artists, so the large records are never moved.
    void reserve(qsizetype rowCount) { m_result.artists.reserve(rowCount); }

    // cellAt(column) gives the row's text at a header column, or an empty
    // text when the row is shorter; cells beyond the header are never asked.
    template<typename CellAt> void addRow(CellAt &&cellAt)
    {
        RowValues values;
        for (int field = 0; field < planningFieldCount; ++field) {
            // Read through const: a non-const walk of an empty list allocates.
            for (const qsizetype column : std::as_const(m_columns[field])) {
                QString value = trimmedCell(cellAt(column));
                if (!value.isEmpty()) {
                    values[field] = std::move(value);
                    break;
                }
            }
        }
        addRowValues(values);
    }
    void addRow(const QStringList &row);

    // missingArtistColumn without an artist column, noValidRows without an artist.
    CSVImportResult finish() &&;

private:
    using RowValues = std::array<QString, planningFieldCount>;
    // Most cells have nothing to trim; those are shared, not copied.
    static QString trimmedCell(const QString &cell)
    {
        if (cell.isEmpty() || (!cell.front().isSpace() && !cell.back().isSpace()))
            return cell;
        return cell.trimmed();
    }
    void addRowValues(RowValues &values);

    // Per field, the columns to read in synonym order. Of several columns
    // with the same key only the right-hand one is read.
    std::array<QList<qsizetype>, planningFieldCount> m_columns;
    QHash<QString, ArtistStatus> m_statusByText;
    ImportedArtists m_result;
};

} // namespace scenovo
