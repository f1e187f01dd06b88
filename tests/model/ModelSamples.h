#pragma once

#include "model/Artist.h"
#include "model/FestivalProject.h"

#include <QJsonObject>

namespace scenovo::test {

// Records with every field set to a distinct, non-default value.
ArtistDocument sampleDocument(int n);
VideoOutputSpec sampleSpec(const QString &tag);
Artist fullArtist(int n);
FestivalProfile fullProfile();
FestivalProject fullProject(int artistCount);

// The object of an artist holding only its 19 required keys.
QJsonObject minimalArtistJson();

} // namespace scenovo::test
