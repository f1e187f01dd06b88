#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace scenovo {

enum class RiderRequirement {
    ledScreen,
    imageMagnification,
    festivalCameras,
    fibre,
};

class KeywordSearchText;

// The mention rule on the requirement's keywords in the folded text.
bool isRequirementMentioned(RiderRequirement requirement, QStringView foldedText);
bool isRequirementMentioned(RiderRequirement requirement, const KeywordSearchText &foldedText);

// The fixed notes the rider triggers, then its fibre type and camera count,
// in that order and without duplicates.
QStringList collectRiderNotes(const QString &foldedText, const QStringList &foldedLines);

// The first fibre type of the table named anywhere in the folded text.
std::optional<QString> detectFibreType(QStringView foldedText);

// The number of cameras (1 to 20) asked for on the first line that names
// cameras, is not about a camera input, output or contact, is not negated,
// and gives a count next to the camera word.
std::optional<int> detectCameraCount(const QStringList &foldedLines);

} // namespace scenovo
