#pragma once

#include "importers/PlanningRowMapper.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <optional>

class QNetworkReply;

namespace scenovo {

enum class GoogleSheetImportError { invalidURL, downloadFailed, notAccessible };

QString description(GoogleSheetImportError error);

// Fails with a GoogleSheetImportError, or with the CSV reader's error unchanged.
using GoogleSheetImportResult = ImportResult<GoogleSheetImportError, CSVImportError>;

// The spreadsheet service the export addresses point at.
QUrl googleSheetsServiceBase();

// The CSV export address of a share link ("…/spreadsheets/d/<id>/…#gid=<n>"),
// or nothing when the link names no spreadsheet.
std::optional<QUrl> csvExportURL(const QString &shareLink);
std::optional<QUrl> csvExportURL(const QString &shareLink, const QUrl &serviceBase);

// A download that stalls or never ends, or a body that would not fit a
// planning, is given up as a failed download.
struct GoogleSheetDownloadLimits
{
    std::chrono::milliseconds idleTimeout {30000};
    std::chrono::milliseconds totalTimeout {120000};
    qint64 maxBodyBytes = qint64(32) * 1024 * 1024;
};

// One sheet download and its reading, on the main thread's event loop.
// Destroying the job aborts the download; finished() is then never emitted.
class GoogleSheetImport : public QObject
{
    Q_OBJECT

public:
    explicit GoogleSheetImport(QObject *parent = nullptr);
    // Tests point the job at a local server and shorten its limits.
    GoogleSheetImport(const QUrl &serviceBase, const GoogleSheetDownloadLimits &limits, QObject *parent = nullptr);
    ~GoogleSheetImport() override;

    // Starts once; the link is trimmed here. finished() follows even for a
    // link that names no sheet, never before start() returns.
    void start(const QString &shareLink);
    bool isRunning() const { return m_running; }
    // Valid once finished() has been emitted.
    const GoogleSheetImportResult &result() const { return m_result; }

Q_SIGNALS:
    void finished();

private:
    void onReadyRead();
    void onReplyFinished();
    void giveUp();
    void finish(GoogleSheetImportResult result);
    GoogleSheetImportResult replyResult() const;
    GoogleSheetImportResult readBody() const;

    QUrl m_serviceBase;
    GoogleSheetDownloadLimits m_limits;
    QNetworkAccessManager m_network;
    QPointer<QNetworkReply> m_reply;
    QTimer m_idleTimer;
    QTimer m_totalTimer;
    QByteArray m_body;
    bool m_gaveUp = false;
    bool m_running = false;
    GoogleSheetImportResult m_result = GoogleSheetImportError::downloadFailed;
};

} // namespace scenovo
