#pragma once

#include <QString>
#include <QStringList>

namespace Poppler {
class Document;
}

namespace scenovo {

// Every page's text layer in page order, joined with "\n"; pages without text
// add nothing. No recognition: a scanned rider gives the empty text.
QString extractPDFText(const Poppler::Document &document);

// Plain spaces and line feeds, single blanks, at most one empty line in a row,
// trimmed. Keeps the rider's case and accents.
QString normalizeRiderText(const QString &rawText);

// Lower case, no accents, "x" for the multiplication sign, plain dashes.
QString foldRiderText(const QString &text);

// The normalised text cut at every line break, each line folded and trimmed,
// empty lines dropped.
QStringList normalizedRiderLines(const QString &normalizedText);

} // namespace scenovo
