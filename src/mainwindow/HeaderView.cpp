/*
 * Builds the top band from two overlapping layers, the clock in the middle and the logo zones and
 * LIVE button at the sides, and keeps them in step with the festival store. Logos flow both ways:
 * refreshLogos() copies the current project's profile into the zones, and a dropped file is read,
 * written into the profile and shown again. The owner passes the next artist and the time in
 * through setNextArtist() and refresh(). The store may be null; the band then shows no project
 * data and drops change nothing.
 */
#include "mainwindow/HeaderView.h"

#include "live/ClockCountdownView.h"
#include "store/FestivalStore.h"
#include "ui/KVXPalette.h"
#include "ui/LogoDropZone.h"
#include "ui/LogoFile.h"
#include "ui/TourAnchor.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace scenovo {

namespace {

// The red LIVE button: the broadcast symbol and "LIVE" on a rounded red
// plate with a soft red shadow.
class LiveButton : public QAbstractButton
{
public:
    explicit LiveButton(QWidget *parent)
        : QAbstractButton(parent)
    {
        setText(QStringLiteral("LIVE"));
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        m_font = QFont(QStringLiteral("Helvetica Neue"));
        m_font.setBold(true);
        m_font.setPixelSize(19);
    }

    // Adds up the same pieces paintEvent lays out: padding 18, symbol 22, gap 9, the text and
    // padding 18, with 9 pixels of shadow on each side. A text 50 wide gives 135 by 64. Change
    // these numbers in both places.
    QSize sizeHint() const override
    {
        const int textWidth = QFontMetrics(m_font).horizontalAdvance(text());
        return QSize(kShadow * 2 + 18 + kSymbolWidth + 9 + textWidth + 18, kShadow * 2 + 46);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The plate sits 3 pixels above the middle because its shadow falls 3 lower. In a height
        // of 64 it spans 6 to 52, and the widest shadow layer spans exactly 0 to 64, so nothing is
        // clipped.
        const QRectF plate = QRectF(rect()).adjusted(kShadow, kShadow - 3, -kShadow, -kShadow - 3);
        const QColor red = KVXPalette::accentRed();

        // Shadow: layers of the plate's shape, widening and fading.
        for (int i = kShadow; i > 0; --i) {
            QColor shade = red;
            // Each of the nine layers has an alpha of about 0.034. Close to the plate all of them
            // overlap and build up to about 0.27; further out fewer do, which makes the fade.
            shade.setAlphaF(0.34f / float(kShadow) * 0.9f);
            QPainterPath layer;
            // The corner radius grows with the layer, so the outline stays parallel to the plate's
            // corners.
            layer.addRoundedRect(plate.translated(0, 3).adjusted(-i, -i, i, i), 12 + i, 12 + i);
            painter.fillPath(layer, shade);
        }
        QPainterPath shape;
        shape.addRoundedRect(plate, 12, 12);
        painter.fillPath(shape, isDown() ? red.darker(115) : red);

        // The "dot with radio waves" symbol.
        const QPointF centre(plate.left() + 18 + kSymbolWidth / 2.0, plate.center().y());
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawEllipse(centre, 2.6, 2.6);
        QPen wave(Qt::white, 2.0, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(wave);
        painter.setBrush(Qt::NoBrush);
        for (const qreal radius : {6.0, 10.0}) {
            const QRectF arc(centre.x() - radius, centre.y() - radius, radius * 2, radius * 2);
            // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
            // This arc runs from -40 to 40 degrees on the right, the next from 140 to 220 on the
            // left.
            painter.drawArc(arc, -40 * 16, 80 * 16);
            painter.drawArc(arc, 140 * 16, 80 * 16);
        }

        painter.setPen(Qt::white);
        painter.setFont(m_font);
        const QRectF textRect(plate.left() + 18 + kSymbolWidth + 9, plate.top(),
            plate.width() - 18 - kSymbolWidth - 9 - 18, plate.height());
        painter.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft, text());
    }

private:
    static constexpr int kShadow = 9;
    static constexpr int kSymbolWidth = 22;
    QFont m_font;
};

} // namespace

