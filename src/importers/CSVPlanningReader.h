#pragma once

#include "importers/PlanningRowMapper.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace scenovo {

// The most lines one row may span through a quoted cell holding line breaks.
inline constexpr qsizetype csvRowLineLimit = 100;

// A planning exported as semicolon-, comma- or tab-separated text, already
// decoded, through the row mapper. Only the first rowLimit non-blank rows
// are read.
CSVImportResult parseCSVPlanning(const QString &text, qsizetype rowLimit = planningRowLimit);

// Chosen from the header line alone, quotes included in the count.
QChar detectCSVSeparator(QStringView headerLine);
// Quotes removed, cells trimmed; always at least one cell.
QStringList splitCSVLine(QStringView line, QChar separator);

} // namespace scenovo
