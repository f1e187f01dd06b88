/*
 * Picks colours out of a given palette, or returns fixed ones for the accents. The widget
 * overloads read the widget's palette at the time of the call, so a neutral colour that was kept
 * goes stale when the appearance changes.
 */
#include "ui/KVXPalette.h"

#include <QWidget>

namespace scenovo {

QColor KVXPalette::windowBackground(const QPalette &palette)
{
    return palette.color(QPalette::Window);
}

QColor KVXPalette::controlBackground(const QPalette &palette)
{
    return palette.color(QPalette::Base);
}

// darker(125) divides the brightness by 1.25, so a dark window of 0x32 gives a card of 0x28. A
// light palette gets the same near-white grey whatever its window colour is.
QColor KVXPalette::cardBackground(const QPalette &palette)
{
    // Dark: the under-page shade, a step below the window background.
    if (isDark(palette))
        return palette.color(QPalette::Window).darker(125);
    return QColor::fromRgbF(0.95f, 0.95f, 0.95f, 1.0f);
}

QColor KVXPalette::separatorLine(const QPalette &palette)
{
    return palette.color(QPalette::Mid);
}

QColor KVXPalette::windowBackground(const QWidget *widget)
{
    return windowBackground(widget->palette());
}

QColor KVXPalette::controlBackground(const QWidget *widget)
{
    return controlBackground(widget->palette());
}

QColor KVXPalette::cardBackground(const QWidget *widget)
{
    return cardBackground(widget->palette());
}

QColor KVXPalette::separatorLine(const QWidget *widget)
{
    return separatorLine(widget->palette());
}

// The colour is built on the first call and lives until the program ends, so callers may hold the
// reference. The other accents work the same way.
const QColor &KVXPalette::accentBlue()
{
    static const QColor color = QColor::fromRgbF(0.12f, 0.58f, 1.0f, 1.0f);
    return color;
}

const QColor &KVXPalette::accentCyan()
{
    static const QColor color = QColor::fromRgbF(0.16f, 0.82f, 0.96f, 1.0f);
    return color;
}

const QColor &KVXPalette::accentGreen()
{
    static const QColor color = QColor::fromRgbF(0.20f, 0.82f, 0.52f, 1.0f);
    return color;
}

const QColor &KVXPalette::accentOrange()
{
    static const QColor color = QColor::fromRgbF(1.0f, 0.62f, 0.18f, 1.0f);
    return color;
}

const QColor &KVXPalette::accentRed()
{
    static const QColor color = QColor::fromRgbF(1.0f, 0.28f, 0.32f, 1.0f);
    return color;
}

// Lightness is the HSL one, the mean of the largest and smallest channel.
bool KVXPalette::isDark(const QPalette &palette)
{
    return palette.color(QPalette::Window).lightnessF() < 0.5;
}

} // namespace scenovo
