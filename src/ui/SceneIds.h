#pragma once

namespace scenovo {

// Window identifiers, the names `AppStores::openWindow` and the window registry take.
// The main window's scene has no identifier; the settings window is reached
// through "settings" here, since this platform has no settings scene of its own.
inline constexpr char kMainScene[] = "";
inline constexpr char kSettingsScene[] = "settings";
inline constexpr char kFestivalsScene[] = "festivals";
inline constexpr char kPlanningScene[] = "planning";
inline constexpr char kBroadcastScene[] = "broadcast";
inline constexpr char kNDIPreviewScene[] = "ndi-preview";
inline constexpr char kEquipmentScene[] = "equipment";
inline constexpr char kSignalFlowScene[] = "signal-flow";
inline constexpr char kAboutScene[] = "about";
inline constexpr char kRiderAssistantScene[] = "rider-assistant";

} // namespace scenovo
