#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryFile>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace scenovo::test {

// What the code under test prints on the console (file descriptor 2) while
// the object lives.
class ConsoleCapture
{
public:
    ConsoleCapture();
    ~ConsoleCapture();
    ConsoleCapture(const ConsoleCapture &) = delete;
    ConsoleCapture &operator=(const ConsoleCapture &) = delete;
    // Stops capturing and returns the "[KVX] " lines.
    QStringList kvxLines();

private:
    void restore();
    QTemporaryFile m_file;
    int m_saved = -1;
};

// What can take a data file's place when a data folder goes wrong.
enum class HostileEntry {
    namedPipe,
    linkToDevice, // a link to /dev/zero: endless bytes
    folder,
    brokenLink,
    noPermission, // a mode-000 file: root can still open it
};

struct HostileCase
{
    const char *name;
    HostileEntry entry;
};

// Every kind, for table-driven tests.
inline constexpr HostileCase kHostileCases[] = {
    {"named pipe", HostileEntry::namedPipe},
    {"link to a device", HostileEntry::linkToDevice},
    {"folder", HostileEntry::folder},
    {"broken link", HostileEntry::brokenLink},
    {"mode 000 file", HostileEntry::noPermission},
};

// The bytes a noPermission file holds, and the file a folder holds.
inline constexpr char kHostileBytes[] = "the user's own bytes";
inline constexpr char kInsideFolderName[] = "inside.txt";

// Makes the entry at `path`. False when this user cannot be kept out of it
// (root and a mode-000 file): the case is then to be skipped.
bool makeHostileEntry(const QString &path, HostileEntry entry);

// Whether `aside` is the very entry that was made (a pipe still a pipe, a link
// still a link to the same target, a folder with its file, the same bytes).
bool isTheHostileEntry(const QString &aside, HostileEntry entry);

// Ends the test program with a message when the scope lasts longer than
// `seconds`: a call that waits forever fails instead of hanging the run.
class HangGuard
{
public:
    explicit HangGuard(const char *what, int seconds = 30);
    ~HangGuard();
    HangGuard(const HangGuard &) = delete;
    HangGuard &operator=(const HangGuard &) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_done;
    bool m_finished = false;
    std::thread m_thread;
};

} // namespace scenovo::test
