// The artist recap of a large festival: 300 artists, two logos, 150 pages,
// rendered by renderArtistRecapPDF and by python3-reportlab drawing the same
// pages (boxes, texts, embedded Noto Sans, logos) in the same run.

#include "BenchArtist.h"
#include "MedianReporter.h"
#include "export/ArtistRecapPDF.h"
#include "export/RecapTexts.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

using namespace scenovo;

namespace {

// At two artists a page this makes 150 pages.
constexpr int artistCount = 300;
// Used on both sides: our benchmark repeats this often and the ReportLab script receives the same
// number as an argument.
constexpr int repetitions = 5;

// Encodes in memory. The buffer writes into bytes, which is therefore declared first and outlives
// it.
QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A white mark on a see-through ground, the kind drawn as a black silhouette.
QImage festivalLogo()
{
    // The format needs an alpha channel for the ground to be see-through. A new QImage holds
    // undefined pixels, hence the fill before drawing.
    QImage image(800, 240, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::white);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRect(10, 10, 220, 220));
    // The ellipse is drawn without a pen to avoid an outline, but text is drawn with the pen, so
    // it has to be set again here.
    painter.setPen(Qt::white);
    QFont font(QStringLiteral("Noto Sans"), 64, QFont::Bold);
    painter.setFont(font);
    painter.drawText(QRect(250, 0, 550, 240), Qt::AlignVCenter, QStringLiteral("FESTIVAL"));
    return image;
}

// An opaque coloured provider logo.
QImage operatorLogo()
{
    // The format has no alpha, which makes the logo opaque. No fill is needed because the gradient
    // covers the whole image.
    QImage image(480, 480, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 480, 480);
    gradient.setColorAt(0, QColor(30, 148, 255));
    gradient.setColorAt(1, QColor(255, 71, 82));
    painter.fillRect(image.rect(), gradient);
    painter.setPen(Qt::white);
    painter.setFont(QFont(QStringLiteral("Noto Sans"), 72, QFont::Bold));
    painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("KVX"));
    return image;
}

// The day ids are new on each call, and artists are tied to days by those ids. benchArtists must
// therefore get the same profile that is later rendered.
FestivalProfile benchProfile()
{
    FestivalProfile profile;
    profile.name = QStringLiteral("Festival d’été");
    for (int d = 0; d < 3; ++d)
        profile.days.append(FestivalDay {QUuid::createUuid(), QStringLiteral("Jour %1").arg(d + 1), 0});
    // Each logo has a switch and its data, and both are set. main later dereferences the two data
    // fields to write the logo files, so they must hold a value.
    profile.useFestivalLogo = true;
    profile.logoData = png(festivalLogo());
    profile.useOperatorLogo = true;
    profile.operatorLogoData = png(operatorLogo());
    return profile;
}

QList<Artist> benchArtists(const FestivalProfile &profile)
{
    QList<Artist> artists;
    for (int n = 0; n < artistCount; ++n) {
        // The artists are dealt over the three days in turn, 100 to each.
        Artist artist = bench::benchArtist(n, profile.days.at(n % profile.days.size()).id);
        // Replaces the start benchArtist gave. Artist 17 gets 18 + 17 % 8 = 19 hours and 85 % 60 =
        // 25 minutes, "19:25". Hours run from 18 to 25 and are not wrapped at midnight.
        artist.showStart = QStringLiteral("%1:%2").arg(18 + n % 8).arg((n * 5) % 60, 2, 10, QLatin1Char('0'));
        artists.append(artist);
    }
    return artists;
}

// The pages as ReportLab gets them: every text before eliding, in recap order.
QJsonObject pagesDocument(const FestivalProfile &profile, const QList<Artist> &artists, const QString &festivalPath,
    const QString &operatorPath, const QDateTime &now)
{
    // Sorted first and then cut into pairs, so that each page holds neighbours in recap order. The
    // last page would hold one artist if the count were odd.
    const QList<QList<Artist>> pages = chunked(sortedForRecap(artists, profile), 2);
    QJsonArray pageArray;
    const QLocale locale;
    for (qsizetype i = 0; i < pages.size(); ++i) {
        QJsonArray cards;
        for (const Artist &artist : pages.at(i)) {
            // The texts come from the export's own helper instead of being rebuilt here, which
            // keeps the cards of both documents alike.
            const RecapCardTexts texts = recapCardTexts(artist, profile);
            cards.append(
                QJsonObject {{QStringLiteral("title"), texts.title}, {QStringLiteral("subtitle"), texts.subtitle},
                    {QStringLiteral("left"), QJsonArray::fromStringList(texts.leftLines)},
                    {QStringLiteral("right"), QJsonArray::fromStringList(texts.rightLines)},
                    {QStringLiteral("notes"), texts.notes}});
        }
        // Built from the moment passed in, not from the current time, so it can match the clock
        // our renderer is given. The first page ends in "Page 1/150".
        const QString footer = QStringLiteral("Export KVX - ") + locale.toString(now.date(), QLocale::ShortFormat)
            + QLatin1Char(' ') + locale.toString(now.time(), QLocale::ShortFormat) + QStringLiteral(" - Page ")
            + QString::number(i + 1) + QLatin1Char('/') + QString::number(pages.size());
        pageArray.append(QJsonObject {{QStringLiteral("cards"), cards}, {QStringLiteral("footer"), footer}});
    }
    // The logos go in as file paths, so those files must exist before the script reads this
    // document.
    return {{QStringLiteral("pages"), pageArray}, {QStringLiteral("festivalLogo"), festivalPath},
        {QStringLiteral("operatorLogo"), operatorPath}};
}

