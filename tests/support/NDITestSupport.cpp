#include "support/NDITestSupport.h"

#include "ndi/NDIRuntime.h"
#include "support/TestEnvironment.h"

#include <QFile>

#include <dlfcn.h>

namespace scenovo::test {

QString standinLibraryPath()
{
    return QStringLiteral(SCENOVO_NDI_STANDIN_PATH);
}

QString incompleteStandinLibraryPath()
{
    return QStringLiteral(SCENOVO_NDI_STANDIN_INCOMPLETE_PATH);
}

const StandinControl *loadedStandinControl(const QString &libraryPath)
{
    // RTLD_NOLOAD yields a handle only if the library is already in the process, so asking for the
    // control never loads it by accident.
    void *handle = dlopen(QFile::encodeName(libraryPath).constData(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (!handle)
        return nullptr;
    using ControlFn = const StandinControl *(*)();
    auto control = reinterpret_cast<ControlFn>(dlsym(handle, "scenovo_standin_control"));
    // Not closed: stand-ins stay loaded for the whole process, like the runtime.
    return control ? control() : nullptr;
}

void StandinRuntimeTest::SetUp()
{
    clearSettings();
    qputenv(ndiLibraryEnvironmentVariable, QFile::encodeName(standinLibraryPath()));
    ASSERT_TRUE(loadNDIRuntime());
    ASSERT_EQ(ndiRuntimePath(), standinLibraryPath());
    m_standin = loadedStandinControl(standinLibraryPath());
    ASSERT_NE(m_standin, nullptr);
    m_standin->reset();
}

void StandinRuntimeTest::TearDown()
{
    // TearDown also runs after a failed assertion in SetUp, when the control may still be null.
    if (m_standin)
        m_standin->reset();
    qunsetenv(ndiLibraryEnvironmentVariable);
}

} // namespace scenovo::test
