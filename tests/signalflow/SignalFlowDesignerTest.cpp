/*
 * Exercises the signal flow designer through its real widgets, with stores that write into a
 * temporary folder. Clicks, key presses and synthetic mouse events enter the view, which changes
 * the flow store; the tests check the store, the view and often the saved file read back from
 * disk. Mouse positions are given in canvas coordinates and mapped to the viewport at the current
 * zoom, so the zoom must be set before a drag. The PDF tests render to a file and read it back
 * with Poppler for page size, text and pixels.
 */
#include "signalflow/SignalFlowDesignerView.h"

#include "equipment/EquipmentStore.h"
#include "signalflow/SignalFlowCanvas.h"
#include "signalflow/SignalFlowStore.h"
#include "support/TestEnvironment.h"

#include <poppler-qt6.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace scenovo;

namespace {

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class SignalFlowDesignerTest : public ::testing::Test
{
protected:
    // The view is shown at a fixed size and its events are processed, so the canvas is laid out
    // before any point is mapped to the screen.
    SignalFlowDesignerTest()
    {
        stores.signalFlowStore = &flow;
        stores.equipmentStore = &equipment;
        view = std::make_unique<SignalFlowDesignerView>(stores);
        view->resize(1440, 860);
        view->show();
        QCoreApplication::processEvents();
    }

    // EXPECT is used because the ASSERT macros return without a value and so only compile in void
    // functions.
    template<typename T> T *child(const char *name) const
    {
        T *found = view->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // A scroll area receives its mouse events on the viewport, not on the view itself.
    QWidget *viewport() const { return view->canvas()->viewport(); }
    QPoint onScreen(const QPointF &canvasPoint) const { return view->canvas()->mapFromScene(canvasPoint); }

    // Follows Qt's convention: a move has no button of its own, and held is the state after the
    // event, so a press passes the left button and a release passes none.
    void mouse(QEvent::Type type, const QPoint &at, Qt::MouseButtons held)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), viewport()->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport(), &event);
    }
    // Each move is an offset in screen pixels from the start point, not from the move before it.
    // The release happens at the last offset, or at the start when there are no moves, which makes
    // a tap.
    void drag(const QPointF &canvasStart, const QList<QPoint> &moves)
    {
        const QPoint start = onScreen(canvasStart);
        mouse(QEvent::MouseButtonPress, start, Qt::LeftButton);
        for (const QPoint &move : moves)
            mouse(QEvent::MouseMove, start + move, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, start + (moves.isEmpty() ? QPoint() : moves.last()), Qt::NoButton);
    }
    void tap(const QPointF &canvasPoint) { drag(canvasPoint, {}); }
    // The slider counts in thousandths, so 550 is a zoom of 0.55.
    void setZoom(int thousandths) { child<QSlider>("zoomSlider")->setValue(thousandths); }

    // The folder comes first because both stores take its path, and the view comes last so that it
    // is destroyed before the stores it uses.
    test::TempStoreFolder folder;
    SignalFlowStore flow {folder.path()};
    EquipmentStore equipment {folder.path()};
    AppStores stores;
    std::unique_ptr<SignalFlowDesignerView> view;
};

TEST_F(SignalFlowDesignerTest, NewNodesTakeTheFivePlacesInTurn)
{
    ASSERT_EQ(flow.nodes().size(), 4);
    auto *name = child<QLineEdit>("newNodeName");
    // The place follows from the node count modulo five, with steps of 34 in both directions from
    // (220, 180). The sample has 4 nodes, so the first new one lands at 220 + 4 × 34 = 356 and 180
    // + 4 × 34 = 316; with 5 nodes it starts over at (220, 180).
    const QPointF expected[] = {{356, 316}, {220, 180}, {254, 214}, {288, 248}, {322, 282}, {356, 316}};
    for (const QPointF &place : expected) {
        // The spaces around the name must be trimmed from the title.
        name->setText(QStringLiteral("  Boîtier  "));
        QTest::keyClick(name, Qt::Key_Return);
        ASSERT_FALSE(flow.nodes().isEmpty());
        const SignalFlowNode &added = flow.nodes().last();
        EXPECT_EQ(added.position, place);
        EXPECT_EQ(added.title, QStringLiteral("Boîtier"));
        EXPECT_TRUE(added.subtitle.isEmpty());
        EXPECT_EQ(added.systemImage, QStringLiteral("rectangle.connected.to.line.below"));
        EXPECT_EQ(flow.selectedNodeID(), added.id);
        EXPECT_TRUE(name->text().isEmpty());
    }
    EXPECT_EQ(flow.nodes().size(), 10);
    // Reading the file back shows that the additions were saved and not just kept in memory: 4
    // sample nodes plus 6.
    EXPECT_EQ(decodeSignalFlowDocument(readFile(flow.filePath()))->nodes.size(), 10);
}

