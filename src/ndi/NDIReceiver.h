#pragma once

#include <QImage>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>

namespace scenovo {

// Brings one external NDI source in: finds the sources on the network,
// connects to one by its position in the list found, and polls it on a
// main-thread timer for its latest frame. Used on the main thread; only the
// search itself runs on a worker thread, its result handed back here.
class NDIReceiver : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kPollInterval {33};
    // Frames taken from the runtime in one tick at most; the rest wait.
    static constexpr int kMaxCapturesPerTick = 8;
    // Larger frames are not shown.
    static constexpr int kMaxFrameSide = 16384;

    explicit NDIReceiver(QObject *parent = nullptr);
    // Waits for a running search (1 s at most), then closes what is open.
    ~NDIReceiver() override;

    const QStringList &availableSources() const { return m_availableSources; }
    bool isConnected() const { return m_receiver != nullptr; }
    // Null when there is none.
    const QImage &currentFrame() const { return m_currentFrame; }
    std::optional<int> lastConnectedIndex() const { return m_lastConnectedIndex; }
    const std::optional<QString> &lastError() const { return m_lastError; }
    bool isSearching() const { return m_search != nullptr; }

    void *finder() const { return m_finder; }
    void *receiver() const { return m_receiver; }
    bool hasTimer() const { return m_timer.isActive(); }
    bool didInitializeLibrary() const { return m_didInitializeLibrary; }

    // Starts a search (up to 1 s on a worker); the list is replaced when it
    // ends. Ignored while a search runs.
    void refreshSources();
    // Waits for a running search first; the source is the one at the position
    // when called, looked up by name in the list that search brought.
    void connectToSource(int index);
    void disconnectReceiver(bool keepFinder);
    // Off when connected; otherwise on to the last source connected to,
    // found by its name, searching first when no source is listed.
    void toggleReceiverConnection();
    // One poll: gives back every waiting frame and shows only the newest.
    void captureReceivedFrame();

    // Waits until a running search has ended and applies its result.
    void finishSearch();

Q_SIGNALS:
    void availableSourcesChanged();
    void isConnectedChanged();
    // Each captured frame, and the frame's removal.
    void currentFrameChanged();
    void lastConnectedIndexChanged();
    void lastErrorChanged();
    void isSearchingChanged();

private:
    struct Search;

    bool initializeLibrary();
    void connectAt(int index);
    void connectToRemembered();
    void searchEnded(quint64 serial);
    // Joins the search thread and takes its names; the search is then over.
    QStringList takeSearchResult();
    void setAvailableSources(const QStringList &sources);
    void setConnected(void *receiver);
    void setCurrentFrame(const QImage &frame);
    void setLastConnected(int index, const QString &name);
    void setLastError(const std::optional<QString> &error);

    QStringList m_availableSources;
    QImage m_currentFrame;
    std::optional<int> m_lastConnectedIndex;
    QString m_lastConnectedName;
    std::optional<QString> m_lastError;
    void *m_finder = nullptr;
    void *m_receiver = nullptr;
    QTimer m_timer;
    bool m_didInitializeLibrary = false;
    std::shared_ptr<Search> m_search;
    quint64 m_searchSerial = 0;
    // A toggle that found no source listed connects once the search ends.
    bool m_connectAfterSearch = false;
};

// The picture of a received frame, or a null image when it is not shown: a
// FourCC other than BGRA or BGRX, a side of 0 or less or above kMaxFrameSide,
// a stride below width × 4, or memory that cannot be had. Rows are copied
// without their padding; BGRX comes out opaque.
QImage imageFromReceivedFrame(const std::uint8_t *pixels, int width, int height, int strideBytes, std::int32_t fourCC);

} // namespace scenovo
