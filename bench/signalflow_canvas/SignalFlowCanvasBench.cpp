// A drag on a large diagram as the designer lives it: 500 nodes and 1,000
// links, 300 pointer moves, each one moveNode with its save, the scene update
// and a render of the 1440 × 860 viewport; the save alone beside it; and the
// PDF export beside writing the same bytes with QSaveFile.

#include "BenchStats.h"
#include "signalflow/SignalFlowCanvas.h"
#include "signalflow/SignalFlowDesignerView.h"
#include "signalflow/SignalFlowStore.h"
#include "signalflow/SignalFlowStyleFromPalette.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace scenovo;
using namespace scenovo::bench;

namespace {

// Builds the file that SignalFlowStore opens, so it has to run before the store is constructed.
// Ids are new in each run; titles, positions and link pattern are the same every time.
void writeDiagram(const QString &folder)
{
    SignalFlowDocument document;
    for (int n = 0; n < 500; ++n) {
        SignalFlowNode node;
        node.id = QUuid::createUuid();
        node.title = QStringLiteral("Processeur %1").arg(n);
        node.subtitle = QStringLiteral("Scène %1 — FOH").arg(n % 7);
        node.systemImage = n % 2 ? QStringLiteral("display") : QStringLiteral("rectangle.grid.3x2");
        // A grid of 25 columns and 20 rows: x runs from 120 to 1656 and y from 60 to 1010, so the
        // last columns and rows start beyond a 1440 × 860 area.
        node.position = QPointF(120 + (n % 25) * 64, 60 + (n / 25) * 50);
        document.nodes.append(node);
    }
    for (int n = 0; n < 1000; ++n) {
        const SignalFlowNode &from = document.nodes.at(n % 500);
        // Link n goes from node n % 500 to node (7n + 3) % 500: link 0 joins 0 to 3, link 100
        // joins 100 to 203. No link loops back on its own node, since 6n + 3 is odd and cannot be
        // a multiple of 500. Links n and n + 500 join the same pair, with link type indexes three
        // apart modulo 7.
        const SignalFlowNode &to = document.nodes.at((n * 7 + 3) % 500);
        document.links.append({QUuid::createUuid(), from.id, to.id, allSignalLinkTypes().at(n % 7), QString()});
    }
    QSaveFile file(folder + QStringLiteral("/signal-flow.json"));
    file.open(QIODevice::WriteOnly);
    file.write(*encodeSignalFlowDocument(document));
    file.commit();
}

} // namespace

int main(int argc, char *argv[])
{
    // Qt picks its platform plugin while QApplication is constructed, so the variable must be set
    // before that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir folder;
    writeDiagram(folder.path());
    SignalFlowStore store(folder.path());
    AppStores stores;
    stores.signalFlowStore = &store;
    SignalFlowDesignerView view(stores);
    view.resize(1440 + 300, 860 + 60);
    view.show();
    // Lets layout and the first paint finish, so that the viewport size read below is settled and
    // the first timed move does not pay for opening the window.
    QCoreApplication::processEvents();
    QWidget *viewport = view.canvas()->viewport();

    // Node 260 sits in column 10, row 10, at (760, 560). Its start is copied, so each move is an
    // offset from one fixed point and the offsets do not add up.
    const QUuid dragged = store.nodes().at(260).id;
    const QPointF start = store.nodes().at(260).position;
    QImage frame(viewport->size(), QImage::Format_ARGB32_Premultiplied);
    std::vector<double> frames;
    std::vector<double> partial;
    std::vector<double> saves;
    QElapsedTimer timer;
    for (int move = 0; move < 300; ++move) {
        // What a drag costs on screen: the move, its save and the repaint of
        // the regions the card and its links left and entered.
        timer.start();
        // The extra 20 in y keeps the two moves of a round apart: round 61 goes to start + (1, 21)
        // here and to start + (1, 1) below. Neither call repeats the position before it.
        store.moveNode(dragged, start + QPointF(move % 60, 20 + move / 60));
        QCoreApplication::processEvents();
        partial.push_back(timer.nsecsElapsed() / 1e6);

        timer.start();
        store.setSelectedNodeID(dragged);
        store.moveNode(dragged, start + QPointF(move % 60, move / 60));
        QCoreApplication::processEvents();
        QPainter painter(&frame);
        // Paints the whole viewport again into the image, on top of whatever repaint processEvents
        // has just run, so a full frame counts both.
        viewport->render(&painter);
        painter.end();
        frames.push_back(timer.nsecsElapsed() / 1e6);

        timer.start();
        // Nothing has changed since the move above, so this times saving the same state once more,
        // outside the frame's own figure.
        store.saveSignalFlow();
        saves.push_back(timer.nsecsElapsed() / 1e6);
    }
    const double frameMs = median(frames);
    const double saveMs = median(saves);
    std::printf("signal-flow drag, 500 nodes / 1000 links, 300 moves\n");
    std::printf("  median frame (move + save + scene + full render): %.2f ms  (60 fps budget 16.67 ms)\n", frameMs);
    std::printf("  median move + save + partial repaint:        %.2f ms\n", median(partial));
    std::printf("  median save alone:                           %.2f ms  (%.0f %% of the frame)\n", saveMs,
        frameMs > 0 ? 100 * saveMs / frameMs : 0.0);

    const SignalFlowStyle style = signalFlowStyle(&view);
    {
        // Where a full frame goes: the links layer alone, the cards alone.
        QImage canvas(1440, 860, QImage::Format_ARGB32_Premultiplied);
        std::vector<double> linksOnly;
        std::vector<double> cardsOnly;
        for (int round = 0; round < 5; ++round) {
            // The painter is made before the timer starts and destroyed after the last reading, so
            // its set-up is in neither series.
            QPainter painter(&canvas);
            timer.start();
            paintLinks(painter, style, store.nodes(), store.links(), QRectF(0, 0, 1440, 860));
            linksOnly.push_back(timer.nsecsElapsed() / 1e6);
            timer.start();
            for (const SignalFlowNode &node : store.nodes())
                paintCard(painter, style, node, false, false);
            cardsOnly.push_back(timer.nsecsElapsed() / 1e6);
        }
        std::printf("  of a full frame: 1000 links %.2f ms, 500 cards %.2f ms\n", median(linksOnly), median(cardsOnly));
    }
    std::vector<double> renders;
    std::vector<double> writes;
    QByteArray bytes;
    for (int round = 0; round < 7; ++round) {
        timer.start();
        // Rendering and writing fall under one timer here, while the second timer covers the write
        // alone. A ratio of 1.0 would therefore mean that rendering costs nothing.
        bytes = *renderSignalFlowPDF(store.nodes(), store.links(), style);
        QSaveFile file(folder.path() + QStringLiteral("/ours.pdf"));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        file.commit();
        renders.push_back(timer.nsecsElapsed() / 1e6);

        timer.start();
        QSaveFile same(folder.path() + QStringLiteral("/same.pdf"));
        same.open(QIODevice::WriteOnly);
        same.write(bytes);
        same.commit();
        writes.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("PDF export (%lld bytes): %.2f ms; QSaveFile of the same bytes: %.2f ms; ratio %.1f\n",
        static_cast<long long>(bytes.size()), median(renders), median(writes),
        median(writes) > 0 ? median(renders) / median(writes) : 0.0);
    return 0;
}