HeaderView::HeaderView(FestivalStore *store, ShowColorsStore *colors, std::function<void()> openBroadcast,
    int logoWidth, int logoHeight, QWidget *parent)
    : QWidget(parent)
    , m_store(store)
    , m_openBroadcast(std::move(openBroadcast))
{
    setObjectName(QStringLiteral("header"));
    setMinimumHeight(190);
    auto *layers = new QGridLayout(this);
    layers->setContentsMargins(28, 14, 28, 8);
    layers->setSpacing(0);

    // Clock layer.
    auto *clockLayer = new QWidget(this);
    auto *clockLayout = new QHBoxLayout(clockLayer);
    // With the outer margins of 28, a band 1280 wide leaves the clock 584 pixels. It reaches its
    // maximum of 700 when the band is 1396 wide.
    clockLayout->setContentsMargins(320, 0, 320, 0);
    m_clock = new ClockCountdownView(colors, clockLayer);
    m_clock->setMaximumWidth(700);
    m_clock->setShowClock(true);
    tourAnchor(m_clock, QStringLiteral("clockCountdown"));
    // The column takes all the width it is offered up to its maximum, so the
    // next show's title shrinks only when the column is really full; past the
    // maximum the spare width is shared on both sides, keeping it centred.
    clockLayout->setSpacing(0);
    clockLayout->addStretch(0);
    clockLayout->addWidget(m_clock, 1, Qt::AlignTop);
    clockLayout->addStretch(0);
    // Both layers go into the same grid cell, so they lie over each other and the clock's centring
    // does not depend on the widths of the logos or the button.
    layers->addWidget(clockLayer, 0, 0, Qt::AlignTop);

    // Row layer: the identity column on the left, the LIVE button on the right.
    auto *rowLayer = new QWidget(this);
    auto *row = new QHBoxLayout(rowLayer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(20);
    auto *identity = new QWidget(rowLayer);
    identity->setObjectName(QStringLiteral("festivalIdentity"));
    auto *identityLayout = new QVBoxLayout(identity);
    identityLayout->setContentsMargins(0, 0, 0, 0);
    identityLayout->setSpacing(12);
    m_festivalZone
        = new LogoDropZone(tr("Logo du festival"), tr("Glissez le logo du festival"), logoWidth, logoHeight, identity);
    m_festivalZone->setObjectName(QStringLiteral("festivalLogoZone"));
    m_operatorZone = new LogoDropZone(
        tr("Logo du client ou de la société"), tr("Glissez le logo de votre société"), logoWidth, logoHeight, identity);
    m_operatorZone->setObjectName(QStringLiteral("operatorLogoZone"));
    identityLayout->addWidget(m_festivalZone, 0, Qt::AlignLeft);
    identityLayout->addWidget(m_operatorZone, 0, Qt::AlignLeft);
    // The column takes no more than its size hint, so the tour's highlight fits the two zones and
    // not the empty space beside them.
    identity->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    tourAnchor(identity, QStringLiteral("festivalIdentity"));
    row->addWidget(identity, 0, Qt::AlignTop | Qt::AlignLeft);
    row->addStretch(1);

    m_liveButton = new LiveButton(rowLayer);
    m_liveButton->setObjectName(QStringLiteral("liveButton"));
    m_liveButton->setToolTip(tr("Ouvrir la fenêtre LIVE / ON AIR"));
    m_liveButton->setAccessibleName(QStringLiteral("LIVE"));
    tourAnchor(m_liveButton, QStringLiteral("liveButton"));
    row->addWidget(m_liveButton, 0, Qt::AlignTop | Qt::AlignRight);
    layers->addWidget(rowLayer, 0, 0, Qt::AlignTop);
    // The clock is centred over the whole band; clicks and drops pass through
    // its layer to the logo zones and the button.
    clockLayer->setAttribute(Qt::WA_TransparentForMouseEvents);

    connect(m_liveButton, &QAbstractButton::clicked, this, [this] {
        if (m_openBroadcast)
            m_openBroadcast();
    });
    connect(m_festivalZone, &LogoDropZone::fileDropped, this, &HeaderView::importDroppedFestivalLogo);
    connect(m_operatorZone, &LogoDropZone::fileDropped, this, &HeaderView::importDroppedOperatorLogo);
    // Editing a project and switching to another both change which logos apply. The call that
    // follows fills the zones at once, before any signal has arrived.
    if (m_store) {
        connect(m_store, &FestivalStore::projectsChanged, this, &HeaderView::refreshLogos);
        connect(m_store, &FestivalStore::selectedProjectIDChanged, this, &HeaderView::refreshLogos);
    }
    refreshLogos();
}

void HeaderView::setNextArtist(const std::optional<Artist> &artist)
{
    m_clock->setNextArtist(artist);
}

// Call setNextArtist() first when the next artist may have changed: this passes on only the time
// and whether the project has artists at all.
void HeaderView::refresh(const QDateTime &now)
{
    refreshLogos();
    m_clock->setHasAnyArtists(m_store && !m_store->currentProject().artists.isEmpty());
    m_clock->refresh(now);
}

// The image bytes and the switch for using them are passed separately, so a logo that is switched
// off can stay stored in the profile. Without a store the zones are left as they are.
void HeaderView::refreshLogos()
{
    if (!m_store)
        return;
    const FestivalProfile profile = m_store->currentProject().profile;
    m_festivalZone->setLogo(profile.logoData, profile.useFestivalLogo);
    m_operatorZone->setLogo(profile.operatorLogoData, profile.useOperatorLogo);
}

void HeaderView::importDroppedFestivalLogo(const QString &path)
{
    importDroppedLogo(Zone::Festival, path);
}

void HeaderView::importDroppedOperatorLogo(const QString &path)
{
    importDroppedLogo(Zone::Operator, path);
}

// Both drop slots end here, with the zone telling which pair of profile fields to write. An
// unreadable file is reported before the store is looked at and leaves the profile unchanged.
void HeaderView::importDroppedLogo(Zone zone, const QString &path)
{
    // The one reader of logo files: only a regular file, so a dropped pipe or
    // device never blocks the window.
    const LogoFile file = readLogoFile(path);
    if (!file.bytes) {
        showLogoImportError(tr("Ce fichier n'a pas pu être utilisé comme logo."));
        return;
    }
    const QByteArray &bytes = *file.bytes;
    if (!m_store)
        return;
    // Works on a copy of the whole profile and writes it back in one call, so the other logo and
    // the remaining fields keep their current values.
    FestivalProfile profile = m_store->currentProject().profile;
    if (zone == Zone::Festival) {
        profile.logoData = bytes;
        // Dropping a logo also switches it on, even if the previous one had been switched off.
        profile.useFestivalLogo = true;
    } else {
        profile.operatorLogoData = bytes;
        profile.useOperatorLogo = true;
    }
    m_store->updateCurrentProfile(profile);
    refreshLogos();
}

// The alert is created at the first failure and reused. A second failure while it is open replaces
// its text.
void HeaderView::showLogoImportError(const QString &message)
{
    m_logoImportError = message;
    if (!m_alert) {
        m_alert = new QMessageBox(
            QMessageBox::Warning, tr("Import du logo impossible"), QString(), QMessageBox::NoButton, this);
        m_alert->setObjectName(QStringLiteral("logoImportAlert"));
        m_alert->addButton(tr("OK"), QMessageBox::RejectRole);
        m_alert->setWindowModality(Qt::WindowModal);
        // Dismissing the alert clears the message, so logoImportError() has a value only from a
        // failed drop until then.
        connect(m_alert, &QMessageBox::finished, this, [this] { m_logoImportError.reset(); });
    }
    m_alert->setText(m_logoImportError.value_or(QString()));
    // open() returns at once, so the message is still set when the drop handler ends.
    m_alert->open();
}

} // namespace scenovo
