/*
 * Gives the artist tests two known artists to edit and two views of the result: stored() reads the
 * store's present state and fileBytes() the projects file on disk. The members first and second
 * are copies made before any edit, so they go on holding the starting values and serve for ids and
 * comparisons.
 */
#pragma once

#include "support/MainWindowFixture.h"

#include <QFile>

namespace scenovo::test {

// One selected festival holding two artists, over the fixture's real stores.
class ArtistFixture : public MainWindowFixture
{
protected:
    ArtistFixture()
    {
        FestivalProject project = festival(QStringLiteral("Les Nuits Blanches"));
        first = makeArtist(QStringLiteral("Ana Lune"), QStringLiteral("MAIN STAGE"));
        second = makeArtist(QStringLiteral("Bruit Rose"), QStringLiteral("CLUB"));
        project.artists = {first, second};
        setFestivals({project});
    }

    static Artist makeArtist(const QString &name, const QString &stage)
    {
        Artist artist;
        artist.id = QUuid::createUuid();
        artist.name = name;
        artist.stage = stage;
        artist.showStart = QStringLiteral("—");
        artist.showEnd = QStringLiteral("—");
        return artist;
    }

    // The stored artist with that id; fails the test when there is none.
    Artist stored(const QUuid &id) const
    {
        for (const Artist &artist : store->currentProject().artists) {
            if (artist.id == id)
                return artist;
        }
        // ADD_FAILURE records the failure without ending the test, so a blank artist is returned
        // and the caller carries on.
        ADD_FAILURE() << "no artist " << id.toString().toStdString();
        return {};
    }

    void setModules(const DepartmentModules &modules)
    {
        // Starts from the current profile so that its other settings survive the update.
        FestivalProfile profile = store->currentProject().profile;
        profile.departmentModules = modules;
        store->updateCurrentProfile(profile);
    }

    QByteArray fileBytes() const
    {
        QFile file(store->projectsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    Artist first;
    Artist second;
};

} // namespace scenovo::test
