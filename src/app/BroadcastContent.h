#pragma once

#include "platform/Clock.h"
#include "ui/AppStores.h"

class QWidget;

namespace scenovo {

class BroadcastView;

// The LIVE window's content with its NDI parts: the output and input
// indicators and the vendor link in the header, and the return monitor over
// the content, shown or hidden by the header's toggle. The parts a window was
// not handed the store for are left out.
BroadcastView *makeBroadcastContent(const AppStores &stores, QWidget *parent, WallClock clock = systemWallClock());

} // namespace scenovo
