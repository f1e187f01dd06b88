/*
 * Lays out a festival's artists as A4 pages of up to two cards and returns the PDF bytes or an
 * error value. renderArtistRecapPDF sorts and groups the artists, opens the writer and calls
 * drawPage for each page; drawPage draws the logos, the cards and the footer, with the card
 * wording supplied by recapCardTexts. Vertical positions count up from the bottom of the page
 * until box converts them, while drawNotes works downward inside the rectangle it gets. The
 * painter must stay active on the writer from the first page to the last.
 */
#include "export/ArtistRecapPDF.h"

#include "export/RecapLogo.h"
#include "export/RecapTexts.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTextLayout>

namespace scenovo {

namespace {

constexpr qreal kPageHeight = 842;
constexpr qreal kContentX = 34;
// 34 + 527 = 561, which leaves the same margin of 34 on the right of a page 595 points wide.
constexpr qreal kContentWidth = 527;
// The first card's line is 695 and the second's 695 - 334 = 361. A card spans from 8 above its
// line to 292 below it, so the second ends at 69, above the footer, and the two are 34 apart.
constexpr qreal kFirstCardLine = 695;
constexpr qreal kCardPitch = 334;
constexpr qreal kNotesHeight = 69;

const QString kFontFamily = QStringLiteral("Noto Sans");

// The layout is given bottom-up from the page's lower-left corner; the painter's
// origin is the top-left corner.
QRectF box(qreal x, qreal y, qreal width, qreal height)
{
    return QRectF(x, kPageHeight - y - height, width, height);
}

QColor grey(qreal level)
{
    return QColor::fromRgbF(level, level, level);
}

QFont recapFont(qreal pointSize, QFont::Weight weight = QFont::Normal)
{
    QFont font(kFontFamily);
    font.setPointSizeF(pointSize);
    font.setWeight(weight);
    // No ligatures: "fi" drawn as one glyph would be read back, searched and
    // copied as U+FB01 instead of two letters.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// One line, cut with an ellipsis at its end when too wide; line breaks inside
// read as spaces, so nothing spills below the box.
void drawTextLine(QPainter &painter, const QRectF &rect, const QString &text, const QFont &font, const QColor &color,
    Qt::Alignment horizontal = Qt::AlignLeft)
{
    QString line = text;
    for (QChar &c : line) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    }
    // The device is the PDF writer, so widths are measured at its resolution and the ellipsis
    // falls at the real edge of the box.
    const QFontMetricsF metrics(font, painter.device());
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(
        rect, Qt::AlignTop | horizontal | Qt::TextSingleLine, metrics.elidedText(line, Qt::ElideRight, rect.width()));
}

// The profile is kept by reference and must outlive this object. A logo that is switched off stays
// a null image, which drawLogo skips.
class RecapPainter
{
public:
    RecapPainter(QPainter &painter, const FestivalProfile &profile)
        : m_painter(painter)
        , m_profile(profile)
        , m_festivalLogo(profile.useFestivalLogo ? recapLogoImage(profile.logoData) : QImage())
        , m_operatorLogo(profile.useOperatorLogo ? recapLogoImage(profile.operatorLogoData) : QImage())
    { }

    void drawPage(const QList<Artist> &artists, const QString &footer)
    {
        // A PDF page is white already: no fill to draw.
        drawHeader();
        qreal line = kFirstCardLine;
        for (const Artist &artist : artists) {
            drawCard(artist, line);
            line -= kCardPitch;
        }
        drawTextLine(
            m_painter, box(kContentX, 18, kContentWidth, 18), footer, recapFont(9), grey(0.5), Qt::AlignHCenter);
    }

private:
    void drawHeader()
    {
        const qreal x = kContentX;
        const qreal width = kContentWidth;
        // The decoded images are kept for the whole document: the PDF then holds each once.
        drawLogo(m_festivalLogo, false, box(x, 750, 200, 60));
        drawLogo(m_operatorLogo, true, box(x + width - 200, 750, 200, 60));
        m_painter.fillRect(box(x, 720, width, 1), grey(0.82));
    }

    void drawLogo(const QImage &image, bool rightAligned, const QRectF &rect)
    {
        if (image.isNull())
            return;
        // The smaller ratio wins, so both sides fit and the proportions hold: a 400 by 100 image
        // gets min(0.6, 0.5) = 0.5 and is drawn 200 by 50, centred in the height of 60. Small
        // images are enlarged by the same rule.
        const qreal scale = std::min(rect.height() / image.height(), rect.width() / image.width());
        const qreal width = image.width() * scale;
        const qreal height = image.height() * scale;
        const qreal left = rightAligned ? rect.right() - width : rect.left();
        m_painter.drawImage(QRectF(left, rect.center().y() - height / 2, width, height), image);
    }

