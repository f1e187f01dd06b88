/*
 * Implements the fixture that puts files in the temporary folder, opens stores on them and decodes
 * what they saved, plus builders for sample festivals and artists. Festivals travel through the
 * model's own toJson() and festivalProjectsFromJson(), so tests compare model values rather than
 * JSON text. The builders give each object a new random id, so a test must keep the object it
 * built to refer to it later.
 */
#include "StoreTestSupport.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace scenovo::test {

std::unique_ptr<FestivalStore> StoreFixture::makeStore()
{
    // The store's clock functions read through this pointer at each call, so moving the clocks
    // later affects a store that is already open. The fixture must therefore outlive the store and
    // stay at the same address.
    ManualClocks *c = &clocks;
    return std::make_unique<FestivalStore>(
        folder.path(), [c] { return c->wall; }, [c] { return c->monotonic; });
}

void StoreFixture::writeFile(const QString &name, const QByteArray &bytes) const
{
    // WriteOnly truncates, so earlier content is replaced, not appended to. The file is flushed
    // and closed when this object goes out of scope, before a caller can open a store on it.
    QFile file(path(name));
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

QByteArray StoreFixture::readFile(const QString &name) const
{
    QFile file(path(name));
    // A missing file and an empty one both give an empty array. Use QFile::exists() where the
    // difference matters.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::optional<QList<FestivalProject>> StoreFixture::savedProjects() const
{
    QFile file(projectsPath());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QJsonParseError error;
    // The parse error is checked separately because a failed parse yields a null document, whose
    // array() is empty and would pass for a saved list without festivals.
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    return festivalProjectsFromJson(document.array());
}

void StoreFixture::writeProjects(const QList<FestivalProject> &projects) const
{
    // The name must match the one in projectsPath(), or savedProjects() and the tests that delete
    // the file would look at another file than the one written here.
    writeFile(QStringLiteral("festival-projects.json"), QJsonDocument(toJson(projects)).toJson());
}

FestivalDay makeDay(const QString &name, ReferenceSeconds date)
{
    // Aggregate initialisation: the values depend on the field order of FestivalDay being id,
    // name, date.
    return FestivalDay {QUuid::createUuid(), name, date};
}

FestivalProject makeFestival(const QString &name, int dayCount, bool archived)
{
    FestivalProject p;
    p.id = QUuid::createUuid();
    // Fixed times, not read from the clocks, so a test that moves time doesn't alter its sample
    // data. Doubles hold the fractions .5 and .25 exactly.
    p.createdAt = 700000000.5;
    p.profile.id = QUuid::createUuid();
    p.profile.name = name;
    p.profile.location = QStringLiteral("Lyon");
    p.profile.date = 775000000.25;
    // Days are numbered from 1 and spaced 86400 seconds apart. With two days, "Jour 1" is at
    // 775000000.25 and "Jour 2" at 775086400.25.
    for (int i = 0; i < dayCount; ++i)
        p.profile.days.append(makeDay(QStringLiteral("Jour %1").arg(i + 1), p.profile.date + i * 86400.0));
    // first() requires a non-empty list, so a festival built with no days keeps the default
    // selected day.
    if (dayCount > 0)
        p.profile.selectedDayID = p.profile.days.first().id;
    p.profile.isArchived = archived;
    return p;
}

Artist makeArtist(
    const QString &name, const QString &stage, const std::optional<QUuid> &dayID, const QString &showStart)
{
    Artist a;
    a.id = QUuid::createUuid();
    a.name = name;
    a.stage = stage;
    // Writes through pointers to the four fields of this artist, giving them a dash in place of a
    // time. showStart and showEnd get real times.
    for (QString *t : {&a.getIn, &a.loadIn, &a.balance, &a.lineCheck})
        *t = QStringLiteral("—");
    a.showStart = showStart;
    a.showEnd = QStringLiteral("23:00");
    a.resolution = QStringLiteral("1080p");
    a.frameRate = QStringLiteral("50 Hz");
    a.mediaServer = QStringLiteral("Serveur");
    a.primaryInput = QStringLiteral("HDMI");
    a.backupInput = QStringLiteral("SDI");
    a.notes = QStringLiteral("notes ") + name;
    a.status = ArtistStatus::pending;
    a.festivalDayID = dayID;
    return a;
}

Artist fullArtist(const QString &name, const std::optional<QUuid> &dayID)
{
    // The base values come from makeArtist(), so the assignments below only add to them or
    // override them.
    Artist a = makeArtist(name, QStringLiteral("MAIN STAGE"), dayID);
    a.festivalCameras = true;
    a.imag = true;
    a.contentReceived = true;
    a.ledUpstage = true;
    a.fibre = true;
    a.fibreType = QStringLiteral("opticalCON");
    a.signalLink = QStringLiteral("FOH");
    a.imagSpec = VideoOutputSpec();
    a.ledUpstageSpec = VideoOutputSpec();
    a.festivalCamerasSpec = VideoOutputSpec();
    a.productionCameras = true;
    a.productionCamerasSpec = VideoOutputSpec();
    a.nameColor = QStringLiteral("#FF0000");
    a.videoContactName = QStringLiteral("Vidéo");
    a.videoContactPhone = QStringLiteral("0600");
    a.videoContactEmail = QStringLiteral("v@example.org");
    a.riderReceived = true;
    a.patchReceived = false;
    a.documents = QList<ArtistDocument> {ArtistDocument {QUuid::createUuid(), QStringLiteral("rider.pdf"),
        QStringLiteral("X-rider.pdf"), ArtistDocumentKind::rider, 786000000.5, std::nullopt}};
    a.customVideoItems = QStringList {QStringLiteral("retour")};
    a.customSignalItems = QStringList {QStringLiteral("Dante")};
    // Sets the remaining text fields through member pointers. The braced list needs pointers of
    // one single type, and a field added to Artist isn't covered until it is listed here.
    for (auto member :
        {&Artist::linkFOHStage, &Artist::linkFOHLED, &Artist::linkStageLED, &Artist::audioNotes, &Artist::lightNotes,
            &Artist::riggingNotes, &Artist::sfxNotes, &Artist::audioContactName, &Artist::audioContactPhone,
            &Artist::audioContactEmail, &Artist::lightContactName, &Artist::lightContactPhone,
            &Artist::lightContactEmail, &Artist::riggingContactName, &Artist::riggingContactPhone,
            &Artist::riggingContactEmail, &Artist::sfxContactName, &Artist::sfxContactPhone, &Artist::sfxContactEmail})
        a.*member = QStringLiteral("set");
    return a;
}

} // namespace scenovo::test
