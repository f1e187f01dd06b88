#include "live/SecondTicker.h"

namespace scenovo {

SecondTicker::SecondTicker(WallClock clock, QObject *parent)
    : QObject(parent)
    , m_clock(std::move(clock))
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &SecondTicker::fire);
}

void SecondTicker::start()
{
    scheduleNext();
}

void SecondTicker::stop()
{
    m_timer.stop();
}

int SecondTicker::msecsToNextSecond(const QDateTime &now)
{
    const qint64 msecs = now.toMSecsSinceEpoch();
    const qint64 intoSecond = ((msecs % 1000) + 1000) % 1000;
    return int(1000 - intoSecond);
}

void SecondTicker::fire()
{
    const QDateTime now = m_clock();
    scheduleNext();
    Q_EMIT tick(now);
}

void SecondTicker::scheduleNext()
{
    // Aim just past the boundary, so that a timer waking a little early still
    // reads the new second.
    m_timer.start(msecsToNextSecond(m_clock()) + kPastBoundaryMsecs);
}

} // namespace scenovo
