// Importing a generated 20,000-artist workbook (12 columns: shared strings,
// day fractions for the times, some inline strings), beside Debian's
// python3-openpyxl reading the same file in read-only mode, every cell visited.

#include "importers/XLSXPlanningImport.h"

#include "support/XlsxBuilder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace scenovo;

namespace {

constexpr int artistCount = 20000;
constexpr int repetitions = 7;

const QStringList headerTitles = {
    QStringLiteral("Artiste"),
    QStringLiteral("Sc\u00e8ne"),
    QStringLiteral("Get-in"),
    QStringLiteral("Load-in"),
    QStringLiteral("Balance"),
    QStringLiteral("Line check"),
    QStringLiteral("D\u00e9but concert"),
    QStringLiteral("Fin concert"),
    QStringLiteral("R\u00e9solution"),
    QStringLiteral("Fr\u00e9quence"),
    QStringLiteral("Notes"),
    QStringLiteral("Statut"),
};

QByteArray dayFraction(int minutes)
{
    return QByteArray::number((minutes % 1440) / 1440.0, 'g', 15);
}

bool writeWorkbook(const QString &path)
{
    QStringList strings = headerTitles;
    const auto shared = [&strings](const QString &text) {
        qsizetype index = strings.indexOf(text);
        if (index < 0) {
            index = strings.size();
            strings.append(text);
        }
        return static_cast<int>(index);
    };
    const QStringList stages = {QStringLiteral("MAIN STAGE"), QStringLiteral("Club"), QStringLiteral("Chapiteau"),
        QStringLiteral("For\u00eat")};
    const QStringList resolutions
        = {QStringLiteral("1920x1080"), QStringLiteral("3840x2160"), QStringLiteral("Non renseign\u00e9e")};
    const QStringList statuses
        = {QStringLiteral("Pr\u00eat"), QStringLiteral("\u00c0 confirmer"), QStringLiteral("Incomplet")};

    QByteArray sheetData;
    sheetData.reserve(artistCount * 700);
    {
        QList<QByteArray> cells;
        for (int c = 0; c < headerTitles.size(); ++c)
            cells.append(test::sharedStringCell(test::cellReference(c, 1), c));
        sheetData += test::rowXml(cells, 1);
    }
    // The artist names alone make 20,000 shared strings.
    for (int i = 0; i < artistCount; ++i) {
        const int r = i + 2;
        const int show = 14 * 60 + (i * 25) % (10 * 60);
        QList<QByteArray> cells = {
            test::sharedStringCell(test::cellReference(0, r), shared(QStringLiteral("Artiste %1").arg(i))),
            test::sharedStringCell(test::cellReference(1, r), shared(stages.at(i % stages.size()))),
            test::numberCell(test::cellReference(2, r), dayFraction(show - 240)),
            test::numberCell(test::cellReference(3, r), dayFraction(show - 180)),
            test::inlineStringCell(
                test::cellReference(4, r), QStringLiteral("%1h00 - %1h30").arg((show / 60 + 21) % 24)),
            test::numberCell(test::cellReference(5, r), dayFraction(show - 30)),
            test::numberCell(test::cellReference(6, r), dayFraction(show)),
            test::numberCell(test::cellReference(7, r), dayFraction(show + 55)),
            test::sharedStringCell(test::cellReference(8, r), shared(resolutions.at(i % resolutions.size()))),
            test::numberCell(test::cellReference(9, r), QByteArray::number(i % 2 ? 50 : 60)),
            i % 5 == 0 ? test::inlineStringCell(
                test::cellReference(10, r), QStringLiteral("Retour plateau n\u00b0%1, fibre FOH").arg(i))
                       : test::sharedStringCell(test::cellReference(10, r), shared(QStringLiteral("RAS"))),
            test::sharedStringCell(test::cellReference(11, r), shared(statuses.at(i % statuses.size()))),
        };
        sheetData += test::rowXml(cells, r);
    }
    test::XlsxBuilder builder;
    builder.sharedStrings(strings).worksheet(QStringLiteral("sheet1.xml"), sheetData);
    return builder.write(path);
}

// openpyxl's own timing, so the interpreter's start-up and imports are not
// counted. Both sides are timed in processor time: on a shared machine the
// wall clock mostly measures the neighbours.
const char *const openpyxlScript = R"(
import sys, time, statistics
import openpyxl
path, runs = sys.argv[1], int(sys.argv[2])
times = []
cells = 0
for _ in range(runs):
    start = time.process_time()
    workbook = openpyxl.load_workbook(path, read_only=True, data_only=True)
    cells = 0
    for row in workbook.worksheets[0].iter_rows(values_only=True):
        for value in row:
            cells += 1
    workbook.close()
    times.append((time.process_time() - start) * 1000)
print(statistics.median(times), cells)
)";

class RecordingReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" && !run.error_occurred)
                milliseconds[run.run_name.function_name] = run.GetAdjustedCPUTime()
                    * benchmark::GetTimeUnitMultiplier(benchmark::kMillisecond)
                    / benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::map<std::string, double> milliseconds;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("planning-20000.xlsx"));
    if (!folder.isValid() || !writeWorkbook(path)) {
        std::fprintf(stderr, "could not write the sample workbook\n");
        return 1;
    }

    benchmark::RegisterBenchmark("importPlanningXLSX",
        [path](benchmark::State &state) {
            for (auto _ : state) {
                XLSXImportResult result = importPlanningXLSX(path);
                if (!result.ok() || result->artists.size() != artistCount)
                    state.SkipWithError("the sample workbook did not import");
                benchmark::DoNotOptimize(result);
            }
        })
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(repetitions)
        ->ReportAggregatesOnly(true);

    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto found = reporter.milliseconds.find("importPlanningXLSX");
    const double ours = found == reporter.milliseconds.end() ? -1.0 : found->second;

    double openpyxl = -1;
    long long openpyxlCells = 0;
    // Debian's module is installed for Debian's interpreter, whatever else PATH holds.
    QString python = QStringLiteral("/usr/bin/python3");
    if (!QFileInfo(python).isExecutable())
        python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (!python.isEmpty()) {
        QProcess process;
        process.start(
            python, {QStringLiteral("-c"), QString::fromUtf8(openpyxlScript), path, QString::number(repetitions)});
        if (process.waitForFinished(600000) && process.exitCode() == 0) {
            const QList<QByteArray> fields = process.readAllStandardOutput().trimmed().split(' ');
            if (fields.size() == 2) {
                openpyxl = fields.at(0).toDouble();
                openpyxlCells = fields.at(1).toLongLong();
            }
        } else {
            std::fprintf(stderr, "openpyxl did not run (python3-openpyxl installed?): %s\n",
                process.readAllStandardError().constData());
        }
    }

    std::printf("\nWorkbook of %d artist rows x %lld columns (%lld bytes)\n", artistCount,
        static_cast<long long>(headerTitles.size()), static_cast<long long>(QFileInfo(path).size()));
    if (ours > 0)
        std::printf("  importPlanningXLSX (median CPU)      %9.2f ms\n", ours);
    if (openpyxl > 0)
        std::printf("  openpyxl read-only, %lld cells (median CPU) %9.2f ms\n", openpyxlCells, openpyxl);
    if (ours > 0 && openpyxl > 0)
        std::printf("  openpyxl / importPlanningXLSX        %9.1f x\n", openpyxl / ours);
    return 0;
}
