#include "platform/SafeFile.h"

#include "platform/Diagnostics.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace scenovo {

namespace {

// Plain POSIX calls instead of QSaveFile and QFile: only they tell which step
// failed and why (errno), and only they can sync the folder after the rename.

int openRetrying(const char *path, int flags, mode_t mode = 0)
{
    int fd;
    do
        fd = ::open(path, flags | O_CLOEXEC, mode);
    while (fd < 0 && errno == EINTR);
    return fd;
}

bool writeAll(int fd, const QByteArray &bytes)
{
    const char *data = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        left -= n;
    }
    return true;
}

// The file a save replaces: links are followed, so a data file the user
// linked elsewhere keeps living there.
QString resolvedTarget(const QString &path)
{
    QString target = QFileInfo(path).absoluteFilePath();
    for (int depth = 0; depth < 40; ++depth) {
        const QFileInfo info(target);
        if (!info.isSymLink())
            break;
        target = info.symLinkTarget();
    }
    return target;
}

struct Failed
{
    const char *step;
    int error;
};

// Fills the open temporary file; returns the step that failed (errno set), or
// null.
using Fill = std::function<const char *(int fd)>;

// Returns the step that failed, or none.
std::optional<Failed> writeReplacing(const QString &target, const Fill &fill)
{
    const QByteArray finalName = QFile::encodeName(target);
    QByteArray tempName;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tempName = finalName + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        // 0666 under the umask, as a new file made any other way.
        fd = openRetrying(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return Failed {"open", errno};

    struct stat existing;
    if (::stat(finalName.constData(), &existing) == 0 && S_ISREG(existing.st_mode))
        ::fchmod(fd, existing.st_mode & 07777); // best effort: the old file's permissions

    const auto abandon = [&](const char *step) {
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        ::unlink(tempName.constData());
        return Failed {step, error};
    };
    if (const char *step = fill(fd))
        return abandon(step);
    if (::fsync(fd) != 0)
        return abandon("flush");
    const int closed = ::close(fd);
    fd = -1;
    if (closed != 0)
        return abandon("flush");
    if (::rename(tempName.constData(), finalName.constData()) != 0)
        return abandon("rename");

    // Without this the rename itself may not survive a power cut.
    const QByteArray folder = QFile::encodeName(QFileInfo(target).absolutePath());
    const int dirFd = openRetrying(folder.constData(), O_RDONLY | O_DIRECTORY);
    if (dirFd < 0)
        return Failed {"folder sync", errno};
    const int synced = ::fsync(dirFd);
    const int syncError = errno;
    ::close(dirFd);
    // Some file systems cannot sync a folder at all; the file is in place.
    if (synced != 0 && syncError != EINVAL && syncError != ENOTSUP)
        return Failed {"folder sync", syncError};
    return std::nullopt;
}

QString asideName(const QFileInfo &info, const QString &stamp, int n)
{
    QString name = info.completeBaseName() + QStringLiteral(".unreadable-") + stamp;
    if (n > 0)
        name += u'-' + QString::number(n);
    if (!info.suffix().isEmpty())
        name += u'.' + info.suffix();
    return info.absoluteDir().filePath(name);
}

// Writes a copy under a fresh name; EEXIST when the name is taken.
bool writeNewFile(const QByteArray &name, const QByteArray &bytes)
{
    const int fd = openRetrying(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (fd < 0)
        return false;
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(name.constData());
        errno = error;
        return false;
    }
    return ::close(fd) == 0;
}

// Renames without ever replacing what is at `to`; EEXIST when it is taken.
bool renameNew(const QByteArray &from, const QByteArray &to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without the flag: the check and the rename are apart,
    // which is as good as it gets there.
    struct stat taken;
    if (::lstat(to.constData(), &taken) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.constData(), to.constData()) == 0;
}

} // namespace

QString systemErrorText(int errorNumber)
{
    char buffer[256];
    // The GNU form: returns the text, which may or may not be in `buffer`.
    return QString::fromLocal8Bit(::strerror_r(errorNumber, buffer, sizeof buffer));
}

