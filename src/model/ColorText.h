#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace scenovo {

// Reads a colour text: '#' trimmed from both ends, then six characters read
// as sRGB red, green and blue with a lenient hexadecimal scan.
//
// A remainder that is not exactly six characters gives the primary text
// colour, which depends on the light or dark appearance of the view drawing
// it. It is returned as an invalid QColor(); a view resolves it with its own
// palette, for example through resolvedTextColor() below.
QColor colorFromHex(const QString &text);

// "#RRGGBB" in upper case; none for a colour that has no RGB form (an invalid
// QColor, including the primary text colour above).
std::optional<QString> hexString(const QColor &color);

// The colour to draw with: `color` itself, or `primaryText` (the view's
// palette text colour) when `color` stands for the primary text colour.
inline QColor resolvedTextColor(const QColor &color, const QColor &primaryText)
{
    return color.isValid() ? color : primaryText;
}

inline bool isPrimaryTextColor(const QColor &color)
{
    return !color.isValid();
}

} // namespace scenovo
