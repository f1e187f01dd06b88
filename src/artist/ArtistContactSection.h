/*
 * Declares the contact panel of the artist sheet, filled by refresh() and giving access to its
 * cards.
 */
#pragma once

#include "model/Artist.h"

#include <QString>
#include <QWidget>

namespace scenovo {

class FestivalStore;
class InfoCard;

// The contact of the selected department: name, phone and e-mail.
class ArtistContactSection : public QWidget
{
    Q_OBJECT
public:
    ArtistContactSection(FestivalStore *store, QWidget *parent = nullptr);

    void refresh(const Artist &sheetArtist, const QString &departmentKey);

    InfoCard *nameCard() const { return m_name; }
    InfoCard *phoneCard() const { return m_phone; }
    InfoCard *emailCard() const { return m_email; }

private:
    // Not owned; used on refresh and on edits, so it must outlive them.
    FestivalStore *m_store;
    Artist m_sheetArtist;
    // Key from the last refresh(), read again at each edit.
    QString m_department;
    InfoCard *m_name;
    InfoCard *m_phone;
    InfoCard *m_email;
};

} // namespace scenovo