// A short write counts as a failure, not just a file that cannot be opened.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char **argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    const FestivalProfile profile = benchProfile();
    const QList<Artist> artists = benchArtists(profile);
    const QDateTime now = QDateTime::currentDateTime();
    // A frozen clock: each repetition, and the footers written for ReportLab, carry the same
    // moment.
    const WallClock clock = [now] { return now; };

    // Keeps the last document that rendered, for the size comparison and the copy at the end. The
    // benchmark captures it by reference, which holds because the run finishes inside main.
    QByteArray ours;
    benchmark::RegisterBenchmark("renderArtistRecapPDF",
        [&](benchmark::State &state) {
            for (auto _ : state) {
                PDFExportResult result = renderArtistRecapPDF(profile, artists, clock);
                // A failed render leaves the bytes of an earlier one in place.
                if (!result.ok())
                    state.SkipWithError("the recap did not render");
                else
                    ours = result.bytes();
                benchmark::DoNotOptimize(ours);
            }
        })
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(repetitions)
        ->ReportAggregatesOnly(true);

    bench::MedianReporter reporter;
    // Our side is measured in full before ReportLab's inputs are written and its interpreter
    // started, so the two never compete for the processor.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double oursMs = reporter.milliseconds("renderArtistRecapPDF");

    QTemporaryDir folder;
    const QString festivalPath = folder.filePath(QStringLiteral("festival.png"));
    const QString operatorPath = folder.filePath(QStringLiteral("operator.png"));
    const QString pagesPath = folder.filePath(QStringLiteral("pages.json"));
    const QString reportlabPath = folder.filePath(QStringLiteral("reportlab.pdf"));
    if (!folder.isValid() || !writeFile(festivalPath, *profile.logoData)
        || !writeFile(operatorPath, *profile.operatorLogoData)
        || !writeFile(
            pagesPath, QJsonDocument(pagesDocument(profile, artists, festivalPath, operatorPath, now)).toJson())) {
        std::fprintf(stderr, "could not write the ReportLab inputs\n");
        return 1;
    }

    // Stays -1 unless the script delivers a figure; the printing below tests for values above
    // zero.
    double reportlabMs = -1;
    qint64 reportlabBytes = -1;
    // Debian's module is installed for Debian's interpreter, whatever else PATH holds.
    QString python = QStringLiteral("/usr/bin/python3");
    if (!QFileInfo(python).isExecutable())
        python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    // Without an interpreter the ReportLab side is left out, and our own figures are still
    // printed.
    if (!python.isEmpty()) {
        QProcess process;
        // The macro must expand to a string literal for QStringLiteral to accept it. After the
        // script come the pages, the number of repetitions and the place for the finished PDF.
        process.start(
            python, {QStringLiteral(RECAP_REPORTLAB_SCRIPT), pagesPath, QString::number(repetitions), reportlabPath});
        if (process.waitForFinished(600000) && process.exitCode() == 0) {
            // The script must print exactly two values with one space between them, time then
            // size: "812.4 905312" is read as 812.4 ms and 905312 bytes. Any other number of
            // fields leaves both at -1.
            const QList<QByteArray> fields = process.readAllStandardOutput().trimmed().split(' ');
            if (fields.size() == 2) {
                reportlabMs = fields.at(0).toDouble();
                reportlabBytes = fields.at(1).toLongLong();
            }
        } else {
            std::fprintf(stderr, "ReportLab did not run (python3-reportlab installed?): %s\n",
                process.readAllStandardError().constData());
        }
    }

    // To look at both documents: SCENOVO_BENCH_KEEP=<folder>.
    const QString keep = qEnvironmentVariable("SCENOVO_BENCH_KEEP");
    // The copies are made before main returns, when the temporary folder and the ReportLab
    // document in it are deleted.
    if (!keep.isEmpty()) {
        writeFile(QDir(keep).filePath(QStringLiteral("recap-ours.pdf")), ours);
        QFile::copy(reportlabPath, QDir(keep).filePath(QStringLiteral("recap-reportlab.pdf")));
    }

    // The page count is rounded up, matching the pairs made above: 300 artists give 150 pages, 301
    // would give 151.
    std::printf("\nRecap of %d artists, %d pages, two logos\n", artistCount, (artistCount + 1) / 2);
    if (oursMs > 0)
        std::printf("  renderArtistRecapPDF (median CPU)  %9.1f ms  %9lld bytes\n", oursMs,
            static_cast<long long>(ours.size()));
    if (reportlabMs > 0)
        std::printf("  ReportLab (median CPU)             %9.1f ms  %9lld bytes\n", reportlabMs,
            static_cast<long long>(reportlabBytes));
    // The two ratios run in opposite directions. With 900 ms against our 300 ms the time reads
    // 3.00 x, in our favour; with our 2 MB against 1 MB the size reads 2.00 x, against us.
    if (oursMs > 0 && reportlabMs > 0 && reportlabBytes > 0)
        std::printf("  ReportLab / ours: time %.2f x; ours / ReportLab: size %.2f x\n", reportlabMs / oursMs,
            double(ours.size()) / double(reportlabBytes));
    return 0;
}
