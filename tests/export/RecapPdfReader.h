#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <ostream>

// Readable failure messages for the texts read back.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QStringList &texts, std::ostream *out)
{
    *out << "{\n";
    for (const QString &text : texts)
        *out << "  \"" << text.toStdString() << "\"\n";
    *out << '}';
}

namespace scenovo::test {

// One line of text as Poppler reads it back, with its box in points from the
// page's top-left corner.
struct PdfLine
{
    QString text;
    QRectF box;
};

// The document's pages as lines of words; empty when the bytes are no PDF.
struct PdfReadBack
{
    bool loaded = false;
    QList<QList<PdfLine>> pages;

    int pageCount() const { return int(pages.size()); }
    QStringList texts(int page) const;
    // The first line of the page whose text starts with `prefix`, or null.
    const PdfLine *lineStartingWith(int page, const QString &prefix) const;
};

PdfReadBack readPdf(const QByteArray &bytes);

// The page rendered by Poppler at one pixel per point.
QImage renderPdfPage(const QByteArray &bytes, int page);

// What the pdftotext command prints for the document, or an empty text when
// it cannot run.
QString pdftotext(const QByteArray &bytes);

} // namespace scenovo::test
