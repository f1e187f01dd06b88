/*
 * Fills the window with Mission Control and opens the project chooser over it the first time this
 * widget is shown. Closing the chooser leads to startTourIfNeeded(), which asks the notification
 * hub for the tour unless the settings say it was already seen. The hub is the only link to the
 * tour; this class does not call Mission Control for it.
 */
#include "mainwindow/ContentView.h"

#include "festivals/ProjectChooserView.h"
#include "mainwindow/MissionControlView.h"
#include "platform/NotificationHub.h"
#include "platform/Settings.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace scenovo {

ContentView::ContentView(const AppStores &stores, QWidget *parent, WallClock clock)
    : QWidget(parent)
    , m_stores(stores)
{
    setObjectName(QStringLiteral("contentView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_missionControl = new MissionControlView(m_stores, this, std::move(clock));
    layout->addWidget(m_missionControl);
}

void ContentView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Hiding and showing the same widget again does not bring the chooser back.
    if (m_hasPresented)
        return;
    m_hasPresented = true;
    // After the window itself is on screen, so the sheet has a window to sit on.
    QTimer::singleShot(0, this, &ContentView::presentProjectChooser);
}

void ContentView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // The sheet is a window of its own and does not inherit a new appearance.
    if (event->type() == QEvent::PaletteChange && m_projectChooser)
        m_projectChooser->setPalette(window()->palette());
}

void ContentView::presentProjectChooser()
{
    if (!m_isShowingProjectChooser || m_projectChooser)
        return;
    m_projectChooser = new ProjectChooserView(m_stores.festivalStore, m_stores.openWindow, window());
    // The dialog deletes itself on closing, and the QPointer then turns null by itself.
    m_projectChooser->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_projectChooser, &QDialog::finished, this, [this] {
        m_isShowingProjectChooser = false;
        startTourIfNeeded();
    });
    m_projectChooser->open();
}

void ContentView::startTourIfNeeded()
{
    Settings *settings = m_stores.settings;
    if (!settings || settings->boolValue(QString::fromLatin1(kHasSeenTourKey), false))
        return;
    // Stored before the delay starts, so quitting within those 300 ms still counts as seen.
    // Without settings no tour starts at all.
    settings->setValue(QString::fromLatin1(kHasSeenTourKey), true);
    settings->sync();
    QPointer<NotificationHub> hub = m_stores.notifications;
    // The timer has no context object and can fire after this view is gone, so it captures only a
    // guarded pointer to the hub.
    QTimer::singleShot(kTourDelayMsecs, Qt::PreciseTimer, [hub] {
        if (hub)
            hub->postStartTour();
    });
}

} // namespace scenovo
