#include "platform/UuidText.h"

#include <QByteArray>
#include <QRandomGenerator>

#include <cerrno>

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

void fillRandom(QByteArray &bytes)
{
#ifdef Q_OS_LINUX
    qsizetype filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = getrandom(bytes.data() + filled, size_t(bytes.size() - filled), 0);
        if (got > 0)
            filled += got;
        else if (got < 0 && errno != EINTR)
            break;
    }
    if (filled == bytes.size())
        return;
#endif
    QRandomGenerator::system()->fillRange(
        reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / qsizetype(sizeof(quint32)));
}

} // namespace

QList<QUuid> randomUuids(qsizetype count)
{
    QList<QUuid> uuids;
    if (count <= 0)
        return uuids;
    constexpr qsizetype uuidSize = 16;
    QByteArray bytes(count * uuidSize, Qt::Uninitialized);
    fillRandom(bytes);
    uuids.reserve(count);
    for (qsizetype i = 0; i < count; ++i) {
        char *raw = bytes.data() + i * uuidSize;
        raw[6] = char((raw[6] & 0x0F) | 0x40); // version 4: random
        raw[8] = char((raw[8] & 0x3F) | 0x80); // the RFC 4122 variant
        uuids.append(QUuid::fromRfc4122(QByteArrayView(raw, uuidSize)));
    }
    return uuids;
}

} // namespace scenovo
