/*
 * Makes one artist with nearly every field filled, so that saving, loading and showing it costs
 * what a complete record does. The number n goes into names and contacts and sets a few values, so
 * artists differ while their size stays almost the same. Text depends on n alone, but ids are
 * drawn anew in each call, so two artists made with the same n are still separate records.
 */
#include "BenchArtist.h"

namespace scenovo::bench {

// Without a day the artist gets a random day id, which matches no day of a festival. Callers that
// need the artist on a given day must pass its id.
Artist benchArtist(int n, const std::optional<QUuid> &day)
{
    const QString s = QString::number(n);
    Artist a;
    a.id = QUuid::createUuid();
    a.name = QStringLiteral("Artiste numéro ") + s;
    a.stage = QStringLiteral("GRANDE SCÈNE");
    a.getIn = QStringLiteral("14:00");
    a.loadIn = QStringLiteral("15:00");
    a.balance = QStringLiteral("16:00");
    a.lineCheck = QStringLiteral("17:30");
    a.showStart = QStringLiteral("21:00");
    a.showEnd = QStringLiteral("22:15");
    a.resolution = QStringLiteral("1920x1080");
    a.frameRate = QStringLiteral("50 Hz");
    a.mediaServer = QStringLiteral("Serveur ") + s;
    a.primaryInput = QStringLiteral("HDMI");
    a.backupInput = QStringLiteral("SDI");
    a.festivalCameras = true;
    // True for even n, so half of a long list has it set.
    a.imag = n % 2 == 0;
    a.contentReceived = true;
    a.ledUpstage = true;
    a.fibre = false;
    a.fibreType = QStringLiteral("OpticalCON DUO");
    a.signalLink = QStringLiteral("STAGE");
    // One spec, copied into four fields below. The last text carries n, so it differs between
    // artists but not within one.
    const VideoOutputSpec spec {QStringLiteral("3840x2160"), QStringLiteral("50 Hz"), QStringLiteral("SDI 12G"),
        QStringLiteral("HDMI"), QStringLiteral("Sortie régie ") + s};
    a.imagSpec = spec;
    a.ledUpstageSpec = spec;
    a.festivalCamerasSpec = spec;
    a.productionCameras = true;
    a.productionCamerasSpec = spec;
    a.nameColor = QStringLiteral("#1F94FF");
    a.notes = QStringLiteral("Contenu vidéo à confirmer avec la production, retour de scène côté jardin.");
    a.status = ArtistStatus::pending;
    a.videoContactName = QStringLiteral("Camille Martin");
    a.videoContactPhone = QStringLiteral("+33 6 12 34 56 78");
    a.videoContactEmail = QStringLiteral("video@example.org");
    a.riderReceived = true;
    a.patchReceived = false;
    QList<ArtistDocument> documents;
    for (int d = 0; d < 3; ++d)
        documents.append(ArtistDocument {QUuid::createUuid(), QStringLiteral("Rider technique %1.pdf").arg(d),
            QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral("-R.pdf"), ArtistDocumentKind::rider,
            786000000.125 + n, QStringLiteral("video")});
    a.documents = documents;
    a.festivalDayID = day ? *day : QUuid::createUuid();
    a.customVideoItems = QStringList {QStringLiteral("Retour scène"), QStringLiteral("Écran LED latéral")};
    a.customSignalItems = QStringList {QStringLiteral("Dante"), QStringLiteral("MADI")};
    a.linkFOHStage = QStringLiteral("Fibre");
    a.linkFOHLED = QStringLiteral("Cat6");
    a.linkStageLED = QStringLiteral("SDI");
    a.audioNotes = QStringLiteral("Console en régie");
    a.lightNotes = QStringLiteral("Plan de feux reçu");
    a.riggingNotes = QStringLiteral("Deux moteurs");
    a.sfxNotes = QStringLiteral("Aucun");
    // Goes through pointers to members to give twelve contact fields the same text. All entries
    // must be members of one type, or the list does not compile. The video contact is set
    // separately above.
    for (auto member : {&Artist::audioContactName, &Artist::audioContactPhone, &Artist::audioContactEmail,
             &Artist::lightContactName, &Artist::lightContactPhone, &Artist::lightContactEmail,
             &Artist::riggingContactName, &Artist::riggingContactPhone, &Artist::riggingContactEmail,
             &Artist::sfxContactName, &Artist::sfxContactPhone, &Artist::sfxContactEmail})
        a.*member = QStringLiteral("Contact ") + s;
    return a;
}

} // namespace scenovo::bench
