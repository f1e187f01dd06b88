/*
 * Holds the planning rows and the highlighted ids, and tells the view as little as possible about
 * each change. New artists are compared with the old by id and position: a different sequence
 * resets the model, while the same one yields at most a single dataChanged range. The highlighted
 * ids are kept apart from the rows, so they survive a reset and may include artists that are not
 * listed.
 */
#include "planning/PlanningTableModel.h"

namespace scenovo {

namespace {

// Only what a row draws: a change elsewhere in the artist repaints nothing.
bool drawsTheSame(const Artist &a, const Artist &b)
{
    // A field newly painted by the delegate must be added here, or its changes would stay
    // invisible until another repaint.
    return a.showStart == b.showStart && a.showEnd == b.showEnd && a.name == b.name && a.getIn == b.getIn
        && a.balance == b.balance && a.lineCheck == b.lineCheck && a.nameColor == b.nameColor && a.status == b.status;
}

} // namespace

PlanningTableModel::PlanningTableModel(QObject *parent)
    : QAbstractListModel(parent)
{ }

bool PlanningTableModel::setArtists(const QList<Artist> &sorted)
{
    // A size mismatch ends the loop before it starts, so at(i) stays within both lists.
    bool sameRows = sorted.size() == m_artists.size();
    for (qsizetype i = 0; sameRows && i < sorted.size(); ++i)
        sameRows = sorted.at(i).id == m_artists.at(i).id;
    if (!sameRows) {
        beginResetModel();
        m_artists = sorted;
        endResetModel();
        return true;
    }
    // One range spans the first to the last changed row: changes in rows 2 and 5 also repaint 3
    // and 4.
    qsizetype first = -1;
    qsizetype last = -1;
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        if (!drawsTheSame(sorted.at(i), m_artists.at(i))) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    // Stored before the signal so that views read the new values, and stored even when nothing
    // visible changed, since other fields of the artist may have.
    m_artists = sorted;
    if (first >= 0)
        Q_EMIT dataChanged(index(int(first)), index(int(last)));
    return false;
}

void PlanningTableModel::setSelectedIDs(const QSet<QUuid> &ids)
{
    if (ids == m_selected)
        return;
    const QSet<QUuid> before = m_selected;
    m_selected = ids;
    for (int row = 0; row < m_artists.size(); ++row) {
        const QUuid &id = m_artists.at(row).id;
        // Only rows whose highlight flips are announced; the new set is already in place when
        // views ask.
        if (before.contains(id) != m_selected.contains(id))
            Q_EMIT dataChanged(index(row), index(row), {SelectedRole});
    }
}

QList<QUuid> PlanningTableModel::ids() const
{
    QList<QUuid> ids;
    ids.reserve(m_artists.size());
    for (const Artist &artist : m_artists)
        ids.append(artist.id);
    return ids;
}

int PlanningTableModel::rowOf(const QUuid &id) const
{
    for (int row = 0; row < m_artists.size(); ++row) {
        if (m_artists.at(row).id == id)
            return row;
    }
    return -1;
}

int PlanningTableModel::rowCount(const QModelIndex &parent) const
{
    // A flat list has no children, so a valid parent reports zero rows.
    return parent.isValid() ? 0 : int(m_artists.size());
}

QVariant PlanningTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_artists.size())
        return {};
    const Artist &artist = m_artists.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return artist.name;
    case SelectedRole:
        return m_selected.contains(artist.id);
    case ArtistIDRole:
        return artist.id;
    default:
        return {};
    }
}

} // namespace scenovo
