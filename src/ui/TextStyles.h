#pragma once

#include <QColor>
#include <QFont>

class QWidget;

namespace scenovo {

// The text shades views draw with, taken from the widget's palette so that
// they follow its appearance.
QColor primaryTextColor(const QWidget *widget);
QColor secondaryTextColor(const QWidget *widget);
QColor tertiaryTextColor(const QWidget *widget);

// The system font at a pixel size and weight.
QFont systemFont(int pixelSize, QFont::Weight weight = QFont::Normal);
// The fixed-pitch system font at a pixel size and weight.
QFont monospacedFont(int pixelSize, QFont::Weight weight = QFont::Normal);

} // namespace scenovo
