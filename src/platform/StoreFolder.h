#pragma once

#include <QString>

namespace scenovo {

// "Scenovo" inside the user's data folder, else inside the temporary folder.
// The folder is created when missing.
QString defaultStoreFolder();

} // namespace scenovo
