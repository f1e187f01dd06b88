#pragma once

#include <QObject>
#include <QSettings>
#include <QVariant>

namespace scenovo {

// The user defaults: QSettings of organisation and application "Scenovo".
// One instance is shared by the whole process so that windows bound to the
// same key (for example "selectedArtistID") follow each other.
class Settings : public QObject
{
    Q_OBJECT
public:
    explicit Settings(QObject *parent = nullptr);

    QVariant value(const QString &key, const QVariant &defaultValue = {}) const;
    QString stringValue(const QString &key, const QString &defaultValue = {}) const;
    bool boolValue(const QString &key, bool defaultValue = false) const;
    double doubleValue(const QString &key, double defaultValue = 0.0) const;
    bool contains(const QString &key) const;

    // Emits valueChanged only when the stored value really changes.
    void setValue(const QString &key, const QVariant &value);
    void remove(const QString &key);
    bool sync();

Q_SIGNALS:
    void valueChanged(const QString &key);

private:
    mutable QSettings m_settings;
};

} // namespace scenovo
