/*
 * Captures one of the application's own windows and streams it as video through the bridge.
 * Starting checks the name and the window, opens the library and a sender, sends a first frame,
 * and only then creates the pacer that keeps the stream going. From there a single-shot timer asks
 * the pacer whether a frame is due, sends it, and arms itself again. The window is looked up by
 * title for each frame, so no widget pointer outlives a frame. Stopping drops the timer and pacer,
 * then the sender, then the library.
 */
#include "ndi/NDISDKEngine.h"

#include "ndi/NDIBridge.h"

#include <QApplication>
#include <QLocale>
#include <QPainter>
#include <QWidget>
#include <QWindow>

#include <cmath>

namespace scenovo {

namespace {

QString titleNeedle(NDISource source)
{
    switch (source) {
    case NDISource::live:
        return QStringLiteral("LIVE");
    case NDISource::planning:
        return QStringLiteral("Planning");
    case NDISource::dashboard:
        return QStringLiteral("Scenovo");
    }
    return {};
}

// Matches on the native window handle, and returns null for a window that no top-level widget
// owns.
QWidget *widgetOfWindow(const QWidgetList &widgets, const QWindow *window)
{
    for (QWidget *widget : widgets) {
        if (widget->windowHandle() == window)
            return widget;
    }
    return nullptr;
}

// The frame's grey 0.03 background, opaque.
const QColor frameBackground = QColor::fromRgbF(0.03f, 0.03f, 0.03f, 1.0f);

} // namespace

QWidget *findSourceWindow(NDISource source)
{
    const QLocale locale;
    const QString needle = locale.toLower(titleNeedle(source));
    // The widget list has no dependable order, so the search walks the window list and maps each
    // window back to its widget.
    const QWidgetList widgets = QApplication::topLevelWidgets();
    for (QWindow *window : QGuiApplication::topLevelWindows()) {
        QWidget *widget = widgetOfWindow(widgets, window);
        if (!widget || !widget->isVisible() || widget->windowTitle().isEmpty())
            continue;
        if (locale.toLower(widget->windowTitle()).contains(needle))
            return widget;
    }
    return nullptr;
}

NDISDKEngine::NDISDKEngine(QObject *parent)
    : QObject(parent)
{
    // Each firing arms the next with a freshly computed delay. The precise type matters because
    // Qt's default coarse timer may be off by about 5 percent.
    m_frameTimer.setSingleShot(true);
    m_frameTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_frameTimer, &QTimer::timeout, this, &NDISDKEngine::frameTimerFired);
}

NDISDKEngine::~NDISDKEngine()
{
    stopSender();
}

bool NDISDKEngine::isAvailable() const
{
    return isNDILibraryAvailable();
}

std::optional<QString> NDISDKEngine::start(const NDIConfiguration &configuration)
{
    if (const std::optional<NDISDKError> error = startSender(configuration))
        return error->message();
    return std::nullopt;
}

void NDISDKEngine::stop()
{
    stopSender();
}

std::optional<NDISDKError> NDISDKEngine::startSender(const NDIConfiguration &configuration)
{
    // Stopping before the checks means that even a rejected configuration ends the previous
    // output.
    stopSender();
    const QString networkName = configuration.streamName.trimmed();
    if (networkName.isEmpty())
        return NDISDKError {NDISDKError::Kind::emptyStreamName, {}};
    if (!findSourceWindow(configuration.source))
        return NDISDKError {NDISDKError::Kind::sourceWindowNotOpen, rawValue(configuration.source)};
    if (!ndi_bridge_initialize())
        return NDISDKError {NDISDKError::Kind::initializationFailed, {}};
    // Remembered so that stopSender releases the library once for this initialisation, and not at
    // all if none succeeded.
    m_didInitializeLibrary = true;
    // The UTF-8 bytes are a temporary that lives only until this statement ends.
    void *sender = ndi_bridge_send_create(networkName.toUtf8().constData());
    if (!sender) {
        ndi_bridge_destroy();
        m_didInitializeLibrary = false;
        return NDISDKError {NDISDKError::Kind::senderCreationFailed, {}};
    }
    // Both members must be set before the first frame, since sendWindowFrame returns notStarted
    // without them.
    m_sender = sender;
    m_configuration = configuration;
    if (std::optional<NDISDKError> error = sendWindowFrame())
        return error;
    // The clock has to run before it is read: the pacer takes its current reading as the starting
    // time.
    m_clock.start();
    m_pacer.emplace(framePeriodNs(configuration.frameRate), m_clock.nsecsElapsed());
    armFrameTimer();
    return std::nullopt;
}

