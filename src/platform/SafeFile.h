#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace scenovo {

// Why a file operation failed: the step that failed ("open", "write",
// "flush", "rename", "folder sync") and the system's own text for its error
// number, in the language the system speaks.
struct FileFailure
{
    QString step;
    QString reason;
};

// Writes a temporary file beside `path`, flushes it to the disk, renames it
// over `path` and syncs the folder, so neither a crash, a full disk nor a
// power cut ever leaves half a file. A link is followed: its target is
// replaced. A failure prints one "[KVX]" line naming the file, the step and
// the reason, fills `failure` when given, and returns false; the previous
// file is then untouched.
bool writeFileAtomically(const QString &path, const QByteArray &bytes, FileFailure *failure = nullptr);

// Copies `source` over `destination` the same way, reading until the source
// ends (step "read" when it cannot be opened or read). None on success; prints
// nothing, so the caller says it in its own words.
std::optional<FileFailure> copyFileAtomically(const QString &source, const QString &destination);

// The system's text for an error number (strerror).
QString systemErrorText(int errorNumber);

// What reading a data file found.
struct DataFileRead
{
    enum class Outcome { missing, read, unreadable };
    Outcome outcome = Outcome::missing;
    QByteArray bytes;
};

// Reads a data file whole, only when it is a regular file (after links). A
// pipe, a device, a folder, a broken link or a file that cannot be opened is
// `unreadable` and is neither waited on nor read. Returns at once whatever
// the entry is.
DataFileRead readDataFile(const QString &path);

// Keeps what could not be read under
// "<stem>.unreadable-<UTC yyyyMMdd-HHmmss>[-n].<suffix>" beside `path`, never
// replacing an earlier one, and says so on the console. With `bytes`, a copy
// of them is written and `path` stays; without, the entry at `path` itself
// (file, folder, pipe, or the link, never its target) is renamed. Returns the
// new path, or an empty text when nothing could be kept (one "[KVX]" line
// naming the reason).
QString setAsideUnreadableFile(const QString &path, const std::optional<QByteArray> &bytes);

// A store's data file, read once at start and replaced by every save. What
// was found there but could not be used is set aside before the first write
// would replace it; while that fails, nothing is written, so the user's file
// is never lost.
class DataFile
{
public:
    explicit DataFile(QString path)
        : m_path(std::move(path))
    { }
    const QString &path() const { return m_path; }

    // readDataFile; an unreadable entry is to be moved aside.
    DataFileRead read();
    // The bytes read do not decode: a copy of them is to be kept.
    void keepBeforeReplacing(QByteArray bytes);
    // Sets aside what must be, then writes atomically. False when nothing was
    // written (one "[KVX]" line says why).
    bool write(const QByteArray &bytes, FileFailure *failure = nullptr);

private:
    enum class Pending { nothing, copyOfBytes, entryItself };
    QString m_path;
    Pending m_pending = Pending::nothing;
    QByteArray m_unusedBytes;
};

} // namespace scenovo
