/*
 * Builds one fixed tree of panels and labels in the constructor and then only refreshes it. Texts
 * and the visibility of two parts go through setContent. Colours take a separate path,
 * applyColors, which reads the palette, the stored badge colour and the colour store; it runs at
 * the end of construction, on colorsChanged, on a palette change, and when setContent receives a
 * different badge colour. Both methods use the child pointers without null checks, so every make
 * function has to run before either of them.
 */
#include "live/LiveArtistColumn.h"

#include "live/ClockCountdownView.h"
#include "live/LineLimitedLabel.h"
#include "live/RoundedPanel.h"
#include "live/TimeRangeRow.h"
#include "model/ColorText.h"
#include "ui/InPlaceText.h"
#include "ui/KVXPalette.h"
#include "ui/ShowColorsStore.h"
#include "ui/ShrinkingLabel.h"
#include "ui/TextStyles.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace scenovo {

namespace {

constexpr int kTitle3Size = 20;
constexpr int kCaptionSize = 12;

ShrinkingLabel *makeName(int size, QWidget *parent, const char *name)
{
    auto *label = new ShrinkingLabel(systemFont(size, QFont::Black), 0.4, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

} // namespace

LiveArtistColumn::LiveArtistColumn(ShowColorsStore *colors, QWidget *parent)
    : QWidget(parent)
    , m_colors(colors)
{
    setObjectName(QStringLiteral("liveArtistColumn"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    // The order of these calls is the order from top to bottom. Each call also fills the member
    // pointers that applyColors uses below.
    layout->addWidget(makeClockPanel());
    layout->addWidget(makeMainCard());
    layout->addWidget(makeTechnicalPanel());
    m_notes = new LineLimitedLabel(kNotesLines, this);
    m_notes->setObjectName(QStringLiteral("liveNotes"));
    m_notes->setFont(systemFont(kTitle3Size));
    layout->addWidget(m_notes);

    // The store may be null: nothing is connected then, and applyColors passes empty hex texts
    // instead.
    if (m_colors)
        connect(m_colors, &ShowColorsStore::colorsChanged, this, &LiveArtistColumn::applyColors);
    applyColors();
}

QWidget *LiveArtistColumn::makeClockPanel()
{
    auto *panel = new RoundedPanel(20, 0.72, this);
    panel->setObjectName(QStringLiteral("liveClockPanel"));
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 16, 0, 16);
    layout->setSpacing(4);
    m_clock = plainLabel(systemFont(46, QFont::Bold), panel, "liveClock");
    layout->addWidget(m_clock);
    m_date = plainLabel(systemFont(15), panel, "liveDate");
    layout->addWidget(m_date);
    return panel;
}

QWidget *LiveArtistColumn::makeMainCard()
{
    m_mainCard = new RoundedPanel(28, 0.72, this);
    m_mainCard->setObjectName(QStringLiteral("liveMainCard"));
    auto *layout = new QVBoxLayout(m_mainCard);
    layout->setContentsMargins(42, 28, 42, 28);
    layout->setSpacing(14);
    m_badge = plainLabel(systemFont(18, QFont::Black), m_mainCard, "liveBadge");
    layout->addWidget(m_badge);
    m_name = makeName(64, m_mainCard, "liveArtistName");
    layout->addWidget(m_name);
    m_times = new TimeRangeRow(m_mainCard);
    m_times->setObjectName(QStringLiteral("liveTimes"));
    layout->addWidget(m_times);

    // The following artist's widgets share this parent, so setContent hides them with one call and
    // the card's layout closes the gap.
    m_following = new QWidget(m_mainCard);
    m_following->setObjectName(QStringLiteral("liveFollowing"));
    auto *following = new QVBoxLayout(m_following);
    following->setContentsMargins(0, 0, 0, 0);
    following->setSpacing(14);
    m_divider = new QWidget(m_following);
    m_divider->setFixedHeight(1);
    // The line is simply this widget's background, filled with the Window colour that applyColors
    // puts in its palette.
    m_divider->setAutoFillBackground(true);
    auto *dividerHolder = new QVBoxLayout;
    // With the spacing of 14 on either side, these 2 pixels leave 16 above and below the line.
    dividerHolder->setContentsMargins(0, 2, 0, 2);
    dividerHolder->addWidget(m_divider);
    following->addLayout(dividerHolder);
    m_followingCaption = plainLabel(systemFont(13, QFont::Bold), m_following, "liveFollowingCaption");
    m_followingCaption->setText(tr("PROCHAIN ARTISTE"));
    following->addWidget(m_followingCaption);
    m_followingName = makeName(40, m_following, "liveFollowingName");
    following->addWidget(m_followingName);
    m_followingTimes = new TimeRangeRow(m_following);
    m_followingTimes->setObjectName(QStringLiteral("liveFollowingTimes"));
    following->addWidget(m_followingTimes);
    layout->addWidget(m_following);
    return m_mainCard;
}

// The row must already have its layout, since the tile is added to it here; tiles stand in the
// order of the calls. The returned value label is what setContent fills.
ShrinkingLabel *LiveArtistColumn::makeTile(const QString &title, QWidget *row, const char *name)
{
    auto *tile = new RoundedPanel(13, 0.94, row);
    auto *layout = new QVBoxLayout(tile);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(7);
    QLabel *caption = plainLabel(systemFont(kCaptionSize, QFont::Bold), tile, "liveTileTitle");
    caption->setText(title);
    caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The caption is not returned, so this list is how applyColors reaches it.
    m_tileTitles.append(caption);
    layout->addWidget(caption);
    auto *value = new ShrinkingLabel(systemFont(kTitle3Size, QFont::DemiBold), 0.65, tile);
    value->setObjectName(QString::fromLatin1(name));
    value->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(value);
    row->layout()->addWidget(tile);
    return value;
}

QWidget *LiveArtistColumn::makeTechnicalPanel()
{
    auto *panel = new RoundedPanel(20, 0.5, this);
    panel->setObjectName(QStringLiteral("liveTechnicalPanel"));
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->setSpacing(14);
    m_technicalCaption = plainLabel(systemFont(14, QFont::Bold), panel, "liveTechnicalCaption");
    m_technicalCaption->setText(tr("INFOS TECHNIQUES VIDÉOS"));
    layout->addWidget(m_technicalCaption);
    auto *row = new QWidget(panel);
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(14);
    m_mediaServer = makeTile(tr("MEDIA SERVER"), row, "liveMediaServer");
    m_signal = makeTile(tr("SIGNAL"), row, "liveSignal");
    m_input = makeTile(tr("INPUT / BACKUP"), row, "liveInput");
    layout->addWidget(row);
    return panel;
}

void LiveArtistColumn::setContent(const QDateTime &now, const QString &badgeText, const QColor &badgeColor,
    const Artist &displayed, const std::optional<Artist> &next)
{
    setLabelText(m_clock, ClockCountdownView::clockText(now));
    setLabelText(m_date, ClockCountdownView::frenchDateText(now));

    setLabelText(m_badge, badgeText);
    // Recolouring touches the whole column, so it waits for a real change. The stored colour
    // starts invalid: a first call with an invalid one keeps the colours set by the constructor.
    if (badgeColor != m_badgeColor) {
        m_badgeColor = badgeColor;
        applyColors();
    }
    m_name->setShrinkingText(displayed.name);
    m_times->setTimes(displayed.showStart, displayed.showEnd);

    // The section is left out when there is no next artist or when the next one is already on the
    // card, as happens when the card shows the upcoming artist. Its old texts stay in place while
    // hidden and are rewritten before it shows again.
    const bool following = next && next->id != displayed.id;
    if (following) {
        m_followingName->setShrinkingText(next->name);
        m_followingTimes->setTimes(next->showStart, next->showEnd);
    }
    // isVisibleTo asks whether the section would show if the column did. With isVisible, a section
    // in a window not yet shown would already count as hidden, the call to hide it would be
    // skipped, and it would appear with the window.
    if (m_following->isVisibleTo(this) != following)
        m_following->setVisible(following);

    m_mediaServer->setShrinkingText(displayed.mediaServer);
    m_signal->setShrinkingText(displayed.resolution + QStringLiteral(" · ") + displayed.frameRate);
    m_input->setShrinkingText(displayed.primaryInput + QStringLiteral(" / ") + displayed.backupInput);

    m_notes->setText(displayed.notes);
    // Equality means the label is in the wrong state: visible with empty notes (true == true)
    // hides it, hidden with some notes (false == false) shows it. Hiding also frees its spacing in
    // the layout.
    if (m_notes->isVisibleTo(this) == displayed.notes.isEmpty())
        m_notes->setVisible(!displayed.notes.isEmpty());
}

// The text and divider colours are worked out from the palette and then set on the children as
// fixed values, so they have to be worked out again when it changes.
void LiveArtistColumn::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        applyColors();
}

void LiveArtistColumn::applyColors()
{
    const QColor primary = primaryTextColor(this);
    const QColor secondary = secondaryTextColor(this);
    setTextColor(m_clock, primary);
    setTextColor(m_date, secondary);
    setTextColor(m_badge, m_badgeColor.isValid() ? m_badgeColor : primary);
    // The outline is the badge colour at 26% opacity. An invalid badge colour passes through as it
    // is and removes the outline.
    QColor outline = m_badgeColor;
    if (outline.isValid())
        outline.setAlphaF(0.26f);
    m_mainCard->setOutline(outline);
    setTextColor(m_followingCaption, secondary);
    setTextColor(m_technicalCaption, secondary);
    for (QLabel *title : std::as_const(m_tileTitles))
        setTextColor(title, KVXPalette::accentCyan());
    setTextColor(m_notes, secondary);

    // Starting from the current palette keeps the divider's other roles; only the background
    // changes.
    QPalette dividerPalette = m_divider->palette();
    dividerPalette.setColor(QPalette::Window, KVXPalette::separatorLine(this));
    m_divider->setPalette(dividerPalette);

    // The pointer clears itself if the store is destroyed, so it is tested at every use. Both time
    // rows get the same pair.
    const QColor start = colorFromHex(m_colors ? m_colors->startHex() : QString());
    const QColor end = colorFromHex(m_colors ? m_colors->endHex() : QString());
    m_times->setColors(start, end);
    m_followingTimes->setColors(start, end);
}

} // namespace scenovo
