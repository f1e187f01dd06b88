/*
 * Builds the row of planning buttons and passes their actions on as signals, without touching the
 * planning itself. Import, export and share have fixed menus, whose actions are connected directly
 * to the toolbar's signals. The add menu is different: it holds one entry per festival day and is
 * rebuilt from the list given to setDays when the titles or ids differ. The delete button starts
 * disabled and takes both its label and its state from the owner through setDeleteState.
 */
#include "planning/PlanningToolbar.h"

#include "planning/PlanningLabels.h"
#include "ui/KVXPalette.h"
#include "ui/TourAnchor.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace scenovo {

namespace {

QIcon themeIcon(const char *name)
{
    return QIcon::fromTheme(QString::fromLatin1(name));
}

// Button and menu are both owned through their Qt parents, the menu by the button. The caller
// fills the menu afterwards through button->menu().
QToolButton *makeMenuButton(const QString &title, const char *icon, const char *name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(title);
    button->setIcon(themeIcon(icon));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // The button has no action of its own, so a press opens the menu at once.
    button->setPopupMode(QToolButton::InstantPopup);
    button->setAutoRaise(true);
    auto *menu = new QMenu(button);
    // The menu's object name derives from the button's, so "exportButton" gives "exportMenu". A
    // name without "Button" would leave both with the same one.
    menu->setObjectName(QString::fromLatin1(name).replace(QStringLiteral("Button"), QStringLiteral("Menu")));
    button->setMenu(menu);
    return button;
}

QAction *addItem(QMenu *menu, const QString &title, const char *icon, const char *name)
{
    QAction *action = menu->addAction(themeIcon(icon), title);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

// The tinted look of the workspace bar's buttons.
QString tintedStyle(const char *type, const QColor &text, const QColor &tint, float fillAlpha)
{
    // Fill and border share the tint and differ only in alpha, which is why they are written as
    // #AARRGGBB: the border's 0.45 becomes 73 in hex. The pressed state reuses the border colour
    // as its background.
    QColor fill = tint;
    fill.setAlphaF(fillAlpha);
    QColor border = tint;
    border.setAlphaF(0.45f);
    return QStringLiteral("%1 { color: %2; background: %3; border: 1px solid %4; border-radius: 6px;"
                          " padding: 5px 12px; font-weight: 600; }"
                          "%1:pressed { background: %4; }"
                          "%1:disabled { color: palette(mid); background: transparent; border-color: palette(mid); }"
                          "%1::menu-indicator { image: none; width: 0; }")
        .arg(QString::fromLatin1(type), text.name(), fill.name(QColor::HexArgb), border.name(QColor::HexArgb));
}

// An ampersand in a user's day name is shown, not read as a mnemonic.
QString menuText(const QString &text)
{
    // "Rock & Folk" becomes "Rock && Folk", which the menu displays with a single ampersand.
    QString escaped = text;
    return escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

PlanningToolbar::PlanningToolbar(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("planningToolbar"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);

    m_import = makeMenuButton(tr("Importer"), "document-import", "importButton", this);
    tourAnchor(m_import, QStringLiteral("importPlanning"));
    QMenu *importMenu = m_import->menu();
    // Signal to signal: choosing the item emits the toolbar's own signal, with no slot between
    // them.
    connect(addItem(importMenu, tr("Importer Excel"), "x-office-spreadsheet", "importExcelAction"), &QAction::triggered,
        this, &PlanningToolbar::importExcelRequested);
    connect(addItem(importMenu, tr("Importer Google Sheet…"), "insert-link", "importGoogleSheetAction"),
        &QAction::triggered, this, &PlanningToolbar::importGoogleSheetRequested);
    connect(addItem(importMenu, tr("Importer PDF"), "application-pdf", "importPDFAction"), &QAction::triggered, this,
        &PlanningToolbar::importPDFRequested);
    row->addWidget(m_import);

    m_help = new QToolButton(this);
    m_help->setObjectName(QStringLiteral("importHelpButton"));
    m_help->setIcon(themeIcon("help-contents"));
    m_help->setText(QStringLiteral("?"));
    m_help->setAutoRaise(true);
    m_help->setToolTip(tr("Format de fichier attendu pour l’import"));
    connect(m_help, &QToolButton::clicked, this, &PlanningToolbar::importHelpRequested);
    row->addWidget(m_help);

    m_export = makeMenuButton(tr("Exporter PDF"), "document-export", "exportButton", this);
    QMenu *exportMenu = m_export->menu();
    connect(addItem(exportMenu, tr("Sélectionner des artistes…"), "view-list-details", "exportSelectionAction"),
        &QAction::triggered, this, &PlanningToolbar::exportSelectionRequested);
    connect(addItem(exportMenu, tr("Exporter le jour actuel"), "x-office-calendar", "exportCurrentDayAction"),
        &QAction::triggered, this, &PlanningToolbar::exportCurrentDayRequested);
    connect(addItem(exportMenu, tr("Exporter toutes les demandes"), "edit-copy", "exportAllRequestsAction"),
        &QAction::triggered, this, &PlanningToolbar::exportAllRequestsRequested);
    row->addWidget(m_export);

    m_share = makeMenuButton(tr("Partager"), "document-send", "shareButton", this);
    m_share->setToolTip(tr("Partager le PDF par e-mail ou depuis son dossier"));
    QMenu *shareMenu = m_share->menu();
    connect(addItem(shareMenu, tr("Partager le jour actuel"), "x-office-calendar", "shareCurrentDayAction"),
        &QAction::triggered, this, &PlanningToolbar::shareCurrentDayRequested);
    connect(addItem(shareMenu, tr("Partager toutes les demandes"), "edit-copy", "shareAllRequestsAction"),
        &QAction::triggered, this, &PlanningToolbar::shareAllRequestsRequested);
    row->addWidget(m_share);

    m_add = makeMenuButton(tr("Ajouter"), "list-add", "addButton", this);
    // Undoes the flat look that makeMenuButton gives every menu button, as this one has a filled
    // style.
    m_add->setAutoRaise(false);
    m_add->setStyleSheet(tintedStyle("QToolButton", Qt::white, KVXPalette::accentBlue(), 0.9f));
    tourAnchor(m_add, QStringLiteral("addArtist"));
    m_addMenu = m_add->menu();
    // Refilling on opening picks up days that arrived while the menu was last open.
    connect(m_addMenu, &QMenu::aboutToShow, this, &PlanningToolbar::fillAddMenu);
    row->addWidget(m_add);

    // The label starts for a count of zero, matching the disabled state set below.
    m_delete = new QPushButton(themeIcon("list-remove"), deleteButtonLabel(0), this);
    m_delete->setObjectName(QStringLiteral("deleteButton"));
    m_delete->setToolTip(tr("Supprimer les artistes sélectionnés (Ctrl+Retour arrière)"));
    m_delete->setStyleSheet(tintedStyle("QPushButton", KVXPalette::accentRed(), KVXPalette::accentRed(), 0.14f));
    m_delete->setEnabled(false);
    connect(m_delete, &QPushButton::clicked, this, &PlanningToolbar::deleteRequested);
    row->addWidget(m_delete);
    // The stretch takes the spare width, keeping the buttons together at the leading edge.
    row->addStretch(1);
}

void PlanningToolbar::setDays(const QList<FestivalDay> &days)
{
    m_days = days;
    // Clearing an open menu would remove the entries from under the pointer. The new days are kept
    // in m_days and wait for the next opening.
    if (!m_addMenu->isVisible())
        fillAddMenu();
}

void PlanningToolbar::fillAddMenu()
{
    QList<std::pair<QUuid, QString>> items;
    for (const FestivalDay &day : std::as_const(m_days))
        items.append({day.id, dayMenuTitle(day)});
    // Ids and titles are both compared, so a renamed or reordered day rebuilds the menu while an
    // unchanged list keeps its existing actions.
    if (items == m_shownItems)
        return;
    m_shownItems = items;
    // Also deletes the old actions, which the menu owns, and their connections go with them.
    m_addMenu->clear();
    int index = 0;
    for (const auto &[dayID, title] : std::as_const(items)) {
        QAction *action = m_addMenu->addAction(themeIcon("x-office-calendar"), menuText(title));
        // The object name follows the position in the menu, not the day, so addToDayAction0 is
        // whichever day comes first. The day's id travels in the action's data.
        action->setObjectName(QStringLiteral("addToDayAction%1").arg(index++));
        action->setData(dayID);
        // The id is captured by value because the list it comes from is gone by the time the
        // action is triggered.
        connect(action, &QAction::triggered, this, [this, id = dayID] { Q_EMIT addArtistRequested(id); });
    }
}

// The toolbar keeps no count of the selection, so the caller must call this again whenever the
// selection changes.
void PlanningToolbar::setDeleteState(const QString &label, bool enabled)
{
    if (m_delete->text() != label)
        m_delete->setText(label);
    m_delete->setEnabled(enabled);
}

} // namespace scenovo
