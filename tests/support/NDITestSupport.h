#pragma once

#include "StandinControl.h"

#include "ndi/NDIEngine.h"

#include <QString>

#include <functional>

#include <gtest/gtest.h>

namespace scenovo::test {

QString standinLibraryPath();
QString incompleteStandinLibraryPath();

// The control interface of a stand-in library already loaded by the runtime
// loader; null when that library is not loaded.
const StandinControl *loadedStandinControl(const QString &libraryPath);

// Every test here starts from the stand-in runtime, loaded the way an unusual
// install names it (SCENOVO_NDI_LIBRARY), with its records cleared.
class StandinRuntimeTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    const StandinControl &standin() const { return *m_standin; }
    int calls(StandinCall call) const { return m_standin->callCount(call); }

private:
    const StandinControl *m_standin = nullptr;
};

// An output engine that answers as told, and runs duringStart while the
// manager shows the output starting.
class ScriptedNDIEngine : public NDIEngine
{
public:
    explicit ScriptedNDIEngine(bool available = true)
        : available(available)
    { }

    bool isAvailable() const override { return available; }
    bool isPreview() const override { return true; }
    std::optional<QString> start(const NDIConfiguration &) override
    {
        ++starts;
        if (duringStart)
            duringStart();
        return failure;
    }
    void stop() override { ++stops; }

    bool available;
    std::optional<QString> failure;
    std::function<void()> duringStart;
    int starts = 0;
    int stops = 0;
};

} // namespace scenovo::test
