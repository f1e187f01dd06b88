/*
 * Exercises the documents section of the artist sheet, from adding files to listing, opening and
 * deleting them. Most tests run on a bare section whose opener is replaced by a recorder, so no
 * viewer starts; the last one goes through a whole ArtistPanel. Files are written to a temporary
 * folder, imported by URL and then looked up in the store, whose record gives the path of the kept
 * copy. Tests of the list alone put records in the store with no file behind them. Error messages
 * live in the section and carry over from one action to the next until an add clears them.
 */
#include "ArtistFixture.h"

#include "artist/ArtistDocumentRules.h"
#include "artist/ArtistDocumentsSection.h"
#include "artist/ArtistPanel.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <sys/stat.h>

namespace scenovo::test {
namespace {

// Makes a record with no file behind it, for tests that look only at the list. The fresh UUID in
// the stored name keeps two records with the same original name apart.
ArtistDocument record(const QString &name, double addedAt, const std::optional<QString> &department)
{
    ArtistDocument document;
    document.id = QUuid::createUuid();
    document.originalName = name;
    document.storedFilename = QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral("-") + name;
    document.addedAt = addedAt;
    document.department = department;
    return document;
}

// The start of a real program of this system.
QByteArray programBytes()
{
    QFile program(QStringLiteral("/bin/true"));
    return program.open(QIODevice::ReadOnly) ? program.read(8192) : QByteArray();
}

// A 64-bit little-endian executable's header.
QByteArray elfHeader()
{
    QByteArray header(64, '\0');
    // The literal is split because E is also a hexadecimal digit: written as one piece, the escape
    // would take it in and yield a different first byte. The explicit length copies exactly four
    // bytes.
    header.replace(0, 4,
        QByteArray("\x7f"
                   "ELF",
            4));
    header[4] = 2;
    header[5] = 1;
    header[6] = 1;
    header[16] = 2;
    header[18] = 0x3e;
    return header;
}

class ArtistDocumentsTest : public ArtistFixture
{
protected:
    ArtistDocumentsTest()
    {
        section = std::make_unique<ArtistDocumentsSection>(store.get());
        // The recorder reads openerSucceeds at each call, so a test can make a later opening fail
        // by changing the member.
        section->setOpener([this](const QUrl &url) {
            opened.append(url);
            return openerSucceeds;
        });
        // The target is set before the section is expanded, because moving to another department
        // closes it.
        section->setTarget(first.id, QStringLiteral("video"));
        section->setExpanded(true);
        section->show();
    }

    // Writes the bytes under that name in the temporary folder and returns the URL. The file is
    // closed on return, so the bytes are flushed before the caller imports it. Using a name twice
    // overwrites the earlier source file.
    QUrl incoming(const QString &name, const QByteArray &bytes)
    {
        const QString path = files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return QUrl::fromLocalFile(path);
    }

    // Replaces the list of the first artist of the first project, which is the section's target,
    // without going through an import. The rows are then refreshed so that they match before
    // anything is checked.
    void setDocuments(const QList<ArtistDocument> &documents)
    {
        QList<FestivalProject> projects = store->projects();
        projects.first().artists.first().documents = documents;
        store->setProjects(projects);
        section->refresh();
    }

    QStringList rowNames() const
    {
        QStringList names;
        for (QWidget *row : section->rows())
            names.append(row->property("originalName").toString());
        return names;
    }

    // Adds a file and returns its record, as stored.
    ArtistDocument added(const QString &name, const QByteArray &bytes)
    {
        section->importDocuments({incoming(name, bytes)});
        EXPECT_FALSE(section->errorMessage().has_value()) << section->errorMessage().value_or(QString()).toStdString();
        const Artist artist = stored(first.id);
        // Relies on an import putting the new record at the end of the stored list. With no
        // documents it returns a blank record, so the caller's own checks fail instead of the test
        // crashing here.
        return artist.documents && !artist.documents->isEmpty() ? artist.documents->last() : ArtistDocument();
    }

