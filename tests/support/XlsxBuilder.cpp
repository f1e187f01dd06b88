/*
 * Builds .xlsx test packages with libzip and damages finished ones on purpose. The builder methods
 * only collect named entries in m_entries. write() then derives the content types, workbook and
 * relationship parts from those entries, adds everything to an archive, and the bytes reach the
 * disk in zip_close. The free functions below make the XML fragments, and planningWorkbook joins
 * them into a complete workbook. patchClaimedSize and corruptEntryData work on an archive that has
 * already been written, through a shared search of its central directory.
 */
#include "support/XlsxBuilder.h"

#include <QFile>

#include <zip.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace scenovo::test {

namespace {

// Both the worksheet methods and write() use this prefix, so an .xml entry added under it through
// entry() or generatedEntry() is also registered as a worksheet.
const QString worksheetFolder = QStringLiteral("xl/worksheets/");

// Feeds head + unit × count + tail to libzip without holding it in memory.
struct GeneratedSource
{
    QByteArray head;
    QByteArray unit;
    qint64 count = 0;
    QByteArray tail;
    // Offset of the next byte in the whole virtual stream, not in one of its parts.
    qint64 position = 0;

    qint64 size() const { return head.size() + unit.size() * count + tail.size(); }

    QByteArray block; // whole units, about 64 KiB, copied in one go

    // Copies up to wanted bytes from the current position and returns how many were copied, which
    // is 0 once the end is reached. Each pass of the loop serves one contiguous piece, so a single
    // call can cross from head to units to tail. With head 10, unit 4, count 3 and tail 5,
    // position 17 is offset 7 in the units and byte 3 of a unit, with 5 unit bytes left; position
    // 22 starts the tail.
    qint64 read(char *out, qint64 wanted)
    {
        if (block.isEmpty() && !unit.isEmpty())
            block = unit.repeated(std::max<qsizetype>(1, 65536 / unit.size()));
        qint64 written = 0;
        while (written < wanted && position < size()) {
            const QByteArray *part = nullptr;
            qint64 offset = position;
            qint64 available = 0;
            if (offset < head.size()) {
                part = &head;
                available = head.size() - offset;
            } else if ((offset -= head.size()) < unit.size() * count) {
                // The condition above has already taken the head off offset. An empty unit makes
                // the repeated part zero bytes long, so this branch and its modulo are not reached
                // then.
                part = &block;
                available = unit.size() * count - offset;
                offset %= unit.size();
                // The block may hold more units than remain, or fewer, so both limits apply.
                available = std::min<qint64>(available, block.size() - offset);
            } else {
                part = &tail;
                offset -= unit.size() * count;
                available = tail.size() - offset;
            }
            const qint64 n = std::min<qint64>(wanted - written, available);
            std::memcpy(out + written, part->constData() + offset, static_cast<size_t>(n));
            written += n;
            position += n;
        }
        return written;
    }
};

// libzip drives a GeneratedSource through these commands while zip_close runs. The source belongs
// to libzip once zip_source_function has succeeded.
zip_int64_t generatedCallback(void *userdata, void *data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto *source = static_cast<GeneratedSource *>(userdata);
    switch (command) {
    // Rewinding here lets the same source be read again from its start.
    case ZIP_SOURCE_OPEN:
        source->position = 0;
        return 0;
    case ZIP_SOURCE_READ:
        return source->read(static_cast<char *>(data), static_cast<qint64>(length));
    case ZIP_SOURCE_CLOSE:
        return 0;
    // Only the size is marked valid, as it can be computed without producing the data.
    case ZIP_SOURCE_STAT: {
        auto *stat = static_cast<zip_stat_t *>(data);
        zip_stat_init(stat);
        stat->size = static_cast<zip_uint64_t>(source->size());
        stat->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return 2 * sizeof(int);
    // Releases the object that write() allocated with new; nothing may use it after this command.
    case ZIP_SOURCE_FREE:
        delete source;
        return 0;
    // Seeking is not offered, so libzip treats this as a stream to be read from front to back. The
    // -1 ends the argument list.
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(
            ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        return -1;
    }
}

// Each worksheet needs its own Override, because the Default for xml gives only the generic type.
// Part names here are absolute, hence the slash put before the entry name.
QByteArray contentTypesXml(const QStringList &worksheets, bool hasSharedStrings)
{
    QByteArray xml
        = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
          "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
          "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
          "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
          "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
          "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>";
    for (const QString &sheet : worksheets)
        xml += "<Override PartName=\"/" + sheet.toUtf8()
            + "\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>";
    if (hasSharedStrings)
        xml += "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/"
               "vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>";
    return xml + "</Types>";
}

QByteArray rootRelationshipsXml()
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
           "officeDocument\" Target=\"xl/workbook.xml\"/>"
           "</Relationships>";
}

// The r:id values must match the ids that workbookRelationshipsXml hands out, so both number the
// same list from 1 in the same order.
QByteArray workbookXml(const QStringList &worksheets)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                     "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                     "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>";
    for (int i = 0; i < worksheets.size(); ++i)
        xml += "<sheet name=\"Feuille" + QByteArray::number(i + 1) + "\" sheetId=\"" + QByteArray::number(i + 1)
            + "\" r:id=\"rId" + QByteArray::number(i + 1) + "\"/>";
    return xml + "</sheets></workbook>";
}

// Worksheets take rId1 to rIdN and the shared strings the next free id: with two sheets they get
// rId3. Targets are relative to the xl folder, so mid(3) turns xl/worksheets/sheet1.xml into
// worksheets/sheet1.xml.
QByteArray workbookRelationshipsXml(const QStringList &worksheets, bool hasSharedStrings)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                     "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (int i = 0; i < worksheets.size(); ++i)
        xml += "<Relationship Id=\"rId" + QByteArray::number(i + 1)
            + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
              "Target=\""
            + worksheets.at(i).mid(3).toUtf8() + "\"/>";
    if (hasSharedStrings)
        xml += "<Relationship Id=\"rId" + QByteArray::number(worksheets.size() + 1)
            + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings\" "
              "Target=\"sharedStrings.xml\"/>";
    return xml + "</Relationships>";
}

