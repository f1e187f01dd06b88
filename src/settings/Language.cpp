/*
 * Stores the chosen interface language, applies it at startup and restarts the program so that a
 * new choice takes effect. The choice travels through the settings: applyLanguageOverride() writes
 * it, and the next process reads it back with preferredLanguage() before installing translators.
 * The relaunch takes its start and quit steps as functions, with a default pair that uses QProcess
 * and the application's quit.
 */
#include "settings/Language.h"

#include "platform/Diagnostics.h"
#include "platform/Settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QProcess>
#include <QTimer>
#include <QTranslator>

namespace scenovo {

namespace {

// QLocale turns a code it does not recognise into the C locale, so C here means "not a language".
bool namesLanguage(const QString &code)
{
    if (code.trimmed().isEmpty())
        return false;
    const QLocale locale(code);
    return locale.language() != QLocale::C && locale.language() != QLocale::AnyLanguage;
}

// The application is the parent and frees an installed table; one that fails to load or install is
// deleted at once rather than kept until exit.
QTranslator *loadTranslator(const QLocale &locale, const QString &name, const QString &folder)
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(locale, name, QStringLiteral("_"), folder) && QCoreApplication::installTranslator(translator))
        return translator;
    delete translator;
    return nullptr;
}

} // namespace

const QList<LanguageOption> &languageOptions()
{
    // The first code must stay equal to kDefaultLanguageOverride, or picking it would be stored as
    // a language. The names bypass tr() and read the same under every table.
    static const QList<LanguageOption> options {
        {QStringLiteral("system"), QStringLiteral("🌐"), QStringLiteral("Système")},
        {QStringLiteral("fr"), QStringLiteral("🇫🇷"), QStringLiteral("Français")},
        {QStringLiteral("en"), QStringLiteral("🇬🇧"), QStringLiteral("English")},
        {QStringLiteral("es"), QStringLiteral("🇪🇸"), QStringLiteral("Español")},
        {QStringLiteral("de"), QStringLiteral("🇩🇪"), QStringLiteral("Deutsch")},
    };
    return options;
}

void applyLanguageOverride(Settings &settings, const QString &code)
{
    const QString key = QString::fromLatin1(kAppleLanguagesKey);
    // The system choice is expressed by the absence of the key, not by a stored value.
    if (code == QLatin1String(kDefaultLanguageOverride))
        settings.remove(key);
    else
        settings.setValue(key, QStringList {code});
    settings.sync();
}

QString preferredLanguage(const Settings &settings)
{
    const QStringList languages = settings.value(QString::fromLatin1(kAppleLanguagesKey)).toStringList();
    for (const QString &language : languages) {
        if (namesLanguage(language))
            return language.trimmed();
    }
    return {};
}

QStringList translationFolders()
{
    return {QStringLiteral(":/i18n"),
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"))};
}

StartupLanguage applyLanguageAtStartup(const Settings &settings, const QStringList &folders)
{
    StartupLanguage result;
    result.language = preferredLanguage(settings);
    QLocale locale;
    if (!result.language.isEmpty()) {
        locale = QLocale(result.language);
        QLocale::setDefault(locale);
    }
    // The default locale is set even without an application object, but translators need one as
    // parent and as the place to install them.
    if (!QCoreApplication::instance())
        return result;
    for (const QString &folder : folders) {
        // The first folder with a usable table ends the search, so a table in the resources wins
        // over one beside the executable.
        if (QTranslator *translator = loadTranslator(locale, QStringLiteral("scenovo"), folder)) {
            result.translators.append(translator);
            break;
        }
    }
    // Qt's own tables translate the standard dialogs' buttons; only worth it
    // when our texts are translated too, else the dialogs would mix languages.
    if (!result.translators.isEmpty()) {
        if (QTranslator *translator
            = loadTranslator(locale, QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            result.translators.append(translator);
    }
    return result;
}

StartupLanguage applyLanguageAtStartup(const Settings &settings)
{
    return applyLanguageAtStartup(settings, translationFolders());
}

void relaunchApplication(const ProcessStarter &start, const std::function<void()> &terminate)
{
    const QString program = QCoreApplication::applicationFilePath();
    // The first argument is the program's own name, which is passed separately.
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (!start(program, arguments))
        logDiagnostic(QStringLiteral("relaunch of %1 failed").arg(program));
    // A zero timer fires once control is back in the event loop, so the caller finishes its work
    // before the application ends.
    QTimer::singleShot(0, QCoreApplication::instance(), terminate);
}

void relaunchApplication()
{
    relaunchApplication([](const QString &program,
                            const QStringList &arguments) { return QProcess::startDetached(program, arguments); },
        [] { QCoreApplication::quit(); });
}

} // namespace scenovo
