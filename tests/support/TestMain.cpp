#include "support/TestEnvironment.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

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
