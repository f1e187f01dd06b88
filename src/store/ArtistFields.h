#pragma once

#include "model/Artist.h"

#include <optional>

namespace scenovo {

// The artist fields a single-field setter may write, one enumeration per
// value kind, so a view can bind an editor to a field.

// Required texts.
enum class ArtistTextField {
    name,
    stage,
    getIn,
    loadIn,
    balance,
    lineCheck,
    showStart,
    showEnd,
    resolution,
    frameRate,
    mediaServer,
    primaryInput,
    backupInput,
    notes,
};

// Optional texts.
enum class ArtistOptionalTextField {
    fibreType,
    signalLink,
    nameColor,
    videoContactName,
    videoContactPhone,
    videoContactEmail,
    linkFOHStage,
    linkFOHLED,
    linkStageLED,
    audioNotes,
    lightNotes,
    riggingNotes,
    sfxNotes,
    audioContactName,
    audioContactPhone,
    audioContactEmail,
    lightContactName,
    lightContactPhone,
    lightContactEmail,
    riggingContactName,
    riggingContactPhone,
    riggingContactEmail,
    sfxContactName,
    sfxContactPhone,
    sfxContactEmail,
};

enum class ArtistStringListField { customVideoItems, customSignalItems };

enum class ArtistBoolField { festivalCameras, imag, contentReceived };

enum class ArtistSpecField { imagSpec, ledUpstageSpec, festivalCamerasSpec, productionCamerasSpec };

enum class ArtistOptionalBoolField { ledUpstage, fibre, productionCameras, riderReceived, patchReceived };

// The member each field names, for reading and writing.
QString Artist::*artistMember(ArtistTextField field);
SharedOptional<QString> Artist::*artistMember(ArtistOptionalTextField field);
SharedOptional<QStringList> Artist::*artistMember(ArtistStringListField field);
bool Artist::*artistMember(ArtistBoolField field);
SharedOptional<VideoOutputSpec> Artist::*artistMember(ArtistSpecField field);
std::optional<bool> Artist::*artistMember(ArtistOptionalBoolField field);

// The JSON key (= field name) of each field.
QString artistFieldName(ArtistTextField field);
QString artistFieldName(ArtistOptionalTextField field);
QString artistFieldName(ArtistStringListField field);
QString artistFieldName(ArtistBoolField field);
QString artistFieldName(ArtistSpecField field);
QString artistFieldName(ArtistOptionalBoolField field);

} // namespace scenovo
