#include "support/TestEnvironment.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

// The sanitizer runtimes ask for these before main, so they hold for a test
// program run by hand as well as under CTest. Unused without sanitizers.
extern "C" {
__attribute__((visibility("default"), used)) const char *__asan_default_options()
{
    return "detect_leaks=1:abort_on_error=0";
}
__attribute__((visibility("default"), used)) const char *__ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}
// Allocations that live for the whole process inside system libraries.
__attribute__((visibility("default"), used)) const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}
}

int main(int argc, char **argv)
{
    // Nothing may reach the real home folder: point HOME and the XDG folders at
    // a private temporary folder before Qt or a setting reads them.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    auto home = std::make_unique<QTemporaryDir>();
    if (!home->isValid())
        return 2;
    const QByteArray root = home->path().toUtf8();
    qputenv("HOME", root);
    qputenv("XDG_CONFIG_HOME", root + "/config");
    qputenv("XDG_DATA_HOME", root + "/data");
    qputenv("XDG_CACHE_HOME", root + "/cache");
    qputenv("XDG_STATE_HOME", root + "/state");
    if (!qEnvironmentVariableIsSet("XDG_RUNTIME_DIR"))
        qputenv("XDG_RUNTIME_DIR", root);
    QStandardPaths::setTestModeEnabled(true);

    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Scenovo"));
    QApplication::setApplicationName(QStringLiteral("Scenovo"));
    scenovo::test::setTestHome(home->path());
    const int result = RUN_ALL_TESTS();
    return result;
}
