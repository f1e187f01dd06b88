/*
 * Fills one style value for the diagram from the shared palette and text helpers.
 */
#include "signalflow/SignalFlowStyleFromPalette.h"

#include "ui/KVXPalette.h"
#include "ui/TextStyles.h"

#include <QWidget>

namespace scenovo {

// Backgrounds, separator and text colours are asked for with the widget; accents and fonts take
// none, so the choice of widget cannot affect them. The returned style is a snapshot and has to be
// requested again after an appearance change.
SignalFlowStyle signalFlowStyle(const QWidget *widget)
{
    SignalFlowStyle style;
    style.windowBackground = KVXPalette::windowBackground(widget);
    style.controlBackground = KVXPalette::controlBackground(widget);
    style.separatorLine = KVXPalette::separatorLine(widget);
    style.primaryText = primaryTextColor(widget);
    style.secondaryText = secondaryTextColor(widget);
    style.accentBlue = KVXPalette::accentBlue();
    style.accentCyan = KVXPalette::accentCyan();
    style.accentGreen = KVXPalette::accentGreen();
    style.accentOrange = KVXPalette::accentOrange();
    style.accentRed = KVXPalette::accentRed();
    style.headline = systemFont(13, QFont::DemiBold);
    style.caption = systemFont(11);
    style.captionBold = systemFont(11, QFont::Bold);
    return style;
}

} // namespace scenovo