TEST_F(SignalFlowDesignerTest, BlankNamesAddNothing)
{
    auto *name = child<QLineEdit>("newNodeName");
    auto *add = child<QPushButton>("addNodeButton");
    EXPECT_FALSE(add->isEnabled());
    QTest::keyClicks(name, QStringLiteral("   "));
    EXPECT_FALSE(add->isEnabled());
    QTest::keyClick(name, Qt::Key_Return);
    EXPECT_EQ(flow.nodes().size(), 4);
    // The sample itself is not written to disk; the file appears with the first real change.
    EXPECT_FALSE(QFile::exists(flow.filePath())) << "nothing written";
    QTest::keyClicks(name, QStringLiteral("x"));
    EXPECT_TRUE(add->isEnabled());
}

TEST_F(SignalFlowDesignerTest, InventoryItemsBecomeNodesThatKeepTheirItem)
{
    Equipment item;
    item.id = QUuid::createUuid();
    item.name = QStringLiteral("MX40 Pro Main");
    item.category = EquipmentCategory::ledProcessor;
    view->addEquipmentNode(item);
    view->addEquipmentNode(item);
    // These are copies, so they stay valid when the click below adds another node to the list.
    const SignalFlowNode first = flow.nodes().at(4);
    const SignalFlowNode second = flow.nodes().at(5);
    EXPECT_EQ(first.title, QStringLiteral("MX40 Pro Main"));
    EXPECT_TRUE(first.subtitle.isEmpty()) << "no category text on the node";
    EXPECT_EQ(first.systemImage, symbolName(EquipmentCategory::ledProcessor));
    EXPECT_EQ(first.equipmentID, item.id);
    EXPECT_EQ(second.equipmentID, item.id);
    EXPECT_NE(first.id, second.id);
    // The second item is added with 5 nodes present, so the places start over here.
    EXPECT_EQ(second.position, QPointF(220, 180));

    // The list shows every stored item, a click adds it.
    const QList<QPushButton *> rows = view->findChildren<QPushButton *>(QStringLiteral("equipmentRow"));
    ASSERT_EQ(rows.size(), equipment.items().size());
    rows.first()->click();
    EXPECT_EQ(flow.nodes().last().equipmentID, equipment.items().first().id);
    // The subtitle is the item's location. The item built above sets none, which is why its nodes
    // have an empty subtitle.
    EXPECT_EQ(flow.nodes().last().subtitle, equipment.items().first().location);
}

