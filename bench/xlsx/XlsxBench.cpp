// Importing a generated 20,000-artist workbook (12 columns: shared strings,
// day fractions for the times, some inline strings), beside Debian's
// python3-openpyxl reading the same file in read-only mode, every cell
// visited, and two floors no import can go under: inflating the worksheet
// with libzip, and building the 20,000 artists the import yields. The four
// take turns round after round, so a busy neighbour weighs on all of them.
// Usage: bench/xlsx.sh [rounds]   (default 9; installs python3-openpyxl if missing)

#include "BenchStats.h"
#include "importers/XLSXPlanningImport.h"
#include "model/Artist.h"
#include "platform/UuidText.h"

#include "support/XlsxBuilder.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <zip.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

using namespace scenovo;
using namespace scenovo::bench;

namespace {

constexpr int artistCount = 20000;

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
    QHash<QString, int> indexOf;
    for (int i = 0; i < strings.size(); ++i)
        indexOf.insert(strings.at(i), i);
    const auto shared = [&strings, &indexOf](const QString &text) {
        auto found = indexOf.constFind(text);
        if (found == indexOf.cend()) {
            found = indexOf.insert(text, int(strings.size()));
            strings.append(text);
        }
        return *found;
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

// Processor time of the whole process, every thread: the python side runs in
// a process of its own. On a shared machine the wall clock mostly measures
// the neighbours.
double cpuMilliseconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

template<typename Work> double timed(Work &&work)
{
    const double start = cpuMilliseconds();
    work();
    return cpuMilliseconds() - start;
}

// openpyxl waits for a line on its input, reads the workbook once and
// answers with its own processor time, so the interpreter's start-up and
// imports are not counted.
const char *const openpyxlScript = R"(
import sys, time
import openpyxl
path = sys.argv[1]
print("ready", flush=True)
for _ in sys.stdin:
    start = time.process_time()
    workbook = openpyxl.load_workbook(path, read_only=True, data_only=True)
    cells = 0
    for row in workbook.worksheets[0].iter_rows(values_only=True):
        for value in row:
            cells += 1
    workbook.close()
    print((time.process_time() - start) * 1000, cells, flush=True)
)";

class Openpyxl
{
public:
    explicit Openpyxl(const QString &path)
    {
        // Debian's module is installed for Debian's interpreter, whatever else PATH holds.
        QString python = QStringLiteral("/usr/bin/python3");
        if (!QFileInfo(python).isExecutable())
            python = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (python.isEmpty())
            return;
        m_process.start(python, {QStringLiteral("-c"), QString::fromUtf8(openpyxlScript), path});
        m_running = readLine() == "ready";
        if (!m_running)
            std::fprintf(stderr, "openpyxl did not start (python3-openpyxl installed?): %s\n",
                m_process.readAllStandardError().constData());
    }
    ~Openpyxl()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
        m_process.waitForFinished();
    }

    bool isRunning() const { return m_running; }
    long long cellCount() const { return m_cells; }

    // Processor milliseconds of one read, or -1.
    double run()
    {
        if (!m_running)
            return -1;
        m_process.write("go\n");
        const QList<QByteArray> fields = readLine().split(' ');
        if (fields.size() != 2) {
            m_running = false;
            return -1;
        }
        m_cells = fields.at(1).toLongLong();
        return fields.at(0).toDouble();
    }

private:
    QByteArray readLine()
    {
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(600000))
                return {};
        }
        return m_process.readLine().trimmed();
    }

    QProcess m_process;
    bool m_running = false;
    long long m_cells = 0;
};

// The worksheet entry inflated by libzip into a reused buffer, nothing read from it.
qint64 inflateWorksheet(const QString &path)
{
    int error = 0;
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!archive)
        return -1;
    qint64 total = -1;
    if (zip_file_t *entry = zip_fopen(archive, "xl/worksheets/sheet1.xml", 0)) {
        static std::array<char, 64 * 1024> buffer;
        total = 0;
        zip_int64_t got = 0;
        while ((got = zip_fread(entry, buffer.data(), buffer.size())) > 0)
            total += got;
        zip_fclose(entry);
    }
    zip_discard(archive);
    return total;
}

