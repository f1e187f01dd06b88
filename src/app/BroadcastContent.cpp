/*
 * Builds the LIVE view, then gives it NDI widgets for whichever NDI stores the window was handed.
 */
#include "app/BroadcastContent.h"

#include "live/BroadcastView.h"
#include "ndi/NDIInputStatusIndicator.h"
#include "ndi/NDILink.h"
#include "ndi/NDIReturnMonitor.h"
#include "ndi/NDIStatusIndicator.h"

namespace scenovo {

BroadcastView *makeBroadcastContent(const AppStores &stores, QWidget *parent, WallClock clock)
{
    auto *view = new BroadcastView(stores, parent, std::move(clock));
    // A null store gives a null indicator; the link depends on neither store.
    view->setIndicatorWidgets(stores.ndiManager ? new NDIStatusIndicator(stores.ndiManager) : nullptr,
        stores.ndiReceiver ? new NDIInputStatusIndicator(stores.ndiReceiver) : nullptr, new NDILink(false));
    if (stores.ndiReceiver) {
        // The received source's picture, over the LIVE content.
        auto *monitor = new NDIReturnMonitor(stores.ndiReceiver, stores.settings, view);
        // The signal reports only later changes, so the current state is copied first to start in
        // step with the toggle.
        monitor->setShowing(view->isShowingNDIInputMonitor());
        QObject::connect(view, &BroadcastView::showingNDIInputMonitorChanged, monitor, &NDIReturnMonitor::setShowing);
        view->setReturnMonitor(monitor);
    }
    return view;
}

} // namespace scenovo