TEST_F(SignalFlowDesignerTest, ZoomScalesTheScrollableCanvas)
{
    struct Case
    {
        int slider;
        const char *text;
        QSizeF area;
    };
    // The unscaled canvas is 1800 by 1100, so 0.55 gives 990 by 605. The percentage is cut off,
    // not rounded: 0.57 × 100 is slightly below 57 in floating point and shows as 56.
    const Case cases[] = {
        {550, "55 %", {990, 605}},
        {570, "56 %", {1026, 627}},
        {1000, "100 %", {1800, 1100}},
        {1500, "150 %", {2700, 1650}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        setZoom(c.slider);
        EXPECT_EQ(child<QLabel>("zoomText")->text(), QString::fromUtf8(c.text));
        const QRectF area = view->canvas()->transform().mapRect(view->canvas()->sceneRect());
        EXPECT_NEAR(area.width(), c.area.width(), 1e-6);
        EXPECT_NEAR(area.height(), c.area.height(), 1e-6);
    }
    EXPECT_EQ(SignalFlowDesignerView::zoomText(0.57), QStringLiteral("56 %"));
}

TEST_F(SignalFlowDesignerTest, DragsMoveByTheScreenTravelOverTheZoom)
{
    // At 0.8 the 80 pixels of screen travel become 80 / 0.8 = 100 canvas units, taking x from 180
    // to 280. The two moves are both totals from the start; adding them up would give 150.
    setZoom(800);
    // A copy, because the drag changes the node in the store and the old position is needed
    // afterwards.
    const SignalFlowNode resolume = flow.nodes().at(0);
    drag(resolume.position, {QPoint(40, 0), QPoint(80, 0)});
    EXPECT_EQ(flow.nodes().at(0).position, resolume.position + QPointF(100, 0));
    EXPECT_EQ(flow.selectedNodeID(), resolume.id);
    EXPECT_EQ(decodeSignalFlowDocument(readFile(flow.filePath()))->nodes.at(0).position, QPointF(280, 210));
}

TEST_F(SignalFlowDesignerTest, DragsStopAtTheCanvasEdges)
{
    // The smallest zoom tested makes the travel reach furthest: 2000 pixels are over 3600 canvas
    // units, more than the whole width.
    setZoom(550);
    const QUuid id = flow.nodes().at(0).id;
    struct Case
    {
        QPoint travel;
        QPointF expected;
    };
    // The centre stops where the card touches the edge. The limits are 105 and 1800 - 105 = 1695
    // across, 41 and 1100 - 41 = 1059 down. Each case starts where the last one ended, so the
    // other coordinate carries over.
    const Case cases[] = {
        {{-2000, 0}, {105, 210}},
        {{0, -2000}, {105, 41}},
        {{4000, 0}, {1695, 41}},
        {{0, 4000}, {1695, 1059}},
    };
    for (const Case &c : cases) {
        const SignalFlowNode node = flow.nodes().at(0);
        ASSERT_EQ(node.id, id);
        drag(node.position, {c.travel / 2, c.travel});
        EXPECT_EQ(flow.nodes().at(0).position, c.expected);
    }
}

TEST_F(SignalFlowDesignerTest, AShortPressIsATapThatMovesNothing)
{
    const SignalFlowNode barco = flow.nodes().at(1);
    // The pointer strays at most 9 pixels from the start, which still counts as a tap. It selects
    // the node, and the leftover offset at release must not move it.
    drag(barco.position, {QPoint(5, 5), QPoint(9, 0)});
    EXPECT_EQ(flow.nodes().at(1).position, barco.position);
    EXPECT_EQ(flow.selectedNodeID(), barco.id);
    EXPECT_FALSE(QFile::exists(flow.filePath())) << "a tap without a link armed writes nothing";
}

TEST_F(SignalFlowDesignerTest, LinksAreMadeByTheButtonAndTwoTaps)
{
    const SignalFlowNode a = flow.nodes().at(0);
    const SignalFlowNode d = flow.nodes().at(3);
    auto *link = child<QPushButton>("linkButton");
    EXPECT_EQ(link->text(), QStringLiteral("Relier"));
    // The first tap selects the source. The button then arms the link from the selected node, and
    // the next tap on a node completes it.
    tap(a.position);
    link->click();
    EXPECT_EQ(flow.pendingSourceID(), a.id);
    EXPECT_EQ(link->text(), QStringLiteral("Choisir la destination"));

    // A type chosen while armed is the new link's type.
    auto *picker = child<QComboBox>("linkTypePicker");
    picker->setCurrentIndex(1);
    // Qt emits activated only for a choice made by the user, so setCurrentIndex needs this signal
    // sent by hand.
    Q_EMIT picker->activated(1);
    EXPECT_EQ(flow.selectedLinkType(), SignalLinkType::hdmi);
    tap(d.position);
    // The sample diagram comes with three links.
    ASSERT_EQ(flow.links().size(), 4);
    EXPECT_EQ(flow.links().last().sourceID, a.id);
    EXPECT_EQ(flow.links().last().destinationID, d.id);
    EXPECT_EQ(flow.links().last().type, SignalLinkType::hdmi);
    EXPECT_EQ(flow.links().first().type, SignalLinkType::displayPort) << "older links keep their type";
    EXPECT_FALSE(flow.pendingSourceID());
    EXPECT_EQ(link->text(), QStringLiteral("Relier"));
}

TEST_F(SignalFlowDesignerTest, EmptyCanvasClicksChangeNothingAndAnEmptyDiagramDisablesTheButtons)
{
    const std::optional<QUuid> selected = flow.selectedNodeID();
    // This point is clear of the sample's cards, and tapping it must not drop the selection.
    tap(QPointF(900, 800));
    EXPECT_EQ(flow.selectedNodeID(), selected);

    // The button deletes the selected node, so one is selected on every pass. The links must go
    // along with their nodes.
    while (!flow.nodes().isEmpty()) {
        flow.setSelectedNodeID(flow.nodes().first().id);
        child<QPushButton>("deleteNodeButton")->click();
    }
    EXPECT_TRUE(flow.links().isEmpty());
    EXPECT_FALSE(child<QPushButton>("linkButton")->isEnabled());
    EXPECT_FALSE(child<QPushButton>("deleteNodeButton")->isEnabled());
    // Export stays available because an empty diagram can still be printed.
    EXPECT_TRUE(child<QPushButton>("exportPDFButton")->isEnabled());
}

// ---- PDF ----

std::unique_ptr<Poppler::Document> openPdf(const QString &path)
{
    return Poppler::Document::load(path);
}

QString pageText(Poppler::Document &document)
{
    // An empty rectangle asks Poppler for the text of the whole page.
    std::unique_ptr<Poppler::Page> page = document.page(0);
    return page ? page->text(QRectF()) : QString();
}

TEST_F(SignalFlowDesignerTest, TheSampleExportsAsOnePageWithItsCaptions)
{
    const QString path = folder.filePath(QStringLiteral("Signal-Flow.pdf"));
    // One node is selected on purpose, so that the border check below would catch a selection
    // drawn into the PDF.
    flow.setSelectedNodeID(flow.nodes().at(0).id);
    view->renderSignalFlowPDF(path, flow.nodes(), flow.links());
    std::unique_ptr<Poppler::Document> document = openPdf(path);
    ASSERT_TRUE(document);
    ASSERT_EQ(document->numPages(), 1);
    std::unique_ptr<Poppler::Page> page = document->page(0);
    EXPECT_EQ(page->pageSizeF(), QSizeF(1600, 900));
    const QString text = pageText(*document);
    for (const char *word : {"Resolume", "Barco E2", "MX40 Pro", "LED UPSTAGE", "DisplayPort", "Fibre", "IP"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(word))) << word;

    // The selected node prints like the others: a thin border, no blue.
    const QImage image = page->renderToImage(72, 72);
    // At 72 dpi one pixel is one PDF point, so the card's coordinates can be used directly as
    // pixel positions.
    const QRectF card = cardRect(flow.nodes().at(0).position);
    // One pixel in from the left edge at half height hits the border, away from the rounded-off or
    // busy parts of the card.
    const QColor border = image.pixelColor(int(card.left()) + 1, int(card.center().y()));
    EXPECT_LT(border.blue() - border.red(), 80) << "no selection border on paper";
}

TEST_F(SignalFlowDesignerTest, AnEmptyDiagramIsPlainBackground)
{
    const QString path = folder.filePath(QStringLiteral("empty.pdf"));
    view->renderSignalFlowPDF(path, {}, {});
    std::unique_ptr<Poppler::Document> document = openPdf(path);
    ASSERT_TRUE(document);
    // At 18 dpi the 1600 by 900 page is only 400 by 225 pixels. Every fourth pixel is compared
    // with the corner, so the test asks for one even colour without naming it.
    const QImage image = document->page(0)->renderToImage(18, 18);
    const QRgb corner = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 4) {
        for (int x = 0; x < image.width(); x += 4)
            ASSERT_EQ(image.pixel(x, y), corner) << x << "," << y;
    }
}

