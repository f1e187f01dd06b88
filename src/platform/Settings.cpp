/*
 * Stores the user's preferences through QSettings and announces changes. setValue and remove emit
 * valueChanged with the key after the store has been updated, and stay silent when nothing would
 * change.
 */
#include "platform/Settings.h"

namespace scenovo {

Settings::Settings(QObject *parent)
    : QObject(parent)
    , m_settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Scenovo"), QStringLiteral("Scenovo"))
{ }

QVariant Settings::value(const QString &key, const QVariant &defaultValue) const
{
    return m_settings.value(key, defaultValue);
}

QString Settings::stringValue(const QString &key, const QString &defaultValue) const
{
    const QVariant v = m_settings.value(key);
    return v.isValid() ? v.toString() : defaultValue;
}

bool Settings::boolValue(const QString &key, bool defaultValue) const
{
    const QVariant v = m_settings.value(key);
    return v.isValid() ? v.toBool() : defaultValue;
}

double Settings::doubleValue(const QString &key, double defaultValue) const
{
    // A missing key gives an invalid variant, whose conversion fails as it does for text that is
    // not a number; both end in the default.
    const QVariant v = m_settings.value(key);
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : defaultValue;
}

bool Settings::contains(const QString &key) const
{
    return m_settings.contains(key);
}

void Settings::setValue(const QString &key, const QVariant &value)
{
    // The contains test tells a missing key from a stored value, since both could compare equal to
    // an invalid variant.
    if (m_settings.contains(key) && m_settings.value(key) == value)
        return;
    m_settings.setValue(key, value);
    Q_EMIT valueChanged(key);
}

void Settings::remove(const QString &key)
{
    if (!m_settings.contains(key))
        return;
    m_settings.remove(key);
    Q_EMIT valueChanged(key);
}

bool Settings::sync()
{
    m_settings.sync();
    return m_settings.status() == QSettings::NoError;
}

} // namespace scenovo
