/*
 * Parses decimal text into integers without ever overflowing on the way. strictInt64 does the
 * parsing, and strictInt narrows its result, so both accept the same syntax.
 */
#include "platform/StrictInteger.h"

#include <limits>

namespace scenovo {

std::optional<qint64> strictInt64(QStringView text)
{
    qsizetype i = 0;
    bool negative = false;
    if (!text.isEmpty() && (text.front() == u'+' || text.front() == u'-')) {
        negative = text.front() == u'-';
        i = 1;
    }
    // Empty text and a lone sign both end here, since no digit is left.
    if (i >= text.size())
        return std::nullopt;
    // Accumulate as a negative number so the minimum value fits.
    qint64 value = 0;
    constexpr qint64 minValue = std::numeric_limits<qint64>::min();
    for (; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c - u'0';
        // Tests before multiplying, because signed overflow is undefined. With value
        // -922337203685477580, digit 8 gives exactly the minimum and passes, while digit 9 moves
        // the limit to -922337203685477579 and fails.
        if (value < (minValue + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        // The minimum has no positive counterpart: 9223372036854775808 is refused without a minus
        // sign.
        if (value == minValue)
            return std::nullopt;
        value = -value;
    }
    return value;
}

std::optional<int> strictInt(QStringView text)
{
    const auto wide = strictInt64(text);
    if (!wide || *wide < std::numeric_limits<int>::min() || *wide > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*wide);
}

} // namespace scenovo
