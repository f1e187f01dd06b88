#include "platform/UuidText.h"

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

} // namespace scenovo