void NDISDKEngine::stopSender()
{
    // Repeated calls are harmless, as each resource is released only if held. The sender goes
    // before the library it was created from.
    m_frameTimer.stop();
    m_pacer.reset();
    if (m_sender) {
        ndi_bridge_send_destroy(m_sender);
        m_sender = nullptr;
    }
    m_configuration.reset();
    m_frame = QImage();
    if (m_didInitializeLibrary) {
        ndi_bridge_destroy();
        m_didInitializeLibrary = false;
    }
}

std::optional<NDISDKError> NDISDKEngine::sendWindowFrame()
{
    if (!m_sender || !m_configuration)
        return NDISDKError {NDISDKError::Kind::notStarted, {}};
    QWidget *window = findSourceWindow(m_configuration->source);
    if (!window)
        return NDISDKError {NDISDKError::Kind::sourceWindowNotOpen, rawValue(m_configuration->source)};

    const QSize size = frameSize(m_configuration->resolution);
    // The image is reallocated only when the configured size changes.
    if (m_frame.size() != size)
        m_frame = QImage(size, QImage::Format_ARGB32_Premultiplied);
    // On this little-endian format a pixel is stored blue, green, red, alpha.
    if (m_frame.isNull() || m_frame.bytesPerLine() != size.width() * 4) {
        m_frame = QImage();
        return NDISDKError {NDISDKError::Kind::frameAllocationFailed, {}};
    }

    const QSize points = window->size();
    if (points.width() <= 0 || points.height() <= 0)
        return NDISDKError {NDISDKError::Kind::captureFailed, {}};
    // The window's pixels have the ratio of its points at any pixel density.
    const double imageRatio = static_cast<double>(points.width()) / points.height();
    const double frameWidth = size.width();
    const double frameHeight = size.height();
    QRectF target;
    // Fits the window inside the frame, centred and undistorted. On a 1920x1080 frame, a 2000x1000
    // window has ratio 2, above 1.78, so it is drawn 960 high with 60 above and below. A 1000x1000
    // window is drawn 1080 wide with 420 on either side.
    if (imageRatio > frameWidth / frameHeight) {
        const double drawnHeight = frameWidth / imageRatio;
        target = QRectF(0.0, (frameHeight - drawnHeight) * 0.5, frameWidth, drawnHeight);
    } else {
        const double drawnWidth = imageRatio * frameHeight;
        target = QRectF((frameWidth - drawnWidth) * 0.5, 0.0, drawnWidth, frameHeight);
    }

    {
        // This scope ends the painter before the pixels are read for sending.
        QPainter painter(&m_frame);
        if (!painter.isActive())
            return NDISDKError {NDISDKError::Kind::frameAllocationFailed, {}};
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // An opaque window paints every pixel of its fitted area, so the frame
        // background is only needed around it (partly covered pixels included);
        // a see-through window gets it everywhere.
        const QRect whole(QPoint(0, 0), size);
        if (window->testAttribute(Qt::WA_TranslucentBackground) || window->testAttribute(Qt::WA_NoSystemBackground)) {
            painter.fillRect(whole, frameBackground);
        } else {
            // Rounds inwards, so an edge pixel the window only partly covers belongs to the bands.
            // A target from 419.46 to 1500.54 gives a covered range of 420 to 1500.
            const int left = static_cast<int>(std::ceil(target.left()));
            const int top = static_cast<int>(std::ceil(target.top()));
            const QRect covered(left, top, static_cast<int>(std::floor(target.right())) - left,
                static_cast<int>(std::floor(target.bottom())) - top);
            for (const QRect &band : QRegion(whole).subtracted(covered))
                painter.fillRect(band, frameBackground);
        }
        // Rendering straight into the frame at its scale draws the window's
        // current content once, at the frame's resolution, with no copy between.
        painter.translate(target.topLeft());
        painter.scale(target.width() / points.width(), target.height() / points.height());
        window->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    }

    ndi_bridge_send_video_bgra(m_sender, m_frame.constBits(), size.width(), size.height(), m_frame.bytesPerLine(),
        rawValue(m_configuration->frameRate), 1);
    return std::nullopt;
}

void NDISDKEngine::frameTimerFired()
{
    if (!m_pacer)
        return;
    // A frame that fails (window closed, hidden, renamed) is simply not sent;
    // the output picks up again once the window can be captured.
    if (m_pacer->takeFrame(m_clock.nsecsElapsed()))
        sendWindowFrame();
    // Arms again whether or not a frame was due or sent; skipping this once would end the stream,
    // as the timer is single-shot.
    armFrameTimer();
}

void NDISDKEngine::armFrameTimer()
{
    if (m_pacer)
        m_frameTimer.start(m_pacer->waitMs(m_clock.nsecsElapsed()));
}

} // namespace scenovo
