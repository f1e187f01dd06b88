/*
 * Picks an artist from a stored selection text and two fallbacks supplied by the caller.
 * displayedArtist and ensureArtistSelection both try the selection first and then walk the same
 * chain, so for equal arguments the id proposed for storage belongs to the artist displayed. Keep
 * the two orders in step when changing either.
 */
#include "live/ArtistSelection.h"

#include "platform/UuidText.h"

namespace scenovo {

std::optional<Artist> selectedArtist(const FestivalProject &festival, const QString &selectionText)
{
    const std::optional<QUuid> id = uuidFromText(selectionText);
    if (!id)
        return std::nullopt;
    // Ids are compared as parsed UUIDs, not as text; if two artists carried the same id, the first
    // in the list wins.
    for (const Artist &artist : festival.artists) {
        if (artist.id == *id)
            return artist;
    }
    return std::nullopt;
}

std::optional<Artist> displayedArtist(const FestivalProject &festival, const QString &selectionText,
    const std::optional<Artist> &current, const std::optional<Artist> &next)
{
    if (std::optional<Artist> selected = selectedArtist(festival, selectionText))
        return selected;
    if (current)
        return current;
    if (next)
        return next;
    if (!festival.artists.isEmpty())
        return festival.artists.first();
    return std::nullopt;
}

std::optional<QUuid> ensureArtistSelection(const FestivalProject &festival, const QString &selectionText,
    const std::optional<Artist> &current, const std::optional<Artist> &next)
{
    if (selectedArtist(festival, selectionText))
        return std::nullopt;
    if (current)
        return current->id;
    if (next)
        return next->id;
    if (!festival.artists.isEmpty())
        return festival.artists.first().id;
    return std::nullopt;
}

} // namespace scenovo
