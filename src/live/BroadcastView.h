#pragma once

#include "live/DisplayTargets.h"
#include "model/Artist.h"
#include "model/FestivalProfile.h"
#include "platform/Clock.h"
#include "ui/AppStores.h"

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QMenu;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace scenovo {

class LiveArtistColumn;
class LiveLogoView;
class SecondTicker;

inline constexpr char kLiveWindowTitle[] = "LIVE — ON AIR";
inline constexpr char kNewFestivalName[] = "NOUVEAU FESTIVAL";

struct LiveBadge
{
    QString text;
    QColor color;
};

// "LIVE ON STAGE" in red while a show runs, else "NEXT" in blue.
LiveBadge liveBadge(const std::optional<Artist> &current);

// A name worth showing: not empty and not the name of a fresh festival.
bool hasCustomFestivalName(const FestivalProfile &profile);

// The LIVE window's content: the festival's identity and the window controls
// on top, then the artist on stage (or the next one) with the following
// artist, or a message when there is none, over a background tinted by the
// badge. It follows the clock at the start of every second, and the stores
// at once, by setting texts, colours and visibility in place.
class BroadcastView : public QWidget
{
    Q_OBJECT
public:
    explicit BroadcastView(const AppStores &stores, QWidget *parent = nullptr, WallClock clock = systemWallClock());
    ~BroadcastView() override;

    void refresh(const QDateTime &now);

    // Places the return monitor over the whole content, above everything;
    // the monitor owns its own geometry inside. Takes ownership.
    void setReturnMonitor(QWidget *monitor);
    QWidget *returnMonitor() const { return m_returnMonitor; }
    // The header's place for the output and input indicators and the link.
    QWidget *indicatorArea() const { return m_indicatorArea; }
    // The output and input indicators side by side, the link below them, at
    // the right of the header. Takes ownership; a null one is left out.
    void setIndicatorWidgets(QWidget *outputIndicator, QWidget *inputIndicator, QWidget *link);

    // The operator's choice to show the return monitor; every view starts
    // with true and nothing keeps it.
    bool isShowingNDIInputMonitor() const { return m_showingNDIInputMonitor; }
    void setShowingNDIInputMonitor(bool showing);
    // Present only while a source is connected; inverts the choice.
    QToolButton *monitorToggle() const { return m_monitorToggle; }

    void sendToDisplay(qsizetype displayID, bool fullScreen);
    void toggleFullScreen();
    // Fills the screen menu from the screens connected now; runs as it opens.
    void fillScreenMenu();
    // How the deferred return to full screen is run; tests run it by hand.
    void setDeferredCall(DeferredCall defer) { m_defer = std::move(defer); }

    std::optional<Artist> currentArtist() const { return m_current; }
    std::optional<Artist> nextArtist() const { return m_next; }
    LiveBadge badge() const { return m_badge; }

    SecondTicker *ticker() const { return m_ticker; }
    LiveArtistColumn *artistColumn() const { return m_column; }
    // The page shown under the header: the column or one of the two messages.
    QWidget *shownBody() const;
    QWidget *noShowMessage() const { return m_noShow; }
    QWidget *noPlanningMessage() const { return m_noPlanning; }
    LiveLogoView *festivalLogo() const { return m_festivalLogo; }
    QWidget *nameBlock() const { return m_nameBlock; }
    QLabel *festivalName() const { return m_festivalName; }
    QLabel *festivalLocation() const { return m_festivalLocation; }
    LiveLogoView *operatorLogo() const { return m_operatorLogo; }
    QToolButton *screenButton() const { return m_screenButton; }
    QMenu *screenMenu() const { return m_screenMenu; }
    QToolButton *fullScreenButton() const { return m_fullScreenButton; }

    static inline const QString kMonitorShownSymbol = QStringLiteral("▣");
    static inline const QString kMonitorHiddenSymbol = QStringLiteral("▭");

    static constexpr QSize kMinimumSize {1100, 680};
    static constexpr int kPadding = 36;

Q_SIGNALS:
    void showingNDIInputMonitorChanged(bool showing);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QWidget *makeHeader();
    QWidget *makeUnavailable(const QString &symbol, const QString &title, const QString &description);
    void refreshNow();
    void refreshIdentity(const FestivalProfile &profile);
    void attachToWindow();
    void applyMinimumSize();
    void screenRemoved(QScreen *screen);
    void placeOverlays();
    void applyColors();
    QWidget *hostWindow() const;
    void refreshMonitorToggle();

    AppStores m_stores;
    SecondTicker *m_ticker = nullptr;
    DeferredCall m_defer = timerDeferredCall();
    QPointer<QWidget> m_window;

    std::optional<Artist> m_current;
    std::optional<Artist> m_next;
    LiveBadge m_badge;

    QWidget *m_identity = nullptr;
    LiveLogoView *m_festivalLogo = nullptr;
    QWidget *m_nameBlock = nullptr;
    QLabel *m_festivalName = nullptr;
    QLabel *m_festivalLocation = nullptr;
    QWidget *m_indicatorArea = nullptr;
    QToolButton *m_monitorToggle = nullptr;
    bool m_showingNDIInputMonitor = true;
    QToolButton *m_screenButton = nullptr;
    QMenu *m_screenMenu = nullptr;
    QToolButton *m_fullScreenButton = nullptr;
    QStackedWidget *m_body = nullptr;
    QWidget *m_columnHolder = nullptr;
    LiveArtistColumn *m_column = nullptr;
    QWidget *m_noShow = nullptr;
    QWidget *m_noPlanning = nullptr;
    QList<QLabel *> m_secondaryLabels;
    LiveLogoView *m_operatorLogo = nullptr;
    QPointer<QWidget> m_returnMonitor;
    // The window background as last painted, and what it was painted for.
    QImage m_background;
    QColor m_backgroundBadge;
    QColor m_backgroundBase;
};

} // namespace scenovo
