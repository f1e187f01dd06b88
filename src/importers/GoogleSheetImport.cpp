/*
 * Downloads a shared Google Sheet as CSV and parses it into a planning. The share link is
 * rewritten into an export address, the answer is gathered piece by piece under a size limit and
 * two timers, and the status and body then decide between a parsed result and an error. Timeouts,
 * oversized bodies and normal ends all meet in the reply's finished handler; only an unusable link
 * bypasses it. Each started job stores its result before it emits finished().
 */
#include "importers/GoogleSheetImport.h"

#include "importers/CSVPlanningReader.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QStringDecoder>

namespace scenovo {

QString description(GoogleSheetImportError error)
{
    switch (error) {
    case GoogleSheetImportError::invalidURL:
        return QStringLiteral("Ce lien ne ressemble pas \u00e0 un lien Google Sheets valide.");
    case GoogleSheetImportError::downloadFailed:
        return QStringLiteral("Impossible de t\u00e9l\u00e9charger la feuille.");
    case GoogleSheetImportError::notAccessible:
        return QStringLiteral("Cette feuille n\u2019est pas accessible. Dans Google Sheets, utilisez Partager \u2192 "
                              "\u00ab Toute personne disposant du lien \u00bb (en lecture), puis recollez le lien.");
    }
    return {};
}

QUrl googleSheetsServiceBase()
{
    return QUrl(QStringLiteral("https://docs.google.com"));
}

std::optional<QUrl> csvExportURL(const QString &shareLink)
{
    return csvExportURL(shareLink, googleSheetsServiceBase());
}

std::optional<QUrl> csvExportURL(const QString &shareLink, const QUrl &serviceBase)
{
    static const QRegularExpression spreadsheetID(
        QStringLiteral("/spreadsheets/d/([a-zA-Z0-9-_]+)"), QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression sheetID(
        QStringLiteral("[#&?]gid=(\\d+)"), QRegularExpression::UseUnicodePropertiesOption);

    const QString link = shareLink.trimmed();
    const QRegularExpressionMatch idMatch = spreadsheetID.match(link);
    if (!idMatch.hasMatch())
        return std::nullopt;
    const QRegularExpressionMatch gidMatch = sheetID.match(link);
    // A link without a gid falls back to 0. One holding /spreadsheets/d/abc_1/edit#gid=42 becomes
    // the path /spreadsheets/d/abc_1/export with the query format=csv&gid=42.
    const QString gid = gidMatch.hasMatch() ? gidMatch.captured(1) : QStringLiteral("0");

    QUrl url = serviceBase;
    url.setPath(QStringLiteral("/spreadsheets/d/") + idMatch.captured(1) + QStringLiteral("/export"));
    url.setQuery(QStringLiteral("format=csv&gid=") + gid);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

GoogleSheetImport::GoogleSheetImport(QObject *parent)
    : GoogleSheetImport(googleSheetsServiceBase(), GoogleSheetDownloadLimits {}, parent)
{ }

GoogleSheetImport::GoogleSheetImport(const QUrl &serviceBase, const GoogleSheetDownloadLimits &limits, QObject *parent)
    : QObject(parent)
    , m_serviceBase(serviceBase)
    , m_limits(limits)
{
    m_idleTimer.setSingleShot(true);
    m_totalTimer.setSingleShot(true);
    connect(&m_idleTimer, &QTimer::timeout, this, &GoogleSheetImport::giveUp);
    connect(&m_totalTimer, &QTimer::timeout, this, &GoogleSheetImport::giveUp);
}

GoogleSheetImport::~GoogleSheetImport()
{
    if (m_reply) {
        // abort() emits finished() at once, so the connections go first; otherwise
        // onReplyFinished() would run on an object being destroyed.
        m_reply->disconnect(this);
        m_reply->abort();
        delete m_reply;
    }
}

void GoogleSheetImport::start(const QString &shareLink)
{
    if (m_running)
        return;
    m_running = true;
    const std::optional<QUrl> url = csvExportURL(shareLink, m_serviceBase);
    if (!url) {
        // Queued so that finished() arrives after start() has returned, as it does for a download.
        // m_running is already set, so a second start() in between is ignored.
        QMetaObject::invokeMethod(
            this, [this] { finish(GoogleSheetImportError::invalidURL); }, Qt::QueuedConnection);
        return;
    }

    QNetworkRequest request(*url);
    // Public sheets answer through a redirect to another host.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    m_reply = m_network.get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &GoogleSheetImport::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &GoogleSheetImport::onReplyFinished);
    // A redirect counts as activity and restarts the idle timer. The total timer is never
    // restarted, so a slow trickle of data still ends.
    connect(m_reply, &QNetworkReply::redirected, this, [this] { m_idleTimer.start(m_limits.idleTimeout); });
    m_idleTimer.start(m_limits.idleTimeout);
    m_totalTimer.start(m_limits.totalTimeout);
}

void GoogleSheetImport::onReadyRead()
{
    if (!m_reply || m_gaveUp)
        return;
    m_idleTimer.start(m_limits.idleTimeout);
    const qint64 room = m_limits.maxBodyBytes - m_body.size();
    // Reading one byte past the room left reveals an oversized body without loading it all. With a
    // limit of 10 and 8 bytes held, room is 2: a chunk of 2 fits, a chunk of 3 gives up.
    const QByteArray chunk = m_reply->read(room + 1);
    if (chunk.size() > room) {
        giveUp();
        return;
    }
    m_body.append(chunk);
}

void GoogleSheetImport::giveUp()
{
    if (!m_reply)
        return;
    // Set before abort(), whose finished() signal runs onReplyFinished() before the call returns
    // and must already see the flag.
    m_gaveUp = true;
    m_reply->abort(); // emits finished(), which ends the job
}

void GoogleSheetImport::onReplyFinished()
{
    if (!m_reply)
        return;
    // Collects bytes that arrived with the end of the reply. This read can itself pass the limit
    // and set m_gaveUp, so the result is worked out only afterwards.
    if (!m_gaveUp)
        onReadyRead();
    GoogleSheetImportResult result = replyResult();
    // The reply is still emitting its signal here, so deleting it directly would destroy the
    // sender in mid-call.
    m_reply->deleteLater();
    m_reply = nullptr;
    finish(std::move(result));
}

GoogleSheetImportResult GoogleSheetImport::replyResult() const
{
    // Comes first because an aborted reply may already carry status 200 with half a body.
    if (m_gaveUp)
        return GoogleSheetImportError::downloadFailed;
    // Qt reports an error answer (404) as a transfer error too: the status
    // decides first, and only a reply without one is a failure. A redirect
    // whose next hop failed keeps the redirect's status.
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const bool redirectFailed = status.toInt() / 100 == 3 && m_reply->error() != QNetworkReply::NoError;
    if (!status.isValid() || redirectFailed)
        return GoogleSheetImportError::downloadFailed;
    if (status.toInt() != 200)
        return GoogleSheetImportError::notAccessible;
    return readBody();
}

GoogleSheetImportResult GoogleSheetImport::readBody() const
{
    // A 200 status arrives before the body, so a transfer cut short is caught by the reply's error
    // instead.
    if (m_body.isEmpty() || m_reply->error() != QNetworkReply::NoError)
        return GoogleSheetImportError::downloadFailed;
    // Stateless makes a character cut off at the end count as an error instead of being kept for a
    // next piece.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() returns a lazy value; storing it as a QString runs the decoding, which hasError()
    // depends on.
    const QString text = decoder.decode(m_body);
    if (decoder.hasError())
        return GoogleSheetImportError::downloadFailed;
    // A sheet not shared by link answers with a sign-in page, not CSV text.
    if (text.contains(QStringLiteral("<html")) || text.contains(QStringLiteral("<!DOCTYPE")))
        return GoogleSheetImportError::notAccessible;
    return parseCSVPlanning(text);
}

void GoogleSheetImport::finish(GoogleSheetImportResult result)
{
    m_idleTimer.stop();
    m_totalTimer.stop();
    m_body.clear();
    // The result is in place and m_running cleared before the signal, so a connected slot finds
    // the job ended.
    m_result = std::move(result);
    m_running = false;
    Q_EMIT finished();
}

} // namespace scenovo
