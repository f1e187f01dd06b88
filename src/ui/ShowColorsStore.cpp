/*
 * Holds three colour texts in memory, loaded from the settings at construction, and sends each
 * change through assign, which updates the field, the stored key and the observers in that order.
 */
#include "ui/ShowColorsStore.h"

#include "platform/Settings.h"

namespace scenovo {

namespace {

QString storedText(const Settings &settings, const char *key, const char *fallback)
{
    // The fallback serves only when there is no value at all; a stored empty text stays empty.
    const QVariant value = settings.value(QString::fromLatin1(key));
    return value.isValid() ? value.toString() : QString::fromLatin1(fallback);
}

} // namespace

ShowColorsStore::ShowColorsStore(Settings &settings, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_startHex(storedText(settings, kShowStartColorKey, kDefaultShowStartHex))
    , m_endHex(storedText(settings, kShowEndColorKey, kDefaultShowEndHex))
    , m_countdownHex(storedText(settings, kCountdownColorKey, kDefaultCountdownHex))
{ }

void ShowColorsStore::setStartHex(const QString &hex)
{
    assign(m_startHex, kShowStartColorKey, hex, &ShowColorsStore::startHexChanged);
}

void ShowColorsStore::setEndHex(const QString &hex)
{
    assign(m_endHex, kShowEndColorKey, hex, &ShowColorsStore::endHexChanged);
}

void ShowColorsStore::setCountdownHex(const QString &hex)
{
    assign(m_countdownHex, kCountdownColorKey, hex, &ShowColorsStore::countdownHexChanged);
}

// Each colour that differs emits its own colorsChanged, so an observer may see the start colour
// reset while the other two are still old.
void ShowColorsStore::resetToDefaults()
{
    setStartHex(QString::fromLatin1(kDefaultShowStartHex));
    setEndHex(QString::fromLatin1(kDefaultShowEndHex));
    setCountdownHex(QString::fromLatin1(kDefaultCountdownHex));
}

void ShowColorsStore::assign(QString &field, const char *key, const QString &hex, void (ShowColorsStore::*changed)())
{
    // Compared before the field is overwritten; the signals come last, so observers already read
    // the new text.
    const bool differs = field != hex;
    field = hex;
    // Settings skips a write that would store the same value again, so the key
    // ends up holding the text either way.
    m_settings.setValue(QString::fromLatin1(key), hex);
    if (differs) {
        Q_EMIT(this->*changed)();
        Q_EMIT colorsChanged();
    }
}

} // namespace scenovo
