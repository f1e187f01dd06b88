#pragma once

#include "model/FestivalDay.h"

#include <QList>
#include <QWidget>

class QAction;
class QMenu;
class QPushButton;
class QToolButton;

namespace scenovo {

// The command row under the planning title: the import, help, export and
// share menus, the Ajouter menu of the festival's days and the delete button.
// It keeps no state: it reports what the user chose and shows what the panel
// tells it.
class PlanningToolbar : public QWidget
{
    Q_OBJECT
public:
    explicit PlanningToolbar(QWidget *parent = nullptr);

    // One Ajouter item per day, in stored order; the items are rebuilt only
    // when a title or a day changed, and never while the menu is open.
    void setDays(const QList<FestivalDay> &days);
    void setDeleteState(const QString &label, bool enabled);

    QToolButton *importButton() const { return m_import; }
    QToolButton *importHelpButton() const { return m_help; }
    QToolButton *exportButton() const { return m_export; }
    QToolButton *shareButton() const { return m_share; }
    QToolButton *addButton() const { return m_add; }
    QPushButton *deleteButton() const { return m_delete; }
    QMenu *addMenu() const { return m_addMenu; }

Q_SIGNALS:
    void importExcelRequested();
    void importGoogleSheetRequested();
    void importPDFRequested();
    void importHelpRequested();
    void exportSelectionRequested();
    void exportCurrentDayRequested();
    void exportAllRequestsRequested();
    void shareCurrentDayRequested();
    void shareAllRequestsRequested();
    void addArtistRequested(const QUuid &dayID);
    void deleteRequested();

private:
    void fillAddMenu();

    QToolButton *m_import = nullptr;
    QToolButton *m_help = nullptr;
    QToolButton *m_export = nullptr;
    QToolButton *m_share = nullptr;
    QToolButton *m_add = nullptr;
    QPushButton *m_delete = nullptr;
    QMenu *m_addMenu = nullptr;
    QList<FestivalDay> m_days;
    QList<std::pair<QUuid, QString>> m_shownItems;
};

} // namespace scenovo