    QTemporaryDir files;
    std::unique_ptr<ArtistDocumentsSection> section;
    QList<QUrl> opened;
    bool openerSucceeds = true;
};

TEST_F(ArtistDocumentsTest, DepartmentFilterNewestFirstAndBadge)
{
    setDocuments({record("a-video.pdf", 10, QStringLiteral("video")), record("b-none.pdf", 30, std::nullopt),
        record("c-audio.pdf", 20, QStringLiteral("audio")), record("d-same.pdf", 10, std::nullopt),
        record("e-Video.pdf", 40, QStringLiteral("Video"))});
    // Video takes its own documents and those with no department; "Video" with a capital matches
    // nothing here. Order is by addedAt, newest first: 30, then the two at 10, which keep their
    // stored order.
    EXPECT_EQ(rowNames(), QStringList({"b-none.pdf", "a-video.pdf", "d-same.pdf"}));
    EXPECT_EQ(section->countBadge()->text(), QStringLiteral("3"));
    EXPECT_EQ(section->titleLabel()->text(), QStringLiteral("DOCUMENTS"));

    const QList<std::pair<QString, QString>> titles = {{"audio", "DOCUMENTS AUDIO"}, {"sfx", "DOCUMENTS SFX"}};
    for (const auto &[department, title] : titles) {
        section->setTarget(first.id, department);
        EXPECT_EQ(section->titleLabel()->text(), title);
    }
    section->setTarget(first.id, QStringLiteral("audio"));
    // Documents with no department appear under video alone, so audio lists just its own record.
    EXPECT_EQ(rowNames(), QStringList({"c-audio.pdf"}));
    EXPECT_EQ(section->countBadge()->text(), QStringLiteral("1"));
    EXPECT_FALSE(section->isExpanded()) << "another department builds a closed section";
}

TEST_F(ArtistDocumentsTest, ADropAddsWhatItCanAndNamesTheLastFailure)
{
    section->setExpanded(false);
    const QUrl good = incoming(QStringLiteral("rider.pdf"), "%PDF-1.4");
    QMimeData data;
    // The missing file comes first on purpose. The second file must still be added, and its
    // success must not wipe the message about the first.
    data.setUrls({QUrl::fromLocalFile(files.filePath(QStringLiteral("absent.pdf"))), good});
    // The event keeps only a pointer to the mime data, so the data has to outlive both events.
    // sendEvent() delivers at once, which is why events on the stack are enough.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(section.get(), &enter);
    EXPECT_TRUE(section->isDropTargeted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(section.get(), &drop);
    EXPECT_FALSE(section->isDropTargeted());

    EXPECT_EQ(rowNames(), QStringList({"rider.pdf"}));
    ASSERT_TRUE(section->errorMessage().has_value());
    EXPECT_TRUE(section->errorMessage()->startsWith(QStringLiteral("Impossible d’ajouter absent.pdf : ")));
    // Adding a document has two side effects on the artist: the rider is marked as received, and
    // the record takes the section's current department.
    EXPECT_EQ(stored(first.id).riderReceived, std::optional<bool>(true));
    EXPECT_EQ(stored(first.id).documents->first().department, std::optional<QString>("video"));

    // The next add starts by clearing the message.
    section->importDocuments({incoming(QStringLiteral("patch.pdf"), "x")});
    EXPECT_FALSE(section->errorMessage().has_value());
}

TEST_F(ArtistDocumentsTest, IncomingFilesMustBeLocalRegularFiles)
{
    QDir(files.path()).mkdir(QStringLiteral("plans"));
    // Opening a pipe for reading blocks until something writes to it, so the section has to refuse
    // it by its kind before trying to read it.
    const QString fifo = files.filePath(QStringLiteral("flux.pdf"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString target = incoming(QStringLiteral("plot.pdf"), "%PDF").toLocalFile();
    const QString link = files.filePath(QStringLiteral("lien.pdf"));
    ASSERT_TRUE(QFile::link(target, link));

    // An empty message stands for a file that is accepted. The link is followed to a regular file
    // and kept under its own name, lien.pdf, not under that of its target.
    const struct
    {
        const char *label;
        QUrl url;
        QString message;
    } cases[] = {
        {"folder", QUrl::fromLocalFile(files.filePath(QStringLiteral("plans"))),
            QStringLiteral("Impossible d’ajouter plans : ce n’est pas un fichier local.")},
        {"pipe", QUrl::fromLocalFile(fifo),
            QStringLiteral("Impossible d’ajouter flux.pdf : ce n’est pas un fichier local.")},
        {"web address", QUrl(QStringLiteral("http://example.com/rider.pdf")),
            QStringLiteral("Impossible d’ajouter rider.pdf : ce n’est pas un fichier local.")},
        {"link to a file", QUrl::fromLocalFile(link), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        section->importDocuments({c.url});
        EXPECT_EQ(section->errorMessage().value_or(QString()), c.message);
    }
    EXPECT_EQ(rowNames(), QStringList({"lien.pdf"}));
}

TEST_F(ArtistDocumentsTest, OpeningHandsOnlyStoredDocumentsToTheViewer)
{
    // What decides is the content, not the name: two programs called .pdf are refused as the
    // launcher and the script are. In the archive case the 4 signature bytes and 26 zeros make up
    // the 30 bytes of a ZIP local header, so the entry name starts where that format puts it.
    const struct
    {
        const char *name;
        QByteArray bytes;
        bool opens;
    } cases[] = {
        {"launcher.desktop", "[Desktop Entry]\nType=Application\nExec=sh -c true\n", false},
        {"install", "#!/bin/sh\necho hi\n", false},
        {"rider.pdf", programBytes(), false},
        {"patch.pdf", elfHeader(), false},
        {"tool.jar", QByteArray("PK\x03\x04", 4) + QByteArray(26, '\0') + "META-INF/MANIFEST.MF", false},
        {"plan.pdf", "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n<<>>\nendobj\n", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        // added() expects the import to succeed, so these files are all accepted into the store;
        // the refusal comes only when one is opened.
        const ArtistDocument document = added(QString::fromLatin1(c.name), c.bytes);
        section->openArtistDocument(document);
        if (c.opens) {
            ASSERT_EQ(opened.size(), 1);
            // The viewer receives the path of the stored copy, not that of the file that was
            // imported.
            EXPECT_EQ(opened.first().toLocalFile(), *store->artistDocumentPath(document, first.id));
            EXPECT_FALSE(section->errorMessage().has_value());
        } else {
            EXPECT_TRUE(opened.isEmpty());
            EXPECT_EQ(section->errorMessage(),
                std::optional<QString>(QStringLiteral("Impossible d’ouvrir ") + QString::fromLatin1(c.name) + "."));
        }
    }
}

TEST_F(ArtistDocumentsTest, OpenFailuresStayUntilTheNextAdd)
{
    const ArtistDocument plan = added(QStringLiteral("plan.pdf"), "%PDF-1.4");
    const ArtistDocument gone = added(QStringLiteral("gone.pdf"), "%PDF-1.4");
    // Removes the stored file but leaves its record, so the section still lists a document that
    // can't be opened.
    ASSERT_TRUE(QFile::remove(*store->artistDocumentPath(gone, first.id)));
    section->openArtistDocument(gone);
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(section->errorMessage(), std::optional<QString>("Impossible d’ouvrir gone.pdf."));
    section->openArtistDocument(plan);
    EXPECT_EQ(opened.size(), 1);
    // A successful opening leaves the earlier message in place; only a new failure or the next add
    // changes it.
    EXPECT_EQ(section->errorMessage(), std::optional<QString>("Impossible d’ouvrir gone.pdf."));

    openerSucceeds = false;
    section->openArtistDocument(plan);
    EXPECT_EQ(section->errorMessage(), std::optional<QString>("Impossible d’ouvrir plan.pdf."));
    EXPECT_TRUE(section->errorLabel()->isVisibleTo(section.get()));
}

TEST_F(ArtistDocumentsTest, NamesAreShownLiterallyAndDeletingRemovesTheRow)
{
    const QString name = QStringLiteral("<img src=x onerror=1><b>rider.pdf");
    const ArtistDocument document = added(name, "%PDF-1.4");
    ASSERT_EQ(section->rows().size(), 1);
    auto *label = section->rows().first()->findChild<QLabel *>(QStringLiteral("documentName"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text(), name);

    // The error text quotes the file name, so markup in a URL could reach this label too. It must
    // be plain text like the row's label.
    section->importDocuments({QUrl(QStringLiteral("http://h/<b>x</b>.pdf"))});
    EXPECT_EQ(section->errorLabel()->textFormat(), Qt::PlainText);

    // The path is worked out before the click, while the document is still in the store.
    const QString path = *store->artistDocumentPath(document, first.id);
    auto *remove = section->rows().first()->findChild<QToolButton *>(QStringLiteral("documentDelete"));
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_TRUE(section->rows().isEmpty());
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(section->findChild<QWidget *>(QStringLiteral("documentsDropZone"))->isVisibleTo(section.get()));
    // Objects given to deleteLater() wait for an event loop, which this test never enters. Sending
    // these events here finishes their deletion within the test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(ArtistDocumentsTest, TheSheetShowsTheSelectedDepartmentsDocuments)
{
    ArtistPanel panel(stores, first.id);
    // The audio module is switched on before its tab is chosen, since the panel falls back to
    // video when the chosen tab's module is off.
    setModules({true, false, false, false});
    panel.setSelectedDepartmentTab(QStringLiteral("audio"));
    ArtistDocumentsSection *documents = panel.documents();
    EXPECT_EQ(documents->artistID(), first.id);
    EXPECT_EQ(documents->department(), QStringLiteral("audio"));
    // Replaces the file dialog, which would otherwise wait for a user.
    documents->setFileChooser([this](QWidget *) { return QList<QUrl> {incoming(QStringLiteral("patch.pdf"), "x")}; });
    QTest::mouseClick(documents->addButton(), Qt::LeftButton);
    EXPECT_EQ(stored(first.id).documents->first().department, std::optional<QString>("audio"));
    EXPECT_EQ(documents->countBadge()->text(), QStringLiteral("1"));
    panel.setArtistID(second.id);
    EXPECT_EQ(documents->artistID(), second.id);
    EXPECT_EQ(documents->countBadge()->text(), QStringLiteral("0"));
}

} // namespace
} // namespace scenovo::test
