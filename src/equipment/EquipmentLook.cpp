/*
 * Maps an equipment status to a colour and a category to a glyph, without any state, so the same
 * value looks the same wherever it is drawn.
 */
#include "equipment/EquipmentLook.h"

#include "ui/KVXPalette.h"

namespace scenovo {

QColor statusColor(const std::optional<EquipmentStatus> &status)
{
    if (!status)
        return QColor::fromRgb(142, 142, 147);
    // Without a default case the compiler can warn about a status that has no colour. The return
    // after the switch covers values outside the enum, which a cast from int can produce.
    switch (*status) {
    case EquipmentStatus::ready:
        return KVXPalette::accentGreen();
    case EquipmentStatus::attention:
        return KVXPalette::accentOrange();
    case EquipmentStatus::offline:
        return KVXPalette::accentRed();
    case EquipmentStatus::maintenance:
        return QColor::fromRgb(175, 82, 222);
    }
    return KVXPalette::accentGreen();
}

QString categoryGlyph(EquipmentCategory category)
{
    switch (category) {
    case EquipmentCategory::ledProcessor:
        return QStringLiteral("▦");
    case EquipmentCategory::videoProcessor:
        return QStringLiteral("▣");
    case EquipmentCategory::mediaServer:
        return QStringLiteral("☰");
    case EquipmentCategory::switcher:
        return QStringLiteral("☷");
    case EquipmentCategory::camera:
        return QStringLiteral("◉");
    case EquipmentCategory::converter:
        return QStringLiteral("⇄");
    case EquipmentCategory::network:
        return QStringLiteral("⌬");
    case EquipmentCategory::computer:
        return QStringLiteral("⌨");
    case EquipmentCategory::display:
        return QStringLiteral("▭");
    // Shares the final return with values outside the enum, so the result is never empty.
    case EquipmentCategory::other:
        break;
    }
    return QStringLiteral("▢");
}

} // namespace scenovo
