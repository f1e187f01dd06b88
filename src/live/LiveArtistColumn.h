#pragma once

#include "model/Artist.h"

#include <QColor>
#include <QDateTime>
#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;

namespace scenovo {

class LineLimitedLabel;
class RoundedPanel;
class ShowColorsStore;
class ShrinkingLabel;
class TimeRangeRow;

// The LIVE window's column, made to be read from a distance: the clock, the
// card of the displayed artist with its badge and the following artist, the
// technical summary and the notes. Each refresh sets texts, colours and
// visibility of the same widgets.
class LiveArtistColumn : public QWidget
{
    Q_OBJECT
public:
    explicit LiveArtistColumn(ShowColorsStore *colors, QWidget *parent = nullptr);

    void setContent(const QDateTime &now, const QString &badgeText, const QColor &badgeColor, const Artist &displayed,
        const std::optional<Artist> &next);

    QLabel *clock() const { return m_clock; }
    QLabel *date() const { return m_date; }
    RoundedPanel *mainCard() const { return m_mainCard; }
    QLabel *badge() const { return m_badge; }
    ShrinkingLabel *name() const { return m_name; }
    TimeRangeRow *times() const { return m_times; }
    // The divider, caption, name and times of the following artist.
    QWidget *followingSection() const { return m_following; }
    ShrinkingLabel *followingName() const { return m_followingName; }
    TimeRangeRow *followingTimes() const { return m_followingTimes; }
    ShrinkingLabel *mediaServerValue() const { return m_mediaServer; }
    ShrinkingLabel *signalValue() const { return m_signal; }
    ShrinkingLabel *inputValue() const { return m_input; }
    LineLimitedLabel *notes() const { return m_notes; }

    static constexpr int kNotesLines = 3;

protected:
    void changeEvent(QEvent *event) override;

private:
    QWidget *makeClockPanel();
    QWidget *makeMainCard();
    QWidget *makeTechnicalPanel();
    ShrinkingLabel *makeTile(const QString &title, QWidget *row, const char *name);
    void applyColors();

    QPointer<ShowColorsStore> m_colors;
    QColor m_badgeColor;

    QLabel *m_clock = nullptr;
    QLabel *m_date = nullptr;
    RoundedPanel *m_mainCard = nullptr;
    QLabel *m_badge = nullptr;
    ShrinkingLabel *m_name = nullptr;
    TimeRangeRow *m_times = nullptr;
    QWidget *m_following = nullptr;
    QWidget *m_divider = nullptr;
    QLabel *m_followingCaption = nullptr;
    ShrinkingLabel *m_followingName = nullptr;
    TimeRangeRow *m_followingTimes = nullptr;
    QLabel *m_technicalCaption = nullptr;
    QList<QLabel *> m_tileTitles;
    ShrinkingLabel *m_mediaServer = nullptr;
    ShrinkingLabel *m_signal = nullptr;
    ShrinkingLabel *m_input = nullptr;
    LineLimitedLabel *m_notes = nullptr;
};

} // namespace scenovo
