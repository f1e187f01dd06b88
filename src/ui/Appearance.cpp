/*
 * Turns the appearance texts kept in Settings into a ColorScheme, and a scheme into the palette a
 * window draws with. applyColorScheme sets that palette on a window and on the dialogs already
 * under it, while DialogAppearanceFilter covers dialogs as they are shown. Both palettes come from
 * one builder, so they fill the same roles and differ only in their shades.
 */
#include "ui/Appearance.h"

#include "platform/Settings.h"
#include "ui/KVXPalette.h"

#include <QDialog>
#include <QEvent>
#include <QWidget>

namespace scenovo {

ColorScheme colorSchemeForAppearance(const QString &appearance)
{
    if (appearance == QLatin1String("light"))
        return ColorScheme::Light;
    if (appearance == QLatin1String("dark"))
        return ColorScheme::Dark;
    return ColorScheme::System;
}

// The live text wins only when it names a scheme. With live "app" and appearance "dark", neither
// test matches, so the second text decides and the result is Dark; live "light" gives Light
// whatever the app's text is.
ColorScheme colorSchemeForLiveAppearance(const QString &liveAppearance, const QString &appearance)
{
    if (liveAppearance == QLatin1String("light"))
        return ColorScheme::Light;
    if (liveAppearance == QLatin1String("dark"))
        return ColorScheme::Dark;
    return colorSchemeForAppearance(appearance);
}

ColorScheme appColorScheme(const Settings &settings)
{
    return colorSchemeForAppearance(
        settings.stringValue(QString::fromLatin1(kAppearanceKey), QString::fromLatin1(kDefaultAppearance)));
}

ColorScheme liveColorScheme(const Settings &settings)
{
    return colorSchemeForLiveAppearance(
        settings.stringValue(QString::fromLatin1(kLiveAppearanceKey), QString::fromLatin1(kDefaultLiveAppearance)),
        settings.stringValue(QString::fromLatin1(kAppearanceKey), QString::fromLatin1(kDefaultAppearance)));
}

namespace {

// Holds the colours that differ between the two palettes. The designated initialisers below must
// keep this declaration order, and a field left out would be an invalid QColor.
struct Shades
{
    QColor window, windowText, base, alternateBase, button, buttonText, text, placeholder;
    QColor light, midlight, mid, dark, shadow, toolTipBase, toolTipText, disabledText;
};

// setColor without a group writes the active, inactive and disabled groups alike, so the disabled
// overrides have to come after the general ones.
QPalette paletteFrom(const Shades &s)
{
    QPalette p;
    p.setColor(QPalette::Window, s.window);
    p.setColor(QPalette::WindowText, s.windowText);
    p.setColor(QPalette::Base, s.base);
    p.setColor(QPalette::AlternateBase, s.alternateBase);
    p.setColor(QPalette::Button, s.button);
    p.setColor(QPalette::ButtonText, s.buttonText);
    p.setColor(QPalette::Text, s.text);
    p.setColor(QPalette::PlaceholderText, s.placeholder);
    p.setColor(QPalette::BrightText, KVXPalette::accentRed());
    p.setColor(QPalette::Light, s.light);
    p.setColor(QPalette::Midlight, s.midlight);
    p.setColor(QPalette::Mid, s.mid);
    p.setColor(QPalette::Dark, s.dark);
    p.setColor(QPalette::Shadow, s.shadow);
    p.setColor(QPalette::ToolTipBase, s.toolTipBase);
    p.setColor(QPalette::ToolTipText, s.toolTipText);
    p.setColor(QPalette::Highlight, KVXPalette::accentBlue());
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::Link, KVXPalette::accentBlue());
    p.setColor(QPalette::LinkVisited, KVXPalette::accentBlue().darker(120));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, s.disabledText);
    p.setColor(QPalette::Disabled, QPalette::Highlight, s.mid);
    return p;
}

} // namespace

// The base is darker than the window here. The window's lightness, 0x32 / 0xFF or about 0.20, is
// what makes KVXPalette::isDark answer true.
QPalette darkPalette()
{
    return paletteFrom({
        .window = QColor(0x32, 0x32, 0x32),
        .windowText = QColor(0xE8, 0xE8, 0xE8),
        .base = QColor(0x1E, 0x1E, 0x1E),
        .alternateBase = QColor(0x26, 0x26, 0x26),
        .button = QColor(0x3C, 0x3C, 0x3C),
        .buttonText = QColor(0xE8, 0xE8, 0xE8),
        .text = QColor(0xE8, 0xE8, 0xE8),
        .placeholder = QColor(0x8C, 0x8C, 0x8C),
        .light = QColor(0x5A, 0x5A, 0x5A),
        .midlight = QColor(0x48, 0x48, 0x48),
        .mid = QColor(0x4A, 0x4A, 0x4A),
        .dark = QColor(0x1A, 0x1A, 0x1A),
        .shadow = QColor(0x0A, 0x0A, 0x0A),
        .toolTipBase = QColor(0x46, 0x46, 0x46),
        .toolTipText = QColor(0xE8, 0xE8, 0xE8),
        .disabledText = QColor(0x7A, 0x7A, 0x7A),
    });
}

// Here the base is lighter than the window, whose lightness of about 0.93 makes KVXPalette::isDark
// answer false.
QPalette lightPalette()
{
    return paletteFrom({
        .window = QColor(0xEC, 0xEC, 0xEC),
        .windowText = QColor(0x1E, 0x1E, 0x1E),
        .base = QColor(0xFF, 0xFF, 0xFF),
        .alternateBase = QColor(0xF4, 0xF4, 0xF4),
        .button = QColor(0xF8, 0xF8, 0xF8),
        .buttonText = QColor(0x1E, 0x1E, 0x1E),
        .text = QColor(0x1E, 0x1E, 0x1E),
        .placeholder = QColor(0x9A, 0x9A, 0x9A),
        .light = QColor(0xFF, 0xFF, 0xFF),
        .midlight = QColor(0xE3, 0xE3, 0xE3),
        .mid = QColor(0xC6, 0xC6, 0xC6),
        .dark = QColor(0x9E, 0x9E, 0x9E),
        .shadow = QColor(0x6E, 0x6E, 0x6E),
        .toolTipBase = QColor(0xFF, 0xFF, 0xE8),
        .toolTipText = QColor(0x1E, 0x1E, 0x1E),
        .disabledText = QColor(0xA8, 0xA8, 0xA8),
    });
}

void applyColorScheme(QWidget *window, ColorScheme scheme)
{
    switch (scheme) {
    case ColorScheme::Dark:
        window->setPalette(darkPalette());
        break;
    case ColorScheme::Light:
        window->setPalette(lightPalette());
        break;
    case ColorScheme::System:
        window->setPalette(QPalette());
        break;
    }
    // Dialogs that already exist, at any depth, get a copy of the colours. This has to follow the
    // switch, because palette() must already return the new ones.
    for (QDialog *dialog : window->findChildren<QDialog *>())
        dialog->setPalette(window->palette());
}

// Runs before the dialog handles its own show event, so the colours are in place for the first
// paint. The event is only observed: the base class returns false and delivery goes on.
bool DialogAppearanceFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show) {
        auto *dialog = qobject_cast<QDialog *>(watched);
        // The parent may be a widget deep inside, so window() climbs to the top-level one. A
        // dialog without a parent keeps the palette it has.
        if (dialog && dialog->parentWidget())
            dialog->setPalette(dialog->parentWidget()->window()->palette());
    }
    return QObject::eventFilter(watched, event);
}

} // namespace scenovo
