/*
 * Checks the legal text, the version string and the about view built on them. The first tests feed
 * legalNoticeText and appVersionString chosen input, then call them without arguments to read what
 * the application itself carries. The view tests find the widgets by object name and compare them
 * with those same functions, so the view and the functions must agree.
 */
#include "app/AboutKVXView.h"
#include "support/TestEnvironment.h"

#include <QDate>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace scenovo {

const char *versionString();

namespace {

// Expected between two texts that could be read, even when the first is empty, and absent when
// only one could.
const QString kSeparator = QStringLiteral("\n\n────────\n\n");

QString writeFile(const test::TempStoreFolder &folder, const QString &name, const QByteArray &bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    // EXPECT rather than ASSERT, since a gtest ASSERT needs a function that returns void.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

TEST(LegalNoticeTest, JoinsTheReadableTextsInOrder)
{
    test::TempStoreFolder folder;
    const QString licence = writeFile(folder, QStringLiteral("Licence.txt"), "Licence – GPL\n");
    const QString ndi = writeFile(folder, QStringLiteral("Licences-NDI.txt"), "NDI® notice");
    // Neither byte is valid UTF-8 here: 0xE9 would need continuation bytes after it, and 0xFF
    // never occurs in UTF-8. The file opens well but cannot be decoded.
    const QString badUtf8 = writeFile(folder, QStringLiteral("bad.txt"), QByteArray("caf\xe9 \xff"));
    const QString missing = folder.filePath(QStringLiteral("missing.txt"));
    const QString empty = writeFile(folder, QStringLiteral("empty.txt"), QByteArray());

    struct Case
    {
        const char *name;
        QStringList paths;
        QString expected;
    };
    const Case cases[] = {
        {"both", {licence, ndi}, QStringLiteral("Licence – GPL\n") + kSeparator + QStringLiteral("NDI® notice")},
        {"only the NDI text", {missing, ndi}, QStringLiteral("NDI® notice")},
        {"only the licence", {licence, missing}, QStringLiteral("Licence – GPL\n")},
        {"undecodable first", {badUtf8, ndi}, QStringLiteral("NDI® notice")},
        {"neither", {missing, badUtf8}, QString()},
        {"a folder is not a text", {folder.path(), ndi}, QStringLiteral("NDI® notice")},
        {"an empty file is still a text", {empty, ndi}, kSeparator + QStringLiteral("NDI® notice")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(legalNoticeText(c.paths), c.expected);
    }
}

TEST(LegalNoticeTest, BundleHoldsBothTextsLicenceFirst)
{
    const QString text = legalNoticeText();
    const qsizetype separator = text.indexOf(kSeparator);
    // A position of 0 would mean an empty licence, and -1 no separator at all. The test stops in
    // both cases, since the two halves below are cut at this position.
    ASSERT_GT(separator, 0);
    // Exactly one separator means exactly two texts.
    EXPECT_EQ(text.indexOf(kSeparator, separator + 1), -1);
    EXPECT_TRUE(text.left(separator).contains(QStringLiteral("GPL-3.0-or-later")));
    EXPECT_TRUE(text.mid(separator).contains(QStringLiteral("NDI® est une marque déposée de Vizrt NDI AB")));
}

// A QVariant can turn 42 or a one-entry list into a string, so checking that the conversion
// succeeds would not be enough. These values, like an empty variant, must give the fallback
// "1.0.0".
TEST(AppVersionTest, OnlyATextValueIsAVersion)
{
    EXPECT_EQ(appVersionString(QVariant(QStringLiteral("2.3.4"))), QStringLiteral("2.3.4"));
    EXPECT_EQ(appVersionString(QVariant()), QStringLiteral("1.0.0"));
    EXPECT_EQ(appVersionString(QVariant(42)), QStringLiteral("1.0.0"));
    EXPECT_EQ(appVersionString(QVariant(QStringList {QStringLiteral("2.0")})), QStringLiteral("1.0.0"));
    EXPECT_EQ(appVersionString(), QString::fromLatin1(versionString()));
    EXPECT_FALSE(appVersionString().isEmpty());
}

TEST(AboutViewTest, ShowsVersionRightsAndTheNDINotice)
{
    AboutKVXView view;
    view.show();
    const auto *version = view.findChild<QLabel *>(QStringLiteral("aboutVersion"));
    const auto *rights = view.findChild<QLabel *>(QStringLiteral("aboutRights"));
    const auto *trademark = view.findChild<QLabel *>(QStringLiteral("aboutNDITrademark"));
    const auto *logo = view.findChild<QLabel *>(QStringLiteral("aboutLogo"));
    ASSERT_TRUE(version && rights && trademark && logo);
    EXPECT_EQ(version->text(), QStringLiteral("Version ") + QString::fromLatin1(versionString()));
    const QStringList parts = rights->text().split(QStringLiteral(" · "));
    ASSERT_EQ(parts.size(), 3);
    // The first of the three parts follows the clock, so the expected year is computed at run
    // time.
    EXPECT_EQ(parts[0], QString::number(QDate::currentDate().year()));
    EXPECT_EQ(trademark->text(), QStringLiteral("NDI® est une marque déposée de Vizrt NDI AB"));
    EXPECT_FALSE(logo->pixmap().isNull());
    EXPECT_EQ(view.width(), 380);
}

TEST(AboutViewTest, LicenseSheetShowsTheLegalTextAndReturnClosesIt)
{
    AboutKVXView view;
    view.show();
    EXPECT_EQ(view.licenseSheet(), nullptr);
    auto *button = view.findChild<QPushButton *>(QStringLiteral("aboutLicenseButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Licence et mentions légales"));
    QTest::mouseClick(button, Qt::LeftButton);

    // QPointer turns null if closing the sheet deletes it, which keeps the checks after the key
    // press from touching a dead object.
    QPointer<QDialog> sheet = view.licenseSheet();
    ASSERT_FALSE(sheet.isNull());
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->size(), QSize(520, 480));
    const auto *text = sheet->findChild<QPlainTextEdit *>(QStringLiteral("licenseText"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->toPlainText(), legalNoticeText());
    EXPECT_TRUE(text->isReadOnly());

    QTest::keyClick(sheet.data(), Qt::Key_Return);
    // Delivers a pending deleteLater now, without returning to the event loop. The sheet may then
    // be gone or merely hidden; in both cases the view must no longer report it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(sheet.isNull() || !sheet->isVisible());
    EXPECT_EQ(view.licenseSheet(), nullptr);
}

} // namespace
} // namespace scenovo
