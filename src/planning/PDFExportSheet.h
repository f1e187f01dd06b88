#pragma once

#include "model/Artist.h"
#include "planning/RecapExport.h"

#include <QDialog>
#include <QList>
#include <QSet>
#include <QUuid>

class QCheckBox;
class QFileDialog;
class QLabel;
class QPushButton;

namespace scenovo {

class FestivalStore;

// The per-artist recap export: the offered artists with a tick each, all
// ticked when shown; exports the ticked ones, in the order they were given,
// through a save panel. Window-modal over the window that opens it.
class PDFExportSheet : public QDialog
{
    Q_OBJECT

public:
    PDFExportSheet(
        FestivalStore &store, QList<Artist> artists, QWidget *parent, RecapRenderer renderer = defaultRecapRenderer());

    void selectAllArtists();
    void clearArtistSelection();
    void exportSelectedArtists();
    const QSet<QUuid> &selectedIDs() const { return m_selectedIDs; }

    // Ascending plain text order of the show starts, ties kept in the given order.
    static QList<Artist> displayOrder(const QList<Artist> &artists);

Q_SIGNALS:
    void savePanelShown(QWidget *panel);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *makeHeader();
    QWidget *makeList();
    QWidget *makeRow(const Artist &artist);
    QWidget *makeFooter();
    void setArtistSelected(const QUuid &id, bool selected);
    void refreshSelection();
    void saveRecapPDF(const QByteArray &bytes, const QString &fileName);
    void showMessage(const QString &text);

    FestivalStore &m_store;
    const QList<Artist> m_artists;
    RecapRenderer m_renderer;
    QSet<QUuid> m_selectedIDs;
    QList<QPair<QUuid, QCheckBox *>> m_checks;
    QLabel *m_count = nullptr;
    QPushButton *m_export = nullptr;
};

} // namespace scenovo
