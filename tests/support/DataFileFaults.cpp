/*
 * Sets up and checks the trouble a data file can meet: it diverts file descriptor 2 into a
 * temporary file, puts awkward entries where a file is expected, and ends a program that hangs.
 * makeHostileEntry and isTheHostileEntry are a pair, called with the same kind before and after
 * the code under test. The capture and the hang guard work by scope and end in their destructors.
 */
#include "support/DataFileFaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace scenovo::test {

ConsoleCapture::ConsoleCapture()
{
    if (!m_file.open())
        return;
    // Flushed first, so that text already buffered goes to the old console and not into the
    // capture.
    std::fflush(stderr);
    m_saved = ::dup(2);
    ::dup2(m_file.handle(), 2);
}

ConsoleCapture::~ConsoleCapture()
{
    restore();
}

QStringList ConsoleCapture::kvxLines()
{
    restore();
    m_file.seek(0);
    QStringList lines;
    for (const QByteArray &line : m_file.readAll().split('\n')) {
        if (line.startsWith("[KVX] "))
            lines << QString::fromUtf8(line);
    }
    return lines;
}

void ConsoleCapture::restore()
{
    if (m_saved < 0)
        return;
    std::fflush(stderr);
    ::dup2(m_saved, 2);
    ::close(m_saved);
    // Marks the descriptor as given back. The destructor also calls restore() after kvxLines(),
    // and must not close a number that may belong to another file by then.
    m_saved = -1;
}

namespace {

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

bool makeHostileEntry(const QString &path, HostileEntry entry)
{
    const QByteArray name = QFile::encodeName(path);
    switch (entry) {
    case HostileEntry::namedPipe:
        return ::mkfifo(name.constData(), 0600) == 0;
    case HostileEntry::linkToDevice:
        return ::symlink("/dev/zero", name.constData()) == 0;
    case HostileEntry::folder:
        return QDir().mkpath(path) && writeBytes(QDir(path).filePath(QLatin1String(kInsideFolderName)), "kept");
    case HostileEntry::brokenLink:
        return ::symlink("nowhere-to-be-found.json", name.constData()) == 0;
    case HostileEntry::noPermission: {
        if (!writeBytes(path, kHostileBytes) || ::chmod(name.constData(), 0) != 0)
            return false;
        QFile probe(path);
        return !probe.open(QIODevice::ReadOnly);
    }
    }
    return false;
}

bool isTheHostileEntry(const QString &aside, HostileEntry entry)
{
    const QFileInfo info(aside);
    struct stat st;
    // lstat describes the entry itself: a link is not followed, and a pipe is not opened, which
    // could block.
    if (::lstat(QFile::encodeName(aside).constData(), &st) != 0)
        return false;
    switch (entry) {
    case HostileEntry::namedPipe:
        return S_ISFIFO(st.st_mode);
    case HostileEntry::linkToDevice:
        return info.isSymLink() && info.symLinkTarget() == QLatin1String("/dev/zero");
    case HostileEntry::folder:
        return info.isDir() && readBytes(QDir(aside).filePath(QLatin1String(kInsideFolderName))) == "kept";
    case HostileEntry::brokenLink:
        return S_ISLNK(st.st_mode) && !info.exists();
    // Reading the bytes back needs the mode opened up first, so the file no longer has mode 000
    // after this check.
    case HostileEntry::noPermission: {
        ::chmod(QFile::encodeName(aside).constData(), 0600);
        return S_ISREG(st.st_mode) && readBytes(aside) == kHostileBytes;
    }
    }
    return false;
}

// The thread starts in the initializer list and uses the other members at once, so m_thread must
// stay the last one declared.
HangGuard::HangGuard(const char *what, int seconds)
    : m_thread([this, what, seconds] {
        std::unique_lock lock(m_mutex);
        // The predicate also covers a scope that ends before this wait begins, and wake-ups
        // without a notification.
        if (!m_done.wait_for(lock, std::chrono::seconds(seconds), [this] { return m_finished; })) {
            std::fprintf(stderr, "HangGuard: %s did not return within %d s\n", what, seconds);
            std::fflush(stderr);
            // _Exit runs no destructors or exit handlers, which might themselves wait on the stuck
            // call.
            std::_Exit(3);
        }
    })
{ }

HangGuard::~HangGuard()
{
    {
        std::lock_guard lock(m_mutex);
        m_finished = true;
    }
    m_done.notify_one();
    m_thread.join();
}

} // namespace scenovo::test
