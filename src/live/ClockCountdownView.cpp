/*
 * Shows the time and the French date above a stack of three pages: the next show, no show left, or
 * no planning at all. The constructor builds every label once; afterwards only texts, colours,
 * visibility and the current page change. The setters store a field and draw nothing, so a host
 * sets the artist and the two flags first and then calls refresh, which runs applyContent with the
 * given time. Colours take a separate path: a palette change or the colour store's signal runs
 * applyColors.
 */
#include "live/ClockCountdownView.h"

#include "live/ShowTimeRules.h"
#include "model/ColorText.h"
#include "ui/InPlaceText.h"
#include "ui/ShowColorsStore.h"
#include "ui/ShrinkingLabel.h"
#include "ui/TextStyles.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace scenovo {

namespace {

// A caption over a value, centred, 2 px apart.
QWidget *makeColumn(const QString &caption, QLabel *value, QList<QLabel *> &captions, QWidget *parent)
{
    auto *column = new QWidget(parent);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    QLabel *captionLabel = plainLabel(systemFont(11, QFont::Bold), column, "caption");
    captionLabel->setText(caption);
    // applyColors recolours the captions through this list; one left out would miss every colour
    // change.
    captions.append(captionLabel);
    layout->addWidget(captionLabel);
    // The value labels are made without a parent, so the column becomes their owner here.
    value->setParent(column);
    layout->addWidget(value);
    return column;
}

} // namespace

ClockCountdownView::ClockCountdownView(ShowColorsStore *colors, QWidget *parent)
    : QWidget(parent)
    , m_colors(colors)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(7);
    layout->setAlignment(Qt::AlignTop);

    QFont clockFont = systemFont(74, QFont::Bold);
    m_clock = new ShrinkingLabel(clockFont, 0.75, this);
    m_clock->setObjectName(QStringLiteral("clock"));
    layout->addWidget(m_clock);

    m_date = plainLabel(systemFont(16), this, "date");
    layout->addWidget(m_date);

    // A stacked widget asks for the size of its largest page, so swapping pages does not change
    // the view's size hint.
    m_lower = new QStackedWidget(this);
    layout->addWidget(m_lower);

    // The next-show block.
    m_nextShowBlock = new QWidget(m_lower);
    m_nextShowBlock->setObjectName(QStringLiteral("nextShowBlock"));
    auto *block = new QVBoxLayout(m_nextShowBlock);
    block->setContentsMargins(0, 0, 0, 0);
    block->setSpacing(30);
    m_title = new ShrinkingLabel(systemFont(26, QFont::Bold), 0.7, m_nextShowBlock);
    m_title->setObjectName(QStringLiteral("nextShowTitle"));
    block->addWidget(m_title);

    auto *row = new QHBoxLayout;
    row->setSpacing(18);
    // Equal stretches at both ends keep the row centred, whatever the width of the values.
    row->addStretch(1);
    m_startValue = plainLabel(monospacedFont(32, QFont::DemiBold), nullptr, "startValue");
    row->addWidget(makeColumn(tr("DÉBUT"), m_startValue, m_captions, m_nextShowBlock), 0, Qt::AlignVCenter);
    m_arrow = plainLabel(systemFont(18, QFont::DemiBold), m_nextShowBlock, "arrow");
    m_arrow->setText(QStringLiteral("→"));
    row->addWidget(m_arrow, 0, Qt::AlignVCenter);
    m_endValue = plainLabel(monospacedFont(32, QFont::DemiBold), nullptr, "endValue");
    row->addWidget(makeColumn(tr("FIN"), m_endValue, m_captions, m_nextShowBlock), 0, Qt::AlignVCenter);
    m_divider = new QWidget(m_nextShowBlock);
    m_divider->setObjectName(QStringLiteral("divider"));
    m_divider->setFixedSize(1, 40);
    // A plain QWidget paints no background on its own; auto fill draws it in the palette's Window
    // colour, which applyColors sets.
    m_divider->setAutoFillBackground(true);
    row->addWidget(m_divider, 0, Qt::AlignVCenter);
    m_countdownValue = plainLabel(monospacedFont(32, QFont::Bold), nullptr, "countdownValue");
    row->addWidget(makeColumn(tr("DANS"), m_countdownValue, m_captions, m_nextShowBlock), 0, Qt::AlignVCenter);
    row->addStretch(1);
    block->addLayout(row);
    m_lower->addWidget(m_nextShowBlock);

    // No show left to announce.
    m_noShowMessage = plainLabel(systemFont(17, QFont::Medium), m_lower, "noShowMessage");
    m_noShowMessage->setText(tr("AUCUN SHOW À VENIR AUJOURD’HUI"));
    m_noShowMessage->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_noShowMessage->setContentsMargins(0, 4, 0, 0);
    m_lower->addWidget(m_noShowMessage);

    // No artist at all.
    m_noPlanningMessage = new QWidget(m_lower);
    m_noPlanningMessage->setObjectName(QStringLiteral("noPlanningMessage"));
    auto *noPlanning = new QVBoxLayout(m_noPlanningMessage);
    noPlanning->setContentsMargins(0, 4, 0, 0);
    noPlanning->setSpacing(3);
    noPlanning->setAlignment(Qt::AlignTop);
    m_noPlanningTitle = plainLabel(systemFont(17, QFont::DemiBold), m_noPlanningMessage, "noPlanningTitle");
    m_noPlanningTitle->setText(tr("AUCUN PLANNING POUR LE MOMENT"));
    noPlanning->addWidget(m_noPlanningTitle);
    m_noPlanningHint = plainLabel(systemFont(13), m_noPlanningMessage, "noPlanningHint");
    m_noPlanningHint->setText(tr("Créez un festival puis importez ou ajoutez vos artistes"));
    noPlanning->addWidget(m_noPlanningHint);
    m_lower->addWidget(m_noPlanningMessage);

    if (m_colors)
        connect(m_colors, &ShowColorsStore::colorsChanged, this, &ClockCountdownView::applyColors);
    // Both calls use the labels through their pointers, so they come after everything is built.
    // With no artist and the flag still false, applyContent starts on the no-planning page.
    applyColors();
    applyContent();
}

