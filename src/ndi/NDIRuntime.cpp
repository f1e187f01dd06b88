/*
 * Finds the NDI runtime as a shared library, opens it and collects the addresses of its functions
 * in one table. Candidates are tried in order, and the first that opens with every needed function
 * wins. The outcome, success or failure, is kept in one slot for the process, so ndiRuntime
 * searches on first use only. Calling loadNDIRuntimeFrom again replaces that outcome.
 */
#include "ndi/NDIRuntime.h"

#include "platform/Diagnostics.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <dlfcn.h>

#include <optional>

namespace scenovo {

namespace {

// The runtime's usual file names, newest first.
const char *const runtimeFileNames[] = {"libndi.so.6", "libndi.so.5", "libndi.so"};

struct RuntimeSlot
{
    // Set even when nothing was found, so a missing runtime is not searched for at every call.
    bool lookedUp = false;
    std::optional<NDIRuntimeFunctions> functions;
    QString path;
};

RuntimeSlot &runtimeSlot()
{
    static RuntimeSlot slot;
    return slot;
}

// A missing name is noted and out is left as it was, so the caller can gather all missing names
// before deciding.
template<typename Fn> void resolveSymbol(void *handle, const char *name, Fn &out, QStringList &missing)
{
    void *symbol = dlsym(handle, name);
    if (!symbol) {
        missing << QString::fromLatin1(name);
        return;
    }
    out = reinterpret_cast<Fn>(symbol);
}

std::optional<NDIRuntimeFunctions> openRuntime(const QString &candidate)
{
    // Never unloaded: a runtime may keep threads or callbacks running until
    // process exit, and unloading under the sanitizers loses their reports.
    void *handle = dlopen(QFile::encodeName(candidate).constData(), RTLD_NOW | RTLD_LOCAL);
    // Not logged, since most candidates are expected not to exist.
    if (!handle)
        return std::nullopt;
    NDIRuntimeFunctions f;
    QStringList missing;
    resolveSymbol(handle, "NDIlib_initialize", f.initialize, missing);
    resolveSymbol(handle, "NDIlib_destroy", f.destroy, missing);
    resolveSymbol(handle, "NDIlib_version", f.version, missing);
    resolveSymbol(handle, "NDIlib_send_create", f.sendCreate, missing);
    resolveSymbol(handle, "NDIlib_send_destroy", f.sendDestroy, missing);
    resolveSymbol(handle, "NDIlib_send_send_video_v2", f.sendVideo, missing);
    resolveSymbol(handle, "NDIlib_find_create_v2", f.findCreate, missing);
    resolveSymbol(handle, "NDIlib_find_destroy", f.findDestroy, missing);
    resolveSymbol(handle, "NDIlib_find_wait_for_sources", f.findWaitForSources, missing);
    resolveSymbol(handle, "NDIlib_find_get_current_sources", f.findGetCurrentSources, missing);
    resolveSymbol(handle, "NDIlib_recv_create_v3", f.recvCreate, missing);
    resolveSymbol(handle, "NDIlib_recv_destroy", f.recvDestroy, missing);
    resolveSymbol(handle, "NDIlib_recv_capture_v2", f.recvCapture, missing);
    resolveSymbol(handle, "NDIlib_recv_free_video_v2", f.recvFreeVideo, missing);
    // The table is accepted only when complete, so callers need no check for each function.
    if (!missing.isEmpty()) {
        logDiagnostic(
            QStringLiteral("NDI runtime %1 lacks %2; ignored").arg(candidate, missing.join(QStringLiteral(", "))));
        return std::nullopt;
    }
    return f;
}

} // namespace

QStringList ndiRuntimeCandidates(const QString &environmentValue, const QString &programFolder)
{
    QStringList candidates;
    if (!environmentValue.isEmpty()) {
        // dlopen would take a relative path from the working directory and look up a bare name in
        // the system's library folders, so neither is accepted here.
        if (QDir::isAbsolutePath(environmentValue))
            candidates << QDir::cleanPath(environmentValue);
        else
            logDiagnostic(QStringLiteral("%1 must be an absolute path; ignored")
                              .arg(QLatin1String(ndiLibraryEnvironmentVariable)));
    }
    // An empty folder is not absolute and is skipped. For /opt/app/bin the folders are
    // /opt/app/bin and /opt/app/lib/scenovo, each tried with all three names.
    if (QDir::isAbsolutePath(programFolder)) {
        const QString folders[]
            = {QDir::cleanPath(programFolder), QDir::cleanPath(programFolder + QStringLiteral("/../lib/scenovo"))};
        for (const QString &folder : folders) {
            for (const char *name : runtimeFileNames)
                candidates << folder + QLatin1Char('/') + QLatin1String(name);
        }
    }
    // Names without a slash leave the search to the dynamic loader. They come last, so a runtime
    // beside the program is preferred to an installed one.
    for (const char *name : runtimeFileNames)
        candidates << QLatin1String(name);
    return candidates;
}

bool loadNDIRuntimeFrom(const QStringList &candidates)
{
    RuntimeSlot &slot = runtimeSlot();
    slot.lookedUp = true;
    // Cleared before trying, so a failed reload leaves no runtime rather than the former one.
    slot.functions.reset();
    slot.path.clear();
    for (const QString &candidate : candidates) {
        if (std::optional<NDIRuntimeFunctions> functions = openRuntime(candidate)) {
            slot.functions = *functions;
            slot.path = candidate;
            return true;
        }
    }
    return false;
}

bool loadNDIRuntime()
{
    // applicationDirPath needs an application object; without one the program's folders are left
    // out.
    const QString programFolder = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    return loadNDIRuntimeFrom(ndiRuntimeCandidates(qEnvironmentVariable(ndiLibraryEnvironmentVariable), programFolder));
}

// Null when no runtime was found. The pointer leads into the slot and holds only until
// loadNDIRuntimeFrom runs again.
const NDIRuntimeFunctions *ndiRuntime()
{
    RuntimeSlot &slot = runtimeSlot();
    if (!slot.lookedUp)
        loadNDIRuntime();
    return slot.functions ? &*slot.functions : nullptr;
}

QString ndiRuntimePath()
{
    // Called for its lookup, so the path is filled in even if nothing has asked for the runtime
    // yet. It stays empty when none was found.
    ndiRuntime();
    return runtimeSlot().path;
}

} // namespace scenovo
