#pragma once

#include "export/PDFExportError.h"
#include "model/Artist.h"
#include "model/FestivalProfile.h"

#include <QList>
#include <QString>

#include <functional>

class QFileDialog;
class QWidget;

namespace scenovo {

class FestivalStore;

// What a recap export hands on: the artists in stored order and the
// suggested file name.
struct RecapRequest
{
    QList<Artist> artists;
    QString fileName;
};

// The selected day's artists of every stage with those that have no day;
// named "<festival>-<day>-demandes.pdf" ("jour" when the festival has no day).
RecapRequest currentDayRecap(const FestivalStore &store);
// Every artist of the selected festival; "<festival>-toutes-les-demandes.pdf".
RecapRequest allRequestsRecap(const FestivalStore &store);

// Turns a profile and artists into PDF bytes; tests hand in their own.
using RecapRenderer = std::function<PDFExportResult(const FestivalProfile &, const QList<Artist> &)>;
RecapRenderer defaultRecapRenderer();

// A save panel for a recap: non-blocking, PDF only, the name preset, Qt's
// overwrite prompt; deleted once closed. Opened by the caller.
QFileDialog *makeRecapSavePanel(QWidget *parent, const QString &fileName);

// Writes the bytes atomically. Empty on success, else the French sentence, a
// line feed and the system's reason.
QString writeRecapFile(const QString &path, const QByteArray &bytes);

} // namespace scenovo
