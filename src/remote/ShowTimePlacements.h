#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>

#include <limits>
#include <optional>

namespace scenovo {

// Placing a schedule time on the night asks the C library for the local zone
// several times (each time a look at the zone file), which costs far more than
// the rest of a status answer and stalls when the disk is busy. A text's
// placement only changes with the night, so within one second of wall time
// that stays inside one local minute a text is placed once and reused.
class ShowTimePlacements
{
public:
    // Called once per answer with its `now`; forgets every placement made for
    // another second or minute. Reads the local zone only when it forgets.
    void prepare(const QDateTime &now);

    // dateForTime for the `now` given to prepare, in UTC.
    std::optional<QDateTime> place(const QString &time, const std::optional<QDateTime> &lowerBound);

    qsizetype size() const { return m_placed.size(); }

private:
    struct Key
    {
        QString text;
        qint64 lowerBoundMs = std::numeric_limits<qint64>::min();
        friend bool operator==(const Key &a, const Key &b)
        {
            return a.lowerBoundMs == b.lowerBoundMs && a.text == b.text;
        }
        friend size_t qHash(const Key &key, size_t seed = 0) { return qHashMulti(seed, key.text, key.lowerBoundMs); }
    };

    static constexpr qsizetype kMaxEntries = 4096;
    static constexpr qint64 kLifetimeMs = 1000;

    // The local `now` the current placements were made for.
    QDateTime m_localNow;
    qint64 m_validFromMs = 0;
    qint64 m_validUntilMs = 0;
    QHash<Key, std::optional<QDateTime>> m_placed;
};

} // namespace scenovo
