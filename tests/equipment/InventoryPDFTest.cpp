/*
 * Renders made-up inventories to PDF in memory and reads the bytes back with Poppler, to check
 * page breaks, printed texts, word positions and the error results. Items come from card() or
 * cards(), go through render() into a document, and are then read either as a page's whole text or
 * as single words with their boxes. Page indexes given to the readers start at 0, while the
 * printed footers count from 1. The tests share no state: each builds its own items.
 */
#include "equipment/InventoryPDF.h"

#include <QRectF>

#include <gtest/gtest.h>

#include <poppler-qt6.h>

#include <memory>

using namespace scenovo;

namespace {

// The number is padded to two digits because the tests look names up with contains(): unpadded,
// "Item 1" would also be found on a page that only holds "Item 17".
Equipment card(int n, EquipmentStatus status = EquipmentStatus::ready)
{
    Equipment item;
    item.id = QUuid::createUuid();
    item.name = QStringLiteral("Item %1").arg(n, 2, 10, QLatin1Char('0'));
    item.manufacturer = QStringLiteral("Barco");
    item.model = QStringLiteral("E2");
    item.status = status;
    item.ipAddress = QStringLiteral("10.0.0.%1").arg(n);
    item.firmware = QStringLiteral("v%1").arg(n);
    return item;
}

QList<Equipment> cards(int count)
{
    QList<Equipment> items;
    for (int n = 1; n <= count; ++n)
        items.append(card(n));
    return items;
}

// Null when the export returned an error instead of bytes, and also when Poppler cannot parse
// them, so callers assert on the pointer before using it.
std::unique_ptr<Poppler::Document> render(const QList<Equipment> &items, const QString &festival)
{
    const InventoryPDFResult result = inventoryPDFData(items, festival);
    const auto *bytes = std::get_if<QByteArray>(&result);
    if (!bytes)
        return nullptr;
    return Poppler::Document::loadFromData(*bytes);
}

QString pageText(const Poppler::Document &document, int page)
{
    // A null rectangle asks Poppler for the text of the whole page. The index must be below
    // numPages(), as Poppler has no page to return beyond it.
    return document.page(page)->text(QRectF());
}

// The words of a page with their boxes, in points from the top-left corner.
struct Word
{
    QString text;
    QRectF box;
};

QList<Word> words(const Poppler::Document &document, int page)
{
    QList<Word> found;
    for (const std::unique_ptr<Poppler::TextBox> &box : document.page(page)->textList())
        found.append({box->text(), box->boundingBox()});
    return found;
}

// Compares whole words, so a label of several words has to be looked up one word at a time. The
// first match in Poppler's order wins.
std::optional<Word> firstWord(const Poppler::Document &document, int page, const QString &text)
{
    for (const Word &word : words(document, page)) {
        if (word.text == text)
            return word;
    }
    return std::nullopt;
}

} // namespace

TEST(InventoryPDF, EightCardsToAPageInOrder)
{
    struct Case
    {
        int items;
        QStringList footers;
        QList<int> cardsPerPage;
    };
    // Eight items fill a page exactly and must not open an empty second one; 9 and 17 each leave a
    // single card for the last page.
    const Case cases[] = {
        {1, {"Export KVX — Page 1/1"}, {1}},
        {8, {"Export KVX — Page 1/1"}, {8}},
        {9, {"Export KVX — Page 1/2", "Export KVX — Page 2/2"}, {8, 1}},
        {17, {"Export KVX — Page 1/3", "Export KVX — Page 2/3", "Export KVX — Page 3/3"}, {8, 8, 1}},
    };
    for (const Case &c : cases) {
        const QList<Equipment> items = cards(c.items);
        const auto document = render(items, QStringLiteral("Les Nuits"));
        ASSERT_TRUE(document) << c.items;
        ASSERT_EQ(document->numPages(), c.footers.size()) << c.items;
        // Runs on across the pages, so each page is checked for its own slice of the input: with
        // nine items, page 0 must hold items 0 to 7 and page 1 item 8.
        int next = 0;
        for (int page = 0; page < document->numPages(); ++page) {
            const QString text = pageText(*document, page);
            EXPECT_TRUE(text.contains(c.footers.at(page))) << c.items << " page " << page;
            EXPECT_TRUE(text.contains(QStringLiteral("Les Nuits"))) << c.items;
            EXPECT_TRUE(text.contains(QStringLiteral("INVENTAIRE MATÉRIEL"))) << c.items;
            for (int k = 0; k < c.cardsPerPage.at(page); ++k, ++next)
                EXPECT_TRUE(text.contains(items.at(next).name)) << items.at(next).name.toStdString();
        }
        EXPECT_EQ(next, c.items);
    }
}

