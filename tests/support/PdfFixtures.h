#pragma once

#include <QList>
#include <QSizeF>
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

// A page of a generated document: its lines as real text, or, scanned, as a
// picture of them with no text layer.
struct FixturePage
{
    QStringList lines;
    bool scanned = false;
};

struct FixtureLayout
{
    QSizeF pagePoints {595, 842}; // A4
    double fontPoints = 10;
    double marginPoints = 40;
    double lineSpacing = 1.6; // times the font size
    double scanDpi = 150; // resolution of the pictures of scanned pages
};

bool writePdf(const QString &path, const QList<FixturePage> &pages, const FixtureLayout &layout = {});

} // namespace scenovo::test
