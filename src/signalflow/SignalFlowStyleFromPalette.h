#pragma once

#include "signalflow/SignalFlowDrawing.h"

class QWidget;

namespace scenovo {

// The diagram's colours and text styles in the appearance of `widget`'s window.
SignalFlowStyle signalFlowStyle(const QWidget *widget);

} // namespace scenovo
