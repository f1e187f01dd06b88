#pragma once

#include <QString>

namespace scenovo {

// A failure of the window capture engine, with its fixed French message.
struct NDISDKError
{
    enum class Kind {
        sourceWindowNotOpen,
        emptyStreamName,
        initializationFailed,
        senderCreationFailed,
        frameAllocationFailed,
        captureFailed,
        notStarted,
    };

    Kind kind;
    // The raw value of the configured source, for sourceWindowNotOpen.
    QString sourceName;

    bool operator==(const NDISDKError &) const = default;
    QString message() const;
};

// Whether the NDI runtime is loaded, complete, and reports a version.
bool isNDILibraryAvailable();

} // namespace scenovo
