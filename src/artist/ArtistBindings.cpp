/*
 * Carries values between the artist sheet's controls and the festival store, with the field chosen
 * by an enum that artistMember() maps to a member of Artist. Reads look the artist up afresh
 * through storeArtist(), while writes pass on the id, the field and the new value. When the lookup
 * finds no artist, plain texts and flags come from the sheet's copy, optional texts are empty and
 * output specs are the default. Changes to a list take the whole list, alter it and write it back
 * whole.
 */
#include "artist/ArtistBindings.h"

#include "model/ColorText.h"
#include "store/FestivalStore.h"

namespace scenovo {

namespace {

// Only the id of `sheetArtist` takes part in the lookup; its other fields may be older than the
// store's.
std::optional<Artist> storeArtist(const FestivalStore &store, const Artist &sheetArtist)
{
    return store.artistWithID(sheetArtist.id);
}

// An empty text has no character that fails the test, so it counts as blank too.
bool isBlank(const QString &text)
{
    for (const QChar c : text) {
        if (!c.isSpace())
            return false;
    }
    return true;
}

// Picks the list that an edit starts from: the store's when there is one, even if it is empty,
// else `items`. Callers must check their index against this result, since its length can differ
// from that of `items`.
QStringList currentList(
    const FestivalStore &store, const Artist &sheetArtist, ArtistStringListField field, const QStringList &items)
{
    const auto artist = storeArtist(store, sheetArtist);
    if (artist) {
        if (const auto &list = (*artist).*artistMember(field))
            return *list;
    }
    return items;
}

} // namespace

// A plain field has a value in any Artist, so the sheet's copy can stand in when the lookup finds
// none.
QString readText(const FestivalStore &store, const Artist &sheetArtist, ArtistTextField field)
{
    const auto artist = storeArtist(store, sheetArtist);
    return (artist ? *artist : sheetArtist).*artistMember(field);
}

void writeText(FestivalStore &store, const Artist &sheetArtist, ArtistTextField field, const QString &text)
{
    store.updateArtistStringField(sheetArtist.id, field, text);
}

// Unlike readText(), this does not turn to the sheet's copy: a missing artist and an unset field
// both read as empty.
QString readOptionalText(const FestivalStore &store, const Artist &sheetArtist, ArtistOptionalTextField field)
{
    const auto artist = storeArtist(store, sheetArtist);
    return artist ? ((*artist).*artistMember(field)).value_or(QString()) : QString();
}

void writeOptionalText(
    FestivalStore &store, const Artist &sheetArtist, ArtistOptionalTextField field, const QString &text)
{
    // Typing three spaces stores no value, while " B12 " is stored with both of its spaces.
    writeOptionalValue(store, sheetArtist, field, isBlank(text) ? std::nullopt : std::optional<QString>(text));
}

// There is no blank test on this path: an empty string passed as a value goes to the store as a
// value, not as a cleared field.
void writeOptionalValue(
    FestivalStore &store, const Artist &sheetArtist, ArtistOptionalTextField field, const std::optional<QString> &value)
{
    store.updateArtistStringField(sheetArtist.id, field, value);
}

bool readFlag(const FestivalStore &store, const Artist &sheetArtist, ArtistBoolField field)
{
    const auto artist = storeArtist(store, sheetArtist);
    return (artist ? *artist : sheetArtist).*artistMember(field);
}

void writeFlag(FestivalStore &store, const Artist &sheetArtist, ArtistBoolField field, bool value)
{
    store.updateArtistBoolField(sheetArtist.id, field, value);
}

std::optional<bool> readOptionalFlag(
    const FestivalStore &store, const Artist &sheetArtist, ArtistOptionalBoolField field)
{
    const auto artist = storeArtist(store, sheetArtist);
    if (artist) {
        // The test is for presence, not for truth: a stored false is returned as false, and only
        // an unset flag goes on to the sheet's copy.
        if (const auto value = (*artist).*artistMember(field))
            return value;
    }
    return sheetArtist.*artistMember(field);
}

void writeOptionalFlag(
    FestivalStore &store, const Artist &sheetArtist, ArtistOptionalBoolField field, const std::optional<bool> &value)
{
    store.updateArtistOptionalBoolField(sheetArtist.id, field, value);
}

QColor readNameColor(const FestivalStore &store, const Artist &sheetArtist)
{
    const auto artist = storeArtist(store, sheetArtist);
    // The lookup and the optional are both checked first, so colorFromHex() runs only on a colour
    // that is present.
    if (!artist || !artist->nameColor)
        return QColor();
    return colorFromHex(*artist->nameColor);
}

void writeNameColor(FestivalStore &store, const Artist &sheetArtist, const QColor &color)
{
    store.updateArtistStringField(sheetArtist.id, ArtistOptionalTextField::nameColor, hexString(color));
}

// Reading a default writes nothing: the field stays absent in the store until writeSpec() is
// called.
VideoOutputSpec readSpec(const FestivalStore &store, const Artist &sheetArtist, ArtistSpecField field)
{
    const auto artist = storeArtist(store, sheetArtist);
    if (artist) {
        if (const auto &spec = (*artist).*artistMember(field))
            return *spec;
    }
    return VideoOutputSpec();
}

void writeSpec(FestivalStore &store, const Artist &sheetArtist, ArtistSpecField field, const VideoOutputSpec &spec)
{
    store.updateArtistValueField(sheetArtist.id, field, spec);
}

void appendCustomItem(FestivalStore &store, const Artist &sheetArtist, ArtistStringListField field, const QString &text)
{
    QStringList list = (sheetArtist.*artistMember(field)).value_or(QStringList());
    list.append(text);
    store.updateArtistStringListField(sheetArtist.id, field, list);
}

// The position is tried in the store's list first, then in `items`. With two stored entries and
// three in `items`, index 2 is past the end of the first and returns the third of `items`.
QString customItemText(const FestivalStore &store, const Artist &sheetArtist, ArtistStringListField field,
    qsizetype index, const QStringList &items)
{
    const auto artist = storeArtist(store, sheetArtist);
    if (artist) {
        const auto &list = (*artist).*artistMember(field);
        if (list && index >= 0 && index < list->size())
            return list->at(index);
    }
    return index >= 0 && index < items.size() ? items.at(index) : QString();
}

void setCustomItemText(FestivalStore &store, const Artist &sheetArtist, ArtistStringListField field, qsizetype index,
    const QStringList &items, const QString &text)
{
    QStringList list = currentList(store, sheetArtist, field, items);
    // The store's list may have become shorter since the rows were built: index 2 with two entries
    // left changes nothing.
    if (index < 0 || index >= list.size())
        return;
    list[index] = text;
    store.updateArtistStringListField(sheetArtist.id, field, list);
}

void removeCustomItem(FestivalStore &store, const Artist &sheetArtist, ArtistStringListField field, qsizetype index,
    const QStringList &items)
{
    QStringList list = currentList(store, sheetArtist, field, items);
    if (index < 0 || index >= list.size())
        return;
    // Later entries move up one place: removing index 0 from a, b, c writes b, c. A position held
    // by a row is therefore good only until the list changes.
    list.removeAt(index);
    store.updateArtistStringListField(sheetArtist.id, field, list);
}

// The type and the flag are separate fields that have to agree, so either choice writes both.
// Without a type the flag is written as false, not left unset.
void chooseFibreType(FestivalStore &store, const Artist &sheetArtist, const std::optional<QString> &type)
{
    store.updateArtistStringField(sheetArtist.id, ArtistOptionalTextField::fibreType, type);
    store.updateArtistOptionalBoolField(sheetArtist.id, ArtistOptionalBoolField::fibre, type.has_value());
}

// The braces fill name, phone and email in that order. All three have the same type, so a swapped
// pair would still compile and send edits to the wrong field.
DepartmentContactFields departmentContactFields(const QString &departmentKey)
{
    using F = ArtistOptionalTextField;
    if (departmentKey == QLatin1String("video"))
        return {F::videoContactName, F::videoContactPhone, F::videoContactEmail};
    if (departmentKey == QLatin1String("audio"))
        return {F::audioContactName, F::audioContactPhone, F::audioContactEmail};
    if (departmentKey == QLatin1String("light"))
        return {F::lightContactName, F::lightContactPhone, F::lightContactEmail};
    if (departmentKey == QLatin1String("rigging"))
        return {F::riggingContactName, F::riggingContactPhone, F::riggingContactEmail};
    return {F::sfxContactName, F::sfxContactPhone, F::sfxContactEmail};
}

// No value means that the notes are in the plain `notes` field, not that the department is
// unknown; an unknown key gets the sfx notes.
std::optional<ArtistOptionalTextField> departmentNotesField(const QString &departmentKey)
{
    if (departmentKey == QLatin1String("video"))
        return std::nullopt;
    if (departmentKey == QLatin1String("audio"))
        return ArtistOptionalTextField::audioNotes;
    if (departmentKey == QLatin1String("light"))
        return ArtistOptionalTextField::lightNotes;
    if (departmentKey == QLatin1String("rigging"))
        return ArtistOptionalTextField::riggingNotes;
    return ArtistOptionalTextField::sfxNotes;
}

// Video notes go through readText() and so can come from the sheet's copy, while the other
// departments read as empty when the lookup finds no artist.
QString readDepartmentNotes(const FestivalStore &store, const Artist &sheetArtist, const QString &departmentKey)
{
    if (const auto field = departmentNotesField(departmentKey))
        return readOptionalText(store, sheetArtist, *field);
    return readText(store, sheetArtist, ArtistTextField::notes);
}

// Blank text is treated in two ways: for video it is stored as typed, for the other departments it
// clears the field.
void writeDepartmentNotes(
    FestivalStore &store, const Artist &sheetArtist, const QString &departmentKey, const QString &text)
{
    if (const auto field = departmentNotesField(departmentKey))
        writeOptionalText(store, sheetArtist, *field, text);
    else
        writeText(store, sheetArtist, ArtistTextField::notes, text);
}

} // namespace scenovo
