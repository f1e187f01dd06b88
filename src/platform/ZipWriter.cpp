#include "platform/ZipWriter.h"

#include "platform/SafeFile.h"

#include <QFile>

#include <cerrno>

#include <zip.h>

namespace scenovo {

ZipWriter::ZipWriter(const QString &path)
    : m_path(path)
{
    int error = 0;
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
        zip_discard(m_archive);
        m_archive = nullptr;
    }
}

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
    m_buffers.append(bytes);
    const QByteArray &kept = m_buffers.constLast();
    zip_source_t *source = zip_source_buffer(m_archive, kept.constData(), static_cast<zip_uint64_t>(kept.size()), 0);
    if (!source)
        return fail(name);
    if (zip_file_add(m_archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
        zip_source_free(source);
        return fail(name);
    }
    return true;
}

bool ZipWriter::addFileFromDisk(const QString &name, const QString &sourcePath)
{
    if (!m_archive)
        return false;
    zip_source_t *source = zip_source_file(m_archive, QFile::encodeName(sourcePath).constData(), 0, -1);
    if (!source)
        return fail(name);
    if (zip_file_add(m_archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
        zip_source_free(source);
        return fail(name);
    }
    return true;
}

bool ZipWriter::close()
{
    if (!m_archive)
        return false;
    if (zip_close(m_archive) < 0) {
        fail(m_path);
        zip_discard(m_archive);
        m_archive = nullptr;
        QFile::remove(m_path);
        return false;
    }
    m_archive = nullptr;
    m_buffers.clear();
    return true;
}

} // namespace scenovo
