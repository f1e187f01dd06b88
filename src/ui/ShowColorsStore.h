#pragma once

#include <QObject>
#include <QString>

namespace scenovo {

class Settings;

inline constexpr char kShowStartColorKey[] = "kvxShowStartColorHex";
inline constexpr char kShowEndColorKey[] = "kvxShowEndColorHex";
inline constexpr char kCountdownColorKey[] = "kvxCountdownColorHex";

inline constexpr char kDefaultShowStartHex[] = "#1F94FF";
inline constexpr char kDefaultShowEndHex[] = "#FF4752";
inline constexpr char kDefaultCountdownHex[] = "#FF9E2E";

// The three show colours as colour text, kept in the user defaults. The texts
// are stored as given, never validated: readers convert them where they draw.
class ShowColorsStore : public QObject
{
    Q_OBJECT
public:
    explicit ShowColorsStore(Settings &settings, QObject *parent = nullptr);

    QString startHex() const { return m_startHex; }
    QString endHex() const { return m_endHex; }
    QString countdownHex() const { return m_countdownHex; }

    // Each setter writes its key every time; observers hear only a change.
    void setStartHex(const QString &hex);
    void setEndHex(const QString &hex);
    void setCountdownHex(const QString &hex);

    void resetToDefaults();

Q_SIGNALS:
    void startHexChanged();
    void endHexChanged();
    void countdownHexChanged();
    // After any of the three.
    void colorsChanged();

private:
    void assign(QString &field, const char *key, const QString &hex, void (ShowColorsStore::*changed)());

    Settings &m_settings;
    QString m_startHex;
    QString m_endHex;
    QString m_countdownHex;
};

} // namespace scenovo
