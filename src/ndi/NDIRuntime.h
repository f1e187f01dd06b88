#pragma once

#include "ndi/NDIRuntimeDeclarations.h"

#include <QString>
#include <QStringList>

namespace scenovo {

// The runtime's entry points, resolved from one loaded library.
struct NDIRuntimeFunctions
{
    NDIlib_initialize_fn initialize = nullptr;
    NDIlib_destroy_fn destroy = nullptr;
    NDIlib_version_fn version = nullptr;
    NDIlib_send_create_fn sendCreate = nullptr;
    NDIlib_send_destroy_fn sendDestroy = nullptr;
    NDIlib_send_send_video_v2_fn sendVideo = nullptr;
    NDIlib_find_create_v2_fn findCreate = nullptr;
    NDIlib_find_destroy_fn findDestroy = nullptr;
    NDIlib_find_wait_for_sources_fn findWaitForSources = nullptr;
    NDIlib_find_get_current_sources_fn findGetCurrentSources = nullptr;
    NDIlib_recv_create_v3_fn recvCreate = nullptr;
    NDIlib_recv_destroy_fn recvDestroy = nullptr;
    NDIlib_recv_capture_v2_fn recvCapture = nullptr;
    NDIlib_recv_free_video_v2_fn recvFreeVideo = nullptr;
};

// Environment variable naming the runtime by absolute path (tests, unusual installs).
inline constexpr char ndiLibraryEnvironmentVariable[] = "SCENOVO_NDI_LIBRARY";

// Where the runtime is looked for, in order: the absolute path of the
// environment value (a relative one is refused), the program's own library
// folders, then the usual file names for the system loader. The current
// working folder is never searched: a bare name reaches only the loader's
// own search path.
QStringList ndiRuntimeCandidates(const QString &environmentValue, const QString &programFolder);

// Opens the first candidate that loads with every entry point resolved and
// makes it the process's runtime; with none, the runtime is unavailable.
// Libraries are never unloaded. Only call while no sender, finder or receiver
// of an earlier runtime is held.
bool loadNDIRuntimeFrom(const QStringList &candidates);

// loadNDIRuntimeFrom over the candidates of the environment and this program.
bool loadNDIRuntime();

// The process's runtime, looked up on first use; null when unavailable.
const NDIRuntimeFunctions *ndiRuntime();

// The file the current runtime came from; empty when unavailable.
QString ndiRuntimePath();

} // namespace scenovo
