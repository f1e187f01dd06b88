/*
 * Turns the festival's module switches into a list of tabs and shows them as a row of flat
 * buttons. m_tabs and m_buttons run in parallel: a tab and its button share the same index. A
 * click does not move the highlight by itself; it emits selectionRequested, and the highlight
 * moves once the host calls setSelection with the key.
 */
#include "ui/DepartmentTabs.h"

#include "ui/KVXPalette.h"
#include "ui/TextStyles.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>

namespace scenovo {

// All four fields count, so a new title or colour alone makes setTabs rebuild the buttons.
bool operator==(const DepartmentTab &a, const DepartmentTab &b)
{
    return a.key == b.key && a.title == b.title && a.icon == b.icon && a.color == b.color;
}

QList<DepartmentTab> departmentTabs(const DepartmentModules &modules)
{
    QList<DepartmentTab> tabs;
    tabs.append({QString::fromLatin1(kVideoDepartmentKey), QStringLiteral("VIDÉO"), QStringLiteral("video.fill"),
        KVXPalette::accentBlue()});
    if (modules.audio)
        tabs.append(
            {QStringLiteral("audio"), QStringLiteral("AUDIO"), QStringLiteral("waveform"), KVXPalette::accentOrange()});
    if (modules.light)
        tabs.append({QStringLiteral("light"), QStringLiteral("LIGHT"), QStringLiteral("lightbulb.fill"),
            KVXPalette::accentCyan()});
    if (modules.rigging)
        tabs.append(
            {QStringLiteral("rigging"), QStringLiteral("RIGGING"), QStringLiteral("link"), KVXPalette::accentGreen()});
    if (modules.sfx)
        tabs.append(
            {QStringLiteral("sfx"), QStringLiteral("SFX"), QStringLiteral("sparkles"), KVXPalette::accentRed()});
    return tabs;
}

QStringList departmentTabKeys(const QList<DepartmentTab> &tabs)
{
    QStringList keys;
    for (const DepartmentTab &tab : tabs)
        keys.append(tab.key);
    return keys;
}

DepartmentTabBar::DepartmentTabBar(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QHBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(8);
    m_layout->addStretch(1);
}

void DepartmentTabBar::setTabs(const QList<DepartmentTab> &tabs)
{
    const QStringList oldKeys = departmentTabKeys(m_tabs);
    const QStringList newKeys = departmentTabKeys(tabs);
    // Both flags compare with the old list, so they are worked out before m_tabs is replaced. With
    // "audio" selected, going from video, audio, light to video, light rebuilds the row and
    // requests "video"; a changed title alone rebuilds without a request.
    const bool keysChanged = m_hasTabs && oldKeys != newKeys;
    const bool rebuild = !m_hasTabs || !(m_tabs == tabs);
    m_tabs = tabs;
    m_hasTabs = true;
    if (rebuild)
        rebuildButtons();

    if (keysChanged && !newKeys.isEmpty() && !newKeys.contains(m_selection))
        Q_EMIT selectionRequested(newKeys.first());
}

void DepartmentTabBar::setSelection(const QString &key)
{
    if (m_selection == key)
        return;
    m_selection = key;
    restyleButtons();
}

QPushButton *DepartmentTabBar::buttonForKey(const QString &key) const
{
    for (int i = 0; i < m_tabs.size() && i < m_buttons.size(); ++i) {
        if (m_tabs.at(i).key == key)
            return m_buttons.at(i);
    }
    return nullptr;
}

void DepartmentTabBar::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        restyleButtons();
}

void DepartmentTabBar::rebuildButtons()
{
    // Deleting a button also takes it out of the layout, which leaves only the trailing stretch.
    qDeleteAll(m_buttons);
    m_buttons.clear();
    for (const DepartmentTab &tab : std::as_const(m_tabs)) {
        auto *button = new QPushButton(tab.title, this);
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setFocusPolicy(Qt::TabFocus);
        // The lambda keeps its own copy of the key, as m_tabs can be replaced later.
        const QString key = tab.key;
        connect(button, &QPushButton::clicked, this, [this, key] { Q_EMIT selectionRequested(key); });
        // The last layout item is the stretch added in the constructor. Inserting before it, at
        // index 0, then 1 and so on, keeps the buttons in tab order at the leading edge.
        m_layout->insertWidget(m_layout->count() - 1, button);
        m_buttons.append(button);
    }
    restyleButtons();
}

// Colours are written into the style sheets as text, so this must run again after a change of
// selection, buttons or palette. HexArgb is needed where the alpha matters, since plain name()
// drops it.
void DepartmentTabBar::restyleButtons()
{
    const QColor secondary = secondaryTextColor(this);
    for (int i = 0; i < m_tabs.size() && i < m_buttons.size(); ++i) {
        const DepartmentTab &tab = m_tabs.at(i);
        const bool selected = tab.key == m_selection;
        QColor fill = tab.color;
        fill.setAlphaF(0.18f);
        const QString style
            = QStringLiteral("QPushButton { font-weight: bold; font-size: 11px; padding: 7px 14px; border: none;"
                             " border-radius: 8px;"
                             " color: %1; background: %2; }")
                  .arg(selected ? tab.color.name() : secondary.name(QColor::HexArgb),
                      selected ? fill.name(QColor::HexArgb) : QStringLiteral("transparent"));
        m_buttons.at(i)->setStyleSheet(style);
        m_buttons.at(i)->setProperty("selected", selected);
    }
}

} // namespace scenovo
