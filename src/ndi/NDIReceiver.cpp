/*
 * Searches for NDI sources on a worker thread and polls one chosen source from the main thread,
 * turning its newest frame into a QImage. A search hands its names back through a queued call;
 * finishSearch then replaces the list and carries out a connection that was waiting for it.
 * Connecting goes through connectAt, which closes the old receiver first and then starts the timer
 * that drives captureReceivedFrame. The bridge is torn down in a fixed order: search, receiver,
 * finder, library. The setters emit signals for the state they hold, mostly only when it changes.
 */
#include "ndi/NDIReceiver.h"

#include "ndi/NDIBridge.h"

#include <QMetaObject>
#include <QSignalBlocker>

#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

namespace scenovo {

// BGRA and BGRX frames are read as QImage's 32-bit formats, whose memory
// order is blue, green, red, alpha only on a little-endian machine.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN);

namespace {

constexpr std::chrono::milliseconds kQuitSearchWait {1000};

QString noSourceMessage()
{
    return NDIReceiver::tr("Aucune source NDI trouvée sur le réseau.");
}

QString libraryMessage()
{
    return NDIReceiver::tr("Le SDK NDI n’a pas pu être initialisé.");
}

QString finderMessage()
{
    return NDIReceiver::tr("Impossible de créer le module de recherche NDI.");
}

QString connectionMessage()
{
    return NDIReceiver::tr("La connexion à cette source NDI a échoué.");
}

} // namespace

// One search on its worker thread. The worker fills names and done, and tells
// the owner while it still listens; the owner joins the thread.
struct NDIReceiver::Search
{
    // Tells this search from later ones, so that a queued end call arriving late is ignored.
    quint64 serial = 0;
    std::thread thread;
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    QStringList names;
    // Read and cleared under mutex. Null means nobody listens any more, and the worker then posts
    // nothing.
    NDIReceiver *owner = nullptr;
};

QImage imageFromReceivedFrame(const std::uint8_t *pixels, int width, int height, int strideBytes, std::int32_t fourCC)
{
    QImage::Format format = QImage::Format_Invalid;
    // Both formats take 4 bytes a pixel and differ only in the fourth: alpha in ARGB32, padding in
    // RGB32.
    if (fourCC == NDIlib_FourCC_video_type_BGRA)
        format = QImage::Format_ARGB32;
    else if (fourCC == NDIlib_FourCC_video_type_BGRX)
        format = QImage::Format_RGB32;
    else
        return {};
    // With both sides at most 16384, a picture takes at most 16384 × 4 × 16384 bytes, which is 1
    // GiB, so the sizes below cannot overflow.
    if (!pixels || width <= 0 || height <= 0 || width > NDIReceiver::kMaxFrameSide
        || height > NDIReceiver::kMaxFrameSide)
        return {};
    // A 1920 pixel row takes 7680 bytes. With a stride of 7744 the loop below steps over 64
    // padding bytes after each row; a negative stride is refused here too.
    const qint64 rowBytes = qint64(width) * 4;
    if (qint64(strideBytes) < rowBytes)
        return {};
    QImage image(width, height, format);
    if (image.isNull())
        return {};
    uchar *out = image.bits();
    const qint64 outStride = image.bytesPerLine();
    const bool opaque = format == QImage::Format_RGB32;
    // Without padding on either side the rows lie end to end, and one copy takes them all. BGRX
    // never comes this way, since its fourth bytes have to be rewritten.
    if (!opaque && strideBytes == rowBytes && outStride == rowBytes) {
        std::memcpy(out, pixels, static_cast<std::size_t>(rowBytes * height));
        return image;
    }
    for (qint64 row = 0; row < height; ++row) {
        uchar *line = out + row * outStride;
        std::memcpy(line, pixels + row * qint64(strideBytes), static_cast<std::size_t>(rowBytes));
        // RGB32 holds 0xff in the padding byte; a sender may leave anything there.
        if (opaque) {
            for (qint64 x = 3; x < rowBytes; x += 4)
                line[x] = 0xff;
        }
    }
    return image;
}

NDIReceiver::NDIReceiver(QObject *parent)
    : QObject(parent)
{
    m_timer.setInterval(kPollInterval);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &NDIReceiver::captureReceivedFrame);
}

// Signals are blocked first, so that no listener is called while the object is going away. The
// owner is cleared under the lock before the wait: a worker ending later finds null and posts
// nothing to a dead object.
NDIReceiver::~NDIReceiver()
{
    const QSignalBlocker silent(this);
    m_connectAfterSearch = false;
    m_timer.stop();
    if (m_search) {
        std::unique_lock lock(m_search->mutex);
        m_search->owner = nullptr;
        // The wait releases the mutex, which the worker needs to set done. A worker already
        // finished makes it return at once.
        const bool ended = m_search->ended.wait_for(lock, kQuitSearchWait, [this] { return m_search->done; });
        lock.unlock();
        if (!ended) {
            // The worker still uses the finder and the library: both are left
            // to the end of the process.
            m_search->thread.detach();
            // The worker's lambda holds its own shared pointer, so the Search outlives this reset
            // until the thread ends.
            m_search.reset();
            ndi_bridge_recv_destroy(m_receiver);
            m_receiver = nullptr;
            return;
        }
        m_search->thread.join();
        m_search.reset();
    }
    disconnectReceiver(false);
}

