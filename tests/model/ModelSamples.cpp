/*
 * Builds sample artists, festival profiles and projects for the model tests from fixed texts and a
 * number. The builders nest: a project holds one profile and a run of artists, and both of these
 * take their documents from the same helper, while the artist also takes its video specs from
 * another. Ids come from a random generator, so two calls with the same number give records that
 * differ in their ids; a test that compares must keep the record it built. The JSON builder stands
 * apart and gives the same object each time.
 */
#include "ModelSamples.h"

namespace scenovo::test {

// The number goes into the title, the file name and the time, so documents with different numbers
// differ in more than their id.
ArtistDocument sampleDocument(int n)
{
    // The fraction has more digits than a double keeps at this size, where neighbouring values are
    // about 0.00000012 apart. The accent and the dash in the title are not ASCII.
    return ArtistDocument {QUuid::createUuid(), QStringLiteral("Rider %1 – été.pdf").arg(n),
        QStringLiteral("%1-Rider.pdf").arg(n), ArtistDocumentKind::rider, 786000000.123456789 + n,
        QStringLiteral("audio")};
}

// The tag reaches only the first and last texts. Specs with different tags still agree on the
// three in between.
VideoOutputSpec sampleSpec(const QString &tag)
{
    return VideoOutputSpec {QStringLiteral("1920x1080 ") + tag, QStringLiteral("59.94 Hz"), QStringLiteral("SDI 1"),
        QStringLiteral("HDMI 2"), QStringLiteral("notes ") + tag};
}

// The number shows up in the name, the media server, the video contact and the documents; the
// stage, times and other texts are the same for each artist.
Artist fullArtist(int n)
{
    Artist a;
    const QString s = QString::number(n);
    a.id = QUuid::createUuid();
    a.name = QStringLiteral("Artiste é ") + s;
    a.stage = QStringLiteral("MAIN STAGE");
    a.getIn = QStringLiteral("14:00");
    a.loadIn = QStringLiteral("15:00");
    a.balance = QStringLiteral("16:00");
    a.lineCheck = QStringLiteral("17:30");
    a.showStart = QStringLiteral("21:00");
    a.showEnd = QStringLiteral("22:15");
    a.resolution = QStringLiteral("3840x2160");
    a.frameRate = QStringLiteral("25 Hz");
    a.mediaServer = QStringLiteral("Serveur ") + s;
    a.primaryInput = QStringLiteral("SDI");
    a.backupInput = QStringLiteral("HDMI");
    a.festivalCameras = true;
    a.imag = true;
    a.contentReceived = true;
    a.ledUpstage = false;
    a.fibre = true;
    a.fibreType = QStringLiteral("OpticalCON");
    a.signalLink = QStringLiteral("FOH");
    a.imagSpec = sampleSpec(QStringLiteral("imag"));
    a.ledUpstageSpec = sampleSpec(QStringLiteral("led"));
    a.festivalCamerasSpec = sampleSpec(QStringLiteral("cams"));
    a.productionCameras = false;
    a.productionCamerasSpec = sampleSpec(QStringLiteral("prod"));
    a.nameColor = QStringLiteral("#1F94FF");
    // Quotes, a line feed, a tab and a backslash must be escaped in JSON, and the accent is not
    // ASCII, so this text shows whether writing and reading keep it whole.
    a.notes = QStringLiteral("Notes \"vidéo\"\nligne 2\t/ \\ fin");
    a.status = ArtistStatus::missing;
    a.videoContactName = QStringLiteral("Vidéo ") + s;
    a.videoContactPhone = QStringLiteral("+33 6 00 00 00 0") + s;
    a.videoContactEmail = QStringLiteral("video%1@example.org").arg(n);
    a.riderReceived = true;
    a.patchReceived = false;
    // Neighbouring artists overlap in titles: artist 0 has riders 0 and 1, artist 1 has riders 1
    // and 2, each with an id of its own.
    a.documents = QList<ArtistDocument> {sampleDocument(n), sampleDocument(n + 1)};
    // A fresh id, so it matches none of the days that fullProfile makes.
    a.festivalDayID = QUuid::createUuid();
    // The second item is a null string, so the list has two entries and dropping blank ones would
    // change it.
    a.customVideoItems = QStringList {QStringLiteral("Retour scène"), QString()};
    a.customSignalItems = QStringList {QStringLiteral("Dante")};
    a.linkFOHStage = QStringLiteral("Fibre");
    a.linkFOHLED = QStringLiteral("Cat6");
    a.linkStageLED = QStringLiteral("SDI");
    a.audioNotes = QStringLiteral("audio");
    a.lightNotes = QStringLiteral("lumière");
    a.riggingNotes = QStringLiteral("rigging");
    a.sfxNotes = QStringLiteral("sfx");
    a.audioContactName = QStringLiteral("A name");
    a.audioContactPhone = QStringLiteral("A phone");
    a.audioContactEmail = QStringLiteral("A mail");
    a.lightContactName = QStringLiteral("L name");
    a.lightContactPhone = QStringLiteral("L phone");
    a.lightContactEmail = QStringLiteral("L mail");
    a.riggingContactName = QStringLiteral("R name");
    a.riggingContactPhone = QStringLiteral("R phone");
    a.riggingContactEmail = QStringLiteral("R mail");
    a.sfxContactName = QStringLiteral("S name");
    a.sfxContactPhone = QStringLiteral("S phone");
    a.sfxContactEmail = QStringLiteral("S mail");
    return a;
}

FestivalProfile fullProfile()
{
    FestivalProfile p;
    p.id = QUuid::createUuid();
    p.name = QStringLiteral("Les Nuits d’été");
    p.location = QStringLiteral("Clermont");
    p.date = 773020800.25;
    // The quarter and half fractions are exact in binary. The two days lie 86400.25 seconds apart,
    // a day and a quarter second.
    p.days = {FestivalDay {QUuid::createUuid(), QStringLiteral("Jour 1"), 773020800.5},
        FestivalDay {QUuid::createUuid(), QStringLiteral("Jour 2"), 773107200.75}};
    // Read from the list just filled, so it must come after it. The second day is taken, which a
    // fallback to the first would not match.
    p.selectedDayID = p.days.at(1).id;
    p.selectedStage = QStringLiteral("CHAPITEAU");
    p.isArchived = true;
    // The length is passed because the data holds a zero byte, at which a plain C string would
    // end. The 25 bytes written plus the zero that ends the literal make 26.
    p.logoData = QByteArray("\x89PNG\r\n\x1a\n festival logo \x00\xff", 26);
    p.useFestivalLogo = true;
    p.operatorLogoData = QByteArray("operator logo bytes");
    p.useOperatorLogo = true;
    p.stages = {QStringLiteral("MAIN STAGE"), QStringLiteral("CHAPITEAU")};
    p.technicalDocuments = QList<ArtistDocument> {sampleDocument(1)};
    // Set to a list without entries, while the other two document lists hold one and two.
    p.visuals3D = QList<ArtistDocument> {};
    p.ledScreenCount = QStringLiteral("3");
    p.ledScreens = QStringList {QStringLiteral("Jardin"), QStringLiteral("Cour")};
    p.electricalDistribution = QStringLiteral("P17 63A");
    p.pixelMapping = QStringLiteral("Art-Net");
    p.pixelMappingDocuments = QList<ArtistDocument> {sampleDocument(2), sampleDocument(3)};
    p.departmentModules = DepartmentModules {true, false, true, false};
    p.audioNotes = QStringLiteral("audio");
    p.lightNotes = QStringLiteral("light");
    p.riggingNotes = QStringLiteral("rigging");
    p.sfxNotes = QStringLiteral("sfx");
    return p;
}

// Artists are numbered from 0, so a count of 3 gives artists 0, 1 and 2. A count of zero or less
// gives a project without artists.
FestivalProject fullProject(int artistCount)
{
    FestivalProject project {QUuid::createUuid(), fullProfile(), {}, 773000000.0625};
    for (int i = 0; i < artistCount; ++i)
        project.artists.append(fullArtist(i));
    return project;
}

QJsonObject minimalArtistJson()
{
    QJsonObject o;
    // Upper case and without braces, unlike the text QUuid::toString gives by default.
    o.insert(QStringLiteral("id"), QStringLiteral("5B9F5C1E-7A77-4F1C-9E7B-1D2C3A4B5C6D"));
    // These 14 texts, the id, the three flags and the status make up the 19 keys.
    for (const char *key : {"name", "stage", "getIn", "loadIn", "balance", "lineCheck", "showStart", "showEnd",
             "resolution", "frameRate", "mediaServer", "primaryInput", "backupInput", "notes"})
        o.insert(QLatin1String(key), QStringLiteral("x"));
    for (const char *key : {"festivalCameras", "imag", "contentReceived"})
        o.insert(QLatin1String(key), false);
    o.insert(QStringLiteral("status"), QStringLiteral("PRÊT"));
    return o;
}

} // namespace scenovo::test