TEST(InventoryPDF, CardsStandWhereTheLayoutPutsThem)
{
    QList<Equipment> items = cards(9);
    // Index 8 is the first item past a full page. Its name is one word so that firstWord() can
    // find it.
    items[8].name = QStringLiteral("Neuvième");
    items[8].status = EquipmentStatus::offline;
    const auto document = render(items, QStringLiteral("Fest"));
    ASSERT_TRUE(document);
    const std::unique_ptr<Poppler::Page> page = document->page(0);
    EXPECT_NEAR(page->pageSizeF().width(), 595, 0.01);
    EXPECT_NEAR(page->pageSizeF().height(), 842, 0.01);

    // The second page's only card is at the top: its name box starts 842 - 695 - 20 = 127 pt down.
    const std::optional<Word> name = firstWord(*document, 1, QStringLiteral("Neuvième"));
    ASSERT_TRUE(name);
    EXPECT_NEAR(name->box.left(), 44, 1.5);
    EXPECT_GT(name->box.top(), 126);
    EXPECT_LT(name->box.bottom(), 147);

    // Right-aligned at the box's right edge, x 546.
    const std::optional<Word> offline = firstWord(*document, 1, QStringLiteral("ligne"));
    ASSERT_TRUE(offline);
    EXPECT_NEAR(offline->box.right(), 546, 1.5);
    const std::optional<Word> hors = firstWord(*document, 1, QStringLiteral("Hors"));
    ASSERT_TRUE(hors);
    // The status prints as two words and only the last one touches the right edge, so the first is
    // checked for its order and for staying right of x 456.
    EXPECT_LT(hors->box.left(), offline->box.left());
    EXPECT_GT(hors->box.left(), 456);
}

TEST(InventoryPDF, EmptyAndLongTexts)
{
    Equipment bare = card(1);
    bare.ipAddress.clear();
    bare.firmware.clear();
    bare.status = EquipmentStatus::attention;
    Equipment spaced = card(2);
    spaced.ipAddress = QStringLiteral("  ");
    Equipment longName = card(3);
    longName.name = QStringLiteral("Processeur vidéo de secours pour la scène principale et les écrans latéraux");
    Equipment twoLines = card(4);
    twoLines.name = QStringLiteral("Ligne un\nLigne deux");

    const auto document = render({bare, spaced, longName, twoLines}, QString());
    ASSERT_TRUE(document);
    const QString text = pageText(*document, 0);
    EXPECT_TRUE(text.contains(QStringLiteral("IP : —"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Firmware : —")));
    // The letters "fi" can be merged into one glyph by a font, and the extracted word might then
    // no longer match its plain spelling.
    EXPECT_TRUE(text.contains(QStringLiteral("À vérifier"))) << "no ligature in the text layer";
    // Only the first card has an empty address. A second match would mean that the two spaces of
    // the second card were replaced by the dash too.
    EXPECT_EQ(text.count(QStringLiteral("IP : —")), 1) << "a blank address is printed as it is";
    EXPECT_TRUE(text.contains(QStringLiteral("INVENTAIRE MATÉRIEL")));
    EXPECT_TRUE(text.contains(QStringLiteral("…")));
    // Together with the ellipsis, the absent last word shows that the long name was shortened.
    EXPECT_FALSE(text.contains(QStringLiteral("latéraux")));
    // The line break inside the name is printed as a space.
    EXPECT_TRUE(text.contains(QStringLiteral("Ligne un Ligne deux")));
}

TEST(InventoryPDF, Failures)
{
    const InventoryPDFResult empty = inventoryPDFData({}, QStringLiteral("Fest"));
    // The result holds either bytes or an error, and std::get throws on the wrong alternative, so
    // the kind is asserted first.
    ASSERT_TRUE(std::holds_alternative<EquipmentPDFExportError>(empty));
    EXPECT_EQ(std::get<EquipmentPDFExportError>(empty), EquipmentPDFExportError::emptyInventory);
    EXPECT_EQ(equipmentPDFExportErrorDescription(EquipmentPDFExportError::emptyInventory),
        QStringLiteral("Aucun équipement à exporter."));
    EXPECT_EQ(equipmentPDFExportErrorDescription(EquipmentPDFExportError::renderFailed),
        QStringLiteral("Impossible de générer le PDF d'inventaire."));
}
