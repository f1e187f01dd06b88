#pragma once

#include "model/Artist.h"

#include <QUuid>

#include <optional>

namespace scenovo::bench {

// An artist with every field filled, the size a real festival's artists reach;
// without a day it gets a day id of its own.
Artist benchArtist(int n, const std::optional<QUuid> &day = std::nullopt);

} // namespace scenovo::bench
