#pragma once

#include <QtGlobal>

namespace scenovo {

// Frame deadlines on a fixed grid of monotonic nanoseconds (start + k × period),
// so that waits rounded to whole milliseconds never make the rate drift, and a
// late tick sends one frame and skips the deadlines it missed instead of
// queueing them.
class NDIFramePacer
{
public:
    NDIFramePacer(qint64 periodNs, qint64 startNs);

    qint64 periodNs() const { return m_periodNs; }
    qint64 nextDeadlineNs() const { return m_nextDeadlineNs; }

    // Whether a frame is due at nowNs; when it is, the next deadline becomes
    // the first grid point after nowNs.
    bool takeFrame(qint64 nowNs);
    // Whole milliseconds to wait from nowNs until the next deadline, rounded up.
    int waitMs(qint64 nowNs) const;

private:
    qint64 m_periodNs;
    qint64 m_startNs;
    qint64 m_nextDeadlineNs;
};

} // namespace scenovo
