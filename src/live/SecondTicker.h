#pragma once

#include "platform/Clock.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>

namespace scenovo {

// Fires once at the start of every wall-clock second and hands over the time
// read at that moment. Each tick re-reads the clock and aims at the next
// second boundary, so a late or missed tick never shifts the following ones.
class SecondTicker : public QObject
{
    Q_OBJECT
public:
    explicit SecondTicker(WallClock clock = systemWallClock(), QObject *parent = nullptr);

    QDateTime now() const { return m_clock(); }
    void start();
    void stop();
    bool isActive() const { return m_timer.isActive(); }

    // Milliseconds from `now` to the next second boundary, 1 to 1000.
    static int msecsToNextSecond(const QDateTime &now);

Q_SIGNALS:
    void tick(const QDateTime &now);

private:
    static constexpr int kPastBoundaryMsecs = 2;

    void fire();
    void scheduleNext();

    WallClock m_clock;
    QTimer m_timer;
};

} // namespace scenovo
