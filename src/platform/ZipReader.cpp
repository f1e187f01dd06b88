/*
 * Indexes the names of a ZIP archive once, then inflates single entries on request. The
 * constructor fills the name list and the name-to-index table, which later calls only read. read()
 * is stream() with a consumer that gathers the chunks, so both share the same checks and the same
 * bound. If the archive can't be opened, the table stays empty and reads return missingEntry.
 */
#include "platform/ZipReader.h"

#include <QFile>

#include <zip.h>

#include <algorithm>
#include <array>
#include <memory>

namespace scenovo {

namespace {

constexpr qint64 chunkBytes = 64 * 1024;

// Lets unique_ptr close the entry on every way out of stream(), even if the consumer throws.
struct FileCloser
{
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};
using OpenedEntry = std::unique_ptr<zip_file_t, FileCloser>;

} // namespace

ZipReader::ZipReader(const QString &path)
{
    int error = 0;
    m_archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!m_archive)
        return;
    const zip_int64_t count = zip_get_num_entries(m_archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        // With this flag libzip detects the stored name's encoding and returns UTF-8, which
        // fromUtf8 below relies on.
        const char *raw = zip_get_name(m_archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS);
        if (!raw)
            continue;
        const QString name = QString::fromUtf8(raw);
        if (name.isEmpty() || name.endsWith(u'/'))
            continue;
        // A repeated name keeps the later entry, as an overwriting extraction would.
        if (!m_indexByName.contains(name))
            m_fileNames.append(name);
        // Entries "a", "b", "a" give the names "a", "b", with "a" pointing to index 2.
        m_indexByName.insert(name, i);
    }
}

ZipReader::~ZipReader()
{
    if (m_archive)
        zip_discard(m_archive);
}

ZipReader::ReadStatus ZipReader::stream(
    const QString &name, qint64 maxBytes, const std::function<void(QByteArrayView chunk)> &consume) const
{
    const auto found = m_indexByName.constFind(name);
    if (!m_archive || found == m_indexByName.cend())
        return ReadStatus::missingEntry;
    const auto index = static_cast<zip_uint64_t>(*found);

    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(m_archive, index, 0, &stat) != 0)
        return ReadStatus::damaged;
    // The valid bits say which fields libzip filled in, so each field is tested only together with
    // its bit.
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
        return ReadStatus::encrypted;
    // An honest claim over the bound fails early; a lying one is caught while reading.
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size > static_cast<zip_uint64_t>(maxBytes))
        return ReadStatus::tooLarge;

    OpenedEntry entry(zip_fopen_index(m_archive, index, 0));
    if (!entry) {
        // The code is fetched before the clear, as the error lives in the archive object that all
        // reads share.
        const int code = zip_error_code_zip(zip_get_error(m_archive));
        zip_error_clear(m_archive);
        if (code == ZIP_ER_NOPASSWD || code == ZIP_ER_WRONGPASSWD || code == ZIP_ER_ENCRNOTSUPP)
            return ReadStatus::encrypted;
        return ReadStatus::damaged;
    }

    std::array<char, chunkBytes> buffer;
    qint64 total = 0;
    // With maxBytes 10 the first request is for 11 bytes. An entry of 10 bytes then needs a second
    // request, for 1 byte, which returns 0 and ends the loop; an entry of 11 bytes exceeds the
    // bound. Reading on to that 0 also lets libzip check the checksum.
    for (;;) {
        // Never ask for more than one byte past the bound.
        const qint64 wanted = std::min<qint64>(chunkBytes, maxBytes - total + 1);
        const zip_int64_t got = zip_fread(entry.get(), buffer.data(), static_cast<zip_uint64_t>(wanted));
        if (got < 0)
            return ReadStatus::damaged;
        if (got == 0)
            break;
        total += got;
        // The chunk that crosses the bound is not handed over, though earlier chunks already were.
        if (total > maxBytes)
            return ReadStatus::tooLarge;
        consume(QByteArrayView(buffer.data(), static_cast<qsizetype>(got)));
    }
    return ReadStatus::ok;
}

ZipReader::ReadStatus ZipReader::read(const QString &name, qint64 maxBytes, QByteArray *bytes) const
{
    QByteArray gathered;
    const ReadStatus status = stream(name, maxBytes, [&gathered](QByteArrayView chunk) { gathered.append(chunk); });
    // On failure the caller's array keeps its old content. A null pointer is allowed and merely
    // tests that the entry can be read.
    if (status == ReadStatus::ok && bytes)
        *bytes = std::move(gathered);
    return status;
}

} // namespace scenovo
