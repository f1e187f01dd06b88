#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

struct zip;

namespace scenovo {

// Writes a ZIP archive with UTF-8 entry names. Entries are added in order;
// nothing is final until close() returns true. A writer destroyed without a
// successful close() removes what it started.
class ZipWriter
{
public:
    enum class Method { deflate, store };
    // Called while close() writes, on its thread: bytes of files from disk
    // read so far and their total. Returning true stops the write; close()
    // then fails with wasCancelled() set and leaves no file.
    using Progress = std::function<bool(qint64 done, qint64 total)>;

    explicit ZipWriter(const QString &path);
    ~ZipWriter();
    ZipWriter(const ZipWriter &) = delete;
    ZipWriter &operator=(const ZipWriter &) = delete;

    bool isOpen() const { return m_archive != nullptr; }
    // A folder entry; name without a trailing "/".
    bool addDirectory(const QString &name);
    bool addFile(const QString &name, const QByteArray &bytes);
    // The file is read when the archive is closed; only a regular file is
    // read. `store` keeps bytes that are already compressed as they are.
    bool addFileFromDisk(const QString &name, const QString &sourcePath, Method method = Method::deflate);
    void setProgress(Progress progress) { m_progress = std::move(progress); }
    bool close();
    bool wasCancelled() const { return m_cancelled; }
    QString errorString() const { return m_error; }
    // The system's text for the failure's cause (errno), or "" when the
    // failure came from no system call.
    QString systemReason() const { return m_systemReason; }

private:
    struct DiskSource;
    static qint64 diskSourceCommand(void *state, void *data, quint64 length, int command);
    bool fail(const QString &what);

    QString m_path;
    zip *m_archive = nullptr;
    QList<QByteArray> m_buffers; // libzip reads buffers at close time
    QString m_error;
    QString m_systemReason;
    Progress m_progress;
    qint64 m_diskBytesDone = 0;
    qint64 m_diskBytesTotal = 0;
    bool m_cancelled = false;
};

} // namespace scenovo
