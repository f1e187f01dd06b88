/*
 * Generates small PDF files for tests, with real text, with pictures of text, or locked by a
 * password. The text and picture documents are painted through QPdfWriter at 72 dots per inch,
 * which makes one painter unit one point. The locked document is assembled byte by byte, with its
 * encryption entries computed here by rc4 and paddedPassword. Each writer returns false when its
 * file cannot be opened for writing.
 */
#include "support/PdfFixtures.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <array>

namespace scenovo::test {

bool writeTextPdf(const QString &path, const QList<QStringList> &pages)
{
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(72);
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    painter.setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    for (qsizetype index = 0; index < pages.size(); ++index) {
        // The writer starts with a page already open, so newPage() is called only between pages.
        // An empty list therefore still gives one blank page.
        if (index > 0)
            writer.newPage();
        int y = 60;
        for (const QString &line : pages.at(index)) {
            painter.drawText(50, y, line);
            y += 16;
        }
    }
    return painter.end();
}

bool writeImageOnlyPdf(const QString &path)
{
    QImage picture(400, 120, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        // The inner scope ends this painter before the picture is drawn into the PDF. The words
        // are pixels by then, which leaves no text to extract.
        QPainter imagePainter(&picture);
        imagePainter.setFont(QFont(QStringLiteral("DejaVu Sans"), 18));
        imagePainter.drawText(20, 60, QStringLiteral("Output resolution 1920x1080"));
    }
    QPdfWriter writer(path);
    writer.setResolution(72);
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    painter.drawImage(QPoint(50, 50), picture);
    return painter.end();
}

namespace {

// RC4 is its own inverse, so this one function would both encrypt and decrypt. The key must not be
// empty, because its size is used as a divisor.
QByteArray rc4(const QByteArray &key, const QByteArray &data)
{
    std::array<unsigned char, 256> s {};
    for (int i = 0; i < 256; ++i)
        s[size_t(i)] = static_cast<unsigned char>(i);
    // Key setup: the table holds each value from 0 to 255 once and is only ever swapped, so it
    // stays a permutation. The mask keeps j inside it.
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[size_t(i)] + static_cast<unsigned char>(key.at(i % key.size()))) & 0xFF;
        std::swap(s[size_t(i)], s[size_t(j)]);
    }
    QByteArray out(data.size(), '\0');
    for (qsizetype n = 0, i = 0, j = 0; n < data.size(); ++n) {
        i = (i + 1) & 0xFF;
        j = (j + s[size_t(i)]) & 0xFF;
        std::swap(s[size_t(i)], s[size_t(j)]);
        out[n] = char(static_cast<unsigned char>(data.at(n)) ^ s[size_t((s[size_t(i)] + s[size_t(j)]) & 0xFF)]);
    }
    return out;
}

// Brings a password to exactly 32 bytes: "secret" keeps its 6 bytes and takes the first 26 of the
// padding, an empty one becomes the whole padding, and a longer one is cut.
QByteArray paddedPassword(const QByteArray &password)
{
    static const unsigned char padding[32]
        = {0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41, 0x64, 0x00, 0x4E, 0x56, 0xFF, 0xFA, 0x01, 0x08, 0x2E, 0x2E,
            0x00, 0xB6, 0xD0, 0x68, 0x3E, 0x80, 0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A};
    QByteArray padded = password.left(32);
    padded.append(reinterpret_cast<const char *>(padding), 32 - padded.size());
    return padded;
}

} // namespace