// The flag pairs one successful start with one ndi_bridge_destroy in disconnectReceiver. After a
// failure it stays false, and the next call tries again.
bool NDIReceiver::initializeLibrary()
{
    if (!m_didInitializeLibrary && ndi_bridge_initialize())
        m_didInitializeLibrary = true;
    return m_didInitializeLibrary;
}

void NDIReceiver::refreshSources()
{
    if (m_search)
        return;
    setLastError(std::nullopt);
    if (!m_finder) {
        if (!initializeLibrary()) {
            setLastError(libraryMessage());
            return;
        }
        m_finder = ndi_bridge_find_create();
        if (!m_finder) {
            setLastError(finderMessage());
            return;
        }
    }
    auto search = std::make_shared<Search>();
    search->serial = ++m_searchSerial;
    search->owner = this;
    // The wait blocks for up to 1 s: on the main thread it would stop the
    // clocks and the NDI output's frames for as long.
    search->thread = std::thread([search, finder = m_finder] {
        const std::int32_t count = ndi_bridge_find_sources(finder);
        QStringList names;
        for (std::int32_t i = 0; i < count; ++i)
            names << QString::fromUtf8(ndi_bridge_source_name(i));
        // Held until the end of the lambda: the destructor needs this mutex to clear owner, so the
        // receiver cannot go away between the test and the posted call.
        const std::lock_guard lock(search->mutex);
        search->names = std::move(names);
        search->done = true;
        if (NDIReceiver *owner = search->owner) {
            QMetaObject::invokeMethod(
                owner, [owner, serial = search->serial] { owner->searchEnded(serial); }, Qt::QueuedConnection);
        }
        search->ended.notify_all();
    });
    // Set after the thread has started, yet in time: searchEnded is queued to this thread's event
    // loop and cannot run before this method returns.
    m_search = std::move(search);
    Q_EMIT isSearchingChanged();
}

// A call can come late: if connectToSource finished search 1 and a refresh began search 2, the
// call queued with serial 1 must not make the main thread wait for search 2.
void NDIReceiver::searchEnded(quint64 serial)
{
    if (m_search && m_search->serial == serial)
        finishSearch();
}

// Needs a running search. m_search is emptied before the join, so isSearching is already false
// when the callers emit their signals.
QStringList NDIReceiver::takeSearchResult()
{
    const std::shared_ptr<Search> search = std::move(m_search);
    m_search.reset();
    search->thread.join();
    const std::lock_guard lock(search->mutex);
    search->owner = nullptr;
    return search->names;
}

// Reached from the queued call or directly from connectToSource, in which case the join blocks
// until the worker is done. The waiting connection is cleared before it is tried, so it happens
// once.
void NDIReceiver::finishSearch()
{
    if (!m_search)
        return;
    setAvailableSources(takeSearchResult());
    Q_EMIT isSearchingChanged();
    if (m_connectAfterSearch) {
        m_connectAfterSearch = false;
        if (m_availableSources.isEmpty())
            setLastError(noSourceMessage());
        else
            connectToRemembered();
    }
}

void NDIReceiver::connectToSource(int index)
{
    // An explicit choice replaces a waiting toggle. Left set, the flag would make finishSearch
    // connect to the remembered source first.
    m_connectAfterSearch = false;
    // The name is read before finishSearch replaces the list. If "B" was at 1 and the new list has
    // it at 0, index becomes 0.
    const QString wanted = index >= 0 && index < m_availableSources.size() ? m_availableSources.at(index) : QString();
    if (m_search) {
        finishSearch();
        if (!wanted.isEmpty()) {
            index = m_availableSources.indexOf(wanted);
            if (index < 0) {
                disconnectReceiver(true);
                setLastError(connectionMessage());
                return;
            }
        }
    }
    connectAt(index);
}

// The index must belong to the current list, as the bridge is given the position alone. One out of
// range leaves the receiver disconnected and sets no error.
void NDIReceiver::connectAt(int index)
{
    disconnectReceiver(true);
    setLastError(std::nullopt);
    if (index < 0 || index >= m_availableSources.size())
        return;
    if (!initializeLibrary()) {
        setLastError(libraryMessage());
        return;
    }
    void *receiver = ndi_bridge_recv_create(index);
    if (!receiver) {
        setLastError(connectionMessage());
        return;
    }
    // Remembered before isConnectedChanged is emitted, so its listeners already find the new
    // index.
    setLastConnected(index, m_availableSources.at(index));
    setConnected(receiver);
}

