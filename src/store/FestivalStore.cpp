/*
 * Holds the festivals in memory, answers queries about the selected one and writes the list to
 * disk after edits. The editing methods change a copy of m_projects and pass it to
 * storeChangedProjects(), which records an undo snapshot of the old list, swaps in the new one and
 * signals it; saveProjects() then writes the file. The selection is an id kept beside the list, so
 * it is adjusted after the list has changed. The constructor loads the file or, when it gives no
 * festival, builds a first one through migrate().
 */
#include "store/FestivalStore.h"

#include "platform/Diagnostics.h"
#include "platform/ReferenceDate.h"
#include "platform/SafeFile.h"
#include "platform/TextCompare.h"
#include "store/FestivalFileWriter.h"

#include <QDateTime>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLocale>

#include <algorithm>

namespace scenovo {

namespace {

// These names are the layout on disk. The store looks for its data only under them, so renaming
// one would leave existing files unread.
const QString kProjectsFileName = QStringLiteral("festival-projects.json");
const QString kLegacyArtistsFileName = QStringLiteral("artists.json");
const QString kLegacyProfileFileName = QStringLiteral("festival-profile.json");
const QString kDocumentsFolderName = QStringLiteral("Documents");
const QString kCopySuffix = QStringLiteral(" — COPIE");

// Legacy files are only ever read, so one that cannot be read is left alone.
std::optional<QJsonDocument> readJsonFile(const QString &path)
{
    // A missing, unreadable or malformed file gives the same empty result, and the caller goes on
    // without it.
    const DataFileRead found = readDataFile(path);
    if (found.outcome != DataFileRead::Outcome::read)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(found.bytes, &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    return document;
}

// Unicode scalar order of the composed form: upper case before lower case,
// plain letters before accented ones.
bool scalarLess(const QString &a, const QString &b)
{
    // Compares code points, not UTF-16 units, whose surrogates would put characters above U+FFFF
    // before some lower ones. "Zoo" sorts before "arc", since Z is 0x5A and a is 0x61. Composing
    // first makes the two spellings of an accented letter equal.
    const QList<uint> ua = a.normalized(QString::NormalizationForm_C).toUcs4();
    const QList<uint> ub = b.normalized(QString::NormalizationForm_C).toUcs4();
    return std::lexicographical_compare(ua.begin(), ua.end(), ub.begin(), ub.end());
}

// The plain comparison comes first, so equal texts are not lowered at all.
bool sameTextIgnoringCase(const QString &a, const QString &b, const QLocale &locale)
{
    return canonicallyEqual(a, b) || canonicallyEqual(locale.toLower(a), locale.toLower(b));
}

// Gives the first match, or -1, which callers test before they index the list.
qsizetype indexOfProject(const QList<FestivalProject> &projects, const QUuid &id)
{
    for (qsizetype i = 0; i < projects.size(); ++i) {
        if (projects.at(i).id == id)
            return i;
    }
    return -1;
}

// An artist without a day shows on every day.
bool isOnDay(const Artist &artist, const std::optional<QUuid> &day)
{
    // Without a selected day, every artist passes.
    return !day || !artist.festivalDayID || *artist.festivalDayID == *day;
}

// The artists `keep` takes, in order. When it takes them all, the list itself
// (shared storage, no copy): the common case of a one-day festival, where a
// copy of every artist would double the memory of a large one.
template<class Keep> QList<Artist> sharedOrFiltered(const QList<Artist> &artists, Keep &&keep)
{
    // The predicate runs a second time when some artists are left out, so it has to give the same
    // answer for the same artist. The count also gives the exact size to reserve.
    qsizetype kept = 0;
    for (const Artist &artist : artists)
        kept += keep(artist) ? 1 : 0;
    if (kept == artists.size())
        return artists;
    QList<Artist> result;
    result.reserve(kept);
    for (const Artist &artist : artists) {
        if (keep(artist))
            result.append(artist);
    }
    return result;
}

qsizetype indexOfArtist(const QList<Artist> &artists, const QUuid &id)
{
    for (qsizetype i = 0; i < artists.size(); ++i) {
        if (artists.at(i).id == id)
            return i;
    }
    return -1;
}

} // namespace

// The clock and the writer are set in the initializer list and the paths before load(), because
// load() may end in migrate(), which reads the time and saves the file.
FestivalStore::FestivalStore(const QString &folder, WallClock clock, MonotonicClock monotonic, QObject *parent)
    : QObject(parent)
    , m_storeFolder(folder)
    , m_clock(std::move(clock))
    , m_monotonic(std::move(monotonic))
    , m_writer(std::make_unique<FestivalFileWriter>())
{
    // Failures are ignored here: later reads find nothing, later writes log.
    QDir().mkpath(m_storeFolder);
    const QDir dir(m_storeFolder);
    m_projectsPath = dir.filePath(kProjectsFileName);
    m_projectsFile = DataFile(m_projectsPath);
    m_documentsDirectory = dir.filePath(kDocumentsFolderName);
    QDir().mkpath(m_documentsDirectory);
    load();
}

// Defined here, where FestivalFileWriter is a complete type, as destroying m_writer needs.
FestivalStore::~FestivalStore() = default;

ReferenceSeconds FestivalStore::now() const
{
    return toReferenceSeconds(m_clock());
}

// -1 when the selected id names no festival; the editing methods then return without recording or
// saving anything.
qsizetype FestivalStore::selectedIndex() const
{
    return indexOfProject(m_projects, m_selectedProjectID);
}

// ---- loading and migration ----

void FestivalStore::load()
{
    // Whatever is found but cannot be used is kept aside by the first save,
    // the migration's, before anything replaces it.
    DataFileRead found = m_projectsFile.read();
    if (found.outcome == DataFileRead::Outcome::read) {
        // Three outcomes: no value for text that gives no list, an empty list, or festivals to
        // use. Only the last one ends the loading here.
        std::optional<QList<FestivalProject>> projects = festivalProjectsFromJsonText(found.bytes);
        if (projects && !projects->isEmpty()) {
            m_projects = std::move(*projects);
            // The first festival is the fallback when all are archived; the loop replaces it with
            // the first active one.
            m_selectedProjectID = m_projects.first().id;
            for (const FestivalProject &project : std::as_const(m_projects)) {
                if (!project.profile.isArchived) {
                    m_selectedProjectID = project.id;
                    break;
                }
            }
            return;
        }
        // A valid but empty list holds nothing to keep. The bytes have to be handed over before
        // migrate() runs, as its save replaces the file.
        if (!projects)
            m_projectsFile.keepBeforeReplacing(std::move(found.bytes));
    }
    migrate();
}

// Builds one festival from the two older files. Each may be absent on its own: without artists the
// list is empty, without a profile the default one is used. With neither, this is how a new store
// gets its first festival.
void FestivalStore::migrate()
{
    QList<Artist> artists;
    if (const auto document = readJsonFile(QDir(m_storeFolder).filePath(kLegacyArtistsFileName))) {
        if (document->isArray()) {
            if (auto legacy = artistsFromJson(document->array()))
                artists = std::move(*legacy);
        }
    }
    FestivalProfile profile;
    std::optional<FestivalProfile> legacyProfile;
    if (const auto document = readJsonFile(QDir(m_storeFolder).filePath(kLegacyProfileFileName));
        document && document->isObject())
        legacyProfile = festivalProfileFromJson(document->object());
    profile = legacyProfile ? *legacyProfile : defaultProfile();

    // Artists without a day are tied to the first one. If the profile has no days they stay
    // without, and so show on every day.
    const std::optional<QUuid> firstDay
        = profile.days.isEmpty() ? std::nullopt : std::optional<QUuid>(profile.days.first().id);
    for (Artist &artist : artists) {
        if (!artist.festivalDayID)
            artist.festivalDayID = firstDay;
    }
    const FestivalProject project {QUuid::createUuid(), profile, artists, now()};
    // Set directly and not through storeChangedProjects(), so the empty list before loading does
    // not become an undo step.
    m_projects = {project};
    m_selectedProjectID = project.id;
    saveProjects();
}

FestivalProfile FestivalStore::defaultProfile() const
{
    // Read once, so the festival's date and its first day carry the same instant.
    const ReferenceSeconds t = now();
    FestivalProfile profile;
    profile.id = QUuid::createUuid();
    profile.name = QStringLiteral("NOUVEAU FESTIVAL");
    profile.date = t;
    profile.days = {FestivalDay {QUuid::createUuid(), firstDayName(), t}};
    profile.selectedDayID = profile.days.first().id;
    profile.selectedStage = allStagesFilter();
    return profile;
}

// ---- saving and storing ----

void FestivalStore::saveProjects()
{
    // The whole list is passed each time; the writer reuses the text of what did not change.
    m_projectsFile.write(m_writer->encode(m_projects));
}

// The snapshot is taken in either case, but the signal is sent only when the lists differ. The
// comparison has to come before the assignment.
void FestivalStore::setProjects(const QList<FestivalProject> &projects)
{
    recordUndoSnapshot();
    const bool changed = projects != m_projects;
    m_projects = projects;
    if (changed)
        Q_EMIT projectsChanged();
}

// For callers that have made an edit: no comparison, and always a signal. The snapshot has to be
// recorded first, while m_projects still holds the state to return to.
void FestivalStore::storeChangedProjects(QList<FestivalProject> projects)
{
    recordUndoSnapshot();
    m_projects = std::move(projects);
    Q_EMIT projectsChanged();
}

// ---- undo and redo ----

void FestivalStore::recordUndoSnapshot()
{
    // Putting back a snapshot is not an edit: recording it would add an undo step and clear the
    // redo stack that restoreSnapshot() relies on.
    if (m_isRestoringFromUndo)
        return;
    const qint64 t = m_monotonic();
    // Groups a burst of edits into one undo step that holds the state before the first of them.
    // The time is not renewed on a skipped call, so the window runs from the last snapshot, not
    // the last edit: with edits at 0, 0.5 and 1.2 intervals, the first and third record one.
    if (m_lastSnapshotTime && t - *m_lastSnapshotTime <= undoSnapshotIntervalNanoseconds)
        return;
    m_lastSnapshotTime = t;
    // The snapshot shares its storage with the current list until one of them changes, so it costs
    // little. Beyond the depth limit the oldest is dropped.
    m_undoStack.append(m_projects);
    if (m_undoStack.size() > maxUndoDepth)
        m_undoStack.removeFirst();
    Q_EMIT undoStackChanged();
    // A new step makes the undone states unreachable, so they go; the signal is sent only if there
    // were any.
    if (!m_redoStack.isEmpty()) {
        m_redoStack.clear();
        Q_EMIT redoStackChanged();
    }
}

void FestivalStore::undo()
{
    restoreSnapshot(m_undoStack, m_redoStack);
}

void FestivalStore::redo()
{
    restoreSnapshot(m_redoStack, m_undoStack);
}

// Undo and redo are the same move with the stacks swapped: the last state leaves one stack and the
// current list goes onto the other, so the step can be reversed. With an empty stack nothing
// happens.
void FestivalStore::restoreSnapshot(QList<Snapshot> &from, QList<Snapshot> &to)
{
    if (from.isEmpty())
        return;
    const Snapshot restored = from.takeLast();
    to.append(m_projects);
    Q_EMIT undoStackChanged();
    Q_EMIT redoStackChanged();

    // Keeps recordUndoSnapshot() quiet while setProjects() puts the list back, and has to be
    // cleared right after, or later edits would no longer be recorded.
    m_isRestoringFromUndo = true;
    setProjects(restored);
    m_isRestoringFromUndo = false;

    // A snapshot holds festivals but not the selection. Undoing a creation, for example, can
    // remove the selected festival, and the first one is then selected.
    if (!restored.isEmpty() && indexOfProject(restored, m_selectedProjectID) < 0)
        selectProjectIfNeeded(restored.first().id);
    saveProjects();
}

// ---- current festival, selection and queries ----

FestivalProject FestivalStore::currentProject() const
{
    // Falls back to the first festival, and with an empty list to a default one that is not stored
    // and gets new ids at each call. Edits that change a festival in place go by selectedIndex()
    // instead, which has no such fallback.
    const qsizetype i = selectedIndex();
    if (i >= 0)
        return m_projects.at(i);
    if (!m_projects.isEmpty())
        return m_projects.first();
    return FestivalProject {QUuid::createUuid(), defaultProfile(), {}, now()};
}

void FestivalStore::updateCurrentProfile(const FestivalProfile &profile)
{
    const qsizetype i = selectedIndex();
    if (i < 0)
        return;
    // The copy shares storage until it is written to, so the write leaves m_projects as it was,
    // ready for the snapshot.
    QList<FestivalProject> projects = m_projects;
    projects[i].profile = profile;
    storeChangedProjects(std::move(projects));
    saveProjects();
}

QUuid FestivalStore::createProject()
{
    const FestivalProfile profile = defaultProfile();
    const FestivalProject project {QUuid::createUuid(), profile, {}, now()};
    QList<FestivalProject> projects = m_projects;
    projects.append(project);
    storeChangedProjects(std::move(projects));
    // Selected only after it is stored, so a listener to the selection signal finds the festival
    // in the list.
    selectProjectIfNeeded(project.id);
    saveProjects();
    return project.id;
}

// An unknown id is ignored. Nothing is saved, as the selection is not part of the file: load()
// chooses one anew.
void FestivalStore::selectProject(const QUuid &projectID)
{
    if (indexOfProject(m_projects, projectID) >= 0)
        selectProjectIfNeeded(projectID);
}

// Does not check that the id exists, which is up to the caller. The signal is sent only on a real
// change.
void FestivalStore::selectProjectIfNeeded(const QUuid &projectID)
{
    if (m_selectedProjectID == projectID)
        return;
    m_selectedProjectID = projectID;
    Q_EMIT selectedProjectIDChanged();
}

QList<FestivalProject> FestivalStore::activeProjects() const
{
    QList<FestivalProject> result;
    for (const FestivalProject &project : m_projects) {
        if (!project.profile.isArchived)
            result.append(project);
    }
    return result;
}

QList<FestivalProject> FestivalStore::archivedProjects() const
{
    QList<FestivalProject> result;
    for (const FestivalProject &project : m_projects) {
        if (project.profile.isArchived)
            result.append(project);
    }
    return result;
}

QList<Artist> FestivalStore::artistsForSelectedDay() const
{
    const FestivalProject project = currentProject();
    const std::optional<QUuid> day = project.profile.selectedDayID;
    return sharedOrFiltered(project.artists, [&](const Artist &artist) { return isOnDay(artist, day); });
}

// Joins the stages of the selected day's artists with those listed in the profile, without
// repeats, then sorts them.
QStringList FestivalStore::availableStages() const
{
    const FestivalProject project = currentProject();
    const std::optional<QUuid> day = project.profile.selectedDayID;

    // Most artists share a handful of stage texts, most often one storage:
    // each distinct text is normalised once.
    QStringList stages;
    // Two sets: seenTexts holds the texts as written, to avoid normalising them again, and seen
    // holds their composed forms. "Scène" with a composed and with a combining accent gives two
    // entries in the first and one in the second, and the spelling met first is listed.
    QSet<QString> seenTexts;
    QSet<QString> seen;
    const QChar *lastData = nullptr;
    qsizetype lastSize = -1;
    const auto consider = [&](const QString &stage) {
        // The same address and size mean the same text, so a run of artists sharing a string skips
        // even the hash lookup. The local project keeps the strings alive, so an address cannot be
        // reused by another text. The starting size of -1 matches no text.
        if (stage.constData() == lastData && stage.size() == lastSize)
            return;
        lastData = stage.constData();
        lastSize = stage.size();
        if (seenTexts.contains(stage))
            return;
        seenTexts.insert(stage);
        const QString key = stage.normalized(QString::NormalizationForm_C);
        if (seen.contains(key))
            return;
        seen.insert(key);
        stages.append(stage);
    };
    for (const Artist &artist : std::as_const(project.artists)) {
        if (isOnDay(artist, day))
            consider(artist.stage);
    }
    for (const QString &stage : std::as_const(project.profile.stages))
        consider(stage);
    std::stable_sort(stages.begin(), stages.end(), scalarLess);
    return stages;
}

QList<Artist> FestivalStore::visibleArtists() const
{
    const FestivalProject project = currentProject();
    const std::optional<QUuid> day = project.profile.selectedDayID;
    const QString stage = project.profile.selectedStage;
    // Worked out once, outside the predicate, which runs for each artist.
    const bool allStages = canonicallyEqual(stage, allStagesFilter());
    return sharedOrFiltered(project.artists, [&](const Artist &artist) {
        return isOnDay(artist, day) && (allStages || canonicallyEqual(artist.stage, stage));
    });
}

// Applies the same tests as visibleArtists() without building a list, so the two have to be
// changed together. The loop runs over its own copy of the festival, so a visitor that edits the
// store does not disturb it.
void FestivalStore::forEachVisibleArtist(const std::function<void(const Artist &)> &visit) const
{
    const FestivalProject project = currentProject();
    const std::optional<QUuid> day = project.profile.selectedDayID;
    const QString stage = project.profile.selectedStage;
    const bool allStages = canonicallyEqual(stage, allStagesFilter());
    for (const Artist &artist : std::as_const(project.artists)) {
        if (!isOnDay(artist, day))
            continue;
        if (!allStages && !canonicallyEqual(artist.stage, stage))
            continue;
        visit(artist);
    }
}

// ---- festival lifecycle ----

QUuid FestivalStore::duplicateProject()
{
    const FestivalProject source = currentProject();

    // Every new day gets its own id; should two source days share one id,
    // artists and the selection follow the first of them.
    QHash<QUuid, QUuid> dayMap;
    QList<FestivalDay> days;
    for (const FestivalDay &day : source.profile.days) {
        const QUuid newID = QUuid::createUuid();
        if (!dayMap.contains(day.id))
            dayMap.insert(day.id, newID);
        days.append(FestivalDay {newID, day.name, day.date});
    }

    FestivalProfile profile = source.profile;
    profile.id = QUuid::createUuid();
    profile.name = source.profile.name + kCopySuffix;
    profile.days = days;
    // The copy selects the day that matches the source's selection, else its first day, else none.
    if (source.profile.selectedDayID && dayMap.contains(*source.profile.selectedDayID))
        profile.selectedDayID = dayMap.value(*source.profile.selectedDayID);
    else if (!days.isEmpty())
        profile.selectedDayID = days.first().id;
    else
        profile.selectedDayID.reset();
    // The copy is active even when its source is archived.
    profile.isArchived = false;

    QList<Artist> artists;
    artists.reserve(source.artists.size());
    for (const Artist &artist : source.artists) {
        // An artist whose day is not among the source's days gets none, and so shows on every day
        // of the copy.
        std::optional<QUuid> day;
        if (artist.festivalDayID && dayMap.contains(*artist.festivalDayID))
            day = dayMap.value(*artist.festivalDayID);
        artists.append(copiedArtist(artist, QUuid::createUuid(), day));
        // The source's id is passed along because the copy already carries its new one.
        giveCopyItsOwnFiles(artists.last(), artist.id);
    }

    // Made before the project is put together, because the festival's document folders are named
    // after this id.
    const QUuid projectID = QUuid::createUuid();
    giveCopyItsOwnFiles(profile, source.id, projectID);
    const FestivalProject project {projectID, profile, artists, now()};
    QList<FestivalProject> projects = m_projects;
    projects.append(project);
    storeChangedProjects(std::move(projects));
    selectProjectIfNeeded(project.id);
    saveProjects();
    return project.id;
}

void FestivalStore::archiveCurrentProject()
{
    const qsizetype i = selectedIndex();
    if (i < 0)
        return;
    QList<FestivalProject> projects = m_projects;
    projects[i].profile.isArchived = true;
    storeChangedProjects(std::move(projects));
    // Runs on the stored list, so the festival just archived is already passed over. If no other
    // is active, the selection stays where it is.
    for (const FestivalProject &project : std::as_const(m_projects)) {
        if (!project.profile.isArchived && project.id != m_selectedProjectID) {
            selectProjectIfNeeded(project.id);
            break;
        }
    }
    saveProjects();
}

void FestivalStore::unarchiveProject(const QUuid &projectID)
{
    const qsizetype i = indexOfProject(m_projects, projectID);
    if (i < 0)
        return;
    QList<FestivalProject> projects = m_projects;
    projects[i].profile.isArchived = false;
    storeChangedProjects(std::move(projects));
    // A festival brought back also becomes the selected one.
    selectProjectIfNeeded(projectID);
    saveProjects();
}

// Removes the records only and leaves document files alone, so records brought back by undo can
// still refer to them.
void FestivalStore::deleteProjects(const QSet<QUuid> &projectIDs)
{
    if (projectIDs.isEmpty())
        return;
    QList<FestivalProject> projects = m_projects;
    projects.removeIf([&](const FestivalProject &project) { return projectIDs.contains(project.id); });
    storeChangedProjects(std::move(projects));
    // The store does not stay without a festival. createProject() stores, selects and saves by
    // itself, hence the return.
    if (m_projects.isEmpty()) {
        createProject();
        return;
    }
    if (projectIDs.contains(m_selectedProjectID)) {
        // Prefers the first active festival and takes an archived one only when nothing else is
        // left.
        QUuid next = m_projects.first().id;
        for (const FestivalProject &project : std::as_const(m_projects)) {
            if (!project.profile.isArchived) {
                next = project.id;
                break;
            }
        }
        selectProjectIfNeeded(next);
    }
    saveProjects();
}

void FestivalStore::archiveProjects(const QSet<QUuid> &projectIDs)
{
    if (projectIDs.isEmpty())
        return;
    // Each festival is stored on its own, with one signal apiece, and the copy is taken from
    // m_projects in every round so that it includes the earlier ones. The file is written once, at
    // the end.
    for (qsizetype i = 0; i < m_projects.size(); ++i) {
        if (!projectIDs.contains(m_projects.at(i).id))
            continue;
        QList<FestivalProject> projects = m_projects;
        projects[i].profile.isArchived = true;
        storeChangedProjects(std::move(projects));
    }
    if (projectIDs.contains(m_selectedProjectID)) {
        for (const FestivalProject &project : std::as_const(m_projects)) {
            if (!project.profile.isArchived && !projectIDs.contains(project.id)) {
                selectProjectIfNeeded(project.id);
                break;
            }
        }
    }
    saveProjects();
}

// ---- days and artists ----

QUuid FestivalStore::addDay()
{
    // With no festival selected, the id returned names no stored day.
    const qsizetype i = selectedIndex();
    if (i < 0)
        return QUuid::createUuid();
    // A reference into m_projects: it must not be used after storeChangedProjects(), which
    // replaces the list.
    const FestivalProfile &profile = m_projects.at(i).profile;
    const ReferenceSeconds base = profile.days.isEmpty() ? profile.date : profile.days.last().date;
    // One calendar day later in the user's time zone; the offset is added to
    // the stored value so its fraction of a second is kept.
    ReferenceSeconds date = base;
    // Adding a fixed 86400 seconds would shift the hour when the clocks change: that local day
    // lasts 82800 or 90000 seconds. If either date is invalid, the new day keeps the date it
    // started from.
    const QDateTime local = fromReferenceSeconds(base).toLocalTime();
    const QDateTime next = local.addDays(1);
    if (local.isValid() && next.isValid())
        date = base + (toReferenceSeconds(next) - toReferenceSeconds(local));
    // Numbered by count: a festival with two days gets "Jour 3".
    const FestivalDay day {
        QUuid::createUuid(), QStringLiteral("Jour ") + QString::number(profile.days.size() + 1), date};

    QList<FestivalProject> projects = m_projects;
    projects[i].profile.days.append(day);
    storeChangedProjects(std::move(projects));

    // Copied again because the first copy was moved away. The day is stored before it is selected,
    // so listeners never see a selected day that is not in the list.
    projects = m_projects;
    projects[i].profile.selectedDayID = day.id;
    storeChangedProjects(std::move(projects));
    saveProjects();
    return day.id;
}

// Gives the first artist when the id is absent or unknown, and nothing only when the festival has
// no artists. A caller that needs that very artist has to check the id it gets back.
std::optional<Artist> FestivalStore::artistWithID(const std::optional<QUuid> &artistID) const
{
    const FestivalProject project = currentProject();
    if (project.artists.isEmpty())
        return std::nullopt;
    if (artistID) {
        const qsizetype j = indexOfArtist(project.artists, *artistID);
        if (j >= 0)
            return project.artists.at(j);
    }
    return project.artists.first();
}

QUuid FestivalStore::addArtist(const std::optional<QUuid> &dayID)
{
    const qsizetype i = selectedIndex();
    if (i < 0)
        return QUuid::createUuid();
    const FestivalProfile &profile = m_projects.at(i).profile;

    // The new artist takes the stage being filtered on, so it shows up at once. When all stages
    // are shown it takes the first available one, or a default name if there is none.
    QString stage = profile.selectedStage;
    if (canonicallyEqual(stage, allStagesFilter())) {
        const QStringList stages = availableStages();
        stage = stages.isEmpty() ? QStringLiteral("MAIN STAGE") : stages.first();
    }

    Artist artist;
    artist.id = QUuid::createUuid();
    artist.name = QStringLiteral("NOUVEL ARTISTE");
    artist.stage = stage;
    const QString noTime = QStringLiteral("—");
    artist.getIn = noTime;
    artist.loadIn = noTime;
    artist.balance = noTime;
    artist.lineCheck = noTime;
    artist.showStart = QStringLiteral("18:00");
    artist.showEnd = QStringLiteral("19:00");
    artist.resolution = QStringLiteral("Non renseignée");
    artist.frameRate = QStringLiteral("50 Hz");
    artist.mediaServer = QStringLiteral("Non renseigné");
    artist.primaryInput = QStringLiteral("HDMI");
    artist.backupInput = QStringLiteral("SDI");
    artist.festivalCameras = false;
    artist.imag = false;
    artist.contentReceived = false;
    artist.status = ArtistStatus::ready;
    // The caller's day wins over the selected one. With neither, the artist shows on every day.
    artist.festivalDayID = dayID ? dayID : profile.selectedDayID;

    QList<FestivalProject> projects = m_projects;
    projects[i].artists.append(artist);
    storeChangedProjects(std::move(projects));
    saveProjects();
    return artist.id;
}

// Fields are copied one by one into a new Artist, so a field not listed here keeps its default in
// the copy. The document records still carry the source's stored names, which is why callers run
// giveCopyItsOwnFiles() next.
Artist FestivalStore::copiedArtist(const Artist &source, const QUuid &newID, const std::optional<QUuid> &dayID) const
{
    Artist copy;
    copy.id = newID;
    copy.festivalDayID = dayID;
    copy.name = source.name;
    copy.stage = source.stage;
    copy.getIn = source.getIn;
    copy.loadIn = source.loadIn;
    copy.balance = source.balance;
    copy.lineCheck = source.lineCheck;
    copy.showStart = source.showStart;
    copy.showEnd = source.showEnd;
    copy.resolution = source.resolution;
    copy.frameRate = source.frameRate;
    copy.mediaServer = source.mediaServer;
    copy.primaryInput = source.primaryInput;
    copy.backupInput = source.backupInput;
    copy.festivalCameras = source.festivalCameras;
    copy.imag = source.imag;
    copy.contentReceived = source.contentReceived;
    copy.notes = source.notes;
    copy.status = source.status;
    copy.videoContactName = source.videoContactName;
    copy.videoContactPhone = source.videoContactPhone;
    copy.videoContactEmail = source.videoContactEmail;
    copy.riderReceived = source.riderReceived;
    copy.patchReceived = source.patchReceived;
    copy.documents = source.documents;
    return copy;
}

std::optional<QUuid> FestivalStore::duplicateArtist(const QUuid &artistID)
{
    const qsizetype i = selectedIndex();
    if (i < 0)
        return std::nullopt;
    const std::optional<Artist> source = artistWithID(artistID);
    if (!source)
        return std::nullopt;
    Artist copy = copiedArtist(*source, QUuid::createUuid(), source->festivalDayID);
    copy.name += kCopySuffix;
    // Has to run before the copy is appended, so that what it changes in the record is what gets
    // stored and saved.
    giveCopyItsOwnFiles(copy, source->id);

    QList<FestivalProject> projects = m_projects;
    projects[i].artists.append(copy);
    storeChangedProjects(std::move(projects));
    saveProjects();
    return copy.id;
}

// An unknown id removes nothing but still goes through as an edit, with its signal and save.
void FestivalStore::deleteArtist(const QUuid &artistID)
{
    const qsizetype i = selectedIndex();
    if (i < 0)
        return;
    QList<FestivalProject> projects = m_projects;
    projects[i].artists.removeIf([&](const Artist &artist) { return artist.id == artistID; });
    storeChangedProjects(std::move(projects));
    saveProjects();
}

void FestivalStore::deleteArtists(const QSet<QUuid> &artistIDs)
{
    const qsizetype i = selectedIndex();
    // An empty set ends here, before any snapshot or signal.
    if (i < 0 || artistIDs.isEmpty())
        return;
    QList<FestivalProject> projects = m_projects;
    projects[i].artists.removeIf([&](const Artist &artist) { return artistIDs.contains(artist.id); });
    storeChangedProjects(std::move(projects));
    saveProjects();
}

// The common path of the field setters. The indexes found in m_projects hold for the copy too, as
// both have the same order. Writing through the copy detaches its artist list, and that new
// storage is how FestivalFileWriter notices the festival has changed. An unknown artist leaves
// everything untouched, without a save.
template<class Change> void FestivalStore::changeArtist(const QUuid &artistID, Change &&change)
{
    const qsizetype i = selectedIndex();
    if (i < 0)
        return;
    const qsizetype j = indexOfArtist(m_projects.at(i).artists, artistID);
    if (j < 0)
        return;
    QList<FestivalProject> projects = m_projects;
    change(projects[i].artists[j]);
    storeChangedProjects(std::move(projects));
    saveProjects();
}

// artistMember() gives a pointer to the member that a field value stands for, so one line serves
// all fields of this type. The setters below do the same for the other value types.
void FestivalStore::updateArtistStringField(const QUuid &artistID, ArtistTextField field, const QString &value)
{
    changeArtist(artistID, [&](Artist &artist) { artist.*artistMember(field) = value; });
}

void FestivalStore::updateArtistStringField(
    const QUuid &artistID, ArtistOptionalTextField field, const std::optional<QString> &value)
{
    // An empty optional clears the field.
    changeArtist(artistID, [&](Artist &artist) { artist.*artistMember(field) = value; });
}

void FestivalStore::updateArtistStringListField(
    const QUuid &artistID, ArtistStringListField field, const std::optional<QStringList> &value)
{
    changeArtist(artistID, [&](Artist &artist) { artist.*artistMember(field) = value; });
}

void FestivalStore::updateArtistBoolField(const QUuid &artistID, ArtistBoolField field, bool value)
{
    changeArtist(artistID, [&](Artist &artist) { artist.*artistMember(field) = value; });
}

void FestivalStore::updateArtistValueField(
    const QUuid &artistID, ArtistSpecField field, const std::optional<VideoOutputSpec> &value)
{
    changeArtist(artistID, [&](Artist &artist) { artist.*artistMember(field) = value; });
}

void FestivalStore::updateArtistOptionalBoolField(
    const QUuid &artistID, ArtistOptionalBoolField field, const std::optional<bool> &value)
{
    changeArtist(artistID, [&](Artist &artist) { artist.*artistMember(field) = value; });
}

// ---- planning import ----

int FestivalStore::importArtists(const QList<Artist> &incoming, QList<QUuid> *storedIDs)
{
    // Cleared before the early return, so the caller does not find ids from a previous import.
    if (storedIDs)
        storedIDs->clear();
    const qsizetype i = selectedIndex();
    if (i < 0)
        return 0;
    const QLocale locale;
    // Rows are handled one at a time against the list as the previous rows left it, so two
    // matching rows in one import end up as one artist.
    for (Artist row : incoming) {
        // Filled in before the search, because the day is part of the match.
        if (!row.festivalDayID)
            row.festivalDayID = m_projects.at(i).profile.selectedDayID;

        const QList<Artist> &artists = m_projects.at(i).artists;
        qsizetype match = -1;
        for (qsizetype j = 0; j < artists.size(); ++j) {
            const Artist &planned = artists.at(j);
            // Case is ignored for name and stage, but start and day have to be identical. "Luma"
            // on "main stage" at 18:00 updates "LUMA" on "MAIN STAGE" at 18:00 the same day; at
            // 18:30 it is added as another artist.
            if (sameTextIgnoringCase(planned.name, row.name, locale)
                && sameTextIgnoringCase(planned.stage, row.stage, locale) && planned.showStart == row.showStart
                && planned.festivalDayID == row.festivalDayID) {
                match = j;
                break;
            }
        }

        // One id per row, in the order of the rows, so rows merged into the same artist repeat its
        // id. Read now, since artists refers to the list that is replaced below.
        if (storedIDs)
            storedIDs->append(match < 0 ? row.id : artists.at(match).id);
        QList<FestivalProject> projects = m_projects;
        if (match < 0) {
            projects[i].artists.append(row);
        } else {
            const Artist &planned = artists.at(match);
            // The planned artist keeps its id and documents, so references to it and its files
            // still hold; the listed fields come from the row, even where the plan had other
            // values. Fields not listed start from their defaults.
            Artist merged;
            merged.id = planned.id;
            merged.documents = planned.documents;
            merged.festivalDayID = row.festivalDayID;
            merged.name = row.name;
            merged.stage = row.stage;
            merged.getIn = row.getIn;
            merged.loadIn = row.loadIn;
            merged.balance = row.balance;
            merged.lineCheck = row.lineCheck;
            merged.showStart = row.showStart;
            merged.showEnd = row.showEnd;
            merged.resolution = row.resolution;
            merged.frameRate = row.frameRate;
            merged.mediaServer = row.mediaServer;
            merged.primaryInput = row.primaryInput;
            merged.backupInput = row.backupInput;
            merged.festivalCameras = row.festivalCameras;
            merged.imag = row.imag;
            merged.contentReceived = row.contentReceived;
            merged.notes = row.notes;
            merged.status = row.status;
            projects[i].artists[match] = std::move(merged);
        }
        storeChangedProjects(std::move(projects));
    }
    // One write for the whole import, after the last row.
    saveProjects();
    // Counts the rows handled, merged ones included, not the artists added.
    return int(incoming.size());
}

} // namespace scenovo
