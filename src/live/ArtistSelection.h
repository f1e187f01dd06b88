#pragma once

#include "model/Artist.h"
#include "model/FestivalProject.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace scenovo {

// The artist the stored selection text names in the festival, any day and any
// stage; none when the text is no UUID or no artist carries it.
std::optional<Artist> selectedArtist(const FestivalProject &festival, const QString &selectionText);

// What the artist sheet shows: the selection, else the artist on stage, else
// the next one, else the festival's first artist; none for a festival
// without artists.
std::optional<Artist> displayedArtist(const FestivalProject &festival, const QString &selectionText,
    const std::optional<Artist> &current, const std::optional<Artist> &next);

// The id to store when the view comes on screen and the selection names no
// artist: the artist on stage, else the next, else the first. None when the
// selection already resolves or the festival has no artist: nothing to write.
std::optional<QUuid> ensureArtistSelection(const FestivalProject &festival, const QString &selectionText,
    const std::optional<Artist> &current, const std::optional<Artist> &next);

} // namespace scenovo
