#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace scenovo::test {

// Writes small workbooks with libzip: the package parts a spreadsheet program
// expects, worksheets and an optional shared-string table, all given as XML
// so a test shows exactly what the reader is fed.
class XlsxBuilder
{
public:
    XlsxBuilder();

    // The sheetData content of a worksheet (rows), wrapped in a worksheet document.
    XlsxBuilder &worksheet(const QString &fileName, const QByteArray &sheetData);
    // A worksheet document as given, possibly malformed.
    XlsxBuilder &worksheetDocument(const QString &fileName, const QByteArray &document);
    XlsxBuilder &sharedStrings(const QStringList &strings);
    XlsxBuilder &sharedStringsDocument(const QByteArray &document);
    // Any entry; replaces one of the same name.
    XlsxBuilder &entry(const QString &name, const QByteArray &bytes);
    // An entry produced while the archive is written, so a huge one costs no memory:
    // head, then unit repeated count times, then tail.
    XlsxBuilder &generatedEntry(
        const QString &name, const QByteArray &head, const QByteArray &unit, qint64 count, const QByteArray &tail);
    XlsxBuilder &withoutEntry(const QString &name);
    // The entry is written AES-encrypted with this password.
    XlsxBuilder &encrypt(const QString &name, const QByteArray &password);
    // Stored uncompressed instead of deflated.
    XlsxBuilder &store(const QString &name);

    bool write(const QString &path) const;

private:
    struct Entry
    {
        QString name;
        QByteArray bytes;
        QByteArray head;
        QByteArray unit;
        qint64 count = -1; // -1: bytes holds the content
        QByteArray tail;
        std::optional<QByteArray> password;
        bool stored = false;
    };
    Entry &entryNamed(const QString &name);

    QList<Entry> m_entries;
};

QByteArray xmlEscaped(const QString &text);
QByteArray worksheetDocumentXml(const QByteArray &sheetData);
QByteArray sharedStringsDocumentXml(const QStringList &strings);

// <c> elements; the reference may be empty for a cell without "r".
QByteArray sharedStringCell(const QByteArray &reference, int index);
QByteArray inlineStringCell(const QByteArray &reference, const QString &text);
QByteArray numberCell(const QByteArray &reference, const QByteArray &value);
QByteArray booleanCell(const QByteArray &reference, bool value);
QByteArray rowXml(const QList<QByteArray> &cells, int rowNumber = 0);

// A workbook whose first sheet holds these rows, every text a shared string,
// cells referenced A1, B1 ...
XlsxBuilder planningWorkbook(const QList<QStringList> &rows);
QByteArray cellReference(int column, int rowNumber);

// Rewrites the uncompressed size an archive claims for one entry, in its
// local header and central directory record; false when the entry is absent.
bool patchClaimedSize(const QString &archivePath, const QString &entryName, quint32 claimedSize);
// Flips one byte in the middle of an entry's stored data.
bool corruptEntryData(const QString &archivePath, const QString &entryName);

} // namespace scenovo::test
