/*
 * Queues entries in a libzip archive and writes them all in close(). The add methods only register
 * sources: addFile keeps the bytes in m_buffers, while addFileFromDisk registers a callback that
 * opens and reads the file when libzip asks. That callback also counts bytes, reports progress and
 * can cancel the write. Once m_archive is null, after a failed open or any close(), the add
 * methods and close() return false.
 */
#include "platform/ZipWriter.h"

#include "platform/SafeFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <zip.h>

namespace scenovo {

ZipWriter::ZipWriter(const QString &path)
    : m_path(path)
{
    int error = 0;
    // Cleared so that a value left by some earlier call can't be taken for the cause of this
    // failure.
    errno = 0;
    m_archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!m_archive) {
        const int systemError = errno;
        zip_error_t ze;
        zip_error_init_with_code(&ze, error);
        m_error = QString::fromUtf8(zip_error_strerror(&ze));
        // zip_open keeps only its own code; the failed call left errno.
        if (zip_error_system_type(&ze) == ZIP_ET_SYS && systemError != 0)
            m_systemReason = systemErrorText(systemError);
        zip_error_fini(&ze);
    }
}

ZipWriter::~ZipWriter()
{
    if (m_archive) {
        // Drops the queued entries without writing them. This runs before the members are
        // destroyed, so m_buffers outlives the sources that point into it.
        zip_discard(m_archive);
        m_archive = nullptr;
    }
}

// Needs a live m_archive, because the error is read from it. It returns false so that callers can
// report and leave in one statement.
bool ZipWriter::fail(const QString &what)
{
    m_error = what + QStringLiteral(": ") + QString::fromUtf8(zip_strerror(m_archive));
    zip_error_t *error = zip_get_error(m_archive);
    if (zip_error_system_type(error) == ZIP_ET_SYS && zip_error_code_system(error) != 0)
        m_systemReason = systemErrorText(zip_error_code_system(error));
    return false;
}

bool ZipWriter::addDirectory(const QString &name)
{
    if (!m_archive)
        return false;
    if (zip_dir_add(m_archive, name.toUtf8().constData(), ZIP_FL_ENC_UTF_8) < 0)
        return fail(name);
    return true;
}

