#pragma once

#include "model/FestivalProject.h"

#include <QPointF>

#include <optional>

namespace scenovo {

// Where the import invitation goes: its arrow ends just under the import
// button, its text sits below and to the left.
struct OnboardingHintPlacement
{
    QPointF target;
    QPointF textCenter;

    friend bool operator==(const OnboardingHintPlacement &, const OnboardingHintPlacement &) = default;
};

// Shown only while the festival has no artist at all, whatever the day, and
// the import button's bottom centre is known (in the panel's coordinates).
std::optional<OnboardingHintPlacement> onboardingHintPlacement(
    const FestivalProject &project, const std::optional<QPointF> &importerAnchor);

} // namespace scenovo
