#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

struct zip;

namespace scenovo {

// Writes a ZIP archive with UTF-8 entry names. Entries are added in order;
// nothing is final until close() returns true. A writer destroyed without a
// successful close() removes what it started.
class ZipWriter
{
public:
    explicit ZipWriter(const QString &path);
    ~ZipWriter();
    ZipWriter(const ZipWriter &) = delete;
    ZipWriter &operator=(const ZipWriter &) = delete;

    bool isOpen() const { return m_archive != nullptr; }
    // A folder entry; name without a trailing "/".
    bool addDirectory(const QString &name);
    bool addFile(const QString &name, const QByteArray &bytes);
    // The file is read when the archive is closed.
    bool addFileFromDisk(const QString &name, const QString &sourcePath);
    bool close();
    QString errorString() const { return m_error; }
    // The system's text for the failure's cause (errno), or "" when the
    // failure came from no system call.
    QString systemReason() const { return m_systemReason; }

private:
    bool fail(const QString &what);

    QString m_path;
    zip *m_archive = nullptr;
    QList<QByteArray> m_buffers; // libzip reads buffers at close time
    QString m_error;
    QString m_systemReason;
};

} // namespace scenovo
