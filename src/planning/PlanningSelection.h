#pragma once

#include <QList>
#include <QSet>
#include <QUuid>

#include <optional>

namespace scenovo {

class FestivalStore;

// The planning table's selection: the set of highlighted rows, the fixed end
// of range selection and the current artist (the one other windows show).
// Nothing ties the three together: each may name an artist that is no longer
// listed, and every command copes with that. `listed` is always the ids of
// the table's rows in planning order.
struct PlanningSelection
{
    QSet<QUuid> selectedArtistIDs;
    std::optional<QUuid> selectionAnchorID;
    std::optional<QUuid> selectedArtistID;

    // The id, or none, becomes the whole selection and the anchor.
    void selectOnly(const std::optional<QUuid> &id);
    // Ctrl toggles (and wins over Shift), Shift selects the run from the
    // anchor, anything else selects the row alone.
    void handleRowClick(const QList<QUuid> &listed, const QUuid &artist, Qt::KeyboardModifiers modifiers);
    void selectAllVisible(const QList<QUuid> &listed);
    // Moves the current end of the run by -1 or +1 from the anchor.
    void extendSelection(const QList<QUuid> &listed, int offset);

    // The row menu's commands act on their row only.
    void duplicateFromRow(FestivalStore &store, const QUuid &artist);
    void deleteFromRow(FestivalStore &store, const QUuid &artist);
    // Deletes the set, or the current artist when the set is empty, in one
    // store call, then selects the festival's first remaining artist.
    // False when there was nothing to delete.
    bool deleteSelectedArtists(FestivalStore &store);
    void addArtistToDay(FestivalStore &store, const QUuid &dayID);

    friend bool operator==(const PlanningSelection &, const PlanningSelection &) = default;

private:
    void selectRun(const QList<QUuid> &listed, qsizetype from, qsizetype to);
    void selectFirstArtistOf(const FestivalStore &store);
};

} // namespace scenovo