// The records the import yields and nothing else: each artist gets an id
// made as the import makes them,
// its own name decoded from UTF-8 as a cell's text is, and shared texts for
// the other fields; then all are freed, as the import's result is.
void buildArtists(const std::vector<QByteArray> &names)
{
    const QString stage = QStringLiteral("MAIN STAGE");
    const QString range = QStringLiteral("21:00\u201321:30");
    const QString time = QStringLiteral("14:00");
    const QString resolution = QStringLiteral("1920x1080");
    const QString frameRate = QStringLiteral("50");
    const QString notes = QStringLiteral("RAS");
    QList<Artist> artists;
    artists.reserve(qsizetype(names.size()));
    const QList<QUuid> ids = randomUuids(qsizetype(names.size()));
    for (const QByteArray &name : names) {
        Artist &artist = artists.emplaceBack();
        artist.id = ids.at(artists.size() - 1);
        artist.name = QString::fromUtf8(name);
        artist.stage = stage;
        artist.getIn = time;
        artist.loadIn = time;
        artist.balance = range;
        artist.lineCheck = time;
        artist.showStart = time;
        artist.showEnd = time;
        artist.resolution = resolution;
        artist.frameRate = frameRate;
        artist.mediaServer = resolution;
        artist.primaryInput = stage;
        artist.backupInput = stage;
        artist.notes = notes;
        artist.status = ArtistStatus::ready;
    }
    if (artists.size() != artistCount)
        std::abort();
}

struct Series
{
    const char *label;
    std::vector<double> times;

    double min() const { return times.empty() ? -1 : minimum(times); }
    double median() const { return times.empty() ? -1 : bench::median(times); }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("planning-20000.xlsx"));
    if (!folder.isValid() || !writeWorkbook(path)) {
        std::fprintf(stderr, "could not write the sample workbook\n");
        return 1;
    }
    std::vector<QByteArray> names;
    names.reserve(artistCount);
    for (int i = 0; i < artistCount; ++i)
        names.push_back(QStringLiteral("Artiste %1").arg(i).toUtf8());

    Openpyxl openpyxl(path);
    Series ours {"importPlanningXLSX", {}};
    Series python {"openpyxl read-only", {}};
    Series inflate {"floor: libzip inflate of the sheet", {}};
    Series records {"floor: 20,000 artists built and freed", {}};
    qint64 sheetBytes = 0;

    std::printf("Workbook of %d artist rows x %lld columns (%lld bytes), %d rounds, load average %.2f\n", artistCount,
        static_cast<long long>(headerTitles.size()), static_cast<long long>(QFileInfo(path).size()), rounds,
        loadAverage());
    // Each round starts with another side, so none always runs first.
    const std::array<std::function<void()>, 4> sides = {
        [&] {
            ours.times.push_back(timed([&] {
                XLSXImportResult result = importPlanningXLSX(path);
                if (!result.ok() || result->artists.size() != artistCount) {
                    std::fprintf(stderr, "the sample workbook did not import\n");
                    std::exit(1);
                }
            }));
        },
        [&] {
            if (const double ms = openpyxl.run(); ms >= 0)
                python.times.push_back(ms);
        },
        [&] { inflate.times.push_back(timed([&] { sheetBytes = inflateWorksheet(path); })); },
        [&] { records.times.push_back(timed([&] { buildArtists(names); })); },
    };
    for (int round = 0; round < rounds; ++round) {
        for (size_t i = 0; i < sides.size(); ++i)
            sides[(i + size_t(round)) % sides.size()]();
    }

    std::printf("  worksheet %lld bytes inflated; openpyxl visited %lld cells\n", static_cast<long long>(sheetBytes),
        openpyxl.cellCount());
    std::printf("  %-40s %10s %10s   (processor time)\n", "", "min ms", "median ms");
    for (const Series *series : {&ours, &python, &inflate, &records})
        std::printf("  %-40s %10.2f %10.2f\n", series->label, series->min(), series->median());
    if (!python.times.empty())
        std::printf("  openpyxl / importPlanningXLSX            %9.1fx %9.1fx   (aim >= 20x)\n",
            python.min() / ours.min(), python.median() / ours.median());
    std::printf("  importPlanningXLSX / (inflate + artists) %9.2fx %9.2fx\n",
        ours.min() / (inflate.min() + records.min()), ours.median() / (inflate.median() + records.median()));
    std::printf("  load average at the end %.2f\n", loadAverage());
    return 0;
}