// Zip headers store numbers with the lowest byte first, so the loop starts at the highest: 78 56
// 34 12 gives 0x12345678. The cast to quint8 keeps bytes above 0x7f from being sign-extended.
quint32 readLe32(const QByteArray &bytes, qsizetype at)
{
    quint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<quint8>(bytes.at(at + i));
    return value;
}

quint16 readLe16(const QByteArray &bytes, qsizetype at)
{
    return static_cast<quint16>(static_cast<quint8>(bytes.at(at)) | (static_cast<quint8>(bytes.at(at + 1)) << 8));
}

void writeLe32(QByteArray &bytes, qsizetype at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xff);
}

} // namespace

XlsxBuilder::XlsxBuilder() = default;

// Finds the entry or appends an empty one, which keeps names unique in m_entries. The reference
// points into the list, so use it before anything is added or removed.
XlsxBuilder::Entry &XlsxBuilder::entryNamed(const QString &name)
{
    for (Entry &entry : m_entries) {
        if (entry.name == name)
            return entry;
    }
    Entry added;
    added.name = name;
    m_entries.append(added);
    return m_entries.last();
}

XlsxBuilder &XlsxBuilder::worksheet(const QString &fileName, const QByteArray &sheetData)
{
    return entry(worksheetFolder + fileName, worksheetDocumentXml(sheetData));
}

XlsxBuilder &XlsxBuilder::worksheetDocument(const QString &fileName, const QByteArray &document)
{
    return entry(worksheetFolder + fileName, document);
}

XlsxBuilder &XlsxBuilder::sharedStrings(const QStringList &strings)
{
    return entry(QStringLiteral("xl/sharedStrings.xml"), sharedStringsDocumentXml(strings));
}

XlsxBuilder &XlsxBuilder::sharedStringsDocument(const QByteArray &document)
{
    return entry(QStringLiteral("xl/sharedStrings.xml"), document);
}

// Setting count to -1 switches a formerly generated entry back to plain bytes. Password and stored
// flag are kept, so encrypt() and store() may come before or after this call.
XlsxBuilder &XlsxBuilder::entry(const QString &name, const QByteArray &bytes)
{
    Entry &entry = entryNamed(name);
    entry.bytes = bytes;
    entry.count = -1;
    return *this;
}

// A count of 0 or more is what marks the entry as generated; write() then ignores bytes. A count
// of 0 gives head followed directly by tail.
XlsxBuilder &XlsxBuilder::generatedEntry(
    const QString &name, const QByteArray &head, const QByteArray &unit, qint64 count, const QByteArray &tail)
{
    Entry &entry = entryNamed(name);
    entry.head = head;
    entry.unit = unit;
    entry.count = count;
    entry.tail = tail;
    return *this;
}

// Works on the collected entries only. Removing the shared strings also drops their content type
// and relationship, since write() derives both from what is left.
XlsxBuilder &XlsxBuilder::withoutEntry(const QString &name)
{
    m_entries.removeIf([&name](const Entry &entry) { return entry.name == name; });
    return *this;
}

XlsxBuilder &XlsxBuilder::encrypt(const QString &name, const QByteArray &password)
{
    entryNamed(name).password = password;
    return *this;
}

XlsxBuilder &XlsxBuilder::store(const QString &name)
{
    entryNamed(name).stored = true;
    return *this;
}

