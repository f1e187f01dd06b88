#pragma once

#include <QString>
#include <QStringList>

namespace scenovo {

// The choices the sheet's option menus offer, as the host hands them over.
struct ArtistOptionLists
{
    QStringList resolutionOptions;
    QStringList frameRateOptions;
    QStringList inputOptions;
    QStringList fibreOptions;
    QStringList mediaServerOptions;
    QStringList signalLinkOptions;
};

ArtistOptionLists defaultArtistOptionLists();

// "00:00", "00:15" … "23:45": built on first use and shared for the life of
// the process, since every time menu lists them.
const QStringList &quarterHourTimes();

// Cable kinds of the stage link menus, and the text each entry stores.
const QStringList &cableTypes();
QString cableLinkText(const QString &cableType);

// The label an option menu shows: the value as stored, or the placeholder
// when the value is empty.
QString menuValueText(const QString &value, const QString &placeholder);

} // namespace scenovo