bool ZipWriter::addFile(const QString &name, const QByteArray &bytes)
{
    if (!m_archive)
        return false;
    // The list shares the caller's bytes. When it grows, the array handles move but the byte data
    // stays put, so the pointer given to libzip remains valid. The final 0 in zip_source_buffer
    // tells libzip not to free that data.
    m_buffers.append(bytes);
    const QByteArray &kept = m_buffers.constLast();
    zip_source_t *source = zip_source_buffer(m_archive, kept.constData(), static_cast<zip_uint64_t>(kept.size()), 0);
    if (!source)
        return fail(name);
    // libzip takes over the source only on success, so the failure branch must free it. The
    // overwrite flag makes a repeated name replace the earlier entry.
    if (zip_file_add(m_archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
        zip_source_free(source);
        return fail(name);
    }
    return true;
}

// A file read with plain read(2) as libzip asks for it, so every chunk counts
// towards the progress and can stop the write, even inside one large file.
struct ZipWriter::DiskSource
{
    ZipWriter *writer = nullptr;
    QByteArray path;
    // Size and time are taken when the file is added and are what the stat command reports later.
    zip_uint64_t size = 0;
    time_t mtime = 0;
    // -1 means not open; the close and free commands test for it.
    int fd = -1;
    zip_error_t error;
};

// libzip drives a source through this one function. Failing commands store their cause in
// source->error and return -1, and libzip then fetches the cause with ZIP_SOURCE_ERROR.
qint64 ZipWriter::diskSourceCommand(void *state, void *data, quint64 length, int command)
{
    auto *source = static_cast<DiskSource *>(state);
    switch (static_cast<zip_source_cmd_t>(command)) {
    case ZIP_SOURCE_OPEN: {
        // Non-blocking: should a pipe have taken the file's place since it
        // was added, opening it must not wait for a writer.
        source->fd = ::open(source->path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (source->fd < 0) {
            zip_error_set(&source->error, ZIP_ER_OPEN, errno);
            return -1;
        }
        struct stat st;
        if (::fstat(source->fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            zip_error_set(&source->error, ZIP_ER_OPEN, S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
            ::close(source->fd);
            // Reset because ZIP_SOURCE_FREE closes any descriptor that is not negative; a stale
            // number could by then belong to another file.
            source->fd = -1;
            return -1;
        }
        return 0;
    }
    case ZIP_SOURCE_READ: {
        ssize_t n;
        do
            n = ::read(source->fd, data, length);
        while (n < 0 && errno == EINTR);
        // A result of 0 is the end of the file and is passed on to libzip as such.
        if (n < 0) {
            zip_error_set(&source->error, ZIP_ER_READ, errno);
            return -1;
        }
        ZipWriter &writer = *source->writer;
        // The count runs across all files from disk: files of 100 and 300 bytes give a total of
        // 400 before the first read. The read that returns 0 also calls the progress function,
        // with an unchanged count.
        writer.m_diskBytesDone += n;
        if (writer.m_progress && writer.m_progress(writer.m_diskBytesDone, writer.m_diskBytesTotal)) {
            // Lets the caller of close() tell a requested stop from a read error, since both make
            // close() return false.
            writer.m_cancelled = true;
            zip_error_set(&source->error, ZIP_ER_CANCELLED, 0);
            return -1;
        }
        return n;
    }
    case ZIP_SOURCE_CLOSE:
        if (source->fd >= 0)
            ::close(source->fd);
        source->fd = -1;
        return 0;
    case ZIP_SOURCE_STAT: {
        if (length < sizeof(zip_stat_t)) {
            zip_error_set(&source->error, ZIP_ER_INVAL, 0);
            return -1;
        }
        auto *st = static_cast<zip_stat_t *>(data);
        zip_stat_init(st);
        st->size = source->size;
        st->mtime = source->mtime;
        // libzip ignores fields whose bit is not set in valid.
        st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        // Hands over both the libzip code and the errno, which is how a failed open or read
        // reaches systemReason() through fail().
        return zip_error_to_data(&source->error, data, length);
    // The last command for a source: the state is deleted here and must not be used afterwards.
    case ZIP_SOURCE_FREE:
        if (source->fd >= 0)
            ::close(source->fd);
        zip_error_fini(&source->error);
        delete source;
        return 0;
    // No seek command is listed, so libzip treats the source as readable only from start to end.
    // The -1 ends the argument list.
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(
            ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default:
        zip_error_set(&source->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

bool ZipWriter::addFileFromDisk(const QString &name, const QString &sourcePath, Method method)
{
    if (!m_archive)
        return false;
    const QByteArray path = QFile::encodeName(sourcePath);
    struct stat st;
    int error = 0;
    if (::stat(path.constData(), &st) != 0)
        error = errno;
    else if (!S_ISREG(st.st_mode))
        error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    // The cause came from stat and not from libzip, so fail() would read the wrong error.
    if (error != 0) {
        m_error = name + QStringLiteral(": ") + systemErrorText(error);
        m_systemReason = systemErrorText(error);
        return false;
    }
    auto *state = new DiskSource;
    state->writer = this;
    state->path = path;
    state->size = static_cast<zip_uint64_t>(st.st_size);
    state->mtime = st.st_mtime;
    zip_error_init(&state->error);
    zip_source_t *source = zip_source_function(
        m_archive,
        [](void *userdata, void *data, zip_uint64_t length, zip_source_cmd_t command) -> zip_int64_t {
            return diskSourceCommand(userdata, data, length, command);
        },
        state);
    // Without a source libzip never took over the state, so it is released by hand. Further down,
    // zip_source_free does this through ZIP_SOURCE_FREE, and a delete there would be a second one.
    if (!source) {
        zip_error_fini(&state->error);
        delete state;
        return fail(name);
    }
    const zip_int64_t index
        = zip_file_add(m_archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
        zip_source_free(source);
        return fail(name);
    }
    if (method == Method::store
        && zip_set_file_compression(m_archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0) < 0)
        return fail(name);
    m_diskBytesTotal += st.st_size;
    return true;
}

bool ZipWriter::close()
{
    if (!m_archive)
        return false;
    if (zip_close(m_archive) < 0) {
        // Must come before the discard, which frees the archive that fail() reads. A failed
        // zip_close leaves the archive allocated, so the discard is still needed.
        fail(m_path);
        zip_discard(m_archive);
        m_archive = nullptr;
        QFile::remove(m_path);
        return false;
    }
    // A successful zip_close has freed the archive; null keeps the destructor from discarding it
    // again. The buffers may go only now, as libzip read them during the close.
    m_archive = nullptr;
    m_buffers.clear();
    return true;
}

} // namespace scenovo
