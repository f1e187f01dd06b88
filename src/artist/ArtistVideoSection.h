/*
 * Declares the widget that holds the video part of the artist sheet and gives the host access to
 * its child controls through const getters. The host constructs it with a store, the shared set of
 * open sections and the option lists, then hands it an artist through refresh. Single controls are
 * held as named pointers, while the signal and stage link menus sit in lists of pairs, matching
 * the field that signalMenu and stageLinkMenu take as argument.
 */
#pragma once

#include "artist/ArtistOptions.h"
#include "model/Artist.h"
#include "store/ArtistFields.h"

#include <QList>
#include <QWidget>

namespace scenovo {

class CustomItemList;
class ExpandedSections;
class ExpandingTitle;
class FestivalStore;
class FlagRow;
class OptionMenuButton;
class SpecEditor;
class SpecNotesEditor;

// The body of the VIDÉO section: media server, LED upstage, IMAG, capture,
// extra LED screens, the main signal, fibre, link side, extra signals and
// the stage links. Detail blocks open with their keys in the sheet's set.
class ArtistVideoSection : public QWidget
{
    Q_OBJECT
public:
    ArtistVideoSection(
        FestivalStore *store, ExpandedSections *expanded, const ArtistOptionLists &options, QWidget *parent = nullptr);

    void refresh(const Artist &sheetArtist);

    OptionMenuButton *mediaServerMenu() const { return m_mediaServer; }
    FlagRow *ledUpstageRow() const { return m_ledUpstage; }
    SpecEditor *ledUpstageSpec() const { return m_ledUpstageSpec; }
    FlagRow *imagRow() const { return m_imag; }
    SpecEditor *imagSpec() const { return m_imagSpec; }
    FlagRow *festivalCamerasRow() const { return m_festivalCameras; }
    SpecNotesEditor *festivalCamerasNotes() const { return m_festivalNotes; }
    FlagRow *productionCamerasRow() const { return m_productionCameras; }
    SpecNotesEditor *productionCamerasNotes() const { return m_productionNotes; }
    CustomItemList *customVideoItems() const { return m_videoItems; }
    // The main-signal menu of a text field (resolution, frame rate, inputs).
    OptionMenuButton *signalMenu(ArtistTextField field) const;
    OptionMenuButton *fibreMenu() const { return m_fibre; }
    OptionMenuButton *signalLinkMenu() const { return m_signalLink; }
    CustomItemList *customSignalItems() const { return m_signalItems; }
    ExpandingTitle *stageLinksTitle() const { return m_stageLinksTitle; }
    OptionMenuButton *stageLinkMenu(ArtistOptionalTextField field) const;

private:
    OptionMenuButton *addOptionRow(
        const QString &symbol, const QString &caption, const QStringList &options, ArtistTextField field);
    QWidget *wrapDetail(QWidget *detail, const QString &key);
    void buildFibreMenu(const QStringList &fibreOptions);
    void buildSignalLinkMenu(const QStringList &signalLinkOptions);
    QWidget *buildStageLinks();

    // These two pointers have no default value, unlike the controls below, so the constructor must
    // set them.
    FestivalStore *m_store;
    ExpandedSections *m_expanded;
    // Held by value, so its content does not depend on how long the artist passed to refresh by
    // reference lives.
    Artist m_sheetArtist;

    // The controls start as null, so a getter called before its control exists returns null and
    // not an indeterminate pointer.
    OptionMenuButton *m_mediaServer = nullptr;
    FlagRow *m_ledUpstage = nullptr;
    SpecEditor *m_ledUpstageSpec = nullptr;
    FlagRow *m_imag = nullptr;
    SpecEditor *m_imagSpec = nullptr;
    FlagRow *m_festivalCameras = nullptr;
    SpecNotesEditor *m_festivalNotes = nullptr;
    FlagRow *m_productionCameras = nullptr;
    SpecNotesEditor *m_productionNotes = nullptr;
    CustomItemList *m_videoItems = nullptr;
    // A list of pairs keeps insertion order and needs no hash function for the field type, but it
    // does not itself prevent two entries for one field.
    QList<QPair<ArtistTextField, OptionMenuButton *>> m_textMenus;
    OptionMenuButton *m_fibre = nullptr;
    OptionMenuButton *m_signalLink = nullptr;
    CustomItemList *m_signalItems = nullptr;
    ExpandingTitle *m_stageLinksTitle = nullptr;
    QList<QPair<ArtistOptionalTextField, OptionMenuButton *>> m_stageLinks;
};

} // namespace scenovo
