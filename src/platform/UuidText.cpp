/*
 * Turns UUIDs into text and back, and makes random ones in batches. Both uuidFromText overloads
 * run the same template, which checks the shape before Qt parses the text. randomUuids has
 * fillRandom fill one buffer for the whole batch and then cuts it into pieces of 16 bytes.
 */
#include "platform/UuidText.h"

#include <QByteArrayView>
#include <QRandomGenerator>

#include <cerrno>
#include <cstring>
#include <vector>

#ifdef Q_OS_LINUX
#include <sys/random.h>
#endif

namespace scenovo {

QString uuidText(const QUuid &uuid)
{
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

namespace {
template<class Text> std::optional<QUuid> uuidFrom(const Text &text)
{
    if (text.size() != 36)
        return std::nullopt;
    for (qsizetype i = 0; i < 36; ++i) {
        const QChar c = text.at(i);
        const bool dashPlace = i == 8 || i == 13 || i == 18 || i == 23;
        if (dashPlace) {
            if (c != u'-')
                return std::nullopt;
        } else if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'))) {
            return std::nullopt;
        }
    }
    const QUuid uuid = QUuid::fromString(text);
    // fromString returns a null UUID for text it can't parse, so null counts as a result only when
    // the text spells it out.
    if (uuid.isNull() && text != QLatin1StringView("00000000-0000-0000-0000-000000000000"))
        return std::nullopt;
    return uuid;
}
} // namespace

std::optional<QUuid> uuidFromText(const QString &text)
{
    return uuidFrom(text);
}

std::optional<QUuid> uuidFromText(QLatin1StringView text)
{
    return uuidFrom(text);
}

namespace {

// Random words from the kernel; the platform's generator where that fails.
void fillRandom(std::vector<quint32> &words)
{
    const size_t size = words.size() * sizeof(quint32);
#ifdef Q_OS_LINUX
    auto *bytes = reinterpret_cast<unsigned char *>(words.data());
    size_t filled = 0;
    // getrandom may deliver fewer bytes than asked or be interrupted by a signal, so the loop goes
    // on from the bytes already filled. Other errors end it.
    while (filled < size) {
        const ssize_t got = getrandom(bytes + filled, size - filled, 0);
        if (got > 0)
            filled += size_t(got);
        else if (got == 0 || errno != EINTR)
            break;
    }
    if (filled == size)
        return;
#endif
    // Refills the whole buffer, including what a broken-off getrandom loop had written.
    QRandomGenerator::system()->fillRange(words.data(), qsizetype(words.size()));
}

} // namespace

QList<QUuid> randomUuids(qsizetype count)
{
    QList<QUuid> uuids;
    if (count <= 0)
        return uuids;
    constexpr size_t wordsPerUuid = 4;
    // Four 32-bit words make the 16 bytes of a UUID, so a count of 3 takes 12 words.
    std::vector<quint32> words(size_t(count) * wordsPerUuid);
    fillRandom(words);
    uuids.reserve(count);
    for (size_t i = 0; i < size_t(count); ++i) {
        char raw[16];
        std::memcpy(raw, words.data() + i * wordsPerUuid, sizeof(raw));
        // The masks keep the random low bits and fix only the marker bits: 0xB7 becomes 0x47 here,
        // and 0xF1 becomes 0xB1 in byte 8.
        raw[6] = char((raw[6] & 0x0F) | 0x40); // version 4: random
        raw[8] = char((raw[8] & 0x3F) | 0x80); // the RFC 4122 variant
        uuids.append(QUuid::fromRfc4122(QByteArrayView(raw, sizeof(raw))));
    }
    return uuids;
}

} // namespace scenovo
