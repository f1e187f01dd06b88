/*
 * Turns artists and a festival profile into the sorted, ready-worded texts of the recap cards. The
 * order comes from a day position and then a show start, each mapped to a number in which a
 * missing or unreadable value becomes the type's maximum. recapCardTexts() builds a card by
 * trimming the fields, putting placeholders in blank ones and joining them with translated labels.
 * The functions keep no state and leave their inputs unchanged.
 */
#include "export/RecapTexts.h"

#include "platform/StrictInteger.h"
#include "platform/TextFolding.h"

#include <QCoreApplication>

#include <algorithm>
#include <limits>

namespace scenovo {

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("ArtistRecap", text);
}

QString orUnset(const QString &text)
{
    return textOrPlaceholder(text, tr("Non renseign\u00e9"));
}

qsizetype dayIndex(const Artist &artist, const FestivalProfile &profile)
{
    if (artist.festivalDayID) {
        for (qsizetype i = 0; i < profile.days.size(); ++i) {
            if (profile.days.at(i).id == *artist.festivalDayID)
                return i;
        }
    }
    // The maximum covers both an artist without a day and a day id that the profile no longer
    // lists, so the two groups mix at the end and are ordered by show start.
    return std::numeric_limits<qsizetype>::max();
}

QString dayName(const Artist &artist, const FestivalProfile &profile)
{
    if (artist.festivalDayID) {
        for (const FestivalDay &day : profile.days) {
            if (day.id == *artist.festivalDayID)
                return day.name;
        }
    }
    return tr("Jour non d\u00e9fini");
}

QString notesBlock(const Artist &artist)
{
    QStringList items;
    // Pointers are used because the list would otherwise copy both optionals. Video items come
    // before signal items, and blank entries are dropped, so " a " and "" give the single item
    // "a".
    for (const auto *list : {&artist.customVideoItems, &artist.customSignalItems}) {
        if (!list->has_value())
            continue;
        for (const QString &item : **list) {
            const QString trimmed = item.trimmed();
            if (!trimmed.isEmpty())
                items.append(trimmed);
        }
    }
    QStringList blocks;
    if (!items.isEmpty())
        blocks.append(tr("Compl\u00e9ments : ") + items.join(QStringLiteral(" - ")));
    const QString notes = artist.notes.trimmed();
    if (!notes.isEmpty())
        blocks.append(tr("Notes : ") + notes);
    // Either block may be absent. With both missing the join gives an empty string, which means no
    // notes block on the card.
    return blocks.join(QLatin1Char('\n'));
}

} // namespace

int timeToMinutes(const QString &text)
{
    QList<int> numbers;
    const QStringList pieces = text.trimmed().split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // Empty pieces and pieces that strictInt refuses are left out; exactly two numbers must
    // remain.
    for (const QString &piece : pieces) {
        if (const std::optional<int> number = strictInt(piece))
            numbers.append(*number);
    }
    if (numbers.size() == 2) {
        const int hours = numbers.at(0);
        const int minutes = numbers.at(1);
        // Hours run past 24 so that a show after midnight sorts after the evening: "23:30" gives
        // 1410 and "25:15" gives 1515, while "48:00" and "20:60" fall through to the maximum.
        if (hours >= 0 && hours < 48 && minutes >= 0 && minutes < 60)
            return hours * 60 + minutes;
    }
    return std::numeric_limits<int>::max();
}

bool compareArtistsForRecap(const Artist &a, const Artist &b, const FestivalProfile &profile)
{
    const qsizetype dayA = dayIndex(a, profile);
    const qsizetype dayB = dayIndex(b, profile);
    if (dayA != dayB)
        return dayA < dayB;
    // Two unreadable times are both the maximum and so compare as equal, which keeps this a valid
    // strict ordering for the sort.
    return timeToMinutes(a.showStart) < timeToMinutes(b.showStart);
}

