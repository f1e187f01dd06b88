#pragma once

#include "model/DepartmentModules.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QHBoxLayout;
class QPushButton;

namespace scenovo {

inline constexpr char kVideoDepartmentKey[] = "video";

// One department's tab; `key` is also its identity.
struct DepartmentTab
{
    QString key;
    QString title;
    QString icon;
    QColor color;
};

bool operator==(const DepartmentTab &a, const DepartmentTab &b);

// VIDÉO first and always, then each department the festival switches on, in
// the fixed order audio, light, rigging, sfx.
QList<DepartmentTab> departmentTabs(const DepartmentModules &modules);

QStringList departmentTabKeys(const QList<DepartmentTab> &tabs);

// A row of department tabs. The selected key belongs to the host: the bar
// shows it and reports clicks through selectionRequested.
class DepartmentTabBar : public QWidget
{
    Q_OBJECT
public:
    explicit DepartmentTabBar(QWidget *parent = nullptr);

    // The first call only shows the tabs. A later call whose keys differ, and
    // no longer hold the selection, asks the host to select the first tab.
    void setTabs(const QList<DepartmentTab> &tabs);
    QList<DepartmentTab> tabs() const { return m_tabs; }

    void setSelection(const QString &key);
    QString selection() const { return m_selection; }

    // The button of a tab, for hosts and tests; null for an unknown key.
    QPushButton *buttonForKey(const QString &key) const;

Q_SIGNALS:
    // Emitted on every click, also on the selected tab, and by the fix-up.
    void selectionRequested(const QString &key);

protected:
    void changeEvent(QEvent *event) override;

private:
    void rebuildButtons();
    void restyleButtons();

    QList<DepartmentTab> m_tabs;
    QString m_selection;
    bool m_hasTabs = false;
    QHBoxLayout *m_layout = nullptr;
    QList<QPushButton *> m_buttons;
};

} // namespace scenovo
