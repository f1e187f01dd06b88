#pragma once

#include "model/Artist.h"
#include "store/ArtistFields.h"

#include <QList>
#include <QWidget>

namespace scenovo {

class FestivalStore;
class InfoCard;
class OptionMenuButton;

// The artist's name, stage and the six times of the day.
class ArtistPlanningSection : public QWidget
{
    Q_OBJECT
public:
    ArtistPlanningSection(FestivalStore *store, QWidget *parent = nullptr);

    void refresh(const Artist &sheetArtist);

    InfoCard *nameCard() const { return m_name; }
    InfoCard *stageCard() const { return m_stage; }
    // The time menu of a field; null for a field that is not a time.
    OptionMenuButton *timeMenu(ArtistTextField field) const;

private:
    QWidget *makeTimeField(const QString &caption, ArtistTextField field);

    FestivalStore *m_store;
    Artist m_sheetArtist;
    InfoCard *m_name;
    InfoCard *m_stage;
    QList<QPair<ArtistTextField, OptionMenuButton *>> m_times;
};

} // namespace scenovo
