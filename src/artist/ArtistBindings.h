#pragma once

#include "model/Artist.h"
#include "store/ArtistFields.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>

namespace scenovo {

class FestivalStore;

// The read and write of every control of the artist sheet. `sheetArtist` is
// the artist as the sheet read it at its last refresh: writes go to its id
// (an id the festival no longer has changes nothing), reads look that id up
// in the store again and fall back to the festival's first artist, then to
// `sheetArtist` itself.

QString readText(const FestivalStore &store, const Artist &sheetArtist, ArtistTextField field);
// Stored exactly as typed, the empty text included.
void writeText(FestivalStore &store, const Artist &sheetArtist, ArtistTextField field, const QString &text);

// The empty text when the field is absent or the festival has no artist.
QString readOptionalText(const FestivalStore &store, const Artist &sheetArtist, ArtistOptionalTextField field);
// White space alone clears the field; any other text is stored untrimmed.
void writeOptionalText(
    FestivalStore &store, const Artist &sheetArtist, ArtistOptionalTextField field, const QString &text);
// Direct writes of a menu entry: a value, or none.
void writeOptionalValue(FestivalStore &store, const Artist &sheetArtist, ArtistOptionalTextField field,
    const std::optional<QString> &value);

bool readFlag(const FestivalStore &store, const Artist &sheetArtist, ArtistBoolField field);
void writeFlag(FestivalStore &store, const Artist &sheetArtist, ArtistBoolField field, bool value);

std::optional<bool> readOptionalFlag(
    const FestivalStore &store, const Artist &sheetArtist, ArtistOptionalBoolField field);
void writeOptionalFlag(
    FestivalStore &store, const Artist &sheetArtist, ArtistOptionalBoolField field, const std::optional<bool> &value);

// An invalid colour stands for the primary text colour (see ColorText.h).
QColor readNameColor(const FestivalStore &store, const Artist &sheetArtist);
// A colour without an RGB form clears the name colour.
void writeNameColor(FestivalStore &store, const Artist &sheetArtist, const QColor &color);

// The stored request, else the default one; never absent.
VideoOutputSpec readSpec(const FestivalStore &store, const Artist &sheetArtist, ArtistSpecField field);
void writeSpec(FestivalStore &store, const Artist &sheetArtist, ArtistSpecField field, const VideoOutputSpec &spec);

// Appends to the sheet's copy of the list (absent counts as empty) and writes it whole.
void appendCustomItem(
    FestivalStore &store, const Artist &sheetArtist, ArtistStringListField field, const QString &text);
// One entry of a request list, by position. `items` is the list the row was
// built from, used when the store's artist or its list is gone.
QString customItemText(const FestivalStore &store, const Artist &sheetArtist, ArtistStringListField field,
    qsizetype index, const QStringList &items);
void setCustomItemText(FestivalStore &store, const Artist &sheetArtist, ArtistStringListField field, qsizetype index,
    const QStringList &items, const QString &text);
void removeCustomItem(FestivalStore &store, const Artist &sheetArtist, ArtistStringListField field, qsizetype index,
    const QStringList &items);

// "Aucune" (none): no type and no fibre; a type: that type and a fibre.
void chooseFibreType(FestivalStore &store, const Artist &sheetArtist, const std::optional<QString> &type);

// The contact fields of a department key: "video", "audio", "light",
// "rigging", any other key the sfx ones.
struct DepartmentContactFields
{
    ArtistOptionalTextField name;
    ArtistOptionalTextField phone;
    ArtistOptionalTextField email;
};
DepartmentContactFields departmentContactFields(const QString &departmentKey);

// The notes of a department: `notes` (a plain text) for "video", an optional
// text for the others, chosen as the contacts are.
std::optional<ArtistOptionalTextField> departmentNotesField(const QString &departmentKey);
QString readDepartmentNotes(const FestivalStore &store, const Artist &sheetArtist, const QString &departmentKey);
void writeDepartmentNotes(
    FestivalStore &store, const Artist &sheetArtist, const QString &departmentKey, const QString &text);

} // namespace scenovo
