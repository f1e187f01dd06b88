/*
 * Connects the artist field enumerations to the Artist structure in two parallel ways. For one
 * field, artistMember gives a pointer to the member holding its value and artistFieldName gives
 * its text key, so generic code can write a value and name what it wrote from a single enumerator.
 * The enumeration's type picks the overload and thereby the value type. These are pure mappings
 * without state, and no Artist is needed to call them. The two functions for an enumeration have
 * to be kept in step with it and with each other.
 */
#include "store/ArtistFields.h"

namespace scenovo {

// Returns a pointer to member, not a value: artist.*artistMember(ArtistTextField::stage) is the
// same string as artist.stage, open to reading and writing. The members here all have one type, so
// a case returning the wrong one would still compile.
QString Artist::*artistMember(ArtistTextField field)
{
    // There is no default label, so a compiler with switch warnings on can point out an enumerator
    // that was added without a case here.
    switch (field) {
    case ArtistTextField::name:
        return &Artist::name;
    case ArtistTextField::stage:
        return &Artist::stage;
    case ArtistTextField::getIn:
        return &Artist::getIn;
    case ArtistTextField::loadIn:
        return &Artist::loadIn;
    case ArtistTextField::balance:
        return &Artist::balance;
    case ArtistTextField::lineCheck:
        return &Artist::lineCheck;
    case ArtistTextField::showStart:
        return &Artist::showStart;
    case ArtistTextField::showEnd:
        return &Artist::showEnd;
    case ArtistTextField::resolution:
        return &Artist::resolution;
    case ArtistTextField::frameRate:
        return &Artist::frameRate;
    case ArtistTextField::mediaServer:
        return &Artist::mediaServer;
    case ArtistTextField::primaryInput:
        return &Artist::primaryInput;
    case ArtistTextField::backupInput:
        return &Artist::backupInput;
    case ArtistTextField::notes:
        return &Artist::notes;
    }
    // Reached only by a value outside the listed enumerators, such as one cast from an integer. It
    // keeps the function from ending without a return, and such a value then addresses the name.
    return &Artist::name;
}

// Each key is a literal, not derived from the member, so renaming a member in Artist leaves its
// key as it was. Nothing but care keeps the two matched, since a misspelt key compiles as well.
QString artistFieldName(ArtistTextField field)
{
    switch (field) {
    case ArtistTextField::name:
        return QStringLiteral("name");
    case ArtistTextField::stage:
        return QStringLiteral("stage");
    case ArtistTextField::getIn:
        return QStringLiteral("getIn");
    case ArtistTextField::loadIn:
        return QStringLiteral("loadIn");
    case ArtistTextField::balance:
        return QStringLiteral("balance");
    case ArtistTextField::lineCheck:
        return QStringLiteral("lineCheck");
    case ArtistTextField::showStart:
        return QStringLiteral("showStart");
    case ArtistTextField::showEnd:
        return QStringLiteral("showEnd");
    case ArtistTextField::resolution:
        return QStringLiteral("resolution");
    case ArtistTextField::frameRate:
        return QStringLiteral("frameRate");
    case ArtistTextField::mediaServer:
        return QStringLiteral("mediaServer");
    case ArtistTextField::primaryInput:
        return QStringLiteral("primaryInput");
    case ArtistTextField::backupInput:
        return QStringLiteral("backupInput");
    case ArtistTextField::notes:
        return QStringLiteral("notes");
    }
    // The same fallback as in artistMember, so a value outside the enumeration yields a member and
    // a key that still belong together.
    return QStringLiteral("name");
}

// The pointer leads to the SharedOptional wrapper, not to the text in it, so code going through it
// has to handle the wrapper. Its type differs from that of the required texts, and one variable
// cannot hold both kinds of pointer.
SharedOptional<QString> Artist::*artistMember(ArtistOptionalTextField field)
{
    // Contacts come in threes of name, phone and email, for video, audio, light, rigging and sfx.
    // They share one type, so check the prefix as well as the ending when adding or moving a case.
    switch (field) {
    case ArtistOptionalTextField::fibreType:
        return &Artist::fibreType;
    case ArtistOptionalTextField::signalLink:
        return &Artist::signalLink;
    case ArtistOptionalTextField::nameColor:
        return &Artist::nameColor;
    case ArtistOptionalTextField::videoContactName:
        return &Artist::videoContactName;
    case ArtistOptionalTextField::videoContactPhone:
        return &Artist::videoContactPhone;
    case ArtistOptionalTextField::videoContactEmail:
        return &Artist::videoContactEmail;
    case ArtistOptionalTextField::linkFOHStage:
        return &Artist::linkFOHStage;
    case ArtistOptionalTextField::linkFOHLED:
        return &Artist::linkFOHLED;
    case ArtistOptionalTextField::linkStageLED:
        return &Artist::linkStageLED;
    case ArtistOptionalTextField::audioNotes:
        return &Artist::audioNotes;
    case ArtistOptionalTextField::lightNotes:
        return &Artist::lightNotes;
    case ArtistOptionalTextField::riggingNotes:
        return &Artist::riggingNotes;
    case ArtistOptionalTextField::sfxNotes:
        return &Artist::sfxNotes;
    case ArtistOptionalTextField::audioContactName:
        return &Artist::audioContactName;
    case ArtistOptionalTextField::audioContactPhone:
        return &Artist::audioContactPhone;
    case ArtistOptionalTextField::audioContactEmail:
        return &Artist::audioContactEmail;
    case ArtistOptionalTextField::lightContactName:
        return &Artist::lightContactName;
    case ArtistOptionalTextField::lightContactPhone:
        return &Artist::lightContactPhone;
    case ArtistOptionalTextField::lightContactEmail:
        return &Artist::lightContactEmail;
    case ArtistOptionalTextField::riggingContactName:
        return &Artist::riggingContactName;
    case ArtistOptionalTextField::riggingContactPhone:
        return &Artist::riggingContactPhone;
    case ArtistOptionalTextField::riggingContactEmail:
        return &Artist::riggingContactEmail;
    case ArtistOptionalTextField::sfxContactName:
        return &Artist::sfxContactName;
    case ArtistOptionalTextField::sfxContactPhone:
        return &Artist::sfxContactPhone;
    case ArtistOptionalTextField::sfxContactEmail:
        return &Artist::sfxContactEmail;
    }
    // A value that matches no case ends at fibreType, as it does in the key function for this
    // enumeration.
    return &Artist::fibreType;
}

// ArtistOptionalTextField::linkFOHLED gives "linkFOHLED", capitals included. JSON keys are
// case-sensitive, so the exact spelling matters.
QString artistFieldName(ArtistOptionalTextField field)
{
    switch (field) {
    case ArtistOptionalTextField::fibreType:
        return QStringLiteral("fibreType");
    case ArtistOptionalTextField::signalLink:
        return QStringLiteral("signalLink");
    case ArtistOptionalTextField::nameColor:
        return QStringLiteral("nameColor");
    case ArtistOptionalTextField::videoContactName:
        return QStringLiteral("videoContactName");
    case ArtistOptionalTextField::videoContactPhone:
        return QStringLiteral("videoContactPhone");
    case ArtistOptionalTextField::videoContactEmail:
        return QStringLiteral("videoContactEmail");
    case ArtistOptionalTextField::linkFOHStage:
        return QStringLiteral("linkFOHStage");
    case ArtistOptionalTextField::linkFOHLED:
        return QStringLiteral("linkFOHLED");
    case ArtistOptionalTextField::linkStageLED:
        return QStringLiteral("linkStageLED");
    case ArtistOptionalTextField::audioNotes:
        return QStringLiteral("audioNotes");
    case ArtistOptionalTextField::lightNotes:
        return QStringLiteral("lightNotes");
    case ArtistOptionalTextField::riggingNotes:
        return QStringLiteral("riggingNotes");
    case ArtistOptionalTextField::sfxNotes:
        return QStringLiteral("sfxNotes");
    case ArtistOptionalTextField::audioContactName:
        return QStringLiteral("audioContactName");
    case ArtistOptionalTextField::audioContactPhone:
        return QStringLiteral("audioContactPhone");
    case ArtistOptionalTextField::audioContactEmail:
        return QStringLiteral("audioContactEmail");
    case ArtistOptionalTextField::lightContactName:
        return QStringLiteral("lightContactName");
    case ArtistOptionalTextField::lightContactPhone:
        return QStringLiteral("lightContactPhone");
    case ArtistOptionalTextField::lightContactEmail:
        return QStringLiteral("lightContactEmail");
    case ArtistOptionalTextField::riggingContactName:
        return QStringLiteral("riggingContactName");
    case ArtistOptionalTextField::riggingContactPhone:
        return QStringLiteral("riggingContactPhone");
    case ArtistOptionalTextField::riggingContactEmail:
        return QStringLiteral("riggingContactEmail");
    case ArtistOptionalTextField::sfxContactName:
        return QStringLiteral("sfxContactName");
    case ArtistOptionalTextField::sfxContactPhone:
        return QStringLiteral("sfxContactPhone");
    case ArtistOptionalTextField::sfxContactEmail:
        return QStringLiteral("sfxContactEmail");
    }
    return QStringLiteral("fibreType");
}

// The member stands for the whole list; an enumerator cannot address a single entry in it.
SharedOptional<QStringList> Artist::*artistMember(ArtistStringListField field)
{
    switch (field) {
    case ArtistStringListField::customVideoItems:
        return &Artist::customVideoItems;
    case ArtistStringListField::customSignalItems:
        return &Artist::customSignalItems;
    }
    return &Artist::customVideoItems;
}

QString artistFieldName(ArtistStringListField field)
{
    switch (field) {
    case ArtistStringListField::customVideoItems:
        return QStringLiteral("customVideoItems");
    case ArtistStringListField::customSignalItems:
        return QStringLiteral("customSignalItems");
    }
    return QStringLiteral("customVideoItems");
}

// These are plain bools with two states. Flags that can also be unset have their own enumeration,
// ArtistOptionalBoolField, and a pointer to one kind does not convert to the other.
bool Artist::*artistMember(ArtistBoolField field)
{
    switch (field) {
    case ArtistBoolField::festivalCameras:
        return &Artist::festivalCameras;
    case ArtistBoolField::imag:
        return &Artist::imag;
    case ArtistBoolField::contentReceived:
        return &Artist::contentReceived;
    }
    return &Artist::festivalCameras;
}

QString artistFieldName(ArtistBoolField field)
{
    switch (field) {
    case ArtistBoolField::festivalCameras:
        return QStringLiteral("festivalCameras");
    case ArtistBoolField::imag:
        return QStringLiteral("imag");
    case ArtistBoolField::contentReceived:
        return QStringLiteral("contentReceived");
    }
    return QStringLiteral("festivalCameras");
}

// Specs are mapped apart from the flags of similar name: festivalCamerasSpec leads to a
// VideoOutputSpec, whereas ArtistBoolField::festivalCameras leads to a bool. Writing through one
// pointer leaves the other member as it was.
SharedOptional<VideoOutputSpec> Artist::*artistMember(ArtistSpecField field)
{
    switch (field) {
    case ArtistSpecField::imagSpec:
        return &Artist::imagSpec;
    case ArtistSpecField::ledUpstageSpec:
        return &Artist::ledUpstageSpec;
    case ArtistSpecField::festivalCamerasSpec:
        return &Artist::festivalCamerasSpec;
    case ArtistSpecField::productionCamerasSpec:
        return &Artist::productionCamerasSpec;
    }
    return &Artist::imagSpec;
}

// The "Spec" ending is a needed part of the key. Without it, imagSpec and festivalCamerasSpec
// would collide with keys of ArtistBoolField, and the other two with keys of
// ArtistOptionalBoolField.
QString artistFieldName(ArtistSpecField field)
{
    switch (field) {
    case ArtistSpecField::imagSpec:
        return QStringLiteral("imagSpec");
    case ArtistSpecField::ledUpstageSpec:
        return QStringLiteral("ledUpstageSpec");
    case ArtistSpecField::festivalCamerasSpec:
        return QStringLiteral("festivalCamerasSpec");
    case ArtistSpecField::productionCamerasSpec:
        return QStringLiteral("productionCamerasSpec");
    }
    return QStringLiteral("imagSpec");
}

// Three states are possible: unset, false and true. Testing the optional itself only asks whether
// a value is present, so a stored false passes that test; the contained value has to be read
// separately.
std::optional<bool> Artist::*artistMember(ArtistOptionalBoolField field)
{
    switch (field) {
    case ArtistOptionalBoolField::ledUpstage:
        return &Artist::ledUpstage;
    case ArtistOptionalBoolField::fibre:
        return &Artist::fibre;
    case ArtistOptionalBoolField::productionCameras:
        return &Artist::productionCameras;
    case ArtistOptionalBoolField::riderReceived:
        return &Artist::riderReceived;
    case ArtistOptionalBoolField::patchReceived:
        return &Artist::patchReceived;
    }
    return &Artist::ledUpstage;
}

// No key is used by two fields across the six overloads, so a key alone identifies its field.
QString artistFieldName(ArtistOptionalBoolField field)
{
    switch (field) {
    case ArtistOptionalBoolField::ledUpstage:
        return QStringLiteral("ledUpstage");
    case ArtistOptionalBoolField::fibre:
        return QStringLiteral("fibre");
    case ArtistOptionalBoolField::productionCameras:
        return QStringLiteral("productionCameras");
    case ArtistOptionalBoolField::riderReceived:
        return QStringLiteral("riderReceived");
    case ArtistOptionalBoolField::patchReceived:
        return QStringLiteral("patchReceived");
    }
    return QStringLiteral("ledUpstage");
}

} // namespace scenovo
