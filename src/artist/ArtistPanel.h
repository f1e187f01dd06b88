#pragma once

#include "artist/ArtistOptions.h"
#include "model/Artist.h"
#include "ui/AppStores.h"

#include <QScrollArea>
#include <QString>
#include <QUuid>

#include <optional>

class QLabel;
class QToolButton;

namespace scenovo {

class ArtistContactSection;
class ArtistDocumentsSection;
class ArtistHeader;
class ArtistPlanningSection;
class ArtistVideoSection;
class CollapsibleSection;
class DepartmentTabBar;
class ExpandedSections;
class NotesEditor;

// The sheet of one artist: header, PLANNING, the department tabs, VIDÉO, the
// selected department's contact, documents and notes. It keeps no festival
// data: every control reads the store at each refresh, in place, and writes
// one field through the store's operations.
class ArtistPanel : public QScrollArea
{
    Q_OBJECT
public:
    // No id, or an id no artist has: the festival's first artist.
    explicit ArtistPanel(
        const AppStores &stores, const std::optional<QUuid> &artistID = std::nullopt, QWidget *parent = nullptr);
    ~ArtistPanel() override;

    std::optional<QUuid> artistID() const { return m_artistID; }
    // Keeps the open sections and the selected department.
    void setArtistID(const std::optional<QUuid> &artistID);

    // The artist the controls show and edit; none in the empty state.
    std::optional<Artist> shownArtist() const { return m_shownArtist; }
    bool isShowingEmptyState() const { return !m_shownArtist.has_value(); }

    QString selectedDepartmentTab() const { return m_selectedDepartmentTab; }
    void setSelectedDepartmentTab(const QString &key);
    ExpandedSections *expandedSections() const { return m_expanded; }

    const ArtistOptionLists &optionLists() const { return m_options; }

    // Reads the store again; the store's signals call it.
    void refresh();

    ArtistHeader *header() const { return m_header; }
    CollapsibleSection *planningSection() const { return m_planningSection; }
    ArtistPlanningSection *planning() const { return m_planning; }
    // Shown only while the festival has two tabs or more.
    DepartmentTabBar *tabBar() const { return m_tabBar; }
    CollapsibleSection *videoSection() const { return m_videoSection; }
    ArtistVideoSection *video() const { return m_video; }
    CollapsibleSection *contactSection() const { return m_contactSection; }
    ArtistContactSection *contact() const { return m_contact; }
    ArtistDocumentsSection *documents() const { return m_documents; }
    CollapsibleSection *notesSection() const { return m_notesSection; }
    NotesEditor *notesEditor() const { return m_notesEditor; }

protected:
    void changeEvent(QEvent *event) override;

private:
    QWidget *makeEmptyState();
    QWidget *makeSheet();
    QToolButton *makeAddRequestButton();
    void leaveFocus();

    AppStores m_stores;
    std::optional<QUuid> m_artistID;
    ExpandedSections *m_expanded;
    QString m_selectedDepartmentTab;
    ArtistOptionLists m_options;
    std::optional<Artist> m_shownArtist;
    bool m_refreshing = false;

    QWidget *m_emptyState = nullptr;
    QWidget *m_sheet = nullptr;
    ArtistHeader *m_header = nullptr;
    CollapsibleSection *m_planningSection = nullptr;
    ArtistPlanningSection *m_planning = nullptr;
    DepartmentTabBar *m_tabBar = nullptr;
    CollapsibleSection *m_videoSection = nullptr;
    ArtistVideoSection *m_video = nullptr;
    CollapsibleSection *m_contactSection = nullptr;
    ArtistContactSection *m_contact = nullptr;
    ArtistDocumentsSection *m_documents = nullptr;
    CollapsibleSection *m_notesSection = nullptr;
    NotesEditor *m_notesEditor = nullptr;
};

} // namespace scenovo
