#pragma once

#include "planning/RecapExport.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

class QFileDialog;
class QMenu;
class QWidget;

namespace scenovo {

class FestivalStore;

// What sharing needs of the desktop, so tests can stand in for it.
struct SharePlatform
{
    // Where shared recaps are written: a folder only this user can enter.
    QString folder;
    std::function<bool(const QUrl &)> openUrl;
    // The mail helper's path, empty when there is none.
    std::function<QString()> findMailer;
    std::function<bool(const QString &program, const QStringList &arguments)> startDetached;

    // The desktop's own: the runtime folder (else the cache folder) +
    // "/scenovo-partage", QDesktopServices and xdg-email.
    static SharePlatform system();
};

// The planning window's recap exports: render, then save through a panel or
// share from a private folder. Outcomes go out through `message`, for the
// window's alert; cancelling says nothing.
class RecapExporter : public QObject
{
    Q_OBJECT

public:
    RecapExporter(FestivalStore &store, QWidget *window, RecapRenderer renderer = defaultRecapRenderer(),
        SharePlatform platform = SharePlatform::system());

    void savePDFWithPanel(const RecapRequest &request);
    void sharePDF(const RecapRequest &request);

Q_SIGNALS:
    void message(const QString &text);
    void savePanelShown(QWidget *panel);
    void shareMenuShown(QWidget *menu);

private:
    std::optional<QByteArray> render(const RecapRequest &request);
    void writeSavedPDF(const QString &path, const QByteArray &bytes);
    void showShareMenu(const QString &path);

    FestivalStore &m_store;
    QPointer<QWidget> m_window;
    RecapRenderer m_renderer;
    SharePlatform m_platform;
};

// Makes `path` a folder that only this user can enter (0700), refusing a link,
// a file or another user's folder there. Empty on success, else the system's reason.
QString preparePrivateFolder(const QString &path);

} // namespace scenovo
