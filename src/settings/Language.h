#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QTranslator;

namespace scenovo {

class Settings;

inline constexpr char kLanguageOverrideKey[] = "kvxLanguageOverride";
inline constexpr char kDefaultLanguageOverride[] = "system";
// The key the other platform keeps its per-application language list in; kept
// under the same name so the settings files stay alike.
inline constexpr char kAppleLanguagesKey[] = "AppleLanguages";

struct LanguageOption
{
    QString code;
    QString flag;
    QString name;
};

// The rows of the language picker, "system" first.
const QList<LanguageOption> &languageOptions();

// "system" removes the language list, any other code makes it that one code;
// either way the settings reach the disk before this returns, since a relaunch
// follows.
void applyLanguageOverride(Settings &settings, const QString &code);

// The language the stored list asks for, if any: its first entry that names a
// language.
QString preferredLanguage(const Settings &settings);

struct StartupLanguage
{
    // Empty: no language was chosen, the system's applies.
    QString language;
    // Installed on the application, which owns them.
    QList<QTranslator *> translators;
};

// Called once at start, before any window is built: makes the chosen
// language the default locale and installs the translation tables found for
// it, ours ("scenovo_<language>.qm") in `folders` and Qt's own in its
// translations folder. Without a table the French texts stay.
StartupLanguage applyLanguageAtStartup(const Settings &settings, const QStringList &folders);
// The folders the application's tables are looked for in: its resources,
// then "translations" beside the executable.
QStringList translationFolders();
StartupLanguage applyLanguageAtStartup(const Settings &settings);

using ProcessStarter = std::function<bool(const QString &program, const QStringList &arguments)>;

// Starts the same executable again with the same arguments, then ends this
// instance from the event loop. The start's outcome is not examined: the
// language is already stored, so a failed start still ends the instance and
// the choice applies at the next manual start.
void relaunchApplication(const ProcessStarter &start, const std::function<void()> &terminate);
void relaunchApplication();

} // namespace scenovo
