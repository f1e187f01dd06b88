#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

namespace scenovo {

// The nine colours every window draws with. The four neutral ones come from the
// palette of the window being drawn, so they follow that window's appearance;
// the accents are fixed sRGB colours.
class KVXPalette
{
public:
    static QColor windowBackground(const QPalette &palette);
    static QColor controlBackground(const QPalette &palette);
    static QColor cardBackground(const QPalette &palette);
    static QColor separatorLine(const QPalette &palette);

    static QColor windowBackground(const QWidget *widget);
    static QColor controlBackground(const QWidget *widget);
    static QColor cardBackground(const QWidget *widget);
    static QColor separatorLine(const QWidget *widget);

    static const QColor &accentBlue();
    static const QColor &accentCyan();
    static const QColor &accentGreen();
    static const QColor &accentOrange();
    static const QColor &accentRed();

    // A palette whose window colour is darker than mid-grey counts as dark.
    static bool isDark(const QPalette &palette);
};

} // namespace scenovo
