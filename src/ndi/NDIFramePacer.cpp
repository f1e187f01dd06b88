/*
 * Tells a sending loop when a frame is due: takeFrame uses up a deadline that has been reached,
 * and waitMs gives the time left until the next.
 */
#include "ndi/NDIFramePacer.h"

#include <algorithm>

namespace scenovo {

NDIFramePacer::NDIFramePacer(qint64 periodNs, qint64 startNs)
    : m_periodNs(std::max<qint64>(periodNs, 1))
    , m_startNs(startNs)
    , m_nextDeadlineNs(startNs + m_periodNs)
{ }

bool NDIFramePacer::takeFrame(qint64 nowNs)
{
    if (nowNs < m_nextDeadlineNs)
        return false;
    const qint64 elapsedPeriods = (nowNs - m_startNs) / m_periodNs;
    // With start 0 and period 20, a call at 65 counts 3 elapsed periods and sets the deadline to
    // 80.
    m_nextDeadlineNs = m_startNs + (elapsedPeriods + 1) * m_periodNs;
    return true;
}

int NDIFramePacer::waitMs(qint64 nowNs) const
{
    const qint64 remainingNs = m_nextDeadlineNs - nowNs;
    if (remainingNs <= 0)
        return 0;
    return static_cast<int>((remainingNs + 999'999) / 1'000'000);
}

} // namespace scenovo
