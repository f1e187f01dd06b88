/*
 * Keeps no copy of the chosen artist: reads and writes go straight to the settings, and changed()
 * is emitted only when they report this key.
 */
#include "ui/SelectedArtistBinding.h"

#include "platform/Settings.h"
#include "platform/UuidText.h"

namespace scenovo {

SelectedArtistBinding::SelectedArtistBinding(Settings *settings, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
{
    // Without settings the object still works: it reads as no artist, ignores writes and never
    // signals.
    if (m_settings) {
        connect(m_settings, &Settings::valueChanged, this, [this](const QString &key) {
            if (key == QLatin1String(kSelectedArtistIDKey))
                Q_EMIT changed();
        });
    }
}

QString SelectedArtistBinding::storedText() const
{
    return m_settings ? m_settings->stringValue(QString::fromLatin1(kSelectedArtistIDKey)) : QString();
}

std::optional<QUuid> SelectedArtistBinding::artistID() const
{
    return uuidFromText(storedText());
}

void SelectedArtistBinding::setArtistID(const std::optional<QUuid> &id)
{
    if (!m_settings)
        return;
    m_settings->setValue(QString::fromLatin1(kSelectedArtistIDKey), id ? uuidText(*id) : QString());
}

} // namespace scenovo