QList<Artist> sortedForRecap(const QList<Artist> &artists, const FestivalProfile &profile)
{
    QList<Artist> sorted = artists;
    // Stability matters here: artists with the same day and start keep the order of the given
    // list.
    std::stable_sort(sorted.begin(), sorted.end(),
        [&profile](const Artist &a, const Artist &b) { return compareArtistsForRecap(a, b, profile); });
    return sorted;
}

QString textOrPlaceholder(const QString &text, const QString &placeholder)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? placeholder : trimmed;
}

// An absent flag counts as no. With a request whose backup is blank the result looks like "IMAG :
// OUI (1920x1080 · SDI 1/Non renseigné)"; a request is ignored when the flag is off.
QString captationLine(const QString &label, std::optional<bool> flag, const std::optional<VideoOutputSpec> &request)
{
    if (!flag.value_or(false))
        return label + tr(" : NON");
    if (!request)
        return label + tr(" : OUI");
    return label + tr(" : OUI (") + orUnset(request->resolution) + QStringLiteral(" \u00b7 ")
        + orUnset(request->primaryInput) + QLatin1Char('/') + orUnset(request->backupInput) + QLatin1Char(')');
}

// "Scène A/B" becomes "Scene-A-B". The text is not trimmed, so a leading space becomes a leading
// "-".
QString recapFileNamePart(const QString &text)
{
    QString part = withoutDiacritics(text);
    part.replace(QLatin1Char(' '), QLatin1Char('-'));
    part.replace(QLatin1Char('/'), QLatin1Char('-'));
    return part;
}

RecapCardTexts recapCardTexts(const Artist &artist, const FestivalProfile &profile)
{
    // These four values are resolved once because title and subtitle share them: a missing start
    // shows as "--:--" in both.
    const QString name = textOrPlaceholder(artist.name, tr("Artiste non renseign\u00e9"));
    const QString start = textOrPlaceholder(artist.showStart, QStringLiteral("--:--"));
    const QString end = textOrPlaceholder(artist.showEnd, QStringLiteral("--:--"));
    const QString stage = textOrPlaceholder(artist.stage, tr("Sc\u00e8ne non renseign\u00e9e"));

    RecapCardTexts texts;
    texts.title = start + QStringLiteral("  ") + name;
    texts.subtitle
        = dayName(artist, profile) + QStringLiteral(" - ") + stage + tr(" - Show ") + start + QLatin1Char('-') + end;
    texts.leftLines = {
        tr("Get-in : ") + orUnset(artist.getIn),
        tr("Balance : ") + orUnset(artist.balance),
        tr("Line-check : ") + orUnset(artist.lineCheck),
        tr("Media server : ") + orUnset(artist.mediaServer),
        tr("Signal principal : ") + orUnset(artist.resolution) + QStringLiteral(" \u00b7 ") + orUnset(artist.frameRate),
        tr("Entr\u00e9e / Backup : ") + orUnset(artist.primaryInput) + QStringLiteral(" / ")
            + orUnset(artist.backupInput),
    };
    // The type is read only when the fibre flag is set; a set flag with a blank type shows the
    // placeholder, not NON.
    const QString fibre = artist.fibre.value_or(false) ? orUnset(artist.fibreType.value_or(QString())) : tr("NON");
    // A stored link is shown as typed, even empty; only an absent one gets the placeholder.
    const QString link = artist.signalLink ? *artist.signalLink : tr("Non renseign\u00e9e");
    texts.rightLines = {
        captationLine(QStringLiteral("LED UPSTAGE"), artist.ledUpstage, artist.ledUpstageSpec),
        captationLine(QStringLiteral("IMAG"), artist.imag, artist.imagSpec),
        captationLine(tr("Captation festival"), artist.festivalCameras, artist.festivalCamerasSpec),
        tr("Fibre : ") + fibre,
        tr("Liaison : ") + link,
    };
    texts.notes = notesBlock(artist);
    return texts;
}

} // namespace scenovo
