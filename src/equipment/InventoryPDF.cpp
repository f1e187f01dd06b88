/*
 * Draws the equipment list as a PDF held in memory and returns its bytes, or an error value when
 * there is nothing to draw or Qt reports a failure. inventoryPDFData sets up the writer, splits
 * the items into pages of eight and hands each slice to PageDrawer, which puts titles, cards and
 * footer at fixed positions. Those positions are in points counted up from the bottom of the page,
 * and box turns them into the painter's coordinates.
 */
#include "equipment/InventoryPDF.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

namespace scenovo {

namespace {

constexpr qreal kPageWidth = 595;
constexpr qreal kPageHeight = 842;
constexpr int kItemsPerPage = 8;

// The page is laid out with the origin at the bottom-left corner; the painter
// has it at the top-left.
QRectF box(qreal x, qreal y, qreal width, qreal height)
{
    // The name's box (32, 786, 531, 28) gets its top edge at 842 - 786 - 28 = 28, so it starts 28
    // points below the top of the page.
    return QRectF(x, kPageHeight - y - height, width, height);
}

// The font every page uses is shipped with the system packages, so a page
// looks the same on every machine.
QFont pageFont(qreal pointSize, QFont::Weight weight)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(pointSize);
    font.setWeight(weight);
    // No ligatures: "fi" in "À vérifier" must read back as two letters.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// Fixed sRGB values of the system colours, so the print does not depend on
// the desktop's theme.
const QColor kSystemBlue = QColor::fromRgb(0, 122, 255);
const QColor kSystemGreen = QColor::fromRgb(52, 199, 89);
const QColor kSystemOrange = QColor::fromRgb(255, 149, 0);
const QColor kSystemRed = QColor::fromRgb(255, 59, 48);
const QColor kSystemPurple = QColor::fromRgb(175, 82, 222);
const QColor kDarkGrey = QColor::fromRgbF(1.0 / 3, 1.0 / 3, 1.0 / 3);
const QColor kGrey = QColor::fromRgbF(0.5, 0.5, 0.5);
const QColor kCardFill = QColor::fromRgbF(0.96, 0.96, 0.96);

QColor statusPrintColor(EquipmentStatus status)
{
    switch (status) {
    case EquipmentStatus::ready:
        return kSystemGreen;
    case EquipmentStatus::attention:
        return kSystemOrange;
    case EquipmentStatus::offline:
        return kSystemRed;
    case EquipmentStatus::maintenance:
        return kSystemPurple;
    }
    // Reached only by a value outside the four statuses; leaving out a default lets the compiler
    // warn when a status is added.
    return kSystemGreen;
}

// Keeps references to the painter and the writer, so it must not outlive them.
class PageDrawer
{
public:
    PageDrawer(QPainter &painter, QPdfWriter &writer)
        : m_painter(painter)
        , m_writer(writer)
    { }

    // One line, cut with an ellipsis when it does not fit: line breaks count
    // as spaces.
    void text(const QString &content, const QRectF &rect, const QFont &font, const QColor &color,
        Qt::Alignment alignment = Qt::AlignLeft)
    {
        QString line = content;
        for (QChar &c : line) {
            if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator
                || c == QChar::ParagraphSeparator)
                c = QLatin1Char(' ');
        }
        // Measured against the writer, not the screen, so the ellipsis falls where the printed
        // text meets the edge of its box.
        const QFontMetricsF metrics(font, &m_writer);
        m_painter.setFont(font);
        m_painter.setPen(color);
        m_painter.drawText(rect, int(alignment | Qt::AlignTop) | Qt::TextSingleLine,
            metrics.elidedText(line, Qt::ElideRight, rect.width()));
    }

