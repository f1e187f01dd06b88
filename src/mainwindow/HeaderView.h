#pragma once

#include "model/Artist.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QMessageBox;

namespace scenovo {

class ClockCountdownView;
class FestivalStore;
class LogoDropZone;
class ShowColorsStore;

// The band at the top of the main window: the festival and operator logos
// with their drop zones, the clock and countdown, and the LIVE button.
class HeaderView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kDefaultLogoWidth = 210;
    static constexpr int kDefaultLogoHeight = 96;

    HeaderView(FestivalStore *store, ShowColorsStore *colors, std::function<void()> openBroadcast,
        int logoWidth = kDefaultLogoWidth, int logoHeight = kDefaultLogoHeight, QWidget *parent = nullptr);

    void setNextArtist(const std::optional<Artist> &artist);
    // One refresh: the store is read again and the clock shows `now`.
    void refresh(const QDateTime &now);

    // The message of the last failed drop, shown in the alert until it is dismissed.
    std::optional<QString> logoImportError() const { return m_logoImportError; }

    LogoDropZone *festivalLogoZone() const { return m_festivalZone; }
    LogoDropZone *operatorLogoZone() const { return m_operatorZone; }
    ClockCountdownView *clock() const { return m_clock; }
    QAbstractButton *liveButton() const { return m_liveButton; }

    // The drop imports, also run by the zones' drops.
    void importDroppedFestivalLogo(const QString &path);
    void importDroppedOperatorLogo(const QString &path);

private:
    enum class Zone { Festival, Operator };

    void importDroppedLogo(Zone zone, const QString &path);
    void showLogoImportError(const QString &message);
    void refreshLogos();

    QPointer<FestivalStore> m_store;
    std::function<void()> m_openBroadcast;
    std::optional<QString> m_logoImportError;

    LogoDropZone *m_festivalZone = nullptr;
    LogoDropZone *m_operatorZone = nullptr;
    ClockCountdownView *m_clock = nullptr;
    QAbstractButton *m_liveButton = nullptr;
    QPointer<QMessageBox> m_alert;
};

} // namespace scenovo