    void drawCard(const Artist &artist, qreal y)
    {
        const qreal x = kContentX;
        const qreal width = kContentWidth;
        QPainterPath card;
        card.addRoundedRect(box(x, y - 292, width, 300), 10, 10);
        m_painter.setPen(QPen(grey(0.82), 1));
        m_painter.setBrush(grey(0.965));
        m_painter.drawPath(card);
        m_painter.setBrush(Qt::NoBrush);

        const RecapCardTexts texts = recapCardTexts(artist, m_profile);
        drawTextLine(
            m_painter, box(x + 16, y - 26, width - 32, 30), texts.title, recapFont(19, QFont::Bold), Qt::black);
        drawTextLine(m_painter, box(x + 16, y - 50, width - 32, 18), texts.subtitle, recapFont(11, QFont::Medium),
            grey(1.0 / 3.0));
        // Each column is 527 / 2 - 28 = 235.5 wide: the left runs from 50 to 285.5 and the right
        // from 303.5 to 539, which leaves a gap of 18.
        const qreal columnWidth = width / 2 - 28;
        drawCardLines(texts.leftLines, x + 16, y, columnWidth);
        drawCardLines(texts.rightLines, x + width / 2 + 6, y, columnWidth);
        drawNotes(texts.notes, box(x + 16, y - 284, width - 32, kNotesHeight));
    }

    void drawCardLines(const QStringList &lines, qreal columnX, qreal y, qreal columnWidth)
    {
        const QFont font = recapFont(11.5);
        // The sixth line ends at y - 205, just above the notes, whose box starts at y - 215; a
        // seventh would reach into them.
        for (qsizetype k = 0; k < lines.size(); ++k)
            drawTextLine(m_painter, box(columnX, y - 80 - 25 * k, columnWidth, 20), lines.at(k), font, Qt::black);
    }

    // Wrapped at word boundaries (inside a word only when one word is wider than
    // the box); lines that would cross the box's bottom are left out, not clipped,
    // so a text extractor reads only what the eye sees.
    void drawNotes(const QString &notes, const QRectF &rect)
    {
        if (notes.isEmpty())
            return;
        const QFont font = recapFont(10);
        QTextOption option(Qt::AlignLeft);
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        m_painter.setFont(font);
        m_painter.setPen(grey(1.0 / 3.0));
        qreal top = 0;
        // An empty paragraph still yields one empty line, so a blank line in the notes keeps its
        // height. top carries over from one paragraph to the next.
        for (const QString &paragraph : notes.split(QLatin1Char('\n'))) {
            QTextLayout layout(paragraph, font, m_painter.device());
            layout.setTextOption(option);
            layout.beginLayout();
            int fitting = 0;
            bool full = false;
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                // The width has to be set first: it breaks the text, and the line has no height
                // before that.
                line.setLineWidth(rect.width());
                // If lines are 14 high, four take 56 and a fifth would need 70, more than the 69
                // available.
                if (top + line.height() > rect.height()) {
                    full = true;
                    break;
                }
                line.setPosition(QPointF(0, top));
                top += line.height();
                ++fitting;
            }
            layout.endLayout();
            // The line that did not fit is already part of the layout, so the loop stops at
            // fitting instead of the layout's line count.
            for (int i = 0; i < fitting; ++i)
                layout.lineAt(i).draw(&m_painter, rect.topLeft());
            // Later paragraphs are dropped too, even one short enough to fit, so the notes end at
            // a single point.
            if (full)
                return;
        }
    }

    QPainter &m_painter;
    const FestivalProfile &m_profile;
    const QImage m_festivalLogo;
    const QImage m_operatorLogo;
};

// page counts from 1. Date and time follow the application's default locale.
QString footerText(const QDateTime &now, qsizetype page, qsizetype pageCount)
{
    const QLocale locale;
    return QCoreApplication::translate("ArtistRecap", "Export KVX - ")
        + locale.toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ')
        + locale.toString(now.time(), QLocale::ShortFormat) + QCoreApplication::translate("ArtistRecap", " - Page ")
        + QString::number(page) + QLatin1Char('/') + QString::number(pageCount);
}

} // namespace

PDFExportResult renderArtistRecapPDF(
    const FestivalProfile &profile, const QList<Artist> &artists, const WallClock &clock)
{
    if (artists.isEmpty())
        return PDFExportError::noArtists;
    // Sorting comes before splitting, so the order runs on from one page to the next.
    const QList<QList<Artist>> pages = chunked(sortedForRecap(artists, profile), 2);
    // Read once, so that the footers of all pages show the same time; an empty clock falls back to
    // the system's.
    const QDateTime now = clock ? clock() : QDateTime::currentDateTime();

    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        if (!buffer.open(QIODevice::WriteOnly))
            return PDFExportError::renderFailed;
        QPdfWriter writer(&buffer);
        writer.setResolution(72);
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point));
        writer.setCreator(QStringLiteral("Scenovo"));
        QPainter painter;
        if (!painter.begin(&writer))
            return PDFExportError::renderFailed;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        RecapPainter recap(painter, profile);
        for (qsizetype i = 0; i < pages.size(); ++i) {
            // The first page is open since begin. If a later one cannot be started, the painter is
            // ended while its writer still exists.
            if (i > 0 && !writer.newPage()) {
                painter.end();
                return PDFExportError::renderFailed;
            }
            recap.drawPage(pages.at(i), footerText(now, i + 1, pages.size()));
        }
        if (!painter.end())
            return PDFExportError::renderFailed;
    }
    if (bytes.isEmpty())
        return PDFExportError::renderFailed;
    return bytes;
}

} // namespace scenovo