bool writeFileAtomically(const QString &path, const QByteArray &bytes, FileFailure *failure)
{
    const std::optional<Failed> failed
        = writeReplacing(resolvedTarget(path), [&bytes](int fd) { return writeAll(fd, bytes) ? nullptr : "write"; });
    if (!failed)
        return true;
    const FileFailure why {QString::fromLatin1(failed->step), systemErrorText(failed->error)};
    logDiagnostic(QStringLiteral("Cannot write %1: %2 failed: %3").arg(path, why.step, why.reason));
    if (failure)
        *failure = why;
    return false;
}

std::optional<FileFailure> copyFileAtomically(const QString &source, const QString &destination)
{
    const int in = openRetrying(QFile::encodeName(source).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (in < 0)
        return FileFailure {QStringLiteral("read"), systemErrorText(errno)};
    // Read until the source says it is done, not by its reported size, which
    // some files do not know.
    const auto copy = [in](int out) -> const char * {
        QByteArray chunk(1 << 20, Qt::Uninitialized);
        for (;;) {
            const ssize_t n = ::read(in, chunk.data(), size_t(chunk.size()));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return "read";
            if (n == 0)
                return nullptr;
            chunk.truncate(n);
            if (!writeAll(out, chunk))
                return "write";
            chunk.resize(1 << 20);
        }
    };
    const std::optional<Failed> failed = writeReplacing(resolvedTarget(destination), copy);
    ::close(in);
    if (!failed)
        return std::nullopt;
    return FileFailure {QString::fromLatin1(failed->step), systemErrorText(failed->error)};
}

DataFileRead readDataFile(const QString &path)
{
    using Outcome = DataFileRead::Outcome;
    const QByteArray name = QFile::encodeName(path);
    struct stat entry;
    if (::lstat(name.constData(), &entry) != 0)
        return {errno == ENOENT ? Outcome::missing : Outcome::unreadable, {}};
    // Checked before opening too: opening a device or a pipe can wait or act.
    struct stat info;
    if (::stat(name.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return {Outcome::unreadable, {}};
    // O_NONBLOCK: should a pipe take the file's place in between, opening it
    // still returns at once, and the check below refuses it.
    const int fd = openRetrying(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return {Outcome::unreadable, {}};
    DataFileRead result {Outcome::unreadable, {}};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        QByteArray bytes;
        bytes.reserve(static_cast<qsizetype>(info.st_size));
        char chunk[65536];
        for (;;) {
            const ssize_t n = ::read(fd, chunk, sizeof chunk);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                break;
            if (n == 0) {
                result = {Outcome::read, std::move(bytes)};
                break;
            }
            bytes.append(chunk, n);
        }
    }
    ::close(fd);
    return result;
}

QString setAsideUnreadableFile(const QString &path, const std::optional<QByteArray> &bytes)
{
    const QFileInfo info(path);
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QByteArray from = QFile::encodeName(path);
    int error = EEXIST;
    for (int n = 0; n < 1000 && error == EEXIST; ++n) {
        const QString target = asideName(info, stamp, n);
        const QByteArray to = QFile::encodeName(target);
        if (bytes ? writeNewFile(to, *bytes) : renameNew(from, to)) {
            logDiagnostic(bytes ? QStringLiteral("%1 could not be read; its content was kept as %2").arg(path, target)
                                : QStringLiteral("%1 could not be read; it was moved to %2").arg(path, target));
            return target;
        }
        error = errno;
    }
    logDiagnostic(
        QStringLiteral("%1 could not be read and could not be kept aside: %2").arg(path, systemErrorText(error)));
    return {};
}

DataFileRead DataFile::read()
{
    DataFileRead found = readDataFile(m_path);
    if (found.outcome == DataFileRead::Outcome::unreadable)
        m_pending = Pending::entryItself;
    return found;
}

void DataFile::keepBeforeReplacing(QByteArray bytes)
{
    m_pending = Pending::copyOfBytes;
    m_unusedBytes = std::move(bytes);
}

bool DataFile::write(const QByteArray &bytes, FileFailure *failure)
{
    if (m_pending != Pending::nothing) {
        const bool copy = m_pending == Pending::copyOfBytes;
        if (setAsideUnreadableFile(m_path, copy ? std::optional(m_unusedBytes) : std::nullopt).isEmpty())
            return false;
        m_pending = Pending::nothing;
        m_unusedBytes = QByteArray();
    }
    return writeFileAtomically(m_path, bytes, failure);
}

} // namespace scenovo
