/*
 * Builds a festival in memory, puts it in a store over a temporary folder and opens the broadcast
 * view on it, so a benchmark can draw a busy show. The constructor does the work in a fixed order:
 * project into the store, store selected, pointers gathered in `m_stores`, clock started, view
 * made and shown. The view's time comes from a lambda that adds elapsed real time to a fixed
 * start, so the schedule plays out the same whatever the date.
 */
#include "BenchLiveWindow.h"

#include "BenchArtist.h"

#include "app/BroadcastContent.h"
#include "live/BroadcastView.h"
#include "platform/NotificationHub.h"
#include "platform/Settings.h"
#include "store/FestivalStore.h"
#include "ui/ShowColorsStore.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>

namespace scenovo::bench {

namespace {

// A logo as festivals send them: a wide PNG with a gradient, a grain and a name.
QByteArray logoPNG(const QColor &from, const QColor &to, const QString &name)
{
    // The fixed seed draws the same grain at each run, so runs stay comparable. The 40,000 random
    // specks also keep the PNG from compressing as well as a bare gradient would; the OR with
    // 0xff000000 makes each speck opaque.
    QImage image(1600, 480, QImage::Format_ARGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, image.width(), image.height());
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(image.rect(), gradient);
    QRandomGenerator grain(42);
    for (int i = 0; i < 40000; ++i)
        painter.fillRect(grain.bounded(image.width()), grain.bounded(image.height()), 2, 2,
            QColor::fromRgb(grain.generate() | 0xff000000u));
    QFont font = painter.font();
    font.setPixelSize(180);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(image.rect(), Qt::AlignCenter, name);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Hours wrap at 24 and both parts are padded to two digits: 757 gives "12:37", and 1450 would give
// "00:10".
QString clockText(int minutes)
{
    return QStringLiteral("%1:%2")
        .arg(minutes / 60 % 24, 2, 10, QLatin1Char('0'))
        .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

const QDateTime onAirStart(QDate(2026, 7, 18), QTime(21, 30), Qt::LocalTime);

} // namespace

OnAirLiveWindow::OnAirLiveWindow(
    QSize size, Settings &settings, NDIManager *manager, NDIReceiver *receiver, int artists)
    : m_hub(std::make_unique<NotificationHub>())
    , m_store(std::make_unique<FestivalStore>(m_folder.path()))
    , m_colors(std::make_unique<ShowColorsStore>(settings))
{
    FestivalProject project;
    project.id = QUuid::createUuid();
    project.profile = m_store->defaultProfile();
    project.profile.name = QStringLiteral("Les Nuits Électriques");
    project.profile.location = QStringLiteral("Lyon — Quai Rambaud");
    project.profile.logoData = logoPNG(QColor(20, 30, 90), QColor(200, 40, 80), QStringLiteral("NUITS"));
    project.profile.operatorLogoData = logoPNG(QColor(10, 10, 10), QColor(40, 160, 200), QStringLiteral("RÉGIE"));
    project.profile.useFestivalLogo = true;
    project.profile.useOperatorLogo = true;
    const QUuid day = project.profile.days.first().id;
    for (int i = 0; i < artists; ++i) {
        Artist artist = benchArtist(i, day);
        // Shows of 45 minutes spread from noon to 23:00; the first from 21:00
        // to 22:15, so one is on air at 21:30 and others follow.
        if (i > 0) {
            // For i = 1 this is 720 + 37 = 757, so 12:37 to 13:22; for i = 18, 666 % 660 = 6 gives
            // 12:06. As 37 and 660 share no factor, starts repeat only after 660 artists.
            const int start = 12 * 60 + (i * 37) % (11 * 60);
            artist.showStart = clockText(start);
            artist.showEnd = clockText(start + 45);
        }
        project.artists.append(artist);
    }
    m_store->setProjects({project});
    m_store->selectProject(project.id);

    m_stores.festivalStore = m_store.get();
    m_stores.showColors = m_colors.get();
    m_stores.settings = &settings;
    m_stores.notifications = m_hub.get();
    m_stores.ndiManager = manager;
    m_stores.ndiReceiver = receiver;
    // Must run before the view exists, since the view's clock reads it. That lambda captures
    // `this`, so the window object has to stay in place while the view lives.
    m_elapsed.start();
    m_view.reset(makeBroadcastContent(m_stores, nullptr, [this] { return onAirStart.addMSecs(m_elapsed.elapsed()); }));
    m_view->setWindowTitle(QStringLiteral("LIVE — ON AIR"));
    m_view->resize(size);
    m_view->show();
    QCoreApplication::processEvents();
}

// Defined here because the header only forward-declares the types its unique_ptrs delete. `m_view`
// is declared last and so destroyed first, before the stores it was given.
OnAirLiveWindow::~OnAirLiveWindow() = default;

bool OnAirLiveWindow::isOnAir() const
{
    return m_view->currentArtist().has_value() && m_view->nextArtist().has_value();
}

} // namespace scenovo::bench
