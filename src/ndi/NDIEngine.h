#pragma once

#include "ndi/NDIConfiguration.h"

#include <QString>

#include <optional>

namespace scenovo {

// An output engine driven by NDIManager, which owns it.
class NDIEngine
{
public:
    virtual ~NDIEngine() = default;

    // The engine can work (for the capture engine: the NDI runtime is present).
    virtual bool isAvailable() const = 0;
    // The engine only simulates the output and sends nothing to the network.
    virtual bool isPreview() const = 0;
    // Begins sending with the configuration; the failure's user-readable
    // message when it cannot, none when sending started.
    virtual std::optional<QString> start(const NDIConfiguration &configuration) = 0;
    // Stops sending and releases what start took; harmless when nothing was started.
    virtual void stop() = 0;
};

} // namespace scenovo
