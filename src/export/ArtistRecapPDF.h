#pragma once

#include "export/PDFExportError.h"
#include "model/Artist.h"
#include "model/FestivalProfile.h"
#include "platform/Clock.h"

#include <QList>

namespace scenovo {

// A4 portrait recap, two artist cards a page under the festival and provider
// logos, in recap order (see compareArtistsForRecap). Text is vector text in
// Noto Sans, so it can be searched and copied; only what shows on the page is
// drawn. The footer carries the clock's date and time in the user's locale.
PDFExportResult renderArtistRecapPDF(
    const FestivalProfile &profile, const QList<Artist> &artists, const WallClock &clock = systemWallClock());

} // namespace scenovo
