/*
 * Works out which artists are highlighted after clicks, keyboard moves and store commands. Range
 * commands translate ids into positions in the listed rows, fill the run between them and store
 * ids again, so the selection survives a reordering. Commands that change the store call it first
 * and then move the selection to an artist that exists afterwards.
 */
#include "planning/PlanningSelection.h"

#include "store/FestivalStore.h"

#include <algorithm>

namespace scenovo {

void PlanningSelection::selectOnly(const std::optional<QUuid> &id)
{
    selectedArtistID = id;
    selectedArtistIDs.clear();
    if (id)
        selectedArtistIDs.insert(*id);
    selectionAnchorID = id;
}

// Both ends are included and may come in either order, but each must be a valid position in the
// list.
void PlanningSelection::selectRun(const QList<QUuid> &listed, qsizetype from, qsizetype to)
{
    selectedArtistIDs.clear();
    for (qsizetype i = std::min(from, to); i <= std::max(from, to); ++i)
        selectedArtistIDs.insert(listed.at(i));
}

void PlanningSelection::handleRowClick(const QList<QUuid> &listed, const QUuid &artist, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & Qt::ControlModifier) {
        // remove() returns false when the id was absent, which makes this a toggle. Even a row
        // just switched off becomes the current artist and the anchor.
        if (!selectedArtistIDs.remove(artist))
            selectedArtistIDs.insert(artist);
        selectedArtistID = artist;
        selectionAnchorID = artist;
        return;
    }
    if (modifiers & Qt::ShiftModifier) {
        const std::optional<QUuid> anchor = selectionAnchorID ? selectionAnchorID : selectedArtistID;
        const qsizetype i = anchor ? listed.indexOf(*anchor) : -1;
        const qsizetype j = listed.indexOf(artist);
        if (i >= 0 && j >= 0) {
            selectRun(listed, i, j);
            selectedArtistID = artist;
            // The anchor stays put so that later Shift clicks pivot on it: with B as anchor in A
            // to E, Shift on D gives B, C, D, and Shift on A then gives A, B.
            selectionAnchorID = anchor;
            return;
        }
    }
    selectOnly(artist);
}

void PlanningSelection::selectAllVisible(const QList<QUuid> &listed)
{
    selectedArtistIDs = QSet<QUuid>(listed.cbegin(), listed.cend());
    if (!listed.isEmpty())
        selectedArtistID = listed.first();
}

void PlanningSelection::extendSelection(const QList<QUuid> &listed, int offset)
{
    const qsizetype n = listed.size();
    if (n == 0)
        return;
    const std::optional<QUuid> anchor = selectionAnchorID ? selectionAnchorID : selectedArtistID;
    const qsizetype a = anchor ? listed.indexOf(*anchor) : -1;
    if (a < 0) {
        // With no listed anchor, -1 enters from the bottom and +1 from the top.
        selectOnly(offset < 1 ? listed.last() : listed.first());
        return;
    }
    qsizetype c = selectedArtistID ? listed.indexOf(*selectedArtistID) : -1;
    if (c < 0)
        c = a;
    // Clamping stops the run at the edges: in five rows, +1 from row 4 stays at 4.
    const qsizetype t = std::clamp<qsizetype>(c + offset, 0, n - 1);
    selectRun(listed, a, t);
    selectedArtistID = listed.at(t);
    selectionAnchorID = anchor;
}

void PlanningSelection::selectFirstArtistOf(const FestivalStore &store)
{
    // This looks at the whole project, so the chosen artist may belong to another day.
    const QList<Artist> remaining = store.currentProject().artists;
    selectOnly(remaining.isEmpty() ? std::nullopt : std::optional<QUuid>(remaining.first().id));
}

void PlanningSelection::duplicateFromRow(FestivalStore &store, const QUuid &artist)
{
    if (const std::optional<QUuid> copy = store.duplicateArtist(artist))
        selectOnly(copy);
}

void PlanningSelection::deleteFromRow(FestivalStore &store, const QUuid &artist)
{
    // Must be read before the id leaves the set below.
    const bool wasSelected = selectedArtistID == artist || selectedArtistIDs.contains(artist);
    store.deleteArtist(artist);
    selectedArtistIDs.remove(artist);
    if (wasSelected)
        selectFirstArtistOf(store);
}

bool PlanningSelection::deleteSelectedArtists(FestivalStore &store)
{
    QSet<QUuid> doomed = selectedArtistIDs;
    if (doomed.isEmpty() && selectedArtistID)
        doomed.insert(*selectedArtistID);
    if (doomed.isEmpty())
        return false;
    store.deleteArtists(doomed);
    selectFirstArtistOf(store);
    return true;
}

void PlanningSelection::addArtistToDay(FestivalStore &store, const QUuid &dayID)
{
    selectOnly(store.addArtist(dayID));
}

} // namespace scenovo
