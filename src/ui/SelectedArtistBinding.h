#pragma once

#include <QObject>
#include <QString>
#include <QUuid>

#include <optional>

namespace scenovo {

class Settings;

inline constexpr char kSelectedArtistIDKey[] = "selectedArtistID";

// The artist chosen in Mission Control, the planning window and the Rider
// Assistant, shared through the setting "selectedArtistID" so each window
// follows the others. Only a well-formed UUID names an artist; any other
// text counts as none.
class SelectedArtistBinding : public QObject
{
    Q_OBJECT
public:
    explicit SelectedArtistBinding(Settings *settings, QObject *parent = nullptr);

    std::optional<QUuid> artistID() const;
    // The stored text as it is, which may name no artist.
    QString storedText() const;
    // Writes the upper-case UUID text, or "" for none; nothing when unchanged.
    void setArtistID(const std::optional<QUuid> &id);

Q_SIGNALS:
    void changed();

private:
    Settings *m_settings;
};

} // namespace scenovo