TEST_F(SignalFlowDesignerTest, TheFileShowsTheDiagramAsItWasWhenTheButtonWasPressed)
{
    QFileDialog *panel = nullptr;
    // Connected before the click, because the panel is expected to have been announced by the time
    // the click returns.
    QObject::connect(view.get(), &SignalFlowDesignerView::exportPanelOpened, view.get(),
        [&panel](QFileDialog *opened) { panel = opened; });
    child<QPushButton>("exportPDFButton")->click();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(panel->defaultSuffix(), QStringLiteral("pdf"));

    // A node added while the panel is open must not reach the file, since the diagram is captured
    // at the click.
    auto *name = child<QLineEdit>("newNodeName");
    name->setText(QStringLiteral("Arrivé trop tard"));
    QTest::keyClick(name, Qt::Key_Return);
    const QString path = folder.filePath(QStringLiteral("later.pdf"));
    // The signal stands in for the user picking a file, so the dialog itself need not be operated.
    Q_EMIT panel->fileSelected(path);
    std::unique_ptr<Poppler::Document> document = openPdf(path);
    ASSERT_TRUE(document);
    const QString text = pageText(*document);
    EXPECT_TRUE(text.contains(QStringLiteral("Resolume")));
    EXPECT_FALSE(text.contains(QStringLiteral("tard")));
    panel->close();
}

TEST_F(SignalFlowDesignerTest, AnUnwritableTargetShowsTheAlertAndKeepsWhatWasThere)
{
    // A folder where the file should go cannot be replaced, root or not.
    const QString path = folder.filePath(QStringLiteral("taken.pdf"));
    // The target path becomes a folder with another one inside, so it can neither be opened as a
    // file nor removed as an empty folder.
    ASSERT_TRUE(QDir().mkpath(path + QStringLiteral("/inside")));
    view->renderSignalFlowPDF(path, flow.nodes(), flow.links());
    auto *alert = view->findChild<QMessageBox *>(QStringLiteral("signalFlowExportAlert"));
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->text(), QStringLiteral("Export impossible"));
    EXPECT_TRUE(alert->informativeText().startsWith(QStringLiteral("Le fichier PDF n’a pas pu être enregistré.")));
    EXPECT_TRUE(QFileInfo(path + QStringLiteral("/inside")).isDir());
    // Closes the alert without going through one of its buttons.
    alert->done(0);
}

} // namespace
