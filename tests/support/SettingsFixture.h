#pragma once

#include "settings/SettingsView.h"
#include "support/MainWindowFixture.h"

#include <QCoreApplication>
#include <QFile>
#include <QSettings>

#include <memory>

namespace scenovo::test {

// A shown settings view over the fixture's stores, with one selected festival
// and the relaunch recorded instead of performed.
class SettingsFixture : public MainWindowFixture
{
protected:
    SettingsFixture()
    {
        FestivalProject first = festival(QStringLiteral("Les Nuits Blanches"));
        setFestivals({first});
        view = std::make_unique<SettingsView>(stores);
        view->setRelaunchAction([this] {
            ++relaunchCount;
            diskTextAtRelaunch = settingsFileText();
        });
        view->show();
    }

    ~SettingsFixture() override
    {
        view.reset();
        QCoreApplication::processEvents();
    }

    // What the user defaults hold on disk, as another process would read them.
    // Read straight from the file: a QSettings object would share the
    // process's unsaved changes, and flush them when it goes.
    QByteArray settingsFileText() const
    {
        QFile file(settingsFilePath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static QString settingsFile()
    {
        const QSettings probe(
            QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Scenovo"), QStringLiteral("Scenovo"));
        return probe.fileName();
    }

    FestivalProfile currentProfile() const { return store->currentProject().profile; }

    const QString settingsFilePath = settingsFile();
    std::unique_ptr<SettingsView> view;
    int relaunchCount = 0;
    QByteArray diskTextAtRelaunch;
};

} // namespace scenovo::test