bool writePasswordLockedPdf(const QString &path)
{
    // Standard security handler, revision 2 (40-bit RC4): enough for a reader
    // to recognise that the user password is not empty.
    const QByteArray userPassword = "secret";
    const QByteArray ownerPassword = "owner";
    const QByteArray fileId = QByteArray::fromHex("0123456789abcdef0123456789abcdef");
    const qint32 permissions = -4;

    // The first 5 bytes of the digest are the 40-bit key. The owner entry is the padded user
    // password encrypted with it, so the owner password can recover the user password.
    const QByteArray ownerKey
        = QCryptographicHash::hash(paddedPassword(ownerPassword), QCryptographicHash::Md5).left(5);
    const QByteArray ownerEntry = rc4(ownerKey, paddedPassword(userPassword));

    // A reader repeats this digest, so the order is fixed: padded user password, owner entry,
    // permissions, file id. The permissions go in lowest byte first, which turns -4 into FC FF FF
    // FF.
    QByteArray keySource = paddedPassword(userPassword) + ownerEntry;
    for (int shift = 0; shift < 32; shift += 8)
        keySource.append(char((quint32(permissions) >> shift) & 0xFF));
    keySource.append(fileId);
    const QByteArray fileKey = QCryptographicHash::hash(keySource, QCryptographicHash::Md5).left(5);
    // The user entry is the bare padding encrypted with the file key. A reader that tries an empty
    // password derives another key, finds no match and has to ask.
    const QByteArray userEntry = rc4(fileKey, paddedPassword(QByteArray()));

    // The page has no content stream and these objects hold no strings outside the encryption
    // dictionary, so nothing else needs encrypting. The order matters: object n is entry n - 1,
    // and the references such as "4 0 R" rely on it.
    const QList<QByteArray> objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>",
        "<< /Filter /Standard /V 1 /R 2 /O <" + ownerEntry.toHex() + "> /U <" + userEntry.toHex() + "> /P "
            + QByteArray::number(permissions) + " >>",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        // Taken before the object is appended, so it is the position of its first byte. The header
        // line is 9 bytes long, so object 1 starts at 9.
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // The table counts one entry more than there are objects, for the free entry 0. Each entry
    // must be exactly 20 bytes, hence the ten-digit offsets and the space before the line break.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R /Encrypt 4 0 R /ID [<"
        + fileId.toHex() + "> <" + fileId.toHex() + ">] >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";

    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size();
}

bool writePdf(const QString &path, const QList<FixturePage> &pages, const FixtureLayout &layout)
{
    QPdfWriter writer(path);
    writer.setResolution(72);
    writer.setPageSize(QPageSize(layout.pagePoints, QPageSize::Point));
    // Without margins the painter's origin is the corner of the paper, so marginPoints is the
    // whole margin and a scanned picture can cover the full page.
    writer.setPageMargins(QMarginsF());
    QPainter painter;
    if (!painter.begin(&writer))
        return false;
    QFont font(QStringLiteral("DejaVu Sans"));
    const double step = layout.fontPoints * layout.lineSpacing;
    for (qsizetype index = 0; index < pages.size(); ++index) {
        if (index > 0)
            writer.newPage();
        const FixturePage &page = pages.at(index);
        if (!page.scanned) {
            font.setPointSizeF(layout.fontPoints);
            painter.setFont(font);
            // drawText places the baseline, so one font size is added to the margin. With the
            // default layout the baselines are at 50, 66, 82 and so on.
            double y = layout.marginPoints + layout.fontPoints;
            for (const QString &line : page.lines) {
                painter.drawText(QPointF(layout.marginPoints, y), line);
                y += step;
            }
            continue;
        }
        // At 150 dpi this is about 2.083, so an A4 page of 595 by 842 points becomes a picture of
        // 1240 by 1754 pixels.
        const double pixelsPerPoint = layout.scanDpi / 72;
        QImage picture((layout.pagePoints * pixelsPerPoint).toSize(), QImage::Format_Grayscale8);
        picture.fill(Qt::white);
        {
            QPainter scan(&picture);
            scan.setRenderHint(QPainter::TextAntialiasing);
            QFont scanFont = font;
            // Sized in pixels, because a point size would follow the image's own resolution and
            // not scanDpi. The fraction is dropped: 10 points give 20 pixels.
            scanFont.setPixelSize(int(layout.fontPoints * pixelsPerPoint));
            scan.setFont(scanFont);
            double y = (layout.marginPoints + layout.fontPoints) * pixelsPerPoint;
            for (const QString &line : page.lines) {
                scan.drawText(QPointF(layout.marginPoints * pixelsPerPoint, y), line);
                y += step * pixelsPerPoint;
            }
        }
        painter.drawImage(QRectF(QPointF(0, 0), layout.pagePoints), picture);
    }
    return painter.end();
}

} // namespace scenovo::test
