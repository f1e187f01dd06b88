#pragma once

#include "model/Artist.h"

#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;
class QStackedWidget;

namespace scenovo {

class ShowColorsStore;
class ShrinkingLabel;

// The clock with the French date, then the next show with its start, end and
// the time left, or a message when there is none. Its host hands it the time
// of each refresh; nothing is worked out between two refreshes.
class ClockCountdownView : public QWidget
{
    Q_OBJECT
public:
    explicit ClockCountdownView(ShowColorsStore *colors, QWidget *parent = nullptr);

    void setNextArtist(const std::optional<Artist> &artist);
    void setShowClock(bool show);
    void setHasAnyArtists(bool hasAny);
    // Rebuilds every text from `now` and the fields above.
    void refresh(const QDateTime &now);

    std::optional<Artist> nextArtist() const { return m_nextArtist; }
    bool showClock() const { return m_showClock; }
    bool hasAnyArtists() const { return m_hasAnyArtists; }

    // The clock in the user's locale: hours, minutes and seconds.
    static QString clockText(const QDateTime &now);
    // "samedi 20 juillet 2024".
    static QString frenchDateText(const QDateTime &now);

protected:
    void changeEvent(QEvent *event) override;

private:
    void applyColors();
    void applyContent();

    QPointer<ShowColorsStore> m_colors;
    std::optional<Artist> m_nextArtist;
    bool m_showClock = true;
    bool m_hasAnyArtists = false;
    QDateTime m_now;

    ShrinkingLabel *m_clock = nullptr;
    QLabel *m_date = nullptr;
    QStackedWidget *m_lower = nullptr;
    QWidget *m_nextShowBlock = nullptr;
    ShrinkingLabel *m_title = nullptr;
    QLabel *m_startValue = nullptr;
    QLabel *m_endValue = nullptr;
    QLabel *m_countdownValue = nullptr;
    QList<QLabel *> m_captions;
    QLabel *m_arrow = nullptr;
    QWidget *m_divider = nullptr;
    QLabel *m_noShowMessage = nullptr;
    QWidget *m_noPlanningMessage = nullptr;
    QLabel *m_noPlanningTitle = nullptr;
    QLabel *m_noPlanningHint = nullptr;
};

} // namespace scenovo
