#pragma once

#include <QColor>

namespace scenovo {

// The platform's standard grey and orange, which the NDI status dots use
// beside the palette's accents.
inline QColor ndiStandardGray()
{
    return QColor(142, 142, 147);
}

inline QColor ndiStandardOrange()
{
    return QColor(255, 149, 0);
}

} // namespace scenovo
