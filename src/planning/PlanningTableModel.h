#pragma once

#include "model/Artist.h"

#include <QAbstractListModel>
#include <QList>
#include <QSet>
#include <QUuid>

namespace scenovo {

// The rows of the planning table: one artist each, in planning order, and
// which of them are highlighted. A refresh with the same rows in the same
// order changes their data in place, so the view keeps its rows and scroll.
class PlanningTableModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role { SelectedRole = Qt::UserRole + 1, ArtistIDRole };

    explicit PlanningTableModel(QObject *parent = nullptr);

    // `sorted` must already be in planning order. True when the rows
    // themselves changed (a reset), false when only their data did.
    bool setArtists(const QList<Artist> &sorted);
    void setSelectedIDs(const QSet<QUuid> &ids);

    const QList<Artist> &artists() const { return m_artists; }
    QList<QUuid> ids() const;
    const Artist &artistAt(int row) const { return m_artists.at(row); }
    bool isSelected(int row) const { return m_selected.contains(m_artists.at(row).id); }
    int rowOf(const QUuid &id) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QList<Artist> m_artists;
    QSet<QUuid> m_selected;
};

} // namespace scenovo
