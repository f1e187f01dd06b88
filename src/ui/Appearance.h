#pragma once

#include <QObject>
#include <QPalette>
#include <QString>

class QWidget;

namespace scenovo {

class Settings;

inline constexpr char kAppearanceKey[] = "kvxAppearance";
inline constexpr char kLiveAppearanceKey[] = "kvxLiveAppearance";
inline constexpr char kDefaultAppearance[] = "dark";
inline constexpr char kDefaultLiveAppearance[] = "app";

// The scheme a window asks for; System follows the desktop's palette.
enum class ColorScheme { System, Light, Dark };

// Exactly "light" or "dark" force that scheme; any other text follows the system.
ColorScheme colorSchemeForAppearance(const QString &appearance);
// Exactly "light" or "dark" force that scheme; any other text takes the app's.
ColorScheme colorSchemeForLiveAppearance(const QString &liveAppearance, const QString &appearance);

// The schemes the current settings ask for ("dark" and "app" when absent).
ColorScheme appColorScheme(const Settings &settings);
ColorScheme liveColorScheme(const Settings &settings);

QPalette darkPalette();
QPalette lightPalette();

// Gives a top-level window the palette of a scheme. System clears the window's
// own palette, so it inherits the application's (the desktop's) again.
void applyColorScheme(QWidget *window, ColorScheme scheme);

// Makes every dialog (alerts, file and colour pickers, progress) take the
// colours of the window that opened it when it is shown, as its other
// widgets do: Qt does not pass a palette on to a child that is a window of
// its own. Installed once on the application.
class DialogAppearanceFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace scenovo
