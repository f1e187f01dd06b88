/*
 * Takes a recap request from rendering to a file, by one of two routes. Saving renders first, then
 * opens a dialog whose chosen path triggers the write; sharing renders, secures a folder, writes
 * there and pops up a menu of actions on the written file. Each step that fails emits one message
 * and ends the route, so later steps can rely on the earlier ones. Dialog and menu are
 * non-blocking: the work continues in signal handlers after the public call has returned.
 */
#include "planning/RecapExporter.h"

#include "platform/SafeFile.h"
#include "store/FestivalStore.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace scenovo {

SharePlatform SharePlatform::system()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (base.isEmpty())
        base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    SharePlatform platform;
    platform.folder = base + QStringLiteral("/scenovo-partage");
    platform.openUrl = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    platform.findMailer = [] { return QStandardPaths::findExecutable(QStringLiteral("xdg-email")); };
    platform.startDetached = [](const QString &program, const QStringList &arguments) {
        return QProcess::startDetached(program, arguments);
    };
    return platform;
}

QString preparePrivateFolder(const QString &path)
{
    // absolutePath() is the parent: mkpath creates only the folders above, so that the last one
    // can be created by mkdir with its own mode.
    const QFileInfo info(path);
    // mkpath gives only true or false, so EACCES stands for whatever reason it had.
    if (!QDir().mkpath(info.absolutePath()))
        return systemErrorText(EACCES);
    const QByteArray name = QFile::encodeName(info.absoluteFilePath());
    // EEXIST is the normal case from the second share on; the checks below decide whether the
    // existing entry is acceptable.
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return systemErrorText(errno);
    struct stat entry;
    // lstat describes a link itself instead of its target, so a link to a folder fails the S_ISDIR
    // test too.
    if (::lstat(name.constData(), &entry) != 0)
        return systemErrorText(errno);
    // Someone else's folder, or a link planted under the name, would let them read the recap.
    if (!S_ISDIR(entry.st_mode))
        return systemErrorText(ENOTDIR);
    if (entry.st_uid != ::geteuid())
        return systemErrorText(EPERM);
    // The mask keeps the setuid, setgid and sticky bits in the comparison: 0755 and 02700 both
    // differ from 0700 and lead to a chmod. This also restores owner bits that the umask took away
    // in mkdir.
    if ((entry.st_mode & 07777) != 0700 && ::chmod(name.constData(), 0700) != 0)
        return systemErrorText(errno);
    return {};
}

// The window is also the QObject parent, so it deletes the exporter with itself. The store is held
// by reference and must outlive the exporter.
RecapExporter::RecapExporter(FestivalStore &store, QWidget *window, RecapRenderer renderer, SharePlatform platform)
    : QObject(window)
    , m_store(store)
    , m_window(window)
    , m_renderer(std::move(renderer))
    , m_platform(std::move(platform))
{ }

// The profile is read from the store at this moment, while the artists come from the request. An
// empty result means the user has already been told why, so callers just return.
std::optional<QByteArray> RecapExporter::render(const RecapRequest &request)
{
    const PDFExportResult result = m_renderer(m_store.currentProject().profile, request.artists);
    if (!result.ok()) {
        Q_EMIT message(result.errorDescription());
        return std::nullopt;
    }
    return result.bytes();
}

void RecapExporter::savePDFWithPanel(const RecapRequest &request)
{
    const std::optional<QByteArray> bytes = render(request);
    if (!bytes)
        return;
    // The dialog is made only once the bytes exist, so a failed rendering never asks for a path.
    // The handler holds its own copy of them, and changes made to the festival while the dialog is
    // open do not reach the file.
    QFileDialog *panel = makeRecapSavePanel(m_window, request.fileName);
    // Cancelling drops the bytes with the panel and says nothing.
    connect(panel, &QFileDialog::fileSelected, this,
        [this, pdf = *bytes](const QString &path) { writeSavedPDF(path, pdf); });
    // open() returns at once, so the signal below goes out while the user is still choosing.
    panel->open();
    Q_EMIT savePanelShown(panel);
}

void RecapExporter::writeSavedPDF(const QString &path, const QByteArray &bytes)
{
    if (path.isEmpty())
        return;
    const QString failure = writeRecapFile(path, bytes);
    Q_EMIT message(failure.isEmpty() ? tr("PDF export\u00e9 avec succ\u00e8s.") : failure);
}

void RecapExporter::sharePDF(const RecapRequest &request)
{
    const std::optional<QByteArray> bytes = render(request);
    if (!bytes)
        return;
    const QString folderFailure = preparePrivateFolder(m_platform.folder);
    if (!folderFailure.isEmpty()) {
        Q_EMIT message(description(PDFExportError::writeFailed) + QLatin1Char('\n') + folderFailure);
        return;
    }
    // The path depends on the file name alone, so sharing the same recap again targets the same
    // file.
    const QString path = QDir(m_platform.folder).filePath(request.fileName);
    const QString failure = writeRecapFile(path, *bytes);
    if (!failure.isEmpty()) {
        Q_EMIT message(failure);
        return;
    }
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    showShareMenu(path);
}

void RecapExporter::showShareMenu(const QString &path)
{
    // Shown over the window that asked; without one there is nowhere to show it.
    if (!m_window)
        return;
    auto *menu = new QMenu(m_window);
    menu->setObjectName(QStringLiteral("shareMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The handlers capture copies of the platform and the path, so they use the values of this
    // share.
    const SharePlatform platform = m_platform;
    QAction *open = menu->addAction(tr("Ouvrir le PDF"));
    open->setObjectName(QStringLiteral("shareOpenAction"));
    connect(open, &QAction::triggered, this, [platform, path] { platform.openUrl(QUrl::fromLocalFile(path)); });
    QAction *folder = menu->addAction(tr("Afficher dans le dossier"));
    folder->setObjectName(QStringLiteral("shareFolderAction"));
    connect(folder, &QAction::triggered, this,
        [platform, path] { platform.openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath())); });
    // Both an unset function and an empty path leave the mail entry out; the other two entries
    // remain.
    const QString mailer = m_platform.findMailer ? m_platform.findMailer() : QString();
    if (!mailer.isEmpty()) {
        QAction *mail = menu->addAction(tr("Joindre \u00e0 un e-mail\u2026"));
        mail->setObjectName(QStringLiteral("shareMailAction"));
        connect(mail, &QAction::triggered, this, [platform, mailer, path] {
            platform.startDetached(mailer, {QStringLiteral("--attach"), path});
        });
    }
    // popup() does not wait for a choice. The menu opens at the middle of the window's top edge:
    // for a width of 1080, at x = 540, y = 0 in window coordinates.
    menu->popup(m_window->mapToGlobal(QPoint(m_window->width() / 2, 0)));
    Q_EMIT shareMenuShown(menu);
}

} // namespace scenovo
