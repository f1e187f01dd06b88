#include "importers/CSVPlanningReader.h"

namespace scenovo {

namespace {

// Where a pass over a row's text stands at the end of a line.
struct QuoteState
{
    bool inQuotes = false;
    bool openedAtCellStart = false; // the open stretch began the cell
    bool cellHasText = false; // something but blanks precedes it in the cell
};

QuoteState scanQuotes(QStringView line, QChar separator, QuoteState state)
{
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (c == u'"') {
            if (state.inQuotes && i + 1 < line.size() && line.at(i + 1) == u'"') {
                ++i;
            } else {
                state.inQuotes = !state.inQuotes;
                if (state.inQuotes)
                    state.openedAtCellStart = !state.cellHasText;
            }
            state.cellHasText = true;
        } else if (c == separator && !state.inQuotes) {
            state = QuoteState {};
        } else if (!c.isSpace()) {
            state.cellHasText = true;
        }
    }
    return state;
}

bool carriesOn(const QuoteState &state)
{
    return state.inQuotes && state.openedAtCellStart;
}

} // namespace

CSVImportResult parseCSVPlanning(const QString &text, qsizetype rowLimit)
{
    QString normalized = text;
    normalized.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    const QList<QStringView> lines = QStringView(normalized).split(u'\n');

    qsizetype first = 0;
    while (first < lines.size() && lines.at(first).trimmed().isEmpty())
        ++first;
    if (first == lines.size() || rowLimit < 1)
        return CSVImportError::emptyFile;
    const QChar separator = detectCSVSeparator(lines.at(first));

    // A quoted cell (a note) may hold line breaks: a quote that opens a cell
    // and is still open at the line end carries the row on, for a bounded
    // number of lines; past it the row is read line by line.
    QList<QStringView> rows;
    for (qsizetype i = first; i < lines.size() && rows.size() < rowLimit;) {
        const QStringView line = lines.at(i);
        QuoteState state = scanQuotes(line, separator, {});
        qsizetype end = i + 1;
        if (carriesOn(state)) {
            while (end < lines.size() && end - i < csvRowLineLimit && carriesOn(state))
                state = scanQuotes(lines.at(end++), separator, state);
            if (carriesOn(state))
                end = i + 1;
        }
        if (end == i + 1) {
            if (!line.trimmed().isEmpty())
                rows.append(line);
        } else {
            // The lines are consecutive pieces of one text: slice it whole.
            const QStringView last = lines.at(end - 1);
            rows.append(QStringView(line.data(), last.data() + last.size()));
        }
        i = end;
    }

    const QStringList header = splitCSVLine(rows.first(), separator);
    QList<QStringList> cells;
    cells.reserve(rows.size() - 1);
    for (qsizetype i = 1; i < rows.size(); ++i)
        cells.append(splitCSVLine(rows.at(i), separator));
    return makeArtistsFromRows(header, cells);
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
