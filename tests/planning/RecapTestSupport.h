#pragma once

#include "support/MainWindowFixture.h"

#include "export/PDFExportError.h"
#include "model/Artist.h"
#include "model/FestivalProfile.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QSignalSpy>
#include <QWidget>

#include <ostream>

inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace scenovo::test {

// The widget a signal handed out, as its own type.
template<typename T> T *widgetAt(const QSignalSpy &spy, qsizetype call)
{
    return qobject_cast<T *>(spy.at(call).at(0).value<QWidget *>());
}

// One call the stand-in renderer received.
struct RenderCall
{
    QString festivalName;
    QStringList artistNames;
};

// A store with one festival and a window to show things over; the renderer
// records its calls and returns `renderResult`.
class RecapFixture : public MainWindowFixture
{
protected:
    RecapFixture() { window.resize(800, 600); }

    FestivalDay day(const QString &name) { return FestivalDay {QUuid::createUuid(), name, 0}; }

    Artist artist(const QString &name, std::optional<QUuid> dayID, const QString &stage = QStringLiteral("MAIN"),
        const QString &showStart = QStringLiteral("21:00"))
    {
        Artist a;
        a.id = QUuid::createUuid();
        a.name = name;
        a.stage = stage;
        a.showStart = showStart;
        a.festivalDayID = dayID;
        return a;
    }

    void setFestival(const QString &name, const QList<FestivalDay> &days, std::optional<QUuid> selectedDay,
        const QList<Artist> &artists)
    {
        FestivalProject project = festival(name);
        project.profile.days = days;
        project.profile.selectedDayID = selectedDay;
        project.artists = artists;
        setFestivals({project});
    }

    std::function<PDFExportResult(const FestivalProfile &, const QList<Artist> &)> renderer()
    {
        return [this](const FestivalProfile &profile, const QList<Artist> &artists) {
            RenderCall call {profile.name, {}};
            for (const Artist &a : artists)
                call.artistNames.append(a.name);
            renderCalls.append(call);
            return renderResult;
        };
    }

    static QByteArray readFile(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Answers a save panel as a user would: types the path and saves.
    static void saveAs(QFileDialog *panel, const QString &path)
    {
        panel->selectFile(path);
        static_cast<QDialog *>(panel)->accept(); // what "Save" does
    }

    QWidget window;
    QList<RenderCall> renderCalls;
    PDFExportResult renderResult = QByteArray("%PDF-1.4 recap");
    QTemporaryDir outputs;
};

} // namespace scenovo::test