void NDIReceiver::setConnected(void *receiver)
{
    m_receiver = receiver;
    m_timer.start();
    Q_EMIT isConnectedChanged();
    // The first poll comes at once, not a period later.
    QTimer::singleShot(0, this, &NDIReceiver::captureReceivedFrame);
}

void NDIReceiver::connectToRemembered()
{
    if (m_lastConnectedName.isEmpty()) {
        // With no name remembered, the first source is taken.
        connectAt(m_lastConnectedIndex.value_or(0));
        return;
    }
    // The list may have changed since: never another source in its place.
    const int index = m_availableSources.indexOf(m_lastConnectedName);
    if (index < 0) {
        setLastError(connectionMessage());
        return;
    }
    connectAt(index);
}

// With keepFinder the list and a running search stay, ready for another connection. Without it
// everything goes, and the library is closed last, once neither finder nor receiver needs it.
void NDIReceiver::disconnectReceiver(bool keepFinder)
{
    if (!keepFinder) {
        m_connectAfterSearch = false;
        // The finder may only go once the search using it has ended; its
        // list goes with it.
        if (m_search) {
            takeSearchResult();
            Q_EMIT isSearchingChanged();
        }
    }
    // Noted before the receiver is destroyed, so the signal goes out only for a real change.
    const bool wasConnected = isConnected();
    m_timer.stop();
    if (m_receiver) {
        ndi_bridge_recv_destroy(m_receiver);
        m_receiver = nullptr;
    }
    if (wasConnected)
        Q_EMIT isConnectedChanged();
    setCurrentFrame(QImage());
    if (!keepFinder) {
        if (m_finder) {
            ndi_bridge_find_destroy(m_finder);
            m_finder = nullptr;
        }
        setAvailableSources({});
    }
    if (m_didInitializeLibrary && !m_finder && !m_receiver) {
        ndi_bridge_destroy();
        m_didInitializeLibrary = false;
    }
}

void NDIReceiver::toggleReceiverConnection()
{
    if (isConnected()) {
        disconnectReceiver(false);
        return;
    }
    if (!m_search && m_availableSources.isEmpty())
        refreshSources();
    if (m_search) {
        // The search ends later on the event loop; finishSearch then makes the connection.
        m_connectAfterSearch = true;
        return;
    }
    if (m_availableSources.isEmpty())
        setLastError(noSourceMessage());
    else
        connectToRemembered();
}

void NDIReceiver::captureReceivedFrame()
{
    if (!m_receiver)
        return;
    // A source faster than the poll leaves several frames waiting: all go
    // back, and only the newest is converted.
    ndi_bridge_video_frame newest {};
    bool captured = false;
    for (int i = 0; i < kMaxCapturesPerTick; ++i) {
        ndi_bridge_video_frame frame {};
        // A timeout of 0 never blocks the main thread. With 8 captures every 33 ms, sources up to
        // about 240 frames a second are kept up with.
        if (!ndi_bridge_recv_capture_video(m_receiver, &frame, 0))
            break;
        // The frame held so far is given back before it is replaced, so at most two are out at a
        // time and one remains after the loop.
        if (captured)
            ndi_bridge_recv_free_video(m_receiver, &newest);
        newest = frame;
        captured = true;
    }
    if (!captured)
        return;
    const QImage image
        = imageFromReceivedFrame(newest.pixels, newest.width, newest.height, newest.strideBytes, newest.fourCC);
    // The image has its own copy of the pixels, so the frame can go back at once. A frame that
    // cannot be converted leaves the previous picture standing.
    ndi_bridge_recv_free_video(m_receiver, &newest);
    if (!image.isNull())
        setCurrentFrame(image);
}

void NDIReceiver::setAvailableSources(const QStringList &sources)
{
    if (sources == m_availableSources)
        return;
    m_availableSources = sources;
    Q_EMIT availableSourcesChanged();
}

void NDIReceiver::setCurrentFrame(const QImage &frame)
{
    // Every frame counts as new: comparing pixels would cost a frame's worth
    // of reading each tick.
    if (frame.isNull() && m_currentFrame.isNull())
        return;
    m_currentFrame = frame;
    Q_EMIT currentFrameChanged();
}

void NDIReceiver::setLastConnected(int index, const QString &name)
{
    // The name is stored even when the index is unchanged: after a new search, position 0 may hold
    // another source, and connectToRemembered goes by name.
    m_lastConnectedName = name;
    if (m_lastConnectedIndex == index)
        return;
    m_lastConnectedIndex = index;
    Q_EMIT lastConnectedIndexChanged();
}

void NDIReceiver::setLastError(const std::optional<QString> &error)
{
    if (error == m_lastError)
        return;
    m_lastError = error;
    Q_EMIT lastErrorChanged();
}

} // namespace scenovo
