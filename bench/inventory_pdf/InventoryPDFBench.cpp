// The inventory PDF of 2,000 items (250 pages) beside writing the same bytes
// with QSaveFile, and the equipment list's search and sort over 5,000 items,
// which runs at every keystroke in the search field.

#include "equipment/EquipmentFilter.h"
#include "equipment/InventoryPDF.h"

#include <QGuiApplication>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace scenovo;

namespace {

QList<Equipment> inventory(int count)
{
    static const EquipmentStatus statuses[]
        = {EquipmentStatus::ready, EquipmentStatus::attention, EquipmentStatus::offline, EquipmentStatus::maintenance};
    QList<Equipment> items;
    items.reserve(count);
    for (int n = 0; n < count; ++n) {
        Equipment item;
        item.id = QUuid::createUuid();
        item.name = QStringLiteral("Processeur LED %1 — scène %2").arg(n).arg(n % 7);
        item.manufacturer = n % 2 ? QStringLiteral("NovaStar") : QStringLiteral("Brompton");
        item.model = QStringLiteral("MX%1 Pro").arg(n % 40);
        // The remainder needs at least ten categories in that list.
        item.category = allEquipmentCategories().at(n % 10);
        item.status = statuses[n % 4];
        item.ipAddress = QStringLiteral("192.168.%1.%2").arg(n / 250).arg(n % 250);
        item.firmware = QStringLiteral("1.%1.%2").arg(n % 9).arg(n % 13);
        item.serialNumber = QStringLiteral("SN-%1").arg(n, 6, 10, QLatin1Char('0'));
        // Two items in three are at FOH and each third one in the Régie vidéo, the words that the
        // search queries below spell out.
        item.location = n % 3 ? QStringLiteral("FOH") : QStringLiteral("Régie vidéo");
        item.notes = QStringLiteral("Vérifier le câblage avant l'ouverture des portes.");
        items.append(item);
    }
    return items;
}

// Throws if the export returned something other than bytes, so a failed rendering stops the
// benchmark instead of being timed as a fast one. The move avoids copying the document.
QByteArray renderOnce(const QList<Equipment> &items)
{
    InventoryPDFResult result = inventoryPDFData(items, QStringLiteral("Les Nuits 2025"));
    return std::get<QByteArray>(std::move(result));
}

void BM_InventoryPDF(benchmark::State &state)
{
    const QList<Equipment> items = inventory(2000);
    for (auto _ : state)
        benchmark::DoNotOptimize(renderOnce(items));
}
BENCHMARK(BM_InventoryPDF)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SaveSameBytes(benchmark::State &state)
{
    // Rendered once before the loop, so only the saving is timed.
    const QByteArray bytes = renderOnce(inventory(2000));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("inventaire.pdf"));
    for (auto _ : state) {
        // A new object each time, since a QSaveFile writes to a temporary file that commit renames
        // onto the target. The commit is part of the timing; from the second iteration on it
        // replaces an existing file.
        QSaveFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        benchmark::DoNotOptimize(file.commit());
    }
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_SaveSameBytes)->Unit(benchmark::kMillisecond)->Iterations(5);

// A keystroke in the search field: the list is already sorted.
void BM_FilteredItemsKeystroke(benchmark::State &state)
{
    const QList<Equipment> items = sortedByName(inventory(5000));
    // The first three are "foh" as it grows under the user's fingers. The loop cycles through all
    // five, so the figure is an average over them.
    const QString queries[]
        = {QStringLiteral("f"), QStringLiteral("fo"), QStringLiteral("foh"), QStringLiteral("régie"), QString()};
    int n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(matchingItems(items, queries[n++ % 5], std::nullopt));
}
BENCHMARK(BM_FilteredItemsKeystroke)->Unit(benchmark::kMillisecond);

// A change of an item: sort again, then search.
void BM_FilteredItemsAfterAChange(benchmark::State &state)
{
    // Left unsorted and const, so each iteration sorts the same list from scratch; the gap to the
    // benchmark above shows the cost of sorting.
    const QList<Equipment> items = inventory(5000);
    for (auto _ : state)
        benchmark::DoNotOptimize(filteredItems(items, QStringLiteral("foh"), std::nullopt));
}
BENCHMARK(BM_FilteredItemsAfterAChange)->Unit(benchmark::kMillisecond);

// Prints the two export figures and their ratio once, after the runs.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Lets the base class print its table first, then notes the two times. Names are compared by
    // their beginning because the library appends details such as the iteration count. The times
    // come in the unit each benchmark was registered with, so both must stay in milliseconds.
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.benchmark_name().find("BM_InventoryPDF") == 0)
                m_renderMs = run.GetAdjustedRealTime();
            if (run.benchmark_name().find("BM_SaveSameBytes") == 0)
                m_saveMs = run.GetAdjustedRealTime();
        }
    }
    void Finalize() override
    {
        ConsoleReporter::Finalize();
        // A filter can leave out one of the two; its time is then still 0, and neither the line
        // nor a division by zero occurs.
        if (m_renderMs > 0 && m_saveMs > 0)
            std::printf("inventory PDF of 2,000 items: %.1f ms; QSaveFile of the same bytes: %.2f ms; ratio %.0f\n",
                m_renderMs, m_saveMs, m_renderMs / m_saveMs);
    }

private:
    double m_renderMs = 0;
    double m_saveMs = 0;
};

} // namespace

int main(int argc, char **argv)
{
    // Fonts need a GUI application; the offscreen platform needs no display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    // Passing the reporter puts it in place of the default console one, which it extends.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