// Leaves the builder unchanged, so it can be called repeatedly. Returns false if the archive can't
// be opened, an entry can't be added or configured, or the final zip_close fails.
bool XlsxBuilder::write(const QString &path) const
{
    QStringList worksheets;
    bool hasSharedStrings = false;
    for (const Entry &entry : m_entries) {
        if (entry.name.startsWith(worksheetFolder) && entry.name.endsWith(u".xml"))
            worksheets.append(entry.name);
        hasSharedStrings = hasSharedStrings || entry.name == u"xl/sharedStrings.xml";
    }
    QList<Entry> entries;
    const auto package = [&entries](const QString &name, const QByteArray &bytes) {
        Entry part;
        part.name = name;
        part.bytes = bytes;
        entries.append(part);
    };
    package(QStringLiteral("[Content_Types].xml"), contentTypesXml(worksheets, hasSharedStrings));
    package(QStringLiteral("_rels/.rels"), rootRelationshipsXml());
    package(QStringLiteral("xl/workbook.xml"), workbookXml(worksheets));
    package(QStringLiteral("xl/_rels/workbook.xml.rels"), workbookRelationshipsXml(worksheets, hasSharedStrings));
    // A part given by the test wins over the derived one of the same name, which lets a test
    // supply its own workbook.xml, for example.
    entries.removeIf([this](const Entry &generated) {
        return std::any_of(m_entries.cbegin(), m_entries.cend(),
            [&generated](const Entry &given) { return given.name == generated.name; });
    });
    entries += m_entries;

    // Start from no file, so nothing of an earlier archive at this path is carried over.
    QFile::remove(path);
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    bool ok = true;
    for (const Entry &entry : entries) {
        zip_source_t *source = nullptr;
        if (entry.count >= 0) {
            auto *generated = new GeneratedSource;
            generated->head = entry.head;
            generated->unit = entry.unit;
            generated->count = entry.count;
            generated->tail = entry.tail;
            // On failure libzip has not taken the object, so it is deleted here. On success it is
            // freed through ZIP_SOURCE_FREE.
            source = zip_source_function(archive, generatedCallback, generated);
            if (!source)
                delete generated;
        } else {
            // The entries outlive zip_close, so libzip may read the bytes in place.
            source
                = zip_source_buffer(archive, entry.bytes.constData(), static_cast<zip_uint64_t>(entry.bytes.size()), 0);
        }
        if (!source) {
            ok = false;
            break;
        }
        const zip_int64_t index
            = zip_file_add(archive, entry.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        // zip_file_add takes over the source only when it succeeds; after a failure it is still
        // ours to free, which also deletes a GeneratedSource.
        if (index < 0) {
            zip_source_free(source);
            ok = false;
            break;
        }
        const auto at = static_cast<zip_uint64_t>(index);
        // The library call stands before ok in each expression, so it runs even after an earlier
        // failure, and a false ok stays false. Deflate level 1 favours speed over size.
        if (entry.stored)
            ok = zip_set_file_compression(archive, at, ZIP_CM_STORE, 0) == 0 && ok;
        else
            ok = zip_set_file_compression(archive, at, ZIP_CM_DEFLATE, 1) == 0 && ok;
        if (entry.password)
            ok = zip_file_set_encryption(archive, at, ZIP_EM_AES_256, entry.password->constData()) == 0 && ok;
    }
    // Discarding drops the pending changes and frees the sources already added, without writing
    // the archive.
    if (!ok) {
        zip_discard(archive);
        return false;
    }
    return zip_close(archive) == 0;
}

// The HTML escapes for <, >, & and the double quote are also predefined entities in XML, so the
// result fits in text and in quoted attributes.
QByteArray xmlEscaped(const QString &text)
{
    return text.toHtmlEscaped().toUtf8();
}

QByteArray worksheetDocumentXml(const QByteArray &sheetData)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
           "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>"
        + sheetData + "</sheetData></worksheet>";
}

// Both counts are the length of the list, not the number of cells that refer to it. xml:space
// keeps leading and trailing blanks in the texts.
QByteArray sharedStringsDocumentXml(const QStringList &strings)
{
    QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                     "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\""
        + QByteArray::number(strings.size()) + "\" uniqueCount=\"" + QByteArray::number(strings.size()) + "\">";
    for (const QString &text : strings)
        xml += "<si><t xml:space=\"preserve\">" + xmlEscaped(text) + "</t></si>";
    return xml + "</sst>";
}

namespace {

QByteArray referenceAttribute(const QByteArray &reference)
{
    return reference.isEmpty() ? QByteArray() : " r=\"" + reference + "\"";
}

} // namespace

QByteArray sharedStringCell(const QByteArray &reference, int index)
{
    return "<c" + referenceAttribute(reference) + " t=\"s\"><v>" + QByteArray::number(index) + "</v></c>";
}

QByteArray inlineStringCell(const QByteArray &reference, const QString &text)
{
    return "<c" + referenceAttribute(reference) + " t=\"inlineStr\"><is><t>" + xmlEscaped(text) + "</t></is></c>";
}

