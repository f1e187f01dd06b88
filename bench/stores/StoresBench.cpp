// One inventory edit and one node move, each with its save on disk, beside
// writing the same bytes with QSaveFile alone. A drag calls moveNode on every
// pointer event, so that ratio is what a drag costs above the bare write.
#include "BenchStats.h"
#include "equipment/EquipmentStore.h"
#include "signalflow/SignalFlowStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace scenovo;
using namespace scenovo::bench;

namespace {

// Medians in microseconds: the store's call with its save, and the bare QSaveFile write.
struct Medians
{
    double storeUs = 0;
    double saveFileUs = 0;
};
// Filled by measure while the benchmarks run and read by printRatio afterwards. The two must use
// the same key, since looking up an unknown one inserts zeros.
std::map<std::string, Medians> results;

double microsecondsOf(const std::function<void()> &call)
{
    const auto start = std::chrono::steady_clock::now();
    call();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

// Serves as the floor and also seeds the files the stores open. If the file cannot be opened,
// nothing is written and the call returns quietly.
void saveFileAlone(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(bytes);
        file.commit();
    }
}

// The store call and a bare QSaveFile of the bytes it just wrote take turns, so
// both see the same disk and the same load from other programs.
void measure(
    benchmark::State &state, const std::string &name, const QString &storeFile, const std::function<void()> &storeCall)
{
    const QString plainFile = storeFile + QStringLiteral(".plain");
    std::vector<double> store;
    std::vector<double> plain;
    for (auto _ : state) {
        store.push_back(microsecondsOf(storeCall));
        // Keeps the read-back out of the library's own timing. The medians do not depend on it,
        // because microsecondsOf times each side by itself.
        state.PauseTiming();
        QFile written(storeFile);
        // Read again in each iteration because the store call has just changed the file. An open
        // failure leaves the array empty.
        const QByteArray bytes = written.open(QIODevice::ReadOnly) ? written.readAll() : QByteArray();
        state.ResumeTiming();
        plain.push_back(microsecondsOf([&] { saveFileAlone(plainFile, bytes); }));
    }
    const Medians medians {median(store), median(plain)};
    // A second run under the same name, such as a repetition asked for on the command line,
    // replaces the earlier medians.
    results[name] = medians;
    state.counters["store_median_us"] = medians.storeUs;
    state.counters["qsavefile_median_us"] = medians.saveFileUs;
}

// A festival-sized inventory: sixty devices with every field filled.
QList<Equipment> inventory()
{
    QList<Equipment> items;
    for (int i = 0; i < 60; ++i) {
        Equipment item;
        item.id = QUuid::createUuid();
        item.name = QStringLiteral("Device %1").arg(i);
        item.manufacturer = QStringLiteral("Maker");
        item.model = QStringLiteral("Model %1").arg(i % 7);
        // The remainders spread the items over categories and statuses: item 13 gets category 3
        // and status 1. The lists must hold at least ten and four entries.
        item.category = allEquipmentCategories().at(i % 10);
        item.status = allEquipmentStatuses().at(i % 4);
        item.ipAddress = QStringLiteral("192.168.10.%1").arg(i + 1);
        item.firmware = QStringLiteral("1.%1.0").arg(i);
        item.serialNumber = QStringLiteral("SN-%1").arg(10000 + i);
        item.location = i % 2 ? QStringLiteral("FOH") : QStringLiteral("Régie vidéo");
        item.notes = QStringLiteral("Câble SDI 12G / retour fibre.\nVérifié la veille.");
        item.lastChecked = 700000000 + i;
        items.append(item);
    }
    return items;
}

// A stage diagram of forty cards in chains of four, the sample's shape repeated.
SignalFlowDocument stageDiagram()
{
    SignalFlowDocument document;
    for (int chain = 0; chain < 10; ++chain) {
        const SignalFlowDocument sample = defaultSignalFlowDocument();
        // A copy, so that it can be moved. Its id stays as it was, which is what keeps the
        // sample's links, appended below, attached to these nodes.
        for (SignalFlowNode node : sample.nodes) {
            // Chain 0 stays in place and chain 3 moves down by 480, so the chains lie below one
            // another.
            node.position.ry() += 160 * chain;
            document.nodes.append(node);
        }
        document.links.append(sample.links);
    }
    return document;
}

void BM_EquipmentFieldUpdate(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("equipment.json"));
    // The file must exist before the store is constructed on the folder, as the next lines take an
    // item from what it loaded.
    saveFileAlone(path, *encodeEquipmentList(inventory()));
    EquipmentStore store(dir.path());
    // The update works on the selected item, so one from the middle of the sixty is selected
    // first, outside the timing.
    store.setSelectedID(store.items().at(30).id);
    int keystroke = 0;
    // The counter gives each call a new name, so every iteration makes a real change.
    measure(state, "equipment", path,
        [&] { store.updateSelectedEquipmentField(&Equipment::name, QStringLiteral("Device %1").arg(++keystroke)); });
}

void BM_SignalFlowNodeMove(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("signal-flow.json"));
    saveFileAlone(path, *encodeSignalFlowDocument(stageDiagram()));
    SignalFlowStore store(dir.path());
    const QUuid id = store.nodes().at(17).id;
    double x = 500;
    // Each call moves the node half a unit to the right, from 500.5 to 750 over the 500
    // iterations, so no two positions are equal.
    measure(state, "signal flow", path, [&] { store.moveNode(id, QPointF(x += 0.5, 370.25)); });
}

// A fixed count gives each median 500 samples and stops the library from choosing its own number
// of iterations, each of which writes two files.
BENCHMARK(BM_EquipmentFieldUpdate)->Iterations(500);
BENCHMARK(BM_SignalFlowNodeMove)->Iterations(500);

void printRatio(const char *what, const std::string &name)
{
    const Medians &m = results[name];
    std::printf("%-34s %9.1f us   QSaveFile alone %9.1f us   ratio %.2f\n", what, m.storeUs, m.saveFileUs,
        m.saveFileUs > 0 ? m.storeUs / m.saveFileUs : 0.0);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Takes the library's own flags out of argv. If a filter leaves a benchmark out, its line in
    // the closing table shows zeros, because measure never stored medians for it.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nMedian of one call, save on disk included, beside the same bytes through QSaveFile:\n");
    printRatio("equipment field update (60 items)", "equipment");
    printRatio("node move (40 nodes, 30 links)", "signal flow");
    return 0;
}