void ClockCountdownView::setNextArtist(const std::optional<Artist> &artist)
{
    m_nextArtist = artist;
}

void ClockCountdownView::setShowClock(bool show)
{
    m_showClock = show;
}

void ClockCountdownView::setHasAnyArtists(bool hasAny)
{
    m_hasAnyArtists = hasAny;
}

void ClockCountdownView::refresh(const QDateTime &now)
{
    m_now = now;
    applyContent();
}

QString ClockCountdownView::clockText(const QDateTime &now)
{
    // The locale's long time format without its time zone name.
    static const QRegularExpression zone(QStringLiteral("\\s*t+"));
    const QLocale locale;
    QString format = locale.timeFormat(QLocale::LongFormat);
    // The pattern also takes the spaces before the zone: "HH:mm:ss t" becomes "HH:mm:ss". A zone
    // in front would leave a leading space, which trimmed() drops below.
    format.remove(zone);
    return locale.toString(now.toLocalTime().time(), format.trimmed());
}

QString ClockCountdownView::frenchDateText(const QDateTime &now)
{
    // The locale is fixed, so day and month names stay French whatever the user's language is. The
    // date is the local one: 22:30 UTC on 20 July is already 21 July at UTC+2.
    return QLocale(QLocale::French, QLocale::France)
        .toString(now.toLocalTime().date(), QStringLiteral("dddd d MMMM yyyy"));
}

void ClockCountdownView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Colours once set on the children do not follow the palette by themselves, so they are worked
    // out again here.
    if (event->type() == QEvent::PaletteChange)
        applyColors();
}

void ClockCountdownView::applyColors()
{
    const QColor primary = primaryTextColor(this);
    const QColor secondary = secondaryTextColor(this);
    const QColor tertiary = tertiaryTextColor(this);
    setTextColor(m_clock, primary);
    setTextColor(m_title, primary);
    setTextColor(m_date, secondary);
    setTextColor(m_arrow, secondary);
    for (QLabel *caption : std::as_const(m_captions))
        setTextColor(caption, secondary);
    setTextColor(m_noShowMessage, secondary);
    setTextColor(m_noPlanningTitle, secondary);
    setTextColor(m_noPlanningHint, tertiary);

    QPalette dividerPalette = m_divider->palette();
    QColor dividerColor = secondary;
    dividerColor.setAlphaF(0.35f);
    dividerPalette.setColor(QPalette::Window, dividerColor);
    m_divider->setPalette(dividerPalette);

    // Of all the labels only these three values take their colour from the store. m_colors is a
    // QPointer, so it reads as null once the store is destroyed, and each read below checks it.
    const auto show = [&](QLabel *label, const QString &hex) {
        setTextColor(label, resolvedTextColor(colorFromHex(hex), primary));
    };
    show(m_startValue, m_colors ? m_colors->startHex() : QString());
    show(m_endValue, m_colors ? m_colors->endHex() : QString());
    show(m_countdownValue, m_colors ? m_colors->countdownHex() : QString());
}

void ClockCountdownView::applyContent()
{
    m_clock->setVisible(m_showClock);
    m_date->setVisible(m_showClock);
    // A hidden clock keeps its last text; the first refresh after setShowClock(true) brings it up
    // to date.
    if (m_now.isValid() && m_showClock) {
        m_clock->setShrinkingText(clockText(m_now));
        m_date->setText(frenchDateText(m_now));
    }

    // The artist wins over the flag: with a next artist set, its block shows even if
    // m_hasAnyArtists is false. The flag only picks between the two messages.
    if (m_nextArtist) {
        m_title->setShrinkingText(tr("PROCHAIN SHOW · %1").arg(m_nextArtist->name));
        m_startValue->setText(m_nextArtist->showStart);
        m_endValue->setText(m_nextArtist->showEnd);
        // Before the first valid time there is nothing to count from, so dashes hold the place of
        // the digits.
        m_countdownValue->setText(
            m_now.isValid() ? countdownText(m_now, m_nextArtist->showStart) : QStringLiteral("--:--:--"));
        m_lower->setCurrentWidget(m_nextShowBlock);
    } else if (m_hasAnyArtists) {
        m_lower->setCurrentWidget(m_noShowMessage);
    } else {
        m_lower->setCurrentWidget(m_noPlanningMessage);
    }
}

} // namespace scenovo