// The value goes in unescaped and unchecked, so a test controls the exact spelling of the number.
QByteArray numberCell(const QByteArray &reference, const QByteArray &value)
{
    return "<c" + referenceAttribute(reference) + "><v>" + value + "</v></c>";
}

QByteArray booleanCell(const QByteArray &reference, bool value)
{
    return "<c" + referenceAttribute(reference) + " t=\"b\"><v>" + (value ? "1" : "0") + "</v></c>";
}

// A rowNumber of 0 or less leaves out the r attribute.
QByteArray rowXml(const QList<QByteArray> &cells, int rowNumber)
{
    QByteArray xml = rowNumber > 0 ? "<row r=\"" + QByteArray::number(rowNumber) + "\">" : QByteArray("<row>");
    for (const QByteArray &cell : cells)
        xml += cell;
    return xml + "</row>";
}

// The column counts from 0, the row number is used as given. Letters have no zero digit, hence the
// n - 1: column 25 gives Z, and column 26 starts with n = 27, yields A, continues with n = 1 and
// yields A again, so AA.
QByteArray cellReference(int column, int rowNumber)
{
    QByteArray letters;
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        letters.prepend(static_cast<char>('A' + (n - 1) % 26));
    return letters + QByteArray::number(rowNumber);
}

XlsxBuilder planningWorkbook(const QList<QStringList> &rows)
{
    QStringList strings;
    QByteArray sheetData;
    for (int r = 0; r < rows.size(); ++r) {
        QList<QByteArray> cells;
        for (int c = 0; c < rows.at(r).size(); ++c) {
            const QString &text = rows.at(r).at(c);
            // No cell is written for an empty text, but later cells keep their own column: a,
            // empty, b in the first row become A1 and C1.
            if (text.isEmpty())
                continue;
            // Equal texts share one index. Rows (x, y) and (x) give the table x, y, and cell A2
            // refers to index 0 again.
            qsizetype index = strings.indexOf(text);
            if (index < 0) {
                index = strings.size();
                strings.append(text);
            }
            cells.append(sharedStringCell(cellReference(c, r + 1), static_cast<int>(index)));
        }
        sheetData += rowXml(cells, r + 1);
    }
    XlsxBuilder builder;
    builder.sharedStrings(strings).worksheet(QStringLiteral("sheet1.xml"), sheetData);
    return builder;
}

namespace {

// Calls change(bytes, central record offset) for the entry's central directory record.
template<typename Change> bool rewriteArchive(const QString &archivePath, const QString &entryName, Change &&change)
{
    QFile file(archivePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray bytes = file.readAll();
    file.close();
    const QByteArray name = entryName.toUtf8();
    bool changed = false;
    // A central record has 46 fixed bytes before its name. The signature can also occur by chance
    // inside entry data, so a hit counts only if the name matches too.
    for (qsizetype at = bytes.indexOf("PK\x01\x02"); at >= 0 && at + 46 <= bytes.size();
         at = bytes.indexOf("PK\x01\x02", at + 4)) {
        const quint16 nameLength = readLe16(bytes, at + 28);
        if (bytes.mid(at + 46, nameLength) != name)
            continue;
        change(bytes, at);
        changed = true;
    }
    // Without a match the file on disk is left untouched. The changes so far are in memory only,
    // and the whole file is written back.
    if (!changed || !file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(bytes) == bytes.size();
}

} // namespace

bool patchClaimedSize(const QString &archivePath, const QString &entryName, quint32 claimedSize)
{
    return rewriteArchive(archivePath, entryName, [claimedSize](QByteArray &bytes, qsizetype central) {
        // Offset 24 of the central record and offset 22 of the local header hold the uncompressed
        // size; offset 42 of the central record says where the local header starts.
        writeLe32(bytes, central + 24, claimedSize);
        writeLe32(bytes, readLe32(bytes, central + 42) + 22, claimedSize);
    });
}

bool corruptEntryData(const QString &archivePath, const QString &entryName)
{
    return rewriteArchive(archivePath, entryName, [](QByteArray &bytes, qsizetype central) {
        const qsizetype local = readLe32(bytes, central + 42);
        // The data follows the 30 fixed bytes, the name and the extra field of the local header.
        // Its lengths are read from that header because the extra field may differ from the
        // central one.
        const qsizetype data = local + 30 + readLe16(bytes, local + 26) + readLe16(bytes, local + 28);
        // Offset 20 is the compressed size. With data at 154 and 200 compressed bytes, the byte at
        // 254 is changed.
        const qsizetype at = data + readLe32(bytes, central + 20) / 2;
        bytes[at] = static_cast<char>(bytes.at(at) ^ 0x20);
    });
}

} // namespace scenovo::test
