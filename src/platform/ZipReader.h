#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

struct zip;

namespace scenovo {

// Reads entries of a ZIP archive straight into memory; nothing is extracted
// to disk, so hostile entry names never become paths. Every read is bounded
// by the caller: the sizes an archive claims are never trusted.
class ZipReader
{
public:
    enum class ReadStatus {
        ok,
        missingEntry,
        encrypted,
        tooLarge,
        // Unsupported compression, inflate or checksum error, short read.
        damaged,
    };

    explicit ZipReader(const QString &path);
    ~ZipReader();
    ZipReader(const ZipReader &) = delete;
    ZipReader &operator=(const ZipReader &) = delete;

    // False when the file is missing, unreadable or not a ZIP archive.
    bool isOpen() const { return m_archive != nullptr; }

    // File entries in archive order (folder entries, ending in "/", are left out).
    QStringList fileNames() const { return m_fileNames; }
    bool contains(const QString &name) const { return m_indexByName.contains(name); }

    // The whole uncompressed entry; more than maxBytes fails with tooLarge.
    ReadStatus read(const QString &name, qint64 maxBytes, QByteArray *bytes) const;

    // Hands the uncompressed entry over chunk by chunk, so a large entry
    // needs no buffer of its own size. A chunk is valid only during the call.
    // The checksum is verified only at the end: a caller must not commit to
    // what it read until this returns ok.
    ReadStatus stream(
        const QString &name, qint64 maxBytes, const std::function<void(QByteArrayView chunk)> &consume) const;

private:
    zip *m_archive = nullptr;
    QStringList m_fileNames;
    QHash<QString, qint64> m_indexByName;
};

} // namespace scenovo
