/*
 * Places the hint by fixed offsets: an anchor at (200, 40) gives the target (200, 46) and the text
 * centre (130, 196).
 */
#include "planning/PlanningOnboarding.h"

namespace scenovo {

std::optional<OnboardingHintPlacement> onboardingHintPlacement(
    const FestivalProject &project, const std::optional<QPointF> &importerAnchor)
{
    if (!project.artists.isEmpty() || !importerAnchor)
        return std::nullopt;
    const QPointF target(importerAnchor->x(), importerAnchor->y() + 6);
    return OnboardingHintPlacement {target, QPointF(target.x() - 70, target.y() + 150)};
}

} // namespace scenovo
