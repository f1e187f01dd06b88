#pragma once

#include "platform/Clock.h"
#include "ui/AppStores.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QSize>
#include <QTemporaryDir>

#include <memory>

namespace scenovo {
class BroadcastView;
class FestivalStore;
class NotificationHub;
class Settings;
class ShowColorsStore;
} // namespace scenovo

namespace scenovo::bench {

// The LIVE window as the application makes it (header indicators, link and
// return monitor included), shown, over a festival of `artists` filled
// artists on the shown day with both logos, its clock running from 21:30 so a
// show is on air and another follows. The NDI objects are the caller's; a
// null one leaves its parts out.
class OnAirLiveWindow
{
public:
    OnAirLiveWindow(QSize size, Settings &settings, NDIManager *manager, NDIReceiver *receiver, int artists = 600);
    ~OnAirLiveWindow();

    BroadcastView *view() const { return m_view.get(); }
    // Whether the shown body is the artist on stage, as the benchmark needs.
    bool isOnAir() const;

private:
    QTemporaryDir m_folder;
    std::unique_ptr<NotificationHub> m_hub;
    std::unique_ptr<FestivalStore> m_store;
    std::unique_ptr<ShowColorsStore> m_colors;
    AppStores m_stores;
    QElapsedTimer m_elapsed;
    std::unique_ptr<BroadcastView> m_view;
};

} // namespace scenovo::bench
