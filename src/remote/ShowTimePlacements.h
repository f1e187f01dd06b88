#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>

#include <limits>
#include <optional>

namespace scenovo {

// Placing a schedule time on the night asks the C library for the local zone
// several times, which costs far more than the rest of a status answer. The
// placement of a text only changes with the night, so within one second of
// wall time, one local minute and one UTC offset a text is placed once.
class ShowTimePlacements
{
public:
    // Called once per answer with its `now`; forgets every placement made
    // under another second, minute or offset.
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

    QDateTime m_now;
    qint64 m_filledAtMs = std::numeric_limits<qint64>::min();
    QDate m_localDate;
    int m_localMinuteOfDay = -1;
    int m_offsetSeconds = 0;
    QHash<Key, std::optional<QDateTime>> m_placed;
};

} // namespace scenovo
