/*
 * Supplies the built-in menu choices and the small texts that go with them. The default option
 * lists are built anew for each call and belong to the caller, while the time and cable lists are
 * built once and handed out by reference.
 */
#include "artist/ArtistOptions.h"

namespace scenovo {

// The resolutions are written with the multiplication sign, so a text typed with the letter x
// equals none of them.
ArtistOptionLists defaultArtistOptionLists()
{
    ArtistOptionLists lists;
    lists.resolutionOptions
        = {QStringLiteral("1280 × 720"), QStringLiteral("1920 × 1080"), QStringLiteral("2048 × 1080"),
            QStringLiteral("2560 × 1440"), QStringLiteral("3840 × 1080"), QStringLiteral("3840 × 2160"),
            QStringLiteral("4096 × 2160"), QStringLiteral("7680 × 2160"), QStringLiteral("Custom")};
    lists.frameRateOptions
        = {QStringLiteral("23.98 Hz"), QStringLiteral("24 Hz"), QStringLiteral("25 Hz"), QStringLiteral("29.97 Hz"),
            QStringLiteral("30 Hz"), QStringLiteral("50 Hz"), QStringLiteral("59.94 Hz"), QStringLiteral("60 Hz")};
    lists.inputOptions = {QStringLiteral("HDMI"), QStringLiteral("SDI"), QStringLiteral("DVI"), QStringLiteral("DP")};
    lists.fibreOptions = {QStringLiteral("Fibre OpticalCon - Multimode - Dual"),
        QStringLiteral("Fibre OpticalCon - Multimode - Quad"), QStringLiteral("Fibre OpticalCon - Monomode - Dual")};
    lists.mediaServerOptions = {QStringLiteral("Resolume"), QStringLiteral("Millumin"), QStringLiteral("disguise"),
        QStringLiteral("Smode"), QStringLiteral("Watchout"), QStringLiteral("Hippotizer")};
    lists.signalLinkOptions = {QStringLiteral("STAGE"), QStringLiteral("FOH")};
    return lists;
}

const QStringList &quarterHourTimes()
{
    static const QStringList times = [] {
        QStringList list;
        list.reserve(96);
        // i counts quarter hours through the day, 24 times 4 of them. 37 gives hour 9 and minute
        // 15, padded to "09:15"; the last, 95, gives "23:45".
        for (int i = 0; i < 96; ++i)
            list.append(
                QStringLiteral("%1:%2").arg(i / 4, 2, 10, QLatin1Char('0')).arg((i % 4) * 15, 2, 10, QLatin1Char('0')));
        return list;
    }();
    return times;
}

const QStringList &cableTypes()
{
    static const QStringList types = {QStringLiteral("HDMI"), QStringLiteral("SDI"), QStringLiteral("CAT5")};
    return types;
}

QString cableLinkText(const QString &cableType)
{
    // The type is appended unchanged, so "SDI" becomes "Câble SDI".
    return QStringLiteral("Câble ") + cableType;
}

QString menuValueText(const QString &value, const QString &placeholder)
{
    // Only an empty value counts as missing; one made of spaces is shown as it is.
    return value.isEmpty() ? placeholder : value;
}

} // namespace scenovo
