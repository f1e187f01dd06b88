/*
 * Derives text colours from a widget's palette and builds fonts from the platform's defaults.
 */
#include "ui/TextStyles.h"

#include <QFontDatabase>
#include <QWidget>

namespace scenovo {

namespace {

QColor withOpacity(QColor color, float opacity)
{
    // Multiplies the existing opacity instead of replacing it: a text colour already at 0.5 gives
    // 0.31 for the secondary shade.
    color.setAlphaF(color.alphaF() * opacity);
    return color;
}

} // namespace

QColor primaryTextColor(const QWidget *widget)
{
    return widget->palette().color(QPalette::WindowText);
}

QColor secondaryTextColor(const QWidget *widget)
{
    return withOpacity(primaryTextColor(widget), 0.62f);
}

QColor tertiaryTextColor(const QWidget *widget)
{
    return withOpacity(primaryTextColor(widget), 0.38f);
}

QFont systemFont(int pixelSize, QFont::Weight weight)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    // Setting a pixel size overrides the point size that came with the system font.
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

QFont monospacedFont(int pixelSize, QFont::Weight weight)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

} // namespace scenovo
