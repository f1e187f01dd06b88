#pragma once

#include "ndi/NDIConfiguration.h"
#include "ndi/NDIEngine.h"
#include "ndi/NDIFramePacer.h"
#include "ndi/NDISDKError.h"

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QTimer>

#include <optional>

class QWidget;

namespace scenovo {

// The application window an NDI source stands for: the first visible, titled
// top-level window, in the order the windows were first shown, whose title
// contains "LIVE", "Planning" or "Scenovo" (case folded by the user's locale).
QWidget *findSourceWindow(NDISource source);

// Sends one application window as an NDI source: every frame renders the
// window's current content, fitted on a near-black frame of the configured
// size, and sends it through the bridge. Main thread only.
class NDISDKEngine : public QObject, public NDIEngine
{
    Q_OBJECT
public:
    explicit NDISDKEngine(QObject *parent = nullptr);
    // Closes the sender and releases the library it initialised.
    ~NDISDKEngine() override;

    bool isAvailable() const override;
    bool isPreview() const override { return false; }
    std::optional<QString> start(const NDIConfiguration &configuration) override;
    void stop() override;

    // Always stops first. On a failure of the first frame, the sender and the
    // library stay open without a timer, until the next stop.
    std::optional<NDISDKError> startSender(const NDIConfiguration &configuration);
    void stopSender();
    std::optional<NDISDKError> sendWindowFrame();

    void *sender() const { return m_sender; }
    bool hasTimer() const { return m_pacer.has_value(); }
    const std::optional<NDIConfiguration> &configuration() const { return m_configuration; }
    bool didInitializeLibrary() const { return m_didInitializeLibrary; }

private:
    void frameTimerFired();
    void armFrameTimer();

    void *m_sender = nullptr;
    std::optional<NDIConfiguration> m_configuration;
    bool m_didInitializeLibrary = false;
    QTimer m_frameTimer;
    QElapsedTimer m_clock;
    std::optional<NDIFramePacer> m_pacer;
    // Reused from frame to frame while sending: the send copies synchronously.
    QImage m_frame;
};

} // namespace scenovo
