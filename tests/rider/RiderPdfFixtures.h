#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace scenovo::test {

// A PDF with one page per entry, each line of an entry written as real text
// (an empty entry gives a page without text). Returns whether it was written.
bool writeTextPdf(const QString &path, const QList<QStringList> &pages);

// A one-page PDF whose only content is a picture of words: no text layer.
bool writeImageOnlyPdf(const QString &path);

// A one-page PDF that opens only with the password "secret".
bool writePasswordLockedPdf(const QString &path);

} // namespace scenovo::test
