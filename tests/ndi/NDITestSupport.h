#pragma once

#include "StandinControl.h"

#include <QString>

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

} // namespace scenovo::test
