/*
 * Checks how the stored interface language takes effect at startup and how the program is
 * relaunched. A test stores a language, calls applyLanguageAtStartup with the folders to search
 * for translation tables, and looks at the reported language, the default locale and the
 * translated texts. Locale and translators are shared by the whole process, so the fixture undoes
 * both after each test. The relaunch test replaces starting and ending the program with callbacks
 * and needs the event loop to run.
 */
#include "settings/Language.h"

#include "platform/Settings.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <QTranslator>

#include <gtest/gtest.h>

namespace scenovo {
namespace {

class LanguageTest : public ::testing::Test
{
protected:
    // The members are built before this body runs, so originalLocale already holds the default
    // locale from before the test. Clearing keeps a language stored earlier from leaking in.
    LanguageTest() { test::clearSettings(); }

    ~LanguageTest() override
    {
        // std::as_const keeps the loop from detaching the shared list.
        for (QTranslator *translator : std::as_const(installed)) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
        QLocale::setDefault(originalLocale);
    }

    // Takes over the translators, which the fixture later removes and deletes. Call it right after
    // applyLanguageAtStartup, before an ASSERT can leave the test.
    void keep(const StartupLanguage &startup) { installed += startup.translators; }

    // A table translating one text of the General tab, built with Qt's own tool.
    static bool writeGermanTable(const QString &folder)
    {
        // Returns false when the tool is absent, the source cannot be written or the run fails;
        // the callers then skip their test.
        const QString lrelease = QLibraryInfo::path(QLibraryInfo::BinariesPath) + QStringLiteral("/lrelease");
        if (!QFileInfo(lrelease).isExecutable())
            return false;
        const QString source = folder + QStringLiteral("/scenovo_de.ts");
        QFile ts(source);
        if (!ts.open(QIODevice::WriteOnly))
            return false;
        // The context name and source text must equal the arguments of QCoreApplication::translate
        // in the tests, or the lookup falls back to the source text.
        ts.write(R"(<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context><name>scenovo::SettingsGeneralTab</name>
<message><source>LANGUE</source><translation>SPRACHE</translation></message>
</context>
</TS>
)");
        // Closing flushes the buffered text to disk before the other process reads it.
        ts.close();
        QProcess tool;
        tool.start(lrelease,
            {QStringLiteral("-silent"), source, QStringLiteral("-qm"), folder + QStringLiteral("/scenovo_de.qm")});
        // waitForFinished also returns false when the tool did not start, and the exit code is
        // then not consulted.
        return tool.waitForFinished(30000) && tool.exitCode() == 0;
    }

    Settings settings;
    QLocale originalLocale;
    QList<QTranslator *> installed;
};

TEST_F(LanguageTest, StoredLanguageBecomesTheDefaultLocale)
{
    struct Case
    {
        QVariant stored; // invalid: no key
        QString language;
    };
    const Case cases[] {
        {QVariant(), QString()},
        {QStringList {QStringLiteral("de")}, QStringLiteral("de")},
        {QStringList {QStringLiteral("es"), QStringLiteral("en")}, QStringLiteral("es")},
        {QStringList {QStringLiteral("???"), QStringLiteral("en")}, QStringLiteral("en")},
        {QStringList {QString()}, QString()},
    };
    const QString key = QString::fromLatin1(kAppleLanguagesKey);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored.toStringList().join(QLatin1Char(',')).toStdString());
        // Without this reset the last row, which expects an untouched locale, would still see "en"
        // from the row before it.
        QLocale::setDefault(originalLocale);
        if (c.stored.isValid())
            settings.setValue(key, c.stored);
        else
            settings.remove(key);
        // With no folder to search, no table can load, so the language is reported without
        // translators.
        const StartupLanguage startup = applyLanguageAtStartup(settings, {});
        keep(startup);
        EXPECT_EQ(startup.language, c.language);
        EXPECT_TRUE(startup.translators.isEmpty());
        if (c.language.isEmpty())
            EXPECT_EQ(QLocale(), originalLocale);
        else
            EXPECT_EQ(QLocale().language(), QLocale(c.language).language());
    }
}

TEST_F(LanguageTest, LoadsTheTableOfTheStoredLanguageWhenOneExists)
{
    QTemporaryDir empty;
    QTemporaryDir tables;
    if (!writeGermanTable(tables.path()))
        GTEST_SKIP() << "lrelease is not installed";
    // Stores the choice in the settings, where applyLanguageAtStartup finds it; the order of the
    // two calls matters.
    applyLanguageOverride(settings, QStringLiteral("de"));

    // The first folder holding a table wins; a folder without one is passed over.
    const StartupLanguage startup = applyLanguageAtStartup(settings, {empty.path(), tables.path()});
    keep(startup);
    ASSERT_FALSE(startup.translators.isEmpty());
    EXPECT_EQ(QCoreApplication::translate("scenovo::SettingsGeneralTab", "LANGUE"), QStringLiteral("SPRACHE"));
    // Texts the table lacks stay French.
    EXPECT_EQ(QCoreApplication::translate("scenovo::SettingsGeneralTab", "Annuler"), QStringLiteral("Annuler"));
}

TEST_F(LanguageTest, NoTableKeepsTheFrenchTexts)
{
    QTemporaryDir tables;
    if (!writeGermanTable(tables.path()))
        GTEST_SKIP() << "lrelease is not installed";
    // The folder holds a German table alone. The Spanish choice is still reported, but the source
    // texts, which are French, stay in place.
    applyLanguageOverride(settings, QStringLiteral("es"));
    const StartupLanguage startup = applyLanguageAtStartup(settings, {tables.path()});
    keep(startup);
    EXPECT_EQ(startup.language, QStringLiteral("es"));
    EXPECT_TRUE(startup.translators.isEmpty());
    EXPECT_EQ(QCoreApplication::translate("scenovo::SettingsGeneralTab", "LANGUE"), QStringLiteral("LANGUE"));
}

TEST_F(LanguageTest, RelaunchStartsTheSameProgramAndEndsEvenWhenTheStartFails)
{
    // The start callback reports success, then failure; termination must follow exactly once in
    // both cases.
    for (const bool started : {true, false}) {
        SCOPED_TRACE(started);
        QString program;
        QStringList arguments;
        int terminations = 0;
        relaunchApplication(
            [&](const QString &p, const QStringList &a) {
                program = p;
                arguments = a;
                return started;
            },
            [&] { ++terminations; });
        EXPECT_EQ(program, QCoreApplication::applicationFilePath());
        // The first argument is the program itself, which is passed separately, so it must not be
        // repeated in the list.
        EXPECT_EQ(arguments, QCoreApplication::arguments().mid(1));
        // The end comes from the event loop, after the request.
        EXPECT_EQ(terminations, 0);
        // Has to run inside this iteration, because the pending callback refers to the local
        // counter.
        QCoreApplication::processEvents();
        EXPECT_EQ(terminations, 1);
    }
}

} // namespace
} // namespace scenovo