    void page(const QList<Equipment> &items, const QString &festivalName, int pageNumber, int pageCount)
    {
        m_painter.fillRect(QRectF(0, 0, kPageWidth, kPageHeight), Qt::white);
        text(festivalName, box(32, 786, 531, 28), pageFont(20, QFont::Bold), Qt::black);
        text(QCoreApplication::translate("InventoryPDF", "INVENTAIRE MATÉRIEL"), box(32, 758, 531, 24),
            pageFont(14, QFont::DemiBold), kSystemBlue);
        // With eight items the last card gets 720 - 80 * 7 = 160 and ends at 88, clear of the
        // footer, whose box reaches up to 34. A ninth would end at 8, on top of the footer.
        for (int k = 0; k < items.size(); ++k)
            card(items.at(k), 720 - 80 * k);
        text(QCoreApplication::translate("InventoryPDF", "Export KVX — Page %1/%2").arg(pageNumber).arg(pageCount),
            box(32, 18, 531, 16), pageFont(9, QFont::Normal), kGrey, Qt::AlignHCenter);
    }

private:
    // The fill runs from r - 72 to r - 4, so the step of 80 leaves 12 points between cards. The
    // texts use three columns, 44 to 294, 300 to 450 and 456 to 546, inside a card that ends at
    // 563.
    void card(const Equipment &item, qreal r)
    {
        QPainterPath shape;
        shape.addRoundedRect(box(32, r - 72, 531, 68), 8, 8);
        m_painter.fillPath(shape, kCardFill);
        const QString dash = QStringLiteral("—");
        const QFont small = pageFont(9.5, QFont::Normal);
        text(item.name, box(44, r - 25, 250, 20), pageFont(12.5, QFont::Bold), Qt::black);
        text(item.manufacturer + QLatin1Char(' ') + item.model, box(44, r - 44, 250, 18), small, kDarkGrey);
        text(QStringLiteral("IP : ") + (item.ipAddress.isEmpty() ? dash : item.ipAddress), box(300, r - 24, 150, 18),
            small, Qt::black);
        text(QStringLiteral("Firmware : ") + (item.firmware.isEmpty() ? dash : item.firmware),
            box(300, r - 43, 150, 18), small, Qt::black);
        text(rawValue(item.status), box(456, r - 33, 90, 18), pageFont(9.5, QFont::DemiBold),
            statusPrintColor(item.status), Qt::AlignRight);
    }

    QPainter &m_painter;
    QPdfWriter &m_writer;
};

} // namespace

QString equipmentPDFExportErrorDescription(EquipmentPDFExportError error)
{
    switch (error) {
    case EquipmentPDFExportError::emptyInventory:
        return QCoreApplication::translate("InventoryPDF", "Aucun équipement à exporter.");
    case EquipmentPDFExportError::renderFailed:
        break;
    }
    return QCoreApplication::translate("InventoryPDF", "Impossible de générer le PDF d'inventaire.");
}

InventoryPDFResult inventoryPDFData(const QList<Equipment> &items, const QString &festivalName)
{
    if (items.isEmpty())
        return EquipmentPDFExportError::emptyInventory;

    // The inner block destroys the painter, the writer and the buffer, in that order, before bytes
    // is checked and returned, so nothing still writes to it.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        if (!buffer.open(QIODevice::WriteOnly))
            return EquipmentPDFExportError::renderFailed;
        QPdfWriter writer(&buffer);
        // Page size, margins and resolution are set before painter.begin, because the first page
        // takes its layout at that point.
        writer.setPageSize(QPageSize(QSizeF(kPageWidth, kPageHeight), QPageSize::Point));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        // One device unit per point: the layout's numbers are used as they are.
        writer.setResolution(72);
        writer.setCreator(QStringLiteral("Scenovo"));
        writer.setTitle(festivalName);

        QPainter painter;
        if (!painter.begin(&writer))
            return EquipmentPDFExportError::renderFailed;
        painter.setRenderHint(QPainter::Antialiasing);
        PageDrawer drawer(painter, writer);
        // Rounds up: 17 items give (17 + 7) / 8 = 3 pages.
        const int pageCount = int((items.size() + kItemsPerPage - 1) / kItemsPerPage);
        for (int page = 0; page < pageCount; ++page) {
            // begin has already opened the first page, so newPage is needed from the second on.
            if (page > 0 && !writer.newPage())
                return EquipmentPDFExportError::renderFailed;
            // mid stops at the end of the list: with 17 items the third page asks for 8 from index
            // 16 and gets 1.
            drawer.page(items.mid(qsizetype(page) * kItemsPerPage, kItemsPerPage), festivalName, page + 1, pageCount);
        }
        if (!painter.end())
            return EquipmentPDFExportError::renderFailed;
    }
    if (bytes.isEmpty())
        return EquipmentPDFExportError::renderFailed;
    return bytes;
}

} // namespace scenovo
