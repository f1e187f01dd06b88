#include "importers/CSVPlanningReader.h"

namespace scenovo {

CSVImportResult parseCSVPlanning(const QString &text, qsizetype rowLimit)
{
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');

    // Lines are cut before any quote is looked at: a quoted cell cannot span lines.
    QList<QStringView> lines;
    for (const QStringView line : QStringView(normalized).tokenize(u'\n')) {
        if (lines.size() >= rowLimit)
            break;
        if (!line.trimmed().isEmpty())
            lines.append(line);
    }
    if (lines.isEmpty())
        return CSVImportError::emptyFile;

    const QChar separator = detectCSVSeparator(lines.first());
    const QStringList header = splitCSVLine(lines.first(), separator);
    QList<QStringList> rows;
    rows.reserve(lines.size() - 1);
    for (qsizetype i = 1; i < lines.size(); ++i)
        rows.append(splitCSVLine(lines.at(i), separator));
    return makeArtistsFromRows(header, rows);
}

QChar detectCSVSeparator(QStringView headerLine)
{
    const qsizetype semicolons = headerLine.count(u';');
    const qsizetype commas = headerLine.count(u',');
    const qsizetype tabs = headerLine.count(u'\t');
    if (tabs > semicolons && tabs > commas)
        return u'\t';
    if (commas > semicolons)
        return u',';
    return u';';
}

QStringList splitCSVLine(QStringView line, QChar separator)
{
    QStringList cells;
    QString cell;
    bool inQuotes = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == u'"') {
            if (inQuotes && i + 1 < line.size() && line.at(i + 1) == u'"') {
                cell.append(u'"');
                ++i;
            } else {
                inQuotes = !inQuotes;
            }
        } else if (c == separator && !inQuotes) {
            cells.append(cell.trimmed());
            cell.clear();
        } else {
            cell.append(c);
        }
    }
    cells.append(cell.trimmed());
    return cells;
}

} // namespace scenovo
