#pragma once

#include "model/Artist.h"
#include "model/FestivalProject.h"
#include "planning/PlanningSelection.h"
#include "ui/AppStores.h"
#include "ui/KVXPanel.h"

#include <QList>
#include <QPointer>
#include <QStringList>

#include <optional>

class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QToolButton;

namespace scenovo {

class PlanningColumns;
class PlanningTable;
class PlanningToolbar;
class SelectedArtistBinding;

// One festival day's planning as the video manager works with it: the title,
// the day and stage pickers, the command row and the table of the artists of
// the selected day and stage. Shown as the planning window and in Mission
// Control; each copy has its own selection and column widths, and they share
// the current artist through the binding. The day and stage are the
// festival's own, written through the store.
//
// Ctrl+A, Backspace, Delete, Ctrl+Backspace and Shift+Up/Down act only while
// the focus is inside the panel and not in a text input, so a key meant for
// a field beside it never deletes an artist.
class PlanningPanel : public KVXPanel
{
    Q_OBJECT
public:
    PlanningPanel(const AppStores &stores, SelectedArtistBinding &selectedArtist, QWidget *parent = nullptr);
    ~PlanningPanel() override;

    const AppStores &stores() const { return m_stores; }
    SelectedArtistBinding &selectedArtistBinding() const { return m_selectedArtist; }

    // The listed artists (the store's visible ones) in planning order.
    const QList<Artist> &sortedArtists() const { return m_sorted; }
    // The set, anchor and current artist as they stand.
    PlanningSelection selection() const;
    // Makes one artist, or none, the whole selection (after an import, say).
    void selectOnly(const std::optional<QUuid> &artistID);

    // Commands of the rows, toolbar and keys.
    void handleRowClick(const QUuid &artistID, Qt::KeyboardModifiers modifiers);
    void selectAllVisible();
    void extendSelection(int offset);
    void deleteSelectedArtists();
    void duplicateFromRow(const QUuid &artistID);
    void deleteFromRow(const QUuid &artistID);
    void addArtistToDay(const QUuid &dayID);
    // Opens the menu of a row at a screen position; it acts on that row only.
    QMenu *openRowMenu(const QUuid &artistID, const QPoint &globalPosition);
    // The row menu last opened, while it exists.
    QMenu *rowMenu() const;

    QComboBox *dayPicker() const { return m_dayPicker; }
    QComboBox *stagePicker() const { return m_stagePicker; }
    PlanningToolbar *toolbar() const { return m_toolbar; }
    // The import menu's button: the onboarding hint points at its bottom centre.
    QToolButton *importButton() const;
    // That point in the panel's coordinates; none while the button is hidden.
    std::optional<QPointF> importerAnchor() const;
    QToolButton *importHelpButton() const;
    QPushButton *deleteButton() const;
    PlanningTable *table() const { return m_table; }
    PlanningColumns *columns() const { return m_columns; }

Q_SIGNALS:
    // The toolbar's import, export and share items, for the import and
    // export commands to act on.
    void importExcelRequested();
    void importGoogleSheetRequested();
    void importPDFRequested();
    void importHelpRequested();
    void exportSelectionRequested();
    void exportCurrentDayRequested();
    void exportAllRequestsRequested();
    void shareCurrentDayRequested();
    void shareAllRequestsRequested();
    void selectionChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QWidget *makeHeading();
    QWidget *makePickerGroup(const QString &caption, QComboBox *picker);
    void refresh();
    void refreshPickers(const FestivalProject &project);
    const QStringList &availableStages(const FestivalProject &project);
    void refreshSelectionViews();
    void applySelection(const PlanningSelection &selection);
    void applyColors();
    void pickDay(int index);
    void pickStage(int index);
    // The command a key stands for, or none; only while the panel has the focus.
    bool runKeyCommand(const QKeyEvent *event, bool run);

    AppStores m_stores;
    SelectedArtistBinding &m_selectedArtist;
    QSet<QUuid> m_selectedArtistIDs;
    std::optional<QUuid> m_selectionAnchorID;
    QList<Artist> m_sorted;
    // The stage picker's list and what it was worked out from; the artists
    // are shared with the store's list of that time.
    QStringList m_stages;
    std::optional<QList<Artist>> m_stagesFrom;
    std::optional<QUuid> m_stagesDay;
    QStringList m_stagesOwn;

    PlanningColumns *m_columns = nullptr;
    QLabel *m_title = nullptr;
    QList<QLabel *> m_captions;
    QComboBox *m_dayPicker = nullptr;
    QComboBox *m_stagePicker = nullptr;
    PlanningToolbar *m_toolbar = nullptr;
    PlanningTable *m_table = nullptr;
    QPointer<QMenu> m_rowMenu;
};

} // namespace scenovo
